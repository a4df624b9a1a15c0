// Meters and time code: slots, requests, spreading of meter data, peak hold, metering points,
// halting and the time display's text.
#include "AssociatedMemAPITest.h"
#include "CMeterObserverElement.h"
#include "CMeterObserverHalter.h"
#include "MemIds.h"
#include "MeterLayout.h"
#include "MeterWidget.h"
#include "TMemProxy.h"
#include "TMeterObserverProxy.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace prototest;

namespace {

using BoundMeterWidget = MeterWidget;

// Builds the request expected for a group by patching two bytes of a template: byte 6 is the
// group, byte 10 the count. request(1, 0x10) gives F0 7D 30 5A 27 21 01 7F 00 00 10 F7.
QByteArray request(int group, int count) {
    QByteArray m = hex("F0 7D 30 5A 27 21 00 7F 00 00 00 F7");
    m[6] = static_cast<char>(group);
    m[10] = static_cast<char>(count);
    return m;
}

// Has the length of a request but carries 7F where the group stands, so one message stops the
// meters of all groups.
const QByteArray kStop = hex("F0 7D 30 5A 27 21 7F 00 00 00 00 F7");

// Drives the meter observer from both ends: ask registers a widget as a client would, meterData
// feeds in what the console would send, and the port records what goes out.
class MeterTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    TMeterObserverProxy* proxy() { return api->meterObserver(); }
    int32_t ask(BoundMeterWidget& w, int element, int param, int channel, bool on = true) {
        return api->MAPI_reqMeterData(on, &w, element, param, channel);
    }
    // Wraps the data as group, point, channel, samples and the closing F7. meterData(1, 0, 0,
    // hex("50")) feeds F0 7D 10 5A 27 21 01 00 00 50 F7, which lands in slot 504.
    void meterData(int group, int point, int channel, const QByteArray& data) {
        QByteArray m = hex("F0 7D 10 5A 27 21");
        m.append(static_cast<char>(group));
        m.append(static_cast<char>(point));
        m.append(static_cast<char>(channel));
        m.append(data);
        m.append(static_cast<char>(0xF7));
        feed(m);
    }
    // Delivers the posted events before returning, so anything the write queued has taken effect
    // when the test looks.
    void set(int element, int param, int value) {
        api->MAPI_setIndParam(element, param, 0, value, 2047, IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
    }
    CMeterObserverElement* slot(int s) { return proxy()->element(s); }
};

// Slots are numbered in blocks. Input takes 9 points of 56 channels, 0 to 503; mix starts at 504
// with 16 channels a point, so point 2, channel 5 is 504 + 2 * 16 + 5 = 541. The hold address
// shares the input's slots. An address outside its block must give -1, not a slot of the next
// block.
TEST(MeterLayoutTest, SlotsOfMeterAddresses) {
    struct Case {
        int element;
        int param;
        int channel;
        int slot;
    };
    const Case cases[] = {
        {elem::kMeterMix, 2, 5, 541},          {elem::kMeterStereoSigma, 0, 2, 1118},
        {elem::kMeterInputSigma, 0, 30, 1042}, {elem::kMeterMixSigma, 0, 23, 1107},
        {elem::kMeterMatrixSigma, 0, 7, 1115}, {elem::kMeterInput, 8, 55, 503},
        {elem::kMeterEffect, 15, 3, 1011},     {elem::kMeterInputHold, 0, 3, 3},
        {elem::kMeterInput, 9, 0, -1},         {elem::kMeterMix, 0, 16, -1},
        {elem::kMeterStereoSigma, 0, 16, -1},  {elem::kMeterInputSigma, 0, 72, -1},
        {elem::kMeterInput, -1, 0, -1},        {elem::kMeterInputHold, 30, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeterLayout::slotOf(c.element, c.param, c.channel), c.slot)
            << c.element << "/" << c.param << "/" << c.channel;
    // The key's top byte is the group and its low byte the count: 0x38 is 56, the same count that
    // the request for group 0 carries.
    EXPECT_EQ(MeterLayout::groupKey(0), 0x007F0038u);
    EXPECT_EQ(MeterLayout::groupKey(16), 0x107F0001u);
}

// Each field takes two digits and missing bytes count as zero, so null with length 0 is valid.
// With length 5 the closing F7 is left out of the text.
TEST(MeterLayoutTest, TimeCodeText) {
    const quint8 time[] = {1, 2, 3, 4, 0xF7};
    EXPECT_EQ(MeterLayout::timeCodeText(time, 5), "01:02:03.04");
    EXPECT_EQ(MeterLayout::timeCodeText(time, 2), "01:02:00.00");
    EXPECT_EQ(MeterLayout::timeCodeText(nullptr, 0), "00:00:00.00");
}

// The console is asked per group while the widgets are counted one by one: three requests in two
// groups send two messages.
TEST_F(MeterTest, RequestsGoOutOncePerGroup) {
    BoundMeterWidget mix;
    BoundMeterWidget otherMix;
    BoundMeterWidget input;
    ASSERT_EQ(ask(mix, elem::kMeterMix, 2, 5), 0);
    ASSERT_NE(slot(541), nullptr);
    EXPECT_EQ(port.sent(), QList<QByteArray>{request(1, 0x10)});
    port.clear();
    ASSERT_EQ(ask(otherMix, elem::kMeterMix, 0, 0), 0);
    EXPECT_TRUE(port.sent().isEmpty());
    ASSERT_EQ(ask(input, elem::kMeterInput, 0, 0), 0);
    EXPECT_EQ(port.sent(), QList<QByteArray>{request(0, 0x38)});
    EXPECT_EQ(proxy()->requestCount(), 3);
    EXPECT_EQ(api->MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr), proxy());
    // Letting every meter go unregisters the observer; the elements stay.
    for (BoundMeterWidget* w : {&mix, &otherMix})
        ask(*w, elem::kMeterMix, w == &mix ? 2 : 0, w == &mix ? 5 : 0, false);
    // A request is withdrawn with the same widget and address that it was made with. This is the
    // last one, so the count reaches 0 and the observer's registration goes.
    ask(input, elem::kMeterInput, 0, 0, false);
    EXPECT_EQ(proxy()->requestCount(), 0);
    EXPECT_EQ(api->MAPI_findObserver(IMemAPI::kMeterObserverKey, nullptr), nullptr);
    EXPECT_NE(slot(541), nullptr);
}

// A refused request must leave no trace: no count and no message. Mix has points 0 to 5, so 6 is
// the first one without a slot.
TEST_F(MeterTest, NoWidgetOrNoSlotIsRefused) {
    BoundMeterWidget w;
    EXPECT_EQ(api->MAPI_reqMeterData(true, nullptr, elem::kMeterMix, 0, 0), kE_FAIL);
    EXPECT_EQ(ask(w, elem::kMeterMix, 6, 0), kE_FAIL);
    EXPECT_EQ(proxy()->requestCount(), 0);
    EXPECT_TRUE(port.sent().isEmpty());
    int count = 0;
    // An unknown table gives null, and the code pointer may be null too.
    EXPECT_EQ(api->MAPI_meterTable(9999, count, nullptr), nullptr);
    int code = 0;
    ASSERT_NE(api->MAPI_meterTable(1100, count, &code), nullptr);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(code, 0);
}

// No widget has asked for a meter here, so the switch fails; after a request it returns 0, as the
// test for switching off shows.
TEST_F(MeterTest, SetLevelMeterNeedsTheObserver) {
    EXPECT_EQ(api->MAPI_setLevelMeter(true), kE_FAIL);
}

// The bytes run through the nine points of channel 0, then those of channel 1, and so on. Point 3
// of channel 7 is byte 7 * 9 + 3 = 66 with the value 10. Reading point by point would take byte
// 175 instead, which holds 23, so the check tells the two orders apart.
TEST_F(MeterTest, GroupZeroDataSpreadsChannelByChannel) {
    BoundMeterWidget a;
    BoundMeterWidget b;
    ask(a, elem::kMeterInput, 3, 7);
    ask(b, elem::kMeterInput, 6, 55);
    QByteArray data;
    for (int c = 0; c < 56; ++c)
        for (int p = 0; p < 9; ++p)
            data.append(static_cast<char>((c + p) & 0x7F));
    // 7F for point and channel addresses all of them at once.
    meterData(0, 0x7F, 0x7F, data);
    EXPECT_EQ(slot(3 * 56 + 7)->value(), 10);
    EXPECT_EQ(slot(6 * 56 + 55)->value(), 61);
    // One point from a channel on, and data that stops early or runs over.
    meterData(0, 3, 7, hex("70"));
    EXPECT_EQ(slot(3 * 56 + 7)->value(), 0x70);
    // Four samples start at channel 55, the last of the point's 56, so only the first has a place
    // there.
    meterData(0, 6, 55, hex("71 72 73 74"));
    EXPECT_EQ(slot(6 * 56 + 55)->value(), 0x71);
    // The messages in turn lack a group, lack a point, name group 0x11, name point 9 just past 8,
    // and name channel 0x38 just past 55. None may disturb the stored value.
    for (const QByteArray& junk :
         {hex("F0 7D 10 5A 27 21 F7"), hex("F0 7D 10 5A 27 21 00 F7"),
          hex("F0 7D 10 5A 27 21 11 7F 7F 7F F7"), hex("F0 7D 10 5A 27 21 00 09 00 7F F7"),
          hex("F0 7D 10 5A 27 21 00 00 38 7F F7")})
        feed(junk);
    EXPECT_EQ(slot(6 * 56 + 55)->value(), 0x71);
}

// Sigma data are flags, not levels: a set bit shows as 127 and a clear one as 0. In the first
// message 04 is bit 2 of row 0, and the input sigma block starts at 1012, hence slot 1014.
TEST_F(MeterTest, SigmaRowsSetTheirFlags) {
    BoundMeterWidget input;
    BoundMeterWidget stereo;
    ask(input, elem::kMeterInputSigma, 0, 2);
    ask(stereo, elem::kMeterStereoSigma, 0, 2);
    meterData(16, 0, 0, hex("00 00 00 04"));
    EXPECT_EQ(slot(1014)->value(), 127);
    // Row 4, bit 10: the third byte's bit 3.
    meterData(16, 0x7F, 0, hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 08 00"));
    // The bytes count from the right with seven bits each, so bit 3 of the second from the right
    // is bit 10. Slot 1118 lies 10 past 1108, where the matrix sigma block starts, with stereo
    // following from 1116.
    EXPECT_EQ(slot(1118)->value(), 127);
    api->meterObserver()->updateMeter();
    // A message may stop after two rows; the zeros in row 0 still leave slot 1014 clear.
    meterData(16, 0x7F, 0, hex("00 00 00 00  00 00 00 00"));
    EXPECT_EQ(slot(1014)->value(), 0);
}

// An inverted meter works the other way round: it rests at 0x3F7F, the smallest sample since the
// last update wins, and the update puts it back to rest.
TEST_F(MeterTest, GainReductionRestsAtFullScaleAndShowsTheSmallestSample) {
    BoundMeterWidget w;
    ask(w, elem::kMeterInput, param::kMeterInput::kMeterInDYN1GR, 0);
    CMeterObserverElement* e = slot(7 * 56);
    ASSERT_TRUE(e->inverted());
    EXPECT_EQ(e->value(), 0x3F7F);
    proxy()->updateMeter();
    ASSERT_EQ(w.calls, 1);
    // The widget gets two values of two bytes, high byte first: the level, then the hold.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(w.last), 4), hex("3F 7F 00 00"));
    // The smallest sample comes in the middle, so keeping merely the first or the last one would
    // fail.
    for (const char* v : {"32", "1E", "28"})
        meterData(0, 7, 0, hex(v));
    EXPECT_EQ(e->value(), 0x1E);
    proxy()->updateMeter();
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(w.last), 4), hex("00 1E 00 00"));
    EXPECT_EQ(e->value(), 0x3F7F);
    // Without a sample nothing goes out.
    proxy()->updateMeter();
    // The count is still 2, since the third update found no new sample to hand on.
    EXPECT_EQ(w.calls, 2);
}

