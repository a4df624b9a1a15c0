/*
 * Holds the process-wide pacing clock behind a mutex and hands it out as a shared pointer, so a
 * caller keeps its clock alive even after another one is installed.
 */
#include "PacingClock.h"

#include "HostUtilities.h"

#include <QElapsedTimer>

#include <mutex>

namespace DW2Host {

namespace {
class SystemPacingClock : public PacingClock {
public:
    // Times count from construction, so values from two different clocks cannot be compared.
    SystemPacingClock() { m_timer.start(); }
    std::int64_t nowMs() override { return m_timer.elapsed(); }
    void sleepMs(std::int64_t milliseconds) override { DW2Host_NS_Utilities::milisecondDelay(milliseconds); }

private:
    QElapsedTimer m_timer;
};

std::mutex clockMutex;
// Created on first use; callers must hold clockMutex, because the returned reference is the shared
// slot itself.
std::shared_ptr<PacingClock>& currentClock() {
    static std::shared_ptr<PacingClock> clock = std::make_shared<SystemPacingClock>();
    return clock;
}
} // namespace

std::shared_ptr<PacingClock> pacingClock() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return currentClock();
}

void setPacingClock(std::shared_ptr<PacingClock> clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    currentClock() = clock ? std::move(clock) : std::make_shared<SystemPacingClock>();
}

} // namespace DW2Host
