// The CH windows and their input channel strips over the real memory interface and a simulated
// console: the add-on and the Overview menu, binding, folding, the caption, sends on fader, the
// send view and FIXED marks, the strip's own logic, opening the selected channel, patch questions
// and the saved fold mask.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CFader.h"
#include "CHADial.h"
#include "CHotspotLabel.h"
#include "CLayerHandler.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CThresholdMeter.h"
#include "ConsoleLook.h"
#include "EditorsFixture.h"
#include "LayerAddOn.h"
#include "LayerIEditorExtensions.h"
#include "PixmapUtilities.h"
#include "PreferenceIds.h"
#include "StateDisplayWidget.h"
#include "TGP_Information.h"
#include "WholeState.h"
#include "selectedChannelIEditorExtensions.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// Sends on fader is steered from channel 0 of this one element. kFlipSel picks mix (0) or matrix
// (1), kEncMix or kEncMatrix holds the zero-based bus, and kFlip switches the faders over. With
// kFlipSel 1, kEncMatrix 5 and kFlip 1 the faders serve matrix 6.
constexpr short kKeySelect = elem::kBackupKeySelect;
constexpr short kFlip = param::kBackupKeySelect::kKeySelectFaderFlip;
constexpr short kFlipSel = param::kBackupKeySelect::kKeySelectFaderFlipSel;
constexpr short kEncMix = param::kBackupKeySelect::kKeySelectEncMix;
constexpr short kEncMatrix = param::kBackupKeySelect::kKeySelectEncMatrix;
// Strip heights in pixels: 648 with every layer shown and 220 with all of them folded. The window
// adds 2 pixels to the strip, so its maximum height runs from 222 to 650.
constexpr int kFullStrip = 648;
constexpr int kFaderOnly = 220;
// In a fold mask a set bit shows a layer and a cleared bit folds it. The input strip has twelve
// foldable layers, yet the mask is kept as all 32 bits, so "nothing folded" compares equal to this
// value and not to 0xFFF.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
// Fold bits of the input strip's layers.
constexpr int kSend5to8 = 8;
// A bit position, to be shifted and inverted before use: ~(1u << 10) folds this layer alone and
// takes 41 pixels off the strip, one more than sends 5-8.
constexpr int kSend13to16 = 10;

