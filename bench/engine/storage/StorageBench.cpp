// Library validity over every entry, the store and the recall of one scene, and the delivery of
// a scene identical to the current one.
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MemResult.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A scene whose faders and sends differ from the factory scene.
void ScrambleScene(CMixerMemory& m, std::mt19937& rng) {
    for (uint32_t e : {uint32_t(elem::kInputFader), uint32_t(elem::kMixFader), uint32_t(elem::kInputEQ)}) {
        CElement* el = m.GetElement(e);
        for (uint32_t ch = 0; ch < el->GetNumChannels(); ++ch) {
            for (uint32_t p = 0; p < el->GetNumParams(); ++p) {
                std::uniform_int_distribution<int32_t> d(el->GetIndParamMinCore(p),
                                                         el->GetIndParamMaxCore(p));
                el->SetIndParamCore(ch, p, d(rng), 0);
            }
        }
    }
}

// Every stored entry of every library holds a valid image, so that every checksum is computed.
void FillEveryLibrary(CMixerMemory& m) {
    for (uint32_t l = 0; l < m.GetNumLibraries(); ++l) {
        CLibraryBase* lib = m.GetLibrary(l);
        for (uint32_t n = lib->GetReadOnlyMax() + 1u; n <= lib->GetLibNumMax(); ++n)
            lib->Store(0, 0, static_cast<uint16_t>(n), 0, 0);
    }
}

void BM_CalcValidCacheOverEveryEntry(benchmark::State& state) {
    FactoryMemory built;
    FillEveryLibrary(built.memory());
    uint64_t bytes = 0;
    for (uint32_t l = 0; l < built.memory().GetNumLibraries(); ++l) {
        CLibraryBase* lib = built.memory().GetLibrary(l);
        bytes += uint64_t(lib->GetLibNumMax() - lib->GetReadOnlyMax()) * lib->GetDataSize();
    }
    for (auto _ : state) {
        for (uint32_t l = 0; l < built.memory().GetNumLibraries(); ++l)
            built.memory().GetLibrary(l)->CalcValidCache();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_CalcValidCacheOverEveryEntry)->Unit(benchmark::kMillisecond);

void BM_StoreOneScene(benchmark::State& state) {
    FactoryMemory built;
    std::mt19937 rng(1);
    ScrambleScene(built.memory(), rng);
    CLibraryBase* scenes = built.memory().GetLibrary(0);
    uint16_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scenes->Store(0, 0, n, 0x7ff, 0));
        n = static_cast<uint16_t>(n % 300 + 1);
    }
}
BENCHMARK(BM_StoreOneScene)->Unit(benchmark::kMicrosecond);

// Alternates two scenes that differ in faders and equalisers, so every recall delivers.
void BM_RecallOneScene(benchmark::State& state) {
    FactoryMemory built;
    std::mt19937 rng(2);
    CLibraryBase* scenes = built.memory().GetLibrary(0);
    ScrambleScene(built.memory(), rng);
    scenes->Store(0, 0, 1, 0x7ff, 0);
    ScrambleScene(built.memory(), rng);
    scenes->Store(0, 0, 2, 0x7ff, 0);
    uint16_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scenes->Recall(0, 0, n, 0x7ff, false, 0));
        n = static_cast<uint16_t>(3 - n);
    }
}
BENCHMARK(BM_RecallOneScene)->Unit(benchmark::kMicrosecond);

// The scene delivered again onto itself: one comparison per row, no writes.
void BM_RedeliverIdenticalScene(benchmark::State& state) {
    FactoryMemory built;
    std::mt19937 rng(3);
    ScrambleScene(built.memory(), rng);
    CLibraryBase* scenes = built.memory().GetLibrary(0);
    scenes->Store(0, 0, 1, 0x7ff, 0);
    std::vector<uint8_t> image(scenes->GetDataSize(), 0);
    scenes->GetData(1, image.data(), static_cast<uint32_t>(image.size()), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(scenes->DeliverParamsFromBuffer(0, 0, 0, 0x7ff, image.data(),
                                                                 static_cast<uint32_t>(image.size())));
}
BENCHMARK(BM_RedeliverIdenticalScene)->Unit(benchmark::kMicrosecond);

} // namespace
