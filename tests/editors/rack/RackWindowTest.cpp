// The Rack window, its strips and head-amp pages over the real memory interface; a test add-on
// stands in for the Rack Module window, so that double-clicks are seen as requests.
#include "CDWTabWidget.h"
#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "ComponentTestSupport.h"
#include "EditorsFixture.h"
#include "ExternalHAPages.h"
#include "HAUnits.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "RackAddOn.h"
#include "RackIEditorExtensions.h"
#include "StdIMemAPI.h"
#include "TNameObserver.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;

class RackTest : public EditorsFixture {
protected:
    RackTest() { keepSession = true; }
    void startRack(int model) {
        moduleStandIn = new componenttest::TestAddOn(RackAddOn::rackModuleClassId(),
                                                     std::vector<componenttest::EditorSpec>(9));
        moduleStandIn->onCreate = [this](int subId) { moduleRequests.push_back(subId); };
        Options options;
        options.addOns = QStringList{QStringLiteral("RackAddOn")};
        options.extra = {moduleStandIn};
        options.model = model;
        start(options);
        rackAddOn = addOn<RackAddOn>(QStringLiteral("RackAddOn"));
    }
    RackIEditorExtensions* openRack() { return openEditor<RackIEditorExtensions>(RackAddOn::classId(), 1); }
    // Null if the equaliser and effect tab has no page of the expected type, or if the strip is of
    // another type.
    GEQEffectRackIEditorExtensions* strip(RackIEditorExtensions* rack, int index) {
        auto* page = dynamic_cast<GEQEffect*>(rack->pageOf(Rack::kGEQEffectTab));
        return page ? dynamic_cast<GEQEffectRackIEditorExtensions*>(page->strip(index)) : nullptr;
    }
    // A bound control carries its address as a property, such as "05kRackMount/kRackMountType":
    // two hexadecimal digits for the channel, then element and parameter. An unbound control gives
    // an empty string.
    QString addressOf(QObject* proxy) { return proxy->property("namedAddress").toString(); }
    // Several passes, because a memory change may reach a widget through more than one posted
    // event.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    componenttest::TestAddOn* moduleStandIn = nullptr;
    std::vector<int> moduleRequests;
    RackAddOn* rackAddOn = nullptr;
};

TEST_F(RackTest, OneWindowWithTabsByModel) {
    // The first round starts the session as model 2; the second changes the model of the running
    // session after the window was closed.
    for (int model : {2, 1}) {
        SCOPED_TRACE(model);
        if (!api)
            startRack(model);
        else
            api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(model);
        RackIEditorExtensions* rack = openRack();
        ASSERT_NE(rack, nullptr);
        // A second request returns the window already open.
        EXPECT_EQ(openRack(), rack);
        EXPECT_EQ(rack->size(), QSize(640, 704));
        EXPECT_EQ(rack->tabCount(), model == 2 ? 3 : 2);
        EXPECT_EQ(rack->tabWidget()->titleString(),
                  model == 2 ? "GEQ / EFFECT;EXT-ES HA;EXTERNAL HA" : "GEQ / EFFECT;EXTERNAL HA");
        auto* page = dynamic_cast<GEQEffectIEditorExtensions*>(rack->pageOf(0));
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < 8; ++i) {
            ASSERT_NE(strip(rack, i), nullptr) << i;
            EXPECT_EQ(strip(rack, i)->getNo(), i);
        }
        // Pages other than the first are made when their tab is first chosen, so there must be
        // none before the signal below.
        EXPECT_EQ(rack->pageOf(1), nullptr);
        emit rack->tabChanged(1);
        settle();
        EXPECT_NE(dynamic_cast<ExternalHAIEditorExtensions*>(rack->pageOf(1)), nullptr);
        // Leaving the tab and coming back must give this same page, not a second one.
        QWidget* first = rack->pageOf(1);
        rack->tabWidget()->changeTab(0);
        rack->tabWidget()->changeTab(1);
        EXPECT_EQ(rack->pageOf(1), first) << "a page is set up once";
        EXPECT_EQ(rack->pageOf(0), page);
        server->CS_closeEditor(rack);
        // processEvents does not deliver deferred deletes here, so the closed window is destroyed
        // explicitly before the next round opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RackTest, SavedTabIsRestoredOnlyWhenTheModelHasIt) {
    startRack(1);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    // A saved tab has to be an unsigned number below the tab count. Model 1 has two tabs, so 2 is
    // refused, and the text "1" is refused for its type although it could be converted.
    const QVariant two(2u), text(QStringLiteral("1")), one(1u);
    EXPECT_EQ(rack->ppd_load(&two), kE_FAIL);
    EXPECT_EQ(rack->ppd_load(&text), kE_FAIL);
    EXPECT_EQ(rack->ppd_load(nullptr), kE_FAIL);
    // The refused loads must leave the window on its first tab.
    EXPECT_EQ(rack->currentTab(), 0);
    EXPECT_EQ(rack->ppd_load(&one), 0);
    settle();
    EXPECT_EQ(rack->currentTab(), 1);
    EXPECT_EQ(rack->stack()->currentIndex(), 1);
    // Both pages exist afterwards: the first tab's from opening the window, the second one's
    // because loading its number selected it.
    EXPECT_NE(rack->pageOf(0), nullptr);
    EXPECT_NE(rack->pageOf(1), nullptr);
    QVariant saved;
    EXPECT_EQ(rack->ppd_save(&saved), 0);
    EXPECT_EQ(saved, QVariant(1u));
}