// Runs without a console, since the add-on describes its windows on its own. Sub-ids count from 1
// while controlExtra and controlIndex count from 0, so CH17-32 is sub-id 2 with both of those at
// 1, and its menu order is 300 + 2.
TEST(LayerAddOnTest, DescribesTheThreeChWindows) {
    LayerAddOn addOn;
    // Starts at a value that is neither success nor kE_FAIL, so the 0 checked below must have been
    // written by the add-on.
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 3);
    struct Case {
        int subId;
        const char* title;
        const char* key;
        int flags;
    };
    // The flags are listed per window because they differ: the first one carries 0x141, the other
    // two 0x101.
    for (const Case& c : {Case{1, "CH 1-16", "Ctrl+Alt+1", 0x141}, Case{2, "CH17-32", "Ctrl+Alt+2", 0x101},
                          Case{3, "CH33-48", "Ctrl+Alt+3", 0x101}}) {
        SCOPED_TRACE(c.subId);
        TGP_Information* info = addOn.GP_inforamtion(c.subId, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{26A83D06-6359-4AEE-BD8E-1E48D9A5BE6B}")));
        EXPECT_EQ(*info->title, QString::fromLatin1(c.title));
        EXPECT_EQ(info->shortcut->toString(), QString::fromLatin1(c.key));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]") + QString::fromLatin1(c.title));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 300 + c.subId);
        EXPECT_EQ(info->flags, c.flags);
        EXPECT_STREQ(info->controlName, "OVERVIEW");
        EXPECT_EQ(info->controlExtra, c.subId - 1);
        EXPECT_EQ(info->controlIndex, c.subId - 1);
        // The record goes back to the add-on that handed it out. Its title, shortcut and menu path
        // are reached through pointers, so all reads have to come before this call.
        addOn.GP_releaseInformation(info);
    }
    // The ids just outside 1 to 3, and a negative one: each has to yield no record and a failure
    // code.
    for (int subId : {0, 4, -1}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    // Without a memory interface no window is made.
    EXPECT_EQ(addOn.GP_create(1, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
}

// Shared start-up for the window tests. A test calls startCh() once, then openCh() for each window
// it needs. It writes console memory with set() and reads the widgets after settle() or inside
// waitUntil(), because changes can reach them through the event queue.
class LayerWindowTest : public EditorsFixture {
protected:
    // Set in the constructor because googletest builds the fixture before SetUp and the test body
    // run, so the flag is in place before any start().
    LayerWindowTest() { keepSession = true; }
    // Brings up the two add-ons, goes online and lets the resulting events run out, so that a test
    // starts from a quiet state. Model 0 gives a console without channels 33 to 48; the default of
    // -1 is passed on unchanged.
    void startCh(int model = -1) {
        Options options;
        options.addOns << QStringLiteral("LayerAddOn") << QStringLiteral("selectedChannelAddOn");
        options.model = model;
        start(options);
        goOnline();
        // Going online may reopen the windows for the console's model: open ours after that.
        settle();
        // processEvents() does not carry out deleteLater() requests, so they are delivered
        // explicitly. Without this, windows that were closed while going online would still exist
        // and turn up in searches over all widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A model reported late closes and reopens the windows: the one open after that.
    LayerIEditorExtensions* openCh(int subId) {
        const QUuid clsid = classIdOf(QStringLiteral("LayerAddOn"));
        // The QPointer turns null if the window is destroyed while events are handled. That is how
        // the code below tells a window that survived from one it has to open a second time.
        QPointer<QWidget> first = open(clsid, subId);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (first)
            return dynamic_cast<LayerIEditorExtensions*>(first.data());
        // Yields null when no window could be opened, because dynamic_cast passes null through.
        // The model test relies on this for CH33-48, so callers assert the result before using it.
        return dynamic_cast<LayerIEditorExtensions*>(open(clsid, subId));
    }
    // Handling one event may post another, hence ten passes instead of one. It does not wait for
    // time to pass, so anything that may take longer belongs in waitUntil().
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    QMenu* overviewMenu() {
        // Starts as null, so a lookup that sets nothing is caught by the callers' ASSERT_NE.
        QMenu* menu = nullptr;
        server->CS_menuObject(QStringLiteral("Overview"), &menu);
        return menu;
    }
};

TEST_F(LayerWindowTest, Ch17To32BindsChannels16To31WithinItsMaximumSize) {
    startCh();
    LayerIEditorExtensions* w = openCh(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CH17-32"));
    const QList<CLayerChannel*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 16);
    // Names and labels count from 1, memory channels from 0: strip 0 of this window is
    // "ChannelStrip17", shows 17 and drives channel 16.
    for (int k = 0; k < strips.size(); ++k) {
        EXPECT_EQ(strips[k]->objectName(), QStringLiteral("ChannelStrip%1").arg(17 + k));
        EXPECT_EQ(strips[k]->fadFader->channel, 16 + k);
        EXPECT_EQ(strips[k]->hotChannel->text(), QString::number(17 + k));
    }
    // Sixteen strips of 54 pixels make 864, and 2 more give 866. The height is the full strip's
    // 648 plus 2.
    EXPECT_EQ(w->maximumSize(), QSize(866, 650));
    EXPECT_LE(w->width(), 866);
    EXPECT_LE(w->height(), 650);
    // Bound twice with the same memory interface: nothing is bound or connected again.
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    // Direct children only, so notifiers owned by the strips are left out. The window itself has
    // 44; a second binding that connected again would raise the number.
    EXPECT_EQ(w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(),
              16 + 4 + 16 + 8);
}

// After a stage-box conversion the inputs come from the slots: every source name, slot and rack
// ones included, fits its strip instead of running into the next one.
TEST_F(LayerWindowTest, EverySourceNameFitsItsStrip) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    const QList<CLayerChannel*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 16);
    // IN 1, STIN4R, SLOT1-3, SLOT3-16, RACK5L(A), RACK8R(B) and again.
    const int sources[] = {1, 56, 59, 104, 113, 120};
    // Six sources spread over sixteen strips by k % 6: strips 0, 6 and 12 get the first one, and
    // strips 12 to 15 see the first four once more.
    for (int k = 0; k < strips.size(); ++k)
        set(elem::kPatchInInput, param::kPatchInInput::kPatchIn, static_cast<short>(k), sources[k % 6]);
    settle();
    for (int k = 0; k < strips.size(); ++k) {
        CPopup* popup = strips[k]->patchinput_popup;
        // An empty text would pass the width check below without proving anything, so it ends the
        // test first.
        ASSERT_FALSE(popup->text().isEmpty()) << k;
        // Measured with the pop-up's own font, since a font change alone can make a name too wide.
        // Four pixels of the width are kept free of text.
        EXPECT_LE(QFontMetrics(popup->font()).horizontalAdvance(popup->text()), popup->width() - 4)
            << popup->text().toStdString();
    }
}

TEST_F(LayerWindowTest, StripHeightsFollowTheFoldMask) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    CLayerChannel* strip = w->stripList().first();
    EXPECT_EQ(strip->frmMainOutline->size(), QSize(54, kFullStrip));
    // 0xFFF is twelve set bits, one for each layer that can be folded, at positions 0 to 11.
    EXPECT_EQ(strip->getLayeringData().foldableMask(), 0xFFFu);
    struct Case {
        const char* what;
        std::uint32_t mask;
        int height;
    };
    // The same strip goes through all masks in turn, so each case also checks that layers folded
    // by the one before come back. After "hide all" at 220, "show all" has to return to 648.
    for (const Case& c : {Case{"hide all", 0u, kFaderOnly}, Case{"show all", kAll, kFullStrip},
                          Case{"send 5-8 folded", ~(1u << kSend5to8), kFullStrip - 40},
                          Case{"send 13-16 folded", ~(1u << kSend13to16), kFullStrip - 41}}) {
        SCOPED_TRACE(c.what);
        w->setBitMask(c.mask);
        EXPECT_EQ(w->stripGroup()->height(), c.height);
        EXPECT_EQ(w->maximumHeight(), c.height + 2);
        // The fader section stays at the bottom and moves up as layers above it fold. With sends
        // 5-8 folded the strip is 648 - 40 = 608 high and the section starts at 608 - 220 = 388.
        EXPECT_EQ(strip->Fader->y(), c.height - kFaderOnly);
        // isVisibleTo() tells whether the widget would show if the strip did, so it does not
        // depend on the window being on screen. The send column has to stay visible in this sense
        // even when the mask is 0.
        EXPECT_TRUE(strip->CompositeAux->isVisibleTo(strip));
    }
}