// The level starts afresh after each update while the hold stays: after 0x14 the widget sees level
// 14 beside hold 5A. Turning peak hold off must also clear the hold, or an old peak would show
// when it is turned on again.
TEST_F(MeterTest, PeakHoldKeepsTheLargestSample) {
    BoundMeterWidget w;
    ask(w, elem::kMeterMix, 0, 0);
    set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupPeakHold, 1);
    CMeterObserverElement* e = slot(504);
    ASSERT_TRUE(e->peakHold());
    meterData(1, 0, 0, hex("32"));
    meterData(1, 0, 0, hex("5A"));
    meterData(1, 0, 0, hex("40"));
    proxy()->updateMeter();
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(w.last), 4), hex("00 5A 00 5A"));
    meterData(1, 0, 0, hex("14"));
    proxy()->updateMeter();
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(w.last), 4), hex("00 14 00 5A"));
    set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupPeakHold, 0);
    EXPECT_FALSE(e->peakHold());
    EXPECT_EQ(e->hold(), 0);
}

// A new metering point takes effect after a delay. Until the timer has run, the slot keeps its old
// position and value; then it takes position 2 and drops to 0. The mix meters keep their own
// point.
TEST_F(MeterTest, AMeteringPointSwitchResetsAfter200Ms) {
    BoundMeterWidget input;
    BoundMeterWidget mix;
    ask(input, elem::kMeterInput, 0, 0);
    ask(mix, elem::kMeterMix, 0, 0);
    meterData(0, 0, 0, hex("50"));
    set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupInpPoint, 2);
    ASSERT_TRUE(proxy()->pointTimer()->isActive());
    EXPECT_EQ(proxy()->pointTimer()->interval(), 200);
    EXPECT_EQ(slot(0)->position(), 0);
    EXPECT_EQ(slot(0)->value(), 0x50);
    // Stops the timer and calls its work directly, so the test does not wait and the change cannot
    // happen twice.
    proxy()->pointTimer()->stop();
    proxy()->changeMeterPoint();
    EXPECT_EQ(slot(0)->position(), 2);
    EXPECT_EQ(slot(0)->value(), 0);
    EXPECT_EQ(slot(504)->position(), 0);
}

