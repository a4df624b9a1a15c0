// The chunked container at console-file size: 300 scene images of 15,000 bytes (about 4.5 MB)
// and the libraries' smaller entries, encoded into one allocation and decoded in place.

#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "SmtCategories.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kScenes = 300;
constexpr std::uint32_t kSceneSize = 15000;

// Adds 1,501 blocks between Start and the caller's End: one small block, 300 scenes and 200
// entries for each of six categories. With 301-byte small blocks the payload is 4,861,501 bytes,
// before whatever the container adds.
void fillConsoleImage(CSmtDataEncoder& enc, const std::vector<std::uint8_t>& scene,
                      const std::vector<std::uint8_t>& small) {
    enc.Start(smt::kProgramName, std::strlen(smt::kProgramName), 5);
    enc.SetData(81, 0, small.data(), static_cast<std::uint32_t>(small.size()));
    for (int i = 0; i < kScenes; ++i)
        enc.SetData(16, static_cast<std::int16_t>(i), scene.data(), kSceneSize);
    for (int lib : {49, 53, 54, 60, 61, 62})
        for (int i = 0; i < 200; ++i)
            enc.SetData(static_cast<std::uint8_t>(lib), static_cast<std::int16_t>(i), small.data(),
                        static_cast<std::uint32_t>(small.size()));
}

void BM_EncodeConsoleImage(benchmark::State& state) {
    const std::vector<std::uint8_t> scene(kSceneSize, 0x5A), small(301, 0x21);
    std::uint64_t length = 0;
    for (auto _ : state) {
        // A new encoder for each iteration, so its construction, growth and destruction are
        // measured as well.
        CSmtDataEncoder enc;
        fillConsoleImage(enc, scene, small);
        benchmark::DoNotOptimize(enc.End(&length));
    }
    state.counters["bytes"] = static_cast<double>(length);
    // `length` comes from the last iteration; multiplying it by the iterations holds because each
    // one encodes the same input.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_EncodeConsoleImage)->Unit(benchmark::kMillisecond);

void BM_DecodeConsoleImage(benchmark::State& state) {
    const std::vector<std::uint8_t> scene(kSceneSize, 0x5A), small(301, 0x21);
    // Stays in scope for the whole loop, because `file` is obtained from it and is neither copied
    // nor freed here.
    CSmtDataEncoder enc;
    fillConsoleImage(enc, scene, small);
    std::uint64_t length = 0;
    const std::uint8_t* file = enc.End(&length);
    std::int64_t records = 0;
    for (auto _ : state) {
        CSmtDataDecoder dec;
        bool newer = false;
        // Start is given no size for this buffer, so it has to be large enough for the program
        // name stored by fillConsoleImage.
        std::uint8_t name[32];
        dec.Start(name, file, length, 0, &newer);
        std::uint16_t category = 0;
        std::int16_t id = 0;
        std::uint64_t n = 0;
        std::uint64_t sum = 0;
        // Reset for each pass, so the counter reports the records of one decode and not a running
        // total.
        records = 0;
        // A null pointer ends the walk. Reading p[0] touches the data of each record, which
        // therefore needs at least one byte, and the sum keeps the reads from being optimised
        // away.
        while (const std::uint8_t* p = dec.GetData(&category, &id, &n)) {
            sum += p[0] + n;
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_DecodeConsoleImage)->Unit(benchmark::kMillisecond);

} // namespace
