/*
 * Calls the group manager directly to check how a change on one channel reaches the other members
 * of its group. Tests prepare groups, positions and references with raw stores, hand the manager a
 * parameter record, then read the members back raw. Where a test pins the result of
 * parameterChanged, it is the number of other members reached, 0 when the change stays on its
 * channel, or -1 when it is refused. The manager leaves the originating channel's value to the
 * caller and may rewrite the record for it.
 */
#include "CElement.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TGrpMngr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using G = TGrpMngr;

class GroupingTest : public ::testing::Test {
protected:
    // The two references below point into this object, so it must stay declared first: members are
    // initialised in declaration order.
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    CMixerMemory& m = factory->memory();
    TGrpMngr& grp = *m.GetGrpMngr();
    CElement& E(uint32_t index) { return *m.GetElement(index); }
    int32_t Core(uint32_t element, uint32_t ch, uint32_t param = 0) {
        return E(element).GetIndParamCore(ch, param);
    }
    // Raw stores run no group handling, so joined channels can be given different values without
    // moving each other.
    void Raw(uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        E(element).SetIndParamCore(ch, param, v, 0x7ff);
    }
    void Join(uint32_t group, std::initializer_list<uint32_t> channels) {
        for (uint32_t c : channels)
            Raw(elem::kGroupID_Input, c, 0, int32_t(group));
    }
    // A fader write of channel w as the input fader's related procedure passes it on.
    int32_t MoveFader(uint32_t w, int32_t v, uint32_t attributes = 0x20) {
        ElemParamRec rec{elem::kInputFader, w, param::kInputFader::kFader, v};
        return grp.parameterChanged(0x7ff, &rec, G::kSelInput, attributes, nullptr, elem::kRP_Input_Fader,
                                    nullptr, G::kIdentityReferenceMap);
    }
    int32_t Db(int32_t position) { return G::dbOf(E(0).GetFadDBTable(), position); }
};

// The step is a difference in dB, not in position. Moving channel 0 from its reference 600 to 700
// gives delta, which is added to the references 823 and 1000 of the members, not to what their
// faders hold.
TEST_F(GroupingTest, FaderMoveSpreadsTheSameDbDifferenceFromEachReference) {
    Join(1, {0, 1, 2});
    const int32_t refs[3] = {600, 823, 1000};
    for (uint32_t c = 0; c < 3; ++c)
        Raw(elem::kRP_Input_Fader, c, 0, refs[c]);
    ASSERT_GT(MoveFader(0, 700), 0);
    const int32_t delta = Db(700) - Db(600);
    EXPECT_EQ(Db(Core(elem::kInputFader, 1)), Db(823) + delta);
    // The target above the table's top rests at 1023.
    EXPECT_EQ(Core(elem::kInputFader, 2), 1023);
    // The mirror follows the members, the channel itself is the caller's to store.
    EXPECT_EQ(Core(elem::kBackupInputFader, 1), Core(elem::kInputFader, 1));
    EXPECT_EQ(Core(elem::kInputFader, 0), 0);
}

// The move from 1000 to 2 costs more dB than the member at 5 has left. Its fader starts at 5 as
// well, so reading 0 shows that it really moved.
TEST_F(GroupingTest, FaderTargetBelowTheBottomRestsAtZero) {
    Join(2, {3, 4});
    Raw(elem::kRP_Input_Fader, 3, 0, 1000);
    Raw(elem::kRP_Input_Fader, 4, 0, 5);
    Raw(elem::kInputFader, 4, 0, 5);
    ASSERT_GT(MoveFader(3, 2), 0);
    EXPECT_EQ(Core(elem::kInputFader, 4), 0);
}

TEST_F(GroupingTest, DbTableLookUp) {
    const int16_t* t = E(0).GetFadDBTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(G::findIndexFrom_dbTable(t, 0), 823);
    EXPECT_EQ(G::findIndexFrom_dbTable(t, 1000), 1023);
    EXPECT_EQ(G::findIndexFrom_dbTable(t, 1001), 1023);
    EXPECT_EQ(G::findIndexFrom_dbTable(t, -20000), 0);
    // A level between two entries takes the lower position, so one unit above entry 500 still
    // gives 500.
    EXPECT_EQ(G::findIndexFrom_dbTable(t, Db(500) + 1), 500);
}