TEST_F(LayerWindowTest, TheOverviewMenuListsTheEightStripWindowsInOrder) {
    Options options;
    options.addOns << QStringLiteral("LayerAddOn") << QStringLiteral("StereoAddOn")
                   << QStringLiteral("MixerAddOn") << QStringLiteral("MatrixAddOn")
                   << QStringLiteral("MasterStereoAddOn") << QStringLiteral("MasterDCAAddOn");
    options.model = 2;
    start(options);
    // Adds the windows' entries to the menu, so it has to run before the menu is looked up and
    // read.
    component->createUIElements(server);
    QMenu* menu = overviewMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is not really opened here. The signal is sent by hand because entries are shown or
    // hidden for the current model at that moment, and the loop below skips the hidden ones.
    emit menu->aboutToShow();
    QStringList texts;
    QStringList keys;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        texts << a->text();
        keys << a->shortcut().toString();
    }
    EXPECT_EQ(texts,
              QStringList({"CH 1-16", "CH17-32", "CH33-48", "ST IN", "MIX", "MATRIX", "STEREO/MONO", "DCA"}));
    QStringList expectedKeys;
    // Shortcuts run from 1 to 8 in the order of the menu, across all six add-ons, so an entry out
    // of place shows up here as well as in the texts.
    for (int k = 1; k <= 8; ++k)
        expectedKeys << QStringLiteral("Ctrl+Alt+%1").arg(k);
    EXPECT_EQ(keys, expectedKeys);
}

TEST_F(LayerWindowTest, AModelWithout48ChannelsHidesCh33To48) {
    startCh(0);
    component->createUIElements(server);
    QMenu* menu = overviewMenu();
    ASSERT_NE(menu, nullptr);
    // Hidden entries are collected too, unlike in the menu order test: CH33-48 has to be found
    // first so that its being invisible can be checked.
    QList<QAction*> entries;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            entries.append(a);
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0]->shortcut().toString(), QStringLiteral("Ctrl+Alt+1"));
    QAction* ch33 = nullptr;
    for (QAction* a : entries)
        if (a->text() == QStringLiteral("CH33-48"))
            ch33 = a;
    ASSERT_NE(ch33, nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(ch33->isVisible());
    EXPECT_EQ(openCh(3), nullptr);
    // Every input patch pop-up lacks the channels the model has not.
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    // Kept as a number because the model change below can close this window. The later comparison
    // then needs nothing from the old strip.
    const int entries32 = w->stripList().first()->patchinput_popup->items().size();
    // A model change shows at the next opening of the menu.
    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit menu->aboutToShow();
    EXPECT_TRUE(ch33->isVisible());
    LayerIEditorExtensions* w3 = openCh(3);
    ASSERT_NE(w3, nullptr);
    // The first strip of CH33-48 is channel 32, counted from 0.
    EXPECT_EQ(w3->stripList().first()->fadFader->channel, 32);
    EXPECT_GT(w3->stripList().first()->patchinput_popup->items().size(), entries32);
}

