/*
 * Keeps one library of numbered entries: read-only presets from a factory image, then writable
 * slots in allocated memory. Initialize sizes and allocates everything; Store, Recall and the
 * other entry calls refuse before it. A shown number is turned into a raw index by the sort table
 * and then into an address, while a bit cache remembers which slots hold valid data. Store
 * collects current parameters into a slot and Recall delivers them back, each keeping an undo copy
 * where the library has one. mVariant and mRow are shared working state that many calls switch,
 * and preset addresses depend on them.
 */
#include "CLibraryBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "OutputChannelVariants.h"

#include <cstring>
#include <vector>

namespace lp = param::kBackupLibrary;

namespace {

// An entry begins with its title, followed by the version at bytes 16 and 17, the attribute at 18
// and the variant at 19. The variant byte decides how large the entry is and so where its checksum
// lies.
constexpr uint32_t kVariantByte = 19;
// Bit 0 of this byte is the protect flag; the setters here leave the other bits as they are.
constexpr uint32_t kAttributeByte = 18;
constexpr uint32_t kVersionOffset = 16;
// GetTitle copies kLibTitleLength + 1 bytes from here, so the text must fill the whole title
// length and end in a zero.
constexpr char kReservedTitle[] = "Reserved        ";
// Effect entries the console keeps for itself.
constexpr uint16_t kFirstReservedEffect = 55;
// The range includes both ends, so entries 55, 56 and 57 are reserved, and in the effect library
// only.
constexpr uint16_t kLastReservedEffect = 57;
// Effect types that cannot run in the units that carry no add-on effects.
constexpr int32_t kEffectTypesUnitLimited[] = {18, 41};

} // namespace

CLibraryBase::CLibraryBase(CMixerMemory* memory) : CCollectionBase(memory) {}

// Runs before the base destructor, which still needs mMemory to give back the shared state.
CLibraryBase::~CLibraryBase() {
    if (mMemory) {
        mMemory->DeallocateMemory(mMemBlock);
        mMemory->DeallocateMemory(mValidCache);
    }
}

// ---- set-up ----

const CollectionDesc* CLibraryBase::VariantRow(uint16_t variant) const {
    // Null stands for a missing head, a missing table or a variant the library lacks; callers turn
    // it into a refusal.
    if (mHead == nullptr || mHead->variants == nullptr || variant >= mHead->numVariant)
        return nullptr;
    return &mHead->variants[variant];
}

// Finds the plan of any variant without switching mVariant, so that two variants can be compared
// or converted side by side.
const TImagePlan* CLibraryBase::VariantPlan(uint16_t variant) {
    const CollectionDesc* row = VariantRow(variant);
    return row ? PlanFor(LayoutOf(row, row->currentVersion), false) : nullptr;
}

// memory is used unchecked and must not be null. The order matters: the variant sizes give the
// slot size, slot and work size feed AllocateMemory, and mInitialized is set last.
int16_t CLibraryBase::Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index) {
    mMemory = memory;
    mHead = head;
    mIndex = index;
    mRow = VariantRow(0);
    // The first library to get here builds the shapes, and the others that share the state reuse
    // them.
    if (mShared && !mShared->shapes) {
        const TableGlobal& t = memory->GetTables();
        mShared->shapes = std::make_unique<TImageShapes>(t.elementDesc, t.paramDesc);
    }
    const TableGlobal& t = memory->GetTables();
    // The filter number is checked against both the range 1 to 6 and the table's length before it
    // indexes the table; any other number leaves mDeliverFilter as it was.
    if (mRow && mRow->deliverFilter >= 1 && mRow->deliverFilter <= 6 && t.deliverFilterTable &&
        mRow->deliverFilter < kDeliverFilterCount)
        mDeliverFilter = t.deliverFilterTable[mRow->deliverFilter];
    const uint16_t variants = head ? head->numVariant : 0;
    mDataSizes.assign(variants, 0);
    mSlotSize = 0;
    for (uint16_t v = 0; v < variants; ++v) {
        const CollectionDesc* row = VariantRow(v);
        // Every slot must be able to hold any variant, so the largest size wins: variants of 120,
        // 200 and 180 bytes give slots of 200.
        mDataSizes[v] = CalcDataSize(LayoutOf(row, row->currentVersion));
        if (mDataSizes[v] > mSlotSize)
            mSlotSize = mDataSizes[v];
    }
    // Sets mVariant and mRow together, so that the work size and the allocations below start from
    // variant 0.
    SetVariant(0);
    mWorkSize = CalcWorkSize();
    // Imported entries are built in the work buffer, so it may not be smaller than a slot.
    if (mWorkSize < mSlotSize)
        mWorkSize = mSlotSize;
    AllocateMemory();
    int16_t r = kMemOk;
    // No undo copy exists after start-up, so the status parameters must not still announce one.
    if (CElement* lib = LibraryElement()) {
        lib->SetIndParam(mIndex, lp::kLibUndoStatus, 0, kPlaneMaskAll, 0);
        r = lib->SetIndParam(mIndex, lp::kLibEditUndoStatus, 0, kPlaneMaskAll, 0);
    }
    mInitialized = true;
    return r;
}

// Which undo and edit sets exist is decided by the row's flags. The result does not report a
// failed allocation: the pointer stays null, and later calls test it, as GetUndoSupport does.
int16_t CLibraryBase::AllocateMemory() {
    if (mHead == nullptr || mRow == nullptr)
        return kMemNotAvailable;
    // Sizes are rounded up to whole 32-bit words: 201 bytes need 51 words, or 204 bytes.
    // GetIndLibAddressRaw must use the same rounding for its step from slot to slot.
    const uint32_t slotWords = (mSlotSize + 3) / 4;
    // Presets need no slot, since they are read from the factory image. With 99 as the highest
    // number and 40 as the last read-only one, 59 slots are allocated; the comparison keeps the
    // unsigned difference from wrapping.
    const uint32_t stored = mHead->libNumMax > mHead->readOnlyMax ? mHead->libNumMax - mHead->readOnlyMax : 0;
    const uint32_t area = (mRow->flags & kLibFlagSceneImages) ? kTagSceneLibrary : kTagLibrary;
    mMemBlock = static_cast<uint8_t*>(mMemory->AllocateMemory(stored * slotWords, kUnit32, area));
    // Makes a zeroed buffer of one slot, or null. Each undo copy takes the full slot size, so it
    // suits any variant.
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
    if (mRow->flags & kLibFlagRecallUndo) {
        mRecallUndo = std::make_unique<LibUndoSet>();
        // Recall undo has two buffers, with mRecallUndo->current choosing the one to fill;
        // GetUndoSupport wants both present.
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
        // One 16-bit place per number, both ends included: numbers 0 to 99 take 100 places. The
        // sum is done in 32 bits so that it cannot overflow.
        const uint32_t entries = uint32_t(mHead->libNumMax) - mHead->libNumMin + 1;
        mEdit->sortTable = static_cast<uint8_t*>(mMemory->AllocateMemory(entries, kUnit16, kTagSortTable));
        // The table must be filled before any number is looked up, since GetRawLibIndex reads it
        // from now on.
        InitSortTable();
        mEdit->copyBuffer = slotBuffer();
        mEdit->undoBuffer = slotBuffer();
        SetLibParam(lp::kLibEditUndoNum, 0, kPlaneMaskAll);
    }
    const uint32_t workWords = (mWorkSize + 3) / 4;
    mWorkBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(workWords, kUnit32, kTagWork));
    if (mWorkBuffer)
        std::memset(mWorkBuffer, 0, workWords * 4);
    // One bit for each raw index from 0 to libNumMax, rounded up to bytes: a highest number of 99
    // needs 100 bits and gets 13 bytes.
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

