// The user-defined keys' tables: building the key function tree from its compiled-in text (budget
// 5 ms) and the page bookmark names (budget 1 ms), each as on its first use.
#include "BookmarkNameTable.h"
#include "ParamNameTable.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

void BM_KeyFunctionTreeFirstBuild(benchmark::State& state) {
    const QString& text = ParamNameTable::myxml(); // read once, as at program start
    for (auto _ : state) {
        ParamNameTable table(text);
        benchmark::DoNotOptimize(table.rootItem());
    }
    // The heap a built table holds: what the program keeps for the whole run.
    const std::size_t before = mallinfo2().uordblks;
    auto kept = std::make_unique<ParamNameTable>(text);
    benchmark::DoNotOptimize(kept->rootItem());
    state.counters["held_kb"] = static_cast<double>(mallinfo2().uordblks - before) / 1024.0;
    state.counters["budget_kb"] = 200;
}
BENCHMARK(BM_KeyFunctionTreeFirstBuild)->Unit(benchmark::kMillisecond);

void BM_BookmarkNamesFirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        BookmarkNameTable table;
        benchmark::DoNotOptimize(&table);
    }
}
BENCHMARK(BM_BookmarkNamesFirstBuild)->Unit(benchmark::kMicrosecond);

} // namespace
