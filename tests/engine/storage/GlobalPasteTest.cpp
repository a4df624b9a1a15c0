/*
 * Pastes selected parts of the current scene into a stored one and checks that its other values
 * stay put. A typical test makes the current scene differ from the target entry, switches on
 * filter items and channels, and then runs Copy followed by Paste. Results are read from the
 * stored entry through Stored, while the current scene serves as the source. Order matters: Copy
 * must come before Paste, and changes to the target must come before those that only the current
 * scene should hold.
 */
#include "CGlobalPaste.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kTarget = 5;
constexpr uint32_t kMask = 0x7ff;

class GlobalPasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        mem().Reset();
        // Start from nothing chosen: the power-on state chooses every item.
        for (uint32_t e :
             {uint32_t(elem::kSetupGlobalPasteFilterIn), uint32_t(elem::kSetupGlobalPasteFilterOut),
              uint32_t(elem::kSetupGlobalPasteChSelIn), uint32_t(elem::kSetupGlobalPasteChSelOut),
              uint32_t(elem::kSetupGlobalPasteChSelOthers)})
            for (uint32_t ch = 0; ch < mem().E(e).GetNumChannels(); ++ch)
                mem().E(e).SetIndParamCore(ch, 0, 0, 0);
        ASSERT_EQ(scenes().Store(0, 0, kTarget, 0, 0), kMemOk);
    }
    BareMemory& mem() { return FirstMemory(); }
    CLibraryBase& scenes() { return mem().Lib(library::kScene); }
    CGlobalPaste& paste() { return *mem().memory().GetGlobalPaste(); }
    // ASSERT only leaves this helper, not the calling test, and needs a void return; that is why
    // Stored, which returns a value, uses EXPECT.
    void Current(uint32_t e, uint32_t ch, uint32_t p, int32_t v) {
        ASSERT_EQ(mem().E(e).SetIndParamCore(ch, p, v, 0), kMemOk);
    }
    void On(uint32_t selection, uint32_t index) { mem().E(selection).SetIndParamCore(index, 0, 1, 0); }
    int32_t Stored(uint32_t e, uint32_t ch, uint32_t p) {
        // Stays in place if the extraction writes nothing, so that failure shows up as an odd
        // number and not as a plausible 0.
        int32_t v = -12345;
        EXPECT_EQ(scenes().ExtractIndParam(kTarget, e, p, ch, &v), kMemOk);
        return v;
    }
    // Writes the value into the target scene, through the current scene and a store.
    void InTarget(uint32_t e, uint32_t ch, uint32_t p, int32_t v) {
        // The old value goes back after the store, which leaves the change in the target alone.
        // The store writes the current scene, so anything set with Current beforehand ends up in
        // the target too.
        const int32_t old = mem().E(e).GetIndParamCore(ch, p);
        Current(e, ch, p, v);
        ASSERT_EQ(scenes().Store(0, 0, kTarget, 0, 0), kMemOk);
        Current(e, ch, p, old);
    }
};

TEST_F(GlobalPasteTest, RefusalsWriteNothing) {
    EXPECT_EQ(paste().Paste(0, kTarget, kMask, 0), kMemNotAvailable); // nothing copied yet
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    EXPECT_TRUE(paste().HasValidData());
    EXPECT_EQ(paste().Paste(4, kTarget, kMask, 0), kMemOutOfRange);
    EXPECT_EQ(paste().Paste(0, scenes().GetReadOnlyMax(), kMask, 0), kMemReadOnly);
    EXPECT_EQ(paste().Paste(0, scenes().GetLibNumMax() + 1, kMask, 0), kMemOutOfRange);
    EXPECT_EQ(paste().Paste(0, kTarget + 1, kMask, 0), kMemNotAvailable); // no data there
    ASSERT_EQ(scenes().SetProtect(kTarget, true, 0, 0), kMemOk);
    EXPECT_EQ(paste().Paste(0, kTarget, kMask, 0), kMemProtected);
}

TEST_F(GlobalPasteTest, OnlyTheChosenItemOfTheChosenChannelArrives) {
    const int32_t fader3 = Stored(elem::kInputFader, 3, 0), fader4 = Stored(elem::kInputFader, 4, 0);
    const int32_t on3 = Stored(elem::kInputOn, 3, 0);
    // Three differences, of which one may arrive: channel 4 tests the channel selection and the on
    // switch of channel 3 tests the item filter.
    Current(elem::kInputFader, 3, 0, fader3 + 100);
    Current(elem::kInputFader, 4, 0, fader4 + 100);
    Current(elem::kInputOn, 3, 0, !on3);
    On(elem::kSetupGlobalPasteFilterIn, 6);
    On(elem::kSetupGlobalPasteChSelIn, 3);
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kIn, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kInputFader, 3, 0), fader3 + 100);
    EXPECT_EQ(Stored(elem::kInputFader, 4, 0), fader4);
    EXPECT_EQ(Stored(elem::kInputOn, 3, 0), on3);
    // The entry stays valid and the current scene is read where it was.
    EXPECT_TRUE(scenes().HasValidData(kTarget, true));
    EXPECT_EQ(mem().E(elem::kInputFader).GetIndParamCore(3, 0), fader3 + 100);
}

