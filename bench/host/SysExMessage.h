#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A system exclusive message of `total` bytes, start and end included, as the console sends them.
inline std::vector<std::uint8_t> sysex(std::size_t total) {
    std::vector<std::uint8_t> m(total, 0x11);
    m.front() = 0xF0;
    m[1] = 0x7D;
    m.back() = 0xF7;
    return m;
}
