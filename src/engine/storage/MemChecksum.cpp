#include "MemChecksum.h"

uint32_t mem_CalcCheckSumLong(const uint8_t* image, uint32_t length) {
    const uint32_t words = length / 4;
    if (image == nullptr || words == 0)
        return 0xffffffffu;
    // Four words at a time: the sum is plain modular addition, so the order does not matter.
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const uint32_t n = words - 1;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint8_t* p = image + 4 * i;
        s0 += mem_ReadBE32(p);
        s1 += mem_ReadBE32(p + 4);
        s2 += mem_ReadBE32(p + 8);
        s3 += mem_ReadBE32(p + 12);
    }
    for (; i < n; ++i)
        s0 += mem_ReadBE32(image + 4 * i);
    return ~(s0 + s1 + s2 + s3);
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
