/*
 * Moves data between the live elements and packed images that hold a header, rows of parameter
 * values and a closing checksum. A plan built from a version's layout tells where each value lies,
 * and collecting, delivering, range checks and single-value access work through such plans. Going
 * out, values are packed, the header is stamped and the checksum is stored last. Coming in, an
 * image is verified and copied or converted to the current layout in the work buffer, then
 * delivered to the elements. Initialize has to run first, because it sets the sizes and the buffer
 * the rest depends on.
 */
#include "CCollectionBase.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemUtility.h"
#include "MemoryGlobal.h"
#include "TUserLevelsBroker.h"

#include <algorithm>
#include <cstring>

namespace {

// The code below reads and writes the version as a big-endian word at bytes 16 and 17 of the
// header, and the variant at byte 19. A scene image has its scene data directly behind the header,
// so scene offset 0 is image byte 28.
constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kMinImageSize = 32; // header and checksum word

bool InSignedRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Whether a value read from an image lies between the limits, compared in the value's width.
bool ValueInRange(uint8_t kind, int32_t value, int32_t min, int32_t max) {
    // Limits arrive as int32_t whatever the kind, so both sides are cut to the value's width
    // first. The byte 200 is 200 for an unsigned kind but -56 for a signed one, so limits of -60
    // and 10 accept it only when signed. Unsigned longs need their own comparison because
    // 0xffffffff would be -1 in InSignedRange. Kinds not listed count as in range.
    switch (kind) {
    case kKindByte:
        return InSignedRange(static_cast<uint8_t>(value), static_cast<uint8_t>(min),
                             static_cast<uint8_t>(max));
    case kKindWord:
        return InSignedRange(static_cast<uint16_t>(value), static_cast<uint16_t>(min),
                             static_cast<uint16_t>(max));
    case kKindLong:
        return static_cast<uint32_t>(value) >= static_cast<uint32_t>(min) &&
               static_cast<uint32_t>(value) <= static_cast<uint32_t>(max);
    case kKindByte | kKindSigned:
        return InSignedRange(static_cast<int8_t>(value), static_cast<int8_t>(min), static_cast<int8_t>(max));
    case kKindWord | kKindSigned:
        return InSignedRange(static_cast<int16_t>(value), static_cast<int16_t>(min),
                             static_cast<int16_t>(max));
    default:
        return true;
    }
}

// Whether a value outside its limits lies below them, compared in the value's width.
bool BelowRange(uint8_t kind, int32_t value, int32_t min) {
    // Meant for a value that already failed ValueInRange, so false can be read as above the
    // maximum. An unsigned byte 250 with limits 10 to 200 gives false and is clamped to 200; a
    // signed byte of -6 with limits 0 to 100 gives true and is clamped to 0.
    switch (kind) {
    case kKindByte:
        return static_cast<uint8_t>(value) < static_cast<uint8_t>(min);
    case kKindWord:
        return static_cast<uint16_t>(value) < static_cast<uint16_t>(min);
    case kKindLong:
        return static_cast<uint32_t>(value) < static_cast<uint32_t>(min);
    case kKindByte | kKindSigned:
        return static_cast<int8_t>(value) < static_cast<int8_t>(min);
    case kKindWord | kKindSigned:
        return static_cast<int16_t>(value) < static_cast<int16_t>(min);
    default:
        return false;
    }
}

// Where a row's first value lies: the scene area carves its columns by the same alignment.
uint32_t RowStart(const TImagePlan& plan, const TPackedRow& row) {
    return row.numParams ? plan.Params()[row.firstParam].offset : row.begin;
}

} // namespace

// The shared record is acquired here and not in Initialize. A collection constructed with a null
// memory therefore has none, and PlanFor and CalcDataSize then return null and 0.
CCollectionBase::CCollectionBase(CMixerMemory* memory) : mMemory(memory) {
    if (memory)
        mShared = memory->AcquireCollectionShared();
}

CCollectionBase::~CCollectionBase() {
    if (mMemory && mWorkBuffer)
        mMemory->DeallocateMemory(mWorkBuffer);
    // Balances the acquire in the constructor; without a shared record there is nothing to give
    // back.
    if (mMemory && mShared)
        mMemory->ReleaseCollectionShared();
}

// ---- set-up ----

int16_t CCollectionBase::Initialize(CMixerMemory* memory, const CollectionDesc* row, uint16_t index) {
    // The order matters: the layout lookups need mMemory and mRow, the plans and sizes need the
    // shapes, CalcWorkSize starts from mDataSizes[0], and AllocateMemory takes its length from
    // mWorkSize.
    mMemory = memory;
    mRow = row;
    mIndex = index;
    // The shapes belong to the shared record and are built by whichever collection finds them
    // missing; later ones reuse them.
    if (mShared && !mShared->shapes) {
        const TableGlobal& t = memory->GetTables();
        mShared->shapes = std::make_unique<TImageShapes>(t.elementDesc, t.paramDesc);
    }
    const TableGlobal& t = memory->GetTables();
    // A filter number of 0, or one outside the table, leaves mDeliverFilter as it was; while that
    // is null, FilterAccepts lets every value through.
    if (row && row->deliverFilter >= 1 && row->deliverFilter <= 6 && t.deliverFilterTable &&
        row->deliverFilter < kDeliverFilterCount)
        mDeliverFilter = t.deliverFilterTable[row->deliverFilter];
    mDataSizes.assign(1, CalcDataSize(CurrentLayout()));
    mWorkSize = CalcWorkSize();
    AllocateMemory();
    mInitialized = true;
    return kMemOk;
}

const VerTable* CCollectionBase::VersionTable(const CollectionDesc* row) const {
    if (row == nullptr || mMemory == nullptr)
        return nullptr;
    const VerTable* const* tables = mMemory->GetTables().versionTable;
    if (tables == nullptr)
        return nullptr;
    // The number of tables is known just for gVersionTable, so the bound is tested for that one. A
    // different table set has to cover the row's verTable by itself.
    if (tables == gVersionTable && row->verTable >= gVersionTableCount)
        return nullptr;
    return tables[row->verTable];
}

// Null stands for a missing row, a missing table or a version past the table's end, so callers can
// pass a version read straight from an image header and treat null as an unsupported version.
const Layout* CCollectionBase::LayoutOf(const CollectionDesc* row, uint16_t version) const {
    const VerTable* vt = VersionTable(row);
    if (vt == nullptr || vt->entries == nullptr || version >= vt->count)
        return nullptr;
    return vt->entries[version].layout;
}

const Layout* CCollectionBase::CurrentLayout() const {
    return mRow ? LayoutOf(mRow, mRow->currentVersion) : nullptr;
}

