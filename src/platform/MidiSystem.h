// The operating system's MIDI services as the host needs them: one client per process with a
// snapshot of sources and destinations taken when it opens, their device and endpoint names, inputs
// whose packets arrive on a thread of the layer, and outputs that send one packet at a time.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace k9::platform {

enum class MidiDirection { Input = 0, Output = 1 };

// The largest packet an output sends at once.
constexpr std::size_t kMaxMidiPacket = 4096;

// Receives one packet on the layer's thread; it must not block. packet is its place in the order
// packets came in (greater for a later one; a system may count other inputs' packets too), 0 where
// the system does not count.
using MidiPacketHandler =
    std::function<void(const std::uint8_t* bytes, std::size_t length, std::uint64_t packet)>;

// An open input: destroying it disconnects the source; no packet is delivered after the destructor.
class MidiInputConnection {
public:
    virtual ~MidiInputConnection() = default;
    // Packets come in so far, handed on or still waiting at the system: a packet handed on later
    // with a greater place came in after this was read. 0 where the system does not count.
    virtual std::uint64_t arrivedPackets() const { return 0; }
};

class MidiOutputConnection {
public:
    virtual ~MidiOutputConnection() = default;
    // Sends one packet of 1 to kMaxMidiPacket bytes at once; false when it could not be sent.
    virtual bool send(const std::uint8_t* bytes, std::size_t length) = 0;
};

class MidiSystem {
public:
    virtual ~MidiSystem() = default;

    // Sources for input, destinations for output, as seen when the client opened.
    virtual int endpointCount(MidiDirection direction) const = 0;
    // A null text when the endpoint or its device has no name.
    virtual QString deviceName(MidiDirection direction, int index) const = 0;
    virtual QString endpointName(MidiDirection direction, int index) const = 0;

    // Null when the index names no endpoint or the connection cannot be made.
    virtual std::unique_ptr<MidiInputConnection> openInput(int index, MidiPacketHandler handler) = 0;
    virtual std::unique_ptr<MidiOutputConnection> openOutput(int index) = 0;

    // The text that identifies an endpoint across runs: the device name, a space and the endpoint
    // name without the device name's own prefix; empty for an index without an endpoint.
    QString identifier(MidiDirection direction, int index) const;
};

} // namespace k9::platform
