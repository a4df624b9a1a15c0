// Reads, writes and the build of a whole memory from the built-in tables.
#include "CElement.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemResult.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times single-parameter reads and writes through CElement, and the building and resetting of a
// CMixerMemory. MixedAddresses draws a list of targets before the clock starts, so the read and
// write loops measure the walk over that list and the element calls, not the choice of targets.
// The seed is fixed, which gives benchmarks with the same filter the same list and makes their
// times comparable. kOperations is both the length of that list and the item count reported per
// iteration.
constexpr int kOperations = 1000000;

// Carries the parameter's limits along with its position, so the write loop needs no limit lookup
// inside the timed part.
struct Address {
    CElement* element;
    uint32_t channel;
    uint32_t param;
    int32_t low;
    int32_t high;
};

// Addresses spread over every element with storage, so every kind is read.
std::vector<Address> MixedAddresses(CMixerMemory& m, bool withoutRelated) {
    std::vector<Address> all;
    for (uint32_t i = 0; i < m.GetNumElements(); ++i) {
        CElement* e = m.GetElement(i);
        // With withoutRelated set, an element whose descriptor row names a related procedure is
        // left out, so a write here does not set off further work.
        if (!e->HasStorage() || (withoutRelated && ElementRowRelatedProc(e->GetElementDesc()) != 0))
            continue;
        for (uint32_t p = 0; p < e->GetNumParams(); ++p) {
            const int32_t lo = e->GetIndParamMin(p, 0);
            const int32_t hi = e->GetIndParamMax(p, 0);
            // Equal limits leave a single legal value, so alternating between low and high could
            // not change such a parameter.
            if (withoutRelated && lo == hi)
                continue;
            all.push_back({e, 0, p, lo, hi});
        }
    }
    std::mt19937 random(1234);
    std::vector<Address> picked;
    picked.reserve(kOperations);
    for (int i = 0; i < kOperations; ++i) {
        // Draws with replacement from one entry per parameter, so an element with 10 parameters
        // turns up about ten times as often as one with a single parameter. The modulo needs at
        // least one entry in all.
        Address a = all[random() % all.size()];
        // Replaces the placeholder channel 0; with 56 channels the result lies in 0 to 55.
        a.channel = random() % a.element->GetNumChannels();
        picked.push_back(a);
    }
    return picked;
}

void BM_MillionReads(benchmark::State& state) {
    FactoryMemory built;
    const auto addresses = MixedAddresses(built.memory(), false);
    for (auto _ : state) {
        // 64 bits are needed: a million 32-bit values can reach about 2.1e15, far beyond an
        // int32_t but well inside an int64_t.
        int64_t sum = 0;
        for (const Address& a : addresses)
            sum += a.element->GetIndParam(a.channel, a.param);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_MillionReads)->Unit(benchmark::kMillisecond);

void BM_MillionRawReads(benchmark::State& state) {
    FactoryMemory built;
    // Same filter and seed as BM_MillionReads, so the difference between the two times comes from
    // the extra true argument of GetIndParam.
    const auto addresses = MixedAddresses(built.memory(), false);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Address& a : addresses)
            sum += a.element->GetIndParam(a.channel, a.param, true);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_MillionRawReads)->Unit(benchmark::kMillisecond);

// Writes to elements without a related procedure, alternating between each parameter's limits
// so that every write changes the value, with planes and callbacks as a real write has them.
void BM_MillionWrites(benchmark::State& state) {
    FactoryMemory built;
    const auto addresses = MixedAddresses(built.memory(), true);
    bool high = false;
    for (auto _ : state) {
        int changed = 0;
        for (const Address& a : addresses)
            changed += a.element->SetIndParamAndDirty(a.channel, a.param, high ? a.high : a.low,
                                                      kPlaneMaskAll, 0) == kMemOk;
        // Flips after a whole pass, not after each write: the first pass writes the low limits,
        // the second the high ones.
        high = !high;
        benchmark::DoNotOptimize(changed);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_MillionWrites)->Unit(benchmark::kMillisecond);

void BM_InitializeAndPowerOnReset(benchmark::State& state) {
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    for (auto _ : state) {
        // Declared inside the loop, so construction and destruction are timed along with
        // Initialize and PowerOnReset, while the buffers are made once outside and reused.
        CMixerMemory memory;
        memory.Initialize(TableGlobal{}, global, 1, nullptr, nullptr);
        memory.PowerOnReset(true);
        benchmark::DoNotOptimize(memory.GetElement(0));
    }
}
BENCHMARK(BM_InitializeAndPowerOnReset)->Unit(benchmark::kMillisecond);

void BM_PowerOnReset(benchmark::State& state) {
    FactoryMemory built;
    for (auto _ : state)
        built.memory().PowerOnReset(true);
}
BENCHMARK(BM_PowerOnReset)->Unit(benchmark::kMillisecond);

} // namespace