// The library's own index selects its place in the element that all libraries share. A missing
// element reads as 0, which looks the same as a stored 0.
int32_t CLibraryBase::GetLibParam(uint32_t param) const {
    CElement* lib = LibraryElement();
    return lib ? lib->GetIndParam(mIndex, param, true) : 0;
}

// Writes the value and marks it changed on the planes of mask; without the element the call does
// nothing.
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
    // Without a variant the answer is the slot size, the largest of all variants, and so the
    // length a caller's buffer needs for GetData.
    return mSlotSize;
}

uint32_t CLibraryBase::GetDataSize(uint16_t variant) {
    return DataSizeOfVariant(variant);
}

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
    // Both ends count: presets from 1 to 40 give 40, presets from 0 to 40 give 41.
    return mHead ? static_cast<uint16_t>(mHead->readOnlyMax - mHead->libNumMin + 1) : 0;
}

uint16_t CLibraryBase::GetNumLibrary() {
    return mHead ? static_cast<uint16_t>(mHead->libNumMax - mHead->libNumMin + 1) : 0;
}

uint16_t CLibraryBase::GetVariant() {
    return mVariant;
}

// mVariant and mRow must describe the same variant, so they change together, and an unknown
// variant leaves both alone.
int16_t CLibraryBase::SetVariant(uint16_t variant) {
    const CollectionDesc* row = VariantRow(variant);
    if (row == nullptr)
        return kMemOutOfRange;
    mVariant = variant;
    mRow = row;
    return kMemOk;
}

// Reads the variant an entry was stored with, not the one now selected. The output is 0 on each
// refusal, so callers must look at the result to tell that from variant 0.
int16_t CLibraryBase::GetVariant(uint16_t number, uint16_t* variant) {
    if (variant)
        *variant = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    // The variant byte of an empty or damaged slot means nothing, so the cache is asked before it
    // is read.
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

// Unlike IsReadOnly, this drops the flag bits above the number first, so it also takes an entry
// value with flags.
bool CLibraryBase::IsPreset(uint16_t number) {
    return (number & kLibNumberMask) <= GetReadOnlyMax();
}

// The first writable entry is slot 0: with 40 as the last read-only number, raw 41 gives 0 and raw
// 43 gives 2. A preset's index would wrap to a huge value and must not be passed in.
uint32_t CLibraryBase::MemblockIndex(uint16_t raw) {
    return uint32_t(raw) - GetReadOnlyMax() - 1;
}

bool CLibraryBase::GetLibRecalling(uint16_t* number) {
    if (number)
        *number = mRecallingNumber;
    return mLibRecalling;
}

uint16_t CLibraryBase::GetUndoSupport() {
    // One bit for each kind of undo: 1 store, 2 recall, 4 clear, 8 edit. A bit is set only when
    // the buffers of that kind were really allocated.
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
    uint16_t status = static_cast<uint16_t>(GetLibParam(lp::kLibUndoStatus));
    // The stored status uses the same bits as GetUndoSupport. During a key select preview the
    // recall bit is hidden: a status of 3 is answered as 1.
    if ((support & 2) && KeySelectPreview())
        status = static_cast<uint16_t>(status & ~2u);
    return status;
}

// ---- sort table and raw indexes ----

int16_t CLibraryBase::InitSortTable() {
    if (!mEdit || mEdit->sortTable == nullptr)
        return kMemNotAvailable;
    // Starts as the identity, so place k names k. The values are written high byte first and must
    // be read back the same way.
    const uint32_t entries = uint32_t(mHead->libNumMax) - mHead->libNumMin + 1;
    for (uint32_t k = 0; k < entries; ++k)
        mem_WriteBE16(mEdit->sortTable + 2 * k, static_cast<uint16_t>(k));
    return kMemOk;
}

uint16_t CLibraryBase::GetIndSortTableData(uint16_t number) {
    // A number without a place in the table stands for itself, as does every number in a library
    // without a table.
    if (!mEdit || mEdit->sortTable == nullptr || number > GetLibNumMax() || number < GetLibNumMin())
        return number;
    const uint16_t raw = mem_ReadBE16(mEdit->sortTable + 2 * (number - GetLibNumMin()));
    // A table handed in from outside could name a slot that does not exist.
    return raw <= GetLibNumMax() ? raw : number;
}

// Presets are not sorted, so their number is already the raw index. Functions with a parameter
// named raw expect the result of this call, and passing them a shown number would reach the wrong
// slot once the table is reordered.
uint16_t CLibraryBase::GetRawLibIndex(uint16_t number) {
    if (number <= GetReadOnlyMax())
        return number;
    return GetIndSortTableData(number);
}

// ---- addresses ----

int16_t CLibraryBase::GetIndLibAddressRaw(uint16_t raw, uint8_t** pointer) {
    if (pointer)
        *pointer = nullptr;
    // Presets lie packed in the factory image at the size of the selected variant, so a preset's
    // address changes with mVariant. A writable entry's address does not.
    if (raw <= GetReadOnlyMax()) {
        const uint8_t* image = mRow ? FactoryImage(mRow->factoryImage) : nullptr;
        if (image == nullptr)
            return kMemNotAvailable;
        // Presets are read-only; the pointer is handed out for reading.
        if (pointer)
            *pointer = const_cast<uint8_t*>(image) + uint32_t(raw) * DataSizeOfVariant(mVariant);
        return kMemOk;
    }
    if (mMemBlock == nullptr || raw > GetLibNumMax())
        return kMemNotAvailable;
    // Writable slots stand a fixed, word-rounded step apart: with a slot size of 201 and 40
    // read-only entries, raw 42 is slot 1 and starts at byte 204.
    if (pointer)
        *pointer = mMemBlock + MemblockIndex(raw) * ((mSlotSize + 3) / 4 * 4);
    return kMemOk;
}

// Takes a shown number and resolves it through the sort table, where GetIndLibAddressRaw takes the
// slot itself.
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
    // Presets count as valid without a look at the cache. So does every number in range when no
    // cache could be allocated.
    if (number <= GetReadOnlyMax() || mValidCache == nullptr)
        return true;
    const uint16_t raw = GetRawLibIndex(number);
    // The bit belongs to the slot, not to the shown number: raw 21 is bit 5 of byte 2.
    return (mValidCache[raw / 8] >> (raw % 8)) & 1;
}

// Changes the cache and nothing in the entry, so whoever writes or wipes a slot has to call it as
// well.
void CLibraryBase::SetValidCache(uint16_t number, bool valid) {
    if (number > GetLibNumMax() || mValidCache == nullptr)
        return;
    const uint16_t raw = GetRawLibIndex(number);
    if (valid)
        mValidCache[raw / 8] = static_cast<uint8_t>(mValidCache[raw / 8] | (1u << (raw % 8)));
    else
        mValidCache[raw / 8] = static_cast<uint8_t>(mValidCache[raw / 8] & ~(1u << (raw % 8)));
}