// Plans are built on first use and cached by layout and allParts, since the same layout gives
// different plans for one part and for all parts. A failed build is cached as null, so it is not
// tried again. The entries hold the plans by unique_ptr, so a returned pointer stays valid when
// mPlans grows.
const TImagePlan* CCollectionBase::PlanFor(const Layout* layout, bool allParts) {
    if (layout == nullptr || mShared == nullptr || !mShared->shapes)
        return nullptr;
    for (const PlanCacheEntry& e : mPlans)
        if (e.layout == layout && e.allParts == allParts)
            return e.plan.get();
    auto plan = std::make_unique<TImagePlan>();
    if (!plan->Build(*mShared->shapes, layout, GetNumParts(), allParts))
        plan.reset();
    mPlans.push_back(PlanCacheEntry{layout, allParts, std::move(plan)});
    return mPlans.back().plan.get();
}

CElement* CCollectionBase::Element(uint32_t index) const {
    return mMemory ? mMemory->GetElement(index) : nullptr;
}

const uint8_t* CCollectionBase::FactoryImage(uint16_t index) const {
    const uint8_t* const* table = mMemory ? mMemory->GetTables().defaultTable : nullptr;
    // Index 0 means the row has no factory image. As with the version tables, the upper bound is
    // tested only for the compiled-in table, whose length is known.
    if (table == nullptr || index == 0)
        return nullptr;
    if (table == gDefaultTable && index >= gDefaultTableCount)
        return nullptr;
    return table[index];
}

uint32_t CCollectionBase::CalcDataSize(const Layout* layout) {
    if (layout == nullptr || mShared == nullptr || !mShared->shapes)
        return 0;
    return CalcLayoutDataSize(*mShared->shapes, layout, GetNumParts());
}

// Takes the largest size among the current version and the versions up to highestVersion that have
// a layout. With a current size of 64 and older sizes of 96 and 80 the result is 96. The value
// doubles as the length handed along with mWorkBuffer when importing and delivering.
uint32_t CCollectionBase::CalcWorkSize() {
    uint32_t size = mDataSizes.empty() ? 0 : mDataSizes[0];
    const VerTable* vt = VersionTable(mRow);
    if (vt && vt->entries) {
        for (uint32_t v = 0; v < vt->count && v <= mRow->highestVersion; ++v) {
            if (v == mRow->currentVersion || vt->entries[v].layout == nullptr)
                continue;
            const uint32_t s = CalcDataSize(vt->entries[v].layout);
            if (s > size)
                size = s;
        }
    }
    return size;
}

int16_t CCollectionBase::AllocateMemory() {
    // Allocation is in 32-bit words, so the byte size is rounded up: 30 bytes become (30 + 3) / 4
    // = 8 words, and 32 bytes are cleared.
    const uint32_t words = (mWorkSize + 3) / 4;
    mWorkBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(words, kUnit32, kTagColumnPointers));
    if (mWorkBuffer)
        std::memset(mWorkBuffer, 0, words * 4);
    if (mRow && mRow->extraSize > 0) {
        const uint32_t extraWords = (mRow->extraSize + 3) / 4;
        mExtraBuffer = static_cast<uint8_t*>(mMemory->AllocateMemory(extraWords, kUnit32, kTagWork));
        if (mExtraBuffer)
            std::memset(mExtraBuffer, 0, extraWords * 4);
    }
    // The result depends on the work buffer alone; a failed extra buffer shows up as a null
    // GetExtraBufferAddr.
    return mWorkBuffer ? kMemOk : kMemNotAvailable;
}

uint8_t CCollectionBase::GetNumParts() {
    // Never returns 0: a missing row or a part count of 0 counts as one part, which also keeps
    // part 0 valid in CollectParams.
    return mRow && mRow->parts > 0 ? mRow->parts : 1;
}

uint32_t CCollectionBase::GetDataSize() {
    return mDataSizes.empty() ? 0 : mDataSizes[0];
}

uint32_t CCollectionBase::DataSizeOfVariant(uint16_t variant) const {
    // An unknown variant has size 0, so the length tests in CheckImage and ClampedImage refuse an
    // image of such a variant whatever its length.
    return variant < mDataSizes.size() ? mDataSizes[variant] : 0;
}

uint16_t CCollectionBase::LibNumElementCh() {
    return mRow ? mRow->libNumElementCh : 0;
}

uint16_t CCollectionBase::GetMemVersion() const {
    return mRow ? mRow->currentVersion : 0;
}

uint32_t CCollectionBase::GetExtraBufferSize() {
    return mRow ? mRow->extraSize : 0;
}

uint8_t* CCollectionBase::GetExtraBufferAddr() {
    return mExtraBuffer;
}

int16_t CCollectionBase::SetVariant(uint16_t) {
    // Accepts each number without storing it, so mVariant keeps its value. Callers still test the
    // result and stop on anything but kMemOk.
    return kMemOk;
}

uint16_t CCollectionBase::GetNumVariant() {
    return 1;
}

bool CCollectionBase::SettingCurrentData() {
    return mSettingCurrentData;
}

// ---- procedures ----

void CCollectionBase::RunPreStore(const CollectionDesc* row, LibParamRec* rec, uint32_t mask) {
    // The row names its procedure by table index. Index 0 means none, and an index past the
    // table's count is skipped silently; the three runners below follow the same rule.
    const PreStoreProc* t = mMemory->GetTables().preStoreProcTable;
    if (row && t && row->preStoreProc != 0 && row->preStoreProc < kPreStoreProcCount)
        t[row->preStoreProc](mMemory->GetElements(), rec, mask);
}

void CCollectionBase::RunPostStore(const CollectionDesc* row, LibParamRec* rec, uint32_t mask) {
    const PostStoreProc* t = mMemory->GetTables().postStoreProcTable;
    if (row && t && row->postStoreProc != 0 && row->postStoreProc < kPostStoreProcCount)
        t[row->postStoreProc](mMemory->GetElements(), rec, mask);
}

void CCollectionBase::RunPreRecall(const CollectionDesc* row, LibParamRec* rec, uint32_t mask, bool undo,
                                   bool applySafe) {
    const PreRecallProc* t = mMemory->GetTables().preRecallProcTable;
    if (row && t && row->preRecallProc != 0 && row->preRecallProc < kPreRecallProcCount)
        t[row->preRecallProc](mMemory->GetElements(), rec, mask, undo, applySafe);
}

void CCollectionBase::RunPostRecall(const CollectionDesc* row, LibParamRec* rec, uint32_t mask, bool undo,
                                    bool applySafe) {
    const PostRecallProc* t = mMemory->GetTables().postRecallProcTable;
    if (row && t && row->postRecallProc != 0 && row->postRecallProc < kPostRecallProcCount)
        t[row->postRecallProc](mMemory->GetElements(), rec, mask, undo, applySafe);
}

// ---- collecting ----

