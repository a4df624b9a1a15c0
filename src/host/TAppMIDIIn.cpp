/*
 * Receives the records of one input port and offers each to the attached filters in the order they
 * were attached. Each record is numbered, put in the port's queue, announced to the filters with a
 * status, and then overwritten. One recursive mutex covers both the delivery and changes to the
 * filter list.
 */
#include "TAppMIDIIn.h"

#include "ClientIMPEventQueue.h"
#include "ClientIUnknown.h"
#include "TSystemMIDI.h"

#include <QMutexLocker>

namespace DW2Host {

TAppMIDIIn::TAppMIDIIn() = default;

TAppMIDIIn::~TAppMIDIIn() {
    // The transport goes first: it delivers what is queued and stops its push thread.
    m_transport.reset();
    // Released only now because midiIn, called on the push thread, uses the queue.
    if (m_queue)
        m_queue->Release();
}

bool TAppMIDIIn::openPort(std::uint32_t portId) {
    // The queue and port id are set before the input opens, since midiIn needs both as soon as
    // records arrive.
    m_queue = new ClientIMPEventQueue();
    m_queue->Init_ClientIMPEventQueue();
    m_transport.reset(MIDITransportInstance());
    m_portId = portId;
    return m_transport->openInput(portId, this);
}

void TAppMIDIIn::midiIn(tagMPEVENT* event) {
    QMutexLocker lock(&m_lock);
    if (m_filters.isEmpty())
        return;
    event->portId = m_portId;
    // The counter is shared beyond this port. fetch_add returns the old value, so a record
    // numbered 41 is announced with firstEvent 41 and nextEvent 42.
    event->sequence = ClientIUnknown::s_timeCounter.fetch_add(1);
    event->stamp = 1;
    m_queue->MPQSetEvent(1, event);
    tagMPQSTATUS status;
    status.firstEvent = event->sequence;
    status.nextEvent = event->sequence + 1;
    status.eventCount = 1;
    status.flags = kMPQStatusNewEvents;
    for (IMPEventFilter* filter : m_filters) {
        m_queue->MPQSetFilter(nullptr, nullptr);
        filter->MPOnEvents(m_queue, &status);
    }
    // The stored record's bytes belong to the transport and go away after this call.
    tagMPEVENT empty;
    m_queue->MPQSetEvent(1, &empty);
}

void TAppMIDIIn::attachEventFilter(IMPEventFilter* filter) {
    QMutexLocker lock(&m_lock);
    if (filter && !m_filters.contains(filter))
        m_filters.append(filter);
}

void TAppMIDIIn::detachEventFilter(IMPEventFilter* filter) {
    // Waits for a delivery running on another thread, so once this returns to such a caller the
    // filter is no longer called. That matters because the list holds no reference.
    QMutexLocker lock(&m_lock);
    m_filters.removeOne(filter);
}

bool TAppMIDIIn::hasEventFilter(IMPEventFilter* filter) {
    QMutexLocker lock(&m_lock);
    return m_filters.contains(filter);
}

} // namespace DW2Host
