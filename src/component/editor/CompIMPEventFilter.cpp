/*
 * Takes batches of events from the host's queue and delivers the system-exclusive ones to the
 * component's port objects from a separate pusher thread. MPOnEvents keeps the events whose port
 * is selected by a registered port object, stores them in the buffer and wakes the pusher;
 * pushEvents later drains that buffer under the memory lock. An event belongs to whoever holds it
 * last: it is released either when it is turned away or after its delivery. m_lock guards the
 * enabled flag and the port list, and is never held while a port object reads.
 */
#include "CompIMPEventFilter.h"

#include "EventPusher.h"
#include "IMemAPI.h"
#include "MPEventBuffer.h"
#include "TInputOutput_Editor.h"

#include <QMutexLocker>

#include <algorithm>

namespace {
// The time formats the component understands: bits 0 to 2.
constexpr std::uint32_t kTimeFormats = 0x7;
constexpr std::uint32_t kPreferredTimeFormat = 2;
} // namespace

CompIMPEventFilter::CompIMPEventFilter(IMemAPI* memAPI) : m_memAPI(memAPI) {}

// Disabling first makes a running pushEvents stop after its current event. Termination is
// requested before the wakeup, so that the woken thread finds the request.
CompIMPEventFilter::~CompIMPEventFilter() {
    setEnable(false);
    if (m_pusher) {
        m_pusher->requestTermination();
        m_pusher->requestWakeup();
        if (!m_pusher->wait(EventPusher::kSafetyIntervalMs)) {
            m_pusher->requestWakeup();
            m_pusher->wait(EventPusher::kSafetyIntervalMs);
        }
    }
    // The pusher goes before the buffer, because its delivery run reads the buffer.
    m_pusher.reset();
    m_buffer.reset();
}

HRESULT CompIMPEventFilter::QueryInterface(const K_GUID&, void**) {
    return kS_OK;
}

std::uint32_t CompIMPEventFilter::AddRef() {
    return 0;
}

std::uint32_t CompIMPEventFilter::Release() {
    return 0;
}

// Repeated calls are harmless: an existing buffer or pusher is kept. The buffer is made before the
// thread starts, since pushEvents returns at once without one.
void CompIMPEventFilter::prepare() {
    QMutexLocker locker(&m_lock);
    if (!m_buffer)
        m_buffer = std::make_unique<MPEventBuffer>(kBufferCapacity);
    if (!m_pusher) {
        m_pusher = std::make_unique<EventPusher>(this);
        m_pusher->start(QThread::HighestPriority);
    }
}

// m_lock is not recursive, so selectedPortId must not call back into a filter method that takes
// it.
bool CompIMPEventFilter::ownsInputPort(std::uint32_t portId) const {
    QMutexLocker locker(&m_lock);
    return std::any_of(m_ports.begin(), m_ports.end(), [portId](TInputOutput_Editor* port) {
        return port && port->selectedPortId(TInputOutput_Editor::kInput) == portId;
    });
}

HRESULT CompIMPEventFilter::MPOnEvents(DW2Host::IMPEventQueue* queue, const DW2Host::tagMPQSTATUS* status) {
    if (!m_memAPI)
        return kE_FAIL;
    {
        // The lock ends with this block: prepare, isEnable and ownsInputPort take it again below
        // and would deadlock otherwise.
        QMutexLocker locker(&m_lock);
        if (!queue || !m_enabled || m_ports.empty() || !status ||
            !(status->flags & DW2Host::kMPQStatusNewEvents))
            return kS_OK;
    }
    if (!m_buffer || !m_pusher)
        prepare();

    std::uint32_t count = 0;
    std::uint32_t more = 0;
    DW2Host::tagMPEVENT event;
    if (queue->MPQGetFirstEvent(&count, &event, &more, kQueueKindMask) != kS_OK || count == 0)
        return kS_OK;
    for (;;) {
        // Asked again for each event, so that disabling from another thread ends the batch. The
        // event already fetched has no other owner and is released here.
        if (!isEnable()) {
            MPEventBuffer::releaseEvent(event);
            break;
        }
        if (ownsInputPort(event.portId)) {
            m_buffer->pushEvent(event);
            m_pusher->requestWakeup();
        } else {
            MPEventBuffer::releaseEvent(event);
        }
        if (more == 0)
            break;
        event = DW2Host::tagMPEVENT{};
        if (queue->MPQGetNextEvent(&count, &event, &more, kQueueKindMask) != kS_OK || count == 0)
            break;
    }
    return kS_OK;
}

HRESULT CompIMPEventFilter::MPGetSupportedTimeFormats(std::uint32_t* format1, std::uint32_t* format2,
                                                      std::uint32_t* count) {
    if (format1)
        *format1 = kPreferredTimeFormat;
    if (format2)
        *format2 = kPreferredTimeFormat;
    if (count)
        *count = kTimeFormats;
    return kS_OK;
}

HRESULT CompIMPEventFilter::MPSetTimeFormat(std::uint32_t format) {
    // One shared bit is enough: 2 and 10 pass (10 & 7 is 2), while 0 and 8 fail.
    return (format & kTimeFormats) ? kS_OK : kE_FAIL;
}

void CompIMPEventFilter::setEnable(bool enable) {
    QMutexLocker locker(&m_lock);
    m_enabled = enable;
    if (!enable && m_buffer)
        m_buffer->removeAll();
}

bool CompIMPEventFilter::isEnable() const {
    QMutexLocker locker(&m_lock);
    return m_enabled;
}

void CompIMPEventFilter::resizePorts(std::size_t count) {
    QMutexLocker locker(&m_lock);
    // New slots start as null. The pointers are borrowed, so shrinking releases nothing.
    m_ports.resize(count, nullptr);
}

std::size_t CompIMPEventFilter::portCount() const {
    QMutexLocker locker(&m_lock);
    return m_ports.size();
}

void CompIMPEventFilter::setPort(std::size_t index, TInputOutput_Editor* port) {
    QMutexLocker locker(&m_lock);
    if (index < m_ports.size())
        m_ports[index] = port;
}

void CompIMPEventFilter::pushEvents() {
    if (!m_buffer || !m_memAPI || !isEnable())
        return;
    // Held for the whole run: MPDisconnect takes the same lock before it clears the ports, and so
    // waits until no delivery is under way.
    m_memAPI->MAPI_lock(true);
    while (!m_buffer->isEmpty() && isEnable()) {
        DW2Host::tagMPEVENT event = m_buffer->popEvent();
        pushEvent(event);
        MPEventBuffer::releaseEvent(event);
    }
    m_memAPI->MAPI_lock(false);
}

void CompIMPEventFilter::pushEvent(const DW2Host::tagMPEVENT& event) {
    if (event.kind != DW2Host::kMPEventSysEx)
        return;
    // Size and slot are read again under m_lock at each step, so the list may change between
    // deliveries. The search goes on after a match: with inputs 5, 7, 5, an event of port 5 is
    // read by the first and third objects.
    for (std::size_t i = 0;; ++i) {
        TInputOutput_Editor* port = nullptr;
        {
            QMutexLocker locker(&m_lock);
            if (i >= m_ports.size())
                return;
            port = m_ports[i];
        }
        if (port && port->selectedPortId(TInputOutput_Editor::kInput) == event.portId)
            port->read(static_cast<int>(event.length), event.data, true, false, event.arrival);
    }
}
