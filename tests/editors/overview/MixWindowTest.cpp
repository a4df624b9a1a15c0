// The MIX window and its mix strips over the real memory interface and a simulated console: the
// add-on, binding and folding, the bus-type and surround labels with their coalesced relabelling,
// pairing, the output-port pop-up per model with its multi-selection question, the caption, sends
// on fader to a matrix, opening the selected channel and the saved fold mask.
#include "CCompositeAux.h"
#include "CDial.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "EditorsFixture.h"
#include "MixerAddOn.h"
#include "MixerIEditorExtensions.h"
#include "PixmapUtilities.h"
#include "PreferenceIds.h"
#include "TGP_Information.h"
#include "selectedChannelIEditorExtensions.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// The fader-flip and matrix-select keys that the caption and sends-on-fader tests write all belong
// to this element, on channel 0.
constexpr short kMixKeySelect = elem::kBackupKeySelect;
// Height with every layer shown. The fold tests subtract folded layers from it: 14 for Patch, 40
// for Send 1-4 and 41 for Send 5-8. With kUnfoldable at 232, the foldable layers add up to 256.
constexpr int kMixStripHeight = 488;
// VariFix and the fader section never fold.
constexpr int kUnfoldable = 12 + 220;

// Editor ids count from 1, so with one editor the id 1 is the only valid one. Starting result at 7
// makes the later 0 proof that GP_editorCount wrote it.
TEST(MixerAddOnTest, DescribesTheMixWindow) {
    MixerAddOn addOn;
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{625E5D9D-92B3-403F-95A6-B115EEE0C540}")));
    EXPECT_EQ(*info->title, QStringLiteral("MIX"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]MIX"));
    EXPECT_EQ(info->shortcut->toString(), QStringLiteral("Ctrl+Alt+5"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 305);
    EXPECT_EQ(info->flags, 0x0101);
    EXPECT_STREQ(info->controlName, "OVERVIEW");
    EXPECT_EQ(info->controlExtra, 4);
    // The information goes back to the add-on that handed it out, so info must not be read after
    // this call.
    addOn.GP_releaseInformation(info);
    // 0 and 2 are the neighbours of the one valid id and -1 is a negative one. Both calls must
    // return null and also report kE_FAIL through result.
    for (int subId : {0, 2, -1}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
}

// Positions count from 0 and mean something only together with the mode: position 2 is "C" in mode
// 1 but "Ls" in mode 2. An unknown mode or a position past the mode's last one gives an empty
// string.
TEST(MixSurroundTextTest, NamesEachPositionPerModeAndNothingOutside) {
    struct Case {
        int mode, position;
        const char* text;
    };
    for (const Case& c : {Case{1, 2, "C"}, Case{1, 3, "S"}, Case{1, 5, "Bs"}, Case{2, 2, "Ls"},
                          Case{2, 5, "LFE"}, Case{3, 5, "Bs"}, Case{3, 6, "LFE"}, Case{2, 7, ""},
                          Case{2, 255, ""}, Case{0, 1, ""}, Case{4, 1, ""}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.position);
        EXPECT_EQ(NSMixWindow::surroundText(c.mode, c.position), QString::fromLatin1(c.text));
    }
}

// Tests call startMix() first and openMix() second. Changes that reach the window through events
// then need settle(), relabelled() or waitUntil() before they are checked.
class MixWindowTest : public EditorsFixture {
protected:
    MixWindowTest() { keepSession = true; }
    // A model of -1 is passed on unchanged. A test whose port numbering matters gives its own
    // model, as the patch test does with 1.
    void startMix(int model = -1) {
        Options options;
        // The selected-channel add-on is loaded as well because a double click on a mix number
        // opens one of its views.
        options.addOns << QStringLiteral("MixerAddOn") << QStringLiteral("selectedChannelAddOn");
        options.model = model;
        start(options);
        goOnline();
        // Going online may reopen the windows for the console's model: open ours after that.
        settle();
        // processEvents() alone can leave deleteLater() requests waiting when no outer event loop
        // runs, so they are delivered explicitly. Otherwise closed windows could linger into the
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A model reported late closes and reopens the windows: the one open after that.
    MixerIEditorExtensions* openMix() {
        const QUuid clsid = classIdOf(QStringLiteral("MixerAddOn"));
        // The QPointer turns null when the window is destroyed, so the check after settling tells
        // a surviving window from a replaced one. A raw pointer would dangle here.
        QPointer<QWidget> first = open(clsid, 1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (first)
            return dynamic_cast<MixerIEditorExtensions*>(first.data());
        // Reached only when the first window has been destroyed. The result is null if the new
        // widget is of another type, which is why the tests assert on it before use.
        return dynamic_cast<MixerIEditorExtensions*>(open(clsid, 1));
    }
    // Handling one event can post another, so several passes are made. They do not wait for timers
    // still running, so anything that depends on elapsed time uses waitUntil() instead.
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    // Waits for the relabelling that follows the changes made so far.
    bool relabelled(MixerIEditorExtensions* w) {
        // Events go first so that changes still queued can reach the window and be counted. Read
        // too early, a count of 0 could mean that nothing has arrived yet rather than that the
        // relabelling is done.
        settle();
        return waitUntil([&] { return w->pendingSurroundChanges() == 0; }, 2000);
    }
};

TEST_F(MixWindowTest, BindsSixteenMixesWithinItsSizeAndFoldsItsSections) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MIX"));
    // 16 strips of 54 pixels make 864 and a strip is 488 high, so the limit leaves 2 pixels over
    // in each direction.
    EXPECT_EQ(w->maximumSize(), QSize(866, 490));
    const QList<MixerChannelStrip*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 16);
    for (int k = 0; k < strips.size(); ++k) {
        // Object names and visible numbers count from 1, while memory channels count from 0:
        // ChannelStrip1 works on channel 0.
        EXPECT_EQ(strips[k]->objectName(), QStringLiteral("ChannelStrip%1").arg(k + 1));
        EXPECT_EQ(strips[k]->fader->channel, k);
        EXPECT_EQ(strips[k]->hotChannel->text(), QString::number(k + 1));
        // The pop-up stands for the mix's selected-channel number.
        EXPECT_EQ(strips[k]->searchablePopup()->currentChannel(), 56 + k);
        // Each strip names its mix's type from the start, before any type or surround change.
        const bool fixed =
            get(elem::kMixBusType, param::kMixBusType::kBusType, short(k)) == NSMixWindow::kFixed;
        EXPECT_EQ(strips[k]->VariFix->text(), fixed ? QStringLiteral("FIXED") : QStringLiteral("VARI"));
    }
    MixerChannelStrip* strip = strips.first();
    EXPECT_EQ(strip->wholeStrip->size(), QSize(54, kMixStripHeight));
    // Seven layers can fold, on bits 0 to 6. A set bit in the window's mask shows its layer and a
    // cleared bit folds it.
    EXPECT_EQ(strip->getLayeringData().foldableMask(), 0x7Fu);
    // With every bit cleared only the 232 unfoldable pixels remain, and VariFix moves to the top
    // because no shown layer is left above it.
    w->setBitMask(0);
    EXPECT_EQ(w->stripGroup()->height(), kUnfoldable);
    EXPECT_EQ(strip->VariFix->y(), 0);
    // Only bit 5 is cleared, so the height drops from 488 to 447. CompositeAux must stay visible
    // although part of the sends is folded.
    w->setBitMask(~(1u << 5)); // Send 5-8
    EXPECT_EQ(w->stripGroup()->height(), kMixStripHeight - 41);
    EXPECT_TRUE(strip->CompositeAux->isVisibleTo(strip));
    w->setBitMask(0xFFFFFFFFu);
    EXPECT_EQ(w->stripGroup()->height(), kMixStripHeight);

    // Bound twice with the same memory interface: nothing is bound or connected again.
    const int notifiers = w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size();
    // The sum is 69 and counts only notifiers that are direct children of the window. It has to
    // change along with any change to what the window binds.
    EXPECT_EQ(notifiers, 2 + 16 + 16 + 24 + 3 + 8);
    // The repeated call must succeed with 0 and leave the count alone. Duplicate notifiers would
    // make one change in memory run its handler twice.
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    EXPECT_EQ(w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(), notifiers);
}

// Each case writes to memory, waits for the relabelling and then compares text and colour. Orange
// marks a surround position and white a plain bus type.
TEST_F(MixWindowTest, LabelsFollowBusTypesAndSurroundPositions) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    const QList<MixerChannelStrip*> strips = w->stripList();
    const QColor white(255, 255, 255);
    const QColor orange(255, 128, 0);
    struct Write {
        short element, param, channel;
        int value;
    };
    struct Label {
        int strip;
        const char* text;
        QColor colour;
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        std::vector<Label> labels;
    };
    const short mode = elem::kSceneSurroundMode;
    // The group picks the block of eight mixes that the assignments count from. In group 1,
    // assignment channel 2 lands on strip 8 + 2 = 10, which shows "Ls" for position 2; in group 0
    // it lands on strip 2.
    const short group = elem::kSetupSurrBusGroup;
    const short assign = elem::kSetupSurrBusAssign;
    const short s31 = param::kSetupSurrBusAssign::kSurr31BusAssign;
    const short s51 = param::kSetupSurrBusAssign::kSurr51BusAssign;
    const short type = elem::kMixBusType;
    // The cases share one window and build on each other, so their order matters. Type 2 written
    // to mix 3 in the first case still gives "FIXED" in the second, and the last case changes a
    // single assignment while relying on the mode and group set by the third.
    const std::vector<Case> cases = {
        {"stereo: bus types",
         {{mode, 0, 0, 0}, {type, 0, 0, 0}, {type, 0, 1, 1}, {type, 0, 2, 2}},
         {{0, "VARI", white}, {1, "VARI", white}, {2, "FIXED", white}}},
        {"5.1 on mixes 9 to 14",
         {{group, 0, 0, 1},
          {assign, s51, 0, 0},
          {assign, s51, 1, 1},
          {assign, s51, 2, 2},
          {assign, s51, 3, 3},
          {assign, s51, 4, 4},
          {assign, s51, 5, 5},
          {type, 0, 14, 2},
          {mode, 0, 0, 2}},
         {{8, "L", orange},
          {9, "R", orange},
          {10, "Ls", orange},
          {11, "Rs", orange},
          {12, "C", orange},
          {13, "LFE", orange},
          {7, "VARI", white},
          {14, "FIXED", white},
          {2, "FIXED", white}}},
        {"3.1 on mixes 1 to 4",
         {{group, 0, 0, 0}, {assign, s31, 2, 2}, {assign, s31, 3, 3}, {mode, 0, 0, 1}},
         {{2, "C", orange}, {3, "S", orange}, {4, "VARI", white}}},
        // A position above 6 leaves the label as it was.
        {"3.1 position 9", {{assign, s31, 3, 9}}, {{3, "S", orange}, {2, "C", orange}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Write& write : c.writes)
            set(write.element, write.param, write.channel, write.value);
        // Labels change only when the gathered relabelling runs, so reading them straight after
        // the writes would show the previous case's state.
        ASSERT_TRUE(relabelled(w));
        for (const Label& label : c.labels) {
            SCOPED_TRACE(label.strip);
            EXPECT_EQ(strips[label.strip]->VariFix->text(), QString::fromLatin1(label.text));
            EXPECT_EQ(strips[label.strip]->VariFix->palette().color(QPalette::WindowText), label.colour);
        }
    }
}

TEST_F(MixWindowTest, ABurstOfChangesRelabelsOnce) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    // Changes left over from opening the window are worked off first. Otherwise they would add to
    // the 100 counted below or cause a relabelling of their own.
    ASSERT_TRUE(relabelled(w));
    const int before = w->relabels();
    for (int i = 0; i < 100; ++i)
        w->surrModeChanged(i);
    // No events run between the calls and this check, so the timer cannot have fired yet and all
    // 100 changes are still pending.
    EXPECT_EQ(w->pendingSurroundChanges(), 100);
    // One timer gathers the burst; one that already fired may still wait to be deleted.
    const QList<QTimer*> timers = w->findChildren<QTimer*>(QStringLiteral("surroundRelabel"));
    EXPECT_EQ(std::count_if(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); }), 1);
    ASSERT_TRUE(waitUntil([&] { return w->relabels() > before; }, 2000));
    // Gives a wrongly queued second relabelling the chance to run before the count is compared.
    settle();
    EXPECT_EQ(w->relabels(), before + 1);
    EXPECT_EQ(w->pendingSurroundChanges(), 0);
}

