// The Sends On Fader window over the real memory interface and a simulated console.
#include "ButtonEventFilter.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "EditorsFixture.h"
#include "PixmapUtilities.h"
#include "Screenshot.h"
#include "SendsOnFaderIEditorExtensions.h"
#include "TGP_Information.h"
#include "TNameObserver.h"
#include "WholeState.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

// These name four parameters of one element, which the tests write and read at channel 0 and which
// together decide what the buttons show. kMode switches between the on and off pictures, kKind
// picks the target group (0 a mix, 1 a matrix), and kMix and kMatrix hold the selected button
// counted from 0. With kKind 0 and kMix 5, for example, MIX 6 is the selected one.
constexpr short kKeySelect = elem::kBackupKeySelect;
constexpr short kMode = param::kBackupKeySelect::kKeySelectFaderFlip;
constexpr short kKind = param::kBackupKeySelect::kKeySelectFaderFlipSel;
constexpr short kMix = param::kBackupKeySelect::kKeySelectEncMix;
constexpr short kMatrix = param::kBackupKeySelect::kKeySelectEncMatrix;

// Needs no session, as the add-on describes itself without a memory. The result starts at 7, so
// the 0 expected after the description has to be written by a call.
TEST(SendsOnFaderAddOnTest, DescribesOneWindow) {
    SendsOnFaderAddOn addOn;
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 1);
    TGP_Information* info = addOn.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{AA7DFCB9-3343-48CA-B790-9CB9F2E6DE5D}")));
    EXPECT_EQ(*info->title, QStringLiteral("Sends On Fader"));
    EXPECT_EQ(info->shortcut->toString(), QStringLiteral("Ctrl+2"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Sends On Fader"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 200);
    EXPECT_EQ(info->flags, 0x81);
    EXPECT_STREQ(info->controlName, "SENDS_ON");
    // The description goes back to the add-on that made it, so this comes after the last read of
    // its fields.
    addOn.GP_releaseInformation(info);
    // These are the ids on either side of the one valid window id. Both asking for a description
    // and creating a window have to refuse them with null and the failure code.
    for (int subId : {0, 2}) {
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
}

// The helpers write a state into the memory and read back what the buttons then show, so the tests
// compare the two ends without looking at the path between them.
class SendsOnFaderTest : public EditorsFixture {
protected:
    // Starts a session only when there is none. A test that prepares the memory calls start first,
    // and a later call opens the window on that same session.
    SendsOnFaderIEditorExtensions* openSends() {
        if (!api)
            start({});
        // The cast gives null when no window opened or it is of another class, so callers assert
        // on the result before they use it.
        auto* w = dynamic_cast<SendsOnFaderIEditorExtensions*>(open(SendsOnFaderAddOn::classId(), 1));
        QCoreApplication::processEvents();
        return w;
    }
    // Writes the same value to both members of a pair, where first is the even index. pair(true,
    // 4, 1) sets indexes 4 and 5, which are MIX 5 and MIX 6.
    void pair(bool isMix, int first, int value) {
        const short element = isMix ? elem::kMixPair : elem::kMatrixPair;
        const short param =
            static_cast<short>(isMix ? int(param::kMixPair::kPair) : int(param::kMatrixPair::kPair));
        set(element, param, static_cast<short>(first), value);
        set(element, param, static_cast<short>(first + 1), value);
    }
    // A name is stored as two words of four characters each. "DRUMS" becomes "DRUM" in word 0 and
    // "S" in word 1. Both words are written every time, so a shorter or empty name leaves nothing
    // of the old one behind.
    void name(bool isMix, int index, const QString& text) {
        const short element = isMix ? elem::kNameMixModule : elem::kNameMatrixModule;
        set(element, 0, static_cast<short>(index), TNameObserver::packWord(text, 0, false));
        set(element, 1, static_cast<short>(index), TNameObserver::packWord(text, 4, false));
    }
    // The caption belongs to the event filter that is a direct child of the button. With no filter
    // or several, the answer is a text such as "<2 filters>", so a comparison fails and shows the
    // count.
    static QString caption(COnOffButton* button) {
        const auto filters = button->findChildren<ButtonEventFilter*>(QString(), Qt::FindDirectChildrenOnly);
        return filters.size() == 1 ? filters.first()->caption()
                                   : QStringLiteral("<%1 filters>").arg(filters.size());
    }
    // Compared as images, since pixmaps have no comparison of their own contents.
    static bool showsImage(COnOffButton* button, const QString& path) {
        return button->combinedImage().toImage() == NS_Utilities::loadPixmap(path).toImage();
    }
};

TEST_F(SendsOnFaderTest, LayoutOfTheTwentyFourButtons) {
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(140, 238));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sends On Fader"));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (int n = 1; n <= 16; ++n) {
        COnOffButton* b = w->mixButton(n - 1);
        EXPECT_EQ(b->objectName(), QStringLiteral("mix%1btn").arg(n));
        // Odd numbers stand in the left column and even ones in the right, two to a row. MIX 5
        // gives row (5 - 1) / 2 = 2, so y is 17 + 34 = 51 at x 3, and MIX 6 stands beside it at x
        // 72.
        EXPECT_EQ(b->pos(), QPoint(n % 2 ? 3 : 72, 17 + 17 * ((n - 1) / 2))) << n;
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(w->mixButtonIndex(b), n - 1);
    }
    // The matrix rows use the same two columns and the same pitch from y 170. The last row starts
    // at 170 + 51 = 221.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(w->matrixButton(n - 1)->pos(), QPoint(n % 2 ? 3 : 72, 170 + 17 * ((n - 1) / 2))) << n;
    // One past the last mix gives null, and a button of the other group gives -1 instead of its
    // index there.
    EXPECT_EQ(w->mixButton(16), nullptr);
    EXPECT_EQ(w->matrixButtonIndex(w->mixButton(0)), -1);
    EXPECT_EQ(w->captionFilterCount(), 24) << "every button is captioned from the first reports";
}

