/*
 * Exercises events that carry a callback, a target and up to three arguments to the main thread,
 * where the dispatcher runs them. A typical test posts events, may delete an object or join a
 * thread, then flushes the queue by hand and reads what the callbacks recorded. Posting needs a
 * living dispatcher, so the fixture creates one for each test.
 */
#include "CMarshallDispatcher.h"
#include "IWithoutProtection.h"
#include "MainThread.h"
#include "QtTestApp.h"
#include "TMarshallEvent.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// What the callbacks received. The pointers start as null, so a test that expects null also checks
// the call count, to tell a null that was delivered from no delivery.
struct Record {
    int calls = 0;
    QObject* target = nullptr;
    QObject* argument = nullptr;
    std::vector<int> ints;
    QString text;
};
// Global because the callbacks capture nothing and so have no other way to hand results to a test.
Record gRecord;

// Adds no code: the second base is what sets it apart from the plain QObject targets of the other
// tests.
class Unprotected : public QObject, public IWithoutProtection {};

class MarshallingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        gRecord = Record();
        mDispatcher = std::make_unique<CMarshallDispatcher>();
    }
    void TearDown() override {
        // Leftover events are delivered while the dispatcher still exists, so they cannot write
        // into the record of the next test.
        QCoreApplication::sendPostedEvents();
        mDispatcher.reset();
    }
    // Delivers the queue without an event loop; the callbacks have run when it returns, so
    // assertions can follow at once.
    static void run() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<CMarshallDispatcher> mDispatcher;
};

TEST_F(MarshallingTest, DispatcherIsTheInstanceWhileItLives) {
    EXPECT_EQ(CMarshallDispatcher::instance(), mDispatcher.get());
    mDispatcher.reset();
    EXPECT_EQ(CMarshallDispatcher::instance(), nullptr);
}

TEST_F(MarshallingTest, IntEventForDeletedTargetCallsWithNullAndTheValue) {
    auto* target = new QObject;
    TMarshallEvent::post(new TMarshallEvent(
        target,
        [](QObject* t, int v) {
            ++gRecord.calls;
            gRecord.target = t;
            gRecord.ints.push_back(v);
        },
        42));
    // The event is already queued when its target goes. The callback must still run once, with
    // null instead of the stale address.
    delete target;
    run();
    EXPECT_EQ(gRecord.calls, 1);
    EXPECT_EQ(gRecord.target, nullptr);
    EXPECT_EQ(gRecord.ints, std::vector<int>{42});
}

TEST_F(MarshallingTest, ObjectArgumentDeletedBeforeDeliveryArrivesAsNull) {
    QObject target;
    auto* argument = new QObject;
    TMarshallEvent::post(new TMarshallEvent(
        &target,
        [](QObject* t, QObject* a) {
            ++gRecord.calls;
            gRecord.target = t;
            gRecord.argument = a;
        },
        argument));
    delete argument;
    run();
    EXPECT_EQ(gRecord.calls, 1);
    EXPECT_EQ(gRecord.target, &target);
    EXPECT_EQ(gRecord.argument, nullptr);
}

TEST_F(MarshallingTest, StringEventOwnsItsStringEvenWhenTheCallbackIgnoresIt) {
    // Leak checking of the sanitizer build shows a string that is not freed.
    TMarshallEvent::post(new TMarshallEvent(
        nullptr, [](QObject*, QString*) { ++gRecord.calls; }, new QString(QStringLiteral("window"))));
    TMarshallEvent::post(new TMarshallEvent(
        nullptr, [](QObject*, QString* s) { gRecord.text = *s; }, new QString(QStringLiteral("control"))));
    run();
    // One, not two: the second callback stores the text but does not count itself.
    EXPECT_EQ(gRecord.calls, 1);
    EXPECT_EQ(gRecord.text, QStringLiteral("control"));
}

TEST_F(MarshallingTest, EveryTypeCarriesItsArguments) {
    QObject target;
    TMarshallEvent::post(new TMarshallEvent(&target, [](QObject* t) { gRecord.target = t; }));
    TMarshallEvent::post(new TMarshallEvent(
        &target, [](QObject*, unsigned v) { gRecord.ints.push_back(static_cast<int>(v)); }, 7u));
    TMarshallEvent::post(new TMarshallEvent(
        &target,
        [](QObject*, int a, int b, int c) {
            gRecord.ints.push_back(a);
            gRecord.ints.push_back(b);
            gRecord.ints.push_back(c);
        },
        1, 2, 3));
    run();
    EXPECT_EQ(gRecord.target, &target);
    // The 7 comes from the unsigned event and 1, 2, 3 from the next one, so this also checks the
    // order of delivery.
    EXPECT_EQ(gRecord.ints, (std::vector<int>{7, 1, 2, 3}));
}

TEST_F(MarshallingTest, UnprotectedTargetIsHeldByPlainPointer) {
    Unprotected target;
    TMarshallEvent::post(new TMarshallEvent(&target, [](QObject* t) { gRecord.target = t; }));
    run();
    EXPECT_EQ(gRecord.target, &target);
}

TEST_F(MarshallingTest, DispatcherReportsOtherEventsHandled) {
    QEvent other(QEvent::User);
    EXPECT_TRUE(mDispatcher->event(&other));
    EXPECT_FALSE(mDispatcher->event(nullptr));
    // Handed straight to event() without posting. The result is false although the callback ran,
    // so the count is what shows the delivery.
    TMarshallEvent event(nullptr, [](QObject*) { ++gRecord.calls; });
    EXPECT_FALSE(mDispatcher->event(&event));
    EXPECT_EQ(gRecord.calls, 1);
}

TEST_F(MarshallingTest, EventsFromOneThreadRunInPostingOrder) {
    std::thread poster([] {
        for (int i = 0; i < 50; ++i)
            TMarshallEvent::post(new TMarshallEvent(
                nullptr, [](QObject*, int v) { gRecord.ints.push_back(v); }, i));
    });
    // Joining first means all 50 events are queued before the flush; the callbacks then run on
    // this thread, so the record needs no lock.
    poster.join();
    run();
    ASSERT_EQ(gRecord.ints.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(gRecord.ints[static_cast<size_t>(i)], i);
}

TEST_F(MarshallingTest, PostingWithoutDispatcherDropsTheEvent) {
    mDispatcher.reset();
    EXPECT_FALSE(TMarshallEvent::post(new TMarshallEvent(nullptr, [](QObject*) { ++gRecord.calls; })));
    run();
    EXPECT_EQ(gRecord.calls, 0);
}

TEST_F(MarshallingTest, MainThreadIsTheApplicationThread) {
    EXPECT_TRUE(NS_Utilities::mainThreadRunning());
    // Starts as true, so the false expected below can only come from the thread.
    bool other = true;
    std::thread t([&] { other = NS_Utilities::mainThreadRunning(); });
    t.join();
    EXPECT_FALSE(other);
}

} // namespace
