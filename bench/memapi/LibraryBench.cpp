// The library side of the memory interface: looking up an entry object already made, as the
// library windows do for every list cell, costs no heap allocation.

#include "CMarshallDispatcher.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

// Replaces the allocator of the whole program, so a new made inside the memory interface counts
// too. A size of 0 asks malloc for 1 byte, since operator new may not return null.
void* operator new(std::size_t size) {
    ++g_allocations;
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

QCoreApplication* app() {
    // QCoreApplication keeps references to argc and argv for its whole life, so all three are
    // static.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

void BM_CachedEntryObjectLookup(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    constexpr int kEntries = 300;
    QObject* object = nullptr;
    // Makes all 300 entry objects before the counter is read, so the timed loop meets objects that
    // already exist.
    for (int n = 1; n <= kEntries; ++n)
        api.MAPI_getLibInfo(0, static_cast<short>(n), &object, nullptr, false, 0);
    int n = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        // Walks the entries 1 to 300 and wraps: 0 gives 1, 299 gives 300, 300 gives 1 again.
        n = n % kEntries + 1;
        api.MAPI_getLibInfo(0, static_cast<short>(n), &object, nullptr, false, 0);
        benchmark::DoNotOptimize(object);
    }
    state.counters["allocs/lookup"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CachedEntryObjectLookup);

} // namespace