void CCollectionBase::StampHeader(uint8_t* image, uint16_t variant) const {
    // Version 258 is stored as bytes 1 and 2. Byte 18 is left alone, and the variant keeps just
    // its low 8 bits. Both fields lie under the checksum, so this has to come before
    // mem_StoreCheckSumLong.
    mem_WriteBE16(image + 16, mRow ? mRow->currentVersion : 0);
    image[19] = static_cast<uint8_t>(variant);
}

int16_t CCollectionBase::CollectParamsCore(uint16_t part, uint8_t* destination, bool current) {
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr || destination == nullptr)
        return kMemOutOfRange;
    return CollectPlan(*plan, part, destination, current);
}

// Packs one part of the elements into dest, which must hold plan.DataSize() bytes. Rows marked
// AlwaysCurrent give live values even when current is false; the others then give defaults. Header
// and checksum are left to the caller.
int16_t CCollectionBase::CollectPlan(const TImagePlan& plan, uint16_t part, uint8_t* dest, bool current) {
    const uint32_t headerCh = LibNumElementCh();
    if (plan.CheckPart(part, headerCh) != kMemOk)
        return kMemOutOfRange;
    // Clearing first makes the bytes of skipped rows, gaps and the header come out as zero rather
    // than as old buffer contents, so equal data gives equal images.
    std::memset(dest, 0, plan.DataSize());
    const auto& params = plan.Params();
    for (const TPackedRow& row : plan.Rows()) {
        CElement* e = Element(row.element);
        if (e == nullptr || !e->HasStorage())
            continue;
        TRowWindow w;
        plan.Window(row, part, headerCh, &w);
        const bool rowCurrent = current || row.AlwaysCurrent();
        // A row counts as whole when it starts at channel 0, is not split and covers as many
        // channels as the element has. The column can then be copied or filled in one go instead
        // of channel by channel.
        const bool whole =
            w.visitFirst == 0 && row.mode != kLayoutModeSplit && row.rowChannels == e->GetNumChannels();
        e->SetCheckPass(true);
        for (uint32_t i = 0; i < row.numParams; ++i) {
            const TPackedParam& pp = params[row.firstParam + i];
            const uint32_t width = ImageKindWidth(pp.kind);
            uint8_t* at = dest + pp.offset;
            if (whole && rowCurrent) {
                e->GetIndData(pp.param, at, pp.bytes);
                continue;
            }
            // A parameter with a default procedure goes to the channel loop instead, where the
            // default is asked for with the channel number.
            if (whole && !e->HasDefaultProc(pp.param)) {
                // The table default of channel 0 over the whole column.
                const int32_t def = e->GetIndParamDefault(pp.param);
                if (width == 0) {
                    // Bits are filled bytewise, so a nonzero default also sets spare bits behind
                    // the last channel in the column's final byte.
                    std::memset(at, def != 0 ? 0xff : 0x00, pp.bytes);
                } else {
                    for (uint32_t k = 0; k < row.values; ++k)
                        WriteImageValue(at, pp.kind, width * k, 0, def);
                }
                continue;
            }
            for (uint32_t k = 0; k < w.visitCount; ++k) {
                const uint32_t ch = w.visitFirst + k;
                const bool inWindow = ch >= w.first && ch < w.first + w.count;
                if (!inWindow)
                    continue;
                const int32_t v =
                    rowCurrent ? e->GetIndParamCore(ch, pp.param) : e->GetIndParamDefault(ch, pp.param);
                // Bits are placed by their position in the visited range, wider values by their
                // position in the window. With visitFirst 8, first 10 and width 2, channel 11 has
                // k = 3: its bit is bit 3 of byte 0, while its word lies at byte 2 * (11 - 10) =
                // 2. DeliverRow reads with the same two rules.
                if (width == 0)
                    WriteImageValue(at, pp.kind, k / 8, k % 8, v);
                else
                    WriteImageValue(at, pp.kind, width * (ch - w.first), 0, v);
            }
        }
        e->SetCheckPass(false);
    }
    return kMemOk;
}

// Answers, without collecting, whether a collect with these arguments would read the live value of
// one channel. It repeats the row, window and whole-element decisions of CollectPlan, so a change
// to one has to be made in the other.
bool CCollectionBase::CollectsWord(uint16_t variant, uint16_t part, uint32_t element, uint32_t param,
                                   uint32_t channel, bool current) {
    if (!mInitialized)
        return false;
    // (The variant the collection sets is put back: nothing else is touched.)
    const uint16_t previous = mVariant;
    if (SetVariant(variant) != kMemOk)
        return false;
    bool reads = false;
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan != nullptr && plan->CheckPart(part, LibNumElementCh()) == kMemOk) {
        const auto& params = plan->Params();
        for (const TPackedRow& row : plan->Rows()) {
            CElement* e = Element(row.element);
            if (row.element != element || e == nullptr || !e->HasStorage())
                continue;
            bool hasParam = false;
            for (uint32_t i = 0; i < row.numParams; ++i)
                hasParam = hasParam || params[row.firstParam + i].param == param;
            // As CollectPlan reads: a row not current holds the defaults, not the word; one that is,
            // a whole element's channels or the window's.
            if (!hasParam || !(current || row.AlwaysCurrent()))
                continue;
            TRowWindow w;
            plan->Window(row, part, LibNumElementCh(), &w);
            const bool whole =
                w.visitFirst == 0 && row.mode != kLayoutModeSplit && row.rowChannels == e->GetNumChannels();
            // Outside the whole-element case the channel must lie in both ranges: with channels 0
            // to 47 visited and a window of one channel at 12, only channel 12 counts.
            reads = reads || (whole ? channel < e->GetNumChannels()
                                    : channel >= w.visitFirst && channel < w.visitFirst + w.visitCount &&
                                          channel >= w.first && channel < w.first + w.count);
        }
    }
    SetVariant(previous);
    return reads;
}

// The destination carries no length, so the caller must provide room for the current layout;
// GetCurrentData checks that for its own callers. The variant set here stays set afterwards.
int16_t CCollectionBase::CollectParamsToBuffer(uint16_t variant, uint16_t part, uint8_t* destination,
                                               bool current) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (destination == nullptr)
        return kMemOutOfRange;
    const int16_t v = SetVariant(variant);
    if (v != kMemOk)
        return v;
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr)
        return kMemOutOfRange;
    // A part beyond the block's elements is refused before any procedure runs.
    if (plan->CheckPart(part, LibNumElementCh()) != kMemOk)
        return kMemOutOfRange;
    // The record points at the destination, so the store procedures can reach the image before and
    // after packing. Stamping and the checksum come after both, because a later change to the
    // image would make the checksum wrong.
    LibParamRec rec{variant, part, 0xffff, 0, destination};
    RunPreStore(mRow, &rec, kPlaneMaskAll);
    const int16_t r = CollectPlan(*plan, part, destination, current);
    RunPostStore(mRow, &rec, kPlaneMaskAll);
    StampHeader(destination, mVariant);
    mem_StoreCheckSumLong(destination, plan->DataSize());
    return r;
}