TEST_F(RackTest, StripNumberEffectOfferAndBindings) {
    startRack(1);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    GEQEffectRack* s5 = strip(rack, 5);
    GEQEffectRack* s3 = strip(rack, 3);
    ASSERT_TRUE(s5 && s3);
    EXPECT_EQ(s5->pixmapSwitcherRack->getCurrentImageID(), 5);
    EXPECT_EQ(s5->popupMountModule->labels(), QStringLiteral("BLANK;31BandGEQ;Flex15GEQ;EFFECT"));
    EXPECT_EQ(addressOf(s5->popupMountModule), QStringLiteral("05kRackMount/kRackMountType"));
    // Effect units 0 to 3 sit in racks 4 to 7, so strip 5 binds its bypass to effect channel 5 - 4
    // = 1, while its mount and patch addresses keep the rack number 5.
    EXPECT_EQ(addressOf(s5->onOff_effect), QStringLiteral("01kEffect/kEffectBypass"));
    EXPECT_EQ(addressOf(s5->popupInputPatch_effect_r), QStringLiteral("05kPatchOutRackSrc/kRackIn2"));
    // Racks 0 to 3 take no effect: the pop-up lacks that entry and the effect's switch stays
    // unbound.
    EXPECT_EQ(s3->popupMountModule->labels(), QStringLiteral("BLANK;31BandGEQ;Flex15GEQ"));
    EXPECT_TRUE(addressOf(s3->onOff_effect).isEmpty());
    // A rack that does not exist binds nothing and keeps the strip's number.
    s3->setRackNo(8);
    EXPECT_EQ(s3->getNo(), 3);
    EXPECT_TRUE(s3->isValid());
}

TEST_F(RackTest, MiniaturesFollowSwitchesAndGains) {
    startRack(1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 2, 1);
    set(elem::kGEQ, param::kGEQ::kGEQOnL, 2, 0);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 4, 2);
    set(elem::kGEQ, param::kGEQ::kGEQOnL, 4, 1);
    set(elem::kGEQ, param::kGEQ::kGEQOnR, 4, 0);
    // The mounts and switches were written before the window opens, so the first checks show what
    // a strip reads when it is set up.
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    settle();
    GEQEffectRack* eq = strip(rack, 2);
    EXPECT_EQ(eq->widgetStackModuleImage->currentWidget(), eq->moduleImage31GEQ);
    // Image 1 is the picture for a switched-off equaliser, and its knobs lie 61 pixels lower. At
    // gain 0 that gives 61 + 30.
    EXPECT_EQ(eq->pixmapSwitcher_31GEQ->getCurrentImageID(), 1);
    ASSERT_EQ(eq->last31Knobs().size(), 31);
    for (const GEQEffectRack::KnobDraw& k : eq->last31Knobs()) {
        EXPECT_EQ(k.at.y(), 61 + 30);
        EXPECT_FALSE(k.on);
    }
    GEQEffectRack* flex = strip(rack, 4);
    EXPECT_EQ(flex->widgetStackModuleImage->currentWidget(), flex->moduleImageFlex15GEQ);
    // Side A on and side B off is frame 1, which shifts the knobs of both sides down by 61.
    EXPECT_EQ(flex->pixmapSwitcher_flex15GEQ->getCurrentImageID(), 1);
    // Two knobs a band for 31 bands, side A at index 2 * band and side B right after it.
    ASSERT_EQ(flex->lastFlexKnobs().size(), 62);
    EXPECT_EQ(flex->lastFlexKnobs()[0].at, QPoint(8, 61 + 15));
    EXPECT_TRUE(flex->lastFlexKnobs()[0].on);
    EXPECT_EQ(flex->lastFlexKnobs()[1].at, QPoint(8, 61 + 42));
    EXPECT_FALSE(flex->lastFlexKnobs()[1].on);

    // A recall of every band: one redraw per miniature, whatever the number of changes.
    set(elem::kGEQ, param::kGEQ::kGEQOnL, 2, 1);
    settle();
    // The counters are read after settling, so the redraw caused by switching the equaliser on is
    // not counted with the recall.
    const int before31 = eq->draws31();
    const int beforeFlex = eq->drawsFlex();
    for (int band = 0; band < 31; ++band) {
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), 2, 150);
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainR1 + band), 2, -150);
    }
    settle();
    // The 62 gain changes have to be gathered into one posted redraw; drawing on each change would
    // raise the count by one per band.
    EXPECT_EQ(eq->draws31() - before31, 1);
    // The flex miniature is redrawn as well although the 31-band one is in front, as both read the
    // same gains.
    EXPECT_EQ(eq->drawsFlex() - beforeFlex, 1);
    // The equaliser is on now, so the offset is 0: x is 8 + 30 * 8 = 248, and y is 13, the top of
    // the travel.
    EXPECT_EQ(eq->last31Knobs()[30].at, QPoint(248, 13));
}

