// The head-amp controls that follow the input patch, and the multi-item state display.
#include "C48VDial.h"
#include "CElement.h"
#include "CHADial.h"
#include "CMixerMemory.h"
#include "CSimpleNotifier.h"
#include "CStateDisplayMulti.h"
#include "TCacheServer.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>

using namespace widgettest;

namespace {

// Drives the gain dial, the gain knob and the multi-item display through the test API's memory and
// checks what they show, report and write back. The fixture prepares the converter ports; its
// helpers write a parameter or a patch and deliver the posted events, after which the widget can
// be examined. MAPI_assignServer binds the window's widgets to a channel, and later writes must
// reach them through their notifiers. StateDisplayTest reuses this fixture and adds two-colour
// strips, so that one pixel tells whether an item is lit.
class HeadAmpTest : public WidgetTest {
protected:
    // Converter slot 2 holds unit 2; patch value 70 is slot 1's input 14, unit 2's channel 5.
    static constexpr int kConverterInput = 70;
    static constexpr int kConsoleInput = 9;
    static constexpr int kUnfed = 0;

    // Each slot's port is zeroed first, so that slot 2 is the one slot holding unit 2, whatever
    // the base fixture left there.
    void SetUp() override {
        WidgetTest::SetUp();
        CMixerMemory& m = *api->memory();
        for (uint32_t slot = 0; slot < m.GetElement(elem::kSetupWK370)->GetNumChannels(); ++slot)
            m.GetElement(elem::kSetupWK370)->SetIndParamCore(slot, param::kSetupWK370::kWK370Port, 0, 2047);
        m.GetElement(elem::kSetupWK370)->SetIndParamCore(2, param::kSetupWK370::kWK370Port, 2, 2047);
    }
    void patch(int channel, int source) {
        api->MAPI_setIndParam(elem::kPatchInInput, param::kPatchInInput::kPatchIn, channel, source,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
        // Delivers posted events before returning, so a test can check the widgets straight after
        // the write.
        QCoreApplication::sendPostedEvents();
    }
    void writeNow(int e, int p, int c, int v) {
        api->MAPI_setIndParam(e, p, c, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(HeadAmpTest, GainDialHidesWhileNoHeadAmpIsConnected) {
    auto* dial = new CHADial(window.get());
    dial->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    QSignalSpy reported(dial, &CHADial::changePatchIn);
    writeNow(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 4, 0);
    api->MAPI_assignServer(window.get(), 4);
    // A child of a hidden window is never visible, so without this the check after reconnecting
    // could not pass, and the hidden check would prove nothing.
    window->show();
    dial->handle_patchInChange(0);
    EXPECT_FALSE(dial->isVisible());
    ASSERT_GE(reported.count(), 1);
    EXPECT_FALSE(reported.last().at(0).toBool());
    writeNow(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 4, 1);
    EXPECT_TRUE(dial->isVisible());
    EXPECT_TRUE(reported.last().at(0).toBool());
}

TEST_F(HeadAmpTest, RebindingKeepsExactlyTheNotifiersOfTheShownChannel) {
    auto* dial = new CHADial(window.get());
    dial->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    auto* knob = new C48VDial(window.get());
    knob->setXtraInfo(QStringLiteral("kWK370/kWK370Gain1"));
    knob->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    // Binds a hundred times over 48 channels and ends on 99 % 48 = 3. Notifiers that were not
    // released on rebinding would pile up and break the counts below.
    for (int i = 0; i < 100; ++i)
        api->MAPI_assignServer(window.get(), i % 48);
    EXPECT_EQ(dial->notifierCount(), 2);
    // Counts the child objects themselves, so a notifier dropped from the dial's own count but
    // still alive would show here.
    EXPECT_EQ(dial->findChildren<CSimpleNotifier*>().size(), 2);
    EXPECT_EQ(knob->binding().notifierCount(), InpatchBinding::kNotifierCount);
    EXPECT_EQ(knob->findChildren<CSimpleNotifier*>().size(), InpatchBinding::kNotifierCount);
    // They follow the last channel: a change of channel 3's connection reaches the dial on 3.
    QSignalSpy reported(dial, &CHADial::changePatchIn);
    // Flips the stored flag, so each write is a real change. Channel 3 is the shown one; channel 5
    // was bound earlier in the loop, so a leftover notifier would add a second report to the
    // single one expected.
    for (int c : {99 % 48, 5})
        writeNow(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, c,
                 read(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, c) != 0 ? 0 : 1);
    EXPECT_EQ(reported.count(), 1);
}

TEST_F(HeadAmpTest, GainKnobBindsBehindThePatchAndFollowsRepatching) {
    auto* knob = new C48VDial(window.get());
    knob->setXtraInfo(QStringLiteral("kWK370/kWK370Gain1"));
    knob->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    QSignalSpy enabled(knob, &C48VDial::enabledUpdate);
    // Stored before the patch and the binding, so the 37 expected below must be read from the
    // converter's parameter when the knob binds.
    api->memory()->GetElement(elem::kWK370)->SetIndParamCore(2, param::kWK370::kWK370Gain1 + 5, 37, 2047);
    patch(3, kConverterInput);
    api->MAPI_assignServer(window.get(), 3);
    EXPECT_TRUE(knob->isEnabled());
    EXPECT_EQ(knob->binding().resolved().element, elem::kWK370);
    EXPECT_EQ(knob->binding().resolved().channel, 2);
    EXPECT_EQ(knob->binding().resolved().param, param::kWK370::kWK370Gain1 + 5);
    EXPECT_EQ(knob->value(), 37);
    EXPECT_EQ(knob->maximum(), 72);
    // A turn writes behind the patch.
    knob->setValue(40);
    EXPECT_EQ(read(elem::kWK370, param::kWK370::kWK370Gain1 + 5, 2), 40);
    // A change behind the patch shows.
    writeNow(elem::kWK370, param::kWK370::kWK370Gain1 + 5, 2, 12);
    EXPECT_EQ(knob->value(), 12);

    // Written while the knob is still bound to the converter, whose gain is now 12. Seeing 21
    // after the repatch therefore proves that the knob read its new source afresh.
    writeNow(elem::kInputHA, param::kInputHA::kHAGain, 3, 21);
    patch(3, kConsoleInput);
    EXPECT_EQ(knob->binding().resolved().element, elem::kInputHA);
    EXPECT_EQ(knob->value(), 21);

    // With no source the knob is disabled and its range closes to 0..0, so the 21 from the
    // previous source must not linger.
    patch(3, kUnfed);
    EXPECT_TRUE(knob->binding().notFed());
    EXPECT_FALSE(knob->isEnabled());
    EXPECT_EQ(knob->minimum(), 0);
    EXPECT_EQ(knob->maximum(), 0);
    EXPECT_EQ(knob->value(), 0);
    EXPECT_EQ(knob->currentIndex(), 0);
    ASSERT_GE(enabled.count(), 1);
    EXPECT_FALSE(enabled.last().at(0).toBool());
}

class StateDisplayTest : public HeadAmpTest {
protected:
    // Lit bands white, dark bands black, 4 rows each.
    static QPixmap strip(int items, QColor colour) {
        QPixmap p(8, items * 4);
        p.fill(colour);
        return p;
    }
    CStateDisplayMulti* display(int items, const char* name = "multi") {
        auto* d = new CStateDisplayMulti(window.get(), name);
        d->setImgOnList(strip(items, Qt::white));
        d->setImgOffList(strip(items, Qt::black));
        d->setTtlNumber(items);
        return d;
    }
    // Samples the second row of the item's four-row band, away from its edges: item 17 is read at
    // row 17 * 4 + 1 = 69 of 72.
    static bool lit(const CStateDisplayMulti* d, int item) {
        return d->picture().toImage().pixelColor(2, item * 4 + 1) == QColor(Qt::white);
    }
};

TEST_F(StateDisplayTest, EighteenItemsReadTheOwnAndFurtherParameters) {
    CStateDisplayMulti* d = display(18);
    d->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    d->setXtraInfo(
        QStringLiteral("FEkInputHA/kHAGain;01FEkBackupInputHA/kHAConnected;01FEkInputHA/kHAPhantom"));
    writeNow(elem::kInputHA, param::kInputHA::kHAGain, 2, 0x05);
    writeNow(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 2, 1);
    writeNow(elem::kInputHA, param::kInputHA::kHAPhantom, 2, 0);
    api->MAPI_assignServer(window.get(), 2);
    // Gain 0x05 has bits 0 and 2 set, which lights items 0 and 2, and items 8 and 10 where the
    // first further address repeats the gain. Items 16 and 17 each show a single flag.
    const bool expected[18] = {1,
                               0,
                               1,
                               0,
                               0,
                               0,
                               0,
                               0,
                               /* first further: gain again */ 1,
                               0,
                               1,
                               0,
                               0,
                               0,
                               0,
                               0,
                               /* connected */ 1,
                               /* phantom */ 0};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(lit(d, i), expected[i]) << "item " << i;
    // Written after the binding, so the display must also follow changes to a further parameter,
    // not just to its own.
    writeNow(elem::kInputHA, param::kInputHA::kHAPhantom, 2, 1);
    EXPECT_TRUE(lit(d, 17));
}

TEST_F(StateDisplayTest, OtherCountsStartAtBitSix) {
    CStateDisplayMulti* d = display(12);
    // A byte parameter that holds 0x80 (a head-amp gain no longer does).
    d->setNamedAddress(QStringLiteral("FEkInputEQLink/kLink"));
    // 0x80 is bit 7 alone. With item 0 on bit 6, item 1 is the one that lights, and item 2 stays
    // dark.
    writeNow(elem::kInputEQLink, param::kInputEQLink::kLink, 0, 0x80);
    api->MAPI_assignServer(window.get(), 0);
    EXPECT_FALSE(lit(d, 0));
    EXPECT_TRUE(lit(d, 1));
    EXPECT_FALSE(lit(d, 2));
}

TEST_F(StateDisplayTest, GroupStartsNeedEqualListsAndKeepTheFirstRow) {
    CStateDisplayMulti* d = display(6);
    d->setItemGroups(QStringLiteral("2;4"));
    // Two groups against one start: the lists do not pair up, so only the entry for row 0 remains.
    d->setItemStarts(QStringLiteral("10"));
    EXPECT_EQ(d->groupStarts(), (QMap<int, int>{{0, 0}}));
    d->setItemStarts(QStringLiteral("10;16"));
    EXPECT_EQ(d->groupStarts(), (QMap<int, int>{{0, 0}, {2, 10}, {4, 16}}));
    // The starts are still 10 and 16. Group 3 appears twice and keeps the first start, 10, so the
    // 16 is dropped.
    d->setItemGroups(QStringLiteral("3;3"));
    EXPECT_EQ(d->groupStarts(), (QMap<int, int>{{0, 0}, {3, 10}}));
}

TEST_F(StateDisplayTest, StripsOfDifferentSizesLeaveThePictureAndTheRecordIsShared) {
    CStateDisplayMulti* d = display(4);
    const QImage before = d->picture().toImage();
    // Five bands make 20 rows against the dark strip's 16, and the picture must stay as it was.
    d->setImgOnList(strip(5, Qt::white));
    EXPECT_EQ(d->picture().toImage(), before);

    // Makes the parent a cache server as well as a widget. The two displays below have the same
    // name and end up with one record after polish(): b reads the total of 3 that was set on a
    // alone, and does not own the record.
    struct CacheWindow : QWidget, TCacheServer {};
    CacheWindow cache;
    auto* a = new CStateDisplayMulti(&cache, "shared");
    auto* b = new CStateDisplayMulti(&cache, "shared");
    a->setTtlNumber(3);
    a->polish();
    b->polish();
    EXPECT_EQ(a->record(), b->record());
    EXPECT_EQ(b->getTtlNumber(), 3);
    EXPECT_FALSE(b->ownsRecord());
    // Defaults write nothing: the display never writes.
    api->clearWrites();
    d->reset2defaults(0);
    EXPECT_TRUE(api->writes().empty());
}

} // namespace