// The quick answer comes from the cache. The deep one recomputes the checksum from the entry's
// bytes and leaves the cache as it is.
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
    // The variant byte may be garbage in an unused slot, so it is checked before it is used to
    // choose a size.
    if (variant >= GetNumVariant())
        return false;
    return CheckCheckSum(raw, DataSizeOfVariant(variant));
}

void CLibraryBase::InitValidCache() {
    if (mValidCache == nullptr)
        return;
    // Marks all writable entries empty without reading them. The counter is 32 bits wide, so the
    // loop also ends when the highest number is 0xffff.
    for (uint32_t n = 0; n <= GetLibNumMax(); ++n)
        SetValidCache(static_cast<uint16_t>(n), n <= GetReadOnlyMax());
}

void CLibraryBase::CalcValidCache() {
    if (mValidCache == nullptr)
        return;
    for (uint32_t n = 0; n <= GetLibNumMax(); ++n) {
        const uint16_t number = static_cast<uint16_t>(n);
        // Rebuilds the cache from the data itself, with one checksum run for each writable entry.
        SetValidCache(number, number <= GetReadOnlyMax() || HasValidData(number, true));
    }
}

// Finds the lowest writable number that holds no valid entry. A full library gives the highest
// number plus 1, which callers must test for, because it names no entry.
uint16_t CLibraryBase::GetLeastAvailableLibIndex() {
    for (uint32_t n = uint32_t(GetReadOnlyMax()) + 1; n <= GetLibNumMax(); ++n)
        if (!GetValidCache(static_cast<uint16_t>(n)))
            return static_cast<uint16_t>(n);
    return static_cast<uint16_t>(GetLibNumMax() + 1);
}

// ---- checksums ----

uint32_t CLibraryBase::CalcCheckSum(uint16_t raw, uint32_t size) {
    // 0 is also the answer for a bad index or size, so it does not prove that a sum was computed.
    uint8_t* p = nullptr;
    if (raw > GetLibNumMax() || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return 0;
    return mem_CalcCheckSumLong(p, size);
}

// Takes a raw index and a ready sum, while the overload with only a number computes the sum
// itself.
int16_t CLibraryBase::SetCheckSum(uint16_t raw, uint32_t sum, uint32_t size) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    // A preset cannot be written and is reported as done, so callers need not treat it as an
    // error.
    if (raw <= GetReadOnlyMax())
        return kMemOk;
    uint8_t* p = nullptr;
    if (size < 4 || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return kMemOutOfRange;
    // The sum takes the last whole word of the entry: with a size of 200 it starts at byte 196.
    // The test for at least 4 bytes above keeps this offset from wrapping.
    mem_WriteBE32(p + (size / 4 - 1) * 4, sum);
    return kMemOk;
}

uint32_t CLibraryBase::GetCheckSum(uint16_t raw, uint32_t size) {
    uint8_t* p = nullptr;
    if (raw > GetLibNumMax() || size < 4 || size > mSlotSize || GetIndLibAddressRaw(raw, &p) != kMemOk)
        return 0;
    return mem_GetCheckSumLong(p, size);
}

bool CLibraryBase::CheckCheckSum(uint16_t raw, uint32_t size) {
    uint8_t* p = nullptr;
    // All limits are tested before a byte is read; whatever cannot be checked counts as not
    // matching.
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
    // The size comes from the entry's own variant byte, so the result does not depend on the
    // selected variant. That byte must be in place before this is called.
    const uint32_t size = EntrySize(p[kVariantByte]);
    if (size == 0)
        return kMemOutOfRange;
    mem_StoreCheckSumLong(p, size);
    return kMemOk;
}

int16_t CLibraryBase::SetBufferCheckSum(uint8_t* image) {
    if (image == nullptr)
        return kMemOutOfRange;
    // Works on a caller's image and trusts its variant byte for the size, so the buffer must be at
    // least that long; a variant of size 0 is refused.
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
    return size != 0 && mem_CheckCheckSumLong(image, size);
}

// ---- attribute, protect and version ----

int16_t CLibraryBase::EntryAddress(uint16_t raw, uint8_t** pointer) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    return GetIndLibAddressRaw(raw, pointer);
}

// Every change to a stored entry's header goes through here, so a preset is answered with
// kMemReadOnly before a writable pointer exists.
int16_t CLibraryBase::WritableEntryAddress(uint16_t raw, uint8_t** pointer) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    if (raw <= GetReadOnlyMax())
        return kMemReadOnly;
    return GetIndLibAddressRaw(raw, pointer);
}

// The checksum covers the header too. After a changed header byte it must be renewed, or a deep
// check would call the entry invalid.
void CLibraryBase::RenewEntryCheckSum(uint8_t* image) const {
    const uint32_t size = EntrySize(image[kVariantByte]);
    if (size != 0)
        mem_StoreCheckSumLong(image, size);
}

int16_t CLibraryBase::SetLibAttribute(uint16_t raw, uint8_t attribute) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    // Only bit 0 of attribute is taken over: 0x06 with attribute 1 becomes 0x07, and with
    // attribute 2 it stays 0x06.
    p[kAttributeByte] = static_cast<uint8_t>((p[kAttributeByte] & ~1u) | (attribute & 1u));
    RenewEntryCheckSum(p);
    return kMemOk;
}

int16_t CLibraryBase::GetLibAttribute(uint16_t raw, uint8_t* attribute) {
    if (attribute)
        *attribute = 0;
    uint8_t* p = nullptr;
    const int16_t r = EntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    if (attribute)
        *attribute = p[kAttributeByte] & 1u;
    return kMemOk;
}

int16_t CLibraryBase::SetVersion(uint16_t raw, uint16_t version) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    // The version is stored high byte first, as GetVersion reads it: 0x0102 becomes the bytes 01
    // 02.
    mem_WriteBE16(p + kVersionOffset, version);
    RenewEntryCheckSum(p);
    return kMemOk;
}

int16_t CLibraryBase::GetVersion(uint16_t raw, uint16_t* version) {
    if (version)
        *version = 0;
    uint8_t* p = nullptr;
    const int16_t r = EntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    if (version)
        *version = mem_ReadBE16(p + kVersionOffset);
    return kMemOk;
}

bool CLibraryBase::IsProtectedEntry(uint16_t number) {
    uint8_t attribute = 0;
    // The cache is asked first because the attribute byte of an empty slot means nothing; an empty
    // entry is therefore not protected.
    return GetValidCache(number) && GetLibAttribute(GetRawLibIndex(number), &attribute) == kMemOk &&
           (attribute & 1u) != 0;
}

// An empty entry is refused before the read-only and user level tests, since it has no attribute
// to keep. When checkOperation answers true, the source may not do this.
int16_t CLibraryBase::SetProtect(uint16_t number, bool on, uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemNotAvailable;
    if (IsReadOnly(number))
        return kMemReadOnly;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    const int16_t r = SetLibAttribute(GetRawLibIndex(number), on ? 1 : 0);
    mMemory->RaiseCallback(kCallbackLibProtect, mask, mIndex, number, on ? 1u : 0u);
    return r;
}

bool CLibraryBase::GetProtect(uint16_t number) {
    if (!mInitialized)
        return false;
    // A number beyond the library reads as protected, while an empty entry and a library not yet
    // initialised read as unprotected.
    if (number > GetLibNumMax())
        return true;
    if (!GetValidCache(number))
        return false;
    return IsProtectedEntry(number);
}