TEST_F(LayerWindowTest, CaptionNamesTheBusTheFadersServe) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    struct Case {
        // matrix is written to the mix-or-matrix switch as it stands, index is the zero-based bus,
        // and pairedWith is the other half of the pair or -1 for a bus on its own.
        int matrix, index, pairedWith;
        const char* caption;
    };
    // Covers a single bus and both halves of a pair, for mixes and matrices. Whichever half is
    // selected, the caption names the lower bus first: index 9 paired with 8 reads "MIX 9/MIX 10".
    // The spacing inside the names is part of the comparison.
    const Case cases[] = {
        {0, 9, -1, "SENDS ON FADER CH 1-16 to MIX 10"},
        {0, 10, 11, "SENDS ON FADER CH 1-16 to MIX11/MIX12"},
        {0, 9, 8, "SENDS ON FADER CH 1-16 to MIX 9/MIX 10"},
        {0, 0, 1, "SENDS ON FADER CH 1-16 to MIX 1/MIX 2"},
        {1, 4, -1, "SENDS ON FADER CH 1-16 to MATRIX5"},
        {1, 3, 2, "SENDS ON FADER CH 1-16 to MATRIX3/MATRIX4"},
    };
    // Each case runs many events through the window. If it were closed on the way, the asserts on
    // this pointer end the test before w is used again.
    QPointer<LayerIEditorExtensions> alive(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_FALSE(alive.isNull());
        // Clears the pair switches so that no pairing from the case before gets into this caption.
        // The next loop does the same for the eight matrices.
        for (int n = 0; n < 16; ++n)
            set(elem::kMixPair, param::kMixPair::kPair, short(n), 0);
        for (int n = 0; n < 8; ++n)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, short(n), 0);
        // A pair's switch is written at its lower bus, whichever half is selected: index 9 with 8
        // sets channel 8, index 10 with 11 sets channel 10.
        if (c.pairedWith >= 0)
            set(c.matrix ? elem::kMatrixPair : elem::kMixPair, 0, short(std::min(c.index, c.pairedWith)), 1);
        set(kKeySelect, kFlipSel, 0, c.matrix);
        set(kKeySelect, c.matrix ? kEncMatrix : kEncMix, 0, c.index);
        set(kKeySelect, kFlip, 0, 1);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QString::fromLatin1(c.caption); }, 2000))
            << w->windowTitle().toStdString();
    }
    set(kKeySelect, kEncMix, 0, 2);
    set(kKeySelect, kFlipSel, 0, 0);
    set(kKeySelect, kFlip, 0, 0);
    // Switching the flip off has to bring back the plain title, although a mix is still selected.
    EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QStringLiteral("CH 1-16"); }, 2000));
}

