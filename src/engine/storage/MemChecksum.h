#pragma once
// Checksums of data images: the bitwise NOT of the sum of the big-endian words before the last,
// which holds the checksum itself.

#include <cstdint>

// The 32-bit checksum over `length` bytes (rounded down to a multiple of 4; at least 4). The
// value is returned as a number; mem_StoreCheckSumLong puts it into the image big-endian.
uint32_t mem_CalcCheckSumLong(const uint8_t* image, uint32_t length);
// The 16-bit twin over `length` bytes (rounded down to even; at least 2).
uint16_t mem_CalcCheckSum(const uint8_t* image, uint32_t length);

// The last 32-bit word of an image of `length` bytes (rounded down to a multiple of 4).
uint32_t mem_GetCheckSumLong(const uint8_t* image, uint32_t length);
// Renews the last 32-bit word of an image of `length` bytes with its checksum.
void mem_StoreCheckSumLong(uint8_t* image, uint32_t length);
// Whether the last 32-bit word of the image holds its checksum.
bool mem_CheckCheckSumLong(const uint8_t* image, uint32_t length);

// Big-endian access to image bytes.
inline uint16_t mem_ReadBE16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t mem_ReadBE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void mem_WriteBE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void mem_WriteBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
