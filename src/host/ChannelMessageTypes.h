// The seven MIDI channel messages: their event kind, status nibble and number of data bytes.
#pragma once

#include "MPEvent.h"

#include <cstdint>

namespace DW2Host {

// The status byte that opens a system exclusive message.
constexpr std::uint8_t kSysExStart = 0xF0;

struct ChannelMessageType {
    std::uint32_t kind;
    std::uint8_t status; // high nibble; the channel goes into the low one
    std::uint8_t dataBytes;
};

constexpr ChannelMessageType kChannelMessageTypes[] = {
    {kMPEventNoteOff, 0x80, 2},       {kMPEventNoteOn, 0x90, 2},        {kMPEventPolyPressure, 0xA0, 2},
    {kMPEventControlChange, 0xB0, 2}, {kMPEventProgramChange, 0xC0, 1}, {kMPEventChannelPressure, 0xD0, 1},
    {kMPEventPitchBend, 0xE0, 2},
};

// Null for a byte that is not a channel status byte.
inline const ChannelMessageType* channelTypeForStatus(std::uint8_t status) {
    if (status < 0x80 || status >= 0xF0)
        return nullptr;
    return &kChannelMessageTypes[(status >> 4) - 0x8];
}

// Null for a kind that is not a channel message.
inline const ChannelMessageType* channelTypeForKind(std::uint32_t kind) {
    for (const ChannelMessageType& type : kChannelMessageTypes)
        if (type.kind == kind)
            return &type;
    return nullptr;
}

inline const ChannelMessageType& controlChangeType() {
    return *channelTypeForKind(kMPEventControlChange);
}
inline const ChannelMessageType& programChangeType() {
    return *channelTypeForKind(kMPEventProgramChange);
}

} // namespace DW2Host
