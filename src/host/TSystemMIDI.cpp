/*
 * Connects a transport to one MIDI source and one MIDI destination. Arriving packets go from the
 * system's callback into read(), and outgoing messages are cut into paced packets by outputData().
 * Opening either half also stores the system in m_system, which shares its ownership while the
 * connections exist. The pusher thread starts before the input opens and stops after it closes.
 */
#include "TSystemMIDI.h"

#include "MIDIClient.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace DW2Host {

using k9::platform::kMaxMidiPacket;
using k9::platform::MidiDirection;

TSystemMIDI::TSystemMIDI() : m_clock(pacingClock()) {}

TSystemMIDI::~TSystemMIDI() {
    closeInput();
    closeOutput();
}

bool TSystemMIDI::openInput(std::uint32_t portId, TMIDIReaderRefConInterface* reader) {
    std::shared_ptr<k9::platform::MidiSystem> system = m_client;
    if (!system || m_input)
        return false;
    if (portId == 0 || portId > static_cast<std::uint32_t>(system->endpointCount(MidiDirection::Input)))
        return false;
    m_system = system;
    m_reader = reader;
    // The thread starts first because a packet may arrive as soon as the source is open; a failed
    // open goes through closeInput(), which stops the thread again.
    startPusherThread();
    m_input = system->openInput(static_cast<int>(portId - 1),
                                [this](const std::uint8_t* bytes, std::size_t length, std::uint64_t packet) {
                                    read(length, bytes, packet);
                                });
    if (!m_input) {
        closeInput();
        return false;
    }
    return true;
}

std::uint64_t TSystemMIDI::packetsArrived() const {
    return m_input ? m_input->arrivedPackets() : 0;
}

void TSystemMIDI::closeInput() {
    m_input.reset(); // no packet arrives after this
    stopPusherThread();
}

bool TSystemMIDI::openOutput(std::uint32_t portId) {
    std::shared_ptr<k9::platform::MidiSystem> system = m_client;
    if (!system)
        return false;
    if (portId == 0 || portId > static_cast<std::uint32_t>(system->endpointCount(MidiDirection::Output)))
        return false;
    m_system = system;
    m_output = system->openOutput(static_cast<int>(portId - 1));
    return static_cast<bool>(m_output);
}

void TSystemMIDI::closeOutput() {
    m_output.reset();
}

bool TSystemMIDI::outputData(std::uint32_t length, const std::uint8_t* bytes, std::uint8_t status) {
    if (!m_output)
        return false;
    std::size_t total = length + (status != 0 ? 1u : 0u);
    if (total == 0 || (length > 0 && !bytes))
        return false;
    std::array<std::uint8_t, kMaxMidiPacket> packet;
    bool first = true;
    for (;;) {
        // With status 0xF0 and 5000 bytes the total is 5001: the first packet holds the status and
        // 4095 bytes, the second, after the pause, the last 905.
        const std::size_t chunk = std::min(total, kMaxMidiPacket);
        std::size_t fill = 0;
        if (first && status != 0)
            packet[fill++] = status;
        // A message of status alone may come with null bytes, so nothing is copied then.
        if (chunk > fill) {
            std::memcpy(packet.data() + fill, bytes, chunk - fill);
            bytes += chunk - fill;
        }
        const bool sent = m_output->send(packet.data(), chunk);
        total -= chunk;
        if (total == 0 || !sent)
            return sent;
        first = false;
        pause();
    }
}

void TSystemMIDI::pause() {
    const std::int64_t start = m_clock->nowMs();
    // A sleep that ends early is followed by another for the rest of the time.
    for (std::int64_t elapsed = 0; elapsed < kPacketPauseMs; elapsed = m_clock->nowMs() - start)
        m_clock->sleepMs(kPacketPauseMs - elapsed);
}

TMIDITransport* MIDITransportInstance() {
    return new TSystemMIDI();
}

} // namespace DW2Host