int16_t CLibraryBase::SetBufferProtect(uint8_t* image, bool on) {
    // The image must start on a 4-byte boundary, and the buffer calls for titles ask the same. The
    // checksum is renewed on the way out because the attribute lies inside it.
    if (image == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    image[kAttributeByte] = static_cast<uint8_t>((image[kAttributeByte] & ~1u) | (on ? 1u : 0u));
    return SetBufferCheckSum(image);
}

bool CLibraryBase::GetBufferProtect(const uint8_t* image) {
    // An image with a wrong checksum reads as unprotected.
    if (image == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0 || !CheckBufferCheckSum(image))
        return false;
    return (image[kAttributeByte] & 1u) != 0;
}

// ---- titles ----

int16_t CLibraryBase::GetCurrentTitle(char* title) {
    if (title == nullptr)
        return kMemOutOfRange;
    CElement* e = mMemory->GetElement(elem::kBackupLibraryTitle);
    if (e == nullptr)
        return kMemNotAvailable;
    // The current title is kept in an element as the run of parameters from kTitle1 to kTitle4, at
    // this library's own channel, and not in any entry.
    return e->GetString(LibNumElementCh(), param::kBackupLibraryTitle::kTitle1,
                        param::kBackupLibraryTitle::kTitle4, title);
}

int16_t CLibraryBase::SetCurrentTitle(const char* title, uint32_t mask, int source) {
    if (title == nullptr)
        return kMemOutOfRange;
    CElement* e = mMemory->GetElement(elem::kBackupLibraryTitle);
    if (e == nullptr)
        return kMemNotAvailable;
    return e->SetString(LibNumElementCh(), param::kBackupLibraryTitle::kTitle1,
                        param::kBackupLibraryTitle::kTitle4, title, mask, source);
}

// title needs room for kLibTitleLength + 1 characters. An empty entry gives a title of blanks, so
// old bytes in the slot are not shown.
int16_t CLibraryBase::GetTitleCore(uint16_t number, char* title, const uint8_t* image) {
    if (title == nullptr)
        return kMemOutOfRange;
    if (image == nullptr || !GetValidCache(number))
        std::memset(title, ' ', kLibTitleLength);
    else
        std::memcpy(title, image, kLibTitleLength);
    title[kLibTitleLength] = 0;
    return kMemOk;
}

int16_t CLibraryBase::GetTitle(uint16_t number, char* title) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (title == nullptr)
        return kMemOutOfRange;
    // This number stands for the current data and no entry, so it has to be caught before the
    // range test.
    if (number == kLibCurrentNumber)
        return GetCurrentTitle(title);
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (mIndex == kLibEffect && number >= kFirstReservedEffect && number <= kLastReservedEffect) {
        std::memcpy(title, kReservedTitle, kLibTitleLength + 1);
        return kMemOk;
    }
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    return GetTitleCore(number, title, p);
}

int16_t CLibraryBase::SetTitleCore(uint16_t number, const char* title, uint8_t* image, uint32_t mask) {
    if (title == nullptr || image == nullptr)
        return kMemOutOfRange;
    // Exactly kLibTitleLength bytes are read and no terminator is looked for, so a shorter text
    // must be padded by the caller. The title lies inside the checksum, which is renewed next.
    std::memcpy(image, title, kLibTitleLength);
    const int16_t r = SetCheckSum(number);
    mMemory->RaiseCallback(kCallbackLibTitle, mask, mIndex, number);
    return r;
}

// Renames the current data or a stored entry. The user level is tested first and covers both; the
// tests for range, read-only, empty and protected apply to stored entries alone.
int16_t CLibraryBase::SetTitle(uint16_t number, const char* title, uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (title == nullptr)
        return kMemOutOfRange;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    if (number == kLibCurrentNumber) {
        SetCurrentTitle(title, mask, 0);
        return kMemOk;
    }
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (IsReadOnly(number))
        return kMemReadOnly;
    const uint16_t raw = GetRawLibIndex(number);
    // The raw index is tested as well as the number, because the sort table could lead a writable
    // number to a preset.
    if (raw <= GetReadOnlyMax() || !GetValidCache(number))
        return kMemNotAvailable;
    if (IsProtectedEntry(number))
        return kMemProtected;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    return SetTitleCore(number, title, p, mask);
}

int16_t CLibraryBase::SetBufferTitle(uint8_t* image, const char* title) {
    if (image == nullptr || title == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    std::memcpy(image, title, kLibTitleLength);
    return SetBufferCheckSum(image);
}

int16_t CLibraryBase::GetBufferTitle(const uint8_t* image, char* title) {
    if (image == nullptr || title == nullptr || reinterpret_cast<uintptr_t>(image) % 4 != 0)
        return kMemNotAvailable;
    // The title is handed out only when the image's checksum holds; on a refusal the caller's text
    // is left as it was.
    if (!CheckBufferCheckSum(image))
        return kMemInvalidCheckSum;
    std::memcpy(title, image, kLibTitleLength);
    title[kLibTitleLength] = 0;
    return kMemOk;
}

// Writes three right-aligned digits, a point and the closing zero, so text needs five characters.
int16_t CLibraryBase::GetNumberString(uint16_t number, char* text) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (text == nullptr || number > GetLibNumMax())
        return kMemOutOfRange;
    // Shown numbers run to 300, so no wrap at 256; number 0 of a library counted from 0 shows 0.
    int32_t v = int32_t(number) + GetLibNumMin() - 1;
    if (v < 0)
        v = 0;
    text[0] = v > 99 ? static_cast<char>('0' + (v / 100) % 10) : ' ';
    // A leading zero becomes a blank, but a zero inside a number stays: 5 gives two blanks and
    // "5.", 42 gives one blank and "42.", 105 gives "105.".
    text[1] = (v < 100 && (v / 10) % 10 == 0) ? ' ' : static_cast<char>('0' + (v / 10) % 10);
    text[2] = static_cast<char>('0' + v % 10);
    text[3] = '.';
    text[4] = 0;
    return kMemOk;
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
    // Wipes the whole slot, not just the entry's own size, so nothing of a larger variant is left.
    // The valid bit is not changed here; Clear resets it afterwards.
    std::memset(p, 0, mSlotSize);
    return kMemOk;
}

int16_t CLibraryBase::CopyLibrary(uint16_t rawSource, uint16_t rawDestination) {
    if (rawSource > GetLibNumMax() || rawDestination > GetLibNumMax() || rawDestination <= GetReadOnlyMax())
        return kMemOutOfRange;
    uint8_t* from = nullptr;
    uint8_t* to = nullptr;
    int16_t r = GetIndLibAddressRaw(rawSource, &from);
    if (r == kMemOk)
        r = GetIndLibAddressRaw(rawDestination, &to);
    if (r != kMemOk)
        return r;
    // A preset takes up only the selected variant's size in the image, and reading a full slot
    // would run into the next preset. The rest of the destination is zero.
    const uint32_t size = rawSource <= GetReadOnlyMax() ? DataSizeOfVariant(mVariant) : mSlotSize;
    std::memset(to, 0, mSlotSize);
    std::memmove(to, from, size);
    return kMemOk;
}

