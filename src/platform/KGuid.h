// The 16-byte interface and class identifier of the COM-style objects. The bytes are held in the
// identifier's textual order (first 32-bit field, then the two 16-bit fields, each most significant
// byte first, then the remaining eight bytes). Only KGuidConversion reads or writes them directly.
#pragma once

#include <array>
#include <cstdint>

class QUuid;

struct K_GUID {
    K_GUID() = default;
    K_GUID(unsigned int data1, unsigned short data2, unsigned short data3, unsigned char b0, unsigned char b1,
           unsigned char b2, unsigned char b3, unsigned char b4, unsigned char b5, unsigned char b6,
           unsigned char b7);

    bool isNull() const;
    friend bool operator==(const K_GUID& a, const K_GUID& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const K_GUID& a, const K_GUID& b) { return !(a == b); }

private:
    friend QUuid toQUuid(const K_GUID& guid);
    friend K_GUID toKGuid(const QUuid& uuid);
    std::array<std::uint8_t, 16> m_bytes{};
};