// While the select key of channel 0 is held, its move reaches no member. The references are
// retaken instead: 700 from the record for channel 0, whose fader is not stored yet, and the
// current faders 300 and 400 for the others.
TEST_F(GroupingTest, HeldSelectKeyKeepsTheGroupAndRetakesReferences) {
    Join(1, {0, 1, 2});
    Raw(elem::kInputFader, 1, 0, 300);
    Raw(elem::kInputFader, 2, 0, 400);
    Raw(elem::kBackupSelPressIn, 0, 0, 1);
    EXPECT_EQ(MoveFader(0, 700), 0);
    EXPECT_EQ(Core(elem::kInputFader, 1), 300);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 0), 700);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 1), 300);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 2), 400);
}

// The group starts with three connected members at gain 20; the tests then change only member 2
// and ask channel 0 for a step of 10.
class HeadAmpGroupTest : public GroupingTest {
protected:
    void SetUp() override {
        Join(4, {0, 1, 2});
        for (uint32_t c = 0; c < 3; ++c) {
            Raw(elem::kBackupInputHA, c, param::kBackupInputHA::kHAGain, 20);
            Raw(elem::kBackupInputHA, c, param::kBackupInputHA::kHAConnected, 1);
        }
    }
    int32_t Raise(int32_t to, ElemParamRec* out = nullptr) {
        ElemParamRec rec{elem::kBackupInputHA, 0, param::kBackupInputHA::kHAGain, to};
        const int32_t r = grp.parameterChanged(0x7ff, &rec, G::kSelInput, 0x1, nullptr, -1, nullptr,
                                               G::kIdentityReferenceMap);
        if (out)
            *out = rec;
        return r;
    }
    int32_t Gain(uint32_t c) { return Core(elem::kBackupInputHA, c, param::kBackupInputHA::kHAGain); }
};

// The top is 72, so the member at 70 has room for 2 of the 10 asked. The whole group takes that 2,
// which keeps the differences between members, and the record comes back as 22 for the caller to
// store.
TEST_F(HeadAmpGroupTest, StepShrinksToTheMemberNearestTheTop) {
    Raw(elem::kBackupInputHA, 2, param::kBackupInputHA::kHAGain, 70);
    ElemParamRec rec{};
    EXPECT_GT(Raise(30, &rec), 0);
    EXPECT_EQ(rec.value, 22);
    EXPECT_EQ(Gain(1), 22);
    EXPECT_EQ(Gain(2), 72);
}

// No step fits, so nothing moves, not even member 1, which has room.
TEST_F(HeadAmpGroupTest, MemberAtTheLimitRefusesTheChange) {
    Raw(elem::kBackupInputHA, 2, param::kBackupInputHA::kHAGain, 72);
    EXPECT_EQ(Raise(30), -1);
    EXPECT_EQ(Gain(1), 20);
    EXPECT_EQ(Gain(2), 72);
}

// Connected, the member at 70 would cut the step to 2. Unconnected it sets no limit and keeps its
// gain, and the full step of 10 goes through.
TEST_F(HeadAmpGroupTest, UnconnectedMemberOutsideTheRangeIsLeftOut) {
    Raw(elem::kBackupInputHA, 2, param::kBackupInputHA::kHAGain, 70);
    Raw(elem::kBackupInputHA, 2, param::kBackupInputHA::kHAConnected, 0);
    EXPECT_GT(Raise(30), 0);
    EXPECT_EQ(Gain(1), 30);
    EXPECT_EQ(Gain(2), 70);
}

// The attribute mask is 0, which on an ordinary link would pass nothing, yet 48 follows its
// partner 49. Being in group 27 is not enough for 50.
TEST_F(GroupingTest, ReturnChannelReachesItsPartnerWithoutAttributes) {
    Join(27, {48, 49});
    Join(27, {50}); // not 49's partner: stays
    for (uint32_t c : {48, 50})
        Raw(elem::kInputOn, c, 0, 1);
    ElemParamRec rec{elem::kInputOn, 49, param::kInputOn::kChannelOn, 0};
    EXPECT_EQ(
        grp.parameterChanged(0x7ff, &rec, G::kSelInput, 0, nullptr, -1, nullptr, G::kIdentityReferenceMap),
        1);
    EXPECT_EQ(Core(elem::kInputOn, 48), 0);
    EXPECT_EQ(Core(elem::kInputOn, 50), 1);
}