// Fills the work buffer with defaults, apart from rows that are always current, and runs no store
// procedures. DeliverParams then delivers from that same buffer, so the pair resets a part to its
// defaults.
int16_t CCollectionBase::CollectParams(uint16_t, uint16_t part, uint16_t) {
    if (part >= GetNumParts())
        return kMemOutOfRange;
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr || mWorkBuffer == nullptr)
        return kMemOutOfRange;
    const int16_t r = CollectPlan(*plan, part, mWorkBuffer, false);
    if (r != kMemOk)
        return r;
    StampHeader(mWorkBuffer, 0);
    mem_StoreCheckSumLong(mWorkBuffer, plan->DataSize());
    return r;
}

int16_t CCollectionBase::GetCurrentData(uint16_t variant, uint16_t part, uint8_t* destination,
                                        uint32_t length, bool) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (destination == nullptr || length < GetDataSize())
        return kMemOutOfRange;
    return CollectParamsToBuffer(variant, part, destination, true);
}

// The returned memory belongs to the collection, and later imports or collects into the work
// buffer overwrite it. Null means the collect failed, for instance because there is no work
// buffer.
uint8_t* CCollectionBase::GetCurrentDataAddress(uint16_t part) {
    if (CollectParamsToBuffer(0, part, mWorkBuffer, true) != kMemOk)
        return nullptr;
    return mWorkBuffer;
}

// ---- delivering ----

bool CCollectionBase::FilterAccepts(uint32_t element, uint32_t param, uint32_t channel) const {
    return mDeliverFilter == nullptr || mDeliverFilter(mMemory->GetElements(), element, param, channel, 0);
}

void CCollectionBase::StoreRawAndMark(CElement* e, uint32_t ch, uint32_t param, int32_t value,
                                      uint32_t mask) {
    // The direct store leaves out SetIndParamAndDirty, so the dirty planes are set by hand. A mask
    // of 0 changes the value without marking it.
    e->SetIndParamCore(ch, param, value, mask);
    if (mask != 0)
        e->SetIndParamDirtyCore(ch, param, mask);
}

// Writes one row of an image to its element, parameter by parameter, and tries to touch only what
// differs. The caller must have checked that the element exists and has storage, since it is used
// here untested.
void CCollectionBase::DeliverRow(const TImagePlan& plan, const TPackedRow& row, const TRowWindow& w,
                                 int source, uint32_t mask, bool raw, const uint8_t* image) {
    if (!row.Delivers())
        return;
    CElement* e = Element(row.element);
    CElement* e0 = Element(0);
    const auto& params = plan.Params();
    const uint32_t channels = e->GetNumChannels();
    const bool flipRow = mShared && mShared->flipBalance &&
                         (row.element == elem::kMatrixBalance || row.element == elem::kStereoBalance);
    for (uint32_t i = 0; i < row.numParams; ++i) {
        const TPackedParam& pp = params[row.firstParam + i];
        const uint8_t* at = image + pp.offset;
        const uint8_t* column = e->GetCurrentParamPtr(pp.param);
        if (column == nullptr)
            continue;
        const uint32_t width = ImageKindWidth(pp.kind);
        if (width == 0) {
            const bool fullWindow = w.first == w.visitFirst && w.count == w.visitCount;
            for (uint32_t k = 0; k < w.visitCount; ++k) {
                const uint32_t ch = w.visitFirst + k;
                if (ch < w.first || ch >= w.first + w.count)
                    continue;
                // The image counts bits from visitFirst, the element's column from channel 0. With
                // visitFirst 8, channel 11 is bit 3 of image byte 0 but bit 3 of column byte 1.
                const int32_t bit = (at[k / 8] >> (k % 8)) & 1;
                const int32_t now = (column[ch / 8] >> (ch % 8)) & 1;
                // With a window narrower than the visited range, an equal bit is still passed on,
                // and through the full setter even when raw is set.
                if (fullWindow && bit == now)
                    continue;
                if (!FilterAccepts(row.element, pp.param, ch))
                    continue;
                if (raw && fullWindow)
                    StoreRawAndMark(e, ch, pp.param, bit, mask);
                else
                    e->SetIndParamAndDirty(ch, pp.param, bit, mask, source);
            }
            continue;
        }
        // A run equal to the current column is left alone: one comparison, no writes.
        if (std::memcmp(at, column + width * w.first, width * w.count) == 0)
            continue;
        // Element 0 is flagged dirty for the duration of the writes, and the flag is cleared
        // afterwards only if it was clear before, so an earlier dirty state survives.
        const bool wasDirty = e0->SetDirty(true);
        for (uint32_t k = 0; k < w.count; ++k) {
            const uint32_t ch = w.first + k;
            uint32_t target = ch;
            // XOR with 1 swaps neighbours: channel 4 goes to 5 and 5 to 4. In an element with an
            // odd number of channels the last one has no partner, which the bound test below
            // catches: with 5 channels, channel 4 maps to 5 and is dropped.
            if (flipRow && pp.kind == (kKindWord | kKindSigned))
                target = ch ^ 1u;
            if (target >= channels)
                continue;
            const int32_t v = ReadImageValue(at, pp.kind, width * k, 0);
            if (v == e->GetIndParamCore(ch, pp.param) || !FilterAccepts(row.element, pp.param, target))
                continue;
            if (raw)
                StoreRawAndMark(e, target, pp.param, v, mask);
            else
                e->SetIndParamAndDirty(target, pp.param, v, mask, source);
        }
        if (!wasDirty)
            e0->SetDirty(false);
    }
}

