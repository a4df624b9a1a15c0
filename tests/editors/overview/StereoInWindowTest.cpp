// The ST IN window and its stereo input strips over the real memory interface and a simulated
// console: the add-on, size and binding, patch questions, the 32-channel model, the select keys,
// head amps, the FIXED marks from surround and bus types together, the caption, sends on fader,
// the Dynamics 1 meters and the saved fold mask.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CFader.h"
#include "CHADial.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSelectButton.h"
#include "CSimpleNotifier.h"
#include "CThresholdMeter.h"
#include "EditorsFixture.h"
#include "PixmapUtilities.h"
#include "PreferenceIds.h"
#include "StateDisplayWidget.h"
#include "StereoAddOn.h"
#include "StereoIEditorExtensions.h"
#include "TCacheServer.h"
#include "TGP_Information.h"
#include "WholeState.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

constexpr short kStKeySelect = elem::kBackupKeySelect;
constexpr int kStFullStrip = 648;
// Height left when every foldable layer is hidden. The fader stays at the bottom of the strip, so
// its y is the strip height minus this value: 0 when all is folded, 428 on a full strip.
constexpr int kStFaderOnly = 220;
// A set bit shows a layer and a cleared bit folds it, so folding layer n is written as kStAll with
// bit n cleared.
constexpr std::uint32_t kStAll = 0xFFFFFFFFu;
constexpr int kStSend5to8 = 8; // fold bit of the strip's "Send 5-8"
const int kStFail = kE_FAIL;

// Goes through the same loader as other pixmaps and returns a QImage, because QImage has a pixel
// comparison and QPixmap has none.
QImage stImage(const char* path) {
    return NS_Utilities::loadPixmap(QString::fromLatin1(path)).toImage();
}

TEST(StereoAddOnTest, DescribesTheStInWindow) {
    StereoAddOn addOn;
    // Starts at a value that is neither 0 nor the failure code, so a later match proves that the
    // call wrote its result.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    EXPECT_EQ(result, 0);
    // Sub ids count from 1 and this add-on has one editor, so 1 is the sole valid id; 0, 2 and -1
    // are tried further down as the neighbours that must be refused.
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{957F37B6-DC40-499B-8D9F-069D930BF602}")));
    EXPECT_EQ(*info->title, QStringLiteral("ST IN"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]ST IN"));
    EXPECT_EQ(info->shortcut->toString(), QStringLiteral("Ctrl+Alt+4"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 304);
    EXPECT_EQ(info->flags, 0x0101);
    EXPECT_STREQ(info->controlName, "OVERVIEW");
    EXPECT_EQ(info->controlExtra, 3);
    EXPECT_EQ(info->controlIndex, 0);
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kStFail);
    // For a refused id both calls have to return null and also set the failure code, since a
    // caller may look at either one.
    for (int subId : {0, 2, -1}) {
        SCOPED_TRACE(subId);
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kStFail);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kStFail);
    }
    result = 7;
    EXPECT_EQ(addOn.GP_extension(nullptr, &result), nullptr);
    EXPECT_EQ(result, kStFail);
}

