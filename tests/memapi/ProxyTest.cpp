/*
 * Checks the path from an alert on one thread to a widget refresh on the main thread, along with
 * observer registration, parameter records and the proxy operations. Tests of the threaded path
 * join the worker before they flush, so the number of queued refreshes is fixed when
 * mPendingEvents is read; sendPostedEvents then delivers them. That counter must return to zero
 * whether a refresh is delivered or is dropped with its dispatcher. Several tests destroy the
 * widget, the interface or the dispatcher in between, to pin down which of them may go first.
 */
#include "CMarshallDispatcher.h"
#include "FakeMemAPI.h"
#include "K_Guard.h"
#include "ParamWidget.h"
#include "QtTestApp.h"
#include "TParamInfo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

class ProxyTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    // Runs before the fixture's members are destroyed, so refreshes left by a test are delivered
    // while dispatcher and api still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(); }

    // Binds a widget by hand. With a null parent the caller has to delete it; otherwise the parent
    // does.
    static ParamWidget* bound(FakeMemAPI& api, QWidget* parent, short element, short param, short channel) {
        auto* widget = new ParamWidget(parent);
        // Interface and address come before connectMemAPI, which registers nothing unless both are
        // set and takes its key from the address.
        widget->mMemAPI = &api;
        widget->setMemAPIaddress(element, param, channel);
        widget->mConnected = true;
        widget->connectMemAPI();
        return widget;
    }

    CMarshallDispatcher dispatcher;
    FakeMemAPI api;
};

TEST_F(ProxyTest, TwoPostsGiveOneRefresh) {
    QWidget window;
    ParamWidget* widget = bound(api, &window, 50, 0, 1);
    // The main thread is blocked in join, so neither post can be delivered early. The second finds
    // one pending and adds nothing: the counter is 1, not 2.
    std::thread other([&] {
        MAPI_postObserverEvent(&api, widget);
        MAPI_postObserverEvent(&api, widget);
    });
    other.join();
    EXPECT_EQ(widget->mPendingEvents.load(), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget->refreshes, 1);
    EXPECT_EQ(widget->mPendingEvents.load(), 0);
}

TEST_F(ProxyTest, AlertsFromAnotherThreadReachTheWidgetOnce) {
    QWidget window;
    ParamWidget* widget = bound(api, &window, 50, 0, 1);
    // A refresh reads memory when it is delivered, not when it is posted. After the writes 1 to 5
    // the widget therefore shows 5 without having to see the values between.
    std::thread other([&] {
        for (int v = 1; v <= 5; ++v)
            api.MAPI_setIndParam(50, 0, 1, v, 2047, IMemAPI::ePostToConsole);
    });
    other.join();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget->shown, 5);
    EXPECT_EQ(widget->mPendingEvents.load(), 0);
}

