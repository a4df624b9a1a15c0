// A scene recall with recall safe, focus recall and the mask adjustment on; an input-channel
// library recall; a memory built and reset to its factory state. The recall benchmarks report the
// heap allocations per iteration: the deliver-mask jobs themselves should make none.
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "DeliverMaskAdjust.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "RecallSafe.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Times scene recalls, the deliver-mask step on its own, an input-channel recall and the building
// of a FactoryMemory. SafeAndFocus writes the safe, focus and pair settings into the elements, and
// SceneFixture then stores a scene from that state, so both scene benchmarks start from the same
// settings. They read gAllocations before and after their loops and report the growth per
// iteration.
std::atomic<uint64_t> gAllocations{0};

} // namespace

// The counting allocator hands out malloc'd memory that the matching deletes free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Replaces the allocator for the whole program, so allocations made inside the engine are counted
// as well as those of the benchmarks.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace p = param;
constexpr uint32_t kAll = 0x7FF;
constexpr uint16_t kScene = 5;

// Checks nothing itself: the element, channel and parameter numbers must be valid for m.
void Raw(CMixerMemory& m, uint32_t e, uint32_t ch, uint32_t q, int32_t v) {
    m.GetElement(e)->SetIndParamCore(ch, q, v, 0);
}

// Focus recall on with a mix of channel settings, a few safe channels and pairs.
void SafeAndFocus(CMixerMemory& m) {
    Raw(m, elem::kSceneFocusRecallMaster, 0, p::kSceneFocusRecallMaster::kFocusRecallMode, 1);
    // The strides of 3 and 2 make all four combinations occur: channel 0 gets 0 and 0x16, channel
    // 1 gets 1 and 1, channel 2 gets 1 and 0x16, channel 3 gets 0 and 1.
    for (uint32_t c = 0; c < 56; ++c) {
        Raw(m, elem::kSceneFocusRecallIn, c, 0, c % 3 != 0);
        Raw(m, elem::kSceneFocusRecallIn, c, 1, c % 2 ? 1 : 0x16);
    }
    for (uint32_t c = 0; c < 16; ++c) {
        Raw(m, elem::kSceneFocusRecallMix, c, 0, 1);
        Raw(m, elem::kSceneFocusRecallMix, c, 1, 0x401);
    }
    // Channel 0 has its focus parameter 0 off while 5, 11 and 40 have it on, so recall safe meets
    // both cases.
    for (uint32_t c : {0u, 5u, 11u, 40u}) {
        Raw(m, elem::kSetupRecallSafeIn, c, 0, 1);
        Raw(m, elem::kSetupRecallSafeIn, c, 1, 0x18811);
    }
    Raw(m, elem::kSetupRecallSafeMix, 2, 0, 1);
    Raw(m, elem::kSetupRecallSafeMix, 2, 1, 0x28401);
    for (uint32_t c = 0; c < 8; ++c)
        Raw(m, elem::kInputPair, c, 0, 1);
    Raw(m, elem::kMixPair, 0, 0, 1);
}

struct SceneFixture {
    SceneFixture() {
        CMixerMemory& m = factory->memory();
        SafeAndFocus(m);
        // Must follow SafeAndFocus, so that the store sees the settings in place.
        m.GetLibrary(0)->Store(0, 0, kScene, kAll, 0);
    }
    // The default initialiser runs before the constructor body, which already uses the pointer.
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
};

void BM_SceneRecallWithSafeFocusAndAdjust(benchmark::State& state) {
    SceneFixture f;
    CLibraryBase& scenes = *f.factory->memory().GetLibrary(0);
    // Proves that the scene recalls before anything is timed. It also means that the loop recalls
    // a scene that was recalled just before, not one new to the memory.
    if (scenes.Recall(0, 0, kScene, kAll, false, 0) != kMemOk) {
        state.SkipWithError("the scene does not recall");
        return;
    }
    // Read after the trial recall, whose allocations therefore do not count.
    const uint64_t before = gAllocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(scenes.Recall(0, 0, kScene, kAll, false, 0));
    state.counters["allocs/recall"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_SceneRecallWithSafeFocusAndAdjust)->Unit(benchmark::kMillisecond);

void BM_DeliverMasksOfAScene(benchmark::State& state) {
    SceneFixture f;
    CElement** el = f.factory->memory().GetElements();
    LibParamRec rec{0, 0, kScene, 0, nullptr};
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        // Called again before each adjustment, so that an iteration does not build on the masks
        // left by the previous one alone.
        SetDeliverMaskAll(el);
        AdjustDeliverMask(el, 0, &rec);
    }
    state.counters["allocs/iteration"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_DeliverMasksOfAScene)->Unit(benchmark::kMillisecond);

void BM_InputChannelLibraryRecall(benchmark::State& state) {
    FactoryMemory factory;
    CLibraryBase& lib = *factory.memory().GetLibrary(library::kInputChannel);
    // The store has to come first because the recall reads the same entry 5; a refused store skips
    // the recall.
    if (lib.Store(0, 3, 5, kAll, 0) != kMemOk || lib.Recall(0, 3, 5, kAll, false, 0) != kMemOk) {
        state.SkipWithError("the entry does not store and recall");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.Recall(0, 3, 5, kAll, false, 0));
}
BENCHMARK(BM_InputChannelLibraryRecall)->Unit(benchmark::kMicrosecond);

void BM_InitializeAndPowerOnReset(benchmark::State& state) {
    for (auto _ : state) {
        // The object is released at the end of each pass, so its destruction is timed together
        // with its construction.
        auto factory = std::make_unique<FactoryMemory>();
        benchmark::DoNotOptimize(factory.get());
    }
}
BENCHMARK(BM_InitializeAndPowerOnReset)->Unit(benchmark::kMillisecond);

} // namespace
