/*
 * Turns one event into one or more MIDI messages and sends them through the port's transport.
 * midiOut picks the form by the event's kind: system-exclusive data goes out behind its first
 * byte, composite kinds become several messages, and the rest go through the channel message
 * table. The result is success only if each message needed was sent.
 */
#include "TAppMIDIOut.h"

#include "ChannelMessageTypes.h"
#include "TSystemMIDI.h"

namespace DW2Host {

namespace {
constexpr std::uint8_t kSysExContinue = 0xF7;

// Controller numbers of the composite kinds, in the order the four values are sent.
constexpr std::uint8_t kNrpnControllers[4] = {99, 98, 6, 38};
constexpr std::uint8_t kRpnControllers[4] = {101, 100, 6, 38};
constexpr std::uint8_t kBankControllers[2] = {0, 32};

// The channel fills the low four bits of the status: 0xB0 on channel 2 gives 0xB2.
std::uint8_t channelStatus(const ChannelMessageType& type, const tagMPEVENT& event) {
    return static_cast<std::uint8_t>(type.status | (event.channel & 0x0F));
}
} // namespace

bool TAppMIDIOut::openPort(std::uint32_t portId) {
    m_transport.reset(MIDITransportInstance());
    return m_transport->openOutput(portId);
}

bool TAppMIDIOut::send(std::uint8_t status, std::uint32_t length, const std::uint8_t* bytes) {
    // Fails when openPort has not yet made a transport.
    return m_transport && m_transport->outputData(length, bytes, status);
}

HRESULT TAppMIDIOut::midiOut(const tagMPEVENT& event) {
    bool ok = false;
    // Sends each value as a control change of its own and stops at the first failure, leaving ok
    // false. An NRPN with bytes {1, 8, 64, 0} becomes 99=1, 98=8, 6=64, 38=0.
    auto controllers = [&](const std::uint8_t* numbers, int count) {
        for (int i = 0; i < count; ++i) {
            const std::uint8_t pair[2] = {numbers[i], event.bytes[i]};
            ok = send(channelStatus(controlChangeType(), event), 2, pair);
            if (!ok)
                return false;
        }
        return true;
    };
    switch (event.kind) {
    case kMPEventSysEx:
        // The event's data starts after the message's first byte, so that byte is supplied
        // separately as the status.
        ok = send(kSysExStart, event.length, event.data);
        break;
    case kMPEventSysExContinuation:
        ok = send(kSysExContinue, event.length, event.data);
        break;
    case kMPEventNRPN:
        controllers(kNrpnControllers, 4);
        break;
    case kMPEventRPN:
        controllers(kRpnControllers, 4);
        break;
    case kMPEventBankProgram:
        // bytes[0] and bytes[1] are the bank, bytes[2] the program. The program change must come
        // last, as a bank takes effect with the next program change, and it is left out if the
        // bank failed.
        if (controllers(kBankControllers, 2))
            ok = send(channelStatus(programChangeType(), event), 1, &event.bytes[2]);
        break;
    default: {
        const ChannelMessageType* type = channelTypeForKind(event.kind);
        if (!type || (event.kind == kMPEventNoteOn && event.length != 0))
            return kE_FAIL; // unknown kinds, other long kinds, and a note on that claims data
        ok = send(channelStatus(*type, event), type->dataBytes, event.bytes);
        break;
    }
    }
    return ok ? kS_OK : kE_FAIL;
}

} // namespace DW2Host