TEST_F(GlobalPasteTest, APartnerNotSelectedKeepsItsPairAndLosesTheDynamicsLink) {
    InTarget(elem::kInputDyna1Pair, 4, 0, 1);
    InTarget(elem::kInputDyna1Pair, 5, 0, 1);
    Current(elem::kInputPair, 4, 0, !Stored(elem::kInputPair, 4, 0));
    // Adding 1 modulo 3 gives another mode in the range 0 to 2, for example 2 becomes 0, so a
    // pasted pan mode would be noticed.
    Current(elem::kInputPan, 4, param::kInputPan::kPanMode, (Stored(elem::kInputPan, 4, 0) + 1) % 3);
    Current(elem::kInputDynamics1, 4, 1, Stored(elem::kInputDynamics1, 4, 1) + 1);
    On(elem::kSetupGlobalPasteFilterIn, 0);
    // Channel 4 is pasted without its partner 5. Pair and pan mode therefore stay as the target
    // has them, the dynamics link ends at 0 on both channels, and the dynamics value itself still
    // arrives.
    On(elem::kSetupGlobalPasteChSelIn, 4);
    const int32_t pair = Stored(elem::kInputPair, 4, 0), panMode = Stored(elem::kInputPan, 4, 0);
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kIn, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kInputPair, 4, 0), pair);
    EXPECT_EQ(Stored(elem::kInputPan, 4, param::kInputPan::kPanMode), panMode);
    EXPECT_EQ(Stored(elem::kInputDyna1Pair, 4, 0), 0);
    EXPECT_EQ(Stored(elem::kInputDyna1Pair, 5, 0), 0);
    EXPECT_EQ(Stored(elem::kInputDynamics1, 4, 1), mem().E(elem::kInputDynamics1).GetIndParamCore(4, 1));
}

TEST_F(GlobalPasteTest, SendsToAPairedMixAreEqualised) {
    InTarget(elem::kMixPair, 0, 0, 1);
    InTarget(elem::kMixPair, 1, 0, 1);
    const uint32_t level0 = param::kInputToMix::kMix1Level, level1 = param::kInputToMix::kMix2Level;
    // Unequal sends of 700 and 100 show which side wins: the paired mixes both end at 700, the
    // level for the first.
    Current(elem::kInputToMix, 2, level0, 700);
    Current(elem::kInputToMix, 2, level1, 100);
    On(elem::kSetupGlobalPasteFilterIn, 0);
    On(elem::kSetupGlobalPasteChSelIn, 2);
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kIn, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kInputToMix, 2, level0), 700);
    EXPECT_EQ(Stored(elem::kInputToMix, 2, level1), 700);
}

TEST_F(GlobalPasteTest, ARackPastedWithoutItsPartnerIsUnlinked) {
    for (uint32_t rack : {0u, 1u}) {
        InTarget(elem::kRackMount, rack, 0, 1);
        // Mounted in the current scene too, because the store inside the next InTarget call writes
        // that scene and would otherwise put the earlier mount state back into the target.
        Current(elem::kRackMount, rack, 0, 1);
        InTarget(elem::kGEQ, rack, param::kGEQ::kGEQLink, 1);
    }
    Current(elem::kGEQ, 0, param::kGEQ::kGEQGainL1, Stored(elem::kGEQ, 0, param::kGEQ::kGEQGainL1) + 5);
    Current(elem::kGEQ, 1, param::kGEQ::kGEQGainL1, Stored(elem::kGEQ, 1, param::kGEQ::kGEQGainL1) + 5);
    // Index 8 selects rack 0 and leaves rack 1 out, so rack 0 takes the new gain, rack 1 keeps its
    // own, and the link ends at 0 on both.
    On(elem::kSetupGlobalPasteChSelOthers, 8);
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    const int32_t rack1Gain = Stored(elem::kGEQ, 1, param::kGEQ::kGEQGainL1);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kOthers, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kGEQ, 0, param::kGEQ::kGEQGainL1),
              mem().E(elem::kGEQ).GetIndParamCore(0, param::kGEQ::kGEQGainL1));
    EXPECT_EQ(Stored(elem::kGEQ, 1, param::kGEQ::kGEQGainL1), rack1Gain);
    EXPECT_EQ(Stored(elem::kGEQ, 0, param::kGEQ::kGEQLink), 0);
    EXPECT_EQ(Stored(elem::kGEQ, 1, param::kGEQ::kGEQLink), 0);
}

TEST_F(GlobalPasteTest, HeadAmpsFollowThePatchAndOutputsTheirSelection) {
    // Input channel 0's head amp goes to the head amp that the target patches to channel 0.
    const int32_t gain = Stored(elem::kInputHA, 0, param::kInputHA::kHAGain);
    // The offsets 7 and 9 tell which head amp a gain came from. Head amp 1 is later compared with
    // the gain of head amp 0, so both must be equal after the reset.
    Current(elem::kInputHA, 0, param::kInputHA::kHAGain, gain - 7);
    Current(elem::kInputHA, 1, param::kInputHA::kHAGain, gain - 9);
    Current(elem::kMixFader, 2, 0, Stored(elem::kMixFader, 2, 0) + 50);
    Current(elem::kMixFader, 3, 0, Stored(elem::kMixFader, 3, 0) + 50);
    On(elem::kSetupGlobalPasteFilterIn, 16);
    On(elem::kSetupGlobalPasteChSelIn, 0);
    On(elem::kSetupGlobalPasteFilterOut, 6);
    On(elem::kSetupGlobalPasteChSelOut, 2);
    const int32_t mix3 = Stored(elem::kMixFader, 3, 0);
    ASSERT_EQ(paste().Copy(kMask, 0), kMemOk);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kIn, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kInputHA, 0, param::kInputHA::kHAGain), gain - 7);
    EXPECT_EQ(Stored(elem::kInputHA, 1, param::kInputHA::kHAGain), gain);
    ASSERT_EQ(paste().Paste(CGlobalPaste::kOut, kTarget, kMask, 0), kMemOk);
    EXPECT_EQ(Stored(elem::kMixFader, 2, 0), mem().E(elem::kMixFader).GetIndParamCore(2, 0));
    EXPECT_EQ(Stored(elem::kMixFader, 3, 0), mix3);
}

} // namespace