// A flex 15 side raises up to fifteen bands; the sixteenth is refused and changes nothing. The
// miniature follows the raised bands in one redraw.
TEST_F(RackTest, FlexGainsTakeUpToFifteenBandsPerSide) {
    startRack(1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 4, 2);
    set(elem::kGEQ, param::kGEQ::kGEQOnL, 4, 1);
    set(elem::kGEQ, param::kGEQ::kGEQOnR, 4, 1);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    settle();
    GEQEffectRack* flex = strip(rack, 4);
    ASSERT_NE(flex, nullptr);
    const int drawsBefore = flex->drawsFlex();
    // Each side is offered sixteen bands, A raised and B lowered, since moving a band either way
    // uses one up.
    for (int band = 0; band < 16; ++band) {
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), 4, 150);
        set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainR1 + band), 4, -150);
    }
    settle();
    for (int band = 0; band < 16; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(get(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band), 4),
                  band < 15 ? 150 : 0);
        EXPECT_EQ(get(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainR1 + band), 4),
                  band < 15 ? -150 : 0);
    }
    // No band is left on either side once fifteen are in use, and the refused write must not push
    // the count below 0.
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kAvailableBandsL, 4), 0);
    EXPECT_EQ(get(elem::kGEQ, param::kGEQ::kAvailableBandsR, 4), 0);
    EXPECT_EQ(flex->drawsFlex() - drawsBefore, 1);
    // Knobs in band order, A then B: band 1 raised on A and lowered on B, band 16 left at 0 dB.
    const QVector<GEQEffectRack::KnobDraw>& knobs = flex->lastFlexKnobs();
    ASSERT_EQ(knobs.size(), 62);
    // Indexes 30 and 31 are sides A and B of the sixteenth band. A raised knob has a smaller y
    // than one at 0, and a lowered knob a larger one.
    EXPECT_LT(knobs[0].at.y(), knobs[30].at.y());
    EXPECT_GT(knobs[1].at.y(), knobs[31].at.y());
}

// Closing the window disconnects every observer its pages, strips and units made; the per-key
// observers they used stay registered for the next window.
TEST_F(RackTest, ClosingTheWindowLeavesNoObserverConnected) {
    startRack(2);
    // Racks 0 to 3 get the mounts 0, 1, 2 and 0 and the rest get effects, so every kind of
    // miniature takes part.
    for (short r = 0; r < 8; ++r)
        set(elem::kRackMount, param::kRackMount::kRackMountType, r, r < 4 ? r % 3 : 3);
    auto* registry = dynamic_cast<StdIMemAPI*>(api);
    ASSERT_NE(registry, nullptr);
    // The first window's meters make the memory interface's meter observer, whose own notifiers
    // stay with it: the count is taken after a first window has come and gone.
    int before = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Taken anew in each round; the comparison after the loop uses the count from the start of
        // the second one.
        before = registry->connectedObserverCount();
        RackIEditorExtensions* rack = openRack();
        ASSERT_NE(rack, nullptr);
        // The head-amp pages are made only when their tabs are chosen, so both are visited to have
        // their observers counted.
        for (int tab : {1, 2}) {
            emit rack->tabChanged(tab);
            settle();
            ASSERT_NE(rack->pageOf(tab), nullptr) << tab;
        }
        // Without this the final comparison could hold because the window connected nothing at
        // all.
        EXPECT_GT(registry->connectedObserverCount(), before);
        server->CS_closeEditor(rack);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(registry->connectedObserverCount(), before);
}

