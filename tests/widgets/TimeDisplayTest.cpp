/*
 * Tests how the time display formats time code, limits its drawing rate and follows the memory
 * interface it is bound to. The fixture supplies a shown display whose clock is a plain counter,
 * so tests advance the counter instead of sleeping. A delivered time code is drawn at once only
 * when the display is visible and enough counted time has passed; otherwise it waits for
 * updateIfNeeded() or the frequent-service signal.
 */
#include "CTimeDisplay.h"
#include "TObserverProxy.h"
#include "ToralIMemAPIQObject.h"
#include "WidgetTestSupport.h"

#include <QTimer>

#include <thread>

using namespace widgettest;

namespace {

class TimeDisplayTest : public WidgetTest {
protected:
    CTimeDisplay* display() {
        auto* d = new CTimeDisplay(window.get(), "time");
        // The lambda reads now on every call, so adding to now moves the display's time at once.
        d->setClock([this] { return now; });
        d->resize(d->sizeHint());
        window->show();
        // The window is exposed once its first events have run; only then does a repaint draw.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return d;
    }
    static void deliver(CTimeDisplay* d, quint8 h, quint8 m, quint8 s, quint8 f) {
        const quint8 data[4] = {h, m, s, f};
        d->process(data, 0, 0);
    }
    qint64 now = 1000;
};

TEST_F(TimeDisplayTest, FrameRatesOneAndThreeEndWithAPoint) {
    const quint32 time = 0x01020304;
    for (int rate = 0; rate <= 5; ++rate) {
        const QString expected = QStringLiteral("01:02:03.04") + (rate == 1 || rate == 3 ? "." : "");
        EXPECT_EQ(CTimeDisplay::format(time, rate), expected) << rate;
    }
    CTimeDisplay* d = display();
    d->setTimeCodeFormat(3);
    // 100 ms is past the 50 ms between drawings, so the delivery itself redraws and text() is
    // current.
    now += 100;
    deliver(d, 1, 2, 3, 4);
    EXPECT_EQ(d->text(), QStringLiteral("01:02:03.04."));
}

TEST_F(TimeDisplayTest, DrawsAtMostUpdateFrequencyTimesASecond) {
    CTimeDisplay* d = display();
    const int start = d->drawings();
    now += 10;
    deliver(d, 0, 0, 0, 1);
    EXPECT_EQ(d->drawings(), start); // within 50 ms of the last drawing
    EXPECT_TRUE(d->isDirty());
    // 10 + 41 = 51 ms since the last drawing, just over the period, so the waiting change may be
    // drawn.
    now += 41;
    d->updateIfNeeded();
    EXPECT_EQ(d->drawings(), start + 1);
    EXPECT_EQ(d->text(), QStringLiteral("00:00:00.01"));
    EXPECT_FALSE(d->isDirty());
    // The same time code again marks nothing and draws nothing.
    now += 100;
    deliver(d, 0, 0, 0, 1);
    EXPECT_FALSE(d->isDirty());
    EXPECT_EQ(d->drawings(), start + 1);
    // Frequency 0 counts as 20; 5 allows one drawing per 200 ms.
    d->setUpdateFrequency(0);
    EXPECT_EQ(d->updateFrequency(), 20);
    d->setUpdateFrequency(5);
    // These checks count the 200 ms from here and not from the drawing 100 ms earlier: nothing is
    // drawn after 150 ms, and the change is drawn after 150 + 51 = 201 ms.
    deliver(d, 0, 0, 0, 2);
    now += 150;
    d->updateIfNeeded();
    EXPECT_EQ(d->drawings(), start + 1);
    now += 51;
    d->updateIfNeeded();
    EXPECT_EQ(d->drawings(), start + 2);
}

TEST_F(TimeDisplayTest, HiddenOrOffThreadStoresButDrawsNothing) {
    CTimeDisplay* d = display();
    d->hide();
    const int start = d->drawings();
    // Enough time passes for a drawing, so only being hidden can hold it back.
    now += 100;
    deliver(d, 1, 0, 0, 0);
    EXPECT_EQ(d->drawings(), start);
    EXPECT_TRUE(d->isDirty());
    d->show();
    std::thread reader([d] {
        const quint8 data[4] = {2, 0, 0, 0};
        d->process(data, 0, 0);
    });
    reader.join();
    EXPECT_EQ(d->drawings(), start);
    // Back on the GUI thread, the two stored time codes cost one drawing, which shows the later
    // one.
    d->updateIfNeeded();
    EXPECT_EQ(d->drawings(), start + 1);
    EXPECT_EQ(d->text(), QStringLiteral("02:00:00.00"));
}

TEST_F(TimeDisplayTest, BoundDisplayFollowsTheFrameRateAndKeepsAsking) {
    CTimeDisplay* d = display();
    // Checked before fire(), which restarts the timer with interval 0 and so overwrites this
    // value.
    EXPECT_EQ(d->requestTimer()->interval(), CTimeDisplay::kRequestMs);
    EXPECT_TRUE(d->requestTimer()->isActive());
    fire(d->requestTimer()); // before binding there is nobody to ask
    EXPECT_EQ(api->MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr), nullptr);
    set(elem::kSetupTCEventParams, param::kSetupTCEventParams::kTCEventFrameRate, 0, 1);
    d->setNamedAddress(QString::fromLatin1(CTimeDisplay::kFrameRateAddress));
    api->MAPI_assignServer(window.get(), 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(api->MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr), nullptr);
    EXPECT_EQ(d->timeCodeFormat(), 1);
    set(elem::kSetupTCEventParams, param::kSetupTCEventParams::kTCEventFrameRate, 0, 2);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->timeCodeFormat(), 2);
    // The memory interface's frequent-service signal draws a change that waited.
    deliver(d, 9, 8, 7, 6);
    now += 60;
    emit static_cast<ToralIMemAPIQObject*>(api->MAPI_qself())->frequentServiceEvent();
    EXPECT_EQ(d->text(), QStringLiteral("09:08:07.06"));
    // Time code that arrives after the display has gone reaches nobody.
    TObserverProxy* observer = api->MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr);
    // The observer was looked up beforehand, so it can still be activated. The test passes if the
    // late delivery runs without touching the deleted display.
    delete d;
    const quint8 late[5] = {1, 1, 1, 1, 0xF7};
    observer->activate(late);
    QCoreApplication::sendPostedEvents();
}

} // namespace
