/*
 * Tests pairing two neighbouring channels with PairCopy, in copy or reset mode, and undoing it
 * with PairBreak. What happens to a parameter depends on the copy and reset kinds in its
 * descriptor, so PairTables builds small elements that carry the kinds under test. Each test
 * stores start values directly with SetIndParamCore, makes the pair call and then reads the values
 * and the recorded callbacks. The pair callback is expected last, after the parameter changes.
 */
#include "CElement.h"
#include "MemResult.h"
#include "RecordingCallback.h"
#include "SyntheticTables.h"

#include <gtest/gtest.h>

namespace {

// Test slots for parameters the pair kinds reach; the pair, send and bus elements use their names.
constexpr uint32_t kMixProcessing = 80;
constexpr uint32_t kMixDyna = 82;
constexpr uint32_t kInputProcessing = 40;
constexpr uint32_t kInputs = 8;
constexpr uint32_t kMixes = 16;
constexpr uint32_t kMatrices = 8;

// Takes the descriptor by value and returns the changed copy, so a shared one such as bit keeps
// its kinds. A kind of 0 means the parameter takes no part in that mode.
ParamDesc Paired(ParamDesc d, uint8_t copyKind, uint8_t resetKind = 0) {
    d.pairCopy = copyKind;
    d.pairReset = resetKind;
    return d;
}

SyntheticTables PairTables() {
    SyntheticTables t;
    const ParamDesc bit = MakeParam(kKindBit, 0, 1, 0);
    t.Set(elem::kMixPair, kMixes, {bit});
    t.Set(elem::kMatrixPair, kMatrices, {bit});
    t.Set(elem::kInputPair, kInputs, {bit});
    t.Set(elem::kStereoPair, 3, {bit});
    t.Set(elem::kMixBusType, kMixes, {MakeParam(kKindByte, 0, 3, 0)});
    // Two parameters with copy kind 2 and a third without a kind, which serves as the control that
    // must stay untouched.
    t.Set(kMixProcessing, kMixes,
          {Paired(MakeParam(kKindWord, 0, 1000, 0), 2),
           Paired(MakeParam(kKindByte | kKindSigned, -50, 50, 0), 2), MakeParam(kKindByte, 0, 9, 0)});
    // Copy kind 7 does not copy: the parameter becomes 1 on both channels when they are paired and
    // 0 when the pair is broken.
    t.Set(kMixDyna, kMixes, {Paired(bit, 7)});
    // Both have default 50. Reset kind 4 spreads the channels to minimum and maximum, reset kind 3
    // goes back to the default.
    t.Set(kInputProcessing, kInputs,
          {Paired(MakeParam(kKindByte, 0, 100, 50), 0, 4), Paired(MakeParam(kKindByte, 0, 100, 50), 0, 3)});
    // Three leading parameters and then three per matrix, 27 in all. The level of matrix m is at
    // kMatrix1Level + 3 * m and gets the wider range up to 1023.
    std::vector<ParamDesc> sends(3 + 3 * kMatrices, Paired(MakeParam(kKindByte, 0, 9, 0), 2));
    for (uint32_t m = 0; m < kMatrices; ++m)
        sends[param::kMixToMatrix::kMatrix1Level + 3 * m] = Paired(MakeParam(kKindWord, 0, 1023, 0), 2);
    t.Set(elem::kMixToMatrix, kMixes, sends);
    // One pan serves two neighbouring matrices, so 8 matrices need 4 pans.
    t.Set(elem::kMixToMatrixPan, kMixes,
          std::vector<ParamDesc>(kMatrices / 2, MakeParam(kKindByte | kKindSigned, -63, 63, 0)));
    t.Set(elem::kStereoToMatrix, 3, sends);
    t.Set(elem::kStereoToMatrixPan, 3,
          std::vector<ParamDesc>(kMatrices / 2, MakeParam(kKindByte | kKindSigned, -63, 63, 0)));
    t.Set(elem::kInputToMix, kInputs,
          std::vector<ParamDesc>(3 + 3 * kMixes, MakeParam(kKindByte, 0, 100, 0)));
    t.Set(elem::kInputToMixPan, kInputs,
          std::vector<ParamDesc>(kMixes / 2, MakeParam(kKindByte | kKindSigned, -63, 63, 0)));
    t.Set(elem::kInputPan, kInputs,
          {MakeParam(kKindByte, 0, 3, 0), MakeParam(kKindByte | kKindSigned, -63, 63, 0)});
    // The matrices use channels 24 to 31 here, so matrix 0 is channel 24.
    t.Set(elem::kSetupGlobalPasteChSelOut, 32, {bit});
    return t;
}

class PairTest : public ::testing::Test {
protected:
    SyntheticTables tables = PairTables();
    ScratchMemory m{tables};
    // PairCopy and PairBreak take the pair element as an argument, so it does not matter which
    // element they are called on.
    CElement& any = m[0];
};

// Pairing a channel with itself succeeds but does nothing. The errors are 2 with 4, which are not
// neighbours, an element that is not a pair element, and matrix 8, one past the last.
TEST_F(PairTest, ArgumentErrorsWriteNothing) {
    struct Case {
        uint32_t element;
        uint32_t a;
        uint32_t c;
        int16_t result;
    };
    for (const Case& c :
         {Case{elem::kMixPair, 2, 2, kMemOk}, Case{elem::kMixPair, 2, 4, kMemOutOfRange},
          Case{kMixProcessing, 2, 3, kMemOutOfRange}, Case{elem::kMatrixPair, 7, 8, kMemOutOfRange}}) {
        EXPECT_EQ(any.PairCopy(c.element, c.a, c.c, false, kPlaneMaskAll), c.result);
        EXPECT_EQ(any.PairBreak(c.element, c.a, c.c, kPlaneMaskAll), c.result);
    }
    EXPECT_TRUE(RecordedCallbacks().empty());
}

TEST_F(PairTest, CopyModeCopiesTheMixSettingsAndRaisesPairCopyLast) {
    CElement& mix = m[kMixProcessing];
    mix.SetIndParamCore(2, 0, 700, 0);
    mix.SetIndParamCore(2, 1, -20, 0);
    mix.SetIndParamCore(2, 2, 5, 0); // no pair kind: stays
    ASSERT_EQ(any.PairCopy(elem::kMixPair, 2, 3, false, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(mix.GetIndParam(3, 0), 700);
    EXPECT_EQ(mix.GetIndParam(3, 1), -20);
    EXPECT_EQ(mix.GetIndParam(3, 2), 0);
    // Nothing stored a 1 here before, so this comes from copy kind 7 and not from copying channel
    // 2.
    EXPECT_EQ(m[kMixDyna].GetIndParam(2, 0), 1);
    EXPECT_EQ(m[kMixDyna].GetIndParam(3, 0), 1);
    // The pair flag is kept on the first channel only; the second stays 0.
    EXPECT_EQ(m[elem::kMixPair].GetIndParam(2, param::kMixPair::kPair), 1);
    EXPECT_EQ(m[elem::kMixPair].GetIndParam(3, param::kMixPair::kPair), 0);
    ASSERT_FALSE(RecordedCallbacks().empty());
    const auto& last = RecordedCallbacks().back();
    EXPECT_EQ(last.kind, kCallbackPairCopy);
    // The words are the pair element, the first channel, the second channel and the mode, where 0
    // is copy and 1 is reset.
    EXPECT_EQ((std::vector<uint32_t>(last.words, last.words + 4)),
              (std::vector<uint32_t>{elem::kMixPair, 2, 3, 0}));
    EXPECT_TRUE(mix.GetIndParamDirty(3, 0, kPlaneMaskDisplay, false));
}

// With 5 and 6 the first channel gets the maximum 100 and the second the minimum 0. With 2 and 3
// it is the other way round, so an even first channel starts at the minimum.
TEST_F(PairTest, ResetModeGivesMinimumAndMaximumByTheFirstChannel) {
    CElement& in = m[kInputProcessing];
    // Moved off the default so that the reset of parameter 1 can be seen.
    in.SetIndParamCore(5, 1, 9, 0);
    ASSERT_EQ(any.PairCopy(elem::kInputPair, 5, 6, true, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(in.GetIndParam(5, 0), 100);
    EXPECT_EQ(in.GetIndParam(6, 0), 0);
    EXPECT_EQ(in.GetIndParam(5, 1), 50); // reset kind 3: the table default
    EXPECT_EQ(RecordedCallbacks().back().words[3], 1u);
    ASSERT_EQ(any.PairCopy(elem::kInputPair, 2, 3, true, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(in.GetIndParam(2, 0), 0);
    EXPECT_EQ(in.GetIndParam(3, 0), 100);
}

TEST_F(PairTest, MatrixPairTakesTheLouderLevelOfPairedSources) {
    CElement& sends = m[elem::kMixToMatrix];
    const uint32_t level1 = param::kMixToMatrix::kMatrix1Level;
    const uint32_t level2 = param::kMixToMatrix::kMatrix1Level + 3;
    // Mixes 0 and 1 are already a pair, so their sends to the new matrix pair are levelled
    // together: of 10 and 20 the louder 20 goes to both mixes and both matrices, and the shared
    // pan goes from 30 to the centre.
    m[elem::kMixPair].SetIndParamCore(0, param::kMixPair::kPair, 1, 0);
    sends.SetIndParamCore(0, level1, 10, 0);
    sends.SetIndParamCore(1, level1, 20, 0);
    m[elem::kMixToMatrixPan].SetIndParamCore(0, param::kMixToMatrixPan::kToMatrixPan0102, 30, 0);
    m[elem::kSetupGlobalPasteChSelOut].SetIndParamCore(24, param::kSetupGlobalPasteChSelOut::kGlobalPasteChOn,
                                                       1, 0);
    ASSERT_EQ(any.PairCopy(elem::kMatrixPair, 0, 1, false, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(sends.GetIndParam(0, level1), 20);
    EXPECT_EQ(sends.GetIndParam(0, level2), 20);
    EXPECT_EQ(sends.GetIndParam(1, level2), 20);
    EXPECT_EQ(m[elem::kMixToMatrixPan].GetIndParam(0, param::kMixToMatrixPan::kToMatrixPan0102), 0);
    // The paste selection of matrix 0 (channel 24) is copied to matrix 1 (channel 25).
    EXPECT_EQ(m[elem::kSetupGlobalPasteChSelOut].GetIndParam(
                  25, param::kSetupGlobalPasteChSelOut::kGlobalPasteChOn),
              1);
    EXPECT_EQ(m[elem::kMatrixPair].GetIndParam(0, param::kMatrixPair::kPair), 1);
}

TEST_F(PairTest, BreakingAMixPairClearsItsPairedParameters) {
    ASSERT_EQ(any.PairCopy(elem::kMixPair, 2, 3, false, kPlaneMaskAll), kMemOk);
    // Forgets the callbacks of the pairing, so that the last one must come from the break.
    RecordedCallbacks().clear();
    ASSERT_EQ(any.PairBreak(elem::kMixPair, 2, 3, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(m[kMixDyna].GetIndParam(2, 0), 0);
    EXPECT_EQ(m[kMixDyna].GetIndParam(3, 0), 0);
    EXPECT_EQ(m[elem::kMixPair].GetIndParam(2, param::kMixPair::kPair), 0);
    const auto& last = RecordedCallbacks().back();
    EXPECT_EQ(last.kind, kCallbackPairBreak);
    EXPECT_EQ((std::vector<uint32_t>(last.words, last.words + 4)),
              (std::vector<uint32_t>{elem::kMixPair, 2, 3, 0}));
}

TEST_F(PairTest, ResetOfAMixPairSwitchesOffSendsToABusWithoutSends) {
    // Bus type 2 on the first mix of the pair is what makes the reset switch the sends off. The
    // type is stored only on mix 4, yet the sends to mix 5 go off as well.
    m[elem::kMixBusType].SetIndParamCore(4, param::kMixBusType::kBusType, 2, 0);
    CElement& toMix = m[elem::kInputToMix];
    for (uint32_t in = 0; in < kInputs; ++in) {
        // Three parameters per mix, so the switch for mix 4 is 12 places after that of mix 1. All
        // inputs start at 1, so each 0 below was written by the reset.
        toMix.SetIndParamCore(in, param::kInputToMix::kMix1On + 3 * 4, 1, 0);
        toMix.SetIndParamCore(in, param::kInputToMix::kMix1On + 3 * 5, 1, 0);
    }
    ASSERT_EQ(any.PairCopy(elem::kMixPair, 4, 5, true, kPlaneMaskAll), kMemOk);
    for (uint32_t in = 0; in < kInputs; ++in) {
        EXPECT_EQ(toMix.GetIndParam(in, param::kInputToMix::kMix1On + 3 * 4), 0);
        EXPECT_EQ(toMix.GetIndParam(in, param::kInputToMix::kMix1On + 3 * 5), 0);
    }
}

TEST_F(PairTest, PairElementOfAParameterFollowsItsCopyKind) {
    // A value no answer uses, to show that the output is written even on failure, when it becomes
    // 0.
    uint32_t element = 99;
    EXPECT_EQ(m[kMixProcessing].GetIndPairElement(0, &element), kMemOk);
    EXPECT_EQ(element, elem::kMixPair);
    EXPECT_EQ(m[kMixDyna].GetIndPairElement(0, &element), kMemNotAvailable);
    EXPECT_EQ(element, 0u);
    EXPECT_TRUE(m[kMixProcessing].GetHasPairParam());
    EXPECT_FALSE(m[elem::kMixBusType].GetHasPairParam());
}

} // namespace