// Checks length, part and element 0 before any element changes, then walks the rows in plan order.
// Rows whose element is missing or has no storage are passed over, and the result is still kMemOk.
int16_t CCollectionBase::DeliverPlan(const TImagePlan& plan, int source, uint16_t part, uint32_t mask,
                                     const uint8_t* image, uint32_t length) {
    const uint32_t headerCh = LibNumElementCh();
    if (length < plan.DataSize())
        return kMemWrongDataSize;
    if (plan.CheckPart(part, headerCh) != kMemOk)
        return kMemOutOfRange;
    CElement* e0 = Element(0);
    if (e0 == nullptr)
        return kMemNotAvailable;
    mem_LcdPopupCancel(*mMemory);
    const bool savedGroupPair = e0->GetGroupPairEnable();
    const bool sceneImage = mRow && (mRow->flags & 0x04) != 0;
    // Raw stores are used for scene images and while the memory is initializing; other deliveries
    // go through SetIndParamAndDirty, which is also told the source.
    const bool raw = sceneImage || mMemory->GetInitializing();
    const uint8_t* sceneBase = e0->GetSceneBaseAddress();
    const uint8_t* sceneData = e0->GetSceneAlternativeAddress();
    const auto& rows = plan.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TPackedRow& row = rows[r];
        CElement* e = Element(row.element);
        if (e == nullptr || !e->HasStorage())
            continue;
        TRowWindow w;
        plan.Window(row, part, headerCh, &w);
        e->SetCheckPass(true);
        if (sceneImage && e->GetTag() == kTagScene && sceneBase && sceneData) {
            // Whole unchanged elements of a scene are skipped with one comparison.
            uint32_t offset = 0;
            std::size_t next = r + 1;
            // Elements without channels take no room, so the end of this element is the start of
            // the next row that has some. The last such row has no successor, cannot be measured
            // this way and goes through DeliverRow.
            while (next < rows.size() && Shapes().Channels(rows[next].element) == 0)
                ++next;
            uint32_t nextOffset = 0;
            CElement* ne = next < rows.size() ? Element(rows[next].element) : nullptr;
            // The comparison holds only if image and scene area place both elements alike, so both
            // row starts are checked first. With offsets 100 and 140, the rows must start at 128
            // and 168, and image bytes 128 to 167 are compared with scene bytes 100 to 139.
            if (e->GetIndSceneParamAddressOffset(0, 0, &offset, nullptr, nullptr) == kMemOk && ne &&
                ne->GetIndSceneParamAddressOffset(0, 0, &nextOffset, nullptr, nullptr) == kMemOk &&
                nextOffset >= offset && RowStart(plan, row) == kHeaderSize + offset &&
                RowStart(plan, rows[next]) == kHeaderSize + nextOffset &&
                std::memcmp(image + kHeaderSize + offset, sceneData + offset, nextOffset - offset) == 0) {
                // The check pass opened above has to be closed on this early exit too.
                e->SetCheckPass(false);
                continue;
            }
        }
        // For scene images group pairing is switched off around each row's stores and restored
        // right after, so the stores run without it and it is on again between rows.
        const bool groupPairOff = sceneImage && e0->GetGroupPairEnable();
        if (groupPairOff)
            e0->SetGroupPairEnable(false, false);
        DeliverRow(plan, row, w, source, mask, raw, image);
        if (groupPairOff && savedGroupPair)
            e0->SetGroupPairEnable(true, false);
        e->SetCheckPass(false);
    }
    return kMemOk;
}

int16_t CCollectionBase::DeliverParamsWithEnableCore(int source, uint16_t part, uint32_t mask, bool enable,
                                                     const uint8_t* image, uint32_t length) {
    // With enable false the image is not looked at: the part's parameters are only marked dirty in
    // the planes of mask.
    if (!enable)
        return SetDirtyForElementTable(part, mask);
    // The length is tested before the version is read, because that word lies at byte 16.
    if (image == nullptr || length < kMinImageSize)
        return kMemWrongDataSize;
    // Only images of the current layout are delivered; older ones come in through ImportData.
    const uint16_t version = mem_ReadBE16(image + 16);
    if (mRow == nullptr || version != mRow->currentVersion)
        return kMemWrongVersion;
    const bool allParts = part == kAllParts && GetNumParts() > 1;
    const TImagePlan* plan = PlanFor(LayoutOf(mRow, version), allParts);
    if (plan == nullptr)
        return kMemWrongVersion;
    return DeliverPlan(*plan, source, part, mask, image, length);
}

int16_t CCollectionBase::DeliverParamsWithEnable(int source, uint16_t part, uint16_t, uint32_t mask,
                                                 bool enable) {
    return DeliverParamsWithEnableCore(source, part, mask, enable, mWorkBuffer, mWorkSize);
}

int16_t CCollectionBase::DeliverParams(int source, uint16_t, uint16_t part, uint16_t, uint32_t mask) {
    return DeliverParamsWithEnable(source, part, 0, mask, true);
}

// Marks element 0 as recalling for the time of the delivery and puts the earlier state back, so a
// call nested in a running recall does not end it. Unlike SetCurrentData it runs no recall
// procedures and uses the mask as given.
int16_t CCollectionBase::DeliverParamsFromBuffer(int source, uint16_t variant, uint16_t part, uint32_t mask,
                                                 const uint8_t* image, uint32_t length) {
    if (!mInitialized)
        return kMemNotAvailable;
    const int16_t v = SetVariant(variant);
    if (v != kMemOk)
        return v;
    CElement* e0 = Element(0);
    const bool recalling = e0->GetRecalling();
    e0->SetRecalling(true);
    const int16_t r = DeliverParamsWithEnableCore(source, part, mask, true, image, length);
    e0->SetRecalling(recalling);
    return r;
}

int16_t CCollectionBase::DeliverFactoryData(uint16_t part, uint32_t mask) {
    const uint8_t* image = mRow ? FactoryImage(mRow->factoryImage) : nullptr;
    // The flag stops a second factory delivery from starting while one is under way; it is cleared
    // below whether or not the delivery succeeds.
    if (image == nullptr || mDeliveringFactoryData)
        return kMemNotAvailable;
    const bool allParts = part == kAllParts && GetNumParts() > 1;
    const TImagePlan* plan = PlanFor(CurrentLayout(), allParts);
    if (plan == nullptr)
        return kMemNotAvailable;
    mDeliveringFactoryData = true;
    // Compiled-in images are exactly the size of their layout.
    const int16_t r = DeliverParamsWithEnableCore(1, part, mask, true, image, plan->DataSize());
    mDeliveringFactoryData = false;
    return r;
}

// Marks the parameters of the rows that deliver, without changing values. It covers the visited
// channels, which can be more than the window a delivery writes. A mask of 0 returns kMemOk before
// a plan is needed.
int16_t CCollectionBase::SetDirtyForElementTable(uint16_t part, uint32_t mask) {
    if (mask == 0)
        return kMemOk;
    const TImagePlan* plan = PlanFor(CurrentLayout(), part == kAllParts && GetNumParts() > 1);
    if (plan == nullptr)
        return kMemOutOfRange;
    const uint32_t headerCh = LibNumElementCh();
    if (plan->CheckPart(part, headerCh) != kMemOk)
        return kMemOutOfRange;
    for (const TPackedRow& row : plan->Rows()) {
        if (!row.Delivers())
            continue;
        CElement* e = Element(row.element);
        if (e == nullptr)
            continue;
        TRowWindow w;
        plan->Window(row, part, headerCh, &w);
        for (uint32_t k = 0; k < w.visitCount; ++k)
            for (uint32_t i = 0; i < row.numParams; ++i)
                e->SetIndParamDirty(w.visitFirst + k, plan->Params()[row.firstParam + i].param, mask);
    }
    return kMemOk;
}

