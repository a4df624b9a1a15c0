// Console user-level permissions: the broker's table and decisions, and the write pipeline's check.
#include "MemCallback.h"
#include "MemResult.h"
#include "RulesFixture.h"
#include "TUserLevelsBroker.h"

#include <algorithm>

namespace {

namespace p = param;
using Change = TUserLevelsBroker::TParamChngMappings;

// The rights categories have consecutive element numbers, and the loops below walk from this one
// to the last inclusive. A category placed outside the range would not be granted by the fixture.
constexpr uint32_t kFirstKey = elem::kUK_Admin_Power_Users;
constexpr uint32_t kLastKey = elem::kUK_UDEF_Keys;

// Starts with every right granted, so a test takes away one key and any refusal is due to that
// key.
class UserLevelTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        GrantAll(1);
    }
    // Sets both keys of every rights category on every channel.
    void GrantAll(int32_t granted) {
        for (uint32_t key = kFirstKey; key <= kLastKey; ++key)
            for (uint32_t ch = 0; ch < Element(key).GetNumChannels(); ++ch) {
                // The parameter positions of one category serve for all; this relies on the guest
                // and current keys having the same places in each of them.
                SetRaw(key, ch, p::kUK_Admin_Power_Users::kGuestKey, granted);
                SetRaw(key, ch, p::kUK_Admin_Power_Users::kCurrentKey, granted);
            }
    }
    // A key of fewer channels is shared: channel k reads channel k modulo the count.
    uint32_t KeyChannel(uint32_t key, uint32_t ch) { return ch % Element(key).GetNumChannels(); }
    void SetGuestKey(uint32_t key, uint32_t ch, int32_t granted) {
        SetRaw(key, KeyChannel(key, ch), p::kUK_Admin_Power_Users::kGuestKey, granted);
    }
    void SetCurrentKey(uint32_t key, uint32_t ch, int32_t granted) {
        SetRaw(key, KeyChannel(key, ch), p::kUK_Admin_Power_Users::kCurrentKey, granted);
    }
    // Asks the broker directly, with action 2, so no value is written and no callback is raised.
    // The value matters only where the decision depends on it, as in output patching.
    bool Permitted(int level, uint32_t element, int param, uint32_t ch, int value = 0) {
        const Change change{static_cast<uint16_t>(element), static_cast<int16_t>(param), 0};
        return Memory().GetUserLevelsBroker()->check_isPermitted(level, 2, change, ch, value);
    }
};

TEST(UserLevelTableTest, TableIsSortedOnceWithEveryRow) {
    const auto& table = TUserLevelsBroker::MappingTable();
    EXPECT_EQ(table.size(), 342u);
    // The order is by element and then by parameter, so all rows of an element stand together with
    // a wildcard row of -1 in front.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return a.element != b.element ? a.element < b.element : a.param < b.param;
    }));
    // A second call must return the same object, which shows that the table is built once and not
    // on each question.
    EXPECT_EQ(&table, &TUserLevelsBroker::MappingTable());
    // Every row has to point to a real rights category; the range check would catch a row with its
    // first key left at 0.
    for (const auto& row : table) {
        EXPECT_GE(row.firstKey, kFirstKey);
        EXPECT_LE(row.firstKey, kLastKey);
    }
}

TEST(UserLevelTableTest, LookupByElementAndParameter) {
    // There is no row for parameter 7 of its own, so the element's row with parameter -1, which
    // stands for all of them, is found.
    const auto* all = TUserLevelsBroker::FindMapping(elem::kInputEQ, 7);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->param, -1);
    EXPECT_EQ(all->firstKey, elem::kUK_Input_Processing);
    const auto* pos = TUserLevelsBroker::FindMapping(elem::kInputToMix, p::kInputToMix::kMix5Pos);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->firstKey, elem::kUK_Input_Processing);
    EXPECT_EQ(pos->secondKey, elem::kUK_With_Mix_Send);
    // An element may have rows for some parameters only; for the rest the lookup gives null.
    EXPECT_EQ(TUserLevelsBroker::FindMapping(elem::kInputOn, 1), nullptr);
    // No row means no restriction: the broker permits this element even with all keys cleared, as
    // a later test shows.
    EXPECT_EQ(TUserLevelsBroker::FindMapping(elem::kSetupMonitor, 0), nullptr);
}

