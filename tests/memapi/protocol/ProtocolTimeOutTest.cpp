// Protocol time-outs end no earlier than their time: the waits for answers and the timers of the
// version check and of the console's presence.
#include "AssociatedMemAPITest.h"
#include "ConsoleVersionInfo.h"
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

TEST_F(ProtocolTimeOutTest, TheVersionAndPresenceTimersArePrecise) {
    ASSERT_NE(api->memVersionInfo(), nullptr);
    EXPECT_EQ(api->memVersionInfo()->timer()->timerType(), Qt::PreciseTimer);
    ASSERT_NE(api->qobject(), nullptr);
    EXPECT_EQ(api->qobject()->presenceTimer()->timerType(), Qt::PreciseTimer);
}

} // namespace