// Switching off twice sends a single stop. Switching on again must repeat the request of each
// group in use, because the stop ended them all.
TEST_F(MeterTest, MetersOffStopOnceAndOnAgainAskForEveryGroup) {
    BoundMeterWidget input;
    BoundMeterWidget mix;
    ask(input, elem::kMeterInput, 0, 0);
    ask(mix, elem::kMeterMix, 0, 0);
    port.clear();
    EXPECT_EQ(api->MAPI_setLevelMeter(false), 0);
    EXPECT_EQ(api->MAPI_setLevelMeter(false), 0);
    EXPECT_EQ(port.sent(), QList<QByteArray>{kStop});
    // Data while off is ignored.
    meterData(0, 0, 0, hex("50"));
    EXPECT_EQ(slot(0)->value(), 0);
    port.clear();
    EXPECT_EQ(api->MAPI_setLevelMeter(true), 0);
    EXPECT_EQ(port.sent(), (QList<QByteArray>{request(0, 0x38), request(1, 0x10)}));
}

TEST_F(MeterTest, UpdatesEvery100MsAndRequestsAgainEvery8s) {
    BoundMeterWidget w;
    ask(w, elem::kMeterMix, 0, 0);
    EXPECT_TRUE(proxy()->updateTimer()->isActive());
    EXPECT_EQ(proxy()->updateTimer()->interval(), 100);
    ASSERT_NE(proxy()->requestTimer(), nullptr);
    EXPECT_TRUE(proxy()->requestTimer()->isActive());
    EXPECT_EQ(proxy()->requestTimer()->interval(), 8000);
    // The timer fires once, so postMeterRequest has to start it again; without that the requests
    // would end after the first repeat.
    EXPECT_TRUE(proxy()->requestTimer()->isSingleShot());
    port.clear();
    proxy()->requestTimer()->stop();
    proxy()->postMeterRequest();
    EXPECT_EQ(port.sent(), QList<QByteArray>{request(1, 0x10)});
    EXPECT_TRUE(proxy()->requestTimer()->isActive());
    // Off the GUI thread an update is marshalled, one at a time.
    const int before = w.calls;
    // Supplies a sample, because an update with nothing new would not call the widget and the
    // count would prove nothing.
    meterData(1, 0, 0, hex("10"));
    // Two updates from another thread must not touch the widget there. They merge into one posted
    // event, so the count rises by one when the GUI thread delivers it.
    std::thread([&] {
        proxy()->updateMeter();
        proxy()->updateMeter();
    }).join();
    EXPECT_EQ(w.calls, before);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.calls, before + 1);
}

