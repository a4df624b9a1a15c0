#include "EventPusher.h"

#include "CompIMPEventFilter.h"

#include <QMutexLocker>

EventPusher::EventPusher(CompIMPEventFilter* filter) : m_filter(filter) {}

void EventPusher::requestTermination() {
    QMutexLocker locker(&m_lock);
    m_terminate = true;
}

bool EventPusher::isTerminate() const {
    QMutexLocker locker(&m_lock);
    return m_terminate;
}

void EventPusher::requestWakeup() {
    QMutexLocker locker(&m_lock);
    ++m_pendingWakeups;
    m_wakeup.wakeAll();
}

void EventPusher::setSafetyInterval(unsigned long ms) {
    QMutexLocker locker(&m_lock);
    m_safetyIntervalMs = ms;
}

void EventPusher::run() {
    for (;;) {
        {
            QMutexLocker locker(&m_lock);
            if (m_terminate)
                return;
            // A wake-up that came while the last run was delivering is still counted here, so
            // the pusher only sleeps when nothing is waiting for it.
            if (m_pendingWakeups == 0)
                m_wakeup.wait(&m_lock, m_safetyIntervalMs);
            m_pendingWakeups = 0;
            if (m_terminate)
                return;
        }
        m_filter->pushEvents();
    }
}
