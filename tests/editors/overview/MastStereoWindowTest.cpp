// The ST/MONO window and its stereo and mono strip over the real memory interface and a simulated
// console: the add-on, binding and labels, the caption, the sends-on-fader look with its rebinding,
// folding the three send columns together, opening the selected channel by the side of a
// double-click, the pair's ON button, and the saved fold mask. A test add-on stands in for the
// selected-channel editor.
#include "AddOnClassId.h"
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CDial.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "COnOffButton.h"
#include "CSelectButton.h"
#include "CSimpleNotifier.h"
#include "EditorsFixture.h"
#include "FakeMemAPI.h"
#include "KnobGestures.h"
#include "MasterStereoAddOn.h"
#include "MasterStereoIEditorExtensions.h"
#include "PixmapUtilities.h"
#include "QtTestApp.h"
#include "Screenshot.h"
#include "TGP_Information.h"

#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// The same switches on channel 0 as for the other strips, but this window reacts to matrices
// alone: it needs no mix index, and with mix sends on the faders it keeps its normal look.
constexpr short kMastKeySelect = elem::kBackupKeySelect;
constexpr short kMastFlip = param::kBackupKeySelect::kKeySelectFaderFlip;
constexpr short kMastFlipSel = param::kBackupKeySelect::kKeySelectFaderFlipSel;
constexpr short kMastEncMatrix = param::kBackupKeySelect::kKeySelectEncMatrix;
// Heights in pixels. The 95 of the send column are more than its two layers: folding sends 1-4
// takes 40 and sends 5-8 takes 41, which leaves 14, and those go as well once both are folded.
constexpr int kMastFullStrip = 463;
constexpr int kMastFaderOnly = 220;
constexpr int kMastSendColumn = 95;
// Fold bits of the strip's layers: EQ, Dynamics 1, Insert, Send 1-4, Send 5-8, Balance.
constexpr int kMastSend1to4 = 3;
constexpr int kMastSend5to8 = 4;

// Pictures are compared as QImage because its == compares the pixels, whereas QPixmap has no such
// comparison.
QImage imageOf(const char* path) {
    return NS_Utilities::loadPixmap(QString::fromLatin1(path)).toImage();
}

