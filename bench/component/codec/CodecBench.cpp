// Throughput of the codec on 1 MB of mixed data (parameter images, names, runs and noise), packed
// and unpacked whole and in the 4 KB blocks of the synchronisation. Allocations inside the timed
// loop are counted: the working memory is allocated once per codec, by its first pack.
#include "KCodec.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
// Only differences between two reads are used, so allocations made before a benchmark starts do
// not matter. It is atomic because operator new may run on any thread, and relaxed order is enough
// since no other data depends on the count.
std::atomic<std::uint64_t> g_allocations{0};
}

// Replaces the global operator for the whole executable. The library's default array form forwards
// here, so vectors and arrays are counted too, while a direct malloc is not.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The non-throwing form reports failure by returning null, and it is counted like the other one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Both deletes must use free, because both replaced operator new functions take their memory from
// malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Bytes = std::vector<std::uint8_t>;
// 1,048,576 bytes, exactly 256 blocks of kBlock, so the block loops end on the last byte without a
// short block.
constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kBlock = 4096;

// The generator has a fixed seed, so repeated runs of one build pack the same bytes and their
// figures can be compared.
Bytes mixedData() {
    std::mt19937 random(1);
    Bytes data;
    data.reserve(kMegabyte);
    static const char* const names[] = {"ch 01 ", "Vocal ", "Kick  ", "Snare ", "OH L  ", "Bass  ", "Keys  "};
    while (data.size() < kMegabyte) {
        switch (random() % 4) {
        case 0: // big-endian parameter words with small values
            // Adds 2,048 bytes. As v stays below 64, v >> 8 is zero and three bytes of every four
            // are zero: 37 becomes 00 00 00 25.
            for (int i = 0; i < 512; ++i) {
                const std::uint32_t v = random() % 64;
                data.insert(data.end(),
                            {0, 0, static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
            }
            break;
        case 1: // names
            // Each name is six characters long, padding included, so this adds 1,800 bytes. The
            // generator is drawn once per name, when c is set.
            for (int i = 0; i < 300; ++i)
                for (const char* c = names[random() % 7]; *c; ++c)
                    data.push_back(static_cast<std::uint8_t>(*c));
            break;
        case 2: // a run
            // Between 1,000 and 3,999 copies of a single byte value.
            data.insert(data.end(), 1000 + random() % 3000, static_cast<std::uint8_t>(random()));
            break;
        default: // noise
            for (int i = 0; i < 1500; ++i)
                data.push_back(static_cast<std::uint8_t>(random()));
            break;
        }
    }
    // The last chunk usually runs past the end, so the surplus is cut off to make the length
    // exact.
    data.resize(kMegabyte);
    return data;
}

// Built on the first call and shared by all the benchmarks. Each of them calls it before reading
// g_allocations, which keeps the building out of the counters.
const Bytes& input() {
    static const Bytes data = mixedData();
    return data;
}

struct Packed {
    // The index gives the position in the input: block i starts at i * kBlock.
    std::vector<Bytes> blocks; // a block left empty went unpacked
};

void BM_PackWhole(benchmark::State& state) {
    KICodec* codec = Default_Codec_Factory(nullptr);
    Bytes out(kMegabyte + 1024);
    unsigned length = 0;
    codec->cd_pack(input().data(), kMegabyte, out.data(), length); // allocates the working memory
    // Read after the first pack, so the counter shows only what repeated calls allocate.
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        codec->cd_pack(input().data(), kMegabyte, out.data(), length);
        benchmark::DoNotOptimize(out.data());
    }
    // kAvgIterations divides by the number of iterations, and here an iteration is one call.
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = static_cast<double>(length) / kMegabyte;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kMegabyte);
    codec->Release();
}
BENCHMARK(BM_PackWhole)->Unit(benchmark::kMillisecond);

void BM_UnpackWhole(benchmark::State& state) {
    KICodec* codec = Default_Codec_Factory(nullptr);
    Bytes packed(kMegabyte + 1024);
    unsigned length = 0;
    if (codec->cd_pack(input().data(), kMegabyte, packed.data(), length) != kS_OK) {
        state.SkipWithError("the mixed data did not pack");
        return;
    }
    packed.resize(length);
    Bytes out(kMegabyte);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        // Goes in as the room in out and is compared with the expected length after the call, so
        // it has to be set again for each pass.
        unsigned produced = kMegabyte;
        codec->cd_unpack(packed.data(), length, out.data(), produced);
        benchmark::DoNotOptimize(out.data());
        if (produced != kMegabyte)
            state.SkipWithError("unpacked length differs");
    }
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kMegabyte);
    codec->Release();
}
BENCHMARK(BM_UnpackWhole)->Unit(benchmark::kMillisecond);

void BM_PackBlocks(benchmark::State& state) {
    KICodec* codec = Default_Codec_Factory(nullptr);
    Bytes out(kBlock + 1024);
    unsigned length = 0;
    codec->cd_pack(input().data(), kBlock, out.data(), length);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        // One iteration packs 256 blocks with the same codec. The allocation counter is averaged
        // over iterations, so one allocation in each pack would show as 256.
        for (std::size_t at = 0; at < kMegabyte; at += kBlock) {
            codec->cd_pack(input().data() + at, kBlock, out.data(), length);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kMegabyte);
    codec->Release();
}
BENCHMARK(BM_PackBlocks)->Unit(benchmark::kMillisecond);

void BM_UnpackBlocks(benchmark::State& state) {
    KICodec* codec = Default_Codec_Factory(nullptr);
    Packed packed;
    for (std::size_t at = 0; at < kMegabyte; at += kBlock) {
        Bytes out(kBlock + 1024);
        // Starts at zero for each block: if the pack yields no length, the resize leaves an empty
        // block, which the timed loop recognises.
        unsigned length = 0;
        codec->cd_pack(input().data() + at, kBlock, out.data(), length);
        out.resize(length);
        packed.blocks.push_back(out);
    }
    Bytes out(kBlock);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        for (std::size_t i = 0; i < packed.blocks.size(); ++i) {
            const Bytes& block = packed.blocks[i];
            unsigned produced = kBlock;
            // The plain copy is timed as well, so each pass still produces the full megabyte that
            // SetBytesProcessed reports.
            if (block.empty())
                std::copy_n(input().data() + i * kBlock, kBlock, out.data()); // sent unpacked
            else
                codec->cd_unpack(block.data(), static_cast<unsigned>(block.size()), out.data(), produced);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kMegabyte);
    codec->Release();
}
BENCHMARK(BM_UnpackBlocks)->Unit(benchmark::kMillisecond);

} // namespace