// One row of the table below. The first numbers are written to the memory, the button is named by
// group and index, and the rest is what that button and the one after it must show.
struct EdgeCase {
    const char* what;
    int mode, kind, mix, matrix;
    // The pairing is made with the window already open, so these cases test the update of a shown
    // window. With -1 the test checks the state the window opened with.
    int pairedFirst; // even mix index paired with the next, -1: none
    bool isMix;      // the buttons looked at
    int index;
    // expected for that button and its partner
    int width;
    const char* image;
    const char* caption;
    bool checked;
    // A pair is drawn as one wide button in place of two. The left one grows from 64 to 133, which
    // is the column distance 72 - 3 = 69 plus 64, and covers its hidden partner exactly.
    bool partnerHidden;
    // A hidden partner still has a check mark of its own. Selecting the second mix of a pair
    // checks both buttons, while selecting the first checks that one alone, as the case with mixes
    // 13 and 14 shows.
    bool partnerChecked;
};

class SendsOnFaderEdgeTest : public SendsOnFaderTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SendsOnFaderEdgeTest, ShowsTheMemoryState) {
    const EdgeCase& c = GetParam();
    start({});
    name(true, 4, QStringLiteral("DRUMS"));
    name(true, 5, QStringLiteral("KEYS"));
    name(true, 2, QStringLiteral("MON3"));
    name(true, 3, QStringLiteral("MON4"));
    // Emptied on purpose: the expected captions "/" and "" then do not depend on the names a new
    // session starts with.
    name(true, 12, QString());
    name(true, 13, QString());
    name(false, 2, QString());
    set(kKeySelect, kKind, 0, c.kind);
    set(kKeySelect, kMix, 0, c.mix);
    set(kKeySelect, kMatrix, 0, c.matrix);
    set(kKeySelect, kMode, 0, c.mode);
    // Names and selection are in the memory by now, so the window has to pick them up while it
    // opens.
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    COnOffButton* b = w->button(c.isMix, c.index);
    // The next button of the same group, so a case may not name the last index of a group.
    COnOffButton* partner = w->button(c.isMix, c.index + 1);
    if (c.pairedFirst >= 0) {
        pair(true, c.pairedFirst, 1);
        // Pair changes reach the window through the memory's background task.
        EXPECT_TRUE(
            waitUntil([&] { return b->width() == c.width && partner->isHidden() == c.partnerHidden; }));
    }
    // Checked again after the wait so that a failure names its case, and because the cases without
    // a pair never wait.
    EXPECT_EQ(b->width(), c.width) << c.what;
    EXPECT_TRUE(showsImage(b, QString::fromLatin1(c.image))) << c.what;
    EXPECT_EQ(caption(b), QString::fromLatin1(c.caption)) << c.what;
    EXPECT_EQ(b->isChecked(), c.checked) << c.what;
    EXPECT_EQ(partner->isHidden(), c.partnerHidden) << c.what;
    EXPECT_EQ(partner->isChecked(), c.partnerChecked) << c.what;
}

