#include "OnlineRandomBeat.h"

#include "OnlineWatch.h"
#include "SyncTestSupport.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>

using namespace onlinetest;
using namespace synctest;

namespace onlinerandom {

namespace {
// How long the console waits for the editor's reader to take its presence before it reads on: a
// reader held by the memory lock must not hold the console (whose answers it may be waiting for).
constexpr int kDeliveredMs = 100;
} // namespace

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
    mLastPresence.store(now());
    mNextBeat.store(now() + mBeatMs);
}

bool ConsoleBeat::takeBeat() {
    std::int64_t due = mNextBeat.load();
    const std::int64_t at = now();
    if (at < due)
        return false;
    const std::int64_t next = due + mBeatMs > at ? due + mBeatMs : at + mBeatMs;
    return mNextBeat.compare_exchange_strong(due, next);
}

void ConsoleBeat::onWire() {
    if (mLink.console->silent() || !takeBeat())
        return;
    mLink.console->sendPresence();
    // Taken (and stamped) before the console reads on and the wire's time moves again.
    mLink.console->delivered(kDeliveredMs);
    mLastPresence.store(now());
}

void ConsoleBeat::moveTo(std::int64_t ms) {
    if (ms <= now())
        return;
    // The presences sent among answers are taken; the rig, not the editor's look, takes the
    // time-out from the last of them.
    QCoreApplication::sendPostedEvents();
    mApi.qobject()->stopPresenceWatch();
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
    while (!mLink.console->silent() && mNextBeat.load() <= target) {
        moveTo(mNextBeat.load());
        if (!takeBeat())
            continue; // sent among the answers meanwhile
        presence();
        mSettle();
    }
    moveTo(target);
}

void ConsoleBeat::keepBeatTo(std::int64_t ms) {
    while (!mLink.console->silent() && mNextBeat.load() <= ms) {
        moveTo(mNextBeat.load());
        if (takeBeat())
            presence();
    }
    moveTo(ms);
}

void ConsoleBeat::silence(int ms, bool presenceAtEnd) {
    if (mLink.console->silent())
        return;
    mLink.console->setSilent(true);
    mSilenceEnd = std::max(now() + ms, mNextBeat.load() + 1);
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
    while (mNextBeat.load() < now())
        mNextBeat += mBeatMs;
    if (mPresenceAtEnd) {
        moveTo(mNextBeat.load());
        presence();
    }
    mSettle();
}

} // namespace onlinerandom
