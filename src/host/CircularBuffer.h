// A byte ring of fixed capacity. Its operations take no lock; users hold lock() around every access.
#pragma once

#include <QMutex>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace DW2Host {

class CircularBuffer {
public:
    CircularBuffer(std::size_t capacity, bool recursiveLock);
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    std::size_t avail() const;
    std::size_t size() const { return m_capacity; }
    std::size_t space() const { return m_capacity - avail(); }

    // Copies in at most space() bytes; answers how many.
    std::size_t write(const void* source, std::size_t n);
    // Takes out at most avail() bytes; a null destination discards them; answers how many.
    std::size_t read(void* destination, std::size_t n);

    QMutex& lock() { return m_lock; }

private:
    std::size_t m_writePos = 0;
    std::size_t m_readPos = 0;
    std::int32_t m_count = 0;
    std::unique_ptr<std::uint8_t[]> m_storage;
    std::size_t m_capacity;
    QMutex m_lock;
};

} // namespace DW2Host