TEST_F(MixWindowTest, PairingFromTheConsoleSwitchesBothDialsToTheBalance) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    MixerChannelStrip* mix3 = w->stripList().at(2);
    MixerChannelStrip* mix4 = w->stripList().at(3);
    const QImage balance =
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_mix_knob_balance_61.png")).toImage();
    ASSERT_EQ(mix3->Pan->element, elem::kMixToStereo);
    // Channel 2 is mix 3, the first of the pair. The change comes from the console's side, so it
    // arrives through events and has to be waited for.
    console->sendParamChange(elem::kMixPair, param::kMixPair::kPair, 2, 1);
    ASSERT_TRUE(waitUntil([&] { return mix3->Pan->element == elem::kMixBalance; }, 2000));
    for (MixerChannelStrip* strip : {mix3, mix4}) {
        SCOPED_TRACE(strip->objectName().toStdString());
        // Each dial is waited for on its own, since the first having switched does not prove that
        // the second has.
        EXPECT_TRUE(waitUntil([&] { return strip->Pan->element == elem::kMixBalance; }, 2000));
        // The pair keeps its balance on the second mix's channel, so the dials of mix 3 and mix 4
        // are both bound to channel 3.
        EXPECT_EQ(strip->Pan->channel, 3);
        EXPECT_EQ(strip->Pan->combinedImage().toImage(), balance);
    }
    EXPECT_EQ(w->stripList().at(1)->Pan->element, elem::kMixToStereo);
    // Either dial moves the balance the pair shares.
    mix3->Pan->setValue(20);
    // The value set on mix 3's dial lands on channel 3, not on its own channel 2. Mix 4's dial
    // then follows through the change in memory.
    EXPECT_EQ(get(elem::kMixBalance, param::kMixBalance::kBalance, 3), 20);
    EXPECT_TRUE(waitUntil([&] { return mix4->Pan->value() == 20; }, 2000));

    console->sendParamChange(elem::kMixPair, param::kMixPair::kPair, 2, 0);
    for (MixerChannelStrip* strip : {mix3, mix4}) {
        SCOPED_TRACE(strip->objectName().toStdString());
        EXPECT_TRUE(waitUntil([&] { return strip->Pan->element == elem::kMixToStereo; }, 2000));
        EXPECT_EQ(strip->Pan->param, param::kMixToStereo::kMixToStereoPan);
        EXPECT_NE(strip->Pan->combinedImage().toImage(), balance);
    }
    // Unpairing must also give mix 3 its own channel back. Left on channel 3, its dial would move
    // the pan of mix 4.
    EXPECT_EQ(mix3->Pan->channel, 2);
    EXPECT_EQ(mix4->Pan->channel, 3);
}