TEST_F(LayerWindowTest, SendsOnFaderToMatrix6RestylesAndRebindsEveryStrip) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    // Strip 2 of CH 1-16 is memory channel 2, which is why the writes and the console check in
    // this test use channel 2.
    CLayerChannel* strip = w->stripList().at(2);
    const QImage blueButton =
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_sends_btn_blue.png")).toImage();
    const QImage grey =
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_sends_fdr_knob_gray.png")).toImage();
    set(elem::kInputOn, param::kInputOn::kChannelOn, 2, 1);
    set(elem::kInputToMatrix, param::kInputToMatrix::kMatrix6On, 2, 1);
    set(kKeySelect, kFlipSel, 0, 1);
    set(kKeySelect, kEncMatrix, 0, 5);
    set(kKeySelect, kFlip, 0, 1);
    // The fader's new parameter is the sign that the strip has been rebound. Once it is there, the
    // element, the button and the images are checked without further waiting.
    ASSERT_TRUE(
        waitUntil([&] { return strip->fadFader->param == param::kInputToMatrix::kMatrix6Level; }, 2000));
    EXPECT_EQ(strip->fadFader->element, elem::kInputToMatrix);
    EXPECT_EQ(strip->onofOn->param, param::kInputToMatrix::kMatrix6On);
    EXPECT_EQ(strip->onofOn->combinedImage().toImage(), blueButton);
    EXPECT_NE(strip->fadFader->thumbImage().toImage(), grey);
    // While the column shows mix sends nothing in it is marked.
    EXPECT_EQ(strip->CompositeAux->numChildren(), 16);
    // The fader moves the send, and the console hears it.
    strip->fadFader->setValue(700);
    EXPECT_TRUE(consoleHolds(elem::kInputToMatrix, param::kInputToMatrix::kMatrix6Level, 2, 700));
    // A send or channel off greys the cap; the button keeps the bus colour.
    for (auto off : {std::make_pair(int(elem::kInputToMatrix), int(param::kInputToMatrix::kMatrix6On)),
                     std::make_pair(int(elem::kInputOn), int(param::kInputOn::kChannelOn))}) {
        set(elem::kInputOn, param::kInputOn::kChannelOn, 2, 1);
        set(elem::kInputToMatrix, param::kInputToMatrix::kMatrix6On, 2, 1);
        // Both switches have just been turned on again. Letting that take effect first means the
        // grey cap seen next comes from the one switch this pass turns off, not from the pass
        // before.
        settle();
        set(short(off.first), short(off.second), 2, 0);
        EXPECT_TRUE(waitUntil([&] { return strip->fadFader->thumbImage().toImage() == grey; }, 2000));
        EXPECT_EQ(strip->onofOn->combinedImage().toImage(), blueButton);
    }
    // Off again: the normal look and bindings, the channel off still grey.
    set(kKeySelect, kFlip, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return strip->fadFader->param == param::kInputFader::kFader; }, 2000));
    EXPECT_EQ(strip->fadFader->element, elem::kInputFader);
    EXPECT_EQ(strip->onofOn->element, elem::kInputOn);
    EXPECT_EQ(strip->fadFader->thumbImage().toImage(), grey.isNull() ? QImage() : grey);
}

TEST_F(LayerWindowTest, TheSendStateSwitchesItsOwnWindowAndTheFixedMarksFollowTheBusTypes) {
    startCh();
    LayerIEditorExtensions* w1 = openCh(1);
    LayerIEditorExtensions* w2 = openCh(2);
    ASSERT_NE(w1, nullptr);
    ASSERT_NE(w2, nullptr);
    set(elem::kMixBusType, param::kMixBusType::kBusType, 2, 2); // MIX 3 fixed
    // Makes sure that memory took the type before any mark is looked at, so a refused write is not
    // mistaken for a missing mark.
    ASSERT_EQ(get(elem::kMixBusType, param::kMixBusType::kBusType, 2), 2);
    // Strip 4 stands for its whole window here. send is zero-based, so 2 means MIX 3. One bus type
    // marks two neighbours: type 2 on MIX 3 marks sends 2 and 3 and leaves 1 and 4 alone.
    const auto marked = [](LayerIEditorExtensions* w, int send) {
        return w->stripList().at(4)->CompositeAux->send(send)->isFixed();
    };
    // Each window, and each send, hears of the bus type on its own.
    ASSERT_TRUE(editorstest::settlesTo({{"CH 1-16 send 2 marked", [&] { return marked(w1, 2); }, true},
                                        {"CH 1-16 send 3 marked", [&] { return marked(w1, 3); }, true},
                                        {"CH 1-16 send 1 marked", [&] { return marked(w1, 1); }, false},
                                        {"CH 1-16 send 4 marked", [&] { return marked(w1, 4); }, false},
                                        {"CH 17-32 send 2 marked", [&] { return marked(w2, 2); }, true}}));

    // A click on any strip's display switches every strip of that window, and no other.
    emit w1->stripList().at(7)->sendStateDisp->clicked(0);
    // In the matrix view each strip has eight sends instead of sixteen, and its display holds 1.
    // All sixteen strips are checked because the click came from just one of them.
    for (CLayerChannel* strip : w1->stripList()) {
        EXPECT_EQ(strip->CompositeAux->numChildren(), 8);
        EXPECT_EQ(strip->sendStateDisp->value(), 1);
    }
    EXPECT_EQ(w2->stripList().first()->CompositeAux->numChildren(), 16);
    // Matrix sends carry no FIXED marks; a bus-type change meanwhile waits for the mix view.
    set(elem::kMixBusType, param::kMixBusType::kBusType, 0, 2);
    settle();
    // MIX 1 has become fixed, but position 0 now shows matrix 1, so it must stay unmarked.
    EXPECT_FALSE(marked(w1, 0));
    emit w1->stripList().first()->sendStateDisp->clicked(0);
    EXPECT_EQ(w1->stripList().first()->CompositeAux->numChildren(), 16);
    // Back in the mix view the marks are worked out again from memory: MIX 1 gives sends 0 and 1,
    // the change made meanwhile, and MIX 3 still gives sends 2 and 3.
    EXPECT_TRUE(marked(w1, 0));
    EXPECT_TRUE(marked(w1, 1));
    EXPECT_TRUE(marked(w1, 2));
    EXPECT_TRUE(marked(w1, 3));
}

