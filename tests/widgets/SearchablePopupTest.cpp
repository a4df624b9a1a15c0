/*
 * Checks how a search finds the destinations patched from one source channel, shows them in a
 * pop-up and writes the user's choice back to memory. Tests put patches into memory with patch(),
 * and syncPopup() or a notifier carries the matches to the pop-up. In the other direction
 * popup->setSelection() stands for the user's click, and writtenItems() turns the recorded writes
 * back into item numbers. The recorded writes are cleared before an action whose writes are
 * compared, because setting up patches goes through the same memory.
 */
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>

using namespace widgettest;

namespace {

const int kSlots = elem::kPatchOutSlotOutSrc;
const int kOmni = elem::kPatchOutOmniOutSrc;
// The source whose destinations are searched. With the offset of 1 it is stored as 6 in a
// destination.
constexpr int kSearchChannel = 5;
// A source's value on the destination side: its channel plus one (0 is "not patched").
constexpr int kOffset = 1;

// Gives "----;SLOT1;SLOT2" for a count of 2. The leading entry stands for "not patched" and makes
// the index of SLOTk equal to k.
QString itemList(int count) {
    QStringList list{QStringLiteral("----")};
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("SLOT%1").arg(i);
    return list.join(QLatin1Char(';'));
}

class SearchablePopupTest : public WidgetTest {
protected:
    // The base class goes first, as window and api are used right after it. The rule covers 16
    // parameters on 3 channels, which makes the 48 items that the labels name, and it is in place
    // before the memory is connected.
    void SetUp() override {
        WidgetTest::SetUp();
        popup = new CPopup(window.get());
        popup->setLabels(itemList(48));
        search = new CSearchablePopup(window.get());
        search->setPopup(popup, false);
        search->appendSearchRule(kSlots, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), kOffset);
        search->connectMemAPI(api.get());
        search->setChannel(kSearchChannel);
    }
    // Item k (from 1) is parameter (k - 1) % 16 of slot (k - 1) / 16.
    void patch(int item, int value) { set(kSlots, (item - 1) % 16, (item - 1) / 16, value); }
    // Uses the same mapping as patch(): item 20 is parameter 3 of slot 1.
    int held(int item) { return read(kSlots, (item - 1) % 16, (item - 1) / 16); }
    // Reverses the mapping of patch() and keeps the order of the writes: channel 1, parameter 3
    // becomes 1 * 16 + 3 + 1 = 20. The element is not looked at, so the numbers make sense for
    // writes to kSlots alone.
    std::vector<std::pair<int, int>> writtenItems() {
        std::vector<std::pair<int, int>> items;
        for (const Write& w : api->writes())
            items.push_back({w.channel * 16 + w.param + 1, w.value});
        return items;
    }

    CPopup* popup = nullptr;
    CSearchablePopup* search = nullptr;
};

// A rule gets one notifier per address, in the order of its items: 16 * 3 = 48, ending at
// parameter 15 of channel 2.
TEST_F(SearchablePopupTest, NotifiersWatchEveryAddressOfTheRules) {
    ASSERT_EQ(search->notifiers().size(), 48);
    const CSimpleNotifier* last = search->notifiers().last();
    EXPECT_EQ(last->element, kSlots);
    EXPECT_EQ(last->param, 15);
    EXPECT_EQ(last->channel, 2);
    // Two-digit channels in upper case: channel 10 of a 12-channel rule.
    search->appendSearchRule(kOmni, 0, 1, 12, QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), kOffset);
    // This rule came after connectMemAPI(), so the notifiers are brought up to date before they
    // are counted.
    search->updateConnections();
    ASSERT_EQ(search->notifiers().size(), 60);
    // The first rule holds indexes 0 to 47, so index 58 is the second rule's channel 10.
    EXPECT_EQ(search->notifiers().at(58)->element, kOmni);
    EXPECT_EQ(search->notifiers().at(58)->channel, 10);
}

