// The channel link page over the real memory interface: link groups chosen from the pop-ups with
// the stereo inputs' own NONE values, Clear All, the two link-parameter masks edited a bit at a
// time, and the 32-channel console.
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "CSimpleNotifier.h"
#include "GroupLinkFixture.h"
#include "StateDisplayWidget.h"
#include "UndoEdit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using grouplinktest::GroupLinkFixture;
using grouplinktest::kLinkSubId;

constexpr short kGroupId = elem::kGroupID_Input;
constexpr short kMasks = elem::kGroupSelectorMask;

class ChannelLinkPageTest : public GroupLinkFixture {
protected:
    void openLink(int model = grouplinktest::kModel48) {
        startGroupLink(model);
        w = openGroupLink(kLinkSubId);
        ASSERT_NE(w, nullptr);
        link = page<ChannelLinkIEditorExtensions>(w, 2);
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(link->linkPopups().size(), 52);
    }
    // Chooses a group as the user does: a click on the channel's button, then on the group's cell.
    void chooseGroup(int k, int group) {
        QTest::mouseClick(link->linkButtons().at(k), Qt::LeftButton);
        auto* grid = qobject_cast<CPopupItem*>(QApplication::activePopupWidget());
        ASSERT_NE(grid, nullptr);
        for (CPopupLabel* cell : grid->findChildren<CPopupLabel*>())
            if (cell->itemIndex() == group) {
                QTest::mouseClick(cell, Qt::LeftButton);
                settle();
                return;
            }
        ADD_FAILURE() << "no cell for group " << group;
    }
    COnOffButton* button(const char* name) {
        return link->findChild<COnOffButton*>(QString::fromLatin1(name));
    }

    DcaMuteIEditorExtensions* w = nullptr;
    ChannelLinkIEditorExtensions* link = nullptr;
};

TEST_F(ChannelLinkPageTest, NoneOnAStereoInputIsStoredAsItsOwnValueAndShownAsNone) {
    openLink();
    CPopup* stereo3 = link->linkPopups().at(50);
    set(kGroupId, 0, 52, 4);
    settle();
    EXPECT_EQ(stereo3->currentSelection(), 4);
    stereo3->setSelection(0);
    EXPECT_EQ(get(kGroupId, 0, 52), 29);
    EXPECT_EQ(link->linkButtons().at(50)->value(), 29);

    set(kGroupId, 0, 54, 30);
    settle();
    EXPECT_EQ(link->linkPopups().at(51)->currentSelection(), 0);
    EXPECT_EQ(link->linkButtons().at(51)->value(), 30);
    // An input channel's NONE is 0.
    set(kGroupId, 0, 7, 3);
    settle();
    link->linkPopups().at(7)->setSelection(0);
    EXPECT_EQ(get(kGroupId, 0, 7), 0);
}

TEST_F(ChannelLinkPageTest, ChoosingTheSameGroupAgainWritesNothing) {
    openLink();
    int alerts = 0;
    auto* watch =
        CSimpleNotifier::Create(*api, link, QStringLiteral("00kGroupID_Input/kGroupID"), 0, nullptr);
    QObject::connect(watch, &CSimpleNotifier::valueChanged, [&alerts](int) { ++alerts; });
    const int before = alerts;
    CPopup* first = link->linkPopups().at(0);
    link->clickLinkMap(1, first);
    link->clickLinkMap(1, first);
    settle();
    EXPECT_EQ(get(kGroupId, 0, 0), 1);
    EXPECT_EQ(alerts - before, 1);
    EXPECT_EQ(link->linkButtons().at(0)->value(), 1);
    // A sender the page does not know changes nothing.
    CPopup stranger;
    link->clickLinkMap(5, &stranger);
    EXPECT_EQ(get(kGroupId, 0, 0), 1);
}

TEST_F(ChannelLinkPageTest, AValueAbove30ChangesNeitherPopupNorButton) {
    openLink();
    set(kGroupId, 0, 2, 5);
    settle();
    // The memory keeps the parameter within 0 to 30: a larger report comes straight to the page.
    for (int value : {31, 200, -1}) {
        link->updateLinkMap(value, link->linkNotifiers().at(2));
        EXPECT_EQ(link->linkPopups().at(2)->currentSelection(), 5) << value;
        EXPECT_EQ(link->linkButtons().at(2)->value(), 5) << value;
    }
    CSimpleNotifier stranger;
    link->updateLinkMap(7, &stranger);
    EXPECT_EQ(link->linkButtons().at(2)->value(), 5);
}

TEST_F(ChannelLinkPageTest, ClearAllWritesEachChannelsNoneOnlyWhereAGroupIsSet) {
    openLink();
    set(kGroupId, 0, 0, 2);
    set(kGroupId, 0, 48, 7);
    settle();
    button("clear_all_btn")->click();
    EXPECT_EQ(get(kGroupId, 0, 0), 0);
    EXPECT_EQ(get(kGroupId, 0, 48), 27);
    EXPECT_EQ(get(kGroupId, 0, 50), 28) << "a stereo input already showing NONE (its pair) is not written";
}

