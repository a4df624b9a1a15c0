// One open output port: owns the transport that sends to the system destination and turns an
// outgoing event into MIDI bytes, expanding NRPN, RPN and bank-and-program events.
#pragma once

#include "ComTypes.h"
#include "MPEvent.h"
#include "TMIDITransport.h"

#include <memory>

namespace DW2Host {

class TAppMIDIOut {
public:
    bool openPort(std::uint32_t portId);
    HRESULT midiOut(const tagMPEVENT& event);

private:
    bool send(std::uint8_t status, std::uint32_t length, const std::uint8_t* bytes);
    std::unique_ptr<TMIDITransport> m_transport;
};

} // namespace DW2Host
