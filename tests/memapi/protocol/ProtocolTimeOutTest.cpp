// Protocol time-outs end no earlier than their time: the waits for answers and the timers of the
// version check and of the console's presence.
#include "AssociatedMemAPITest.h"
#include "ProtocolClock.h"
#include "ProtocolTestSupport.h"
#include "ToralIMemAPIQObject.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QWaitCondition>

#include <gtest/gtest.h>

using namespace prototest;

namespace {

class ProtocolTimeOutTest : public AssociatedMemAPITest<ProtocolMemAPI> {};

// A wait nobody answers lasts its whole time-out on the process's clock (measured from below
// only, so the outcome does not hang on the machine's speed).
TEST_F(ProtocolTimeOutTest, AnUnansweredWaitEndsNoEarlierThanItsTimeOut) {
    QMutex mutex;
    QWaitCondition condition;
    for (int timeoutMs : {1, 20, 300}) {
        QElapsedTimer measured;
        QMutexLocker lock(&mutex);
        measured.start();
        const bool answered =
            ProtocolClock::system()->wait(condition, mutex, timeoutMs, [] { return false; });
        EXPECT_FALSE(answered);
        EXPECT_GE(measured.nsecsElapsed(), static_cast<qint64>(timeoutMs) * 1000000) << timeoutMs << " ms";
    }
}

// The console counts as absent once the protocol clock has passed the whole time-out since the last
// presence, however real time went: a look that comes early (a later presence moved the time, or a
// coarse timer) looks again for what is left.
TEST_F(ProtocolTimeOutTest, ThePresenceTimeOutFollowsTheProtocolClock) {
    auto clock = std::make_shared<FakeProtocolClock>();
    clock->keepCalls(true);
    api->setProtocolClock(clock);
    constexpr int kTimeOut = ToralIMemAPIQObject::kPresenceTimeoutMs;
    const QByteArray presence = hex("F0 7D 10 5A 27 7F F7");
    feed(presence); // at 1000
    ASSERT_EQ(api->MAPI_online(), 3u);
    EXPECT_EQ(clock->callsDue(), std::vector<std::int64_t>{1000 + kTimeOut});
    clock->advance(2000);
    feed(presence); // at 3000: one look stays armed
    EXPECT_EQ(clock->callsDue(), std::vector<std::int64_t>{1000 + kTimeOut});
    struct Look {
        int atMs;
        std::int64_t nextLookMs; // -1: none, the console counted as absent
        unsigned online;
    };
    for (const Look& look : {Look{1000 + kTimeOut, 3000 + kTimeOut, 3u},
                             Look{3000 + kTimeOut - 1, 3000 + kTimeOut, 3u}, Look{3000 + kTimeOut, -1, 1u}}) {
        clock->advance(look.atMs - static_cast<int>(clock->nowMs()));
        EXPECT_EQ(clock->runCalls(), 1) << look.atMs;
        EXPECT_EQ(api->MAPI_online(), look.online) << look.atMs;
        EXPECT_EQ(clock->callsDue(), look.nextLookMs < 0 ? std::vector<std::int64_t>()
                                                         : std::vector<std::int64_t>{look.nextLookMs})
            << look.atMs;
    }
    EXPECT_FALSE(api->qobject()->presenceWatched());
    api->setProtocolClock(nullptr);
}

} // namespace
