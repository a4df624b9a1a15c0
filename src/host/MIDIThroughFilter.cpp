/*
 * Drains an event queue and sends each channel message on to the listed output ports through the
 * client. MPOnEvents fetches the events and releases the bytes of long ones, while forward makes
 * one copy per output port. Taking a port off the list by its id first sends All Notes Off to it,
 * so that notes already passed through do not hang.
 */
#include "MIDIThroughFilter.h"

#include "ClientIUnknown.h"

#include <cstdlib>

namespace DW2Host {

MIDIThroughFilter::MIDIThroughFilter(ClientIUnknown* client, std::uint32_t outputPortId)
    : ComObject(nullptr, IID_IMPEventFilter()), m_outputPortIds{outputPortId}, m_client(client) {}

HRESULT MIDIThroughFilter::forward(const tagMPEVENT& event) {
    HRESULT result = kS_OK;
    if (!isShortKind(event.kind))
        return result; // system-exclusive messages are not passed through
    // A failure on one port is remembered but does not keep the event from the remaining ports.
    for (std::uint32_t portId : m_outputPortIds) {
        tagMPEVENT copy = event;
        copy.portId = portId;
        if (m_client->midiOutDispatch(copy, kMPAsyncSend) != kS_OK)
            result = kE_FAIL;
    }
    return result;
}

HRESULT MIDIThroughFilter::MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS*) {
    if (!queue)
        return kE_FAIL;
    HRESULT result = kS_OK;
    std::uint32_t count = 0;
    std::uint32_t more = 0;
    tagMPEVENT event;
    HRESULT r = queue->MPQGetFirstEvent(&count, &event, &more, kMPAllKindsMask);
    for (;;) {
        // Ends the loop without touching the result, which reports only failures to forward.
        if (r == kE_FAIL)
            break;
        if (count > 0) {
            if (forward(event) != kS_OK)
                result = kE_FAIL;
            // The bytes of a long event are released here although forward skips such events;
            // otherwise each system-exclusive message would leak.
            if (isLongKind(event.kind))
                std::free(event.data);
        }
        if (more == 0)
            break;
        r = queue->MPQGetNextEvent(&count, &event, &more, kMPAllKindsMask);
    }
    return result;
}

HRESULT MIDIThroughFilter::MPGetSupportedTimeFormats(std::uint32_t*, std::uint32_t*, std::uint32_t*) {
    return kS_OK;
}

HRESULT MIDIThroughFilter::MPSetTimeFormat(std::uint32_t) {
    return kS_OK;
}

void MIDIThroughFilter::unsetOutputPortId(std::uint32_t portId) {
    if (portId == 0) {
        m_outputPortIds.clear();
        return;
    }
    // Runs from the end so that removeAt shifts only entries already visited: removing 5 from {5,
    // 7, 5} visits indexes 2, 1 and 0 and leaves {7}.
    for (int i = m_outputPortIds.size() - 1; i >= 0; --i) {
        if (m_outputPortIds[i] == portId) {
            sendAllNoteOffMsg(portId);
            m_outputPortIds.removeAt(i);
        }
    }
}

HRESULT MIDIThroughFilter::sendAllNoteOffMsg(std::uint32_t portId) {
    HRESULT result = kS_OK;
    const QList<std::uint32_t> ports = portId != 0 ? QList<std::uint32_t>{portId} : m_outputPortIds;
    for (std::uint32_t port : ports) {
        // Sends 16 messages per port, one for each channel from 0 to 15, and carries on after a
        // failure.
        for (std::uint32_t channel = 0; channel < 16; ++channel) {
            tagMPEVENT event;
            event.kind = kMPEventControlChange;
            event.portId = port;
            event.channel = channel;
            event.bytes[0] = kAllNotesOff;
            event.bytes[1] = 0;
            if (m_client->midiOutDispatch(event, kMPAsyncSend) != kS_OK)
                result = kE_FAIL;
        }
    }
    return result;
}

} // namespace DW2Host