// Takes a shown number, wipes its slot and drops its valid bit. A preset is left untouched and
// stays valid.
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
    SetValidCache(number, number <= GetReadOnlyMax());
    return r;
}

int16_t CLibraryBase::ClearAll() {
    for (uint32_t n = uint32_t(GetReadOnlyMax()) + 1; n <= GetLibNumMax(); ++n) {
        // Stops at the first entry that cannot be cleared, with the ones before it already wiped.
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
    // The buffer must hold a full slot even when the entry is smaller, because the rest is filled
    // with zeros below.
    if (length < mSlotSize)
        return kMemBufferTooSmall;
    const uint16_t raw = GetRawLibIndex(number);
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    uint32_t size = raw <= GetReadOnlyMax() ? DataSizeOfVariant(mVariant) : EntrySize(p[kVariantByte]);
    // An entry whose variant byte gives no usable size is copied as a whole slot; a preset without
    // a size gives only zeros.
    if (size == 0 || size > mSlotSize)
        size = raw <= GetReadOnlyMax() ? 0 : mSlotSize;
    std::memmove(destination, p, size);
    std::memset(destination + size, 0, mSlotSize - size);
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
    // The requested variant is selected and stays selected after the call. It also fixes the
    // preset's address and the number of bytes copied, whatever variant a writable entry was
    // stored with.
    SetVariant(variant);
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    const uint32_t size = DataSizeOfVariant(variant);
    std::memmove(destination, p, size);
    std::memset(destination + size, 0, mSlotSize - size);
    // length tells the room on the way in and, if asked for, the slot size on the way out, not the
    // size of the variant.
    if (setLength)
        *length = mSlotSize;
    return kMemOk;
}

int16_t CLibraryBase::ImportData(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                                 uint32_t destinationLength) {
    // The length is tested before the variant byte at 19 is read, so a short image is refused
    // without being touched.
    if (source == nullptr || sourceLength < 32 || sourceLength % 4 != 0)
        return kMemWrongDataSize;
    const uint8_t variant = source[kVariantByte];
    const CollectionDesc* row = VariantRow(variant);
    if (row == nullptr)
        return kMemOutOfRange;
    return ImportDataFor(row, DataSizeOfVariant(variant), source, sourceLength, destination,
                         destinationLength);
}

// Replaces an entry with an image from outside. force passes over the entry's protection, but not
// over the read-only range or the user level.
int16_t CLibraryBase::SetData(uint16_t number, const uint8_t* image, uint32_t length, uint32_t mask,
                              bool force, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (IsPreset(number))
        return kMemReadOnly;
    if (checkOperation(source, 7, 10))
        return kMemProhibitedForUserLevel;
    if (!force && IsProtectedEntry(number))
        return kMemProtected;
    uint8_t* slot = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &slot);
    if (r != kMemOk)
        return r;
    // Imported into the work buffer first, so that a refused image leaves the entry as it was.
    const int16_t imported = ImportData(image, length, mWorkBuffer, mWorkSize);
    if (imported != kMemOk)
        return imported;
    const uint32_t size = EntrySize(mWorkBuffer[kVariantByte]);
    // The slot is wiped first, since a smaller variant would otherwise leave the end of the old
    // entry behind it.
    std::memset(slot, 0, mSlotSize);
    std::memcpy(slot, mWorkBuffer, size);
    SetValidCache(number, true);
    // The store undo is dropped only if it belongs to this number, as its copy no longer matches
    // what was replaced. Recall and edit undo are dropped in any case.
    ValidateStoreUndo(number);
    ClearRecallUndo();
    ClearEditUndo();
    mMemory->RaiseCallback(kCallbackLibSetData, mask, mIndex, number, 0xffff);
    return kMemOk;
}

// ---- undo bookkeeping used by store and recall ----

void CLibraryBase::ClearStoreUndo() {
    if (mStoreUndo)
        mStoreUndo->current = 0;
    SetLibParam(lp::kLibStoreUndoNum, 0, kPlaneMaskAll);
    // Takes only the store bit out of the shared status: 7 becomes 6, and recall and clear undo
    // stay on offer.
    SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) & ~1, kPlaneMaskAll);
}

void CLibraryBase::ClearRecallUndo() {
    if (mRecallUndo)
        mRecallUndo->current = 0;
    // Takes the recall bit out of the status, so 7 becomes 5, and forgets the number the undo
    // would return to.
    auto clear = [this] {
        SetLibParam(lp::kLibRecallUndoNum, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) & ~2, kPlaneMaskAll);
    };
    clear();
    // During a key select preview the same parameters are cleared a second time with ForceCurrent
    // switched on. The earlier setting is put back afterwards, since the caller may have set it
    // itself.
    if (KeySelectPreview()) {
        CElement* e0 = mMemory->GetElement(0);
        const bool force = e0->GetForceCurrent();
        e0->SetForceCurrent(true);
        clear();
        e0->SetForceCurrent(force);
    }
}

void CLibraryBase::ClearEditUndo() {
    // Edit undo has a status parameter of its own, so the shared kLibUndoStatus is not touched
    // here.
    auto clear = [this] {
        SetLibParam(lp::kLibEditUndoNum, 0, kPlaneMaskAll);
        SetLibParam(lp::kLibEditUndoStatus, 0, kPlaneMaskAll);
    };
    clear();
    if (KeySelectPreview()) {
        CElement* e0 = mMemory->GetElement(0);
        const bool force = e0->GetForceCurrent();
        e0->SetForceCurrent(true);
        clear();
        e0->SetForceCurrent(force);
    }
}

void CLibraryBase::ValidateStoreUndo(uint16_t number) {
    // Undo holds one number at a time, so changing any other entry leaves it usable.
    if (GetLibParam(lp::kLibStoreUndoNum) == number)
        ClearStoreUndo();
}

void CLibraryBase::ValidateEditUndo(uint16_t number) {
    if (GetLibParam(lp::kLibEditUndoNum) == number)
        ClearEditUndo();
}

// ---- parameters inside entries ----

int16_t CLibraryBase::ExtractIndParamCore(uint32_t element, uint32_t param, uint32_t index, int32_t* value,
                                          const uint8_t* image) {
    if (value)
        *value = 0;
    if (image == nullptr)
        return kMemNotAvailable;
    // Looks in the entry's own variant first and then in the others in turn. Each attempt switches
    // mVariant, which stays on the last one tried, so a caller that needs its own variant must
    // select it again, as Recall does.
    const uint8_t own = image[kVariantByte];
    if (own < GetNumVariant()) {
        SetVariant(own);
        const int16_t r = CCollectionBase::ExtractIndParamCore(element, param, index, value, image);
        // Only kMemOutOfRange means that this layout lacks the parameter; success or any other
        // error is final and ends the search.
        if (r != kMemOutOfRange)
            return r;
    }
    for (uint16_t v = 0; v < GetNumVariant(); ++v) {
        if (v == own)
            continue;
        SetVariant(v);
        if (CCollectionBase::ExtractIndParamCore(element, param, index, value, image) == kMemOk)
            return kMemOk;
    }
    return kMemOutOfRange;
}

int16_t CLibraryBase::ExtractIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                      int32_t* value) {
    if (value)
        *value = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    return ExtractIndParamCore(element, param, channel, value, p);
}