TEST_F(UserLevelTest, GuestKeyClearedOnOneChannelRefusesThatFaderOnly) {
    SetUserLevel(1);
    SetGuestKey(elem::kUK_Input_On_Fad, 5, 0);
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 400, 1), kMemParamLocked);
    EXPECT_EQ(Raw(elem::kInputFader, 5, p::kInputFader::kFader), 0);
    // The refusal is also reported: exactly one locked callback, whose first word is 2, the action
    // number Permitted asks with.
    const auto locked = RecordedOfKind(kCallbackLocked);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].words[0], 2u);
    // The neighbouring channel still has its key, so the same write goes through.
    EXPECT_EQ(Write(elem::kInputFader, 6, p::kInputFader::kFader, 400, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kInputFader, 6, p::kInputFader::kFader), 400);
}

TEST_F(UserLevelTest, OnlyConsoleSourcesAtLevelsOneToThreeAreChecked) {
    // Both keys are cleared, so whichever one a level reads would refuse; each write that succeeds
    // below was not checked at all.
    SetGuestKey(elem::kUK_Input_On_Fad, 5, 0);
    SetCurrentKey(elem::kUK_Input_On_Fad, 5, 0);
    SetUserLevel(0);
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 100, 1), kMemOk);
    SetUserLevel(2);
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 200, 0), kMemOk); // the editor's own write
    // Source 2 is checked just like source 1; only the editor's source 0 passes at this level.
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 300, 2), kMemParamLocked);
    SetUserLevel(4);
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 400, 1), kMemOk);
    // During a recall the check is left out even for level 1 and a console source. The fixture's
    // TearDown switches recalling off again.
    Element(0).SetRecalling(true);
    SetUserLevel(1);
    EXPECT_EQ(Write(elem::kInputFader, 5, p::kInputFader::kFader, 500, 1), kMemOk);
}

// Level 1 reads the guest key and level 3 the current key, while level 0 is always permitted.
TEST_F(UserLevelTest, LevelsReadTheirOwnKey) {
    SetGuestKey(elem::kUK_Input_Processing, 2, 0);
    EXPECT_FALSE(Permitted(1, elem::kInputEQ, p::kInputEQ::kEQ1G, 2));
    // Levels 2 and 3 are untouched by the guest key, so clearing it must not affect them.
    EXPECT_TRUE(Permitted(2, elem::kInputEQ, p::kInputEQ::kEQ1G, 2));
    EXPECT_TRUE(Permitted(3, elem::kInputEQ, p::kInputEQ::kEQ1G, 2));
    EXPECT_TRUE(Permitted(0, elem::kInputEQ, p::kInputEQ::kEQ1G, 2));
    SetCurrentKey(elem::kUK_Input_Processing, 2, 0);
    EXPECT_FALSE(Permitted(3, elem::kInputEQ, p::kInputEQ::kEQ1G, 2));
    GrantAll(0);
    // With every key cleared this is still permitted, because the monitor level has no row in the
    // table.
    EXPECT_TRUE(Permitted(1, elem::kSetupMonitor, p::kSetupMonitor::kMonitorLevel, 0));
}

