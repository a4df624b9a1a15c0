#include "MemChecksum.h"

#include <cstddef>

// The sum has no branch that input could steer, so coverage tracing of its loop tells a fuzz run
// nothing; it cost the runs that check whole images most of their time.
#if defined(__clang__)
#define K9_NO_COVERAGE_TRACING __attribute__((no_sanitize("coverage")))
#else
#define K9_NO_COVERAGE_TRACING
#endif

K9_NO_COVERAGE_TRACING uint32_t mem_CalcCheckSumLong(const uint8_t* image, uint32_t length) {
    const uint32_t words = length / 4;
    if (image == nullptr || words == 0)
        return 0xffffffffu;
    // A sum of big-endian words is the sum of each byte lane, shifted into place once at the end
    // (the shifts are multiplications, so the modular sum stays exact): one addition per byte.
    uint32_t lane0 = 0, lane1 = 0, lane2 = 0, lane3 = 0;
    const uint8_t* p = image;
    const uint8_t* const end = image + 4 * std::size_t(words - 1);
    for (; p != end; p += 4) {
        lane0 += p[0];
        lane1 += p[1];
        lane2 += p[2];
        lane3 += p[3];
    }
    return ~((lane0 << 24) + (lane1 << 16) + (lane2 << 8) + lane3);
}

uint16_t mem_CalcCheckSum(const uint8_t* image, uint32_t length) {
    const uint32_t words = length / 2;
    if (image == nullptr || words == 0)
        return 0xffffu;
    uint16_t sum = 0;
    for (uint32_t i = 0; i + 1 < words; ++i)
        sum = static_cast<uint16_t>(sum + mem_ReadBE16(image + 2 * i));
    return static_cast<uint16_t>(~sum);
}

uint32_t mem_GetCheckSumLong(const uint8_t* image, uint32_t length) {
    const uint32_t words = length / 4;
    if (image == nullptr || words == 0)
        return 0;
    return mem_ReadBE32(image + 4 * (words - 1));
}

void mem_StoreCheckSumLong(uint8_t* image, uint32_t length) {
    const uint32_t words = length / 4;
    if (image == nullptr || words == 0)
        return;
    mem_WriteBE32(image + 4 * (words - 1), mem_CalcCheckSumLong(image, length));
}

bool mem_CheckCheckSumLong(const uint8_t* image, uint32_t length) {
    if (image == nullptr || length < 4)
        return false;
    return mem_GetCheckSumLong(image, length) == mem_CalcCheckSumLong(image, length);
}
