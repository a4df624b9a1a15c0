#pragma once

#include "IMemAPI.h"

#include <cstdint>

// What MAPI_getLibInfo tells of a library: its entry numbers and the size of one entry image.
// A stored block fills only the number of its parts (lastEntry) and the size.
struct IMemAPI::TLibData {
    std::uint16_t firstEntry = 0;
    std::uint16_t lastEntry = 0;
    std::uint16_t lastReadOnly = 0;
    std::uint32_t dataSize = 0;
};