// The model decides the port list: offline, so that no console reports a model of its own.
class MixPortModelTest : public MixWindowTest, public testing::WithParamInterface<int> {};

// The item index is what the pop-up works with, so the test pins where each block starts. A shift
// by one would patch a different port.
TEST_P(MixPortModelTest, ThePortPopUpOffersTheModelsPorts) {
    const int model = GetParam();
    Options options;
    options.addOns << QStringLiteral("MixerAddOn");
    options.console = false;
    options.model = model;
    start(options);
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    CPopup* popup = w->stripList().at(4)->port_popup;
    const QStringList items = popup->items();
    // On the models without ES ports the placeholders behind OMNI16 are gone.
    std::vector<std::pair<int, const char*>> entries = {{0, "NONE"},     {1, "OMNI 1"},  {16, "OMNI16"},
                                                        {17, "SLOT1-1"}, {65, "RACK1A"}, {82, "2TROUT R"}};
    // The groups give the size of each block and so its first index: slots start at 1 + 16 = 17
    // and racks at 17 + 48 = 65. On model 2 the ES block moves the slots to 1 + 24 + 8 = 33.
    QVector<quint16> groups = {1, 16, 48, 16, 2};
    if (model == 2) {
        entries = {{0, "NONE"}, {1, "ES 1"}, {24, "ES24"}, {25, "OMNI 1"}, {32, "OMNI 8"}, {33, "SLOT1-1"}};
        groups = {1, 24, 8, 48, 16, 2};
    }
    for (const auto& entry : entries)
        EXPECT_EQ(items.value(entry.first), QString::fromLatin1(entry.second)) << entry.first;
    EXPECT_FALSE(items.contains(QStringLiteral("------")));
    // NONE, the omni (and ES) outputs, 48 slot outputs, 16 rack inputs and the two-track outputs.
    EXPECT_EQ(items.size(), 1 + (model == 2 ? 32 : 16) + 48 + 16 + 2);
    EXPECT_EQ(popup->getGroupOverride(), groups);
    // One rule per block of ports: the omni (and ES) outputs on 32 channels only on model 2.
    const QList<CSearchablePopup::searchCriteria>& rules = w->stripList().at(4)->searchablePopup()->rules();
    // NONE has no rule, and on model 2 the ES and omni outputs share the first one, so there are
    // four rules whichever model is set.
    ASSERT_EQ(rules.size(), 4);
    EXPECT_EQ(rules[0].channelEnd, model == 2 ? 32 : 16);
    // For mix 5 the selected-channel number 60 less 55 gives 5, the mix's own number. The patch
    // test finds MIX 3 stored as 3 in the same way.
    EXPECT_EQ(rules[0].valueOffset, -55);
}

