// How a thread other than the GUI thread waits for the component's teardown, which only the GUI
// thread may run: a latch that the teardown opens, shared by the component and every waiter so
// that a waiter never touches what the teardown destroyed, and a wait bounded on a clock that
// tests replace.
#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <cstdint>

class TeardownClock {
public:
    virtual ~TeardownClock() = default;
    // Monotonic milliseconds.
    virtual std::int64_t nowMs();
    // Waits on the condition, whose mutex the caller holds, for at most ms; true when woken.
    virtual bool wait(QWaitCondition& condition, QMutex& mutex, std::int64_t ms);
};

class TeardownLatch {
public:
    // Marks the teardown done and wakes every waiter.
    void open();
    bool isOpen() const;
    // Waits until the latch opens or limitMs have passed on the clock; answers whether it opened.
    bool waitOpen(TeardownClock& clock, std::int64_t limitMs);

private:
    mutable QMutex m_mutex;
    QWaitCondition m_condition;
    bool m_open = false;
};
