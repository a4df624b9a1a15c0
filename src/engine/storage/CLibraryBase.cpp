/*
 * Manages a library of numbered entries, with read-only presets in a factory image and writable
 * entries in equal slots of one memory block. A number becomes a raw slot index through the sort
 * table, and the raw index becomes an address; validity bits are kept per raw slot. Byte 19 of an
 * image names its variant, which sets the length that its checksum covers. Initialize sizes the
 * slots and buffers before most operations are allowed. Images from outside pass through the work
 * buffer before they reach a slot or the live parameters, so checks can refuse them first.
 */
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "OutputChannelVariants.h"
#include "RuleAccess.h"
#include "SceneStoreRecallProcs.h"
#include "TGrpMngr.h"

#include <cstring>
#include <vector>

namespace lp = param::kBackupLibrary;

namespace {

// Offset of the variant byte within an entry image. It must be readable before the entry's size is
// known, because the size is looked up from it.
constexpr uint32_t kVariantByte = 19;

} // namespace

CLibraryBase::CLibraryBase(CMixerMemory* memory) : CCollectionBase(memory) {}

CLibraryBase::~CLibraryBase() {
    if (mMemory) {
        mMemory->DeallocateMemory(mMemBlock);
        mMemory->DeallocateMemory(mValidCache);
    }
}

// ---- set-up ----

const CollectionDesc* CLibraryBase::VariantRow(uint16_t variant) const {
    // Null is the answer for a variant that does not exist; SetVariant turns it into
    // kMemOutOfRange, VariantPlan into a null plan and ImportData into a refusal.
    if (mHead == nullptr || mHead->variants == nullptr || variant >= mHead->numVariant)
        return nullptr;
    return &mHead->variants[variant];
}

const TImagePlan* CLibraryBase::VariantPlan(uint16_t variant) {
    const CollectionDesc* row = VariantRow(variant);
    return row ? PlanFor(LayoutOf(row, row->currentVersion), false) : nullptr;
}

// The order matters: the variant sizes give the slot size, the slot size bounds the work size, and
// AllocateMemory needs both. The flags it reads come from variant 0's row.
int16_t CLibraryBase::Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index) {
    mMemory = memory;
    mHead = head;
    mIndex = index;
    mRow = VariantRow(0);
    // The shapes are built once, by whichever library sharing mShared is initialized first; the
    // others find them in place.
    if (mShared && !mShared->shapes) {
        const TableGlobal& t = memory->GetTables();
        mShared->shapes = std::make_unique<TImageShapes>(t.elementDesc, t.paramDesc);
    }
    const TableGlobal& t = memory->GetTables();
    // The row's value indexes the filter table only from 1 to 6 and below the table's count;
    // otherwise mDeliverFilter keeps the value it had.
    if (mRow && mRow->deliverFilter >= 1 && mRow->deliverFilter <= 6 && t.deliverFilterTable &&
        mRow->deliverFilter < kDeliverFilterCount)
        mDeliverFilter = t.deliverFilterTable[mRow->deliverFilter];
    const uint16_t variants = head ? head->numVariant : 0;
    mDataSizes.assign(variants, 0);
    mSlotSize = 0;
    // Each variant's size is remembered, and the largest becomes the slot size, so a slot can take
    // an entry of any variant. Sizes of 600, 1000 and 800 would give slots of 1000 bytes.
    for (uint16_t v = 0; v < variants; ++v) {
        const CollectionDesc* row = VariantRow(v);
        mDataSizes[v] = CalcDataSize(LayoutOf(row, row->currentVersion));
        if (mDataSizes[v] > mSlotSize)
            mSlotSize = mDataSizes[v];
    }
    SetVariant(0);
    mWorkSize = CalcWorkSize();
    // The work buffer also receives imported entries before they are copied to a slot, so it may
    // not be smaller than one.
    if (mWorkSize < mSlotSize)
        mWorkSize = mSlotSize;
    AllocateMemory();
    int16_t r = kMemOk;
    // The undo buffers are new and empty at this point, so both status parameters start at 0. Only
    // the second call's result is returned.
    if (CElement* lib = LibraryElement()) {
        lib->SetIndParam(mIndex, lp::kLibUndoStatus, 0, kPlaneMaskAll, 0);
        r = lib->SetIndParam(mIndex, lp::kLibEditUndoStatus, 0, kPlaneMaskAll, 0);
    }
    // Set last, because GetAddress, GetData, SetData and the checks on current data refuse to work
    // until it is true.
    mInitialized = true;
    return r;
}