TEST_F(RackTest, BypassedEffectDarkensItsLabels) {
    startRack(1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 6, 3);
    set(elem::kEffect, param::kEffect::kEffectBypass, 2, 1);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    settle();
    // Rack 6 holds effect unit 2, the unit whose bypass was set above.
    GEQEffectRack* fx = strip(rack, 6);
    EXPECT_EQ(fx->widgetStackModuleImage->currentWidget(), fx->moduleImageEffect);
    // Image 1 is the bypassed picture, and the darker label background has to go with it.
    EXPECT_EQ(fx->pixmapSwitcher_effect->getCurrentImageID(), 1);
    for (QLabel* l : {fx->labelEffectType, fx->labelEffectTitle}) {
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(25, 91, 156));
        // Plain text shows an effect title as it stands; otherwise characters such as "<" could be
        // taken for markup.
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
    set(elem::kEffect, param::kEffect::kEffectBypass, 2, 0);
    settle();
    EXPECT_EQ(fx->labelEffectTitle->palette().color(QPalette::Window), QColor(51, 153, 255));
}

TEST_F(RackTest, DoubleClicksAskForTheRackModule) {
    startRack(1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 2, 1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 6, 3);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 4, 2);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 5, 0);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 7, 0);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 2);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 5);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    rack->show();
    settle();
    GEQEffectRack* eq = strip(rack, 2);
    // With Control held the strip asks for the editor of its own mount type, sub-id 3 for the
    // 31-band equaliser. Without it the request is for sub-id 9.
    QTest::mouseDClick(eq->pixmapSwitcher_31GEQ, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 20));
    ASSERT_EQ(moduleRequests, std::vector<int>{3});
    QTest::mouseDClick(eq->pixmapSwitcher_31GEQ, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    ASSERT_EQ(moduleRequests.size(), 2u);
    EXPECT_EQ(moduleRequests[1], 9);
    QWidget* opened = nullptr;
    // The window is looked up at the server, so the check also covers that it stays open under
    // sub-id 9.
    server->CS_isEditorOpened(RackAddOn::rackModuleClassId(), 9, &opened);
    ASSERT_NE(opened, nullptr);
    // The strip tells the shared window which rack to show through its "channel" property.
    EXPECT_EQ(opened->property("channel").toInt(), 2);
    // On the selected effect's rack while an equaliser is selected: the selection moves on.
    GEQEffectRack* fx = strip(rack, 6);
    QTest::mouseDClick(fx->pixmapSwitcher_effect, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // Racks 4 to 7 hold the mounts 2, 0, 3 and 0. Seen from unit 2, units 3 and 1 are blank, so
    // the selection goes to unit 0.
    EXPECT_EQ(get(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0), 0);
    // The window from before is pointed at rack 6; it is the same widget.
    EXPECT_EQ(opened->property("channel").toInt(), 6);
    const std::size_t asked = moduleRequests.size();
    QTest::mouseDClick(strip(rack, 1)->pixmapSwitcherBlank, Qt::LeftButton, Qt::ControlModifier,
                       QPoint(100, 20));
    EXPECT_EQ(moduleRequests.size(), asked) << "a blank page ignores double-clicks";
}

TEST_F(RackTest, PatchPopupsEntriesLabelsAndPresses) {
    startRack(0);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 1, 2);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 5, 3);
    set(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 1, 80);
    set(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn2, 1, 0);
    set(elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 1,
        TNameObserver::packWord(QStringLiteral("Kick"), 0, false));
    // Effect unit 1's output L (rack output 10) feeds CH3 and INS MIX2.
    set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 2, 115);
    set(elem::kPatchInInsertMix, param::kPatchInInsertMix::kPatchIn, 1, 115);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    rack->show();
    settle();
    GEQEffectRack* flex = strip(rack, 1);
    CPopup* in = flex->popupInputPatch_flex15GEQ_a;
    // One entry for NONE, then the inserts of 32 input channels and three more groups of 16, 8 and
    // 3, as model 0 has 32 channels.
    EXPECT_EQ(in->items().size(), 1 + 32 + 16 + 8 + 3);
    EXPECT_EQ(in->items().value(1), QStringLiteral("INS CH1"));
    EXPECT_EQ(in->groupOverride(), QString());
    // The group sizes are held as a list of numbers, and the string property stays empty.
    EXPECT_EQ(in->getGroupOverride(), (QVector<quint16>{1, 32, 16, 8, 3}));
    // Raw numbers are unaffected by removed entries. With raw 1 to 78 taken out, raw 79 is item 1,
    // "INS CH1", and raw 80 is item 2, the insert of channel index 1, whose name was set to
    // "Kick".
    EXPECT_EQ(in->currentRawSelection(), 80);
    EXPECT_TRUE(flex->labelInputPatch_flex15GEQ_a->isVisible());
    EXPECT_EQ(flex->labelInputPatch_flex15GEQ_a->text().trimmed(), QStringLiteral("Kick"));
    EXPECT_FALSE(flex->labelInputPatch_flex15GEQ_b->isVisible()) << "NONE hides the label";

    GEQEffectRack* fx = strip(rack, 5);
    CPopup* out = fx->popupOutputPatch_effect_l;
    // One rack output can feed several inputs, so further matches are shown as extra selections.
    EXPECT_TRUE(out->isExtSelectionsEnabled());
    // Rack outputs begin at source number 105, so output 10 is stored as 115. The search finds it
    // first at input index 2, which is raw 3, and then at insert index 1.
    EXPECT_EQ(out->currentRawSelection(), 3);
    EXPECT_EQ(out->items().value(out->currentSelection()), QStringLiteral("CH3"));
    ASSERT_EQ(out->extSelections().size(), 1);
    EXPECT_EQ(out->items().value(out->extSelections().first()), QStringLiteral("INS MIX2"));
    // 32-channel console: channels 33-48 are gone from the effect outputs.
    EXPECT_FALSE(out->items().contains(QStringLiteral("CH33")));

    QTest::mousePress(flex->pixmapSwitcherInputPatch_flex15GEQ, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, 30));
    // A pop-up has an item only while it is open. A press at y 30 opens the upper pop-up, and one
    // pixel further down the lower one.
    EXPECT_NE(flex->popupInputPatch_flex15GEQ_a->PopupItem(), nullptr);
    EXPECT_EQ(flex->popupInputPatch_flex15GEQ_b->PopupItem(), nullptr);
    // Closed before the next press, so that the second check sees only what that press opened.
    flex->popupInputPatch_flex15GEQ_a->cancel();
    QTest::mousePress(flex->pixmapSwitcherInputPatch_flex15GEQ, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, 31));
    EXPECT_NE(flex->popupInputPatch_flex15GEQ_b->PopupItem(), nullptr);
    flex->popupInputPatch_flex15GEQ_b->cancel();
}

