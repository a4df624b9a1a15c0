/*
 * Moves bytes through a fixed ring, copying in up to two pieces when a transfer wraps at the end
 * of the storage. The shared count changes only after the bytes are copied.
 */
#include "CircularBuffer.h"

#include "Interlocked.h"

#include <algorithm>
#include <cstring>

namespace DW2Host {

CircularBuffer::CircularBuffer(std::size_t capacity, bool recursiveLock)
    : m_storage(new std::uint8_t[capacity]), m_capacity(capacity),
      m_lock(recursiveLock ? QMutex::Recursive : QMutex::NonRecursive) {}

// Adding 0 reads the count through the same interlocked call that changes it; that call takes a
// writable pointer, hence the const_cast.
std::size_t CircularBuffer::avail() const {
    return static_cast<std::size_t>(InterlockedAdd(const_cast<std::int32_t*>(&m_count), 0));
}

std::size_t CircularBuffer::write(const void* source, std::size_t n) {
    const std::size_t total = std::min(n, space());
    const auto* from = static_cast<const std::uint8_t*>(source);
    std::size_t done = 0;
    while (done < total) {
        // With capacity 8 and write position 6, 5 bytes go as 2 at the end and 3 at the start.
        const std::size_t piece = std::min(total - done, m_capacity - m_writePos);
        std::memcpy(m_storage.get() + m_writePos, from + done, piece);
        m_writePos = (m_writePos + piece) % m_capacity;
        done += piece;
    }
    InterlockedAdd(&m_count, static_cast<std::int32_t>(total));
    return total;
}

std::size_t CircularBuffer::read(void* destination, std::size_t n) {
    const std::size_t total = std::min(n, avail());
    auto* to = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < total) {
        const std::size_t piece = std::min(total - done, m_capacity - m_readPos);
        if (to)
            std::memcpy(to + done, m_storage.get() + m_readPos, piece);
        m_readPos = (m_readPos + piece) % m_capacity;
        done += piece;
    }
    InterlockedAdd(&m_count, -static_cast<std::int32_t>(total));
    return total;
}

} // namespace DW2Host