// Each row follows the field order of EdgeCase. In "matrix target" the kind is 1, so the stored
// mix 4 does not check MIX 5, yet its picture is the lit one because the mode is on. In "mode off"
// it is the reverse: the off picture with the check mark kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendsOnFaderEdgeTest,
    ::testing::Values(EdgeCase{"pair 5/6, mix 6 selected", 1, 0, 5, 0, 4, true, 4, 133,
                               ":/img/k9rx_sends_btn_st_blue.png", "DRUMS/KEYS", true, true, true},
                      EdgeCase{"pair 3/4 made while mix 4 is selected", 1, 0, 3, 0, 2, true, 2, 133,
                               ":/img/k9rx_sends_btn_st_reddish.png", "MON3/MON4", true, true, true},
                      EdgeCase{"single mixes, mix 5 selected", 1, 0, 4, 0, -1, true, 4, 64,
                               ":/img/k9rx_sends_on_btn_blue.png", "DRUMS", true, false, false},
                      EdgeCase{"mode off keeps the check marks", 0, 0, 4, 0, -1, true, 4, 64,
                               ":/img/k9rx_sends_off_btn.png", "DRUMS", true, false, false},
                      EdgeCase{"matrix target: no mix checked", 1, 1, 4, 2, -1, true, 4, 64,
                               ":/img/k9rx_sends_on_btn_blue.png", "DRUMS", false, false, false},
                      EdgeCase{"matrix 3 selected, purple group absent for matrices", 1, 1, 0, 2, -1, false,
                               2, 64, ":/img/k9rx_sends_on_btn_reddish.png", "", true, false, false},
                      EdgeCase{"mixes 13 and 14: purple, a pair of empty names", 1, 0, 12, 0, 12, true, 12,
                               133, ":/img/k9rx_sends_btn_st_purple.png", "/", true, true, false}));

TEST_F(SendsOnFaderTest, UnpairingAndOutOfRangeValues) {
    start({});
    name(true, 4, QStringLiteral("DRUMS"));
    name(true, 5, QStringLiteral("KEYS"));
    set(kKeySelect, kMode, 0, 1);
    set(kKeySelect, kMix, 0, 5);
    // Paired before the window opens and unpaired after, so the window starts with the wide button
    // and has to split it.
    pair(true, 4, 1);
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    pair(true, 4, 0);
    QCoreApplication::processEvents();
    // The memory is checked first, so that a failure further down points to the window and not to
    // the write.
    ASSERT_EQ(get(elem::kMixPair, param::kMixPair::kPair, 4), 0);
    ASSERT_EQ(get(elem::kMixPair, param::kMixPair::kPair, 5), 0);
    // Pair changes reach the window through the memory's background task.
    EXPECT_TRUE(
        editorstest::settlesTo({{"MIX 5 width", [&] { return w->mixButton(4)->width(); }, 64},
                                {"MIX 6 width", [&] { return w->mixButton(5)->width(); }, 64},
                                {"MIX 6 shown", [&] { return !w->mixButton(5)->isHidden(); }, true},
                                {"MIX 5 caption", [&] { return caption(w->mixButton(4)); }, "DRUMS"},
                                {"MIX 6 caption", [&] { return caption(w->mixButton(5)); }, "KEYS"}}));
    // The selection is still index 5. MIX 5 was checked only as part of the pair and loses its
    // mark, while MIX 6 keeps it.
    EXPECT_FALSE(w->mixButton(4)->isChecked());
    EXPECT_TRUE(w->mixButton(5)->isChecked());

    // A selection the group does not have checks nothing and touches no missing button.
    w->processSelEncChanged(true, 20);
    w->processSelEncChanged(false, -3);
    // MIX 6 was checked until now, so this also shows that the call with 20 cleared the old mark.
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(w->mixButton(i)->isChecked()) << i;
    // A pair value outside 0 and 1 changes nothing.
    const QString before = caption(w->mixButton(4));
    // Emitted straight from the notifier, so the window gets the 5 without a write to the memory.
    emit w->pairNotifier(true, 4)->valueChanged(5);
    EXPECT_EQ(caption(w->mixButton(4)), before);
    EXPECT_EQ(w->mixButton(4)->width(), 64);
}