// The patch boxes' texts ("NONE", source names) read at a usable size: white on the boxes' grey, the
// longest source name still inside the box.
TEST_F(RackTest, PatchBoxTextsAreReadable) {
    startRack(0);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    rack->show();
    settle();
    GEQEffectRack* fx = strip(rack, 5);
    // Goes through the strip's patch pop-ups by object name, leaving out the mount pop-up and any
    // helper named otherwise.
    for (CPopup* p : fx->findChildren<CPopup*>()) {
        if (!p->objectName().startsWith(QLatin1String("popup")) || p == fx->popupMountModule)
            continue;
        const QFontMetrics m(p->font());
        // Measures the letters themselves and not the line height, which would also count the
        // empty space around them.
        EXPECT_GE(m.tightBoundingRect(QStringLiteral("NONE")).height(), 7) << p->objectName().toStdString();
        // The widest name must leave two pixels of the box's width free.
        EXPECT_LE(m.horizontalAdvance(QStringLiteral("INS MTRX8")), p->width() - 2)
            << p->objectName().toStdString();
    }
    const QFontMetrics label(fx->labelInputPatch_effect_l->font());
    EXPECT_GE(label.tightBoundingRect(QStringLiteral("KICK")).height(), 7);
    // "DRUMS OH" has eight characters, the full length of a name.
    EXPECT_LE(label.horizontalAdvance(QStringLiteral("DRUMS OH")), fx->labelInputPatch_effect_l->width());
}