TEST(MasterStereoAddOnTest, DescribesTheStereoMonoWindow) {
    // A widget is created below and this test has no fixture, so the application object has to
    // exist first.
    testApp();
    MasterStereoAddOn addOn;
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    EXPECT_EQ(result, 0);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{65CCF5BB-C352-4318-B528-591848CA8354}")));
    EXPECT_EQ(*info->title, QStringLiteral("STEREO/MONO"));
    EXPECT_EQ(info->shortcut->toString(), QStringLiteral("Ctrl+Alt+7"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]STEREO/MONO"));
    EXPECT_EQ(info->menuGroup, 300);
    // The seventh window of the Overview group: 300 + 7 here, Ctrl+Alt+7 as shortcut and a
    // zero-based 6 in controlExtra.
    EXPECT_EQ(info->menuOrder, 307);
    EXPECT_EQ(info->flags, 0x0101);
    EXPECT_STREQ(info->controlName, "OVERVIEW");
    EXPECT_EQ(info->controlExtra, 6);
    EXPECT_EQ(info->controlIndex, 0);
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
    for (int subId : {0, 2}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    // One editor: any sub-id makes it; unbound, it keeps its title and layers.
    QWidget* window = addOn.GP_create(2, &result);
    ASSERT_NE(window, nullptr);
    auto* w = dynamic_cast<MasterStereoIEditorExtensions*>(window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ST/MONO"));
    // No memory interface has been bound yet. The caption update has to cope with that and leave
    // the plain title.
    w->updateCaption();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ST/MONO"));
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    // The window has to name the very add-on object that made it, so the pointers themselves are
    // compared.
    EXPECT_EQ(module, &addOn);
    EXPECT_EQ(w->EX_module(nullptr), kE_FAIL);
    EXPECT_EQ(w->EX_execute(), kE_NOTIMPL);
    // The window was made without a parent, so nothing else deletes it.
    delete window;
}

// The console's memory keeps the matrix index within its eight matrices; a value outside them,
// however it came, leaves the normal look.
TEST(MastStereoStripTest, AMatrixTheConsoleLacksLeavesTheNormalLook) {
    testApp();
    FakeMemAPI memory;
    using Key = FakeMemAPI::Key;
    memory.values[Key(kMastKeySelect, kMastFlip, 0)] = 1;
    memory.values[Key(kMastKeySelect, kMastFlipSel, 0)] = 1;
    // Matrix indices run from 0 to 7, so 9 names no matrix. The flip and the matrix switch are
    // both on, which leaves the index as the sole reason to keep the normal look.
    memory.values[Key(kMastKeySelect, kMastEncMatrix, 0)] = 9;
    CMastStereo strip(nullptr, nullptr, Qt::WindowFlags());
    // Binds the strip after the values are in place, so its first reading already meets the index
    // out of range.
    memory.MAPI_assignServer(&strip, 0);
    const QImage normalButton = imageOf(":/img/k9rx_st_btn_on.png");
    EXPECT_FALSE(strip.sendsOnFaderLook());
    // -1 means that no send in the column is picked out as the one on the faders.
    EXPECT_EQ(strip.CompositeAuxL->selectedIndex(), -1);
    EXPECT_EQ(strip.onofOnLR->combinedImage().toImage(), normalButton);
    // Asked for the sends-on-fader look of one channel directly: still the normal one.
    strip.updateWidgets(CMastStereo::kMono, true);
    EXPECT_EQ(strip.CompositeAuxC->selectedIndex(), -1);
    EXPECT_EQ(strip.onofOnC->combinedImage().toImage(), normalButton);
    memory.values[Key(kMastKeySelect, kMastEncMatrix, 0)] = 5;
    // The values were put straight into the fake memory's table, so the strip is told by hand to
    // read them again. Index 5 is matrix 6, which has the blue button.
    strip.updateWidgets();
    EXPECT_TRUE(strip.sendsOnFaderLook());
    EXPECT_EQ(strip.CompositeAuxC->selectedIndex(), 5);
    EXPECT_EQ(strip.onofOnC->combinedImage().toImage(), imageOf(":/img/k9rx_st_btn_on_blue.png"));
}

// Start-up and helpers for the ST/MONO window. startStereo() comes first, since it also creates
// the add-on that stands in for the selected-channel editor. After that openStereo() gives the
// window, sendsOnFader() switches what its faders serve, and openedEditor() finds what a
// double-click opened.
class MastStereoWindowTest : public EditorsFixture {
protected:
    MastStereoWindowTest() { keepSession = true; }
    void startStereo() {
        // Takes the class id of the real selected-channel add-on, so requests for that editor
        // arrive here. Two editor specs provide sub-ids 1 and 2, the unlocked and the locked form.
        selectedChannel = new componenttest::TestAddOn(NS_AddOnClassId::classIdOf("selectedChannelAddOn"),
                                                       std::vector<componenttest::EditorSpec>(2));
        Options options;
        options.addOns << QStringLiteral("MasterStereoAddOn");
        options.extra = {selectedChannel};
        start(options);
        goOnline();
        settle();
        // Delivers the pending deleteLater() requests, which processEvents() leaves alone, so
        // windows closed while going online are really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A model reported late closes and reopens the windows: the one open after that.
    MasterStereoIEditorExtensions* openStereo() {
        QPointer<QWidget> first = open(MasterStereoAddOn::classId(), 1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pointer is null if the first window was destroyed while events were handled. In that
        // case a second one is opened now that things are quiet.
        if (first)
            return dynamic_cast<MasterStereoIEditorExtensions*>(first.data());
        return dynamic_cast<MasterStereoIEditorExtensions*>(open(MasterStereoAddOn::classId(), 1));
    }
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    // Writes the bus kind (1 for matrix, 0 for mix) and the index before the switch itself. When
    // the faders turn over, the strip then finds the right target in place and does not pass
    // through the previous one.
    void sendsOnFader(bool on, int matrixKind, int index) {
        set(kMastKeySelect, kMastFlipSel, 0, matrixKind);
        set(kMastKeySelect, kMastEncMatrix, 0, index);
        set(kMastKeySelect, kMastFlip, 0, on ? 1 : 0);
        settle();
    }
    // The stand-in editors opened so far, by sub-id.
    componenttest::TestEditor* openedEditor(int subId) {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* editor = dynamic_cast<componenttest::TestEditor*>(widget))
                if (editor->subId() == subId)
                    return editor;
        return nullptr;
    }

    // Set by startStereo() and kept so that tests can read its count of created editors.
    componenttest::TestAddOn* selectedChannel = nullptr;
};

TEST_F(MastStereoWindowTest, OneStripBoundToChannelZeroWithItsLabels) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ST/MONO"));
    // The strip's 162 by 463 plus 2 pixels each way.
    EXPECT_EQ(w->maximumSize(), QSize(164, 465));
    EXPECT_EQ(w->size(), QSize(164, 465));
    const QList<CMastStereo*> strips = w->stripList();
    ASSERT_EQ(strips.size(), 1);
    CMastStereo* strip = strips.first();
    EXPECT_EQ(strip->objectName(), QStringLiteral("ChannelStrip1"));
    EXPECT_EQ(strip->frame3->size(), QSize(162, kMastFullStrip));
    // Six set bits, one for each of the strip's foldable layers.
    EXPECT_EQ(strip->getLayeringData().foldableMask(), 0x3Fu);
    EXPECT_EQ(strip->hotChannelLR->text(), QStringLiteral("ST"));
    EXPECT_EQ(strip->hotChannelC->text(), QStringLiteral("M"));
    // Each part reaches its own channel: left 0, right 1, mono 2; the balance channel 1.
    EXPECT_EQ(strip->fadMainFaderLR->channel, 0);
    EXPECT_EQ(strip->fadMainFaderLR->element, elem::kStereoFader);
    EXPECT_EQ(strip->fadMainFaderC->channel, 2);
    EXPECT_EQ(strip->CompositeAuxR->send(0)->channel, 1);
    EXPECT_EQ(strip->dialPanLR->channel, 1);
    // Selection values are 80 plus the channel: 80 for left, 81 for right and 82 for mono. The
    // double-click test expects the same numbers for the channel it opens.
    EXPECT_EQ(strip->onofSelectL->selectValue(), 80);
    EXPECT_EQ(strip->onofSelectR->selectValue(), 81);
    EXPECT_EQ(strip->onofSelectC->selectValue(), 82);
    EXPECT_EQ(strip->onofOnLR->channel, 1); // the pair's button ends on the right channel
    // In the normal look one fader serves left and right together, so the right one and its label
    // stay hidden until sends are on the faders.
    EXPECT_FALSE(strip->fadMainFaderR->isVisibleTo(strip));
    EXPECT_FALSE(strip->lblFaderR->isVisibleTo(strip));
    EXPECT_EQ(strip->lblPanC->text(), QStringLiteral("---"));
    // 38 notifiers drive the fader section; 11 the caption. A second binding adds none.
    EXPECT_EQ(strip->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(), 38);
    EXPECT_EQ(w->EX_postInitialize(api), 0);
    // Counts direct children of the window, so the strip's own 38 notifiers are not among them.
    // Binding a second time must leave the number at 11.
    EXPECT_EQ(w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly).size(), 11);
    // CUE only while the selection is linked.
    EXPECT_TRUE(strip->onofCueLR->isVisibleTo(strip));
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(false);
    settle();
    EXPECT_FALSE(strip->onofCueLR->isVisibleTo(strip));
    EXPECT_FALSE(strip->onofCueC->isVisibleTo(strip));
}

TEST_F(MastStereoWindowTest, CaptionNamesOnlyAMatrixOnTheFaders) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    struct Case {
        // on is the flip, matrixKind the mix-or-matrix switch and index the zero-based matrix.
        // paired is the channel whose pair switch is set, the lower half of the pair, or -1 for
        // none.
        bool on;
        int matrixKind, index, paired;
        const char* caption;
    };
    // The first two cases select different halves of one pair, index 3 and index 2, and must give
    // the same caption. The third selects index 2 with no pair, so one matrix is named.
    const Case cases[] = {
        {true, 1, 3, 2, "SENDS ON FADER ST/MONO to MATRIX3/MATRIX4"},
        {true, 1, 2, 2, "SENDS ON FADER ST/MONO to MATRIX3/MATRIX4"},
        {true, 1, 2, -1, "SENDS ON FADER ST/MONO to MATRIX3"},
        {true, 1, 4, 4, "SENDS ON FADER ST/MONO to MATRIX5/MATRIX6"},
        {true, 0, 2, -1, "ST/MONO"},  // mix sends on the faders
        {false, 1, 2, -1, "ST/MONO"}, // sends on fader off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Takes back the pairing of the case before, which would otherwise turn a single matrix
        // into a pair.
        for (short n = 0; n < 8; ++n)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, n, 0);
        if (c.paired >= 0)
            set(elem::kMatrixPair, param::kMatrixPair::kPair, short(c.paired), 1);
        sendsOnFader(c.on, c.matrixKind, c.index);
        EXPECT_TRUE(waitUntil([&] { return w->windowTitle() == QString::fromLatin1(c.caption); }, 2000))
            << w->windowTitle().toStdString();
    }
}