TEST_F(LayerWindowTest, StripLogicFollowsHeadAmpLcrDynamicsAndTheSelectionLink) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    // Strip 1 is memory channel 1, the channel written in the rest of this test.
    CLayerChannel* strip = w->stripList().at(1);
    // No head amp: the gain controls go, phase stays.
    strip->changeEnabledStatus4gain(false);
    EXPECT_FALSE(strip->dialHaGain->isVisibleTo(strip));
    EXPECT_FALSE(strip->onof48v->isVisibleTo(strip));
    EXPECT_FALSE(strip->lblHaGain->isVisibleTo(strip));
    EXPECT_TRUE(strip->OnOffPhase->isVisibleTo(strip));
    strip->changeEnabledStatus4gain(true);
    EXPECT_TRUE(strip->onof48v->isVisibleTo(strip));

    set(elem::kInputStMonoLCR, 0, 1, 1);
    // The LCR button takes the place of the stereo and mono buttons. With the switch at 1 it shows
    // alone; at 0 the other two are back.
    ASSERT_TRUE(waitUntil([&] { return strip->onofLCR->isVisibleTo(strip); }, 2000));
    EXPECT_FALSE(strip->onofStereo->isVisibleTo(strip));
    EXPECT_FALSE(strip->onofMono->isVisibleTo(strip));
    set(elem::kInputStMonoLCR, 0, 1, 0);
    ASSERT_TRUE(waitUntil([&] { return strip->onofStereo->isVisibleTo(strip); }, 2000));
    EXPECT_FALSE(strip->onofLCR->isVisibleTo(strip));

    // type is the value written to dynamics 1, frames the number of pictures the gate meter should
    // then have. Of the types tried, only 0 gives four; 2, 3 and 9 give seven.
    struct Dyna {
        int type, frames;
    };
    for (const Dyna& d : {Dyna{2, 7}, Dyna{0, 4}, Dyna{3, 7}, Dyna{9, 7}}) {
        SCOPED_TRACE(d.type);
        set(elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 1, d.type);
        settle();
        EXPECT_TRUE(waitUntil([&] { return strip->gate_meter->nSubImages() == d.frames; }, 2000));
    }

    // CUE only while the selection is linked, in every strip at once.
    EXPECT_TRUE(strip->onofCue->isVisibleTo(strip));
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    settle();
    for (CLayerChannel* s : w->stripList())
        EXPECT_FALSE(s->onofCue->isVisibleTo(s));
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
    settle();
    EXPECT_TRUE(strip->onofCue->isVisibleTo(strip));
}

TEST_F(LayerWindowTest, ADoubleClickOnTheChannelNumberOpensTheSelectedChannel) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    // Finds the selected-channel windows among all widgets of the application and sorts them by
    // isLocked(). A plain double-click opens the unlocked kind, Ctrl the locked kind and Shift
    // neither.
    const auto openViews = [](bool locked) {
        QList<selectedChannelIEditorExtensions*> views;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* v = dynamic_cast<selectedChannelIEditorExtensions*>(widget))
                if (v->isLocked() == locked)
                    views.append(v);
        return views;
    };
    CHotspotLabel* label = w->stripList().at(5)->hotChannel;
    // Checked at once: a model reported late may close every window later on.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(openViews(false).isEmpty());
    EXPECT_TRUE(openViews(true).isEmpty());
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    ASSERT_EQ(openViews(true).size(), 1);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(openViews(false).size(), 1);
}