TEST_F(RackTest, OutputNameAndRefusedConfirmation) {
    startRack(1);
    set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 1);
    // STIN1R (raw 50) takes rack output 0.
    set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 49, 105);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    settle();
    GEQEffectRack* eq = strip(rack, 0);
    // 48 channel inserts instead of 32, as this is model 1, which makes 76 entries in all.
    EXPECT_EQ(eq->popupOutputPatch_31GEQ->items().size(), 1 + 48 + 16 + 8 + 3);
    GEQEffectRack* fx = strip(rack, 4);
    Q_UNUSED(fx);
    // The equaliser output offers only insert inputs, so STIN1R is not its choice; the effect's
    // outputs would show it. The label rule itself: raw 50 names input channel 49.
    int channel = -1;
    EXPECT_EQ(NSRackPatch::outputNameAddress(50, &channel),
              QStringLiteral("31kNameInputChannel/kNameShort1"));

    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    CPopup* in = eq->popupInputPatch_31GEQ;
    const int before = in->currentRawSelection();
    // Takes entry 1 or 2, whichever is not selected, so that the request is a real change and has
    // something to ask about.
    in->setSelectionConfirm(in->currentSelection() == 1 ? 2 : 1);
    settle();
    // No answer is set up for the question, and the test expects it to count as a refusal: neither
    // the pop-up nor the memory changes.
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_TRUE(ui.closableBoxes.front().box.text.startsWith(QStringLiteral("Change patch?")));
    EXPECT_EQ(in->currentRawSelection(), before);
    EXPECT_EQ(get(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 0), before);
}

TEST_F(RackTest, HeadAmpViewFollowsTheAddOnAndModel) {
    startRack(2);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    emit rack->tabChanged(1);
    settle();
    auto* ha = dynamic_cast<ExternalHAIEditorExtensions*>(rack->pageOf(1));
    ASSERT_NE(ha, nullptr);
    // On model 2 the window opens with the NV27ES view, and button and page have to agree.
    EXPECT_TRUE(ha->onOffNV27ES->isChecked());
    EXPECT_EQ(ha->libStack->currentWidget(), ha->page_NV27ES);
    auto* kv6 = ha->page_KV6TB->findChild<ExternalHA_KV6TBIEditorExtensions*>();
    auto* nv27 = ha->page_NV27ES->findChild<ExternalHA_NV27ESIEditorExtensions*>();
    ASSERT_TRUE(kv6 && nv27);
    // The second tab's page reaches its units by the ES route, unlike the page in the third tab
    // checked further down.
    EXPECT_FALSE(kv6->portRoute());
    EXPECT_EQ(kv6->findChildren<ExternalHARack_KV6TBIEditorExtensions*>().size(), 6);
    EXPECT_EQ(nv27->findChildren<ExternalHARack_NV27ESIEditorExtensions*>().size(), 3);
    QTest::mouseClick(ha->onOffKV6TB, Qt::LeftButton);
    // The chosen view is kept in the add-on and not in the page, which is how it outlives the
    // window.
    EXPECT_EQ(rackAddOn->externalHAView, 1);
    QTest::mouseClick(ha->onOffKV6TB, Qt::LeftButton);
    EXPECT_TRUE(ha->onOffKV6TB->isChecked()) << "the checked view button stays checked";
    EXPECT_FALSE(ha->onOffNV27ES->isChecked());
    server->CS_closeEditor(rack);
    // From here on the pointers into the old window are stale, so rack and ha are fetched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rack = openRack();
    emit rack->tabChanged(1);
    settle();
    ha = dynamic_cast<ExternalHAIEditorExtensions*>(rack->pageOf(1));
    ASSERT_NE(ha, nullptr);
    // The new window takes its view from the add-on, where the click left 1.
    EXPECT_EQ(ha->libStack->currentWidget(), ha->page_KV6TB);
    emit rack->tabChanged(2);
    settle();
    auto* portPage = dynamic_cast<ExternalHA_KV6TBIEditorExtensions*>(rack->pageOf(2));
    ASSERT_NE(portPage, nullptr);
    EXPECT_TRUE(portPage->portRoute());

    server->CS_closeEditor(rack);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(1);
    rack = openRack();
    emit rack->tabChanged(1);
    settle();
    ha = dynamic_cast<ExternalHAIEditorExtensions*>(rack->pageOf(1));
    ASSERT_NE(ha, nullptr);
    // Model 1 has a single view, so there is nothing to switch. isVisibleTo asks about the
    // widget's own hidden state and works without showing the window.
    EXPECT_FALSE(ha->viewButtonGroup_Frame->isVisibleTo(ha));
    EXPECT_EQ(ha->libStack->currentWidget(), ha->page_KV6TB);
    // Hiding the buttons must leave the stored view as it was.
    EXPECT_EQ(rackAddOn->externalHAView, 1);
}