// Takes the writable slots, the undo sets that the row's flags ask for, the work buffer, the
// validity bits and the optional extra buffer. Slot and work sizes must already be set.
int16_t CLibraryBase::AllocateMemory() {
    if (mHead == nullptr || mRow == nullptr)
        return kMemNotAvailable;
    // Memory is requested in 4-byte words, so sizes round up: 1001 bytes become 251 words, or 1004
    // bytes. GetIndLibAddressRaw uses the same rounding for its stride.
    const uint32_t slotWords = (mSlotSize + 3) / 4;
    // Only numbers above readOnlyMax need a slot, as presets live in the factory image. The
    // comparison keeps the subtraction from wrapping when there are no writable entries.
    const uint32_t stored = mHead->libNumMax > mHead->readOnlyMax ? mHead->libNumMax - mHead->readOnlyMax : 0;
    const uint32_t area = (mRow->flags & kLibFlagSceneImages) ? kTagSceneLibrary : kTagLibrary;
    mMemBlock = static_cast<uint8_t*>(mMemory->AllocateMemory(stored * slotWords, kUnit32, area));
    // Gives a zeroed buffer of one slot, or null if the allocation fails; GetUndoSupport later
    // tests these pointers.
    auto slotBuffer = [&] {
        auto* p = static_cast<uint8_t*>(mMemory->AllocateMemory(slotWords, kUnit32, kTagWork));
        if (p)
            std::memset(p, 0, slotWords * 4);
        return p;
    };
    if (mRow->flags & kLibFlagStoreUndo) {
        mStoreUndo = std::make_unique<LibUndoSet>();
        mStoreUndo->buffers[0] = slotBuffer();
        SetLibParam(lp::kLibStoreUndoNum, 0, kPlaneMaskAll);
    }
    // Recall undo needs two slot buffers, and GetUndoSupport reports it only when both were
    // obtained.
    if (mRow->flags & kLibFlagRecallUndo) {
        mRecallUndo = std::make_unique<LibUndoSet>();
        mRecallUndo->buffers[0] = slotBuffer();
        mRecallUndo->buffers[1] = slotBuffer();
        SetLibParam(lp::kLibRecallUndoNum, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibRecallUndoVariant, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibRecallUndoCh, 0, kPlaneMaskAll);
    }
    if (mRow->flags & kLibFlagClearUndo) {
        mClearUndo = std::make_unique<LibUndoSet>();
        mClearUndo->buffers[0] = slotBuffer();
        SetLibParam(lp::kLibClearUndoNum, 0, kPlaneMaskAll);
    }
    if (mRow->flags & kLibFlagEdit) {
        mEdit = std::make_unique<LibEditSet>();
        // One 16-bit entry for each number from libNumMin to libNumMax, both included, which is
        // why 1 is added.
        const uint32_t entries = uint32_t(mHead->libNumMax) - mHead->libNumMin + 1;
        mEdit->sortTable = static_cast<uint8_t*>(mMemory->AllocateMemory(entries, kUnit16, kTagSortTable));
        InitSortTable();
        mEdit->copyBuffer = slotBuffer();
        mEdit->undoBuffer = slotBuffer();
        SetLibParam(lp::kLibEditUndoNum, 0, kPlaneMaskAll);
    }
    const uint32_t workWords = (mWorkSize + 3) / 4;
    mWorkBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(workWords, kUnit32, kTagWork));
    if (mWorkBuffer)
        std::memset(mWorkBuffer, 0, workWords * 4);
    // One bit for each index from 0 to libNumMax, presets included, rounded up to bytes: a maximum
    // of 100 needs 101 bits and so 13 bytes.
    const uint32_t cacheBytes = (uint32_t(mHead->libNumMax) + 1 + 7) / 8;
    mValidCache = static_cast<uint8_t*>(mMemory->AllocateMemory(cacheBytes, kUnitByte, kTagWork));
    if (mValidCache)
        std::memset(mValidCache, 0, cacheBytes);
    if (mRow->extraSize > 0) {
        const uint32_t extraWords = (mRow->extraSize + 3) / 4;
        mExtraBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(extraWords, kUnit32, kTagWork));
        if (mExtraBuffer)
            std::memset(mExtraBuffer, 0, extraWords * 4);
    }
    return kMemOk;
}

// ---- state parameters ----

CElement* CLibraryBase::LibraryElement() const {
    return mMemory ? mMemory->GetElement(elem::kBackupLibrary) : nullptr;
}

int32_t CLibraryBase::GetLibParam(uint32_t param) const {
    CElement* lib = LibraryElement();
    // Without the library element each parameter reads as 0, which GetUndoStatus then treats as
    // nothing to undo.
    return lib ? lib->GetIndParam(mIndex, param, true) : 0;
}

void CLibraryBase::SetLibParam(uint32_t param, int32_t value, uint32_t mask) {
    if (CElement* lib = LibraryElement())
        lib->SetIndParamAndDirty(mIndex, param, value, mask, 0);
}

bool CLibraryBase::KeySelectPreview() const {
    CElement* keys = mMemory->GetElement(elem::kBackupKeySelect);
    return keys && keys->GetIndParam(0, param::kBackupKeySelect::kKeySelectPreview, true) != 0;
}

// ---- queries ----

uint32_t CLibraryBase::GetDataSize() {
    // This is the largest size over the variants, the length a caller's buffer needs for GetData.
    // The overload below gives the size of one variant.
    return mSlotSize;
}

uint32_t CLibraryBase::GetDataSize(uint16_t variant) {
    return DataSizeOfVariant(variant);
}

// Takes the variant byte straight from an image, so the value may be arbitrary. Callers such as
// SetCheckSum treat a size of 0 as a refusal.
uint32_t CLibraryBase::EntrySize(uint8_t variant) const {
    return DataSizeOfVariant(variant);
}

uint16_t CLibraryBase::GetLibNumMin() {
    return mHead ? mHead->libNumMin : 0;
}

uint16_t CLibraryBase::GetLibNumMax() {
    return mHead ? mHead->libNumMax : 0;
}

uint16_t CLibraryBase::GetReadOnlyMax() {
    return mHead ? mHead->readOnlyMax : 0;
}