INSTANTIATE_TEST_SUITE_P(Models, MixPortModelTest, testing::Values(0, 1, 2));

// On model 1 the item index equals the OMNI number, so item 3 is OMNI 3 and sits on patch channel
// 2. Model 2 would have an ES port at that index.
TEST_F(MixWindowTest, ChoosingPortsAsksAndPatchesSeveralAndAChosenPortUnpatches) {
    startMix(1);
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    // Both confirmations are switched on so that each choice asks. The answer has to be queued
    // before the choice that raises the question.
    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    prefs->setProperty(NS_Prefs::kConfirmPatchSteal, true);
    // MIX 3 feeds OMNI 3 and OMNI 5.
    CPopup* popup = w->stripList().at(2)->port_popup;
    const short omni = elem::kPatchOutOmniOutSrc;
    set(omni, 0, 2, 0);
    set(omni, 0, 4, 0);
    settle();
    ui.boxAnswers.push_back(QMessageBox::Yes);
    popup->setSelectionConfirm(3);
    settle();
    ui.boxAnswers.push_back(QMessageBox::Yes);
    popup->setSelectionConfirm(5);
    settle();
    // One question per choice is expected, whichever of the two kinds of box shows it.
    EXPECT_EQ(ui.boxes.size() + ui.closableBoxes.size(), 2u);
    EXPECT_EQ(get(omni, 0, 2), 3);
    EXPECT_EQ(get(omni, 0, 4), 3);
    EXPECT_TRUE(consoleHolds(omni, 0, 2, 3));
    EXPECT_TRUE(consoleHolds(omni, 0, 4, 3));
    // With several ports on one mix, OMNI 3 is the current selection and OMNI 5 is listed as an
    // extra one.
    EXPECT_EQ(popup->currentSelection(), 3);
    EXPECT_EQ(popup->extSelections(), QList<int>{5});

    // OMNI 5 already takes the mix: choosing it again unpatches it.
    ui.boxAnswers.push_back(QMessageBox::Yes);
    popup->setSelectionConfirm(5);
    settle();
    // Source 0 means unpatched. Only the chosen port is cleared, and OMNI 3 keeps feeding from the
    // mix.
    EXPECT_EQ(get(omni, 0, 4), 0);
    EXPECT_TRUE(consoleHolds(omni, 0, 4, 0));
    EXPECT_EQ(get(omni, 0, 2), 3);
    // A No leaves the ports as they are.
    const int omni7 = get(omni, 0, 6);
    // If OMNI 7 already took MIX 3, an unchanged value after the No would prove nothing.
    ASSERT_NE(omni7, 3);
    ui.boxAnswers.push_back(QMessageBox::No);
    popup->setSelectionConfirm(7);
    settle();
    EXPECT_EQ(get(omni, 0, 6), omni7);
}

