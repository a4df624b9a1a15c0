// A bounded ring of host events between the host's push thread and the component's pusher. It is
// allocated once and never grows: a full ring drops the new event.
#pragma once

#include "MPEvent.h"

#include <QRecursiveMutex>

#include <cstdint>
#include <vector>

class MPEventBuffer {
public:
    static constexpr std::uint64_t kMinimumCapacity = 16;

    // Capacities of 16 or less give 16.
    explicit MPEventBuffer(std::uint64_t capacity);
    virtual ~MPEventBuffer();
    MPEventBuffer(const MPEventBuffer&) = delete;
    MPEventBuffer& operator=(const MPEventBuffer&) = delete;

    // Copies the event into the next free slot; when the ring is full the event is dropped: its
    // data freed, its pointer cleared and its kind set to none. False when dropped.
    bool pushEvent(DW2Host::tagMPEVENT& event);
    // The oldest event; an event of kind none when the ring is empty.
    DW2Host::tagMPEVENT popEvent();
    // Frees the data the event owns, clears its pointer and sets its kind to none.
    static void releaseEvent(DW2Host::tagMPEVENT& event);
    // Pops every event and frees the data each owns.
    void removeAll();

    std::uint64_t readPoint() const;
    std::uint64_t writePoint() const;
    std::uint64_t count() const;
    std::uint64_t capacity() const { return m_capacity; }
    bool isEmpty() const;
    bool isFull() const;
    // Events dropped because the ring was full, since construction; for diagnostics.
    std::uint64_t droppedCount() const;

private:
    std::uint64_t m_readIndex = 0;
    std::uint64_t m_count = 0;
    const std::uint64_t m_capacity;
    std::uint64_t m_dropped = 0;
    mutable QRecursiveMutex m_lock;
    std::vector<DW2Host::tagMPEVENT> m_slots;
};
