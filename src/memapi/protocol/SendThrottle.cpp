#include "SendThrottle.h"

#include "ProtocolClock.h"

SendThrottle::SendThrottle(std::shared_ptr<ProtocolClock> clock) : mClock(std::move(clock)) {}

void SendThrottle::setClock(std::shared_ptr<ProtocolClock> clock) {
    mClock = std::move(clock);
    mStarted = false;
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
