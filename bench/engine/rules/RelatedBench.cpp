// Writes that run the related rules: a linked group moving together, a mix pair switched on, and plain
// fader writes through the whole write path with the rules in place.
#include "CElement.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kInputs = 56;

// One fader move of a member of a relative group that holds all 56 inputs with every attribute linked.
void FaderMoveOnLinkedGroup(benchmark::State& state) {
    FactoryMemory built;
    CMixerMemory& m = built.memory();
    for (uint32_t ch = 0; ch < kInputs; ++ch) {
        m.GetElement(elem::kGroupID_Input)->SetIndParamCore(ch, 0, 1, 0);
        m.GetElement(elem::kInputFader)->SetIndParamCore(ch, 0, 400 + int32_t(ch), 0);
        m.GetElement(elem::kRP_Input_Fader)->SetIndParamCore(ch, 0, 400 + int32_t(ch), 0);
    }
    CElement* fader = m.GetElement(elem::kInputFader);
    int32_t v = 600;
    for (auto _ : state) {
        v = v == 600 ? 620 : 600;
        if (fader->SetIndParamAndDirty(0, 0, v, 0x7ff, 0) != 0)
            state.SkipWithError("the fader write was refused");
    }
    if (fader->GetIndParamCore(55, 0) == 455)
        state.SkipWithError("the group did not follow");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FaderMoveOnLinkedGroup)->Unit(benchmark::kMicrosecond);

// A mix pair switched on: the copy list, 56 inputs' sends, the matrix sends and the active-on states.
void MixPairOn(benchmark::State& state) {
    FactoryMemory built;
    CMixerMemory& m = built.memory();
    CElement* pair = m.GetElement(elem::kMixPair);
    for (auto _ : state) {
        if (pair->SetIndParamAndDirty(4, 0, 1, 0x7ff, 0) != 0 || pair->GetIndParamCore(5, 0) != 1)
            state.SkipWithError("the pair was not switched on");
        state.PauseTiming();
        pair->SetIndParamCore(4, 0, 0, 0);
        pair->SetIndParamCore(5, 0, 0, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MixPairOn)->Unit(benchmark::kMicrosecond);

// 10^6 fader writes of unlinked inputs (the mono channels; returns are paired from the factory) through the
// whole write path, the rules included.
void UnlinkedFaderWrites(benchmark::State& state) {
    constexpr int kOperations = 1000000;
    constexpr uint32_t kMonoInputs = 48;
    FactoryMemory built;
    CElement* fader = built.memory().GetElement(elem::kInputFader);
    for (auto _ : state) {
        for (int i = 0; i < kOperations; ++i) {
            const uint32_t ch = static_cast<uint32_t>(i) % kMonoInputs;
            benchmark::DoNotOptimize(fader->SetIndParamAndDirty(ch, 0, (i & 64) ? 700 : 300, 0x7ff, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(UnlinkedFaderWrites)->Unit(benchmark::kMillisecond);

} // namespace