TEST_F(MixWindowTest, CaptionNamesTheMatrixTheFadersServe) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    struct Case {
        int flipSel, matrix, pairedFrom;
        const char* caption;
    };
    // Matrices count from 0, so matrix 3 is MATRIX4. A pairedFrom of 2 joins MATRIX3 and MATRIX4,
    // and choosing either one names both; -1 leaves every matrix unpaired.
    const Case cases[] = {
        {1, 2, 2, "SENDS ON FADER MIX to MATRIX3/MATRIX4"},
        {1, 3, 2, "SENDS ON FADER MIX to MATRIX3/MATRIX4"},
        {1, 3, -1, "SENDS ON FADER MIX to MATRIX4"},
        // Sends to a mix never reach the mixes' faders.
        {0, 3, -1, "MIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // All eight pairs are cleared because the cases run on the same window and the previous
        // one may have left a pair set.
        for (int n = 0; n < 8; ++n)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, short(n), 0);
        if (c.pairedFrom >= 0)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, short(c.pairedFrom), 1);
        set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, c.flipSel);
        set(kMixKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix, 0, c.matrix);
        set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
        EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QString::fromLatin1(c.caption); }, 2000))
            << w->windowTitle().toStdString();
    }
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix, 0, 1);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 1);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 0);
    // Matrix sends are still selected here, so the caption returns to plain "MIX" only because the
    // fader flip is off.
    EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QStringLiteral("MIX"); }, 2000));
}

