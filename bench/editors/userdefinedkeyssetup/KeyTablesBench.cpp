// The user-defined keys' tables: building the key function tree from its compiled-in text (budget
// 5 ms) and the page bookmark names (budget 1 ms), each as on its first use.
#include "BookmarkNameTable.h"
#include "ParamNameTable.h"

#include <benchmark/benchmark.h>

namespace {

void BM_KeyFunctionTreeFirstBuild(benchmark::State& state) {
    const QString& text = ParamNameTable::myxml(); // read once, as at program start
    for (auto _ : state) {
        ParamNameTable table(text);
        benchmark::DoNotOptimize(table.rootItem());
    }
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