TEST_F(UserLevelTest, SendLevelNeedsTheChannelAndTheBusKeys) {
    // The level of input channel 3's send to mix 5.
    SetGuestKey(elem::kUK_With_Mix_Send, 4, 0);
    // Key channel 4 belongs to mix 5, counted from 0. The send to mix 4 from the same input stays
    // permitted.
    EXPECT_FALSE(Permitted(1, elem::kInputToMix, p::kInputToMix::kMix5Level, 3));
    EXPECT_TRUE(Permitted(1, elem::kInputToMix, p::kInputToMix::kMix4Level, 3));
    // The bus key is given back before the channel's key is taken, so each of the two is seen to
    // refuse on its own.
    SetGuestKey(elem::kUK_With_Mix_Send, 4, 1);
    SetGuestKey(elem::kUK_Input_On_Fad, 3, 0);
    EXPECT_FALSE(Permitted(1, elem::kInputToMix, p::kInputToMix::kMix5Level, 3));
    EXPECT_TRUE(Permitted(1, elem::kInputToMix, p::kInputToMix::kMix5Level, 4));
    // The mix's own settings of the send need only the mix-processing key.
    SetGuestKey(elem::kUK_With_Mix_Send, 0, 0);
    EXPECT_TRUE(Permitted(1, elem::kInputToMix, p::kInputToMix::kFollowPan, 3));
}

// There is one pan per bus pair: pan 3 belongs to the pair starting at mix index 3 * 2 = 6, so it
// is judged by key channel 6, and pan 2 by key channel 4.
TEST_F(UserLevelTest, PanOfASendIsJudgedByItsBusPair) {
    SetGuestKey(elem::kUK_With_Mix_Send, 6, 0);
    EXPECT_FALSE(Permitted(1, elem::kInputToMixPan, 3, 0));
    EXPECT_TRUE(Permitted(1, elem::kInputToMixPan, 2, 0));
}

// Here the parameter is the group, and it picks the key channel. The channel being assigned plays
// no part, so inputs 0, 17 and 55 are refused alike.
TEST_F(UserLevelTest, MuteAndDcaAssignmentsUseTheGroupKey) {
    SetGuestKey(elem::kUK_Mute_Assign, 2, 0);
    for (uint32_t ch : {0u, 17u, 55u})
        EXPECT_FALSE(Permitted(1, elem::kInputMute, 2, ch));
    // With three key channels or fewer, group 3 would wrap onto another group's key, and the next
    // check would mean nothing.
    if (Element(elem::kUK_Mute_Assign).GetNumChannels() > 3) {
        // Input 2 has the same number as the cleared key and is still permitted for group 3, so
        // the key is not chosen by channel.
        EXPECT_TRUE(Permitted(1, elem::kInputMute, 3, 2));
    }
    SetGuestKey(elem::kUK_DCA_Assign, 6, 0);
    EXPECT_FALSE(Permitted(1, elem::kMixDCA, 6, 0));
    if (Element(elem::kUK_DCA_Assign).GetNumChannels() > 6) {
        EXPECT_TRUE(Permitted(1, elem::kMixDCA, 5, 6));
    }
}

TEST_F(UserLevelTest, EffectUnitsUseTheirRackKey) {
    SetGuestKey(elem::kUK_Rack1_8, 5, 0);
    // Effect unit 1 sits in rack 5, so it shares the key that judges the rack mount itself; unit 2
    // uses the next rack's key.
    EXPECT_FALSE(Permitted(1, elem::kEffect, p::kEffect::kEffectMix, 1));
    EXPECT_TRUE(Permitted(1, elem::kEffect, p::kEffect::kEffectMix, 2));
    EXPECT_FALSE(Permitted(1, elem::kRackMount, p::kRackMount::kRackMountType, 5));
}

