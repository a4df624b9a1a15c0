#pragma once

#include <cstdint>

// The component's port object as the memory interface sees it: where outgoing messages go.
class TMIDIProxyInOut {
public:
    virtual ~TMIDIProxyInOut() = default;
    // Sends one complete message; false when it could not be handed on.
    virtual bool write(int length, const unsigned char* bytes) = 0;
    // Whether the messages go over a DIN cable, one byte every 320 us. A port that cannot tell
    // says yes: a crossing taken for one needlessly costs a question, one missed leaves the two apart.
    virtual bool dinLink() const { return true; }
    // The order messages come in: how many packets have reached the port so far (handed on or still
    // waiting), and the place in that count of the packet being handed on now. A message handed on
    // reached the port before a message sent when packetsArrived() said as much or more. 0 where the
    // port cannot tell.
    virtual std::uint64_t packetsArrived() const { return 0; }
    virtual std::uint64_t packetInHand() const { return 0; }
};