// Fixture for the window tests. Each test first calls startStIn(), which loads the add-on and goes
// online, and then openStIn(), which returns the window or null if the opened widget is of another
// type; hence the null assertion at the start of the tests.
class StereoInWindowTest : public EditorsFixture {
protected:
    // Set in the constructor so that it is in place before start(), which runs later from
    // startStIn() inside the test body.
    StereoInWindowTest() { keepSession = true; }
    // The model is handed on unchanged as a start option. Only the 32-channel test passes one,
    // namely 0; the others keep -1.
    void startStIn(int model = -1) {
        Options options;
        options.addOns << QStringLiteral("StereoAddOn");
        options.model = model;
        start(options);
        goOnline();
        // Going online may reopen the windows for the console's model: open ours after that.
        settle();
        // Plain processEvents() calls made outside a running event loop leave deleteLater()
        // requests pending, so they are flushed by hand. Otherwise windows already closed would
        // still exist when the test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A model reported late closes and reopens the windows: the one open after that.
    StereoIEditorExtensions* openStIn() {
        // The QPointer turns null by itself if the widget is destroyed while events are handled
        // below, which is how a window closed by a late model report is told from one that
        // survived. In the first case the window is simply opened again.
        QPointer<QWidget> first = open(StereoAddOn::classId(), 1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (first)
            return dynamic_cast<StereoIEditorExtensions*>(first.data());
        return dynamic_cast<StereoIEditorExtensions*>(open(StereoAddOn::classId(), 1));
    }
    // Several passes let events posted by the handlers of earlier ones run as well. There is no
    // waiting for time to pass, so states that may arrive later are polled with waitUntil()
    // instead.
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    // Collects the sends marked FIXED on one strip, counted from 1 like the mix names: child 0 is
    // reported as send 1. It reads whatever sends the strip has at that moment, 16 in the mix view
    // or 8 in the matrix view.
    static std::set<int> fixedSends(CStin1_4* strip) {
        std::set<int> fixed;
        for (int k = 0; k < strip->CompositeAux->numChildren(); ++k)
            if (strip->CompositeAux->send(k)->isFixed())
                fixed.insert(k + 1);
        return fixed;
    }
};

// Every source a stereo input can be patched from, the rack ports the widest, fits its half of the
// strip with room between the two names, so that "RACK5L(A)" and "RACK5R(B)" never run together.
TEST_F(StereoInWindowTest, EverySourceNameFitsItsHalfWithRoomBetween) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    const QList<CStin1_4*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 4);
    // RACK5L(A) and RACK5R(B), RACK8R(B) and RACK8R(B), SLOT3-16 and SLOT1-3, IN 1 and STIN4R.
    const int sources[][2] = {{113, 114}, {120, 120}, {104, 59}, {1, 56}};
    // Stereo inputs occupy channels from 48 up, two per strip, left before right. For k = 2 and
    // side = 1 this writes channel 48 + 4 + 1 = 53, the right half of the third strip.
    for (int k = 0; k < 4; ++k)
        for (int side = 0; side < 2; ++side)
            set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, static_cast<short>(48 + 2 * k + side),
                sources[k][side]);
    settle();
    for (int k = 0; k < 4; ++k)
        for (CPopup* popup : {strips[k]->popSourceL, strips[k]->popSourceR}) {
            // An empty name would pass the width check below without proving anything, so it is
            // ruled out first.
            ASSERT_FALSE(popup->text().isEmpty()) << k;
            // A space's width clear at each end.
            const QFontMetrics metrics(popup->font());
            EXPECT_LE(metrics.horizontalAdvance(popup->text()) +
                          2 * metrics.horizontalAdvance(QLatin1Char(' ')),
                      popup->width())
                << popup->text().toStdString();
        }
}