uint16_t CLibraryBase::GetNumVariant() {
    return mHead ? mHead->numVariant : 0;
}

uint16_t CLibraryBase::GetNumPresetData() {
    // Both ends count: presets 0 to 9 give 10.
    return mHead ? static_cast<uint16_t>(mHead->readOnlyMax - mHead->libNumMin + 1) : 0;
}

uint16_t CLibraryBase::GetNumLibrary() {
    return mHead ? static_cast<uint16_t>(mHead->libNumMax - mHead->libNumMin + 1) : 0;
}

uint16_t CLibraryBase::GetVariant() {
    return mVariant;
}

// mVariant and mRow change together or not at all. The address and size of presets follow them, so
// pointers to presets obtained earlier refer to the former variant's image.
int16_t CLibraryBase::SetVariant(uint16_t variant) {
    const CollectionDesc* row = VariantRow(variant);
    if (row == nullptr)
        return kMemOutOfRange;
    mVariant = variant;
    mRow = row;
    return kMemOk;
}

// Reports the variant stored in the entry itself, not the library's current one. The output is set
// to 0 first, so it is defined on each failure path, and an entry without a valid checksum is
// refused before its byte is read.
int16_t CLibraryBase::GetVariant(uint16_t number, uint16_t* variant) {
    if (variant)
        *variant = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk || p == nullptr)
        return r != kMemOk ? r : static_cast<int16_t>(kMemNotAvailable);
    if (variant)
        *variant = p[kVariantByte];
    return kMemOk;
}

uint16_t CLibraryBase::GetVariantFromBuffer(const uint8_t* image) {
    return image ? image[kVariantByte] : 0;
}

bool CLibraryBase::IsReadOnly(uint16_t number) {
    return number <= GetReadOnlyMax();
}

// Unlike IsReadOnly, this drops the bits outside kLibNumberMask first, so a number carrying extra
// bits is judged by its number part.
bool CLibraryBase::IsPreset(uint16_t number) {
    return (number & kLibNumberMask) <= GetReadOnlyMax();
}

// Valid only for raw indexes above GetReadOnlyMax; a lower one would wrap to a huge unsigned
// value. With presets up to 40, raw 41 is slot 0 and raw 45 is slot 4.
uint32_t CLibraryBase::MemblockIndex(uint16_t raw) {
    return uint32_t(raw) - GetReadOnlyMax() - 1;
}

bool CLibraryBase::GetLibRecalling(uint16_t* number) {
    if (number)
        *number = mRecallingNumber;
    return mLibRecalling;
}

// Bits are 1 for store, 2 for recall, 4 for clear and 8 for edit. They depend on the buffers and
// not on the row's flags, so a kind whose allocation failed is not offered.
uint16_t CLibraryBase::GetUndoSupport() {
    uint16_t s = 0;
    if (mStoreUndo && mStoreUndo->buffers[0])
        s |= 1;
    if (mRecallUndo && mRecallUndo->buffers[0] && mRecallUndo->buffers[1])
        s |= 2;
    if (mClearUndo && mClearUndo->buffers[0])
        s |= 4;
    if (mEdit && mEdit->copyBuffer && mEdit->undoBuffer && mEdit->sortTable)
        s |= 8;
    return s;
}

uint16_t CLibraryBase::GetUndoStatus() {
    const uint16_t support = GetUndoSupport();
    if (support == 0)
        return 0;
    // The parameter holds the store, recall and clear bits only. While a key-select preview is on,
    // the recall bit is hidden from the result but not cleared in the parameter: a stored 7 is
    // reported as 5, or as 13 when an edit can be undone too.
    uint16_t status = static_cast<uint16_t>(GetLibParam(lp::kLibUndoStatus) & 7);
    if ((support & 2) && KeySelectPreview())
        status = static_cast<uint16_t>(status & ~2u);
    // Bit 3 while an edit can be undone, as the undo numbers' limits expect of every undo kind.
    if ((support & 8) && GetLibParam(lp::kLibEditUndoStatus) != 0)
        status = static_cast<uint16_t>(status | 8u);
    return status;
}

// ---- sort table and raw indexes ----

int16_t CLibraryBase::InitSortTable() {
    if (!mEdit || mEdit->sortTable == nullptr)
        return kMemNotAvailable;
    const uint32_t entries = uint32_t(mHead->libNumMax) - mHead->libNumMin + 1;
    // Written big-endian, byte by byte, because GetIndSortTableData reads the table the same way
    // whatever the host's byte order.
    for (uint32_t k = 0; k < entries; ++k)
        mem_WriteBE16(mEdit->sortTable + 2 * k, static_cast<uint16_t>(k));
    return kMemOk;
}

uint16_t CLibraryBase::GetIndSortTableData(uint16_t number) {
    // Without a table, or for a number outside it, the number serves as its own raw index, so
    // libraries without the edit flag work unsorted.
    if (!mEdit || mEdit->sortTable == nullptr || number > GetLibNumMax() || number < GetLibNumMin())
        return number;
    const uint16_t raw = mem_ReadBE16(mEdit->sortTable + 2 * (number - GetLibNumMin()));
    // A table handed in from outside could name a slot that does not exist.
    return raw <= GetLibNumMax() ? raw : number;
}

// Presets bypass the sort table. For other numbers the table is checked only against the upper
// limit, so the result can still be a preset's index; callers that write test the raw index again.
uint16_t CLibraryBase::GetRawLibIndex(uint16_t number) {
    if (number <= GetReadOnlyMax())
        return number;
    return GetIndSortTableData(number);
}

