// The event record that travels between the host and the component, and its kinds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DW2Host {

enum : std::uint32_t {
    kMPEventNone = 0x1,
    kMPEventNRPN = 0x2,
    kMPEventRPN = 0x4,
    kMPEventBankProgram = 0x8,
    kMPEventNoteOff = 0x20,
    kMPEventNoteOn = 0x40,
    kMPEventPolyPressure = 0x80,
    kMPEventControlChange = 0x100,
    kMPEventProgramChange = 0x200,
    kMPEventChannelPressure = 0x400,
    kMPEventPitchBend = 0x800,
    kMPEventSysEx = 0x10000,
    kMPEventSysExContinuation = 0x20000,

    kMPShortKindMask = 0xFFF,
    kMPLongKindMask = 0x3F0000,
    kMPAllKindsMask = kMPShortKindMask | kMPLongKindMask,
};

// Native byte order throughout. For the system-exclusive kinds `data` points at the byte after the
// message's first byte (F0, or the F7 that opens a continuation) and `length` counts from there to
// the end of the message, its closing F7 included. Channel messages carry their data bytes in
// `bytes`, the composite output kinds their four values.
struct tagMPEVENT {
    std::uint32_t kind = kMPEventNone;
    std::uint32_t reserved0 = 0;
    // Where a received message came in: the place of the packet that completed it in the order
    // packets came in; 0 where the system does not count (and in every event made to be sent).
    std::uint64_t arrival = 0;
    std::uint32_t portId = 0;
    std::uint32_t channel = 0;
    std::uint32_t secondaryId = 0;
    std::uint64_t sequence = 0;
    std::uint32_t stamp = 0;
    std::uint32_t length = 0;
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    std::uint8_t* data = nullptr;
    std::uint8_t reserved2[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

constexpr std::size_t kMPEventRecordSize = sizeof(tagMPEVENT);
static_assert(sizeof(void*) != 8 || kMPEventRecordSize == 72, "the event record is 72 bytes on 64-bit hosts");

inline bool isLongKind(std::uint32_t kind) {
    return (kind & kMPLongKindMask) != 0;
}
inline bool isShortKind(std::uint32_t kind) {
    return (kind & kMPShortKindMask) != 0;
}

} // namespace DW2Host