TEST_F(ProxyTest, DeletedProxyWithPendingRefreshIsSafe) {
    auto* widget = bound(api, nullptr, 50, 0, 1);
    std::thread other([&] { MAPI_postObserverEvent(&api, widget); });
    other.join();
    // Deleted between post and delivery, so the queued refresh has to notice that its target is
    // gone.
    delete widget;
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

// A window that closes takes its notifiers and its memory interface with it; a refresh posted
// before must then leave both alone, delivered after the close or while the widget is destroyed.
class FlushOnDelete : public QObject {
public:
    using QObject::QObject;
    // As a child of the widget this runs from the QWidget destructor, when the ParamWidget and
    // TMemProxy parts are already destroyed. The flush thus delivers the refresh to a
    // half-destroyed widget, the hardest moment for it.
    ~FlushOnDelete() override { QCoreApplication::sendPostedEvents(CMarshallDispatcher::instance()); }
};

TEST_F(ProxyTest, RefreshOfAProxyDeletedWithItsMemoryInterfaceDoesNothing) {
    for (bool flushWhileClosing : {false, true}) {
        SCOPED_TRACE(flushWhileClosing);
        auto ownApi = std::make_unique<FakeMemAPI>();
        auto* window = new QWidget;
        auto* widget = bound(*ownApi, window, 50, 0, 1);
        if (flushWhileClosing)
            new FlushOnDelete(widget);
        // Off the main thread process takes its re-post branch, which leaves exactly one refresh
        // queued.
        std::thread other([&] { widget->process(nullptr, 0, 0); });
        other.join();
        ASSERT_EQ(widget->mPendingEvents.load(), 1);
        // The interface goes first, so both the widget's destruction and the queued refresh have
        // to manage without it.
        ownApi.reset();
        delete window;
        QCoreApplication::sendPostedEvents();
    }
}

// A refresh still queued when the dispatcher goes takes its guard with it, and the proxy is not
// left counting a refresh that will never come: a later dispatcher serves it again.
TEST(ProxyRefreshTest, ARefreshDroppedWithTheDispatcherLeavesNothingPending) {
    testApp();
    FakeMemAPI api;
    QWidget window;
    auto* widget = new ParamWidget(&window);
    widget->mMemAPI = &api;
    widget->setMemAPIaddress(50, 0, 1);
    // Held by pointer so that it can be destroyed while the refresh is still queued; api and
    // window outlive it.
    auto dispatcher = std::make_unique<CMarshallDispatcher>();
    std::thread other([&] { MAPI_postObserverEvent(&api, widget); });
    other.join();
    ASSERT_EQ(widget->mPendingEvents.load(), 1);
    // Qt deletes the events queued for a destroyed receiver, so the count must drop here, without
    // any flush.
    dispatcher.reset();
    EXPECT_EQ(widget->mPendingEvents.load(), 0);

    CMarshallDispatcher next;
    std::thread again([&] { MAPI_postObserverEvent(&api, widget); });
    again.join();
    QCoreApplication::sendPostedEvents();
    // Counts the second post alone: the first was dropped and never reached process.
    EXPECT_EQ(widget->refreshes, 1);
    EXPECT_EQ(widget->mPendingEvents.load(), 0);
}

// Alerts call a proxy directly on the writing thread, under the memory lock. A widget destroyed
// on the GUI thread while such a call runs must not be freed under it: the call below touches
// the widget only after the GUI thread has either finished deleting it or is held up leaving the
// registry.
class HeldMemAPI : public FakeMemAPI {
public:
    // The flag is raised before the base call because that call may wait for the memory lock the
    // writer holds. Raised afterwards, the writer would keep spinning until its deadline and the
    // two threads would hold each other up.
    int32_t MAPI_unregisterObserver(TMemProxyBasic* proxy, quint32 key) override {
        if (QThread::currentThread() == qApp->thread())
            guiLeaving.store(true);
        return FakeMemAPI::MAPI_unregisterObserver(proxy, key);
    }
    std::atomic<bool> guiLeaving{false};
};

class HeldWidget : public ParamWidget {
public:
    HeldWidget(HeldMemAPI& api, const std::atomic<bool>& deleted) : mApi(api), mDeleted(deleted) {
        // Gives "01kInputFader/kFader": the number 1 padded with a zero to two digits. Process
        // reads this string after its wait as a probe of whether the widget still exists.
        mNamedAddress = QStringLiteral("%1kInputFader/kFader").arg(1, 2, 10, QLatin1Char('0'));
    }
    // Off the GUI thread a widget touches only its binding before it re-posts itself.
    void process(const quint8* data, int operation, quint32 extra) override {
        if (NS_Utilities::mainThreadRunning()) {
            ParamWidget::process(data, operation, extra);
            return;
        }
        // Tells the test that the writing thread is now inside the call, so deletion may begin.
        entered.store(true);
        // Both references are copied to locals so that the loop below reads nothing through the
        // widget, which may be going away meanwhile.
        HeldMemAPI& api = mApi;
        const std::atomic<bool>& deleted = mDeleted;
        // Bounds the wait to 60 seconds, so a failure ends the test instead of hanging it.
        QDeadlineTimer safety(60000);
        while (!api.guiLeaving.load() && !deleted.load() && !safety.hasExpired())
            QThread::yieldCurrentThread();
        if (!mNamedAddress.isEmpty())
            ParamWidget::process(data, operation, extra);
    }
    std::atomic<bool> entered{false};

private:
    // Both referenced objects belong to the test and must outlive the widget and the writer's
    // call.
    HeldMemAPI& mApi;
    const std::atomic<bool>& mDeleted;
};

TEST(ProxyRefreshTest, AWidgetDestroyedWhileAnAlertCallsItIsNotFreedUnderTheCall) {
    testApp();
    CMarshallDispatcher dispatcher;
    HeldMemAPI api;
    std::atomic<bool> deleted{false};
    auto* widget = new HeldWidget(api, deleted);
    widget->mMemAPI = &api;
    widget->setMemAPIaddress(50, 0, 1);
    widget->mConnected = true;
    widget->connectMemAPI();

    std::thread writer([&] { api.MAPI_setIndParam(50, 0, 1, 5, 2047, IMemAPI::ePostToConsole); });
    QDeadlineTimer safety(60000);
    // Deleting before the call has begun would let the widget leave the registry first, and the
    // overlap under test would not occur.
    while (!widget->entered.load() && !safety.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_TRUE(widget->entered.load());
    // Unregistering raises guiLeaving, which releases the writer; the deletion may complete only
    // once the writer's call has returned.
    delete widget;
    deleted.store(true);
    writer.join();
    // Delivers the refresh the writer may have posted for the widget, which no longer exists by
    // now.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(api.guiLeaving.load());
    // Gone from the registry: a later change calls nothing.
    api.MAPI_setIndParam(50, 0, 1, 6, 2047, IMemAPI::ePostToConsole);
}

TEST_F(ProxyTest, NothingIsPostedWhileClosingDown) {
    ParamWidget* widget = bound(api, nullptr, 50, 0, 1);
    // Set before the post, which must then be refused without raising the pending count.
    api.MAPI_closingDown(true);
    std::thread other([&] { MAPI_postObserverEvent(&api, widget); });
    other.join();
    EXPECT_EQ(widget->mPendingEvents.load(), 0);
    delete widget;
}

TEST_F(ProxyTest, SharedObserverPerKey) {
    QWidget window;
    ParamWidget* a = bound(api, &window, 50, 0, 1);
    ParamWidget* b = bound(api, &window, 50, 0, 1);
    // Both widgets have the same address and hence the same key, so one observer serves them.
    TObserverProxy* observer = api.MAPI_findObserver(IMemAPI::observerKey(50, 0, 1), nullptr);
    ASSERT_NE(observer, nullptr);
    a->disconnectMemAPI();
    EXPECT_EQ(api.MAPI_findObserver(IMemAPI::observerKey(50, 0, 1), nullptr), observer);
    // Written on the main thread, so the alert refreshes b at once and no flush is needed. The
    // disconnected a keeps its initial 0.
    api.MAPI_setIndParam(50, 0, 1, 9, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(a->shown, 0);
    EXPECT_EQ(b->shown, 9);
}

TEST_F(ProxyTest, GivenObserverForTakenKeyIsNotEntered) {
    auto* first = new TObserverProxy;
    auto* second = new TObserverProxy;
    // A null proxy enters the given observer itself under the key.
    api.MAPI_registerObserver(nullptr, 77, first);
    api.MAPI_registerObserver(nullptr, 77, second);
    EXPECT_EQ(api.MAPI_findObserver(77, nullptr), first);
    // The refused observer still belongs to the caller. Unregistering key 77 with a null proxy
    // then leaves the first one in place.
    delete second;
    api.MAPI_unregisterObserver(nullptr, 77);
    EXPECT_EQ(api.MAPI_findObserver(77, nullptr), first);
    // The meter key loses its registration but the observer is not deleted.
    auto* meter = new TObserverProxy;
    api.MAPI_registerObserver(nullptr, IMemAPI::kMeterObserverKey, meter);
    api.MAPI_unregisterObserver(nullptr, IMemAPI::kMeterObserverKey);
    EXPECT_EQ(api.MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr), nullptr);
    delete meter;
}

TEST_F(ProxyTest, CopyRecordIsTenBigEndianBytes) {
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are examined.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(TParamInfo::kStreamVersion);
        TParamInfo record;
        record.channel = 0x0102;
        record.element = 0x0304;
        record.param = 0x0506;
        record.value = -2;
        TParamInfoWriter(record, &out);
    }
    // Three 16-bit fields in the order channel, element, param, then a 32-bit value: 2 + 2 + 2 + 4
    // = 10 bytes, with -2 stored as fffffffe.
    EXPECT_EQ(bytes.toHex(), QByteArray("010203040506fffffffe"));
    QDataStream in(bytes);
    TParamInfoReader record(&in);
    EXPECT_EQ(record.channel, 0x0102);
    EXPECT_EQ(record.element, 0x0304);
    EXPECT_EQ(record.param, 0x0506);
    EXPECT_EQ(record.value, -2);
    // The ten bytes are used up, so a further read reports failure.
    EXPECT_FALSE(record.read(in));
}

TEST_F(ProxyTest, ProxyOperationsFollowTheContract) {
    QWidget window;
    ParamWidget* widget = bound(api, &window, 50, 0, 1);
    // Put straight into the store, which raises no alert; the copy must therefore take 12 from
    // memory, not from the widget.
    api.values[{50, 0, 1}] = 12;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        widget->copyParameters(out, 0);
    }
    EXPECT_EQ(bytes.size(), TParamInfo::kRecordBytes);
    // Paste of another parameter changes nothing.
    QByteArray other;
    {
        QDataStream out(&other, QIODevice::WriteOnly);
        TParamInfo record;
        record.param = 3;
        record.value = 99;
        TParamInfoWriter(record, &out);
    }
    QDataStream in(other);
    widget->pasteParameters(in, 0);
    EXPECT_EQ((api.values[{50, 0, 1}]), 12);
    // Paste onto another channel of the same parameter writes once.
    api.MAPI_setIndParam(50, 0, 1, 3, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(widget->shown, 3);
    QDataStream again(bytes);
    // Memory holds 3 and the copied record 12, so the paste writes. The count must rise by one
    // only: the refresh following the write finds 12 already shown.
    const int writes = api.writes;
    widget->pasteParameters(again, 0);
    EXPECT_EQ((api.values[{50, 0, 1}]), 12);
    EXPECT_EQ(api.writes, writes + 1);
    widget->reset2defaults(0);
    EXPECT_EQ((api.values[{50, 0, 1}]), 7);

    double value = 0, minimum = 0, maximum = 0;
    bool valid = false;
    EXPECT_TRUE(widget->getInformation(value, minimum, maximum, valid));
    EXPECT_EQ(maximum, 1000.0);
    // The fraction is dropped, not rounded: 42.9 is stored as 42.
    EXPECT_TRUE(widget->setInformation(42.9));
    EXPECT_EQ((api.values[{50, 0, 1}]), 42);

    ParamWidget unbound;
    // A marker value: an unbound widget must return false and leave the output as it was.
    value = -5;
    EXPECT_FALSE(unbound.getInformation(value, minimum, maximum, valid));
    EXPECT_EQ(value, -5);
    EXPECT_FALSE(unbound.setInformation(1.0));
}

TEST_F(ProxyTest, SetAddressKeepsChannelForMinusOne) {
    ParamWidget widget;
    widget.setMemAPIaddress(50, 0, 3);
    // Element and param are replaced, but a channel of -1 means keep the present one, here 3.
    widget.setMemAPIaddress(51, 1, -1);
    EXPECT_EQ(widget.element, 51);
    EXPECT_EQ(widget.param, 1);
    EXPECT_EQ(widget.channel, 3);
    EXPECT_TRUE(widget.memAPIReady());
}

TEST_F(ProxyTest, ObserverEventTriggersWithADatum) {
    TObserverProxy observer;
    int triggers = 0;
    // Starts at 1 so that the 0 checked below proves the trigger passed readable data.
    quint16 datum = 1;
    QObject::connect(&observer, &TObserverProxy::trigger, [&](const quint8* data, int operation, quint32) {
        ++triggers;
        std::memcpy(&datum, data, sizeof datum);
        EXPECT_EQ(operation, 0);
    });
    QEvent event(static_cast<QEvent::Type>(TObserverProxy::kObserverEventType));
    EXPECT_TRUE(observer.event(&event));
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(datum, 0);
    QEvent other(QEvent::Timer);
    EXPECT_FALSE(observer.event(&other));
}

TEST_F(ProxyTest, SilentHelperRaisesOnlyForRefresh) {
    quint8 counter = 0;
    {
        TMemSilentHelper refresh(counter, 0);
        EXPECT_EQ(counter, 1);
        // Operation 2 must neither raise the counter nor lower it on leaving. Were it to lower it,
        // the refresh guard would then take the quint8 from 0 to 255.
        TMemSilentHelper paste(counter, 2);
        EXPECT_EQ(counter, 1);
    }
    EXPECT_EQ(counter, 0);
}

} // namespace