// Repatching takes the port away from its old source and gives it to a new one, so both sources'
// keys are asked. Source 0 means nothing is patched and needs no key.
TEST_F(UserLevelTest, PatchingAnOutputNeedsTheKeysOfBothSources) {
    const uint32_t omni = elem::kPatchOutOmniOutSrc;
    SetRaw(omni, 4, 0, 40); // an input-module source
    SetGuestKey(elem::kUK_Output_Module_Patch, 4, 0);
    EXPECT_FALSE(Permitted(1, omni, 0, 4, 150)); // to an output-module source
    EXPECT_TRUE(Permitted(1, omni, 0, 4, 0));    // clearing needs only the old source's key
    // Sources 40 and 50 are both from the input module, so the cleared output-module key is not
    // asked.
    EXPECT_TRUE(Permitted(1, omni, 0, 4, 50));
    SetGuestKey(elem::kUK_Input_Module_Patch, 4, 0);
    // Clearing also needs a right: the old source 40 is still under the input-module key.
    EXPECT_FALSE(Permitted(1, omni, 0, 4, 0));
    SetRaw(omni, 4, 0, 0);
    // With nothing patched and nothing to patch, no key applies even though both are cleared.
    EXPECT_TRUE(Permitted(1, omni, 0, 4, 0));
    EXPECT_FALSE(Permitted(1, omni, 0, 4, 50));
}

TEST_F(UserLevelTest, KeysOfFewerChannelsWrapAround) {
    SetGuestKey(elem::kUK_Bus_Setup, 0, 0);
    // Channel 9 is more than this key has, so it wraps around to key channel 0, the one cleared
    // above.
    EXPECT_FALSE(Permitted(1, elem::kMixBusType, 0, 9));
}

// Actions other than a parameter change are judged by the action number, so the change passed
// along is empty. Action 8 depends on the scene recall key; 7, 14 and 1 do not.
TEST_F(UserLevelTest, ActionsAreJudgedByTheirKey) {
    TUserLevelsBroker& broker = *Memory().GetUserLevelsBroker();
    const Change none{0, 0, 0};
    SetGuestKey(elem::kUK_SceneList_Recall, 0, 0);
    EXPECT_FALSE(broker.check_isPermitted(1, 8, none, 0, 0));
    EXPECT_TRUE(broker.check_isPermitted(1, 7, none, 0, 0));
    EXPECT_TRUE(broker.check_isPermitted(1, 14, none, 0, 0));
    EXPECT_TRUE(broker.check_isPermitted(1, 1, none, 0, 0));
}

TEST_F(UserLevelTest, ExternalHeadAmpFollowsTheInsertItFeeds) {
    SetModelES(true);
    // Head amp 50 feeds the insert return of mix 3.
    SetRaw(elem::kPatchInInsertMix, 3, p::kPatchInInsertMix::kPatchIn, 51);
    // Patch numbers count from 1, so the 51 stored above is head amp index 50. With all keys
    // granted the patch alone must not refuse.
    EXPECT_TRUE(Permitted(1, elem::kInputHA, 0, 50));
    SetGuestKey(elem::kUK_Mix_Processing, 3, 0);
    EXPECT_FALSE(Permitted(1, elem::kInputHA, 0, 50));
    // Head amp 49 feeds no insert here, so the cleared key of mix 3 does not concern it.
    EXPECT_TRUE(Permitted(1, elem::kInputHA, 0, 49));
    SetModelES(false);
    // The cleared key and the patch are unchanged; only the model differs, so the insert rule
    // applies to the ES model alone.
    EXPECT_TRUE(Permitted(1, elem::kInputHA, 0, 50));
}

// The question is asked for a value, not a channel: the broker looks for the channels whose link
// group has that number and refuses if one of them is refused.
TEST_F(UserLevelTest, SubQuestionAsksEveryChannelHoldingTheValue) {
    TUserLevelsBroker& broker = *Memory().GetUserLevelsBroker();
    const Change fader{elem::kInputFader, 0, 0};
    SetRaw(elem::kGroupID_Input, 7, 0, 3);
    SetGuestKey(elem::kUK_Input_On_Fad, 7, 0);
    EXPECT_FALSE(broker.check_isPermitted_sub(1, 2, fader, 3, elem::kGroupID_Input));
    // Group 4 has been given to no channel here, so channel 7's cleared key is not consulted.
    EXPECT_TRUE(broker.check_isPermitted_sub(1, 2, fader, 4, elem::kGroupID_Input));
}

} // namespace
