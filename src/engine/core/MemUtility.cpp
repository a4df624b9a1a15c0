/*
 * Provides byte-level fills, swaps and exchanges, access to a memory's pop-up cancel hook, and the
 * split of a running channel number into module and channel. The functions keep no state here; the
 * hook is stored in the CMixerMemory passed in.
 */
#include "MemUtility.h"

#include "CMixerMemory.h"
#include "MemResult.h"

#include <cstring>

namespace {
// Channels per module: inputs, mixes, matrices, stereo and mono outputs.
constexpr uint16_t kModuleSizes[] = {56, 16, 8, 3, 0, 0, 0, 0};
// 56 + 16 + 8 + 3 = 83 channels, numbered from 0; it must change together with the module sizes.
constexpr uint32_t kLastSelectedChannel = 82;
} // namespace

// The length is in bytes, and an odd last byte stays unwritten. Copying with memcpy lets the
// destination have any alignment.
void mem_Fill16(void* destination, uint32_t length, uint16_t value) {
    auto* p = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i + 2 <= length; i += 2)
        std::memcpy(p + i, &value, 2);
}

void mem_Fill32(void* destination, uint32_t length, uint32_t value) {
    auto* p = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i + 4 <= length; i += 4)
        std::memcpy(p + i, &value, 4);
}

// Swaps through a 64-byte buffer, so 150 bytes go as 64, 64 and 22. The two ranges must not
// overlap.
void mem_Exchange(void* first, void* second, uint32_t length) {
    auto* a = static_cast<uint8_t*>(first);
    auto* b = static_cast<uint8_t*>(second);
    uint8_t chunk[64];
    while (length > 0) {
        const uint32_t n = length < sizeof chunk ? length : sizeof chunk;
        std::memcpy(chunk, a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, chunk, n);
        a += n;
        b += n;
        length -= n;
    }
}

uint16_t mem_EndianSwap16(uint16_t value) {
    return static_cast<uint16_t>((value << 8) | (value >> 8));
}

uint32_t mem_EndianSwap32(uint32_t value) {
    return (value << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

void mem_SetLcdPopupCancelProc(CMixerMemory& memory, int8_t (*proc)()) {
    memory.SetLcdPopupCancelProc(proc);
}

int8_t mem_LcdPopupCancel(CMixerMemory& memory) {
    LcdPopupCancelProc proc = memory.GetLcdPopupCancelProc();
    // Without a registered hook the answer is 0.
    return proc ? proc() : 0;
}

int16_t mem_GetModuleCh(uint32_t channel, uint32_t* module, uint32_t* channelInModule) {
    if (channel > kLastSelectedChannel)
        return kMemOutOfRange;
    uint32_t start = 0;
    for (uint32_t m = 0; m < sizeof kModuleSizes / sizeof kModuleSizes[0]; ++m) {
        // Channel 75 passes the inputs and mixes (start = 72) and gives module 2, channel 3.
        // Modules of size 0 never match.
        if (channel < start + kModuleSizes[m]) {
            if (module)
                *module = m;
            if (channelInModule)
                *channelInModule = channel - start;
            return kMemOk;
        }
        start += kModuleSizes[m];
    }
    return kMemOutOfRange;
}

int32_t mem_GetSendDestNumber(uint32_t, uint32_t) {
    return 0;
}

bool mem_IsSendOnParam(uint32_t, uint32_t) {
    return false;
}
