// Converting a scene image between the stage-box layouts, as a file or the console hands one over,
// and the checksum it renews.
#include "MemChecksum.h"
#include "SceneImageSwap.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<uint8_t> sceneImage() {
    std::vector<uint8_t> image(kSwapSceneImageSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7);
    mem_WriteBE16(image.data() + 16, kSwapSceneVersion);
    return image;
}

void BM_SceneImageSwap(benchmark::State& state) {
    std::vector<uint8_t> image = sceneImage();
    const bool twoSlots = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), twoSlots));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneImageSwap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneImageChecksum(benchmark::State& state) {
    const std::vector<uint8_t> image = sceneImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(mem_CalcCheckSumLong(image.data(), uint32_t(image.size())));
}
BENCHMARK(BM_SceneImageChecksum)->Unit(benchmark::kMicrosecond);

} // namespace
