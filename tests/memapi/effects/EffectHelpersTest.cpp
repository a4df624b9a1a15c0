// The recall fix-ups and the unit allocation of the effect units.
#include "EffectHelpers.h"
#include "FakeEffectStore.h"
#include "FxVocabulary.h"
#include "MemIds.h"

#include <gtest/gtest.h>

namespace {

// Calls the fx free functions straight on the fake store, with no engine between, so a test plants
// words, runs the fix-ups and reads the store back.
class EffectHelpers : public ::testing::Test {
protected:
    void unit(int u, int type) { store.values[{elem::kEffect, u, param::kEffect::kEffectType}] = type; }
    // The racks of units 0 to 3 sit at channels 4 to 7, hence u + 4.
    void rack(int u, int mount) {
        store.values[{elem::kRackMount, u + 4, param::kRackMount::kRackMountType}] = mount;
    }
    int32_t utility(int u) { return store.get(elem::kEffect, u, param::kEffect::kEffectUtility); }
    void rate(int fs) { store.values[{elem::kBackupCurrentFs, 0, 0}] = fs; }
    int32_t& word(int u, int offset) { return store.values[{elem::kEffect, u, kP1 + offset}]; }

    FakeEffectStore store;
};

TEST_F(EffectHelpers, UtilityFollowsRateAndAllocation) {
    for (int u = 0; u < 4; ++u)
        rack(u, 3);
    fx::setAllocAndUtility(store);
    for (int u = 0; u < 4; ++u)
        EXPECT_EQ(utility(u), 1) << u;
    // At rate index 2 half the units drop out: 0 and 2 stay usable, 1 and 3 are set to 0.
    rate(2);
    fx::setAllocAndUtility(store);
    EXPECT_EQ(utility(0), 1);
    EXPECT_EQ(utility(1), 0);
    EXPECT_EQ(utility(2), 1);
    EXPECT_EQ(utility(3), 0);
    EXPECT_TRUE(store.editMask); // restored
}

// Type 43 in unit 0 takes all four slots, so units 1 to 3 lose their utility flag even at the base
// rate.
TEST_F(EffectHelpers, FourSlotEffectInUnitZero) {
    rack(0, 3);
    unit(0, 43);
    EXPECT_EQ(fx::getAllocType(store), 4);
    fx::setAllocAndUtility(store);
    EXPECT_EQ(utility(0), 1);
    for (int u = 1; u < 4; ++u)
        EXPECT_EQ(utility(u), 0) << u;
    rack(0, 0); // no effect mounted in the rack: the type does not count
    EXPECT_EQ(fx::getAllocType(store), 0);
}

TEST_F(EffectHelpers, SceneRecallClipsFreezeSamples) {
    unit(2, 41);
    word(2, 5) = 250000;
    word(2, 6) = 100;
    word(2, 7) = 50000;
    // The last argument is 0, yet unit 2 is corrected, so a scene recall is not confined to the
    // unit given there. Word 5 is cut to the base limit, and words 5 and 7 are copied to their
    // twins 12 and 14.
    fx::scnRecall(store, 1, 0, 0);
    EXPECT_EQ(word(2, 5), 131000);
    EXPECT_EQ(word(2, 12), 131000);
    EXPECT_EQ(word(2, 7), 50000); // already between end and start
    EXPECT_EQ(word(2, 14), 50000);
    word(2, 7) = 10;
    fx::scnRecall(store, 38, 9, 2);
    EXPECT_EQ(word(2, 7), 100); // moved up to the end
    EXPECT_FALSE(store.recalling);
}

TEST_F(EffectHelpers, RecallKindsAndNumbers) {
    unit(1, 41);
    word(1, 5) = 250000;
    // The oversized 250000 serves as a probe: it stays until a call with a matching kind and
    // library number runs the clipping.
    fx::scnRecall(store, 5, 0, 0); // not a recall
    EXPECT_EQ(word(1, 5), 250000);
    fx::pasteFixups(store, 1, 8, 1); // another library
    EXPECT_EQ(word(1, 5), 250000);
    fx::pasteFixups(store, 37, 19, 1);
    EXPECT_EQ(word(1, 5), 131000);
    fx::pasteFixups(store, 1, 9, 7); // a channel beyond the units is left alone
}

TEST_F(EffectHelpers, TempoBaseAndAddOnFixups) {
    unit(0, 7);
    word(0, 0) = 1234;
    store.values[{elem::kEffect, 0, param::kEffect::kEffectBPM}] = 99;
    fx::InitTempoPrmBase(store, 0);
    EXPECT_EQ(store.get(elem::kBackupEffect, 0, param::kBackupEffect::kEffectTempoBasePrm1), 1234);
    EXPECT_EQ(store.get(elem::kBackupEffect, 0, param::kBackupEffect::kEffectTempoBaseBPM), 99);
    for (const auto& w : store.writes)
        EXPECT_EQ(w.mask, fxmask::kNoSend);
    unit(1, 57);
    word(1, 1) = 100;
    word(1, 5) = 250;
    // Word 12 is rebuilt as the sum 100 + 250 = 350, and word 11 takes over word 1.
    fx::reelPairFixup(store, 1);
    EXPECT_EQ(word(1, 12), 350);
    EXPECT_EQ(word(1, 11), 100);
    unit(3, 56);
    word(3, 1) = 136;
    word(3, 21) = 130;
    rate(1);
    fx::tone9Fixup(store, 3);
    EXPECT_EQ(word(3, 1), 124);
    EXPECT_EQ(word(3, 21), 124);
}

// The answer depends on unit and type together: type 41 gives 2 in unit 3 but 0 in unit 0.
TEST_F(EffectHelpers, UsableTypes) {
    struct Case {
        int unit, type, answer;
    } cases[] = {{4, 0, 1},  {1, 18, 2}, {3, 41, 2}, {0, 41, 0},  {0, 43, 1}, {0, 50, 1},
                 {0, 63, 1}, {0, 66, 3}, {0, 68, 1}, {0, 255, 1}, {2, 57, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fx::chkUsableFxType(c.unit, c.type), c.answer) << c.unit << "/" << c.type;
}

} // namespace