// Recall safe is a channel's own mark: a stereo input's two sides share it, the members of a channel
// link group do not (the link carries only the attributes its mask names).
TEST_F(GroupingTest, RecallSafeReachesTheReturnPartnerAndNoLinkedChannel) {
    Join(1, {4, 5});
    Join(27, {48, 49});
    // The attribute mask passed here is 0x3fffffff, so a narrow mask in the call is not what keeps
    // channel 4 at 0.
    for (uint32_t w : {5u, 49u}) {
        ElemParamRec rec{elem::kSetupRecallSafeIn, w, param::kSetupRecallSafeIn::kRecallSafeOn, 1};
        grp.parameterChanged(0x7ff, &rec, G::kSelInput, 0x3fffffff, nullptr, -1, nullptr,
                             G::kIdentityReferenceMap);
    }
    EXPECT_EQ(Core(elem::kSetupRecallSafeIn, 4, param::kSetupRecallSafeIn::kRecallSafeOn), 0);
    EXPECT_EQ(Core(elem::kSetupRecallSafeIn, 48, param::kSetupRecallSafeIn::kRecallSafeOn), 1);
}

TEST_F(GroupingTest, DisabledAttributeStaysOnItsChannel) {
    Join(1, {0, 1});
    // The mask allows 0x1 and the change carries 0x10, so they share no bit. Channel 0 is not the
    // group's index: the send test below stores its mask there too, for group 6.
    Raw(elem::kGroupSelectorMask, 0, param::kGroupSelectorMask::kSelectorMask, 0x1);
    Raw(elem::kInputOn, 1, 0, 1);
    ElemParamRec rec{elem::kInputOn, 0, param::kInputOn::kChannelOn, 0};
    EXPECT_EQ(
        grp.parameterChanged(0x7ff, &rec, G::kSelInput, 0x10, nullptr, -1, nullptr, G::kIdentityReferenceMap),
        0);
    EXPECT_EQ(Core(elem::kInputOn, 1), 1);
}

// The originating channel 9 lies between the other two, and both take 33 itself, with no reference
// involved.
TEST_F(GroupingTest, AbsoluteParameterTakesTheSameValue) {
    Join(3, {5, 9, 40});
    ElemParamRec rec{elem::kInputEQ, 9, param::kInputEQ::kEQ1G, 33};
    EXPECT_EQ(
        grp.parameterChanged(0x7ff, &rec, G::kSelInput, 0x8, nullptr, -1, nullptr, G::kIdentityReferenceMap),
        2);
    EXPECT_EQ(Core(elem::kInputEQ, 5, param::kInputEQ::kEQ1G), 33);
    EXPECT_EQ(Core(elem::kInputEQ, 40, param::kInputEQ::kEQ1G), 33);
}

// A plain function cannot capture anything, so the calls are kept in a global, which a test has to
// clear first.
std::vector<uint32_t> gExtraCalls;
void RecordExtra(CElement**, uint32_t a, uint32_t, uint32_t member, uint32_t) {
    gExtraCalls.push_back(a * 100 + member);
}

// The extra procedure runs for the members reached and not for the originating channel 1, which
// gives 7 * 100 + 2 and 7 * 100 + 3.
TEST_F(GroupingTest, SendFilterAndExtraStep) {
    Join(6, {1, 2, 3});
    const uint32_t param = param::kInputToMix::kMix1Level;
    const uint32_t filter = 0x1 | (1u << 4); // mix send levels, mix 1
    const TXtraRelatedProcInfo extra{RecordExtra, 7, 0};
    gExtraCalls.clear();
    ElemParamRec rec{elem::kInputToMix, 1, param, 500};
    EXPECT_EQ(grp.parameterChanged(0x7ff, &rec, G::kSelInput, kAllGroupAttributes, &filter, -1, &extra,
                                   G::kIdentityReferenceMap),
              2);
    EXPECT_EQ(Core(elem::kInputToMix, 3, param), 500);
    EXPECT_EQ(gExtraCalls, (std::vector<uint32_t>{702, 703}));
    // Mix 1 left out of the linked buses: the send stays on its channel.
    Raw(elem::kGroupSelectorMask, 0, param::kGroupSelectorMask::kMixMatrixSelectorMask, 0x0fffffef);
    rec.value = 600;
    EXPECT_EQ(grp.parameterChanged(0x7ff, &rec, G::kSelInput, kAllGroupAttributes, &filter, -1, &extra,
                                   G::kIdentityReferenceMap),
              0);
    EXPECT_EQ(Core(elem::kInputToMix, 3, param), 500);
}