// ---- addresses ----

int16_t CLibraryBase::GetIndLibAddressRaw(uint16_t raw, uint8_t** pointer) {
    if (pointer)
        *pointer = nullptr;
    // Presets lie back to back at the current variant's exact size, without the rounding used for
    // writable slots. Both the image and the step change with SetVariant.
    if (raw <= GetReadOnlyMax()) {
        const uint8_t* image = mRow ? FactoryImage(mRow->factoryImage) : nullptr;
        if (image == nullptr)
            return kMemNotAvailable;
        // Presets are read-only; the pointer is handed out for reading.
        if (pointer)
            *pointer = const_cast<uint8_t*>(image) + uint32_t(raw) * DataSizeOfVariant(mVariant);
        return kMemOk;
    }
    // The block is absent until AllocateMemory succeeds, and MemblockIndex has no upper bound of
    // its own, so both are tested before an address is formed.
    if (mMemBlock == nullptr || raw > GetLibNumMax())
        return kMemNotAvailable;
    // The stride is the slot size rounded up to whole words, as allocated. With a slot size of
    // 1001 and presets up to 40, raw 43 is slot 2 and starts at byte 2008.
    if (pointer)
        *pointer = mMemBlock + MemblockIndex(raw) * ((mSlotSize + 3) / 4 * 4);
    return kMemOk;
}

// Takes an entry number and applies the sort table, while GetIndLibAddressRaw expects an index
// that has already been translated.
int16_t CLibraryBase::GetIndLibAddress(uint16_t number, uint8_t** address) {
    if (address)
        *address = nullptr;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    return GetIndLibAddressRaw(GetRawLibIndex(number), address);
}

uint8_t* CLibraryBase::GetAddress(uint16_t number) {
    if (!mInitialized)
        return nullptr;
    uint8_t* p = nullptr;
    return GetIndLibAddress(number, &p) == kMemOk ? p : nullptr;
}

// ---- validity ----

bool CLibraryBase::GetValidCache(uint16_t number) {
    if (number > GetLibNumMax())
        return false;
    // Presets count as valid without a lookup, and so does each number in range when the cache
    // could not be allocated.
    if (number <= GetReadOnlyMax() || mValidCache == nullptr)
        return true;
    // Bits are indexed by raw slot, so an entry's validity stays with its data when the sort table
    // is rearranged.
    const uint16_t raw = GetRawLibIndex(number);
    // The first query after CalcValidCache reads the entry's checksum and stores the answer; later
    // ones just read the bit. A query can therefore write to the cache and take as long as a full
    // checksum.
    if (raw < mValidPending.size() && mValidPending[raw]) {
        mValidPending[raw] = false;
        SetValidCache(number, raw <= GetReadOnlyMax() || HasValidData(number, true));
    }
    // Raw 19 is bit 3 of byte 2.
    return (mValidCache[raw / 8] >> (raw % 8)) & 1;
}

void CLibraryBase::SetValidCache(uint16_t number, bool valid) {
    if (number > GetLibNumMax() || mValidCache == nullptr)
        return;
    const uint16_t raw = GetRawLibIndex(number);
    // An explicit answer cancels the pending check, so a later query returns this value instead of
    // computing the checksum again.
    if (raw < mValidPending.size())
        mValidPending[raw] = false;
    if (valid)
        mValidCache[raw / 8] = static_cast<uint8_t>(mValidCache[raw / 8] | (1u << (raw % 8)));
    else
        mValidCache[raw / 8] = static_cast<uint8_t>(mValidCache[raw / 8] & ~(1u << (raw % 8)));
}

// A shallow query returns the cached bit. A deep one verifies the stored bytes and leaves the
// cache unchanged, which lets GetValidCache use it to settle a pending entry.
bool CLibraryBase::HasValidData(uint16_t number, bool deep) {
    if (!mInitialized || number > GetLibNumMax())
        return false;
    if (!deep)
        return GetValidCache(number);
    const uint16_t raw = GetRawLibIndex(number);
    uint8_t* p = nullptr;
    if (GetIndLibAddressRaw(raw, &p) != kMemOk || p == nullptr)
        return false;
    // Presets are compiled in for the current variant only.
    if (raw <= GetReadOnlyMax())
        return CheckCheckSum(raw, DataSizeOfVariant(mVariant));
    // Only the variant the entry names can match; a variant the library lacks is never valid.
    const uint8_t variant = p[kVariantByte];
    // Tested before the size lookup, because a cleared or damaged slot can hold any byte here.
    if (variant >= GetNumVariant())
        return false;
    return CheckCheckSum(raw, DataSizeOfVariant(variant));
}

void CLibraryBase::InitValidCache() {
    if (mValidCache == nullptr)
        return;
    // Pending checks go first, so that no entry is judged by its old contents after this reset.
    mValidPending.clear();
    // The counter is wider than the 16-bit limit, so the loop also ends when the maximum is 65535.
    // Presets come out valid and writable entries empty.
    for (uint32_t n = 0; n <= GetLibNumMax(); ++n)
        SetValidCache(static_cast<uint16_t>(n), n <= GetReadOnlyMax());
}

