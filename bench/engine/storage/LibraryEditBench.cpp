// Scene-list edits on a full 300-scene library, a comment written into a stored scene and every
// data-image converter on its image. Each reports the heap allocations it made per iteration,
// which should be none: edits move indexes, not images, and converters only move bytes.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "ImagePacker.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemTableTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Times cuts, inserts, undos and comment changes on one shared scene library, and the converters
// of the version tables. The replaced global operator new adds to gAllocations; a benchmark reads
// the counter once its setup is done, and CountAllocations turns the growth since then into an
// average. The edit benchmarks share the library behind Full(), so a cut or insert is followed by
// an undo before the next one. The converter benchmarks are registered in a loop during static
// initialisation.
std::atomic<uint64_t> gAllocations{0};

} // namespace

// The counting allocator hands out malloc'd memory that the matching deletes free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    // Relaxed order is enough, since the counter is a plain total and no other data is published
    // through it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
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

class FullSceneLibrary {
public:
    FullSceneLibrary() {
        // Entries count from 1. The index has 16 bits, so the loop ends only while the library's
        // maximum is below 65535.
        for (uint16_t n = 1; n <= scenes().GetLibNumMax(); ++n)
            scenes().Store(0, 0, n, 0, 0);
    }
    CLibraryBase& scenes() { return *mBuilt.memory().GetLibrary(library::kScene); }

private:
    FactoryMemory mBuilt;
};

// Built on the first call, which the edit benchmarks make ahead of their loops, so filling the
// library is neither timed nor counted. Changes that a benchmark leaves behind stay visible to the
// next.
FullSceneLibrary& Full() {
    static FullSceneLibrary full;
    return full;
}

void CountAllocations(benchmark::State& state, uint64_t before) {
    // kAvgIterations divides by the iteration count: 12 allocations over 4 iterations are shown as
    // 3.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_EditCutAndUndo(benchmark::State& state) {
    CLibraryBase& scenes = Full().scenes();
    // A trial run outside the clock: if either step were refused, the loop would time the error
    // path instead of the edit.
    const int16_t cut = scenes.EditCut(5, false, 0x7ef, 0);
    const int16_t undo = scenes.EditUndo(0x7ef, 0);
    if (cut != kMemOk || undo != kMemOk) {
        state.SkipWithError(
            ("the cut was refused: " + std::to_string(cut) + " " + std::to_string(undo)).c_str());
        return;
    }
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scenes.EditCut(5, false, 0x7ef, 0));
        benchmark::DoNotOptimize(scenes.EditUndo(0x7ef, 0));
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_EditCutAndUndo)->Unit(benchmark::kMicrosecond);

void BM_EditInsert(benchmark::State& state) {
    CLibraryBase& scenes = Full().scenes();
    if (scenes.EditCopy(20, 0x7ef, 0) != kMemOk) {
        state.SkipWithError("the copy was refused");
        return;
    }
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scenes.EditInsert(10, 0x7ef, 0));
        state.PauseTiming();
        // Takes the insert back so that the next one meets the same list. The pause hides this
        // from the clock but not from gAllocations, so the undo's allocations are part of the
        // reported figure.
        scenes.EditUndo(0x7ef, 0);
        state.ResumeTiming();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_EditInsert)->Unit(benchmark::kMicrosecond);

void BM_SetCommentOfAStoredScene(benchmark::State& state) {
    CLibraryBase& scenes = Full().scenes();
    const char* texts[2] = {"Verse one, quiet band", "Chorus, everything up"};
    uint32_t i = 0;
    // Both texts are 21 characters long, which is the length passed here and in the loop.
    const int16_t first = scenes.SetComment(42, texts[0], 21, 0x7ef, 0);
    if (first != kMemOk) {
        state.SkipWithError(("the comment was refused: " + std::to_string(first)).c_str());
        return;
    }
    const uint64_t before = gAllocations.load();
    // The index is raised before use, so the first pass writes texts[1] over the trial's texts[0],
    // and the two then alternate.
    for (auto _ : state)
        benchmark::DoNotOptimize(scenes.SetComment(42, texts[++i & 1], 21, 0x7ef, 0));
    CountAllocations(state, before);
}
BENCHMARK(BM_SetCommentOfAStoredScene)->Unit(benchmark::kMicrosecond);

void BM_Converter(benchmark::State& state, uint32_t verTable, uint16_t version) {
    const VerTable* vt = gVersionTable[verTable];
    const TImageShapes shapes(gElementDesc, gParamDesc);
    const uint32_t from = CalcLayoutDataSize(shapes, vt->entries[version].layout, 1);
    // The destination is sized for the last entry of the table, whichever version the source has.
    const uint32_t to = CalcLayoutDataSize(shapes, vt->entries[vt->count - 1].layout, 1);
    std::vector<uint8_t> source(from), destination(to);
    // Seeding with the version gives arbitrary bytes that are the same in each run.
    std::mt19937 rng(version);
    for (uint8_t& b : source)
        b = static_cast<uint8_t>(rng());
    const DataConverter convert = vt->entries[version].converter;
    if (convert == nullptr) {
        state.SkipWithError("converters are not built in");
        return;
    }
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(source.data(), from, destination.data(), to));
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(uint64_t(to) * state.iterations()));
}

// The lambda runs before main, so the benchmarks are registered by the time the library starts
// them. It also means that the version tables must already hold their values then.
const bool kRegistered = [] {
    // The last version of a table gets no benchmark, as it is the conversion target: a count of 4
    // registers versions 0 to 2. Writing the test as v + 1 < count also keeps an empty table from
    // wrapping around.
    for (uint32_t t = 0; t < gVersionTableCount; ++t)
        for (uint16_t v = 0; uint32_t(v) + 1 < gVersionTable[t]->count; ++v)
            benchmark::RegisterBenchmark(
                ("BM_Converter/table" + std::to_string(t) + "/version" + std::to_string(v)).c_str(),
                BM_Converter, t, v)
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