TEST_F(SearchablePopupTest, SyncSelectsTheFirstMatchAndNeverWrites) {
    search->syncPopup(kSearchChannel);
    EXPECT_EQ(popup->currentSelection(), 0);
    EXPECT_TRUE(popup->extSelections().isEmpty());
    popup->setExtSelectionsEnabled(true);
    // Patched out of order on purpose: the selection must follow the item numbers, not the order
    // of patching.
    patch(20, kSearchChannel + kOffset);
    patch(3, kSearchChannel + kOffset);
    patch(40, kSearchChannel + kOffset);
    // A stored 5 means channel 4 once the offset is taken off, so comparing without the offset
    // would wrongly find item 7.
    patch(7, kSearchChannel); // another source
    api->clearWrites();
    search->syncPopup(kSearchChannel);
    EXPECT_EQ(popup->currentSelection(), 3);
    EXPECT_EQ(popup->extSelections(), (QList<int>{20, 40}));
    EXPECT_TRUE(api->writes().empty());
    QList<CSearchablePopup::searchResult> found;
    // Three items match and the result is 2, one less than their number. With the last argument
    // true the search stops at the first match and gives 0.
    EXPECT_EQ(search->searchAddresses(search->rules(), kSearchChannel, found, false), 2);
    EXPECT_EQ(found.size(), 3);
    EXPECT_EQ(search->searchAddresses(search->rules(), kSearchChannel, found, true), 0);
    EXPECT_EQ(found.size(), 4); // appended to, never cleared
    // Results count items from 0, so item 3 of the pop-up is 2 here.
    EXPECT_EQ(found.last().item, 2);
}

// Without extra selections a source has one destination: a new choice first clears the patches the
// source held, then sets the chosen one.
TEST_F(SearchablePopupTest, SingleSelectionMovesThePatchToTheChosenDestination) {
    patch(2, kSearchChannel + kOffset);
    patch(3, kSearchChannel + kOffset);
    patch(9, 30); // another source's patch stays
    search->syncPopup(kSearchChannel);
    api->clearWrites();
    popup->setSelection(5); // the user's choice
    // The order matters as well as the values: both old patches are zeroed in item order before
    // item 5 gets 5 + 1 = 6.
    EXPECT_EQ(writtenItems(),
              (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {5, kSearchChannel + kOffset}}));
    EXPECT_EQ(held(9), 30);
    EXPECT_EQ(popup->currentSelection(), 5);
    EXPECT_TRUE(popup->extSelections().isEmpty());
    // Item 0 unpatches.
    api->clearWrites();
    popup->setSelection(0);
    EXPECT_EQ(writtenItems(), (std::vector<std::pair<int, int>>{{5, 0}}));
}

// With extra selections on, a click changes the clicked destination alone, and the source's other
// patches stay.
TEST_F(SearchablePopupTest, MultiSelectionTogglesOneDestinationAndItemZeroClearsAll) {
    popup->setExtSelectionsEnabled(true);
    patch(4, kSearchChannel + kOffset);
    patch(6, kSearchChannel + kOffset);
    search->syncPopup(kSearchChannel);
    api->clearWrites();
    popup->setSelection(6); // already patched: unpatched
    EXPECT_EQ(writtenItems(), (std::vector<std::pair<int, int>>{{6, 0}}));
    api->clearWrites();
    popup->setSelection(8);
    EXPECT_EQ(writtenItems(), (std::vector<std::pair<int, int>>{{8, kSearchChannel + kOffset}}));
    // The lowest match, 4, stays the current selection; the clicked item 8 joins the extra ones.
    EXPECT_EQ(popup->currentSelection(), 4);
    EXPECT_EQ(popup->extSelections(), (QList<int>{8}));
    api->clearWrites();
    popup->setSelection(0);
    EXPECT_EQ(writtenItems(), (std::vector<std::pair<int, int>>{{4, 0}, {8, 0}}));
}

// No syncPopup() follows the patch, so the new selection can only have come through a notifier and
// the posted events.
TEST_F(SearchablePopupTest, AChangeFromTheConsoleShowsAtOnce) {
    search->syncPopup(kSearchChannel);
    patch(33, kSearchChannel + kOffset);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(popup->currentSelection(), 33);
    // Blocked updates do not write what the pop-up then signals.
    search->blockUpdates(true);
    api->clearWrites();
    popup->setSelection(12);
    EXPECT_TRUE(api->writes().empty());
    EXPECT_TRUE(search->blocked());
}