TEST_F(MastStereoWindowTest, Matrix6OnTheFadersGivesTheSendsOnFaderLookAndBindings) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    CMastStereo* strip = w->stripList().first();
    // Turns on all three channels and their sends to matrix 6, since a send that is off would grey
    // its cap and spoil the comparison with the blue one.
    for (short t = 0; t < 3; ++t) {
        set(elem::kStereoOn, param::kStereoOn::kChannelOn, t, 1);
        set(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix6On, t, 1);
    }
    sendsOnFader(true, 1, 5);
    ASSERT_TRUE(waitUntil([&] { return strip->sendsOnFaderLook(); }, 2000));
    // The left fader moves from x 49 to 24 to make room for the right one at 78. Leaving the look
    // has to bring it back to 49.
    EXPECT_EQ(strip->fadMainFaderLR->pos(), QPoint(24, 50));
    EXPECT_EQ(strip->fadMainFaderR->pos(), QPoint(78, 50));
    EXPECT_TRUE(strip->fadMainFaderR->isVisibleTo(strip));
    EXPECT_TRUE(strip->lblFaderR->isVisibleTo(strip));
    EXPECT_EQ(strip->hotChannelLR->pos(), QPoint(94, 174));
    const QImage blueButton = imageOf(":/img/k9rx_st_btn_on_blue.png");
    const QImage blueThumb = imageOf(":/img/k9rx_st_fdr_knob_blue.png");
    // Both arrays are ordered left, right, mono, so the position t is also the memory channel
    // expected of the part.
    const CFader* faders[] = {strip->fadMainFaderLR, strip->fadMainFaderR, strip->fadMainFaderC};
    const CCompositeAux* columns[] = {strip->CompositeAuxL, strip->CompositeAuxR, strip->CompositeAuxC};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(faders[t]->element, elem::kStereoToMatrix);
        EXPECT_EQ(faders[t]->param, param::kStereoToMatrix::kMatrix6Level);
        EXPECT_EQ(faders[t]->channel, t);
        EXPECT_EQ(faders[t]->thumbImage().toImage(), blueThumb);
        EXPECT_EQ(columns[t]->selectedIndex(), 5);
    }
    // Two buttons serve three channels: the stereo one is bound to channel 1, the right side, and
    // the mono one to channel 2.
    for (const COnOffButton* button : {strip->onofOnLR, strip->onofOnC}) {
        EXPECT_EQ(button->combinedImage().toImage(), blueButton);
        EXPECT_EQ(button->param, param::kStereoToMatrix::kMatrix6On);
    }
    EXPECT_EQ(strip->onofOnLR->channel, 1);
    EXPECT_EQ(strip->onofOnC->channel, 2);
    // The right fader moves the right channel's send, and the console hears it.
    strip->fadMainFaderR->setValue(700);
    EXPECT_TRUE(consoleHolds(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix6Level, 1, 700));
    K9Screenshot::save(w, QStringLiteral("overview_st_mono_sends_on_fader_matrix6"), 2);

    // A send that is off greys its cap; the button keeps the matrix colour.
    const QImage grey = imageOf(":/img/k9rx_st_fdr_knob_gray.png");
    set(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix6On, 2, 0);
    EXPECT_TRUE(waitUntil([&] { return strip->fadMainFaderC->thumbImage().toImage() == grey; }, 2000));
    EXPECT_EQ(strip->onofOnC->combinedImage().toImage(), blueButton);
    // Matrices 1 to 4 are reddish.
    sendsOnFader(true, 1, 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            return strip->onofOnLR->combinedImage().toImage() == imageOf(":/img/k9rx_st_btn_on_reddish.png");
        },
        2000));
    // The column has to follow to the newly chosen matrix as well, index 1 for matrix 2.
    EXPECT_EQ(strip->CompositeAuxL->selectedIndex(), 1);

    // Mix sends on the faders, or sends on fader off: the normal look, the faders on their
    // channels' levels.
    struct Normal {
        bool on;
        int matrixKind, index;
    };
    // Two ways out of the look: choosing mix sends while the flip stays on, and switching the flip
    // off while matrix 6 stays selected.
    for (const Normal& n : {Normal{true, 0, 5}, Normal{false, 1, 5}}) {
        SCOPED_TRACE(n.matrixKind);
        // Goes back into the look first, so that each case is a real change and cannot pass on
        // what the case before left behind.
        sendsOnFader(true, 1, 5);
        ASSERT_TRUE(waitUntil([&] { return strip->sendsOnFaderLook(); }, 2000));
        sendsOnFader(n.on, n.matrixKind, n.index);
        ASSERT_TRUE(waitUntil([&] { return !strip->sendsOnFaderLook(); }, 2000));
        EXPECT_EQ(strip->fadMainFaderLR->pos(), QPoint(49, 50));
        EXPECT_EQ(strip->fadMainFaderLR->element, elem::kStereoFader);
        EXPECT_EQ(strip->fadMainFaderC->element, elem::kStereoFader);
        EXPECT_EQ(strip->onofOnLR->element, elem::kStereoOn);
        EXPECT_FALSE(strip->fadMainFaderR->isVisibleTo(strip));
        EXPECT_EQ(strip->CompositeAuxC->selectedIndex(), -1);
        EXPECT_EQ(strip->onofOnC->combinedImage().toImage(), imageOf(":/img/k9rx_st_btn_on.png"));
        // The mono cap has its colour again although its send to matrix 6 is still off. In the
        // normal look the cap goes by the channel's own switch, which is on.
        EXPECT_EQ(strip->fadMainFaderC->thumbImage().toImage(), imageOf(":/img/k9rx_st_fdr_mono_knob.png"));
    }
    // In the normal look a channel that is off greys its cap.
    set(elem::kStereoOn, param::kStereoOn::kChannelOn, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return strip->fadMainFaderLR->thumbImage().toImage() == grey; }, 2000));
}