// Halters nest by count: the first one sends the stop, and only the release of the last one sends
// the requests again. In between, incoming data and repeated requests have no effect.
TEST_F(MeterTest, AHalterStopsTheRequestsWhileItLives) {
    BoundMeterWidget w;
    ask(w, elem::kMeterMix, 0, 0);
    port.clear();
    auto first = std::make_unique<CMeterObserverHalter>(proxy());
    auto second = std::make_unique<CMeterObserverHalter>(proxy());
    EXPECT_EQ(port.sent(), QList<QByteArray>{kStop});
    EXPECT_EQ(proxy()->haltCount(), 2);
    meterData(1, 0, 0, hex("50"));
    proxy()->postMeterRequest();
    EXPECT_EQ(slot(504)->value(), 0);
    second.reset();
    EXPECT_EQ(port.sent().size(), 1);
    first.reset();
    EXPECT_EQ(port.sent(), (QList<QByteArray>{kStop, request(1, 0x10)}));
    // A halter without an observer must be harmless both when made and when destroyed at the end
    // of the scope.
    CMeterObserverHalter none(nullptr);
}

// The widget is called as soon as a time arrives, without an update in between. After it
// withdraws, a further time must not reach it, though the message is valid.
TEST_F(MeterTest, TimeCodeReachesTheWidgetThatAsked) {
    BoundMeterWidget w;
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(true, &w), 0);
    EXPECT_EQ(port.sent(), QList<QByteArray>{hex("F0 7D 30 5A 27 2B 00 F7")});
    feed(hex("F0 7D 10 5A 27 2B 01 02 03 04 F7"));
    ASSERT_EQ(w.calls, 1);
    EXPECT_EQ(MeterLayout::timeCodeText(w.last, 4), "01:02:03.04");
    // Too short to hold a time: not handed on.
    feed(hex("F0 7D 10 5A 27 2B 01 02 F7"));
    EXPECT_EQ(w.calls, 1);
    port.clear();
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(false, &w), 0);
    EXPECT_EQ(port.sent(), QList<QByteArray>{hex("F0 7D 30 5A 27 2B 7F F7")});
    feed(hex("F0 7D 10 5A 27 2B 01 02 03 05 F7"));
    EXPECT_EQ(w.calls, 1);
}

// The slot holds 0x50 beforehand, so the zero comes from the reset; the slot must be marked dirty
// as well.
TEST_F(MeterTest, GoingOfflineResetsTheMeters) {
    BoundMeterWidget w;
    ask(w, elem::kMeterMix, 0, 0);
    meterData(1, 0, 0, hex("50"));
    proxy()->handleResetMeter(false);
    EXPECT_EQ(slot(504)->value(), 0);
    EXPECT_TRUE(slot(504)->dirty());
}

} // namespace
