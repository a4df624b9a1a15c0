/*
 * Copies UTF-16 text into malloc memory and offers a sleep in milliseconds. Both CreateOLEString
 * overloads only find the length; copyUnits does the rest.
 */
#include "HostUtilities.h"

#include <QThread>

#include <cstdlib>
#include <cstring>

namespace DW2Host {

namespace {
unsigned short* copyUnits(const unsigned short* units, std::size_t count) {
    auto* copy = static_cast<unsigned short*>(std::malloc((count + 1) * sizeof(unsigned short)));
    if (!copy)
        return nullptr;
    // With a null text count is 0, and memcpy must not be given a null source.
    if (count > 0)
        std::memcpy(copy, units, count * sizeof(unsigned short));
    copy[count] = 0;
    return copy;
}
} // namespace

unsigned short* CreateOLEString(const unsigned short* text) {
    std::size_t count = 0;
    if (text)
        while (text[count] != 0)
            ++count;
    return copyUnits(text, count);
}

unsigned short* CreateOLEString(const QString& text) {
    return copyUnits(text.utf16(), static_cast<std::size_t>(text.size()));
}

} // namespace DW2Host

namespace DW2Host_NS_Utilities {
void milisecondDelay(std::int64_t milliseconds) {
    // A negative value would turn into a huge unsigned wait.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
} // namespace DW2Host_NS_Utilities