void CLibraryBase::CalcValidCache() {
    if (mValidCache == nullptr)
        return;
    // Each entry's checksum is read when its validity is first asked for, unless it is set first
    // (as a full reset does for every entry right after a memory is built): the same answers as
    // reading them all now, since whatever changes an entry sets its validity.
    mValidPending.assign(uint32_t(GetLibNumMax()) + 1, true);
}

// An entry whose validity bit is off counts as free. When none is free the result is one above the
// maximum, so callers must compare it with GetLibNumMax before using it. Pending entries are
// checked on the way.
uint16_t CLibraryBase::GetLeastAvailableLibIndex() {
    for (uint32_t n = uint32_t(GetReadOnlyMax()) + 1; n <= GetLibNumMax(); ++n)
        if (!GetValidCache(static_cast<uint16_t>(n)))
            return static_cast<uint16_t>(n);
    return static_cast<uint16_t>(GetLibNumMax() + 1);
}

// ---- checksums ----

uint32_t CLibraryBase::CalcCheckSum(uint16_t raw, uint32_t size) {
    uint8_t* p = nullptr;
    if (raw > GetLibNumMax() || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return 0;
    return mem_CalcCheckSumLong(p, size);
}

// Works on raw indexes and stores a sum computed elsewhere; the overload that takes a number
// computes the sum itself.
int16_t CLibraryBase::SetCheckSum(uint16_t raw, uint32_t sum, uint32_t size) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    // Presets cannot be written, and the request counts as done, so callers need not treat them
    // apart.
    if (raw <= GetReadOnlyMax())
        return kMemOk;
    uint8_t* p = nullptr;
    if (size < 4 || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return kMemOutOfRange;
    // The sum goes into the last whole word of the span: for 1000 bytes that is offset 996. The
    // lower bound on size above keeps this offset from wrapping.
    mem_WriteBE32(p + (size / 4 - 1) * 4, sum);
    return kMemOk;
}

uint32_t CLibraryBase::GetCheckSum(uint16_t raw, uint32_t size) {
    uint8_t* p = nullptr;
    if (raw > GetLibNumMax() || size < 4 || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return 0;
    return mem_GetCheckSumLong(p, size);
}

// The caller chooses the span. A size that belongs to another variant puts the expected sum at a
// different offset, so the size must match the entry being checked.
bool CLibraryBase::CheckCheckSum(uint16_t raw, uint32_t size) {
    uint8_t* p = nullptr;
    if (raw > GetLibNumMax() || size < 4 || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return false;
    // A preset image holds the current variant's size only.
    if (raw <= GetReadOnlyMax() && size > DataSizeOfVariant(mVariant))
        return false;
    return mem_CheckCheckSumLong(p, size);
}

int16_t CLibraryBase::SetCheckSum(uint16_t number) {
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    const uint16_t raw = GetRawLibIndex(number);
    if (raw <= GetReadOnlyMax())
        return kMemOk;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    // The length comes from the entry's own variant byte, so the header has to be written before
    // this call. Any later change to the entry needs a new checksum.
    const uint32_t size = EntrySize(p[kVariantByte]);
    if (size == 0)
        return kMemOutOfRange;
    mem_StoreCheckSumLong(p, size);
    return kMemOk;
}

// The counterpart for an image outside the library. The buffer must be as long as the variant in
// its header requires, since no length is passed to check against.
int16_t CLibraryBase::SetBufferCheckSum(uint8_t* image) {
    if (image == nullptr)
        return kMemOutOfRange;
    const uint32_t size = EntrySize(image[kVariantByte]);
    if (size == 0)
        return kMemOutOfRange;
    mem_StoreCheckSumLong(image, size);
    return kMemOk;
}

bool CLibraryBase::CheckBufferCheckSum(const uint8_t* image) {
    if (image == nullptr)
        return false;
    const uint32_t size = EntrySize(image[kVariantByte]);
    // A size of 0 makes the image invalid before the checksum routine is given a length it could
    // not use.
    return size != 0 && mem_CheckCheckSumLong(image, size);
}

// ---- whole entries ----

int16_t CLibraryBase::FillZero(uint16_t raw) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    if (raw <= GetReadOnlyMax())
        return kMemNotAvailable;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    std::memset(p, 0, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::CopyLibrary(uint16_t rawSource, uint16_t rawDestination) {
    // Both arguments are raw indexes. A preset may be the source but never the destination.
    if (rawSource > GetLibNumMax() || rawDestination > GetLibNumMax() || rawDestination <= GetReadOnlyMax())
        return kMemOutOfRange;
    uint8_t* from = nullptr;
    uint8_t* to = nullptr;
    int16_t r = GetIndLibAddressRaw(rawSource, &from);
    if (r == kMemOk)
        r = GetIndLibAddressRaw(rawDestination, &to);
    if (r != kMemOk)
        return r;
    // Presets are packed at the current variant's size, so reading a whole slot from one could run
    // into the next preset or past the image. A writable slot is copied whole, whichever variant
    // it holds.
    const uint32_t size = rawSource <= GetReadOnlyMax() ? DataSizeOfVariant(mVariant) : mSlotSize;
    // The slot is cleared first so that no bytes of a larger former entry remain behind a shorter
    // preset. The validity bit is not touched here.
    std::memset(to, 0, mSlotSize);
    std::memmove(to, from, size);
    return kMemOk;
}

// Takes a number and translates it. Data is erased only if the raw index is writable.
int16_t CLibraryBase::ClearSingle(uint16_t number) {
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    const uint16_t raw = GetRawLibIndex(number);
    int16_t r = kMemOk;
    if (raw > GetReadOnlyMax()) {
        uint8_t* p = nullptr;
        r = GetIndLibAddressRaw(raw, &p);
        if (r == kMemOk)
            std::memset(p, 0, mSlotSize);
    }
    // Marks a writable entry empty without reading its checksum, and drops any pending check with
    // it. The validity of a preset number stays on.
    SetValidCache(number, number <= GetReadOnlyMax());
    return r;
}

int16_t CLibraryBase::ClearAll() {
    for (uint32_t n = uint32_t(GetReadOnlyMax()) + 1; n <= GetLibNumMax(); ++n) {
        // Stops at the first failure, so entries below that number are already cleared when an
        // error is returned.
        const int16_t r = ClearSingle(static_cast<uint16_t>(n));
        if (r != kMemOk)
            return r;
    }
    return kMemOk;
}

int16_t CLibraryBase::GetData(uint16_t number, uint8_t* destination, uint32_t length, bool) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax() || destination == nullptr)
        return kMemOutOfRange;
    // The buffer must hold a full slot even if the entry is smaller, because the rest of the
    // slot's length is zeroed below.
    if (length < mSlotSize)
        return kMemBufferTooSmall;
    const uint16_t raw = GetRawLibIndex(number);
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    uint32_t size = raw <= GetReadOnlyMax() ? DataSizeOfVariant(mVariant) : EntrySize(p[kVariantByte]);
    // An unusable variant byte gives no size to trust, so a writable slot is handed out whole,
    // while a preset yields only zeros. Validity is not checked here; callers that care ask
    // HasValidData.
    if (size == 0 || size > mSlotSize)
        size = raw <= GetReadOnlyMax() ? 0 : mSlotSize;
    std::memmove(destination, p, size);
    std::memset(destination + size, 0, mSlotSize - size);
    // For number 0 of the scene library, a model-dependent hook may alter the copy just made. The
    // stored entry stays as it is, and the hook's result becomes the return value.
    if (mIndex == kLibScene && number == 0 && mMemory->GetScene0ModelProcs().modifyData) {
        if (rules::IsK9RX48ES(mMemory->GetElements())) {
            uint32_t fixed = length;
            return mMemory->GetScene0ModelProcs().modifyData(destination, &fixed);
        }
    }
    return kMemOk;
}

int16_t CLibraryBase::GetData(uint16_t variant, uint16_t number, uint8_t* destination, uint32_t* length,
                              bool setLength) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax() || destination == nullptr || length == nullptr)
        return kMemOutOfRange;
    if (*length < mSlotSize)
        return kMemBufferTooSmall;
    if (variant >= GetNumVariant())
        return kMemOutOfRange;
    // The library stays on this variant after the call. It is set before the address is looked up,
    // since a preset's address depends on it.
    SetVariant(variant);
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    // The size follows the requested variant and not the entry's own byte, so an entry of a larger
    // variant is cut to this length.
    const uint32_t size = DataSizeOfVariant(variant);
    std::memmove(destination, p, size);
    std::memset(destination + size, 0, mSlotSize - size);
    if (setLength)
        *length = mSlotSize;
    return kMemOk;
}

