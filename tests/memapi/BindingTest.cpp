/*
 * Binds widgets to mixer memory through text addresses and checks which memory channel they end up
 * on. A test builds widgets under a window that is never shown, hands the window and a channel
 * number to the fake memory, then reads the element, channel, visibility and refresh count left in
 * the widgets. An address may list several entries, and the window channel decides which one
 * applies. Binding again with another channel moves the same widgets, so several tests bind twice.
 */
#include "FakeMemAPI.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "ParamWidget.h"
#include "QtTestApp.h"

#include <CMarshallDispatcher.h>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kPairAddress =
    "FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair";

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        NS_LookupUtility::AddRef();
        // These counts lay the pair entries end to end over the window channels: inputs 0 to 55,
        // mixes 56 to 71, matrices 72 to 79, stereo 80 to 82.
        api.channels[elem::kInputPair] = 56;
        api.channels[elem::kMixPair] = 16;
        api.channels[elem::kMatrixPair] = 8;
        api.channels[elem::kStereoPair] = 3;
        // Made after testApp(), since a QWidget needs the application object to exist.
        window = std::make_unique<QWidget>();
    }
    void TearDown() override {
        // The window deletes its child widgets here, while the memory and dispatcher are still
        // alive; events left in the queue are then delivered before either goes.
        window.reset();
        QCoreApplication::sendPostedEvents();
        NS_LookupUtility::Release();
    }

    // Visibility within the window, which is never put on screen.
    bool shownIn(QWidget* widget) const { return widget->isVisibleTo(window.get()); }

    CMarshallDispatcher dispatcher;
    FakeMemAPI api;
    std::unique_ptr<QWidget> window;
};

TEST_F(BindingTest, EachWidgetPicksTheEntryForTheWindowChannel) {
    auto* pair = new ParamWidget(window.get(), kPairAddress);
    auto* fader = new ParamWidget(window.get(), "FEkInputFader/kFader");
    auto* absolute = new ParamWidget(window.get(), "00kSetupMeterSetup/kMeterSetupPeakHold");
    // Sits one level deeper, under a plain widget, so the binding has to walk the whole tree and
    // not just the window's direct children.
    auto* nested = new ParamWidget(new QWidget(window.get()), "FDkInputOn/kChannelOn");
    api.values[{elem::kMixPair, 0, 4}] = 1;

    EXPECT_EQ(api.MAPI_assignServer(window.get(), 56 + 4), 0);
    EXPECT_TRUE(pair->mConnected);
    // Window channel 60 is past the 56 inputs, so it falls in the mix entry at 60 - 56 = 4, where
    // the 1 was stored.
    EXPECT_EQ(pair->element, elem::kMixPair);
    EXPECT_EQ(pair->channel, 4);
    EXPECT_EQ(pair->shown, 1);
    EXPECT_TRUE(shownIn(pair));
    // The input fader serves only 8 window channels in this memory: hidden.
    EXPECT_FALSE(fader->mConnected);
    EXPECT_FALSE(shownIn(fader));
    EXPECT_EQ(absolute->element, elem::kSetupMeterSetup);
    EXPECT_EQ(absolute->channel, 0);
    EXPECT_EQ(absolute->param, param::kSetupMeterSetup::kMeterSetupPeakHold);
    EXPECT_EQ(nested->mMemAPI, &api);

    EXPECT_EQ(api.MAPI_assignServer(window.get(), 2), 0);
    EXPECT_EQ(pair->element, elem::kInputPair);
    EXPECT_EQ(pair->channel, 2);
    EXPECT_TRUE(fader->mConnected);
    EXPECT_EQ(fader->channel, 2);
    EXPECT_TRUE(shownIn(fader));
    // The FD prefix gives the channel after the window's, 2 + 1 = 3, while FE above keeps 2 and 00
    // stays at channel 0.
    EXPECT_EQ(nested->channel, 3);

    // Past the last entry: hidden.
    EXPECT_EQ(api.MAPI_assignServer(window.get(), 83), 0);
    EXPECT_FALSE(pair->mConnected);
    EXPECT_FALSE(shownIn(pair));
}

TEST_F(BindingTest, AddressIsParsedOnceAndReadsVoid) {
    auto* widget = new ParamWidget(window.get(), kPairAddress);
    api.MAPI_assignServer(window.get(), 0);
    // The first binding replaces the address text with this mark, so later bindings must work from
    // the parsed entries.
    EXPECT_EQ(widget->namedAddress(), QStringLiteral("VOID"));
    EXPECT_EQ(widget->mParsed.count, 4);
    const IMemAPI::TSingleAddress* entries = widget->mParsed.entries;
    api.MAPI_assignServer(window.get(), 60);
    // The same pointer after a second binding shows the entries were reused, though a different
    // one of them now applies.
    EXPECT_EQ(widget->mParsed.entries, entries);
    EXPECT_EQ(widget->element, elem::kMixPair);
    EXPECT_EQ(widget->channel, 4);
}

