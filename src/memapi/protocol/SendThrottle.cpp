#include "SendThrottle.h"

#include "ProtocolClock.h"

#include <algorithm>

SendThrottle::SendThrottle(std::shared_ptr<ProtocolClock> clock) : mClock(std::move(clock)) {}

void SendThrottle::setClock(std::shared_ptr<ProtocolClock> clock) {
    std::lock_guard<std::mutex> close(mCloseLock);
    mClock = std::move(clock);
    mStarted = false;
    std::lock_guard<std::mutex> lock(mWireLock);
    mWireFreeMicros = 0;
}

bool SendThrottle::beforeSend() {
    // The pause is taken on the sending thread; senders on other threads wait for it, as the port
    // would make them wait for the bytes anyway.
    std::lock_guard<std::mutex> lock(mCloseLock);
    if (!mStarted) {
        mCounter.store(0);
        mStarted = true;
        mLast = mClock->nowMs();
        return false;
    }
    bool paused = false;
    if (mClock->nowMs() - mLast <= kCloseMs) {
        if (mCounter.fetch_add(1) >= kMaxCloseSends) {
            mCounter.store(0);
            mClock->sleepMs(kPauseMs);
            paused = true;
        }
    }
    mLast = mClock->nowMs();
    return paused;
}

std::int64_t SendThrottle::leftOnWireMs(int length, bool din) {
    std::lock_guard<std::mutex> lock(mWireLock);
    const std::int64_t now = mClock->nowMs() * 1000;
    const std::int64_t wire = din ? static_cast<std::int64_t>(length) * kWireMicrosPerByte : 0;
    mWireFreeMicros = std::max(now, mWireFreeMicros) + wire;
    return (mWireFreeMicros + 999) / 1000;
}