int16_t CLibraryBase::ReplaceIndParam(uint16_t number, uint32_t element, uint32_t param, uint32_t channel,
                                      int32_t value) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    if (IsReadOnly(number))
        return kMemReadOnly;
    uint8_t* p = nullptr;
    int16_t r = GetIndLibAddressRaw(GetRawLibIndex(number), &p);
    if (r != kMemOk)
        return r;
    // The value is inserted by the layout of the selected variant, so the entry's own must be
    // selected first. It stays selected afterwards.
    if (p[kVariantByte] < GetNumVariant())
        SetVariant(p[kVariantByte]);
    r = InsertIndParamToBuf(element, param, channel, value, p);
    if (r != kMemOk)
        return r;
    // The entry has changed, and without a new checksum the next deep check would reject it.
    SetCheckSum(number);
    return kMemOk;
}

// ---- collect and deliver of entries ----

int16_t CLibraryBase::CollectParams(uint16_t, uint16_t channel, uint16_t raw) {
    uint8_t* p = nullptr;
    const int16_t r = WritableEntryAddress(raw, &p);
    if (r != kMemOk)
        return r;
    const int16_t c = CollectParamsCore(channel, p, false);
    // The header is stamped only after the parameters were collected. The checksum is left to the
    // caller, and Store writes it once the whole entry stands.
    if (c == kMemOk)
        StampHeader(p, mVariant);
    return c;
}

int16_t CLibraryBase::DeliverParamsWithEnable(int source, uint16_t channel, uint16_t raw, uint32_t mask,
                                              bool enable) {
    if (raw > GetLibNumMax())
        return kMemOutOfRange;
    const uint32_t size = DataSizeOfVariant(mVariant);
    // The checksum is tested over the size of the selected variant, so that variant must fit the
    // entry. Recall switches the test off for one mixed case and on again when it has finished.
    if (!mSkipCheckSum && !CheckCheckSum(raw, size))
        return kMemInvalidCheckSum;
    uint8_t* p = nullptr;
    const int16_t r = GetIndLibAddressRaw(raw, &p);
    if (r != kMemOk)
        return r;
    return DeliverParamsWithEnableCore(source, channel, mask, enable, p, size);
}

int16_t CLibraryBase::DeliverParams(int source, uint16_t, uint16_t channel, uint16_t raw, uint32_t mask) {
    return DeliverParamsWithEnable(source, channel, raw, mask, true);
}

int16_t CLibraryBase::SetLibParamDirty(uint16_t raw, uint32_t mask) {
    // Takes the same path as a delivery, but with enable false and for channel 0.
    return DeliverParamsWithEnable(0, 0, raw, mask, false);
}

int16_t CLibraryBase::RecallPostProcess(uint16_t variant, uint16_t channel, uint16_t number, uint32_t mask) {
    LibParamRec rec{variant, channel, number, variant, nullptr};
    RunPostRecall(mRow, &rec, mask, false, true);
    return kMemOk;
}

int16_t CLibraryBase::CheckChannel(uint16_t channel) {
    // Asks the selected variant's layout whether it has this channel, so SetVariant has to come
    // before it.
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr)
        return kMemNotAvailable;
    return plan->CheckPart(channel, LibNumElementCh());
}

// ---- store, recall, clear ----

int16_t CLibraryBase::Store(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    // Entries with this value in their top four bits are accepted by the two patch libraries and
    // the head amplifier library alone.
    if ((entry & 0xf000) == kLibEntryCurrentState && mIndex != kLibInputPatch && mIndex != kLibOutputPatch &&
        mIndex != kLibHeadAmp)
        return kMemOutOfRange;
    const uint16_t n = entry & kLibNumberMask;
    if (n > GetLibNumMax())
        return kMemOutOfRange;
    if (IsReadOnly(n))
        return kMemReadOnly;
    if (IsProtectedEntry(n))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    // A refusal further down puts this variant back, so a store that never started does not change
    // which layout is in use.
    const uint16_t previousVariant = mVariant;
    int16_t r = SetVariant(variant);
    if (r != kMemOk)
        return r;
    // A channel beyond the entry's elements is refused before anything is written.
    r = CheckChannel(channel);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    const uint16_t raw = GetRawLibIndex(n);
    uint8_t* slot = nullptr;
    r = GetIndLibAddressRaw(raw, &slot);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    LibParamRec rec{variant, channel, n, 0, nullptr};
    CElement* e0 = mMemory->GetElement(0);
    CElement* lib = LibraryElement();
    const bool recalling = e0->GetRecalling();
    // Held on while the entry is collected and its state parameters are written. The earlier value
    // is put back on every way out, since a store may run inside another operation that set it.
    e0->SetRecalling(true);
    if (lib->SetIndParam(mIndex, lp::kLibNow, n, kPlaneMaskAll, 0) == kMemOk)
        lib->SetIndParamDirty(mIndex, lp::kLibNow, mask);
    if (mIndex == kLibEffect) {
        if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
            fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, n, kPlaneMaskAll, 0);
    }
    // The old contents must be copied before ClearSingle wipes the slot. If the slot was empty,
    // there is nothing to go back to, and an older store undo is dropped instead.
    if (mStoreUndo && mStoreUndo->buffers[0]) {
        if (GetValidCache(n)) {
            std::memcpy(mStoreUndo->buffers[mStoreUndo->current], slot, mSlotSize);
            SetLibParam(lp::kLibStoreUndoNum, n, mask);
            SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 1, mask);
            mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, n, 0, 1);
            ClearEditUndo();
        } else {
            ClearStoreUndo();
        }
    }
    RunPreStore(mRow, &rec, mask);
    // From here until the checksum is written the entry counts as empty, so a failed collect
    // leaves it marked as empty and not as valid.
    ClearSingle(n);
    r = CollectParams(variant, channel, raw);
    if (r != kMemOk) {
        e0->SetRecalling(recalling);
        return r;
    }
    // Written after the collecting and the header stamp, as it covers both, and before the entry
    // is marked valid.
    mem_StoreCheckSumLong(slot, DataSizeOfVariant(mVariant));
    SetValidCache(n, true);
    RunPostStore(mRow, &rec, mask);
    // Storing to another number makes that entry the last one used, and the recall undo, which
    // belongs to the earlier one, is dropped.
    if (GetLibParam(lp::kLibLast) != n) {
        SetLibParam(lp::kLibLast, n, mask);
        ClearRecallUndo();
    }
    SetLibParam(lp::kLibEditFlag, 0, mask);
    SetLibParam(lp::kLibEditTitleFlag, 0, mask);
    e0->SetRecalling(recalling);
    mMemory->RaiseCallback(kCallbackLibStore, mask, mIndex, entry, variant, channel);
    return kMemOk;
}

int16_t CLibraryBase::StoreWithTitle(uint16_t variant, uint16_t channel, uint16_t entry, const char* title,
                                     uint32_t mask, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    const int16_t r = Store(variant, channel, entry, mask, source);
    // The title belongs to the entry just stored, so it follows a successful store only.
    if (r == kMemOk && title != nullptr) {
        SetTitle(entry & kLibNumberMask, title, mask, source);
        SetCurrentTitle(title, mask, source);
    }
    return r;
}

