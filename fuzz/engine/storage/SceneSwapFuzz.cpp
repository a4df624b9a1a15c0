// The stage-box swap of a scene image from a file or the console: any bytes are refused or converted
// in place without touching anything outside the image, and converting twice gives the image back.
#include "MemChecksum.h"
#include "SceneImageSwap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool twoSlots = (data[0] & 1) != 0;
    const uint8_t* before = data + 1;
    const std::size_t length = size - 1;
    // The image in a buffer of exactly its size, so that a write or read past it is caught; kept
    // while inputs keep their size (most do), so that a run costs the swap rather than the allocator.
    static std::unique_ptr<uint8_t[]> buffer;
    static std::size_t bufferLength = 0;
    if (!buffer || bufferLength != length) {
        buffer.reset(new uint8_t[length ? length : 1]);
        bufferLength = length;
    }
    uint8_t* image = buffer.get();
    std::memcpy(image, before, length);
    const int16_t r = mem_SwapHAParamsAndIOPatch(image, uint32_t(length), twoSlots);
    if (r != 0) {
        if (std::memcmp(image, before, length) != 0)
            std::abort(); // a refusal changes nothing
        return 0;
    }
    if (!mem_CheckCheckSumLong(image, kSwapSceneImageSize))
        std::abort();
    if (mem_SwapHAParamsAndIOPatch(image, uint32_t(length), twoSlots) != 0)
        std::abort();
    // Only the checksum may differ from the input after two conversions.
    if (std::memcmp(image, before, kSwapSceneImageSize - 4) != 0 ||
        std::memcmp(image + kSwapSceneImageSize, before + kSwapSceneImageSize,
                    length - kSwapSceneImageSize) != 0)
        std::abort();
    return 0;
}
