#include "OnlineRandomBeat.h"

#include "OnlineWatch.h"
#include "SyncTestSupport.h"
#include "ToralIMemAPIQObject.h"

#include <QSignalSpy>

#include <algorithm>

using namespace onlinetest;
using namespace synctest;

namespace onlinerandom {

ConsoleBeat::ConsoleBeat(SimulatedLink& link, SyncMemAPI& api, int beatMs, std::function<void()> settle,
                         std::function<void(bool, const char*)> require)
    : mLink(link), mApi(api), mBeatMs(beatMs), mSettle(std::move(settle)), mRequire(std::move(require)) {}

std::int64_t ConsoleBeat::now() const {
    return mLink.clock->nowMs();
}

void ConsoleBeat::presence() {
    QSignalSpy taken(mApi.qobject(), SIGNAL(onlineChanged(bool)));
    mLink.console->sendPresence();
    mRequire(waitFor([&] { return !taken.isEmpty(); }), "a presence was never taken");
    // The presence time-out is taken here (moveTo), at the protocol clock's time the watch takes.
    mApi.qobject()->stopPresenceWatch();
    mLastPresence = now();
    mNextBeat = mLastPresence + mBeatMs;
}

void ConsoleBeat::moveTo(std::int64_t ms) {
    if (ms <= now())
        return;
    // A console silent for the presence time-out is taken as gone, as the timer would.
    if (mLink.console->silent() && !mDeclaredGone &&
        ms >= mLastPresence + ToralIMemAPIQObject::kPresenceTimeoutMs) {
        mLink.clock->advanceMicros((mLastPresence + ToralIMemAPIQObject::kPresenceTimeoutMs - now()) * 1000);
        mApi.qobject()->consoleNotResponding();
        mDeclaredGone = true;
    }
    if (ms > now())
        mLink.clock->advanceMicros((ms - now()) * 1000);
}

void ConsoleBeat::advance(int ms) {
    const std::int64_t target = now() + ms;
    while (!mLink.console->silent() && mNextBeat <= target) {
        moveTo(mNextBeat);
        presence();
        mSettle();
    }
    moveTo(target);
}

void ConsoleBeat::silence(int ms, bool presenceAtEnd) {
    if (mLink.console->silent())
        return;
    mLink.console->setSilent(true);
    mSilenceEnd = std::max(now() + ms, mNextBeat + 1);
    mPresenceAtEnd = presenceAtEnd;
}

void ConsoleBeat::endSilence() {
    if (!mLink.console->silent())
        return;
    moveTo(mSilenceEnd);
    mLink.console->setSilent(false);
    mDeclaredGone = false;
    // The console's beat goes on where it was: its first presence comes on it, at once or after
    // what comes next.
    while (mNextBeat < now())
        mNextBeat += mBeatMs;
    if (mPresenceAtEnd) {
        moveTo(mNextBeat);
        presence();
    }
    mSettle();
}

} // namespace onlinerandom