TEST_F(StereoInWindowTest, FourStripsOnEverySecondChannelIn434By650) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ST IN"));
    // The window is two pixels larger than its strips both ways: 4 x 108 + 2 = 434 wide and 648 +
    // 2 = 650 high. The maximum size is checked too because folding moves it.
    EXPECT_EQ(w->maximumSize(), QSize(434, 650));
    EXPECT_EQ(w->size(), QSize(434, 650));
    // The strips keep their own images.
    EXPECT_EQ(dynamic_cast<TCacheServer*>(static_cast<QWidget*>(w)), nullptr);
    const QList<CStin1_4*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 4);
    for (int k = 0; k < strips.size(); ++k) {
        SCOPED_TRACE(k);
        CStin1_4* strip = strips[k];
        EXPECT_EQ(strip->objectName(), QStringLiteral("ChannelStrip%1").arg(k + 1));
        EXPECT_EQ(strip->hotChan->text(), QString::number(k + 1));
        EXPECT_EQ(strip->frmMainOutline->size(), QSize(108, kStFullStrip));
        // Each strip serves a channel pair. The third one (k = 2) has 52 on the left and 53 on the
        // right; the shared fader is bound to the left channel, while each patch popup and head
        // amp dial has its own.
        EXPECT_EQ(strip->popSourceL->channel, 48 + 2 * k);
        EXPECT_EQ(strip->popSourceR->channel, 49 + 2 * k);
        EXPECT_EQ(strip->fadFader->channel, 48 + 2 * k);
        EXPECT_EQ(strip->dialHaGainR->channel, 49 + 2 * k);
        // The patch names fit their halves once the window is open, its fonts enlarged.
        for (CPopup* popup : {strip->popSourceL, strip->popSourceR})
            EXPECT_LT(QFontMetrics(popup->font()).horizontalAdvance(popup->text()), popup->width() - 2)
                << popup->text().toStdString();
    }
    // Twelve layers, bits 0 to 11, can be folded. Higher bits of a mask have no layer behind them.
    EXPECT_EQ(strips.first()->getLayeringData().foldableMask(), 0xFFFu);
    int result = 7;
    EXPECT_EQ(addOn<StereoAddOn>(QStringLiteral("StereoAddOn"))->GP_extension(w, &result),
              static_cast<IEditorExtensions*>(w));
    EXPECT_EQ(result, 0);
    // Bound twice with the same memory interface: nothing is bound or connected again.
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    // The notifiers are direct children of the window, 46 in all. A second binding that created
    // them again would raise this count, so a change in what the window listens to has to be
    // reflected in the sum.
    EXPECT_EQ(w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(),
              2 + 16 + 4 + 16 + 8);

    struct Case {
        const char* what;
        std::uint32_t mask;
        int height;
    };
    // Each case sets a complete mask, so nothing carries over from the one before. Clearing bit 8
    // takes 40 pixels off, giving a strip of 608 and a window of 610; clearing bit 3 takes 31 off,
    // giving 617 and 619.
    for (const Case& c : {Case{"hide all", 0u, kStFaderOnly}, Case{"show all", kStAll, kStFullStrip},
                          Case{"send 5-8 folded", ~(1u << kStSend5to8), kStFullStrip - 40},
                          Case{"insert folded", ~(1u << 3), kStFullStrip - 31}}) {
        SCOPED_TRACE(c.what);
        w->setBitMask(c.mask);
        EXPECT_EQ(w->stripGroup()->height(), c.height);
        EXPECT_EQ(w->maximumHeight(), c.height + 2);
        EXPECT_EQ(w->maximumWidth(), 434);
        EXPECT_EQ(strips.last()->Fader->y(), c.height - kStFaderOnly);
    }
}

TEST_F(StereoInWindowTest, StIn3PatchesAskAndYesReachesTheConsoleOnChannels52And53) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    // Both confirmations are switched on, yet each patch below must raise exactly one question.
    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    prefs->setProperty(NS_Prefs::kConfirmPatchSteal, true);
    CStin1_4* strip = w->stripList().at(2);
    for (CPopup* popup : {strip->popSourceL, strip->popSourceR}) {
        const short channel = popup == strip->popSourceL ? 52 : 53;
        SCOPED_TRACE(channel);
        EXPECT_EQ(popup->channel, channel);
        // The two kinds of message box are counted together, so the test holds whichever of them
        // carries the question.
        const std::size_t asked = ui.boxes.size() + ui.closableBoxes.size();
        const int before = get(elem::kPatchInInput, 0, channel);
        // Selects entry 5 unless the channel is already patched to it, in which case entry 6 is
        // taken. The choice is therefore a real change of source and has a reason to ask.
        const int index = before == popup->calculateValueFromIndex(5) ? 6 : 5;
        const int wanted = popup->calculateValueFromIndex(index);
        // The answer has to be queued before the selection, because the question raised by the
        // selection picks it up.
        ui.boxAnswers.push_back(QMessageBox::Yes);
        popup->setSelectionConfirm(index);
        settle();
        EXPECT_EQ(ui.boxes.size() + ui.closableBoxes.size(), asked + 1);
        // Yes must carry through twice: into the memory interface, and from there to the simulated
        // console.
        EXPECT_EQ(get(elem::kPatchInInput, 0, channel), wanted);
        EXPECT_TRUE(consoleHolds(elem::kPatchInInput, 0, channel, wanted));
    }
}