// Takes one parameter's first count channels from scene data. The offsets are scene offsets with
// no header added, so sceneImage must point at the data behind the header. If an offset lookup
// fails partway, the channels before it keep their new values.
int16_t CCollectionBase::DeliverIndParam(uint32_t element, uint32_t param, uint32_t count, uint32_t mask,
                                         const uint8_t* sceneImage) {
    CElement* e = Element(element);
    if (e == nullptr || sceneImage == nullptr || e->GetTag() != kTagScene || param >= e->GetNumParams())
        return kMemOutOfRange;
    if (count > e->GetNumChannels())
        count = e->GetNumChannels();
    const uint8_t kind = e->GetIndParamKind(param);
    const uint32_t width = ImageKindWidth(kind);
    for (uint32_t ch = 0; ch < count; ++ch) {
        uint32_t offset = 0, bit = 0;
        if (e->GetIndSceneParamAddressOffset(ch, param, &offset, nullptr, &bit) != kMemOk)
            return kMemOutOfRange;
        const int32_t v =
            width == 0 ? (sceneImage[offset] >> bit) & 1 : ReadImageValue(sceneImage, kind, offset, 0);
        if (v == e->GetIndParamCore(ch, param) || !FilterAccepts(element, param, ch))
            continue;
        StoreRawAndMark(e, ch, param, v, mask);
    }
    return kMemOk;
}

// ---- putting data ----

int16_t CCollectionBase::ImportDataFor(const CollectionDesc* row, uint32_t dataSize, const uint8_t* source,
                                       uint32_t sourceLength, uint8_t* destination,
                                       uint32_t destinationLength) {
    // The minimum length comes first so the header can be read. A null row ends at the layout
    // test, so the lines after it can use row freely. The checksum is verified before anything is
    // written to the destination.
    if (source == nullptr || sourceLength < kMinImageSize || sourceLength % 4 != 0)
        return kMemWrongDataSize;
    const uint16_t version = mem_ReadBE16(source + 16);
    const Layout* layout = LayoutOf(row, version);
    if (layout == nullptr)
        return kMemWrongVersion;
    if (!mem_CheckCheckSumLong(source, sourceLength))
        return kMemInvalidCheckSum;
    mConverted = false;
    if (version == row->currentVersion) {
        // An image of the current version must match dataSize exactly; a shorter or longer one is
        // refused even though its checksum holds.
        if (sourceLength != dataSize || destination == nullptr || destinationLength < sourceLength)
            return kMemWrongDataSize;
        std::memcpy(destination, source, sourceLength);
        return kMemOk;
    }
    // An older version must be exactly that version's size before its converter sees it.
    if (sourceLength != CalcDataSize(layout))
        return kMemWrongDataSize;
    const VerTable* vt = VersionTable(row);
    const DataConverter converter = vt->entries[version].converter;
    if (converter == nullptr)
        return kMemWrongVersion;
    if (destination == nullptr || destinationLength < dataSize)
        return kMemWrongDataSize;
    // The whole destination is cleared, so bytes the converter does not write are zero. If the
    // converter fails, the destination has already been changed.
    std::memset(destination, 0, destinationLength);
    const int16_t r = converter(source, sourceLength, destination, destinationLength);
    if (r != kMemOk)
        return r;
    // Tells CheckSetDataValidity and ClampedImage that the result has a different layout from the
    // source, so offsets in one do not apply to the other.
    mConverted = true;
    return kMemOk;
}

int16_t CCollectionBase::ImportData(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                                    uint32_t destinationLength) {
    return ImportDataFor(mRow, GetDataSize(), source, sourceLength, destination, destinationLength);
}

// Calls visit with the offset and limits of each value that has a range, and stops at the first
// result other than kMemOk. Checking and clamping share this walk, so they cover the same values.
// Rows of kSetupUserDefine are left out. unknownKindFails decides whether a kind of unknown width
// refuses the image or is passed over.
template <class Visit>
int16_t CCollectionBase::ForEachRangedValue(const TImagePlan& plan, bool unknownKindFails, Visit visit) {
    const auto& params = plan.Params();
    for (const TPackedRow& row : plan.Rows()) {
        if (row.element == elem::kSetupUserDefine)
            continue;
        CElement* e = Element(row.element);
        if (e == nullptr)
            return kMemOutOfRange;
        for (uint32_t i = 0; i < row.numParams; ++i) {
            const TPackedParam& pp = params[row.firstParam + i];
            // Bits and signed 32-bit words hold every value their kind can: they have no range to keep.
            if (pp.kind == kKindBit || pp.kind == (kKindLong | kKindSigned))
                continue;
            if (!ImageKindKnown(pp.kind)) {
                if (unknownKindFails)
                    return kMemOutOfRange;
                continue;
            }
            const uint32_t width = ImageKindWidth(pp.kind);
            const int32_t min = e->GetIndParamMinCore(pp.param);
            const int32_t max = e->GetIndParamMaxCore(pp.param);
            for (uint32_t k = 0; k < row.values; ++k) {
                const int16_t r = visit(row, pp, pp.offset + width * k, min, max);
                if (r != kMemOk)
                    return r;
            }
        }
    }
    return kMemOk;
}

// On success the work buffer holds the image in the current layout, and the plan for it is known
// to exist, which CheckSetDataValidity relies on. The length is limited by the current size, so an
// older image larger than that is refused before conversion is tried.
int16_t CCollectionBase::CheckImage(const uint8_t* image, uint32_t length) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (image == nullptr || length < kMinImageSize)
        return kMemWrongDataSize;
    const uint16_t variant = image[19];
    if (variant >= GetNumVariant() || length > DataSizeOfVariant(variant))
        return kMemOutOfRange;
    const int16_t r = ImportData(image, length, mWorkBuffer, mWorkSize);
    if (r != kMemOk)
        return r;
    const int16_t v = SetVariant(variant);
    if (v != kMemOk)
        return v;
    return PlanFor(CurrentLayout(), false) != nullptr ? kMemOk : kMemOutOfRange;
}

int16_t CCollectionBase::CheckSetDataValidity(uint8_t* image, uint32_t length) {
    const int16_t r = CheckImage(image, length);
    if (r != kMemOk)
        return r;
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    return ForEachRangedValue(*plan, true,
                              [&](const TPackedRow& row, const TPackedParam& pp, uint32_t offset, int32_t min,
                                  int32_t max) -> int16_t {
                                  const int32_t v = ReadImageValue(mWorkBuffer, pp.kind, offset, 0);
                                  if (ValueInRange(pp.kind, v, min, max))
                                      return kMemOk;
                                  // A module count out of range is pulled to its maximum rather than refused.
                                  if (row.element == elem::kNumModules && pp.param == 0 &&
                                      ImageKindWidth(pp.kind) == 2) {
                                      WriteImageValue(mWorkBuffer, pp.kind, offset, 0, max);
                                      // The caller's image is corrected as well, but only if it
                                      // was not converted, because otherwise this offset belongs
                                      // to another layout. Its checksum is then renewed so that it
                                      // can still be imported.
                                      if (!mConverted && offset + 2 <= length) {
                                          WriteImageValue(image, pp.kind, offset, 0, max);
                                          mem_StoreCheckSumLong(image, length);
                                      }
                                      return kMemOk;
                                  }
                                  return kMemOutOfRange;
                              });
}

