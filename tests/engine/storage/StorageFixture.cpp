/*
 * Builds and resets the memories the storage tests share, and gives the tests helpers to fill
 * elements and read layouts and blocks. A memory takes its procedure tables when it is constructed
 * and registers its callback last. From then on a test starts with a reset and works on the same
 * object as the tests before it.
 */
#include "StorageFixture.h"

#include "RecordingCallback.h"

#include <algorithm>

namespace {

// Filling happens once, in the constructor, so a table has no null slot whichever index a stored
// block or library names.
template <typename T, std::size_t N> struct Dummies {
    T table[N];
    explicit Dummies(T proc) { std::fill(table, table + N, proc); }
};

TableGlobal BareTables() {
    // Static, because the returned TableGlobal carries bare pointers into these arrays and has to
    // stay usable after this function returns.
    static const Dummies<DeliverFilter, kDeliverFilterCount> filters(DummyDeliverFilter);
    static const Dummies<PreStoreProc, kPreStoreProcCount> preStore(DummyPreStoreProc);
    static const Dummies<PostStoreProc, kPostStoreProcCount> postStore(DummyPostStoreProc);
    static const Dummies<PreRecallProc, kPreRecallProcCount> preRecall(DummyPreRecallProc);
    static const Dummies<PostRecallProc, kPostRecallProcCount> postRecall(DummyPostRecallProc);
    TableGlobal t = GetBuiltinTableGlobal();
    // Without parameter procedures the element pipeline stores values as they come; the
    // procedures the stored blocks and libraries name by index each do nothing.
    t.minMaxProcTable = nullptr;
    t.defaultProcTable = nullptr;
    t.relatedProcTable = nullptr;
    t.exceptionProcTable = nullptr;
    t.getProcTable = nullptr;
    t.deliverFilterTable = filters.table;
    t.preStoreProcTable = preStore.table;
    t.postStoreProcTable = postStore.table;
    t.preRecallProcTable = preRecall.table;
    t.postRecallProcTable = postRecall.table;
    return t;
}

} // namespace

// mGlobal is taken from mBuffers, so mBuffers must stay declared before it in the class.
BareMemory::BareMemory() : mGlobal(mBuffers.Global()) {
    mMemory.Initialize(BareTables(), mGlobal, 1, nullptr, nullptr);
    mMemory.PowerOnReset(true);
    mMemory.SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback);
}

void BareMemory::Reset() {
    mMemory.PowerOnReset(true);
    // Counting down with the test before the decrement is safe for an unsigned index: 3 elements
    // give 2, 1, 0, and a count of 0 skips the loop.
    for (uint32_t i = mMemory.GetNumElements(); i-- > 0;)
        mMemory.GetElement(i)->ResetAllParamDirty(kPlaneMaskAll);
    RecordedCallbacks().clear();
}

BareMemory& FirstMemory() {
    static BareMemory m;
    return m;
}

BareMemory& SecondMemory() {
    static BareMemory m;
    return m;
}

void Randomize(CElement& e, std::mt19937& rng) {
    for (uint32_t p = 0; p < e.GetNumParams(); ++p) {
        const uint8_t kind = e.GetIndParamKind(p);
        const int32_t lo = e.GetIndParamMinCore(p);
        const int32_t hi = e.GetIndParamMaxCore(p);
        for (uint32_t ch = 0; ch < e.GetNumChannels(); ++ch) {
            int32_t v = 0;
            // Limits of this kind are unsigned. A maximum held as -1 means 4294967295 here; read
            // as signed it would lie below a minimum of 0, which the distribution does not allow.
            if (kind == kKindLong) {
                std::uniform_int_distribution<uint32_t> d(static_cast<uint32_t>(lo),
                                                          static_cast<uint32_t>(hi));
                v = static_cast<int32_t>(d(rng));
            } else {
                std::uniform_int_distribution<int64_t> d(lo, hi);
                v = static_cast<int32_t>(d(rng));
            }
            e.SetIndParamCore(ch, p, v, 0);
        }
    }
}

std::vector<uint32_t> LayoutElements(const Layout* layout, bool deliveredOnly) {
    std::vector<uint32_t> out;
    if (layout == nullptr)
        return out;
    for (uint32_t r = 0; r < layout->count; ++r) {
        const LayoutRow& row = layout->rows[r];
        if (((row.flags & kLayoutModeMask) >> kLayoutModeShift) == kLayoutModeHeader)
            continue;
        if (deliveredOnly && !(row.flags & kLayoutFlagDeliver))
            continue;
        // Several rows may name the same element; it is listed once, at the place of its first
        // row.
        if (std::find(out.begin(), out.end(), row.element) == out.end())
            out.push_back(row.element);
    }
    return out;
}

const Layout* CurrentLayout(const CollectionDesc& row) {
    const VerTable* vt = gVersionTable[row.verTable];
    return vt->entries[row.currentVersion].layout;
}

std::vector<uint8_t> Collect(CCollectionBase& block, uint16_t part) {
    // Zero-filled, so bytes the block leaves unwritten are equal in two images.
    std::vector<uint8_t> image(block.GetDataSize(), 0);
    block.GetCurrentData(0, part, image.data(), static_cast<uint32_t>(image.size()), false);
    return image;
}