TEST_F(StereoInWindowTest, A32ChannelConsoleLeavesInputs33To48OutOfBothPatchLists) {
    startStIn(0);
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    // The sizes are copied out as plain numbers because the window and its popups are closed
    // before the comparison. A left and a right list are both measured, as each popup has a list
    // of its own.
    const int leftOn32 = w->stripList().first()->popSourceL->items().size();
    const int rightOn32 = w->stripList().last()->popSourceR->items().size();
    w->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Switches to the larger model while no ST IN window of this test is open. The window opened
    // afterwards must offer 16 more sources on each side, inputs 33 to 48.
    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StereoIEditorExtensions* again = openStIn();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stripList().first()->popSourceL->items().size(), leftOn32 + 16);
    EXPECT_EQ(again->stripList().last()->popSourceR->items().size(), rightOn32 + 16);
}

TEST_F(StereoInWindowTest, StIn2SelectKeysLightAndSelectTheirOwnChannels) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    CStin1_4* strip = w->stripList().at(1);
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 50);
    // The second strip covers channels 50 and 51. Selecting 50 lights its left key alone, since
    // selection belongs to a channel and not to the stereo pair.
    ASSERT_TRUE(waitUntil([&] { return strip->onofSelectL->isChecked(); }, 2000));
    EXPECT_FALSE(strip->onofSelectR->isChecked());
    for (CStin1_4* other : {w->stripList().at(0), w->stripList().at(2)})
        EXPECT_FALSE(other->onofSelectL->isChecked());
    // The way back: a click on the right key writes channel 51 as the selection, and that change
    // in turn puts out the left key.
    strip->onofSelectR->click();
    settle();
    EXPECT_EQ(get(kStKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0), 51);
    EXPECT_TRUE(waitUntil([&] { return !strip->onofSelectL->isChecked(); }, 2000));
}

TEST_F(StereoInWindowTest, EachHeadAmpShowsOnlyWhereItsChannelHasOne) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    CStin1_4* strip = w->stripList().at(1);
    // The look combines both sides, left counting 1 and right counting 2: left only gives 1, right
    // only 2, both 3 and neither 0. Each look has its own background image.
    struct Case {
        int left, right, look;
        const char* image;
    };
    for (const Case& c : {Case{1, 0, 1, ":/img/k9rx_st_in_bak_1ch_hagain_l.png"},
                          Case{0, 1, 2, ":/img/k9rx_st_in_bak_1ch_hagain_r.png"},
                          Case{0, 0, 0, ":/img/k9rx_st_in_bak_1ch_hagain_disabled.png"},
                          Case{1, 1, 3, ":/img/k9rx_st_in_bak_1ch_hagain.png"}}) {
        SCOPED_TRACE(c.image);
        set(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 50, c.left);
        set(elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 51, c.right);
        settle();
        // Whatever the knob reports, the strip reads both channels itself.
        strip->changeEnabledStatus4gain(false);
        EXPECT_EQ(strip->headAmpLook(), c.look);
        // The background is held as the texture of the palette's window brush, so it is read back
        // from there for the pixel comparison.
        EXPECT_EQ(strip->HA_Gain->palette().brush(QPalette::Window).texture().toImage(), stImage(c.image));
        // isVisibleTo(strip) tells whether the control would show within its strip, independent of
        // whether the window itself is on screen.
        for (QWidget* left :
             {static_cast<QWidget*>(strip->dialHaGainL), static_cast<QWidget*>(strip->onof48vL),
              static_cast<QWidget*>(strip->labHaGainL)})
            EXPECT_EQ(left->isVisibleTo(strip), c.left != 0) << left->objectName().toStdString();
        for (QWidget* right :
             {static_cast<QWidget*>(strip->dialHaGainR), static_cast<QWidget*>(strip->onof48vR),
              static_cast<QWidget*>(strip->labHaGainR)})
            EXPECT_EQ(right->isVisibleTo(strip), c.right != 0) << right->objectName().toStdString();
        // The phase keys do not depend on a head amp and stay in all four cases.
        EXPECT_TRUE(strip->onofPhaseL->isVisibleTo(strip));
        EXPECT_TRUE(strip->onofPhaseR->isVisibleTo(strip));
    }
}