TEST_F(LayerWindowTest, AnInputPatchChangeAsksAndYesReachesTheConsole) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    prefs->setProperty(NS_Prefs::kConfirmPatchSteal, true);
    CPopup* popup = w->stripList().at(3)->patchinput_popup;
    const int before = get(elem::kPatchInInput, 0, 3);
    // Picks an entry that differs from the present patch. If channel 3 already holds the value of
    // entry 7, entry 8 is used; otherwise the selection would change nothing and no question would
    // be due.
    const int index = before == popup->calculateValueFromIndex(7) ? 8 : 7;
    // A position in the list is not the patch number itself, so it is converted before it can be
    // compared with memory.
    const int wanted = popup->calculateValueFromIndex(index);
    // The answer is queued first because the question comes up while the selection is being
    // handled, and has to find its answer there.
    ui.boxAnswers.push_back(QMessageBox::Yes);
    popup->setSelectionConfirm(index);
    settle();
    // Both confirmation preferences are on, yet just one question may appear. The two kinds of box
    // are added up, so it does not matter which kind was used.
    EXPECT_EQ(ui.boxes.size() + ui.closableBoxes.size(), 1u);
    EXPECT_EQ(get(elem::kPatchInInput, 0, 3), wanted);
    EXPECT_TRUE(consoleHolds(elem::kPatchInInput, 0, 3, wanted));
}

TEST_F(LayerWindowTest, ASavedFoldMaskReopensTheSameFolding) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    w->foldLayer(kSend5to8, true);
    w->foldLayer(1, true);
    QVariant saved;
    ASSERT_EQ(w->ppd_save(&saved), 0);
    // Bits 8 and 1 are cleared: 0x100 | 0x002 is 0x102, and its complement 0xFFFFFEFD is what gets
    // saved.
    EXPECT_EQ(saved.toUInt(), ~((1u << kSend5to8) | 2u));
    EXPECT_EQ(w->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(w->ppd_load(nullptr), kE_FAIL);
    w->close();
    settle();
    LayerIEditorExtensions* again = openCh(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getBitMask(), kAll); // no default layering
    again->ppd_load(&saved);
    EXPECT_EQ(again->getBitMask(), saved.toUInt());
    // The loaded mask has to move the layout too, not just the stored number: 648 - 40 for sends
    // 5-8 and - 38 for layer 1 leaves 570.
    EXPECT_EQ(again->stripGroup()->height(), kFullStrip - 40 - 38);
    // A state that is no number leaves every layer as it is.
    const QVariant text(QStringLiteral("folded"));
    // Everything is shown again first, so any change made by loading the text would be visible.
    // Such a state still counts as loaded and returns 0.
    again->setBitMask(kAll);
    EXPECT_EQ(again->ppd_load(&text), 0);
    EXPECT_EQ(again->getBitMask(), kAll);
}

} // namespace

namespace {

TEST_F(LayerWindowTest, TheMastersChButtonsOpenTheChWindows) {
    startCh();
    // Searches by baseTitle() and not by the window title, because the title changes while sends
    // are on the faders.
    const auto chWindow = [](const QString& title) -> LayerIEditorExtensions* {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* w = dynamic_cast<LayerIEditorExtensions*>(widget))
                if (w->baseTitle() == title)
                    return w;
        return nullptr;
    };
    for (const auto& button :
         {std::make_pair("ch17_32_btn", "CH17-32"), std::make_pair("ch1_16_btn", "CH 1-16")}) {
        SCOPED_TRACE(button.first);
        // Found again each time: a model reported late closes and reopens every window, the
        // Master window too, while events are handled; the one still open after that is used.
        QPointer<QWidget> masterWindow;
        // Up to three attempts. The pointer turns null when the Master window is destroyed during
        // settling or the deferred deletes, and the loop ends as soon as one window survives both.
        for (int tries = 0; tries < 3 && !masterWindow; ++tries) {
            masterWindow = open(classIdOf(QStringLiteral("MasterAddOn")), 1);
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(masterWindow.isNull());
        auto* b = masterWindow->findChild<QAbstractButton*>(QString::fromLatin1(button.first));
        ASSERT_NE(b, nullptr);
        b->click();
        // Checked at once: a model reported late may close every window later on.
        LayerIEditorExtensions* w = chWindow(QString::fromLatin1(button.second));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->stripList().size(), 16);
    }
}

} // namespace

