/*
 * Supplies the process's real clock, on which the protocol's pauses and waits run, and the default
 * GUI wait and delayed call that other clocks inherit unless they override them.
 */
#include "ProtocolClock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

namespace {

class SystemProtocolClock : public ProtocolClock {
public:
    SystemProtocolClock() { mTimer.start(); }
    std::int64_t nowMs() override { return mTimer.elapsed(); }
    void sleepMs(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
    bool wait(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
              const std::function<bool()>& done) override {
        // A coarse deadline may end a wait up to 5% early; a time-out must not end before its time.
        QDeadlineTimer deadline(timeoutMs < 0 ? 0 : timeoutMs, Qt::PreciseTimer);
        // The condition is tested before the first wait and after each wake-up, so an early signal
        // or a spurious wake-up does no harm. The wait releases the mutex and takes it again
        // before returning, so done runs with it locked.
        while (!done() && !deadline.hasExpired())
            condition.wait(&mutex, deadline);
        return done();
    }

private:
    QElapsedTimer mTimer;
};

} // namespace

std::shared_ptr<ProtocolClock> ProtocolClock::system() {
    // Built at the first call, from which its milliseconds count.
    static const std::shared_ptr<ProtocolClock> clock = std::make_shared<SystemProtocolClock>();
    return clock;
}

bool ProtocolClock::waitForGui(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
                               const std::function<bool()>& done) {
    return wait(condition, mutex, timeoutMs, done);
}

void ProtocolClock::callLater(int milliseconds, QObject* context, std::function<void()> call) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(call));
}
