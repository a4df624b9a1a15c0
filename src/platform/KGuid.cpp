/*
 * Splits the three integer fields of an identifier into single bytes and tests a whole identifier
 * for zero.
 */
#include "KGuid.h"

#include <algorithm>

// Shifting puts the high byte first whatever the machine's own byte order: 0x12345678 as data1 is
// stored as 12 34 56 78. The casts keep the low eight bits of each shifted value.
K_GUID::K_GUID(unsigned int data1, unsigned short data2, unsigned short data3, unsigned char b0,
               unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4, unsigned char b5,
               unsigned char b6, unsigned char b7)
    : m_bytes{static_cast<std::uint8_t>(data1 >> 24),
              static_cast<std::uint8_t>(data1 >> 16),
              static_cast<std::uint8_t>(data1 >> 8),
              static_cast<std::uint8_t>(data1),
              static_cast<std::uint8_t>(data2 >> 8),
              static_cast<std::uint8_t>(data2),
              static_cast<std::uint8_t>(data3 >> 8),
              static_cast<std::uint8_t>(data3),
              b0,
              b1,
              b2,
              b3,
              b4,
              b5,
              b6,
              b7} {}

bool K_GUID::isNull() const {
    return std::all_of(m_bytes.begin(), m_bytes.end(), [](std::uint8_t b) { return b == 0; });
}
