// The mute group assign page over the real memory interface: masters shared by both sections, the
// mute safe switches and their addresses, the output columns' elements, the clear questions and the
// 32-channel console.
#include "CCursorLabel.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "GroupLinkFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using grouplinktest::GroupLinkFixture;
using grouplinktest::kMuteSubId;

// Clicks, types and points on the mute group assign page and reads the result back from memory.
// openMute starts the program for a model, opens the window and keeps the page in mute; it has to
// run first, since button and the tests go through that pointer. The addresses given to get and
// set are element, parameter and channel. For a membership the parameter is the group counted from
// 0 and the channel is the bus or input; for masters and safes the parameter is 0 and the channel
// picks the group or the switch.
class MutePageTest : public GroupLinkFixture {
protected:
    void openMute(int model = grouplinktest::kModel48) {
        startGroupLink(model);
        w = openGroupLink(kMuteSubId);
        ASSERT_NE(w, nullptr);
        mute = page<MuteIEditorExtensions>(w, 1);
        ASSERT_NE(mute, nullptr);
    }
    // Matches by object name and class together, so a name that belongs to another kind of widget
    // gives null just like an unknown name.
    COnOffButton* button(const char* name) {
        return mute->findChild<COnOffButton*>(QString::fromLatin1(name));
    }

    DcaMuteIEditorExtensions* w = nullptr;
    MuteIEditorExtensions* mute = nullptr;
};

TEST_F(MutePageTest, AGroupsTwoMasterButtonsSwitchOneParameter) {
    openMute();
    COnOffButton* in = button("mutg_in_mute3_2");
    COnOffButton* out = button("mutg_out_mute3");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // Group 3 is channel 2 of the master element, counted from 0. The click on the input section's
    // button stores the 1, and the output section's button must then show it without a click of
    // its own.
    in->click();
    settle();
    EXPECT_EQ(get(elem::kSceneMuteMaster, 0, 2), 1);
    EXPECT_TRUE(in->isChecked());
    EXPECT_TRUE(out->isChecked());
    out->click();
    settle();
    EXPECT_EQ(get(elem::kSceneMuteMaster, 0, 2), 0);
    EXPECT_FALSE(in->isChecked());
    // The neighbouring group's master must still be 0 after both clicks.
    EXPECT_EQ(get(elem::kSceneMuteMaster, 0, 1), 0);
}

TEST_F(MutePageTest, SafeButtonsAreBoundToTheirChannels) {
    openMute();
    struct Case {
        const char* name;
        short element;
        short channel;
    };
    // The names fall on one running count: safe_17 is channel 16, and the stereo inputs follow the
    // 48 mono channels, so 1L is 48 and 4R ends the row at 55.
    const Case cases[] = {
        {"mutg_in_safe_1", elem::kMuteSafeInput, 0},    {"mutg_in_safe_16", elem::kMuteSafeInput, 15},
        {"mutg_in_safe_17", elem::kMuteSafeInput, 16},  {"mutg_in_safe_1L", elem::kMuteSafeInput, 48},
        {"mutg_in_safe_4R", elem::kMuteSafeInput, 55},  {"mutg_out_safe_16", elem::kMuteSafeMix, 15},
        {"mutg_out_safe_M8", elem::kMuteSafeMatrix, 7}, {"mutg_out_safe_STC", elem::kMuteSafeStereo, 2}};
    for (const Case& c : cases) {
        COnOffButton* safe = button(c.name);
        ASSERT_NE(safe, nullptr) << c.name;
        safe->click();
        settle();
        EXPECT_EQ(get(c.element, 0, c.channel), 1) << c.name;
    }
    // 48 channels plus the eight stereo halves at 48 to 55 make 56 switches.
    EXPECT_EQ(mute->inputSafeButtons()->buttons().size(), 56);
}

TEST_F(MutePageTest, OutputColumnsReachMixesMatricesAndTheStereoBus) {
    openMute();
    struct Case {
        int column;
        short element;
        short channel;
    };
    // The output grid lays three elements side by side and the channel starts from 0 again in
    // each: column 23 is matrix 23 - 16 = 7, and column 26 is stereo 26 - 24 = 2.
    for (const Case c : {Case{0, elem::kMixGroup, 0}, Case{15, elem::kMixGroup, 15},
                         Case{16, elem::kMatrixGroup, 0}, Case{23, elem::kMatrixGroup, 7},
                         Case{24, elem::kStereoGroup, 0}, Case{26, elem::kStereoGroup, 2}}) {
        // Row 1 is the second group, so parameter 1 must take the 1 while the same bus in
        // parameter 0 stays clear.
        clickCell(mute->outputSection.grid, 1, c.column);
        EXPECT_EQ(get(c.element, 1, c.channel), 1) << c.column;
        EXPECT_EQ(get(c.element, 0, c.channel), 0) << c.column;
    }
    EXPECT_EQ(get(elem::kStereoGroup, 1, 3), 0);
    clickCell(mute->inputSection.grid, 2, 48);
    EXPECT_EQ(get(elem::kInputMute, 2, 48), 1);
}