TEST_F(MastStereoWindowTest, TheThreeSendColumnsFoldTogether) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    CMastStereo* strip = w->stripList().first();
    struct Case {
        const char* what;
        std::uint32_t mask;
        int column;
    };
    // column is the height expected of each send column. With both layers folded it is 0 and not
    // 95 - 40 - 41 = 14, because what is left over belongs to neither layer.
    const Case cases[] = {
        {"send 1-4 folded", ~(1u << kMastSend1to4), kMastSendColumn - 40},
        {"send 5-8 folded", ~(1u << kMastSend5to8), kMastSendColumn - 41},
        {"both folded", ~((1u << kMastSend1to4) | (1u << kMastSend5to8)), 0},
        {"hide all", 0u, 0},
        {"show all", 0xFFFFFFFFu, kMastSendColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->setBitMask(c.mask);
        // What the columns lose, the strip loses too: with sends 1-4 folded that is 463 - (95 -
        // 55) = 423, with both folded 463 - 95 = 368. Mask 0 is set apart because it folds the
        // other layers as well and leaves the fader section.
        const int stripHeight = c.mask == 0 ? kMastFaderOnly : kMastFullStrip - (kMastSendColumn - c.column);
        EXPECT_EQ(w->stripGroup()->height(), stripHeight);
        EXPECT_EQ(w->maximumHeight(), stripHeight + 2);
        // One fold bit acts on left, right and mono together. If one column kept another height or
        // start, its sends would no longer line up with those beside it.
        for (const CCompositeAux* column :
             {strip->CompositeAuxL, strip->CompositeAuxR, strip->CompositeAuxC}) {
            EXPECT_EQ(column->calcHeight(), c.column) << column->objectName().toStdString();
            EXPECT_EQ(column->y(), strip->CompositeAuxL->y());
        }
        // The fader section stays at the bottom: in a strip of 423 it starts at 423 - 220 = 203.
        EXPECT_EQ(strip->Fader->y(), stripHeight - kMastFaderOnly);
    }
    // The window's state is its fold mask; a state that is no number leaves the layers alone.
    w->foldLayer(kMastSend5to8, true);
    QVariant saved;
    ASSERT_EQ(w->ppd_save(&saved), 0);
    EXPECT_EQ(saved.toUInt(), ~(1u << kMastSend5to8));
    EXPECT_EQ(w->ppd_save(nullptr), kE_FAIL);
    EXPECT_EQ(w->ppd_load(nullptr), kE_FAIL);
    // Shows all layers again, so that the text state has a known mask to leave alone and the saved
    // state after it has something to change.
    w->setBitMask(0xFFFFFFFFu);
    const QVariant text(QStringLiteral("folded"));
    EXPECT_EQ(w->ppd_load(&text), 0);
    EXPECT_EQ(w->getBitMask(), 0xFFFFFFFFu);
    EXPECT_EQ(w->ppd_load(&saved), 0);
    EXPECT_EQ(w->getBitMask(), saved.toUInt());
}