int16_t CLibraryBase::ResolveRecallNumber(uint16_t channel, uint16_t entry, uint16_t* number) {
    const uint16_t n = entry & kLibNumberMask;
    *number = n;
    // Only the scene and effect libraries can step to the next or previous entry; elsewhere such a
    // flag is refused.
    if (mIndex != kLibScene && mIndex != kLibEffect) {
        if (entry & (kLibEntryNext | kLibEntryPrevious | kLibEntryOther))
            return kMemOutOfRange;
        return kMemOk;
    }
    int32_t last = GetLibParam(lp::kLibLast);
    if (mIndex == kLibEffect) {
        CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary);
        // Each effect unit remembers its own last entry, so stepping goes by channel here and not
        // by the library's common last number.
        last = fx ? fx->GetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, true) : 0;
    }
    if (entry & kLibEntryNext) {
        uint32_t d = uint32_t(last) + 1;
        // Skips empty entries and number 0: with 3 last, 4 empty and 5 filled, the answer is 5.
        // With nothing further on, d ends at the highest number plus 1, which Recall refuses as
        // out of range.
        while (d <= GetLibNumMax() && (d == 0 || !GetValidCache(static_cast<uint16_t>(d))))
            ++d;
        *number = static_cast<uint16_t>(d);
        return kMemOk;
    }
    if (entry & kLibEntryPrevious) {
        if (last <= 0)
            return kMemNotAvailable;
        int32_t d = last - 1;
        // Walks down over empty entries: with 5 last and 4 empty, it stops at 3. Number 0 is not
        // offered.
        while (d > 0 && !GetValidCache(static_cast<uint16_t>(d)))
            --d;
        // For scenes, stepping back ends before the presets: with one preset, number 0, scene 1
        // can still be reached.
        if (d <= 0 || (mIndex == kLibScene && d < GetNumPresetData()))
            return kMemNotAvailable;
        *number = static_cast<uint16_t>(d);
    }
    return kMemOk;
}

// Delivers an entry to the current parameters. The steps keep a fixed order: test everything, save
// the undo copy, run the pre-recall hook, deliver, run the post-recall hook, update the state,
// then put back the flags that were switched. The early refusals come before the recall callbacks.
int16_t CLibraryBase::Recall(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask,
                             bool forceCurrent, int source) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (checkOperation(source, 8, 11))
        return kMemProhibitedForUserLevel;
    mSkipCheckSum = false;
    const uint16_t n = entry & kLibNumberMask;
    uint16_t stored = 0;
    const int16_t storedResult = GetVariant(n, &stored);
    bool skipCheckSum = false;
    // A preset has no stored variant to compare, so its result is used for writable entries alone.
    if (n > GetReadOnlyMax()) {
        if (storedResult != kMemOk)
            return storedResult;
        if (mIndex == kLibOutputEQ && stored != variant) {
            if (variant > 2)
                return kMemOutOfRange;
            if (stored > 2)
                return kMemDifferentKind;
            // The matrix equaliser is laid out like the others but checksummed as its own variant.
            if ((variant == 1) != (stored == 1))
                skipCheckSum = true;
        }
    }
    uint16_t d = n;
    int16_t r = ResolveRecallNumber(channel, entry, &d);
    if (r != kMemOk)
        return r;
    if (d > GetLibNumMax())
        return kMemOutOfRange;
    const uint16_t previousVariant = mVariant;
    r = SetVariant(variant);
    if (r != kMemOk)
        return r;
    // Tests the resolved number, which after a step to the next or previous entry is not the one
    // tested above.
    if (!GetValidCache(d)) {
        SetVariant(previousVariant);
        return kMemInvalidCheckSum;
    }
    r = CheckChannel(channel);
    if (r != kMemOk) {
        SetVariant(previousVariant);
        return r;
    }
    if (mIndex == kLibEffect) {
        int32_t type = 0;
        r = ExtractIndParamCore(elem::kEffect, param::kEffect::kEffectType, 0, &type, GetAddress(d));
        // Extracting the type may have moved mVariant to another layout, and the delivery below
        // needs the requested one.
        SetVariant(variant);
        if (r != kMemOk)
            return r;
        // Effect types 18 and 41 are refused on channels 1 and 3. The number is recorded as the
        // last one all the same, so a following step to the next or previous entry goes on from it
        // and does not get stuck.
        if ((type == kEffectTypesUnitLimited[0] || type == kEffectTypesUnitLimited[1]) &&
            (channel == 1 || channel == 3)) {
            if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
                fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, d, 0, 0);
            SetLibParam(lp::kLibNow, d, mask);
            SetLibParam(lp::kLibLast, d, mask);
            return kMemEffectNotAvailable;
        }
    }
    mSkipCheckSum = skipCheckSum;
    CElement* e0 = mMemory->GetElement(0);
    const bool force = e0->GetForceCurrent();
    if (forceCurrent)
        e0->SetForceCurrent(true);
    mMemory->RaiseCallback(kCallbackLibRecallBegin, mask, mIndex, d, variant, channel);
    // The earlier flag is kept and put back, so a recall started inside another does not end the
    // outer one's state.
    const bool libRecalling = mLibRecalling;
    mLibRecalling = true;
    // Keeps the entry as it was asked for, flags included, and not the resolved number;
    // GetLibRecalling hands this value out.
    mRecallingNumber = entry;
    const bool editFlagMask = e0->GetEditFlagMask();
    if (mIndex == kLibScene)
        e0->SetEditFlagMask(true, false);
    LibParamRec rec{variant, channel, d, stored, nullptr};
    // Leaves out the planes excepted through SetDeliverDirtyFlagException. The library's own state
    // parameters still use the full mask.
    const uint32_t deliveryMask = mask & GetDeliverDirtyFlagMask();
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    SetLibParam(lp::kLibNow, d, mask);
    if (mIndex == kLibEffect) {
        if (CElement* fx = mMemory->GetElement(elem::kBackupEffectLibrary))
            fx->SetIndParam(channel, param::kBackupEffectLibrary::kEffectLibLast, d, 0, 0);
    }
    // The current state has to be saved before the delivery overwrites it. A key select preview
    // takes no copy.
    if (mRecallUndo && mRecallUndo->buffers[0] && mRecallUndo->buffers[1] && !KeySelectPreview()) {
        CollectParamsToBuffer(variant, channel, mRecallUndo->buffers[mRecallUndo->current], true);
        // Undo leads back to the entry recalled before, so kLibLast is read here, before it is set
        // to the new number below.
        SetLibParam(lp::kLibRecallUndoNum, GetLibParam(lp::kLibLast), mask);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 2, mask);
        SetLibParam(lp::kLibRecallUndoVariant, variant, mask);
        SetLibParam(lp::kLibRecallUndoCh, channel, mask);
    }
    RunPreRecall(mRow, &rec, mask, false, true);
    int16_t result;
    if (mIndex == kLibOutputChannel && stored != variant && n > GetReadOnlyMax()) {
        // An entry of another bus kind is converted to the requested one before delivery.
        std::vector<uint8_t> converted(mSlotSize, 0);
        // Converted into a temporary image, so the stored entry and its checksum stay as they are.
        ConvertOutputLibrary(GetAddress(n), stored, converted.data(), variant);
        result = DeliverParamsFromBuffer(0, variant, channel, deliveryMask, converted.data(),
                                         static_cast<uint32_t>(converted.size()));
    } else {
        result = DeliverParams(0, variant, channel, GetRawLibIndex(d), deliveryMask);
    }
    RunPostRecall(mRow, &rec, mask, false, true);
    char title[kLibTitleLength + 1];
    // The current title follows the recalled entry, reserved effect titles included.
    if (GetTitle(d, title) == kMemOk)
        SetCurrentTitle(title, mask, 0);
    SetLibParam(lp::kLibNow, d, mask);
    SetLibParam(lp::kLibLast, d, mask);
    SetLibParam(lp::kLibEditFlag, 0, mask);
    SetLibParam(lp::kLibEditTitleFlag, 0, mask);
    e0->SetRecalling(recalling);
    mMemory->RaiseCallback(kCallbackLibRecall, mask, mIndex, d, variant, channel);
    if (mIndex == kLibScene)
        e0->SetEditFlagMask(editFlagMask, false);
    // The skip holds for one recall only; left on, it would let a later delivery pass without its
    // checksum.
    mSkipCheckSum = false;
    mLibRecalling = libRecalling;
    if (forceCurrent)
        e0->SetForceCurrent(force);
    return result;
}

