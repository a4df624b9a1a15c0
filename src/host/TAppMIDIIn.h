// One open input port: owns the transport that receives the system source, an event queue and the
// ordered list of event filters to which every received event is offered.
#pragma once

#include "HostInterfaces.h"
#include "TMIDITransport.h"

#include <QList>
#include <QRecursiveMutex>

#include <memory>

namespace DW2Host {

class ClientIMPEventQueue;

class TAppMIDIIn : public TMIDIReaderRefConInterface {
public:
    TAppMIDIIn();
    ~TAppMIDIIn() override;

    bool openPort(std::uint32_t portId);
    // Runs on the port's push thread: stamps the event and hands it to every filter in turn.
    void midiIn(tagMPEVENT* event) override;

    void attachEventFilter(IMPEventFilter* filter);
    void detachEventFilter(IMPEventFilter* filter);
    bool hasEventFilter(IMPEventFilter* filter);

    std::uint32_t portId() const { return m_portId; }
    std::uint64_t packetsArrived() const { return m_transport ? m_transport->packetsArrived() : 0; }

private:
    std::uint32_t m_portId = 0;
    std::unique_ptr<TMIDITransport> m_transport;
    QRecursiveMutex m_lock;
    QList<IMPEventFilter*> m_filters; // not referenced
    ClientIMPEventQueue* m_queue = nullptr;
};

} // namespace DW2Host