TEST_F(MixWindowTest, SendsOnFaderToAMatrixRebindsAndRestylesEveryStrip) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    MixerChannelStrip* strip = w->stripList().at(1);
    const auto image = [](const char* path) {
        return NS_Utilities::loadPixmap(QString::fromLatin1(path)).toImage();
    };
    // The expected looks are loaded from the same resources and compared as images, so a wrong
    // pixmap fails even when the binding is right.
    const QImage grey = image(":/img/k9rx_mix_fdr_knob_gray.png");
    set(elem::kMixOn, param::kMixOn::kChannelOn, 1, 1);
    set(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6On, 1, 1);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 1);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix, 0, 5);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
    // Key value 5 stands for matrix 6. Level, on switch and position of that send are then read
    // for channel 1, which is mix 2.
    ASSERT_TRUE(waitUntil([&] { return strip->fader->param == param::kMixToMatrix::kMatrix6Level; }, 2000));
    EXPECT_EQ(strip->fader->element, elem::kMixToMatrix);
    EXPECT_EQ(strip->onButton->param, param::kMixToMatrix::kMatrix6On);
    EXPECT_EQ(strip->onButton->combinedImage().toImage(), image(":/img/k9rx_mix_btn_on_blue.png"));
    EXPECT_EQ(strip->fader->thumbImage().toImage(), image(":/img/k9rx_mix_fdr_knob_blue.png"));
    EXPECT_EQ(strip->CompositeAux->selectedIndex(), 5);
    strip->fader->setValue(640);
    // Moving the flipped fader must write the send level on the console for this mix, not its main
    // fader.
    EXPECT_TRUE(consoleHolds(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6Level, 1, 640));
    // The send off greys the cap; at position 0 of a mix that is off as well.
    set(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6On, 1, 0);
    EXPECT_TRUE(waitUntil([&] { return strip->fader->thumbImage().toImage() == grey; }, 2000));
    set(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6On, 1, 1);
    set(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6Pos, 1, 0);
    set(elem::kMixOn, param::kMixOn::kChannelOn, 1, 0);
    // The send itself is on again here, so the grey comes from position 0 together with the mix
    // being off.
    EXPECT_TRUE(waitUntil([&] { return strip->fader->thumbImage().toImage() == grey; }, 2000));
    set(elem::kMixToMatrix, param::kMixToMatrix::kMatrix6Pos, 1, 1);
    // At position 1 the mix being off no longer greys the cap, although it is still off.
    EXPECT_TRUE(waitUntil([&] { return strip->fader->thumbImage().toImage() != grey; }, 2000));

    // Matrix 2 is reddish; sends to a mix leave the mix strips in their normal look and bindings.
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix, 0, 1);
    EXPECT_TRUE(waitUntil([&] { return strip->fader->param == param::kMixToMatrix::kMatrix2Level; }, 2000));
    EXPECT_EQ(strip->onButton->combinedImage().toImage(), image(":/img/k9rx_mix_btn_on_reddish.png"));
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 0);
    // The flip is still on. Choosing sends to a mix is enough to restore the strip's own fader and
    // on button, and no matrix stays marked in CompositeAux.
    ASSERT_TRUE(waitUntil([&] { return strip->fader->element == elem::kMixFader; }, 2000));
    EXPECT_EQ(strip->onButton->element, elem::kMixOn);
    EXPECT_EQ(strip->onButton->combinedImage().toImage(), image(":/img/k9rx_mix_btn_on.png"));
    EXPECT_EQ(strip->CompositeAux->selectedIndex(), -1);
    set(kMixKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 0);
    // Switching the flip off should change nothing at this point, so there is no new state to wait
    // for and the events are simply run through.
    settle();
    EXPECT_EQ(strip->fader->element, elem::kMixFader);
}