int16_t CLibraryBase::Clear(uint16_t number, uint32_t mask, int source) {
    // A library with a working edit set is refused here before any other test.
    if (GetUndoSupport() & 8)
        return kMemNotAvailable;
    if (!mInitialized)
        return kMemNotAvailable;
    if (number > GetLibNumMax())
        return kMemOutOfRange;
    if (!GetValidCache(number))
        return kMemInvalidCheckSum;
    if (IsReadOnly(number))
        return kMemReadOnly;
    if (IsProtectedEntry(number))
        return kMemProtected;
    if (checkOperation(source, 9, 12))
        return kMemProhibitedForUserLevel;
    const uint16_t raw = GetRawLibIndex(number);
    CElement* e0 = mMemory->GetElement(0);
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    // The slot is copied at full size before FillZero wipes it. The status then gains bit 4, which
    // a status of 1 shows as 5.
    if (mClearUndo && mClearUndo->buffers[0]) {
        uint8_t* p = nullptr;
        if (GetIndLibAddressRaw(raw, &p) == kMemOk)
            std::memcpy(mClearUndo->buffers[0], p, mSlotSize);
        SetLibParam(lp::kLibClearUndoNum, number, mask);
        SetLibParam(lp::kLibUndoStatus, GetLibParam(lp::kLibUndoStatus) | 4, mask);
        mMemory->RaiseCallback(kCallbackLibUndoStatus, mask, mIndex, number, 0, 4);
    }
    e0->SetRecalling(recalling);
    const int16_t r = FillZero(raw);
    // Dropped even if the wipe failed, so the number counts as empty from now on.
    SetValidCache(number, false);
    mMemory->RaiseCallback(kCallbackLibClear, mask, mIndex, number);
    return r;
}

// ---- current data from outside ----

int16_t CLibraryBase::GetCurrentData(uint16_t variant, uint16_t channel, uint8_t* destination,
                                     uint32_t length, bool) {
    if (!mInitialized || GetNumParts() == 0 || mWorkBuffer == nullptr)
        return kMemNotAvailable;
    if (destination == nullptr)
        return kMemOutOfRange;
    // The destination is zeroed over its stated length before the room is tested, so a caller with
    // too small a buffer gets zeros and not old data.
    std::memset(destination, 0, length);
    if (length < mSlotSize)
        return kMemBufferTooSmall;
    return CollectParamsToBuffer(variant, channel, destination, true);
}

// Delivers an image from outside without storing it as an entry. It is imported into the work
// buffer, converted if it has another variant, and then delivered between the same pre-recall and
// post-recall hooks as a recall.
int16_t CLibraryBase::SetCurrentData(uint16_t variant, uint16_t channel, uint32_t mask, const uint8_t* image,
                                     uint32_t length, bool filter, int source) {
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
    const uint8_t stored = mWorkBuffer[19];
    std::vector<uint8_t> converted;
    const uint8_t* deliver = mWorkBuffer;
    uint32_t deliverLength = mWorkSize;
    // An output channel image is converted to the requested variant. In other libraries a
    // different variant passes only if its size is the same, and is then delivered unchanged.
    if (stored != variant) {
        if (mIndex == kLibOutputChannel) {
            converted.assign(mSlotSize, 0);
            ConvertOutputLibrary(mWorkBuffer, stored, converted.data(), variant);
            deliver = converted.data();
            deliverLength = mSlotSize;
        } else if (DataSizeOfVariant(stored) != DataSizeOfVariant(variant)) {
            return kMemDifferentKind;
        }
    }
    mSettingCurrentData = true;
    // Without filter the delivery filter is taken away for this one delivery and put back after
    // the post-recall hook.
    const DeliverFilter savedFilter = mDeliverFilter;
    if (!filter)
        mDeliverFilter = nullptr;
    CElement* e0 = mMemory->GetElement(0);
    const bool recalling = e0->GetRecalling();
    const bool recallingCollection = e0->GetRecallingCollection();
    e0->SetRecalling(true);
    e0->SetRecallingCollection(true);
    // 0xffff marks that no numbered entry stands behind this delivery; the callback reports the
    // same value.
    LibParamRec rec{variant, channel, 0xffff, stored, mWorkBuffer};
    RunPreRecall(mRow, &rec, mask, false, filter);
    const int16_t r = DeliverParamsFromBuffer(0, variant, channel, mask & GetDeliverDirtyFlagMask(), deliver,
                                              deliverLength);
    RunPostRecall(mRow, &rec, mask, false, filter);
    e0->SetRecallingCollection(recallingCollection);
    e0->SetRecalling(recalling);
    mDeliverFilter = savedFilter;
    if (CElement* indicator = mMemory->GetElement(elem::kBackupIndicator)) {
        const uint32_t sources[2] = {elem::kInputLCR, elem::kMixLCR};
        // Indicator 0 follows the input channels and indicator 1 the mix channels. Each is first
        // set to 0 and then to 1 if at least one channel has kLCROn set; a missing element leaves
        // it at 0.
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
    // Raised while mSettingCurrentData is still true, after the recall flags and the filter have
    // been put back.
    CallSetCurrentDataCallback(variant, channel, mask);
    mSettingCurrentData = false;
    return r;
}

void CLibraryBase::CallSetCurrentDataCallback(uint16_t variant, uint16_t channel, uint32_t flags) {
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackLibCurrentData, flags, mIndex, 0xffff, variant, channel);
}

// ---- output-channel variants ----

void CLibraryBase::ConvertOutputLibrary(const uint8_t* source, uint16_t sourceVariant, uint8_t* destination,
                                        uint16_t destinationVariant) {
    // With equal variants or an unknown one the destination is left untouched, so the caller has
    // to fill it beforehand, as Recall and SetCurrentData do with zeros.
    if (source == nullptr || destination == nullptr || sourceVariant == destinationVariant)
        return;
    const TImagePlan* from = VariantPlan(sourceVariant);
    const TImagePlan* to = VariantPlan(destinationVariant);
    if (from == nullptr || to == nullptr)
        return;
    // Both plans are passed in ready made, so the conversion leaves mVariant alone. source and
    // destination must each be large enough for their own variant.
    COutputChannelConverter(*mMemory, *from, sourceVariant, *to, destinationVariant)
        .Convert(source, destination);
}

// This and the five calls below only fix the direction of ConvertOutputLibrary. The source's own
// variant byte is not looked at, so the caller must pick the call that fits the image.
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
