// Decoding speed of compressed data (bytes produced per second).
#include "CLH5Decomp.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Times CLH5Decomp on packed files read whole from the directory K9RX_LH5_VECTORS. A file that
// cannot be opened gives an empty vector here, not an error.
std::vector<uint8_t> ReadVector(const char* name) {
    std::ifstream in(std::string(K9RX_LH5_VECTORS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_Lh5Decomp(benchmark::State& state, const char* name) {
    const std::vector<uint8_t> packed = ReadVector(name);
    std::vector<uint8_t> out(1 << 16);
    // One decoder and one 64 KiB output buffer serve all iterations, so neither is set up inside
    // the timed loop.
    CLH5Decomp decoder;
    int64_t bytes = 0;
    for (auto _ : state) {
        const int32_t n = decoder.Lh5Decomp(packed.data(), packed.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        // Adds up the decoder's return value, so the rate refers to unpacked output, not to packed
        // input.
        bytes += n;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK_CAPTURE(BM_Lh5Decomp, text, "text.lh5");
BENCHMARK_CAPTURE(BM_Lh5Decomp, mixed, "mixed.lh5");
BENCHMARK_CAPTURE(BM_Lh5Decomp, random, "random.lh5");
BENCHMARK_CAPTURE(BM_Lh5Decomp, many_blocks, "many_blocks.lh5");

} // namespace