// Inputs are 0 to 55 and groups 1 to 30, so 56 and 31 are the first numbers refused. group_used
// answers with the first member's channel, which becomes 4 when 3 leaves, and with -1 for group 0.
TEST_F(GroupingTest, GroupCodes) {
    uint32_t group = 0;
    EXPECT_EQ(grp.createGroup(G::kSelInput, 56, group), G::kGrpBadChannel);
    EXPECT_EQ(grp.createGroup(G::kSelMix, 0, group), G::kGrpBadSelector);
    EXPECT_EQ(grp.removeChannel(G::kSelInput, 3), G::kGrpNotInGroup);
    group = 0;
    ASSERT_EQ(grp.createGroup(G::kSelInput, 3, group), 0);
    EXPECT_EQ(group, 1u);
    EXPECT_EQ(grp.addChannel(2, G::kSelInput, 3), G::kGrpAlreadyInGroup);
    EXPECT_EQ(grp.addChannel(31, G::kSelInput, 4), G::kGrpBadGroup);
    EXPECT_EQ(grp.addChannel(1, G::kSelInput, 4), 0);
    EXPECT_EQ(grp.group_used(1, elem::kGroupID_Input, 56), 3);
    EXPECT_EQ(grp.removeChannel(G::kSelInput, 3), 0);
    EXPECT_EQ(grp.group_used(1, elem::kGroupID_Input, 56), 4);
    EXPECT_EQ(grp.group_used(0, elem::kGroupID_Input, 56), -1);
    EXPECT_EQ(grp.setRelativeBehaviour(31, true), G::kGrpBadGroup);
    EXPECT_EQ(grp.relativeBehaviour(0), G::kGrpBadGroup);
    EXPECT_EQ(grp.relativeBehaviour(1), 0); // the descriptor keeps every group relative
}

// Thirty groups of one channel each take up all the numbers. The failed call must leave both the
// output number and channel 40 unchanged.
TEST_F(GroupingTest, CreateGroupWithEveryNumberInUse) {
    for (uint32_t g = 1; g <= 30; ++g)
        Join(g, {g - 1});
    uint32_t group = 0;
    EXPECT_EQ(grp.createGroup(G::kSelInput, 40, group), G::kGrpNoFreeGroup);
    EXPECT_EQ(group, 0u);
    EXPECT_EQ(Core(elem::kGroupID_Input, 40), 0);
}

// The record asks for group 0 and comes back with 28, one after the 27 that 48 and 49 use above.
// Partner 51 is joined in the same call and its reference is taken from its fader, 777.
TEST_F(GroupingTest, ReturnChannelJoinsItsPairGroup) {
    Raw(elem::kInputFader, 51, 0, 777);
    ElemParamRec rec{elem::kGroupID_Input, 50, 0, 0};
    EXPECT_EQ(grp.channelAdded(0x7ff, &rec, G::kSelInput), 0);
    EXPECT_EQ(rec.value, 28);
    EXPECT_EQ(Core(elem::kGroupID_Input, 51), 28);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 51), 777);
    EXPECT_EQ(grp.excludedChannels()[0], 0u);
}

// Channel 10 copies the EQ value 44 from channel 2, the first member. Its fader stays at 100, and
// the references are retaken from the current faders, 100 and 900, so a later move starts from
// where the faders stand.
TEST_F(GroupingTest, NewMemberTakesTheFirstMembersSettingsButNotItsFader) {
    Join(5, {2, 6});
    Raw(elem::kInputEQ, 2, param::kInputEQ::kEQ2F, 44);
    Raw(elem::kInputFader, 2, 0, 900);
    Raw(elem::kInputFader, 10, 0, 100);
    ElemParamRec rec{elem::kGroupID_Input, 10, 0, 5};
    EXPECT_EQ(grp.channelAdded(0x7ff, &rec, G::kSelInput), 0);
    EXPECT_EQ(Core(elem::kInputEQ, 10, param::kInputEQ::kEQ2F), 44);
    EXPECT_EQ(Core(elem::kInputFader, 10), 100);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 10), 100);
    EXPECT_EQ(Core(elem::kRP_Input_Fader, 2), 900);
    EXPECT_EQ(grp.channelAdded(0x7ff, &rec, G::kSelMix), G::kGrpBadSelector);
}

// Channel 1 is the originating channel and is left out, so its bit stays 0 while 2 and 3 receive
// it.
TEST_F(GroupingTest, GroupedBitFieldReachesTheOtherMembers) {
    Join(7, {1, 2, 3});
    EXPECT_EQ(grp.setResetGroupedChannelBitFieldValue(0x7ff, G::kSelInput, elem::kBackupSelBitIn, 0, 1, true),
              0);
    EXPECT_EQ(Core(elem::kBackupSelBitIn, 1), 0);
    EXPECT_EQ(Core(elem::kBackupSelBitIn, 2), 1);
    EXPECT_EQ(Core(elem::kBackupSelBitIn, 3), 1);
    EXPECT_EQ(grp.setResetGroupedChannelBitFieldValue(0x7ff, G::TGroupSelector(4), elem::kBackupSelBitIn, 0,
                                                      1, true),
              G::kGrpBadSelector);
}

} // namespace
