/*
 * Releases a port list from the inside out: the names are reachable only through the array, so
 * they go first.
 */
#include "MPTypes.h"

#include <cstdlib>

namespace DW2Host {

void freePortData(tagMPPORTDATA& data) {
    if (data.ports)
        for (std::uint32_t i = 0; i < data.count; ++i)
            std::free(data.ports[i].name);
    std::free(data.ports);
    data.ports = nullptr;
    data.count = 0;
}

} // namespace DW2Host