TEST_F(MixWindowTest, StripLogicFollowsLcrAndTheSelectionLink) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    MixerChannelStrip* strip = w->stripList().at(6);
    set(elem::kMixStMonoLCR, 0, 6, 1);
    // Value 1 swaps the stereo and mono buttons for the LCR one, and value 0 swaps them back. Only
    // one of the two sets may be visible at a time.
    ASSERT_TRUE(waitUntil([&] { return strip->onofLCR->isVisibleTo(strip); }, 2000));
    EXPECT_FALSE(strip->onofStereo->isVisibleTo(strip));
    EXPECT_FALSE(strip->onofMono->isVisibleTo(strip));
    set(elem::kMixStMonoLCR, 0, 6, 0);
    ASSERT_TRUE(waitUntil([&] { return strip->onofStereo->isVisibleTo(strip); }, 2000));
    EXPECT_TRUE(strip->onofMono->isVisibleTo(strip));
    EXPECT_FALSE(strip->onofLCR->isVisibleTo(strip));

    EXPECT_TRUE(strip->cueButton->isVisibleTo(strip));
    // The selection link applies to the whole window: switching it off hides the cue button on all
    // strips, not just the one under test.
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    settle();
    for (MixerChannelStrip* s : w->stripList())
        EXPECT_FALSE(s->cueButton->isVisibleTo(s));
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
    settle();
    EXPECT_TRUE(strip->cueButton->isVisibleTo(strip));
}

TEST_F(MixWindowTest, ADoubleClickOnTheMixNumberOpensTheSelectedChannel) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    const auto openViews = [](bool locked) {
        QList<selectedChannelIEditorExtensions*> views;
        // allWidgets() also returns hidden widgets, so a view counts until it is really destroyed,
        // not just closed.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* v = dynamic_cast<selectedChannelIEditorExtensions*>(widget))
                if (v->isLocked() == locked)
                    views.append(v);
        return views;
    };
    CHotspotLabel* label = w->stripList().at(4)->hotChannel;
    // Checked at once: a model reported late may close every window later on.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(openViews(false).isEmpty());
    EXPECT_TRUE(openViews(true).isEmpty());
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    ASSERT_EQ(openViews(true).size(), 1);
    // Strip index 4 is mix 5, so the view must stand on selected channel 56 + 4 = 60.
    EXPECT_EQ(openViews(true).first()->property("channel").toInt(), 60);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(openViews(false).size(), 1);
    EXPECT_EQ(openViews(false).first()->property("channel").toInt(), 60);
}

TEST_F(MixWindowTest, ASavedFoldMaskReopensTheSameFolding) {
    startMix();
    MixerIEditorExtensions* w = openMix();
    ASSERT_NE(w, nullptr);
    w->foldLayer(0, true); // Patch
    w->foldLayer(4, true); // Send 1-4
    QVariant saved;
    ASSERT_EQ(w->ppd_save(&saved), 0);
    // Folding layers 0 and 4 clears bits 0x01 and 0x10, which gives ~0x11. The unused upper bits
    // stay set in the saved value.
    EXPECT_EQ(saved.toUInt(), ~0x11u);
    EXPECT_EQ(w->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(w->ppd_load(nullptr), kE_FAIL);
    w->close();
    settle();
    MixerIEditorExtensions* again = openMix();
    ASSERT_NE(again, nullptr);
    // A new window starts with everything shown, so the folding checked below can only come from
    // ppd_load().
    EXPECT_EQ(again->getBitMask(), 0xFFFFFFFFu);
    again->ppd_load(&saved);
    EXPECT_EQ(again->getBitMask(), saved.toUInt());
    // Without Patch and Send 1-4 the height is 488 - 14 - 40 = 434.
    EXPECT_EQ(again->stripGroup()->height(), kMixStripHeight - 14 - 40);
    // A state that is no number leaves every layer shown.
    const QVariant text(QStringLiteral("folded"));
    again->setBitMask(0xFFFFFFFFu);
    // Text converts to the number 0, which taken as a mask would fold every layer. The load still
    // reports success, unlike the one with a null pointer.
    EXPECT_EQ(again->ppd_load(&text), 0);
    EXPECT_EQ(again->getBitMask(), 0xFFFFFFFFu);
}

} // namespace