TEST_F(StereoInWindowTest, FixedMarksComeFromTheSurroundBlockAndTheBusTypesTogether) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    // The marks are a union of two sources. The surround mode gives a block of 4 (mode 1), 6 (mode
    // 2) or 7 (mode 3) sends, starting at send 1 or 9 depending on the group; each fixed mix adds
    // its pair. For 6.1 lower with MIX 7 fixed, 1 to 7 joined with 7 and 8 gives 1 to 8.
    struct Case {
        const char* what;
        int mode, group;
        std::vector<int> fixedMixes; // 0-based mixes whose pair is FIXED
        std::set<int> marked;        // sends from 1
    };
    const Case cases[] = {
        {"5.1 in the upper group", 2, 1, {}, {9, 10, 11, 12, 13, 14}},
        {"5.1 in the lower group", 2, 0, {}, {1, 2, 3, 4, 5, 6}},
        {"no surround, MIX 5 fixed", 0, 0, {4}, {5, 6}},
        {"5.1 upper, MIX 5 fixed outside the block", 2, 1, {4}, {5, 6, 9, 10, 11, 12, 13, 14}},
        {"3.1 lower, MIX 9 fixed", 1, 0, {8}, {1, 2, 3, 4, 9, 10}},
        {"6.1 lower, MIX 7 fixed", 3, 0, {6}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"6.1 upper", 3, 2, {}, {9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bus type is written at the first mix of each pair, hence the step of two. Pairs not
        // named by the case are set back to 0, which clears what an earlier case left.
        for (int mix = 0; mix < 16; mix += 2) {
            const bool fixed = std::find(c.fixedMixes.begin(), c.fixedMixes.end(), mix) != c.fixedMixes.end();
            set(elem::kMixBusType, param::kMixBusType::kBusType, short(mix), fixed ? 2 : 0);
        }
        set(elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0, c.group);
        set(elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode, 0, c.mode);
        // Each strip hears of the change on its own: the marks of all of them are waited for.
        std::vector<editorstest::Reading> marks;
        for (CStin1_4* strip : w->stripList())
            marks.push_back({strip->objectName().toStdString() + " shows the case's marks",
                             [&c, strip] { return fixedSends(strip) == c.marked; }, true});
        EXPECT_TRUE(editorstest::settlesTo(marks));
    }

    // The block stays after a bus-type change, the last change no longer wins.
    set(elem::kMixBusType, param::kMixBusType::kBusType, 4, 0);
    set(elem::kMixBusType, param::kMixBusType::kBusType, 0, 2);
    // The last case left the 6.1 block on 9 to 15. MIX 1 now being fixed adds 1 and 2, and the
    // block has to survive that.
    const std::set<int> blockAndPair = {1, 2, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_TRUE(waitUntil([&] { return fixedSends(w->stripList().last()) == blockAndPair; }, 2000));
    // Matrix sends carry no marks; a change meanwhile waits for the mix view.
    emit w->stripList().at(3)->sendStateDisp->clicked(0);
    // The click came from the fourth strip only, yet all strips must switch to the eight matrix
    // sends together.
    for (CStin1_4* strip : w->stripList()) {
        EXPECT_EQ(strip->CompositeAux->numChildren(), 8);
        EXPECT_EQ(strip->sendStateDisp->value(), 1);
        EXPECT_TRUE(fixedSends(strip).empty());
    }
    set(elem::kMixBusType, param::kMixBusType::kBusType, 2, 2);
    settle();
    // MIX 3 has just become fixed while matrix sends are shown. The change must not mark a matrix
    // send, but it must not be lost either: 3 and 4 appear in the set expected after the switch
    // back.
    EXPECT_TRUE(fixedSends(w->stripList().first()).empty());
    emit w->stripList().first()->sendStateDisp->clicked(0);
    const std::set<int> back = {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15};
    for (CStin1_4* strip : w->stripList()) {
        EXPECT_EQ(strip->CompositeAux->numChildren(), 16);
        EXPECT_EQ(fixedSends(strip), back);
    }
}

TEST_F(StereoInWindowTest, CaptionNamesTheBusTheFadersServe) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    struct Case {
        int matrix, index, pairedWith;
        const char* caption;
    };
    // Indices count from 0, and -1 means the bus is not paired. With index 9 paired with 8 the
    // caption still begins with the lower bus, MIX 9, although MIX 10 is the selected one.
    const Case cases[] = {
        {0, 0, -1, "SENDS ON FADER ST IN to MIX 1"},
        {0, 9, 8, "SENDS ON FADER ST IN to MIX 9/MIX 10"},
        {0, 10, 11, "SENDS ON FADER ST IN to MIX11/MIX12"},
        {1, 7, 6, "SENDS ON FADER ST IN to MATRIX7/MATRIX8"},
        {1, 2, -1, "SENDS ON FADER ST IN to MATRIX3"},
    };
    // Guards against the window being closed and replaced while the console changes are handled; w
    // must not be used once this has turned null.
    QPointer<StereoIEditorExtensions> alive(w);
    // Sends on fader is switched off only after the loop, so from the second case on the caption
    // has to follow a change of bus while the mode is already active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // All pairings are cleared first, since a pair left from an earlier case would add a
        // second name to the caption.
        for (int n = 0; n < 16; ++n)
            set(elem::kMixPair, param::kMixPair::kPair, short(n), 0);
        for (int n = 0; n < 8; ++n)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, short(n), 0);
        // A pair is stored at its lower member: for index 9 with partner 8 the flag goes to 8.
        if (c.pairedWith >= 0)
            set(c.matrix ? elem::kMatrixPair : elem::kMixPair, 0, short(std::min(c.index, c.pairedWith)), 1);
        set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, c.matrix);
        set(kStKeySelect,
            c.matrix ? param::kBackupKeySelect::kKeySelectEncMatrix
                     : param::kBackupKeySelect::kKeySelectEncMix,
            0, c.index);
        set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QString::fromLatin1(c.caption); }, 2000))
            << w->windowTitle().toStdString();
    }
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QStringLiteral("ST IN"); }, 2000));
}