int16_t CLibraryBase::ImportData(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                                 uint32_t destinationLength) {
    // The length is tested before the variant byte at offset 19 is read. A multiple of 4 is
    // required because images are handled in whole words.
    if (source == nullptr || sourceLength < 32 || sourceLength % 4 != 0)
        return kMemWrongDataSize;
    const uint8_t variant = source[kVariantByte];
    const CollectionDesc* row = VariantRow(variant);
    if (row == nullptr)
        return kMemOutOfRange;
    return ImportDataFor(row, DataSizeOfVariant(variant), source, sourceLength, destination,
                         destinationLength);
}

// Makes every test that can refuse an image and, on success, leaves the imported form in
// mWorkBuffer, where SetData picks it up. Any other use of that buffer in between would replace
// it.
int16_t CLibraryBase::CheckSetData(uint16_t number, const uint8_t* image, uint32_t length, bool force,
                                   int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (IsPreset(number))
        return kMemReadOnly;
    if (checkOperation(source, 7, 10))
        return kMemProhibitedForUserLevel;
    // force lifts only the entry's protection; presets and the user level still refuse the write.
    if (!force && IsProtectedEntry(number))
        return kMemProtected;
    uint8_t* slot = nullptr;
    // The address serves only as a test here, so that a slot that cannot be reached is reported
    // before the import.
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &slot);
    if (r != kMemOk)
        return r;
    return ImportData(image, length, mWorkBuffer, mWorkSize);
}

int16_t CLibraryBase::SetData(uint16_t number, const uint8_t* image, uint32_t length, uint32_t mask,
                              bool force, int source) {
    // Imported into the work buffer first, so that a refused image leaves the entry as it was.
    const int16_t imported = CheckSetData(number, image, length, force, source);
    if (imported != kMemOk)
        return imported;
    uint8_t* slot = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &slot);
    if (r != kMemOk)
        return r;
    const uint32_t size = EntrySize(mWorkBuffer[kVariantByte]);
    // Zeroing the full slot removes the tail of a larger variant that was stored here before.
    std::memset(slot, 0, mSlotSize);
    std::memcpy(slot, mWorkBuffer, size);
    // The bit is set without reading the slot again. Validity and undo state are settled before
    // the callback, so a listener that reads the entry back sees the finished result.
    SetValidCache(number, true);
    ValidateStoreUndo(number);
    ClearRecallUndo();
    ClearEditUndo();
    mMemory->RaiseCallback(kCallbackLibSetData, mask, mIndex, number, 0xffff);
    return kMemOk;
}

