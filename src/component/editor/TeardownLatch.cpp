/*
 * Lets threads wait a limited time for a flag that, once set, stays set. The flag is set and
 * tested under one mutex, so an opening cannot slip in between a waiter's test and its sleep. Both
 * the deadline and the sleeping go through the clock passed in.
 */
#include "TeardownLatch.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>

std::int64_t TeardownClock::nowMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

bool TeardownClock::wait(QWaitCondition& condition, QMutex& mutex, std::int64_t ms) {
    return condition.wait(&mutex, QDeadlineTimer(ms));
}

void TeardownLatch::open() {
    QMutexLocker lock(&m_mutex);
    m_open = true;
    m_condition.wakeAll();
}

bool TeardownLatch::isOpen() const {
    QMutexLocker lock(&m_mutex);
    return m_open;
}

bool TeardownLatch::waitOpen(TeardownClock& clock, std::int64_t limitMs) {
    QMutexLocker lock(&m_mutex);
    const std::int64_t deadline = clock.nowMs() + limitMs;
    // Wake-ups may come without the latch opening: wait again for what is left.
    while (!m_open) {
        // With a limit of 500 ms, a wake-up after 200 ms leaves 300 ms to wait.
        const std::int64_t left = deadline - clock.nowMs();
        if (left <= 0)
            break;
        clock.wait(m_condition, m_mutex, left);
    }
    return m_open;
}
