// The clock and sleeper behind the pause between the packets of a long outgoing message. Tests
// install one that advances on sleep instead of waiting.
#pragma once

#include <cstdint>
#include <memory>

namespace DW2Host {

class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(std::int64_t milliseconds) = 0;
};

// The clock that transports made from now on use; the default one measures real time.
std::shared_ptr<PacingClock> pacingClock();
void setPacingClock(std::shared_ptr<PacingClock> clock); // null restores the default

} // namespace DW2Host