TEST_F(SendsOnFaderTest, AMixClickSelectsOnReleaseAMatrixOnPress) {
    start({});
    // Online before the selection is written, as the test later asks what the console holds.
    goOnline();
    set(kKeySelect, kKind, 0, 1);
    set(kKeySelect, kMatrix, 0, 2);
    SendsOnFaderIEditorExtensions* w = openSends();
    // Going online may reopen the windows while the memory is replaced: take the one open now.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // Deferred deletions are not delivered by processEvents outside a running event loop. Without
    // this, a window already closed could still be alive when the next one is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = openSends();
    ASSERT_NE(w, nullptr);
    // A matrix has to be checked at the start, otherwise the loop after the mix click would prove
    // nothing.
    ASSERT_TRUE(w->matrixButton(2)->isChecked());

    // Press and release are sent apart so that the memory can be read between them.
    QTest::mousePress(w->mixButton(6), Qt::LeftButton);
    EXPECT_EQ(get(kKeySelect, kMode, 0), 0) << "nothing before the release";
    QTest::mouseRelease(w->mixButton(6), Qt::LeftButton);
    EXPECT_EQ(get(kKeySelect, kMode, 0), 1);
    EXPECT_EQ(get(kKeySelect, kKind, 0), 0);
    EXPECT_EQ(get(kKeySelect, kMix, 0), 6);
    EXPECT_TRUE(w->mixButton(6)->isChecked());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(w->matrixButton(i)->isChecked()) << i;
    // The choice must also reach the console, not only the editor's own memory.
    EXPECT_TRUE(consoleHolds(kKeySelect, kMix, 0, 6));
    EXPECT_TRUE(consoleHolds(kKeySelect, kMode, 0, 1));

    QTest::mousePress(w->matrixButton(5), Qt::LeftButton);
    // Read while the button is still down. The kind was 0 after the mix click, so the 1 can only
    // come from this press.
    EXPECT_EQ(get(kKeySelect, kKind, 0), 1) << "a matrix acts on the press";
    EXPECT_EQ(get(kKeySelect, kMatrix, 0), 5);
    QTest::mouseRelease(w->matrixButton(5), Qt::LeftButton);
    EXPECT_FALSE(w->mixButton(6)->isChecked());
}

TEST_F(SendsOnFaderTest, APressOnTheCheckedButtonOnlySwitchesTheModeOn) {
    start({});
    set(kKeySelect, kMix, 0, 3);
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->mixButton(3)->isChecked());
    set(kKeySelect, kMix, 0, 3);
    // The selection already is index 3, so only the mode can change. The button must also stay
    // checked, where a plain toggle would switch itself off.
    QTest::mouseClick(w->mixButton(3), Qt::LeftButton);
    EXPECT_EQ(get(kKeySelect, kMode, 0), 1);
    EXPECT_EQ(get(kKeySelect, kKind, 0), 0);
    EXPECT_EQ(get(kKeySelect, kMix, 0), 3);
    EXPECT_TRUE(w->mixButton(3)->isChecked());
    EXPECT_TRUE(showsImage(w->mixButton(3), QStringLiteral(":/img/k9rx_sends_on_btn_reddish.png")));
}

// The choice has to outlive the window, so it is read from the add-on once the first window is
// gone and then from the flags of a second one.
TEST_F(SendsOnFaderTest, TheOnTopStateCarriesToTheNextWindow) {
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    w->setWindowFlags(w->windowFlags() & ~Qt::WindowStaysOnTopHint);
    server->CS_closeEditor(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sends->staysOnTop());
    w = openSends();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(w->EX_module(&module), 0);
    EXPECT_EQ(module, sends);
}

