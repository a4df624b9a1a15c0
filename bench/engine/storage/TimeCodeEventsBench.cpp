// Edits of a nearly full time-code event list: each saves the undo copy and moves the events once.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "TimeCodeEvents.h"

#include <benchmark/benchmark.h>

namespace {

// Empties the list before appending, so every timed call starts from exactly `count` events
// whatever the previous iteration added. The same record is appended each time, at index i, which
// is also the number of events already appended.
void FillList(CElement** elements, uint16_t count) {
    mem_EventAllDelete(elements);
    EventListRecord u;
    u.kind = 2;
    u.scene = 1;
    for (uint16_t i = 0; i < count; ++i)
        mem_EventAppend(elements, i, &u);
}

void BM_RangedInsertInto999(benchmark::State& state) {
    FactoryMemory factory;
    CMixerMemory& m = factory.memory();
    m.GetLibrary(library::kScene)->Store(0, 0, 7, 0, 0);
    CElement** elements = m.GetElements();
    for (auto _ : state) {
        state.PauseTiming();
        FillList(elements, 999);
        state.ResumeTiming();
        benchmark::DoNotOptimize(mem_EventRangedInsert(elements, 0, 7, 7));
    }
}
// The refill is untimed, so the library would not count it when choosing how many iterations to
// run; fixing them at 20 bounds the total of 999-event refills.
BENCHMARK(BM_RangedInsertInto999)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_AppendTimeCodeTo999(benchmark::State& state) {
    FactoryMemory factory;
    CElement** elements = factory.memory().GetElements();
    EventListRecord t;
    t.seconds = 1;
    for (auto _ : state) {
        state.PauseTiming();
        FillList(elements, 999);
        state.ResumeTiming();
        benchmark::DoNotOptimize(mem_EventAppend(elements, 0, &t));
    }
}
BENCHMARK(BM_AppendTimeCodeTo999)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
