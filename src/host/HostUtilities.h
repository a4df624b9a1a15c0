// Small helpers shared by the host's objects.
#pragma once

#include "KGuid.h"

#include <QString>

#include <cstdint>

namespace DW2Host {

// A malloc'd zero-terminated copy of a UTF-16 text that the receiver frees with free(); a null
// text gives an empty string; null when the allocation fails.
unsigned short* CreateOLEString(const unsigned short* text);
unsigned short* CreateOLEString(const QString& text);

inline bool IsEqualIID(const K_GUID& a, const K_GUID& b) {
    return a == b;
}

} // namespace DW2Host

namespace DW2Host_NS_Utilities {
void milisecondDelay(std::int64_t milliseconds);
} // namespace DW2Host_NS_Utilities