TEST_F(RackTest, UnitsBindByRouteAndModel) {
    startRack(2);
    set(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 2, 1);
    set(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 8, 1);
    set(elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster, 8, 0);
    IClientServices* services = rackAddOn->clientServices();
    QVector<QPointer<QWidget>> units;
    // Opens a unit directly, without a page around it, and then numbers it, since the bindings
    // depend on the number. Units are kept as QPointers, which turn null if something else deletes
    // them.
    auto openUnit = [&](int subId, int n) -> HAUnitBase* {
        QWidget* w = nullptr;
        services->CS_openEditor(RackAddOn::classId(), subId, &w, nullptr, false);
        auto* unit = dynamic_cast<HAUnitBase*>(w);
        if (unit) {
            unit->setNo(n);
            units.append(unit);
        }
        return unit;
    };
    auto* port = static_cast<ExternalHARack_KV6TB*>(openUnit(RackAddOn::kKV6TBUnitPortRoute, 2));
    ASSERT_NE(port, nullptr);
    // By the port route a unit is one WK370: the unit number is the address's channel, and the
    // channel index 2 picks the parameter kWK370Gain3.
    EXPECT_EQ(addressOf(port->channels()[2].knobGain), QStringLiteral("02kWK370/kWK370Gain3"));
    EXPECT_EQ(addressOf(port->popupSlot), QStringLiteral("02kSetupWK370/kWK370Port"));
    EXPECT_TRUE(port->channels()[0].knobGain->isVisibleTo(port));
    CLabelDisplay* gain = port->channels()[0].labelDisplayGain;
    EXPECT_LE(gain->fontMetrics().horizontalAdvance(QStringLiteral("+10dB")), gain->width())
        << "the gain fits";
    auto* es = static_cast<ExternalHARack_KV6TB*>(openUnit(RackAddOn::kKV6TBUnitESRoute, 2));
    // By the ES route each head amp has a channel of its own. Unit 2 starts after 2 * 8 channels,
    // so its index 2 is channel 18, written "12" in hexadecimal, and its slots read 17 to 24.
    EXPECT_EQ(addressOf(es->channels()[2].knobGain), QStringLiteral("12kInputHA/kHAGain"));
    EXPECT_EQ(es->labelSlotNo->text(), QStringLiteral("17-24"));
    EXPECT_TRUE(es->channels()[0].knobGain->isVisibleTo(es));
    EXPECT_EQ(es->pixmapSwitcherPhantomMaster->getCurrentImageID(), 1) << "master off: dark lamp";
    auto* nv = static_cast<ExternalHARack_NV27ES*>(openUnit(RackAddOn::kNV27ESUnit, 1));
    // An NV27ES unit has sixteen channels, so unit 1 starts at channel 16, "10" in hexadecimal,
    // and ends with the label 32.
    EXPECT_EQ(addressOf(nv->channels()[0].knobGain), QStringLiteral("10kInputHA/kHAGain"));
    EXPECT_EQ(nv->channels()[15].labelNo->text(), QStringLiteral("32"));
    EXPECT_EQ(nv->labelSlotNo->text(), QStringLiteral("17-32"));
    EXPECT_TRUE(nv->channels()[0].knobGain->isVisibleTo(nv));
    // Type 0 at the unit's index hides the channels and the lamp.
    set(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 8, 0);
    settle();
    // The unit was already open, so this shows that it follows a change of type and does not only
    // read it at set-up.
    EXPECT_FALSE(nv->channels()[0].knobGain->isVisibleTo(nv));
    EXPECT_FALSE(nv->pixmapSwitcherPhantomMaster->isVisibleTo(nv));
    EXPECT_EQ(nv->pixmapSwitcherModule->getCurrentImageID(), 1);

    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(1);
    auto* other = static_cast<ExternalHARack_NV27ES*>(openUnit(RackAddOn::kNV27ESUnit, 1));
    // Away from model 2 one NV27ES unit spans two WK370s of eight channels. Unit 1 covers numbers
    // 2 and 3, so its channel index 7 is the last gain of number 2 and index 8 the first gain of
    // number 3.
    EXPECT_EQ(addressOf(other->channels()[8].knobGain), QStringLiteral("03kWK370/kWK370Gain1"));
    EXPECT_EQ(addressOf(other->channels()[7].knobGain), QStringLiteral("02kWK370/kWK370Gain8"));
    // A model change may already have closed the earlier ones.
    for (QPointer<QWidget> w : units)
        delete w.data();
}

