#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QMutex;
class QObject;
class QWaitCondition;

// Time as the console protocol sees it: the throttle's clock and pause and the waits for the
// console's answers. Tests install one whose time moves only when told.
class ProtocolClock {
public:
    virtual ~ProtocolClock() = default;
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(int milliseconds) = 0;
    // Waits on the condition (mutex locked by the caller) until done answers true or the time-out
    // runs out; answers done().
    virtual bool wait(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
                      const std::function<bool()>& done) = 0;
    // The same for a wait on the GUI thread rather than on the console: a clock that ends waits
    // early once the link falls quiet must not end this one for that reason. By default wait.
    virtual bool waitForGui(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
                            const std::function<bool()>& done);

    // Runs call on context's thread once milliseconds of this clock have passed (never when context
    // has gone); by default on a timer of the event loop.
    virtual void callLater(int milliseconds, QObject* context, std::function<void()> call);

    // The process's real clock.
    static std::shared_ptr<ProtocolClock> system();
};
