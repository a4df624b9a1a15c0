// The effect engine over a factory-state console memory: one position read with every field, all 32
// positions of a unit formatted, and an AUTO DOPPLER position edit with its path maths and write-back.
#include "CEffectDisp.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MixerEffectStore.h"

#include <benchmark/benchmark.h>

namespace {

struct Rig {
    FactoryMemory built;
    MixerEffectStore store{&built.memory()};
    CEffectDisp engine;
    explicit Rig(int type) {
        engine.Initialize(&store);
        store.set(elem::kEffect, 0, param::kEffect::kEffectType, type, 2047, 0);
    }
};

void BM_EffectReadEveryField(benchmark::State& state) {
    Rig rig(0);
    FX_PRMINFO info;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.engine.GetParam(0, 12, &info, fxinfo::kAll));
        benchmark::DoNotOptimize(info.text[0]);
    }
}
BENCHMARK(BM_EffectReadEveryField);

void BM_EffectFormatAllPositions(benchmark::State& state) {
    Rig rig(56); // TONE9SHAPER: 27 parameters
    FX_PRMINFO info;
    for (auto _ : state) {
        for (int p = 0; p < 32; ++p)
            benchmark::DoNotOptimize(rig.engine.GetParam(0, p, &info, fxinfo::kText | fxinfo::kExists));
    }
}
BENCHMARK(BM_EffectFormatAllPositions);

void BM_EffectAutoDopplerEdit(benchmark::State& state) {
    Rig rig(63);
    rig.store.set(elem::kEffect, 0, param::kEffect::kEffectParam1 + 4, 3300, 2047, 0);
    rig.store.set(elem::kEffect, 0, param::kEffect::kEffectParam1 + 5, 3150, 2047, 0);
    rig.store.set(elem::kEffect, 0, param::kEffect::kEffectParam1 + 6, 40, 2047, 0);
    int curve = 0;
    for (auto _ : state) {
        curve = (curve + 1) % 128;
        benchmark::DoNotOptimize(rig.engine.SetParam(0, 7, curve, 2047, 0));
    }
}
BENCHMARK(BM_EffectAutoDopplerEdit);

} // namespace