// ---- collect and deliver of entries ----

int16_t CLibraryBase::CollectParams(uint16_t, uint16_t channel, uint16_t raw) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    const int16_t c = CollectParamsCore(channel, p, false);
    // The header is stamped only after a successful collection, with the variant the library is on
    // at the moment.
    if (c == kMemOk)
        StampHeader(p, mVariant);
    return c;
}

int16_t CLibraryBase::DeliverParamsWithEnable(int source, uint16_t channel, uint16_t raw, uint32_t mask,
                                              bool enable) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    // The span checked and delivered is that of the current variant, so SetVariant has to select
    // the entry's variant before this call.
    const uint32_t size = DataSizeOfVariant(mVariant);
    // mSkipCheckSum bypasses this test; otherwise an entry with a wrong checksum is refused before
    // any parameter is delivered.
    if (!mSkipCheckSum && !CheckCheckSum(raw, size))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    return DeliverParamsWithEnableCore(source, channel, mask, enable, p, size);
}

int16_t CLibraryBase::DeliverParams(int source, uint16_t, uint16_t channel, uint16_t raw, uint32_t mask) {
    // The variant argument is not used, because delivery follows the library's current variant.
    return DeliverParamsWithEnable(source, channel, raw, mask, true);
}

int16_t CLibraryBase::SetLibParamDirty(uint16_t raw, uint32_t mask) {
    // Takes the same path as a recall, checksum test included, but with enable false and with
    // source and channel 0.
    return DeliverParamsWithEnable(0, 0, raw, mask, false);
}

int16_t CLibraryBase::RecallPostProcess(uint16_t variant, uint16_t channel, uint16_t number, uint32_t mask) {
    // Runs the steps that follow a recall without delivering anything, so the record carries no
    // image. The steps are those of the current row, whichever variant is passed.
    LibParamRec rec{variant, channel, number, variant, nullptr};
    RunPostRecall(mRow, &rec, mask, false, true);
    return kMemOk;
}

void CLibraryBase::RestoreReturnPairs(uint32_t mask) {
    if (mIndex != kLibScene)
        return;
    if (TGrpMngr* groups = mMemory->GetGrpMngr())
        groups->restoreReturnPairs(mask);
}

// Judged against the current variant's layout, whereas CheckCurrentData tests the channel against
// the variant it is given.
int16_t CLibraryBase::CheckChannel(uint16_t channel) {
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr)
        return kMemNotAvailable;
    return plan->CheckPart(channel, LibNumElementCh());
}

// ---- current data from outside ----

int16_t CLibraryBase::GetCurrentData(uint16_t variant, uint16_t channel, uint8_t* destination,
                                     uint32_t length, bool) {
    if (!mInitialized || GetNumParts() == 0 || mWorkBuffer == nullptr)
        return kMemNotAvailable;
    if (destination == nullptr)
        return kMemOutOfRange;
    // Cleared before the length is judged, so a buffer that proves too small comes back as zeros
    // and holds no partial image.
    std::memset(destination, 0, length);
    if (length < mSlotSize)
        return kMemBufferTooSmall;
    return CollectParamsToBuffer(variant, channel, destination, true);
}

// Like CheckSetData, it leaves the imported image in mWorkBuffer on success, and SetCurrentData
// continues from there.
int16_t CLibraryBase::CheckCurrentData(uint16_t variant, uint16_t channel, const uint8_t* image,
                                       uint32_t length, int source) {
    if (!mInitialized || GetNumParts() == 0 || mWorkBuffer == nullptr)
        return kMemNotAvailable;
    if (checkOperation(source, 6, 0))
        return kMemProhibitedForUserLevel;
    // The target variant and channel are checked before anything is imported or delivered.
    const TImagePlan* target = VariantPlan(variant);
    if (target == nullptr || target->CheckPart(channel, LibNumElementCh()) != kMemOk)
        return kMemOutOfRange;
    const int16_t imported = ImportData(image, length, mWorkBuffer, mWorkSize);
    if (imported != kMemOk)
        return imported;
    // Another variant's image is delivered only where it converts or has the same size.
    const uint8_t stored = mWorkBuffer[19];
    // The output-channel library can convert between variants, so any stored variant passes there.
    // Elsewhere a differing variant is accepted only if both sizes are equal, since the image is
    // delivered unconverted.
    if (stored != variant && mIndex != kLibOutputChannel &&
        DataSizeOfVariant(stored) != DataSizeOfVariant(variant))
        return kMemDifferentKind;
    return kMemOk;
}