// A link choice is one undo step: an Undo of an older edit never writes through a link made after
// it, and a choice empties Redo like any other change.
TEST_F(ChannelLinkPageTest, AGroupChoiceAndClearAllAreOneUndoStepEach) {
    openLink();
    constexpr short kFader = elem::kInputFader;
    constexpr short kLevel = param::kInputFader::kFader;
    set(kMasks, 0, 0, 1 << 5); // the fader is linked
    for (short ch : {4, 5, 6})
        set(kFader, kLevel, ch, 500);
    for (short ch : {5, 6})
        set(kGroupId, 0, ch, 2);
    settle();
    api->MAPI_flushUndoBuffers();
    const int linkedLevel = get(kFader, kLevel, 5);
    const int level = get(kFader, kLevel, 4);
    {
        // An older edit on a channel about to join the group.
        const UndoEdit edit(api);
        api->MAPI_setIndParam(kFader, kLevel, 4, level + 200, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    TUndoStores& stores = *UndoEdit::storesOf(api);
    ASSERT_EQ(stores.undoCount(), 1);
    chooseGroup(4, 2);
    ASSERT_EQ(get(kGroupId, 0, 4), 2);
    EXPECT_EQ(stores.undoCount(), 2) << "the choice is a step of its own";
    const int joinedLevel = get(kFader, kLevel, 4);

    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(get(kGroupId, 0, 4), 0);
    EXPECT_EQ(get(kFader, kLevel, 4), level + 200);
    EXPECT_EQ(link->linkButtons().at(4)->value(), 0);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    EXPECT_EQ(get(kFader, kLevel, 4), level);
    for (short ch : {5, 6})
        EXPECT_EQ(get(kFader, kLevel, ch), linkedLevel)
            << "the undone edit wrote through a later link, ch " << ch;
    EXPECT_EQ(stores.redoCount(), 2);

    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    ASSERT_EQ(api->MAPI_performUndoRedo(false), 0);
    settle();
    EXPECT_EQ(get(kGroupId, 0, 4), 2);
    EXPECT_EQ(get(kFader, kLevel, 4), joinedLevel);

    // A choice made while a Redo waits leaves nothing to redo.
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    ASSERT_EQ(stores.redoCount(), 1);
    chooseGroup(7, 3);
    EXPECT_EQ(stores.redoCount(), 0);
    EXPECT_EQ(stores.undoCount(), 2);

    // CLEAR ALL is one step too.
    QTest::mouseClick(button("clear_all_btn"), Qt::LeftButton);
    settle();
    EXPECT_EQ(stores.undoCount(), 3);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    settle();
    for (short ch : {5, 6})
        EXPECT_EQ(get(kGroupId, 0, ch), 2) << ch;
    EXPECT_EQ(get(kGroupId, 0, 7), 3);
}

TEST_F(ChannelLinkPageTest, MaskButtonsChangeOnlyTheirOwnBit) {
    openLink();
    set(kMasks, 0, 0, 0x120);
    set(kMasks, 1, 0, 0x0F000001);
    settle();
    COnOffButton* eq = button("eq_btn");
    ASSERT_NE(eq, nullptr);
    EXPECT_FALSE(eq->isChecked());
    EXPECT_TRUE(button("att_btn")->isChecked());
    EXPECT_TRUE(button("fader_btn")->isChecked());
    eq->click();
    EXPECT_EQ(get(kMasks, 0, 0), 0x128);
    eq->click();
    EXPECT_EQ(get(kMasks, 0, 0), 0x120);

    struct Case {
        const char* name;
        int bit;
    };
    for (const Case c :
         {Case{"matrix8_btn", 27}, Case{"mix1_btn", 4}, Case{"mix16_btn", 19}, Case{"matrix_on_btn", 3}}) {
        const int before = get(kMasks, 1, 0);
        button(c.name)->click();
        EXPECT_EQ(get(kMasks, 1, 0), before ^ (1 << c.bit)) << c.name;
    }
}

TEST_F(ChannelLinkPageTest, On32ChannelsChannels33To48AreHiddenAndGroupsStopAtR) {
    openLink(grouplinktest::kModel32);
    EXPECT_TRUE(link->on32Channels());
    for (int k : {0, 31, 48, 51})
        EXPECT_TRUE(link->linkButtons().at(k)->isVisible()) << k;
    for (int k : {32, 47})
        EXPECT_FALSE(link->linkButtons().at(k)->isVisible()) << k;
    const QStringList items = link->linkPopups().at(0)->items();
    ASSERT_EQ(items.size(), 19);
    EXPECT_EQ(items.first(), QStringLiteral("NONE"));
    EXPECT_EQ(items.last(), QStringLiteral("R"));
    // A group the model does not offer still shows on the button.
    set(kGroupId, 0, 1, 22);
    settle();
    EXPECT_EQ(link->linkButtons().at(1)->value(), 22);
}

} // namespace
