// Records that cross between the host and the component besides the event record: port lists,
// the status handed to event filters, id lists, notification messages, and the modes and
// operation codes of the host's interfaces.
#pragma once

#include "ComTypes.h"
#include "KGuid.h"

#include <cstdint>

namespace DW2Host {

// Result codes of the connection points besides the common ones.
constexpr HRESULT kCONNECT_E_NOCONNECTION = 1965;  // no point for the interface
constexpr HRESULT kCONNECT_E_CANNOTCONNECT = 1976; // the sink does not offer the point's interface

// One port of a port list. The receiver frees `name` with free().
struct tagMPPORTENTRY {
    std::int32_t portId = 0;
    K_GUID uuid;
    unsigned short* name = nullptr; // zero-terminated UTF-16, malloc'd
};

// A port list: count entries in a malloc'd array that the receiver frees with free().
struct tagMPPORTDATA {
    std::uint32_t count = 0;
    tagMPPORTENTRY* ports = nullptr;
};

// Frees the names and the array of a port list handed out by the host, and empties it.
void freePortData(tagMPPORTDATA& data);

// What an event filter is told with each event.
struct tagMPQSTATUS {
    std::uint64_t firstEvent = 0;
    std::uint64_t nextEvent = 0;
    std::uint64_t eventCount = 0;
    std::uint32_t flags = 0;
};
constexpr std::uint32_t kMPQStatusNewEvents = 0x40;

struct tagMPIDLIST {
    std::uint32_t count = 0;
    const std::uint32_t* ids = nullptr;
};

// A notification to the host's notify sinks.
struct tagMPMSG {
    K_GUID id;
    std::uint32_t param1 = 0;
    std::uint32_t param2 = 0;
    void* data = nullptr;
};

enum _MPASYNC_MODE : std::uint32_t {
    kMPAsyncNone = 0,
    kMPAsyncSend = 1, // bit 0: send the event now
};

enum _MPINITIALISE_MODE : std::uint32_t {
    kMPInitialiseDefault = 0,
};

enum EIMPPortUsageOp : std::int32_t {
    kPortUsageRemove = 0,
    kPortUsageAdd = 1,
    kPortUsageRename = 2,
    kPortUsageMove = 3,
};

struct CONNECTDATA {
    IUnknown* sink = nullptr;
    std::uint32_t cookie = 0;
};

} // namespace DW2Host