// Puts an image into the live parameters without storing it as an entry. The image is checked and
// converted if needed, then delivered between the pre-recall and post-recall steps while element 0
// is marked as recalling.
int16_t CLibraryBase::SetCurrentData(uint16_t variant, uint16_t channel, uint32_t mask, const uint8_t* image,
                                     uint32_t length, bool filter, int source) {
    const int16_t checked = CheckCurrentData(variant, channel, image, length, source);
    if (checked != kMemOk)
        return checked;
    const uint8_t stored = mWorkBuffer[19];
    std::vector<uint8_t> converted;
    const uint8_t* deliver = mWorkBuffer;
    uint32_t deliverLength = mWorkSize;
    if (stored != variant && mIndex == kLibOutputChannel) {
        // The conversion needs a second buffer because its source is the work buffer. The vector
        // must live until the delivery is over, as deliver points into it.
        converted.assign(mSlotSize, 0);
        ConvertOutputLibrary(mWorkBuffer, stored, converted.data(), variant);
        deliver = converted.data();
        deliverLength = mSlotSize;
    }
    mSettingCurrentData = true;
    // Without filter, the member is set to null for this one delivery; it has to be put back below
    // or later recalls would run unfiltered.
    const DeliverFilter savedFilter = mDeliverFilter;
    if (!filter)
        mDeliverFilter = nullptr;
    CElement* e0 = mMemory->GetElement(0);
    // The former flags are kept and restored rather than set to false, so a call made during
    // another recall does not end that recall's state.
    const bool recalling = e0->GetRecalling();
    const bool recallingCollection = e0->GetRecallingCollection();
    e0->SetRecalling(true);
    e0->SetRecallingCollection(true);
    // The record holds the image as imported, before any conversion, together with its stored
    // variant. 0xffff takes the place of an entry number, as no entry is involved.
    LibParamRec rec{variant, channel, 0xffff, stored, mWorkBuffer};
    RunPreRecall(mRow, &rec, mask, false, filter);
    // A failed delivery does not return at once: the post-recall steps and the restoring of flags
    // and filter must still run, and r is returned at the end.
    const int16_t r = DeliverParamsFromBuffer(0, variant, channel, mask & GetDeliverDirtyFlagMask(), deliver,
                                              deliverLength);
    RunPostRecall(mRow, &rec, mask, false, filter);
    RestoreReturnPairs(mask & GetDeliverDirtyFlagMask());
    e0->SetRecallingCollection(recallingCollection);
    e0->SetRecalling(recalling);
    mDeliverFilter = savedFilter;
    // Indicator 0 follows the input LCR element and indicator 1 the mix LCR element. Each ends at
    // 1 if at least one channel is on and otherwise at 0, also when the element is missing.
    if (CElement* indicator = mMemory->GetElement(elem::kBackupIndicator)) {
        const uint32_t sources[2] = {elem::kInputLCR, elem::kMixLCR};
        for (uint32_t ch = 0; ch < 2; ++ch) {
            CElement* lcr = mMemory->GetElement(sources[ch]);
            bool any = false;
            for (uint32_t c = 0; lcr && c < lcr->GetNumChannels() && !any; ++c)
                any = lcr->GetIndParam(c, param::kInputLCR::kLCROn, true) != 0;
            indicator->SetIndParamAndDirty(ch, param::kBackupIndicator::kIndicator, 0, mask, 0);
            if (any)
                indicator->SetIndParamAndDirty(ch, param::kBackupIndicator::kIndicator, 1, mask, 0);
        }
    }
    SetActiveOn(mMemory->GetElements(), mask);
    // Sent while mSettingCurrentData is still true, with the caller's full mask and not the
    // narrowed one used for delivery.
    CallSetCurrentDataCallback(variant, channel, mask);
    mSettingCurrentData = false;
    return r;
}

void CLibraryBase::CallSetCurrentDataCallback(uint16_t variant, uint16_t channel, uint32_t flags) {
    // The number field is 0xffff to tell live data from a stored entry; the variant and channel
    // say what changed.
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackLibCurrentData, flags, mIndex, 0xffff, variant, channel);
}

// ---- output-channel variants ----

void CLibraryBase::ConvertOutputLibrary(const uint8_t* source, uint16_t sourceVariant, uint8_t* destination,
                                        uint16_t destinationVariant) {
    // Equal variants are no conversion and leave the destination untouched, so a caller has to
    // handle that case itself, as SetCurrentData does by delivering the work buffer directly.
    if (source == nullptr || destination == nullptr || sourceVariant == destinationVariant)
        return;
    // Both layouts are taken at their rows' current versions, so the source must already have been
    // brought to that version, as the image in the work buffer is by ImportData.
    const TImagePlan* from = VariantPlan(sourceVariant);
    const TImagePlan* to = VariantPlan(destinationVariant);
    if (from == nullptr || to == nullptr)
        return;
    COutputChannelConverter(*mMemory, *from, sourceVariant, *to, destinationVariant)
        .Convert(source, destination);
}

// This and the five functions below only fix the pair of variants. None of them reports failure:
// if a layout is missing, the destination keeps its former contents.
void CLibraryBase::ConvertMixToMatrix(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantMix, destination, kOutputVariantMatrix);
}

void CLibraryBase::ConvertMixToStereo(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantMix, destination, kOutputVariantStereo);
}

void CLibraryBase::ConvertMatrixToMix(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantMatrix, destination, kOutputVariantMix);
}

void CLibraryBase::ConvertMatrixToStereo(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantMatrix, destination, kOutputVariantStereo);
}

void CLibraryBase::ConvertStereoToMix(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantStereo, destination, kOutputVariantMix);
}

void CLibraryBase::ConvertStereoToMatrix(const uint8_t* source, uint8_t* destination) {
    ConvertOutputLibrary(source, kOutputVariantStereo, destination, kOutputVariantMatrix);
}