// Builds a copy of the image in out with each ranged value inside its limits and leaves the source
// untouched. moved receives the number of values changed, and starts at 0 even when the call fails
// early. After a failed import out may hold partial data.
int16_t CCollectionBase::ClampedImage(const uint8_t* image, uint32_t length, std::vector<uint8_t>& out,
                                      uint32_t* moved) {
    if (moved)
        *moved = 0;
    if (!mInitialized)
        return kMemNotAvailable;
    if (image == nullptr || length < kMinImageSize)
        return kMemWrongDataSize;
    const uint16_t variant = image[19];
    if (variant >= GetNumVariant() || length > DataSizeOfVariant(variant))
        return kMemOutOfRange;
    // Sized for the larger of the two layouts, since a converted image takes the current size;
    // resize below cuts it to what the result needs.
    out.assign(std::max(length, GetDataSize()), 0);
    int16_t r = ImportData(image, length, out.data(), static_cast<uint32_t>(out.size()));
    if (r != kMemOk)
        return r;
    r = SetVariant(variant);
    if (r != kMemOk)
        return r;
    const Layout* layout = CurrentLayout();
    const TImagePlan* plan = PlanFor(layout, false);
    if (plan == nullptr)
        return kMemOutOfRange;
    const uint32_t size = mConverted ? CalcDataSize(layout) : length;
    if (size < kMinImageSize || size > out.size())
        return kMemWrongDataSize;
    out.resize(size);
    if (mConverted)
        mem_WriteBE16(out.data() + 16, static_cast<uint16_t>(mRow->currentVersion));
    // The same values the validity check compares, pulled to the nearer end instead of refused.
    const int16_t walked = ForEachRangedValue(
        *plan, false,
        [&](const TPackedRow&, const TPackedParam& pp, uint32_t offset, int32_t min, int32_t max) -> int16_t {
            // The last four bytes are the checksum, so no value may reach into them. With a size
            // of 64 a two-byte value may start at 58, as 58 + 2 = 60, but one at 59 is passed
            // over.
            if (offset + ImageKindWidth(pp.kind) > size - 4)
                return kMemOk;
            const int32_t v = ReadImageValue(out.data(), pp.kind, offset, 0);
            if (!ValueInRange(pp.kind, v, min, max)) {
                WriteImageValue(out.data(), pp.kind, offset, 0, BelowRange(pp.kind, v, min) ? min : max);
                if (moved)
                    ++*moved;
            }
            return kMemOk;
        });
    if (walked != kMemOk)
        return walked;
    mem_StoreCheckSumLong(out.data(), size);
    return kMemOk;
}

// Leaves the imported image in the work buffer, from which SetCurrentData delivers it. No element
// is changed, so a refusal here leaves the live data as it was.
int16_t CCollectionBase::CheckCurrentData(uint16_t, uint16_t part, const uint8_t* image, uint32_t length,
                                          int) {
    if (!mInitialized)
        return kMemNotAvailable;
    if (length > GetDataSize())
        return kMemOutOfRange;
    const TImagePlan* plan = PlanFor(CurrentLayout(), false);
    if (plan == nullptr || plan->CheckPart(part, LibNumElementCh()) != kMemOk)
        return kMemOutOfRange;
    return ImportData(image, length, mWorkBuffer, mWorkSize);
}

// Imports, runs the pre-recall procedure, delivers, runs the post-recall procedure and raises the
// callback, in that order. Past the import, a failed delivery does not cut this short: the
// remaining steps still run and the delivery's result is returned.
int16_t CCollectionBase::SetCurrentData(uint16_t number, uint16_t part, uint32_t mask, const uint8_t* image,
                                        uint32_t length, bool flag, int source) {
    const int16_t imported = CheckCurrentData(number, part, image, length, source);
    if (imported != kMemOk)
        return imported;
    mSettingCurrentData = true;
    CElement* e0 = Element(0);
    const bool recalling = e0->GetRecalling();
    const bool recallingCollection = e0->GetRecallingCollection();
    e0->SetRecalling(true);
    e0->SetRecallingCollection(true);
    // The record points at the work buffer, so the pre-recall procedure gets the imported image
    // before its values reach the elements.
    LibParamRec rec{0, part, 0xffff, 0, mWorkBuffer};
    RunPreRecall(mRow, &rec, mask, false, flag);
    // The planes excluded by SetDeliverDirtyFlagException are taken out for the delivery alone;
    // the recall procedures and the callback get the full mask.
    const int16_t r = DeliverParamsWithEnableCore(source, part, mask & GetDeliverDirtyFlagMask(), true,
                                                  mWorkBuffer, mWorkSize);
    RunPostRecall(mRow, &rec, mask, false, flag);
    e0->SetRecallingCollection(recallingCollection);
    e0->SetRecalling(recalling);
    // Raised before mSettingCurrentData is cleared, so SettingCurrentData still answers true at
    // this point, while both recall flags are already back to their earlier state.
    CallSetCurrentDataCallback(number, part, mask);
    mSettingCurrentData = false;
    return r;
}

void CCollectionBase::CallSetCurrentDataCallback(uint16_t, uint16_t part, uint32_t flags) {
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackCollectionCurrentData, flags, mIndex, 0, 0xffff, part);
}

// ---- single values in images ----

void CCollectionBase::CountOffsetChannel(uint8_t kind, uint32_t* offset, uint32_t* bit) {
    if (offset == nullptr || bit == nullptr)
        return;
    const uint32_t width = ImageKindWidth(kind);
    if (width != 0) {
        *offset += width;
        return;
    }
    // Advances by one bit and rolls over after bit 7: byte 5 bit 7 is followed by byte 6 bit 0.
    // Wider kinds move the offset by their width and leave bit alone.
    if (++*bit > 7) {
        *bit = 0;
        ++*offset;
    }
}

int16_t CCollectionBase::GetIndParamOffset(const Layout* layout, uint32_t element, uint32_t param,
                                           uint32_t index, uint32_t* offset, uint32_t* bit, uint32_t* count) {
    const TImagePlan* plan = PlanFor(layout, false);
    // Without a plan the outputs are zeroed, so a caller that ignores the result does not work
    // with leftover values. Each output pointer may be null.
    if (plan == nullptr) {
        if (offset)
            *offset = 0;
        if (bit)
            *bit = 0;
        if (count)
            *count = 0;
        return kMemOutOfRange;
    }
    return plan->Locate(element, param, index, offset, bit, count);
}