TEST_F(SendsOnFaderTest, ManyPairAndNameChangesLeaveOneCaptionFilterPerButton) {
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 500; ++i) {
        // Each run of eight rounds visits every mix pair once, and the value flips from run to
        // run: rounds 0 to 7 unpair, 8 to 15 pair, and so on.
        pair(true, 2 * (i % 8), (i / 8) % 2);
        name(false, i % 8, QStringLiteral("M%1").arg(i));
    }
    // The last round is 499, and 499 % 8 is 3, so the fourth matrix ends with "M499". Seeing it
    // means the last change has arrived.
    EXPECT_TRUE(waitUntil([&] { return caption(w->matrixButton(3)) == QStringLiteral("M499"); }));
    // 16 mixes and 8 matrices with one filter each. A filter added on every change instead of
    // reused would raise the count.
    EXPECT_EQ(w->captionFilterCount(), 24);
}

} // namespace

namespace {

// The box of the white caption pixels in a picture of an unchecked button on its dark off image.
QRect captionBox(COnOffButton* button) {
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts as a null rectangle, which a union ignores, so the box grows from the first bright
    // pixel. It stays empty when there is none, and callers check for that.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 150)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(SendsOnFaderTest, CaptionsAreCentredInTheDotFontsFixedPitchStandIn) {
    start({});
    // Wide letters, narrow letters and a full eight characters, which fill both words of a name.
    name(true, 2, QStringLiteral("MMMM"));
    name(true, 3, QStringLiteral("iiii"));
    name(true, 4, QStringLiteral("MMMMMMMM"));
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitUntil([&] { return caption(w->mixButton(4)) == QStringLiteral("MMMMMMMM"); }));
    // QFontInfo describes the font actually matched on this machine, which can differ from the one
    // asked for.
    const QFontInfo face(ButtonEventFilter::captionFont(w->mixButton(2)->height()));
    EXPECT_TRUE(face.fixedPitch()) << face.family().toStdString();
    EXPECT_LE(QFontMetrics(ButtonEventFilter::captionFont(11)).height(), 11);
    for (int index : {2, 3, 4}) {
        COnOffButton* button = w->mixButton(index);
        // captionBox tells caption from background by brightness, which holds only on the dark off
        // picture.
        ASSERT_FALSE(button->isChecked());
        // Both edges of the box are bright pixels. On a button 64 wide, a caption over columns 10
        // to 52 leaves 10 on the left and 63 - 52 = 11 on the right, a difference of 1 that still
        // counts as centred.
        const QRect box = captionBox(button);
        ASSERT_FALSE(box.isEmpty()) << index;
        // Centred across, whole within the button, and tall enough to read.
        EXPECT_LE(std::abs(box.left() - (button->width() - 1 - box.right())), 1) << index;
        EXPECT_GE(box.top(), 0);
        EXPECT_LE(box.bottom(), button->height() - 1);
        EXPECT_GE(box.height(), 6) << index;
    }
    // The same face as the program shows: narrow and wide letters take nearly the same room.
    EXPECT_GE(4 * captionBox(w->mixButton(3)).width(), 3 * captionBox(w->mixButton(2)).width());
}

TEST_F(SendsOnFaderTest, PictureWithTheModeOnAndMixesFiveAndSixPaired) {
    start({});
    const char* names[] = {"VOX 1", "VOX 2",  "GTR",    "BASS",   "DRUMS", "KEYS", "FX 1",  "FX 2",
                           "MON 9", "MON 10", "IEM 11", "IEM 12", "SUB",   "FILL", "REC L", "REC R"};
    for (int i = 0; i < 16; ++i)
        name(true, i, QString::fromLatin1(names[i]));
    for (int i = 0; i < 8; ++i)
        name(false, i, QStringLiteral("MTX %1").arg(i + 1));
    // Paired before the window opens, so the picture needs no wait for the change to arrive.
    pair(true, 4, 1);
    set(kKeySelect, kMode, 0, 1);
    set(kKeySelect, kMix, 0, 5);
    SendsOnFaderIEditorExtensions* w = openSends();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    // Only the saving is checked here; how the window looks is left to whoever views the picture.
    EXPECT_FALSE(K9Screenshot::save(w, QStringLiteral("sends_on_fader_mix5_6_paired"), 2).isEmpty());
}

} // namespace