TEST_F(BindingTest, OneCharacterAddressHidesAndEmptyAddressStaysVisible) {
    auto* tiny = new ParamWidget(window.get(), "F");
    // With no address at all there is nothing to bind, and that must not hide the widget, unlike
    // an address too short to use.
    auto* empty = new ParamWidget(window.get());
    api.MAPI_assignServer(window.get(), 0);
    EXPECT_EQ(tiny->namedAddress(), QStringLiteral("VOID"));
    EXPECT_FALSE(shownIn(tiny));
    // A second binding does not read the mark as an address.
    api.MAPI_assignServer(window.get(), 1);
    EXPECT_FALSE(tiny->mConnected);
    EXPECT_FALSE(shownIn(tiny));
    EXPECT_TRUE(shownIn(empty));
    EXPECT_FALSE(empty->mConnected);
}

TEST_F(BindingTest, OverlongAddressBindsNothingAndHides) {
    QString address = "FEkInputPair/kPair";
    // Makes 1 + 16 = 17 entries. Channel 0 would fall in the first one, so hiding the widget shows
    // that the whole address is refused, not cut short.
    for (int i = 0; i < 16; ++i)
        address += ";01FEkMixPair/kPair";
    auto* widget = new ParamWidget(window.get(), address);
    api.MAPI_assignServer(window.get(), 0);
    EXPECT_FALSE(widget->mConnected);
    EXPECT_FALSE(shownIn(widget));
}

TEST_F(BindingTest, NegativeChannelChangesNothing) {
    ParamWidget widget(nullptr, "FEkInputPair/kPair");
    EXPECT_EQ(api.MAPI_assignServerChannel(&widget, -1), NS_MemAPIResult::kFail);
    EXPECT_EQ(widget.mMemAPI, nullptr);
    // The text is still the original and not VOID, so the call fails before it touches the
    // address.
    EXPECT_EQ(widget.namedAddress(), QStringLiteral("FEkInputPair/kPair"));
}

TEST_F(BindingTest, WidgetsAreRefreshedOnceWithSignalsOnAndExtraOne) {
    auto* widget = new ParamWidget(window.get(), "FEkInputPair/kPair");
    api.values[{elem::kInputPair, 0, 3}] = 1;
    api.MAPI_assignServer(window.get(), 3);
    EXPECT_EQ(widget->refreshes, 1);
    EXPECT_EQ(widget->lastExtra, 1);
    // Signals stay live during the refresh, so the absence of user writes below cannot be put down
    // to blocked signals.
    EXPECT_FALSE(widget->signalsWereBlocked);
    EXPECT_FALSE(widget->signalsBlocked());
    // A refresh never writes back.
    EXPECT_EQ(widget->userWrites, 0);
    EXPECT_EQ(widget->mSilent, 0);
}

TEST_F(BindingTest, ObserverAlertRefreshesBoundWidget) {
    auto* a = new ParamWidget(window.get(), "FEkInputPair/kPair");
    auto* b = new ParamWidget(window.get(), "FEkInputPair/kPair");
    api.MAPI_assignServer(window.get(), 5);
    api.MAPI_setIndParam(elem::kInputPair, 0, 5, 1, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(a->shown, 1);
    EXPECT_EQ(b->shown, 1);
    // Rebinding does not connect a widget twice.
    api.MAPI_assignServer(window.get(), 5);
    // Taken after the rebinding, which refreshes the widget itself; a doubled connection would
    // then show up as before + 2.
    const int before = a->refreshes;
    api.MAPI_setIndParam(elem::kInputPair, 0, 5, 0, 2047, IMemAPI::ePostToConsole);
    EXPECT_EQ(a->refreshes, before + 1);
}

TEST_F(BindingTest, ForcedRefreshOfAWorkspaceFreeTreeRunsOnTheGuiThread) {
    auto* widget = new ParamWidget(window.get(), "FEkInputPair/kPair");
    api.MAPI_assignServer(window.get(), 0);
    const int before = widget->refreshes;
    WidgetBinder::refresh(api, window.get());
    // Checked straight after the call with no events processed, so the refresh has to happen
    // before it returns.
    EXPECT_EQ(widget->refreshes, before + 1);
}

TEST_F(BindingTest, ClosingDownBindsNothing) {
    auto* widget = new ParamWidget(window.get(), "FEkInputPair/kPair");
    // Must come before the binding: the widget then never receives a memory pointer.
    api.MAPI_closingDown(true);
    api.MAPI_assignServer(window.get(), 0);
    EXPECT_EQ(widget->mMemAPI, nullptr);
}

} // namespace