TEST_F(SearchablePopupTest, ThresholdChangesTheOffsetFromItsChannelOn) {
    CSearchablePopup omni;
    // The last two arguments are the threshold and the offset used from it on. Channel 8 is stored
    // as 8 + 20 = 28, while channel 7 still gets 7 + 1 = 8.
    omni.appendSearchRule(kOmni, 0, 1, 12, QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), kOffset, 8, 20);
    omni.connectMemAPI(api.get());
    struct Case {
        int channel, value;
    };
    for (const Case& c : {Case{9, 29}, Case{8, 28}, Case{7, 8}, Case{0, 1}}) {
        omni.setChannel(c.channel);
        api->clearWrites();
        // The item counts from 1 here, and the rule has one parameter per channel, so item 3 is
        // written to channel 2.
        EXPECT_TRUE(omni.setChannelValue(3, c.channel));
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(api->writes().empty());
        EXPECT_EQ(api->writes().back().channel, 2);
        EXPECT_EQ(api->writes().back().value, c.value) << c.channel;
        QList<CSearchablePopup::searchResult> found;
        // The search has to apply the same threshold as the write, or it would not find the value
        // just written.
        EXPECT_EQ(omni.searchAddresses(omni.rules(), c.channel, found, true), 0);
        set(kOmni, 0, 2, 0);
    }
}

// In this mode the pop-up is bound to one parameter like an ordinary widget and the search stands
// aside. Slot 2 is patched to the search channel to show that it leaves the selection alone.
TEST_F(SearchablePopupTest, NamedAddressModeHandsThePopupItsOwnParameter) {
    search->useNamedAddress(true, QStringLiteral("FEkPatchOutOmniOutSrc/kOmniOut"));
    EXPECT_TRUE(search->namedAddressMode());
    patch(2, kSearchChannel + kOffset);
    window->show();
    api->MAPI_assignServer(window.get(), 4);
    QCoreApplication::sendPostedEvents();
    // Read from memory, so the test does not depend on the parameter's default.
    const int own = read(kOmni, 0, 4);
    EXPECT_EQ(popup->currentSelection(), own);
    search->syncPopup(kSearchChannel); // does nothing in this mode
    EXPECT_EQ(popup->currentSelection(), own);
    api->clearWrites();
    // Chooses a value that differs from the present one, so that the selection really changes and
    // a write is due.
    popup->setSelection(own == 7 ? 8 : 7);
    ASSERT_EQ(api->writes().size(), 1u);
    EXPECT_EQ(api->writes()[0].element, kOmni);
    EXPECT_EQ(api->writes()[0].channel, 4);
    EXPECT_EQ(api->writes()[0].value, own == 7 ? 8 : 7);
    // Back to searching: the pop-up drives the search again.
    search->useNamedAddress(false, QString());
    EXPECT_FALSE(popup->mConnected);
    api->clearWrites();
    popup->setSelection(9);
    // The patch of slot 2, made while the search stood aside, is found and cleared when the new
    // choice is made.
    EXPECT_EQ(writtenItems(), (std::vector<std::pair<int, int>>{{2, 0}, {9, kSearchChannel + kOffset}}));
}

TEST_F(SearchablePopupTest, WithoutAnInterfaceNothingIsWritten) {
    CSearchablePopup loose;
    loose.appendSearchRule(kSlots, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), kOffset);
    loose.connectMemAPI(nullptr);
    EXPECT_EQ(loose.memapi(), nullptr);
    EXPECT_TRUE(loose.notifiers().isEmpty());
    EXPECT_FALSE(loose.setChannelValue(3, 1));
    EXPECT_FALSE(loose.clear(1));
    QList<CSearchablePopup::searchResult> found;
    // Without an interface the result is -1, which differs from the 0 of a single match.
    EXPECT_EQ(loose.searchAddresses(loose.rules(), 1, found, false), -1);
    EXPECT_TRUE(api->writes().empty());
    // The channel comes from a channel server when there is one; a fixed channel keeps 8 bits.
    loose.setChannel(0x1FF);
    // 0x1FF loses its top bit and becomes 255.
    EXPECT_EQ(loose.currentChannel(), 0xFF);
    CSimpleNotifier server;
    server.setValue(17);
    // From here on the server's value counts, not the channel set before.
    loose.setChannelServer(&server);
    EXPECT_EQ(loose.currentChannel(), 17);
}

} // namespace
