#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ProtocolClock;

// Paces the messages to the console: a send within 29 ms of the previous one counts as close;
// the send after 48 counted close sends waits 30 ms first and starts the count again. A send that
// is not close neither waits nor clears the count.
class SendThrottle {
public:
    static constexpr int kCloseMs = 29;
    static constexpr int kMaxCloseSends = 48;
    static constexpr int kPauseMs = 30;

    explicit SendThrottle(std::shared_ptr<ProtocolClock> clock);
    void setClock(std::shared_ptr<ProtocolClock> clock);
    // Called before each send, on the sending thread (the GUI, the memory task, a synchronisation
    // and the reader all send); true when it paused.
    bool beforeSend();
    int count() const { return mCounter.load(); }
    // A message of length bytes is handed on now over a DIN link or not: when it has left on the
    // wire. A DIN link carries a byte in 320 us and one message after another, so the last of a
    // burst leaves long after it was handed on; any other link carries it at once.
    std::int64_t leftOnWireMs(int length, bool din = true);
    static constexpr std::int64_t kWireMicrosPerByte = 320;

private:
    std::shared_ptr<ProtocolClock> mClock;
    std::mutex mCloseLock;
    bool mStarted = false;  // under mCloseLock
    std::int64_t mLast = 0; // under mCloseLock
    std::atomic<int> mCounter{0};
    std::mutex mWireLock;
    std::int64_t mWireFreeMicros = 0;
};
