// A MIDI thru path: an event filter on one input port that forwards the channel messages it sees
// to a list of output ports.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

#include <QList>

namespace DW2Host {

class ClientIUnknown;

class MIDIThroughFilter : public ComObject<IMPEventFilter> {
public:
    static constexpr std::uint8_t kAllNotesOff = 123;

    MIDIThroughFilter(ClientIUnknown* client, std::uint32_t outputPortId);

    HRESULT MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) override;
    HRESULT MPGetSupportedTimeFormats(std::uint32_t* format1, std::uint32_t* format2,
                                      std::uint32_t* count) override;
    HRESULT MPSetTimeFormat(std::uint32_t format) override;

    void addOutputPortId(std::uint32_t portId) { m_outputPortIds.append(portId); }
    // 0 empties the list; another id is silenced once per occurrence and removed.
    void unsetOutputPortId(std::uint32_t portId);
    // All Notes Off on every channel of the port, or of every listed port for 0.
    HRESULT sendAllNoteOffMsg(std::uint32_t portId);
    const QList<std::uint32_t>& outputPortIds() const { return m_outputPortIds; }

private:
    HRESULT forward(const tagMPEVENT& event);

    QList<std::uint32_t> m_outputPortIds;
    ClientIUnknown* m_client;
};

} // namespace DW2Host