TEST_F(MutePageTest, TheFifthOutputClearEmptiesGroupFivesBusesOnly) {
    openMute();
    set(elem::kMixGroup, 4, 3, 1);
    set(elem::kMatrixGroup, 4, 1, 1);
    set(elem::kStereoGroup, 4, 0, 1);
    set(elem::kMixGroup, 5, 3, 1);
    set(elem::kInputMute, 4, 10, 1);
    set(elem::kSceneMuteMaster, 0, 4, 1);
    set(elem::kMuteSafeMix, 0, 3, 1);
    // The answer is queued before the click, because the question opens and is answered while the
    // click is being handled.
    ui.boxAnswers.push_back(QMessageBox::Yes);
    mute->outputClearButtons()->button(4)->click();
    // Ends the test when no question came, since front() must not be called on an empty container.
    ASSERT_EQ(ui.closableBoxes.size(), 1u);
    EXPECT_EQ(ui.closableBoxes.front().box.text, QStringLiteral("Clear MUTE MASTER 5 Assigns?"));
    EXPECT_EQ(ui.closableBoxes.front().box.title, QStringLiteral("CONFIRMATION"));
    EXPECT_EQ(get(elem::kMixGroup, 4, 3), 0);
    EXPECT_EQ(get(elem::kMatrixGroup, 4, 1), 0);
    EXPECT_EQ(get(elem::kStereoGroup, 4, 0), 0);
    EXPECT_EQ(get(elem::kMixGroup, 5, 3), 1);
    EXPECT_EQ(get(elem::kInputMute, 4, 10), 1);
    EXPECT_EQ(get(elem::kSceneMuteMaster, 0, 4), 1);
    EXPECT_EQ(get(elem::kMuteSafeMix, 0, 3), 1);

    // No leaves the input row as it is.
    ui.boxAnswers.push_back(QMessageBox::No);
    mute->inputClearButtons()->button(4)->click();
    EXPECT_EQ(get(elem::kInputMute, 4, 10), 1);
}

TEST_F(MutePageTest, On32ChannelsOnlyTheInputChannels33To48AreDisabled) {
    openMute(grouplinktest::kModel32);
    EXPECT_TRUE(mute->on32Channels());
    EXPECT_FALSE(button("mutg_in_safe_33")->isEnabled());
    EXPECT_FALSE(button("mutg_in_safe_48")->isEnabled());
    EXPECT_TRUE(button("mutg_in_safe_32")->isEnabled());
    EXPECT_TRUE(button("mutg_in_safe_1L")->isEnabled());
    // Column 40 is channel 41, inside the disabled range, so the click must leave 0. Column 49
    // lies past that range, and output column 20 is matrix 20 - 16 = 4; both still take the click.
    clickCell(mute->inputSection.grid, 0, 40);
    EXPECT_EQ(get(elem::kInputMute, 0, 40), 0);
    clickCell(mute->inputSection.grid, 0, 49);
    EXPECT_EQ(get(elem::kInputMute, 0, 49), 1);
    clickCell(mute->outputSection.grid, 0, 20);
    EXPECT_EQ(get(elem::kMatrixGroup, 0, 4), 1);
}

TEST_F(MutePageTest, TheInputViewFollowsTheKeyboardCursorAndTheOutputGridScrollsNothing) {
    openMute();
    QScrollBar* bar = mute->inputScrollView()->horizontalScrollBar();
    // Without a range to scroll, 0 would equal the maximum and the two position checks below would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    mute->outputSection.grid->setFocus();
    // Thirty presses are more than the 27 output columns, so the cursor has to stop at 26. The
    // sixty presses further down do the same to the 56 input columns, which end at 55.
    for (int i = 0; i < 30; ++i)
        key(mute->outputSection.grid, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(mute->outputChannelCursor()->cursor(), 26);
    mute->inputSection.grid->setFocus();
    for (int i = 0; i < 60; ++i)
        key(mute->inputSection.grid, Qt::Key_Right);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(mute->inputChannelCursor()->cursor(), 55);
    // Leaving the grid has to clear the channel and the group cursor together; -1 stands for no
    // marked cell.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(mute->inputSection.grid, &leave);
    EXPECT_EQ(mute->inputChannelCursor()->cursor(), -1);
    EXPECT_EQ(mute->inputGroupCursor()->cursor(), -1);
}

TEST_F(MutePageTest, ItFollowsEveryMembershipOnce) {
    openMute();
    // One notifier for each crossing of group and channel: (56 input + 27 output columns) x 8 =
    // 664.
    EXPECT_EQ(mute->notifierCount(), 664);
    const int notifiers = mute->findChildren<CSimpleNotifier*>().size();
    // A second initialization must succeed yet add no notifier, or one change in memory could be
    // handled twice.
    EXPECT_EQ(mute->EX_postInitialize(api), 0);
    EXPECT_EQ(mute->findChildren<CSimpleNotifier*>().size(), notifiers);
}

} // namespace

TEST_F(MutePageTest, APointerBackOnEitherGridShowsThatSectionsCursorsAgain) {
    openMute();
    struct Section {
        CGrid* grid;
        CCursorLabel* channel;
        CCursorLabel* group;
        CCursorLabel* otherChannel;
    };
    const Section sections[] = {
        {mute->inputSection.grid, mute->inputChannelCursor(), mute->inputGroupCursor(),
         mute->outputChannelCursor()},
        {mute->outputSection.grid, mute->outputChannelCursor(), mute->outputGroupCursor(),
         mute->inputChannelCursor()},
    };
    for (const Section& s : sections) {
        moveOver(s.grid, 3, 7);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s.grid, &leave);
        EXPECT_EQ(s.channel->cursor(), -1);
        // The grid itself reports no cell when the pointer comes back onto the one it left.
        moveOver(s.grid, 3, 7);
        EXPECT_EQ(s.channel->cursor(), 7);
        EXPECT_EQ(s.group->cursor(), 3);
        EXPECT_EQ(s.otherChannel->cursor(), -1);
        // Leaves once more so that this section is back at -1 when the next round checks it as the
        // other section.
        QCoreApplication::sendEvent(s.grid, &leave);
    }
}
