// Writes that run a step rule and the console user-level check, and the mapping-table lookup.
#include "CElement.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "TUserLevelsBroker.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kOperations = 1000000;

// 10^6 equaliser gain writes from the console at user level 1: limits, step rule, key lookup, store.
void SteppedWritesAtUserLevel(benchmark::State& state) {
    FactoryMemory built;
    CMixerMemory& m = built.memory();
    m.GetElement(elem::kUK_UserLevel)->SetIndParamCore(0, param::kUK_UserLevel::kUserLevel, 1, 0);
    CElement* key = m.GetElement(elem::kUK_Input_Processing);
    for (uint32_t ch = 0; ch < key->GetNumChannels(); ++ch)
        key->SetIndParamCore(ch, param::kUK_Input_Processing::kGuestKey, 1, 0);
    CElement* eq = m.GetElement(elem::kInputEQ);
    for (auto _ : state) {
        for (int i = 0; i < kOperations; ++i) {
            const uint32_t ch = static_cast<uint32_t>(i) % eq->GetNumChannels();
            benchmark::DoNotOptimize(
                eq->SetIndParamAndDirty(ch, param::kInputEQ::kEQ1G, (i & 1) ? 7 : -7, 0x7ff, 1));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(SteppedWritesAtUserLevel)->Unit(benchmark::kMillisecond);

// 10^6 lookups of the mapping table over every element and a spread of parameters.
void MappingLookups(benchmark::State& state) {
    TUserLevelsBroker::MappingTable();
    for (auto _ : state) {
        for (int i = 0; i < kOperations; ++i)
            benchmark::DoNotOptimize(
                TUserLevelsBroker::FindMapping(static_cast<uint16_t>(i % 532), static_cast<int16_t>(i % 51)));
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(MappingLookups)->Unit(benchmark::kMillisecond);

} // namespace
