// The stage-box swap of a scene image from a file or the console: any bytes are refused or converted
// in place without touching anything outside the image, and converting twice gives the image back.
#include "MemChecksum.h"
#include "SceneImageSwap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool twoSlots = (data[0] & 1) != 0;
    std::vector<uint8_t> image(data + 1, data + size);
    const std::vector<uint8_t> before = image;
    const int16_t r = mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), twoSlots);
    if (r != 0) {
        if (image != before)
            std::abort(); // a refusal changes nothing
        return 0;
    }
    if (!mem_CheckCheckSumLong(image.data(), kSwapSceneImageSize))
        std::abort();
    if (mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), twoSlots) != 0)
        std::abort();
    // Only the checksum may differ from the input after two conversions.
    if (std::memcmp(image.data(), before.data(), kSwapSceneImageSize - 4) != 0 ||
        std::memcmp(image.data() + kSwapSceneImageSize, before.data() + kSwapSceneImageSize,
                    image.size() - kSwapSceneImageSize) != 0)
        std::abort();
    return 0;
}
