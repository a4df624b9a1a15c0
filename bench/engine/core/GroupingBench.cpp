// Group changes, patch-graph rebuilds and channel moves on a factory memory.
#include "CElement.h"
#include "CMixerMemory.h"
#include "CPatcher.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "TGrpMngr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
} // namespace

// Counts every allocation of the binary, so a benchmark can show that its loop allocates nothing.
// The replaced pair is malloc and free on both sides; the compiler cannot see that across inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// A fader move on a relative group of all 56 input channels.
void BM_FaderMoveOnFullGroup(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    for (uint32_t c = 0; c < 56; ++c) {
        m.GetElement(elem::kGroupID_Input)->SetIndParamCore(c, 0, 1, 0x7ff);
        m.GetElement(elem::kRP_Input_Fader)->SetIndParamCore(c, 0, int32_t(300 + 10 * c), 0x7ff);
    }
    TGrpMngr& grp = *m.GetGrpMngr();
    int32_t v = 400;
    for (auto _ : state) {
        v = v == 400 ? 700 : 400;
        ElemParamRec rec{elem::kInputFader, 0, 0, v};
        benchmark::DoNotOptimize(grp.parameterChanged(0x7ff, &rec, TGrpMngr::kSelInput, 0x20, nullptr,
                                                      elem::kRP_Input_Fader, nullptr,
                                                      TGrpMngr::kIdentityReferenceMap));
    }
}
BENCHMARK(BM_FaderMoveOnFullGroup)->Unit(benchmark::kMicrosecond);

// The four graphs rebuilt after a recall that changed every input and output patch.
void BM_FourGraphRebuilds(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    CElement* in = m.GetElement(elem::kPatchInInput);
    CElement* omni = m.GetElement(elem::kPatchOutOmniOutSrc);
    int32_t shift = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shift = (shift + 1) % 40;
        for (uint32_t c = 0; c < 56; ++c)
            in->SetIndParamCore(c, 0, int32_t(1 + (c + uint32_t(shift)) % 104), 0x7ff);
        for (uint32_t c = 0; c < 16; ++c)
            omni->SetIndParamCore(c, 0, int32_t(1 + (c + uint32_t(shift)) % 78), 0x7ff);
        const uint64_t before = gAllocations.load();
        state.ResumeTiming();
        for (uint32_t r = 0; r < kNumPatchers; ++r)
            m.GetPatcher(r)->ConnectMemAPI(m.GetElements());
        allocations += gAllocations.load() - before;
    }
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_FourGraphRebuilds)->Unit(benchmark::kMicrosecond);

// Input 1 moved to 48 and back, output patches naming the moved channels re-patched.
void BM_MoveInputOneToFortyEight(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    CElement* omni = m.GetElement(elem::kPatchOutOmniOutSrc);
    for (uint32_t c = 0; c < 16; ++c)
        omni->SetIndParamCore(c, 0, int32_t(31 + 3 * c), 0x7ff);
    TGrpMngr& grp = *m.GetGrpMngr();
    bool forward = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(forward ? grp.channelMove(TGrpMngr::kSelInput, 0, 47, 0x7ef, false)
                                         : grp.channelMove(TGrpMngr::kSelInput, 47, 0, 0x7ef, false));
        forward = !forward;
    }
}
BENCHMARK(BM_MoveInputOneToFortyEight)->Unit(benchmark::kMicrosecond);

} // namespace
