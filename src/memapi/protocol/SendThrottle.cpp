#include "SendThrottle.h"

#include "ProtocolClock.h"

#include <algorithm>

SendThrottle::SendThrottle(std::shared_ptr<ProtocolClock> clock) : mClock(std::move(clock)) {}

void SendThrottle::setClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = std::move(clock);
    mStarted = false;
    std::lock_guard<std::mutex> lock(mWireLock);
    mWireFreeMicros = 0;
}

bool SendThrottle::beforeSend() {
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

std::int64_t SendThrottle::leftOnWireMs(int length) {
    std::lock_guard<std::mutex> lock(mWireLock);
    const std::int64_t now = mClock->nowMs() * 1000;
    mWireFreeMicros = std::max(now, mWireFreeMicros) + static_cast<std::int64_t>(length) * kWireMicrosPerByte;
    return (mWireFreeMicros + 999) / 1000;
}
