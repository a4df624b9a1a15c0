// The transport bound to the process's MIDI system: its input half receives one system source and
// feeds the parser, its output half sends to one system destination, cutting long messages into
// packets of at most 4096 bytes with a pause of 100 ms between them.
#pragma once

#include "MidiSystem.h"
#include "PacingClock.h"
#include "TMIDITransport.h"

#include <memory>

namespace DW2Host {

class TSystemMIDI : public TMIDITransport {
public:
    static constexpr std::int64_t kPacketPauseMs = 100;

    TSystemMIDI();
    ~TSystemMIDI() override;

    // Port ids are 1-based positions in the system's list of sources or destinations.
    bool openInput(std::uint32_t portId, TMIDIReaderRefConInterface* reader) override;
    void closeInput() override;
    bool openOutput(std::uint32_t portId) override;
    void closeOutput() override;
    bool outputData(std::uint32_t length, const std::uint8_t* bytes, std::uint8_t status) override;
    std::uint64_t packetsArrived() const override;

private:
    void pause();

    std::shared_ptr<k9::platform::MidiSystem> m_system;
    std::unique_ptr<k9::platform::MidiInputConnection> m_input;
    std::unique_ptr<k9::platform::MidiOutputConnection> m_output;
    std::shared_ptr<PacingClock> m_clock;
};

// A new transport with an idle parser; the caller owns it.
TMIDITransport* MIDITransportInstance();

} // namespace DW2Host