TEST_F(MastStereoWindowTest, ADoubleClickOpensTheSelectedChannelOnTheSideClicked) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    CMastStereo* strip = w->stripList().first();
    // x decides the bus: 100 lies on the stereo side and gives channel 80, 120 on the mono side
    // and gives 82. The modifiers decide the editor: none for sub-id 1, Ctrl for 2, Shift for
    // nothing.
    struct Case {
        QWidget* target;
        int x;
        Qt::KeyboardModifiers modifiers;
        int subId; // 0: nothing opens
        int channel;
    };
    // Below the curves, where the sections show only their backgrounds.
    const Case cases[] = {
        {strip->Equalizer, 100, Qt::NoModifier, 1, 80},
        {strip->Equalizer, 120, Qt::NoModifier, 1, 82},
        {strip->Equalizer, 100, Qt::ControlModifier, 2, 80},
        {strip->Equalizer, 120, Qt::ControlModifier, 2, 82},
        {strip->Compressor, 150, Qt::NoModifier, 1, 82},
        {strip->Equalizer, 100, Qt::ShiftModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Remembered so that the Shift case can show that no further editor was made.
        const int created = selectedChannel->created;
        // Cleared between cases: an editor left open would keep the last channel.
        for (int subId : {1, 2})
            if (QWidget* editor = openedEditor(subId))
                editor->setProperty("channel", -1);
        // The fixture is given the modifiers besides the mouse event itself, and they are taken
        // back right after the click so that they do not reach the next case.
        ui.modifiers = c.modifiers;
        QTest::mouseDClick(c.target, Qt::LeftButton, c.modifiers, QPoint(c.x, c.target->height() - 2));
        ui.modifiers = Qt::NoModifier;
        if (c.subId == 0) {
            EXPECT_EQ(selectedChannel->created, created);
            for (int subId : {1, 2})
                if (QWidget* editor = openedEditor(subId)) {
                    // An unchanged count is not enough, because an editor already open could have
                    // been reused. Its channel must therefore still be the -1 set before the
                    // click.
                    EXPECT_EQ(editor->property("channel").toInt(), -1);
                }
            continue;
        }
        componenttest::TestEditor* editor = openedEditor(c.subId);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->property("channel").toInt(), c.channel);
    }
    // The channel labels open their own bus.
    QTest::mouseDClick(strip->hotChannelC, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(openedEditor(1), nullptr);
    EXPECT_EQ(openedEditor(1)->property("channel").toInt(), 82);
    QTest::mouseDClick(strip->hotChannelLR, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The editor opened for mono has to move on to the stereo bus, so 80 replaces the 82 checked
    // just before.
    EXPECT_EQ(openedEditor(1)->property("channel").toInt(), 80);
}

// The balance knob moves the stereo bus's balance under the wheel, a drag and End, from the factory
// memory and from one whose stereo pair switch is off, as files saved before the factory paired it hold.
TEST_F(MastStereoWindowTest, TheBalanceKnobMovesWhateverTheStoredPairSwitch) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    CDial* knob = w->stripList().first()->dialPanLR;
    constexpr short kBalance = param::kStereoBalance::kBalance;
    // Runs the same gestures with the pair switch on and then off; the results must not differ.
    for (int pair : {1, 0}) {
        SCOPED_TRACE(pair);
        for (short ch = 0; ch < 2; ++ch)
            set(elem::kStereoPair, param::kStereoPair::kPair, ch, pair);
        // Puts the balance back to the middle. Only the right channel is written, and the left is
        // then checked to have followed to 0, so that a later value other than 0 comes from the
        // gesture.
        auto centre = [&] {
            set(elem::kStereoBalance, kBalance, 1, 0);
            settle();
            ASSERT_EQ(get(elem::kStereoBalance, kBalance, 0), 0);
        };
        // Returns the right side's value for further checks. It uses EXPECT because googletest's
        // ASSERT macros leave with a plain return and do not compile in a function that returns a
        // value.
        auto moved = [&](const char* gesture) {
            settle();
            const int right = get(elem::kStereoBalance, kBalance, 1);
            EXPECT_NE(right, 0) << gesture;
            EXPECT_EQ(get(elem::kStereoBalance, kBalance, 0), -right) << gesture << ": the left side mirrors";
            return right;
        };
        editorstest::wheelDragAndEnd(knob, centre, [&](const char* gesture) {
            const int right = moved(gesture);
            if (QLatin1String(gesture) == QLatin1String("End")) {
                // End goes to the stop, 63 in size. The sign is left open here; the mirrored left
                // side was checked in moved().
                EXPECT_EQ(std::abs(right), 63);
            }
        });
    }
}

