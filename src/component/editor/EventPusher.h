// The component's delivery thread: woken by the event filter, it hands the buffered console events
// to the memory interface under the memory lock, away from the host's time-critical push thread.
#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <cstdint>

class CompIMPEventFilter;

class EventPusher : public QThread {
    Q_OBJECT
public:
    // The longest the pusher sleeps without a wake-up; a safety net only, since wake-ups are
    // counted and never lost.
    static constexpr unsigned long kSafetyIntervalMs = 5000;

    explicit EventPusher(CompIMPEventFilter* filter);

    void requestTermination();
    bool isTerminate() const;
    // Counts one wake-up and wakes the thread. Takes only the pusher's own short lock.
    void requestWakeup();

    void setSafetyInterval(unsigned long ms);

protected:
    void run() override;

private:
    CompIMPEventFilter* m_filter;
    bool m_terminate = false;
    std::uint64_t m_pendingWakeups = 0;
    unsigned long m_safetyIntervalMs = kSafetyIntervalMs;
    QWaitCondition m_wakeup;
    mutable QMutex m_lock;
};