// A KV6TB page whose third unit does not open.
class FailingThirdUnitPage : public ExternalHA_KV6TB {
public:
    // The null arguments and window flag go straight to the base class; the add-on is kept because
    // owner() has to return it.
    explicit FailingThirdUnitPage(RackAddOn* addOn)
        : ExternalHA_KV6TB(nullptr, nullptr, Qt::WA_DeleteOnClose), m_addOn(addOn) {}
    RackAddOn* owner() const override { return m_addOn; }
    bool portRoute() const override { return true; }

protected:
    // Answers with a valid sub-id twice and then with 11, for which the add-on creates nothing.
    // Each call counts, so the page may ask only once per unit.
    int unitSubId() const override { return ++m_asked <= 2 ? RackAddOn::kKV6TBUnitPortRoute : 11; }

private:
    RackAddOn* m_addOn;
    // Mutable because unitSubId() is const and still has to count.
    mutable int m_asked = 0;
};

TEST_F(RackTest, FillingStopsAtTheFirstUnitThatFails) {
    startRack(1);
    FailingThirdUnitPage page(rackAddOn);
    page.postInitialize(-1);
    for (int i = 0; i < ExternalHA_KV6TB::kUnits; ++i) {
        auto* unit = page.placeholder(i)->findChild<ExternalHARack_KV6TBIEditorExtensions*>();
        // The units after the third must be missing as well: filling stops at a failure and does
        // not skip over it.
        EXPECT_EQ(unit != nullptr, i < 2) << i;
        if (unit) {
            // A unit gets the index of its placeholder as its number.
            EXPECT_EQ(unit->no(), i);
        }
    }
    // The place of the failed unit keeps its own text, which counts from one.
    EXPECT_EQ(page.placeholder(2)->text(), QStringLiteral("ExternalHA Rack3 ( This is a place holder )"));
}

TEST_F(RackTest, MasterLampFollowsPhantomMaster) {
    startRack(1);
    set(elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 0, 2);
    set(elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster, 0, 1);
    QWidget* w = nullptr;
    rackAddOn->clientServices()->CS_openEditor(RackAddOn::classId(), RackAddOn::kKV6TBUnitESRoute, &w,
                                               nullptr, false);
    // Guards the delete at the end: if the unit has gone by then, the pointer is null and the
    // delete does nothing.
    QPointer<QWidget> alive(w);
    auto* unit = dynamic_cast<ExternalHARack_KV6TB*>(w);
    ASSERT_NE(unit, nullptr);
    unit->setNo(0);
    EXPECT_FALSE(unit->esRoute()) << "a sub-id 9 unit off the ES model takes the converter port";
    // The picture number is the type value itself, set to 2 above.
    EXPECT_EQ(unit->pixmapSwitcherType->getCurrentImageID(), 2);
    // The lamp's images run against the value: master 1 shows image 0, the lit one, and master 0
    // shows image 1.
    EXPECT_EQ(unit->pixmapSwitcherPhantomMaster->getCurrentImageID(), 0);
    set(elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster, 0, 0);
    settle();
    EXPECT_EQ(unit->pixmapSwitcherPhantomMaster->getCurrentImageID(), 1);
    delete alive.data();
}

TEST_F(RackTest, OnlineMountTypeTravelsBothWays) {
    startRack(1);
    goOnline();
    // Going online may reopen the windows while the memory is replaced: take the one open after.
    open(RackAddOn::classId(), 1);
    settle();
    // Destroys any window closed while going online, so that openRack gives the one that remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RackIEditorExtensions* rack = openRack();
    ASSERT_NE(rack, nullptr);
    GEQEffectRack* s = strip(rack, 6);
    // Choosing the pop-up's entry 3 is a change made in the program; it has to reach both the
    // console and the strip's own picture.
    s->popupMountModule->setSelection(3);
    EXPECT_TRUE(consoleHolds(elem::kRackMount, param::kRackMount::kRackMountType, 6, 3));
    settle();
    EXPECT_EQ(s->widgetStackModuleImage->currentWidget(), s->moduleImageEffect);
    // Now the other way: the console sends mount 1, and the strip has to follow without any action
    // in the window.
    console->sendParamChange(elem::kRackMount, param::kRackMount::kRackMountType, 6, 1);
    // The change arrives over the connection at no fixed moment, so the test polls for the
    // picture.
    EXPECT_TRUE(editorstest::waitUntil(
        [&] { return s->widgetStackModuleImage->currentWidget() == s->moduleImage31GEQ; }));
}

} // namespace
