// When a message to the console has left, and what that says about a crossing: wire time only on a
// DIN link, the record of sends pruned by the clock rather than by a burst's last message, and the
// throttle's count kept whole while several threads send; a request's answers told from desk changes.
#include "ProtocolTestSupport.h"
#include "SendThrottle.h"
#include "TCrossingGuard.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SendTimingTest, OnlyADinLinkHoldsAMessageOnTheWire) {
    auto clock = std::make_shared<prototest::FakeProtocolClock>();
    const std::int64_t start = clock->nowMs();
    SendThrottle din(clock);
    SendThrottle fast(clock);
    // A whole upload's worth of bytes.
    for (int i = 0; i < 48; ++i) {
        din.leftOnWireMs(1024, true);
        fast.leftOnWireMs(1024, false);
    }
    EXPECT_EQ(din.leftOnWireMs(17, true),
              start + (48 * 1024 + 17) * SendThrottle::kWireMicrosPerByte / 1000 + 1);
    EXPECT_EQ(fast.leftOnWireMs(17, false), start);
}

// A desk change of an address whose round trip is open meets it, however long the burst behind it.
TEST(SendTimingTest, ALongBurstKeepsTheSendsWhoseRoundTripIsOpen) {
    TCrossingGuard guard;
    guard.sent(1, 0, 0, 1000, 1000);
    // More than the record keeps, handed on at 1200 and leaving long after on a busy DIN wire.
    for (int i = 0; i < 5000; ++i)
        guard.sent(2, i % 64, i / 64, 1600 + i, 1200);
    QVector<TAddress::Key> ask;
    EXPECT_EQ(guard.judge(TAddress::key(1, 0, 0), {}, nullptr, 1200, &ask), TCrossingGuard::Verdict::Ask);
    EXPECT_EQ(ask, QVector<TAddress::Key>{TAddress::key(1, 0, 0)});
}

// Asked about twice, an address is answered twice: the later answer, read after the editor's
// write, settles as the first did, while a desk change after both still crosses the write.
TEST(SendTimingTest, TheSecondAnswerToAnAddressAskedTwiceAsksNothingMore) {
    TCrossingGuard guard;
    const TAddress::Key k = TAddress::key(1, 0, 0);
    guard.sent(1, 0, 0, 1000, 1000);
    guard.asked(k, 1000);
    guard.asked(k, 1000);
    for (TCrossingGuard::Verdict expected :
         {TCrossingGuard::Verdict::Store, TCrossingGuard::Verdict::Store, TCrossingGuard::Verdict::Ask}) {
        QVector<TAddress::Key> ask;
        EXPECT_EQ(guard.judge(k, {}, nullptr, 1200, &ask), expected);
        EXPECT_EQ(ask.isEmpty(), expected != TCrossingGuard::Verdict::Ask);
    }
}

TEST(SendTimingTest, TheThrottleCountsEveryCloseSendOfTwoThreads) {
    auto clock = std::make_shared<prototest::FakeProtocolClock>();
    SendThrottle throttle(clock);
    constexpr int kSends = 4900;
    const auto send = [&] {
        for (int i = 0; i < kSends; ++i)
            throttle.beforeSend();
    };
    std::thread other(send);
    send();
    other.join();
    // The first send starts the clock; every 49th close send after it pauses, once.
    EXPECT_EQ(clock->sleeps().size(),
              static_cast<std::size_t>((2 * kSends - 1) / (SendThrottle::kMaxCloseSends + 1)));
}

} // namespace