namespace {

TEST_F(LayerWindowTest, TheHeadAmpsConnectionShowsAndHidesTheGainControlsOfItsStripOnly) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    CLayerChannel* strip = w->stripList().at(6);
    CLayerChannel* neighbour = w->stripList().at(7);
    constexpr short kHA = elem::kBackupInputHA;
    constexpr short kConnected = param::kBackupInputHA::kHAConnected;
    set(kHA, kConnected, 7, 1);
    // Goes off, on and off again, so both directions are seen and the strip ends without a head
    // amp, as the background check after the loop needs. The neighbour was connected before the
    // loop and has to stay as it is throughout.
    for (int connected : {0, 1, 0}) {
        SCOPED_TRACE(connected);
        set(kHA, kConnected, 6, connected);
        const bool shown = connected != 0;
        EXPECT_TRUE(waitUntil([&] { return strip->dialHaGain->isVisibleTo(strip) == shown; }, 2000));
        // The wait above covers the gain dial. The other two controls change along with it, so
        // they are checked directly.
        EXPECT_EQ(strip->onof48v->isVisibleTo(strip), shown);
        EXPECT_EQ(strip->lblHaGain->isVisibleTo(strip), shown);
        // Phase belongs to the channel, not to the head amp.
        EXPECT_TRUE(strip->OnOffPhase->isVisibleTo(strip));
        EXPECT_TRUE(neighbour->dialHaGain->isVisibleTo(neighbour));
        EXPECT_TRUE(neighbour->onof48v->isVisibleTo(neighbour));
    }
    // The section's background is the disabled one while no head amp feeds the channel.
    const qint64 off = strip->HA_Gain->palette().brush(QPalette::Window).texture().cacheKey();
    // cacheKey() identifies the contents of a pixmap, so differing keys mean that the two sections
    // use different background pictures.
    EXPECT_NE(off, neighbour->HA_Gain->palette().brush(QPalette::Window).texture().cacheKey());
}

TEST_F(LayerWindowTest, AnInputPatchChangeWithoutTheConfirmationPreferencesAsksNothing) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    prefs->setProperty(NS_Prefs::kConfirmPatch, false);
    prefs->setProperty(NS_Prefs::kConfirmPatchSteal, false);
    CPopup* popup = w->stripList().at(9)->patchinput_popup;
    const int before = get(elem::kPatchInInput, 0, 9);
    // As in the test that asks, the entry is chosen to differ from the present patch. Without a
    // real change, the absence of a question would prove nothing.
    const int index = before == popup->calculateValueFromIndex(5) ? 6 : 5;
    const int wanted = popup->calculateValueFromIndex(index);
    popup->setSelectionConfirm(index);
    settle();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.closableBoxes.empty());
    EXPECT_EQ(get(elem::kPatchInInput, 0, 9), wanted);
    EXPECT_TRUE(consoleHolds(elem::kPatchInInput, 0, 9, wanted));
}

TEST_F(LayerWindowTest, HideAllAndShowAllResizeTheSubWindow) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    // The editor sits directly inside its MDI frame, which has limits of its own. Both have to
    // follow the folding.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QMargins m = sub->contentsMargins();
    // The title bar and borders come to this much. The frame should be higher than the editor by
    // exactly this amount: 222 + frame when folded, 650 + frame when all is shown.
    const int frame = m.top() + m.bottom();
    // As the menu's entries do it.
    w->layerHandler()->foldAll();
    settle();
    EXPECT_EQ(w->height(), kFaderOnly + 2);
    EXPECT_EQ(sub->maximumHeight(), kFaderOnly + 2 + frame);
    EXPECT_EQ(sub->height(), kFaderOnly + 2 + frame);
    w->layerHandler()->showAll();
    settle();
    EXPECT_EQ(sub->maximumHeight(), kFullStrip + 2 + frame);
    EXPECT_EQ(sub->height(), w->height() + frame);
    EXPECT_EQ(w->height(), kFullStrip + 2);
}

TEST_F(LayerWindowTest, TheLayerMenuKeepsTheConsolesDarkLook) {
    startCh();
    LayerIEditorExtensions* w = openCh(1);
    ASSERT_NE(w, nullptr);
    QColor background;
    bool filled = false;
    QStringList entries;
    // The menu runs modally: looked at once it is open, then closed.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the list stays empty, and the size check after the event fails the
        // test instead of a null pointer being used here.
        if (!menu)
            return;
        background = menu->palette().color(QPalette::Window);
        filled = menu->autoFillBackground();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        // Closing the menu ends its own event loop, which lets the sendEvent() call below return.
        // The values are copied out before this because the menu may be gone afterwards.
        menu->close();
    });
    QWidget* row = w->stripList().at(3)->Fader;
    // Carries the position twice, relative to the section and on the screen, as a real right-click
    // would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(row, &event);
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.first(), QStringLiteral("Show All"));
    EXPECT_EQ(background, ConsoleLook::kWindow);
    EXPECT_TRUE(filled);
}

} // namespace