int16_t CCollectionBase::ExtractIndParamCore(uint32_t element, uint32_t param, uint32_t index, int32_t* value,
                                             const uint8_t* image) {
    if (value)
        *value = 0;
    if (image == nullptr)
        return kMemNotAvailable;
    // The layout comes from the version in the image itself, so values can be read from an older
    // image without converting it. The checksum is not verified, and the image must be long enough
    // for that version.
    const Layout* layout = LayoutOf(mRow, mem_ReadBE16(image + 16));
    const TImagePlan* plan = PlanFor(layout, false);
    if (plan == nullptr)
        return kMemWrongVersion;
    uint32_t offset = 0, bit = 0;
    const int16_t r = plan->Locate(element, param, index, &offset, &bit, nullptr);
    if (r != kMemOk)
        return r;
    const uint8_t kind = Shapes().Kind(element, param);
    if (value)
        *value = ImageKindKnown(kind) ? ReadImageValue(image, kind, offset, bit) : 0;
    return kMemOk;
}

// Changes one value in an image of any version that has a layout. kMemSameParam reports that
// nothing was written. The checksum is left as it was, so after a change the caller has to store a
// new one before the image can pass ImportData.
int16_t CCollectionBase::InsertIndParamToBuf(uint32_t element, uint32_t param, uint32_t index, int32_t value,
                                             uint8_t* image) {
    if (image == nullptr)
        return kMemOutOfRange;
    const TImagePlan* plan = PlanFor(LayoutOf(mRow, mem_ReadBE16(image + 16)), false);
    if (plan == nullptr)
        return kMemOutOfRange;
    uint32_t offset = 0, bit = 0;
    const int16_t r = plan->Locate(element, param, index, &offset, &bit, nullptr);
    if (r != kMemOk)
        return r;
    const uint8_t kind = Shapes().Kind(element, param);
    if (!ImageKindKnown(kind))
        return kMemOk;
    const int32_t now = ReadImageValue(image, kind, offset, bit);
    bool same = false;
    // Compared in the stored width, because the same bits can arrive with another sign: a word
    // holding 0xffff may be read as -1 and still equals a given 65535. For a bit, each nonzero
    // value counts as 1.
    switch (kind & 0x7f) {
    case kKindBit:
        same = (now != 0) == (value != 0);
        break;
    case kKindByte:
        same = static_cast<uint8_t>(now) == static_cast<uint8_t>(value);
        break;
    case kKindWord:
        same = static_cast<uint16_t>(now) == static_cast<uint16_t>(value);
        break;
    default:
        same = now == value;
        break;
    }
    if (same)
        return kMemSameParam;
    WriteImageValue(image, kind, offset, bit, value);
    return kMemOk;
}

// ---- filters, callbacks, settings ----

void CCollectionBase::SetDeliverFilter(DeliverFilter filter) {
    mDeliverFilter = filter;
}

void CCollectionBase::GetDeliverFilter(DeliverFilter* filter) {
    if (filter)
        *filter = mDeliverFilter;
}

void CCollectionBase::SetFlipBalanceCh(bool on) {
    // Kept in the shared record, not in this collection; DeliverRow reads it for the two balance
    // elements.
    if (mShared)
        mShared->flipBalance = on;
}

bool CCollectionBase::SetCallbackProc(uint32_t mask, MemAPICallbackProc proc) {
    return mMemory->SetCallbackProcForAllEvents(mask, proc);
}

// Registers for one kind of event, where the overload above covers all of them. False also comes
// back when there is no stack for that kind.
bool CCollectionBase::SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory->GetCallbackStack(kind);
    return stack && stack->SetCallback(mask, proc);
}

bool CCollectionBase::RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory->GetCallbackStack(kind);
    return stack && stack->RemoveCallback(mask, proc);
}

void CCollectionBase::SetCallbackEnable(bool on) {
    mMemory->SetCallbackEnable(on);
}

bool CCollectionBase::GetCallbackEnable() {
    return mMemory->GetCallbackEnable();
}

int16_t CCollectionBase::SetDeliverDirtyFlagException(uint32_t planes) {
    // Stored inverted, so a delivery can simply AND it with its mask: an exception of 0x3 becomes
    // 0xfffffffc. Each call replaces the earlier exception, and 0 lifts it.
    if (mShared)
        mShared->deliverDirtyFlagMask = ~planes;
    return kMemOk;
}

uint32_t CCollectionBase::GetDeliverDirtyFlagException() const {
    return mShared ? ~mShared->deliverDirtyFlagMask : 0;
}

uint32_t CCollectionBase::GetDeliverDirtyFlagMask() const {
    return mShared ? mShared->deliverDirtyFlagMask : 0;
}

// ---- permissions ----

bool CCollectionBase::isActionProhibited(uint32_t action) {
    // Action 0 and the time of initialization are exempt. So is a recall not started by a
    // collection, told apart by the second flag that SetCurrentData sets next to the recalling
    // one.
    if (action == 0 || mMemory->GetInitializing())
        return false;
    CElement* e0 = Element(0);
    if (e0 && e0->GetRecalling() && !e0->GetRecallingCollection())
        return false;
    CElement* levelElement = Element(elem::kUK_UserLevel);
    TUserLevelsBroker* broker = mMemory->GetUserLevelsBroker();
    // The broker decides for levels 1 to 3 alone; without a level element or a broker, or with
    // another level, the action is not prohibited.
    if (levelElement == nullptr || broker == nullptr)
        return false;
    const int32_t level = levelElement->GetIndParam(0, param::kUK_UserLevel::kUserLevel, true);
    if (level < 1 || level > 3)
        return false;
    const TUserLevelsBroker::TParamChngMappings change{0, 0, 0};
    return !broker->check_isPermitted(level, static_cast<int>(action), change, 0, 0);
}

// Returns true when the operation is blocked, and raises the locked callback in that case if
// callbacks are enabled.
bool CCollectionBase::checkOperation(int source, uint32_t sceneAction, uint32_t otherAction) {
    // The wider type lets a signed source be compared with unsigned actions: -1 stays -1 and does
    // not match 0xffffffff.
    int64_t s = source;
    if (s == 1)
        s = mIndex == 0 ? sceneAction : otherAction;
    // Source 1 has just become sceneAction for collection 0 and otherAction for the rest. Source 0
    // stays 0, which is not prohibited, and a source matching neither action is judged as action
    // 9. With actions 3 and 4, source 1 on collection 0 gives 3, and source 7 gives 9.
    const uint32_t action = (s == 0 || s == sceneAction || s == otherAction) ? static_cast<uint32_t>(s) : 9u;
    if (!isActionProhibited(action))
        return false;
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackLocked, kPlaneMaskAll, action);
    return true;
}
