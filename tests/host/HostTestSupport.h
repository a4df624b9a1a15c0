// Helpers shared by the host's tests.
#pragma once

#include "MPEvent.h"
#include "PacingClock.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace hosttest {

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A clock that only moves when slept on, and remembers every sleep.
class FakePacingClock : public DW2Host::PacingClock {
public:
    std::int64_t nowMs() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void sleepMs(std::int64_t ms) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sleeps.push_back(ms);
        m_now += ms;
    }
    std::vector<std::int64_t> sleeps() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sleeps;
    }
    // Back to the start: no time passed, no sleeps.
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = 0;
        m_sleeps.clear();
    }

private:
    std::mutex m_mutex;
    std::int64_t m_now = 0;
    std::vector<std::int64_t> m_sleeps;
};

// A copy of one event record that owns its system-exclusive bytes.
struct RecordedEvent {
    std::uint32_t kind = 0;
    std::uint32_t portId = 0;
    std::uint32_t channel = 0;
    std::uint64_t sequence = 0;
    std::uint64_t arrival = 0;
    std::uint32_t stamp = 0;
    std::uint32_t length = 0;
    QByteArray bytes; // the four data bytes
    QByteArray data;  // the system-exclusive bytes after the first one

    static RecordedEvent from(const DW2Host::tagMPEVENT& e) {
        RecordedEvent r;
        r.kind = e.kind;
        r.portId = e.portId;
        r.channel = e.channel;
        r.sequence = e.sequence;
        r.arrival = e.arrival;
        r.stamp = e.stamp;
        r.length = e.length;
        r.bytes = QByteArray(reinterpret_cast<const char*>(e.bytes), 4);
        if (DW2Host::isLongKind(e.kind) && e.data)
            r.data = QByteArray(reinterpret_cast<const char*>(e.data), static_cast<int>(e.length));
        return r;
    }
};

// Collects records from any thread; waitFor blocks until enough arrived (the timeout is a safety net).
class EventLog {
public:
    void add(const DW2Host::tagMPEVENT& e) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(RecordedEvent::from(e));
        }
        m_changed.notify_all();
    }
    bool waitFor(std::size_t count, int timeoutMs = 10000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_events.size() >= count; });
    }
    std::vector<RecordedEvent> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<RecordedEvent> m_events;
};

// A one-shot gate: threads wait until it opens.
class Gate {
public:
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace hosttest