TEST_F(StereoInWindowTest, SendsOnFaderToMix10RestylesAndRebindsTheLeftChannel) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    CStin1_4* strip = w->stripList().at(2);
    set(elem::kInputOn, param::kInputOn::kChannelOn, 52, 1);
    set(elem::kInputToMix, param::kInputToMix::kMix10On, 52, 1);
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 0);
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectEncMix, 0, 9);
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
    // The changed parameter shows that the rebinding has happened, so the element, channel and
    // images are checked only after it. The fader serves both sides of the strip but is bound to
    // the left channel, 52.
    ASSERT_TRUE(waitUntil([&] { return strip->fadFader->param == param::kInputToMix::kMix10Level; }, 2000));
    EXPECT_EQ(strip->fadFader->element, elem::kInputToMix);
    EXPECT_EQ(strip->fadFader->channel, 52);
    EXPECT_EQ(strip->onofOn->param, param::kInputToMix::kMix10On);
    EXPECT_EQ(strip->onofOn->combinedImage().toImage(), stImage(":/img/k9rx_sends_btn_sky.png"));
    EXPECT_EQ(strip->fadFader->thumbImage().toImage(), stImage(":/img/k9rx_sends_fdr_knob_sky.png"));
    // While the fader is rebound, moving it must write the MIX 10 send level of channel 52, and
    // the value must reach the console.
    strip->fadFader->setValue(640);
    EXPECT_TRUE(consoleHolds(elem::kInputToMix, param::kInputToMix::kMix10Level, 52, 640));
    // The send off greys the cap; sends on fader off is the normal look again.
    set(elem::kInputToMix, param::kInputToMix::kMix10On, 52, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return strip->fadFader->thumbImage().toImage() == stImage(":/img/k9rx_sends_fdr_knob_gray.png");
        },
        2000));
    // Only the fader cap turns grey when the send is off; the key keeps its sky image set.
    EXPECT_EQ(strip->onofOn->combinedImage().toImage(), stImage(":/img/k9rx_sends_btn_sky.png"));
    set(kStKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return strip->fadFader->param == param::kInputFader::kFader; }, 2000));
    EXPECT_EQ(strip->fadFader->element, elem::kInputFader);
    EXPECT_EQ(strip->onofOn->combinedImage().toImage(), stImage(":/img/k9rx_over_btn_on.png"));
    EXPECT_EQ(strip->fadFader->thumbImage().toImage(), stImage(":/img/k9rx_over_fdr_knob.png"));
}