TEST_F(MastStereoWindowTest, TheStereoOnButtonSwitchesBothChannelsPairedOrNot) {
    startStereo();
    MasterStereoIEditorExtensions* w = openStereo();
    ASSERT_NE(w, nullptr);
    CMastStereo* strip = w->stripList().first();
    // With the pair switch off nothing links the two channels, so the button itself has to write
    // both. With it on, the result in memory must be the same.
    for (int paired : {0, 1}) {
        SCOPED_TRACE(paired);
        for (short ch = 0; ch < 2; ++ch)
            set(elem::kStereoPair, param::kStereoPair::kPair, ch, paired);
        // Both channels start off, so the click is a change for each of them and the undo below
        // has a known state to return to.
        for (short ch = 0; ch < 2; ++ch)
            set(elem::kStereoOn, param::kStereoOn::kChannelOn, ch, 0);
        settle();
        ASSERT_FALSE(strip->onofOnLR->isChecked());
        QTest::mouseClick(strip->onofOnLR, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        settle();
        EXPECT_EQ(get(elem::kStereoOn, param::kStereoOn::kChannelOn, 1), 1);
        EXPECT_EQ(get(elem::kStereoOn, param::kStereoOn::kChannelOn, 0), 1);
        // Unpaired, the editor's own write reaches the console; paired, the console copies itself.
        if (!paired) {
            EXPECT_TRUE(consoleHolds(elem::kStereoOn, param::kStereoOn::kChannelOn, 0, 1));
        }
        // One gesture, one undo step: both channels go back.
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
        settle();
        // A single undo has to clear both channels. Had the click been recorded as two steps, one
        // of them would still be on.
        EXPECT_EQ(get(elem::kStereoOn, param::kStereoOn::kChannelOn, 1), 0);
        EXPECT_EQ(get(elem::kStereoOn, param::kStereoOn::kChannelOn, 0), 0);
    }
}

} // namespace
