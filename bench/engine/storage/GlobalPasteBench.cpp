// A global paste of every input-channel item for every input channel into one stored scene.
#include "CElement.h"
#include "CGlobalPaste.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"

#include <benchmark/benchmark.h>

namespace {

// Times CGlobalPaste::Paste into stored scene 6. The filter and the channel selection are written
// into setup elements and Copy is called once, before the loop. Each iteration then stores scene 6
// afresh with the clock paused, because a paste changes the stored target and the next one would
// otherwise find nothing left to change.
void BM_GlobalPasteInputChannels(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    CLibraryBase* scenes = m.GetLibrary(library::kScene);
    scenes->Store(0, 0, 5, 0, 0);
    CElement* fader = m.GetElement(elem::kInputFader);
    for (uint32_t ch = 0; ch < fader->GetNumChannels(); ++ch)
        fader->SetIndParamCore(ch, 0, static_cast<int32_t>(ch * 10), 0);
    m.GetElement(elem::kSetupGlobalPasteFilterIn)->SetIndParamCore(0, 0, 1, 0);
    for (uint32_t ch = 0; ch < 56; ++ch)
        m.GetElement(elem::kSetupGlobalPasteChSelIn)->SetIndParamCore(ch, 0, 1, 0);
    CGlobalPaste* paste = m.GetGlobalPaste();
    paste->Copy(0x7ff, 0);
    for (auto _ : state) {
        state.PauseTiming();
        // A target that differs from the copy in every fader.
        for (uint32_t ch = 0; ch < fader->GetNumChannels(); ++ch)
            fader->SetIndParamCore(ch, 0, static_cast<int32_t>(ch * 10 + 1), 0);
        // Channel 3, for example, is stored here with 31 while the copy was made with 30.
        scenes->Store(0, 0, 6, 0, 0);
        // Puts the current faders back to the values they had at the copy, so only the stored
        // scene differs.
        for (uint32_t ch = 0; ch < fader->GetNumChannels(); ++ch)
            fader->SetIndParamCore(ch, 0, static_cast<int32_t>(ch * 10), 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(paste->Paste(CGlobalPaste::kIn, 6, 0x7ff, 0));
    }
}
BENCHMARK(BM_GlobalPasteInputChannels)->Unit(benchmark::kMicrosecond);

} // namespace