TEST_F(StereoInWindowTest, Dynamics1TypeRestylesBothMetersOnTheirOwnChannels) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    CStin1_4* strip = w->stripList().at(3);
    struct Dyna {
        int type, frames, table;
    };
    // COMPANDER-H is none of the four: the meters keep the compressor look.
    for (const Dyna& d : {Dyna{2, 7, 6}, Dyna{0, 4, 0}, Dyna{1, 7, 6}, Dyna{4, 7, 6}}) {
        SCOPED_TRACE(d.type);
        set(elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 54, d.type);
        // The type is written on channel 54 only, yet the right meter, which is bound to 55, must
        // restyle as well. It is the one waited for, and the left is then read directly.
        EXPECT_TRUE(waitUntil([&] { return strip->threshGateR->nSubImages() == d.frames; }, 2000));
        EXPECT_EQ(strip->threshGateL->nSubImages(), d.frames);
        EXPECT_EQ(strip->threshGateL->meterThresholdTableId(), d.table);
        EXPECT_EQ(strip->threshGateL->channel, 54);
        EXPECT_EQ(strip->threshGateR->channel, 55);
    }
    // LCR swaps ST and MONO for LCR; CUE only while the selection is linked.
    set(elem::kInputStMonoLCR, 0, 54, 1);
    ASSERT_TRUE(waitUntil([&] { return strip->onofLCR->isVisibleTo(strip); }, 2000));
    EXPECT_FALSE(strip->onofStereo->isVisibleTo(strip));
    EXPECT_FALSE(strip->onofMono->isVisibleTo(strip));
    EXPECT_TRUE(strip->onofCue->isVisibleTo(strip));
    // The link is a setting of the whole interface and not of a strip, so CUE has to vanish from
    // all four strips at once.
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    settle();
    for (CStin1_4* s : w->stripList())
        EXPECT_FALSE(s->onofCue->isVisibleTo(s));
}

TEST_F(StereoInWindowTest, ASavedFoldMaskReopensTheSameFolding) {
    startStIn();
    StereoIEditorExtensions* w = openStIn();
    ASSERT_NE(w, nullptr);
    w->foldLayer(kStSend5to8, true);
    w->foldLayer(1, true);
    QVariant saved;
    ASSERT_EQ(w->ppd_save(&saved), 0);
    // Folding layers 8 and 1 clears the bits 0x100 and 0x002, so the saved mask is 0xFFFFFEFD.
    EXPECT_EQ(saved.toUInt(), ~((1u << kStSend5to8) | 2u));
    EXPECT_EQ(w->ppd_save(nullptr), kStFail);
    EXPECT_EQ(w->ppd_load(nullptr), kStFail);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(w->EX_module(nullptr), kStFail);
    w->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StereoIEditorExtensions* again = openStIn();
    ASSERT_NE(again, nullptr);
    // A newly opened window shows all layers. The folding returns only when the saved state is
    // loaded into it.
    EXPECT_EQ(again->getBitMask(), kStAll);
    EXPECT_EQ(again->ppd_load(&saved), 0);
    EXPECT_EQ(again->getBitMask(), saved.toUInt());
    // Layer 8 takes 40 pixels and layer 1 takes 38, leaving 648 - 40 - 38 = 570.
    EXPECT_EQ(again->stripGroup()->height(), kStFullStrip - 40 - 38);
    // A state that is no number leaves every layer as it is.
    const QVariant text(QStringLiteral("folded"));
    // Back to all layers shown, so that both loads below start from a mask that differs from the
    // saved one.
    again->setBitMask(kStAll);
    EXPECT_EQ(again->ppd_load(&text), 0);
    EXPECT_EQ(again->getBitMask(), kStAll);
    // Loaded on another thread, the mask waits for the GUI thread.
    std::thread([&] { again->ppd_load(&saved); }).join();
    // The join guarantees that the load has returned, but the GUI thread has handled no events
    // since, so the mask must still be the old one. It changes once waitUntil() lets the GUI
    // thread work.
    EXPECT_EQ(again->getBitMask(), kStAll);
    EXPECT_TRUE(waitUntil([&] { return again->getBitMask() == saved.toUInt(); }, 2000));
}

} // namespace
