/*
 * Keeps the ring as a read index plus a count and derives the write point from both, so full and
 * empty stay distinct although the two points coincide in either case. Ownership of an event's
 * data travels with the event: a successful push leaves it to the ring, and a pop passes it to the
 * caller. One lock guards the indices, the slots and the drop counter.
 */
#include "MPEventBuffer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstdlib>

MPEventBuffer::MPEventBuffer(std::uint64_t capacity)
    : m_capacity(std::max(capacity, kMinimumCapacity)), m_slots(m_capacity) {}

MPEventBuffer::~MPEventBuffer() {
    removeAll();
}

bool MPEventBuffer::pushEvent(DW2Host::tagMPEVENT& event) {
    QMutexLocker locker(&m_lock);
    if (m_count >= m_capacity) {
        ++m_dropped;
        releaseEvent(event);
        return false;
    }
    // With capacity 16, read index 14 and count 3 the event goes into slot 17 % 16 = 1.
    m_slots[(m_readIndex + m_count) % m_capacity] = event;
    ++m_count;
    return true;
}

DW2Host::tagMPEVENT MPEventBuffer::popEvent() {
    QMutexLocker locker(&m_lock);
    if (m_count == 0)
        return DW2Host::tagMPEVENT{};
    DW2Host::tagMPEVENT event = m_slots[m_readIndex];
    // The returned copy now owns the data; clearing the slot's pointer keeps a single owner.
    m_slots[m_readIndex].data = nullptr;
    m_readIndex = (m_readIndex + 1) % m_capacity;
    --m_count;
    return event;
}

void MPEventBuffer::releaseEvent(DW2Host::tagMPEVENT& event) {
    if (DW2Host::isLongKind(event.kind) && event.data)
        std::free(event.data);
    event.data = nullptr;
    event.kind = DW2Host::kMPEventNone;
}

void MPEventBuffer::removeAll() {
    // popEvent takes the same lock again while it is held here, which is why the mutex must be
    // recursive.
    QMutexLocker locker(&m_lock);
    while (m_count > 0) {
        DW2Host::tagMPEVENT event = popEvent();
        releaseEvent(event);
    }
}

std::uint64_t MPEventBuffer::readPoint() const {
    QMutexLocker locker(&m_lock);
    return m_readIndex;
}

std::uint64_t MPEventBuffer::writePoint() const {
    QMutexLocker locker(&m_lock);
    return (m_readIndex + m_count) % m_capacity;
}

std::uint64_t MPEventBuffer::count() const {
    QMutexLocker locker(&m_lock);
    return m_count;
}

bool MPEventBuffer::isEmpty() const {
    QMutexLocker locker(&m_lock);
    return m_count == 0;
}

bool MPEventBuffer::isFull() const {
    QMutexLocker locker(&m_lock);
    return m_count >= m_capacity;
}

std::uint64_t MPEventBuffer::droppedCount() const {
    QMutexLocker locker(&m_lock);
    return m_dropped;
}
