/*
 * Carries received bytes from the parser to the reader across two threads. read parses a packet,
 * takeRecord queues each finished record, and the push thread calls doEvent to deliver it. A long
 * record's block passes along with it and is freed once, on delivery or when dropped.
 */
#include "TMIDITransport.h"

#include "TMIDIEventPushThread.h"

#include <cstdlib>

namespace DW2Host {

TMIDITransport::TMIDITransport() : m_parser(*this) {}

TMIDITransport::~TMIDITransport() {
    stopPusherThread();
}

bool TMIDITransport::startPusherThread() {
    if (m_pusher)
        return true;
    m_pusher = std::make_unique<TMIDIEventPushThread>(*this);
    m_pusher->start(QThread::TimeCriticalPriority);
    return true;
}

void TMIDITransport::stopPusherThread() {
    if (!m_pusher)
        return;
    // The thread must have ended before its object is destroyed.
    m_pusher->stop();
    m_pusher.reset();
}

int TMIDITransport::read(std::size_t length, const std::uint8_t* bytes, std::uint64_t packet) {
    // Set before parsing, because takeRecord reads it for each record the packet completes.
    m_packet = packet;
    m_parser.parse(length, bytes);
    return 0;
}

void TMIDITransport::takeRecord(const tagMPEVENT& record) {
    tagMPEVENT numbered = record;
    numbered.arrival = m_packet;
    if (m_pusher && m_pusher->queue(numbered))
        return;
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    if (isLongKind(record.kind))
        std::free(record.data);
}

void TMIDITransport::doEvent(tagMPEVENT* record, bool keepData) {
    // Keeps the start of the block, since free needs that address after data has moved on. For F0
    // 43 F7 the reader sees data at 43. It must copy what it wants to keep.
    std::uint8_t* block = isLongKind(record->kind) ? record->data : nullptr;
    if (block && !keepData)
        record->data = block + 1;
    if (m_reader)
        m_reader->midiIn(record);
    std::free(block);
}

} // namespace DW2Host
