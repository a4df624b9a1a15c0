// Input writes spread to link groups, sends on bus pairs and bus types, pan links, mix minus and link masks.
#include "RelatedFixture.h"

namespace {

namespace p = param;

constexpr uint32_t kSelectorBits = p::kGroupSelectorMask::kSelectorMask;
constexpr uint32_t kSendBits = p::kGroupSelectorMask::kMixMatrixSelectorMask;
// Bits 0 to 27. In the selector rows, mixes 6 and 7 own bits 10 and 11, which is why those rows
// mask with 3 << 10 for the pair and 1 << 11 for mix 7 alone.
constexpr int32_t kAllSends = 0x0FFFFFFF;

// Channels 0 and 1 in link group 1 with every attribute linked.
std::vector<Preset> Linked(std::vector<Preset> more = {}) {
    // Both channels need the same non-zero group number; a single member would have nobody to pass
    // its writes to.
    std::vector<Preset> v{{elem::kGroupID_Input, 0, 0, 1}, {elem::kGroupID_Input, 1, 0, 1}};
    // The case's own presets go behind the group numbers in the order given. With an empty list
    // the result is just the two memberships.
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

// Rows have the same shape as in the selection table. A linked fader moves by the difference: 823
// to 1023 is +200, so the member goes from 623 to 823. In MixSend the first number is the bus, and
// the second picks the send's switch (0) or its level (2). Two rows expect kMemSameParam although
// they change other values: mix minus and EQ flat act as triggers, do their work on the sends or
// the EQ, and still read 0 afterwards. With mix minus, input 5 ends at level 0 while input 6 gets
// 823.
const RelatedCase kSendCases[] = {
    {"LinkedFaderMovesRelatively",
     Linked({{elem::kInputFader, 0, 0, 823},
             {elem::kInputFader, 1, 0, 623},
             {elem::kRP_Input_Fader, 0, 0, 823},
             {elem::kRP_Input_Fader, 1, 0, 623}}),
     elem::kInputFader,
     0,
     0,
     1023,
     kMemOk,
     {{elem::kBackupInputFader, 0, 0, 1023},
      {elem::kInputFader, 1, 0, 823},
      {elem::kBackupInputFader, 1, 0, 823}}},
    {"OnSwitchFollowsWithBit16",
     Linked({{elem::kInputOn, 0, 0, 1}, {elem::kInputOn, 1, 0, 1}}),
     elem::kInputOn,
     0,
     0,
     0,
     kMemOk,
     {{elem::kInputOn, 1, 0, 0}, {elem::kBackupActiveInputOn, 0, 0, 0}}},
    {"OnSwitchStaysWithoutBit16",
     Linked({{elem::kInputOn, 0, 0, 1},
             {elem::kInputOn, 1, 0, 1},
             {elem::kGroupSelectorMask, 0, kSelectorBits, 511 & ~16}}),
     elem::kInputOn,
     0,
     0,
     0,
     kMemOk,
     {{elem::kInputOn, 1, 0, 1}}},
    {"UnlinkedFaderKeepsBackupCopy",
     {},
     elem::kInputFader,
     7,
     0,
     400,
     kMemOk,
     {{elem::kBackupInputFader, 7, 0, 400}}},
    {"FixedBusPairSendsLevel823OnBothBuses",
     {{elem::kMixBusType, 2, 0, 2},
      {elem::kMixBusType, 3, 0, 2},
      {elem::kMixPair, 2, 0, 1},
      {elem::kMixPair, 3, 0, 1}},
     elem::kInputToMix,
     0,
     MixSend(2, 2),
     823,
     kMemOk,
     {{elem::kInputToMix, 0, MixSend(2, 2), 823}, {elem::kInputToMix, 0, MixSend(3, 2), 823}}},
    {"PairedBusSendOnGoesToPartner",
     {{elem::kMixPair, 6, 0, 1}, {elem::kMixPair, 7, 0, 1}},
     elem::kInputToMix,
     4,
     MixSend(7, 0),
     1,
     kMemOk,
     {{elem::kInputToMix, 4, MixSend(6, 0), 1}, {elem::kInputToMix, 4, MixSend(7, 0), 1}}},
    {"PanTowardsLinkedPairMovesLinkedPansOnly",
     {{elem::kMixPair, 0, 0, 1},
      {elem::kMixPair, 1, 0, 1},
      {elem::kMixFromInPanLink, 0, 0, 1},
      {elem::kMixPair, 2, 0, 1},
      {elem::kMixPair, 3, 0, 1},
      {elem::kMixFromInPanLink, 2, 0, 1},
      {elem::kMixPair, 4, 0, 1},
      {elem::kMixPair, 5, 0, 1}},
     elem::kInputToMixPan,
     0,
     0,
     30,
     kMemOk,
     {{elem::kInputToMixPan, 0, 1, 30},
      {elem::kInputToMixPan, 0, 2, 0},
      {elem::kInputPan, 0, p::kInputPan::kChannelPan, 30}}},
    {"PanTowardsUnlinkedPairAlone",
     {{elem::kMixPair, 0, 0, 1},
      {elem::kMixPair, 1, 0, 1},
      {elem::kMixPair, 2, 0, 1},
      {elem::kMixPair, 3, 0, 1},
      {elem::kMixFromInPanLink, 2, 0, 1}},
     elem::kInputToMixPan,
     0,
     0,
     30,
     kMemOk,
     {{elem::kInputToMixPan, 0, 1, 0}, {elem::kInputPan, 0, p::kInputPan::kChannelPan, 0}}},
    {"ChannelPanDrivesLinkedPairPan",
     {{elem::kMatrixPair, 2, 0, 1}, {elem::kMatrixPair, 3, 0, 1}, {elem::kMatrixFromInPanLink, 2, 0, 1}},
     elem::kInputPan,
     9,
     p::kInputPan::kChannelPan,
     -20,
     kMemOk,
     {{elem::kInputToMatrixPan, 9, 1, -20},
      {elem::kBackupInputPan, 9, p::kBackupInputPan::kChannelPan, -20}}},
    {"PanLinkOnCopiesChannelPans",
     {{elem::kInputPan, 11, p::kInputPan::kChannelPan, 17}},
     elem::kMixFromInPanLink,
     8,
     0,
     1,
     kMemOk,
     {{elem::kMixFromInPanLink, 9, 0, 1}, {elem::kInputToMixPan, 11, 4, 17}}},
    {"BusTypeFixedSetsEverySend",
     {{elem::kInputToMix, 20, MixSend(9, 0), 1}},
     elem::kMixBusType,
     8,
     0,
     2,
     kMemOk,
     {{elem::kMixBusType, 9, 0, 2},
      {elem::kInputToMix, 20, MixSend(9, 0), 0},
      {elem::kInputToMix, 20, MixSend(8, 2), 823}}},
    {"BusTypeLeavingFixedRestoresSends",
     {{elem::kMixBusType, 8, 0, 2},
      {elem::kMixBusType, 9, 0, 2},
      {elem::kInputToMix, 20, MixSend(9, 2), 823}},
     elem::kMixBusType,
     8,
     0,
     1,
     kMemOk,
     {{elem::kInputToMix, 20, MixSend(9, 0), 1}, {elem::kInputToMix, 20, MixSend(9, 2), 0}}},
    {"MixMinusNeverStaysOn",
     {{elem::kBackupMixMinus, 0, p::kBackupMixMinus::kMixChannel, 2},
      {elem::kBackupMixMinus, 0, p::kBackupMixMinus::kInputChannel, 5}},
     elem::kBackupMixMinus,
     0,
     p::kBackupMixMinus::kDoMixMinus,
     1,
     kMemSameParam,
     {{elem::kBackupMixMinus, 0, p::kBackupMixMinus::kDoMixMinus, 0},
      {elem::kInputToMix, 5, MixSend(2, 2), 0},
      {elem::kInputToMix, 5, MixSend(2, 0), 1},
      {elem::kInputToMix, 6, MixSend(2, 2), 823},
      {elem::kInputToMix, 6, MixSend(2, 0), 1}}},
    {"PairedMixSelectorBitSetsPartner",
     {{elem::kMixPair, 6, 0, 1},
      {elem::kMixPair, 7, 0, 1},
      {elem::kGroupSelectorMask, 0, kSendBits, kAllSends & ~(3 << 10)}},
     elem::kGroupSelectorMask,
     0,
     kSendBits,
     kAllSends & ~(1 << 11),
     kMemOk,
     {{elem::kGroupSelectorMask, 0, kSendBits, kAllSends}}},
    {"UnpairedMixSelectorBitAlone",
     {{elem::kGroupSelectorMask, 0, kSendBits, kAllSends & ~(3 << 10)}},
     elem::kGroupSelectorMask,
     0,
     kSendBits,
     kAllSends & ~(1 << 11),
     kMemOk,
     {{elem::kGroupSelectorMask, 0, kSendBits, kAllSends & ~(1 << 11)}}},
    {"InputLCRDrivesIndicator",
     {},
     elem::kInputLCR,
     3,
     p::kInputLCR::kLCROn,
     1,
     kMemOk,
     {{elem::kBackupIndicator, 0, 0, 1}}},
    {"InputLCRIndicatorStaysWhileAnotherIsOn",
     {{elem::kInputLCR, 3, p::kInputLCR::kLCROn, 1},
      {elem::kInputLCR, 4, p::kInputLCR::kLCROn, 1},
      {elem::kBackupIndicator, 0, 0, 1}},
     elem::kInputLCR,
     3,
     p::kInputLCR::kLCROn,
     0,
     kMemOk,
     {{elem::kBackupIndicator, 0, 0, 1}}},
    {"InputEQFlatClearsAndRefuses",
     {{elem::kInputEQ, 4, p::kInputEQ::kEQ3G, 50}, {elem::kInputHPF, 4, p::kInputHPF::kEQHPFOn, 1}},
     elem::kInputEQ,
     4,
     p::kInputEQ::kEQFlat,
     1,
     kMemSameParam,
     {{elem::kInputEQ, 4, p::kInputEQ::kEQFlat, 0},
      {elem::kInputEQ, 4, p::kInputEQ::kEQ3G, 0},
      {elem::kInputHPF, 4, p::kInputHPF::kEQHPFOn, 0}}},
    {"GateTypeEndsKeyInCue",
     {{elem::kSetupCueKeyIn, 6, 0, 1}},
     elem::kInputDynamics1,
     6,
     p::kInputDynamics1::kDynaType,
     2,
     kMemOk,
     {{elem::kSetupCueKeyIn, 6, 0, 0}}},
};

// Kept apart from the selection suite so that each body runs only with its own rows. Both
// instantiations can use the prefix Related because the suite names differ.
class SendCaseTest : public RelatedCaseTest {};

TEST_P(SendCaseTest, Sends) {
    // A row's expected result may be a refusal code; Run is given it together with the values, so
    // a refused write still has its effects compared.
    Run(GetParam());
}

// ValuesIn turns each table row into a test of its own, so one failing row does not stop the
// others.
INSTANTIATE_TEST_SUITE_P(Related, SendCaseTest, ::testing::ValuesIn(kSendCases), CaseName);

// The first table row moves the fader to the top of its range; this one stops in between, where
// following by difference and copying the value are easy to tell apart.
TEST_F(RelatedTest, LinkedFaderIsNotCopiedAbsolutely) {
    // The members start 200 steps apart. The kRP_Input_Fader values are set equal to the faders,
    // as in the table row.
    Apply(Linked({{elem::kInputFader, 0, 0, 823},
                  {elem::kInputFader, 1, 0, 623},
                  {elem::kRP_Input_Fader, 0, 0, 823},
                  {elem::kRP_Input_Fader, 1, 0, 623}}));
    // A move of 77 steps up, from 823 to 900.
    ASSERT_EQ(Write(elem::kInputFader, 0, 0, 900), kMemOk);
    // Only a range is checked, not the exact step: the test fixes the direction and the kind of
    // movement and leaves the rounding open.
    const int32_t member = Raw(elem::kInputFader, 1, 0);
    // Fails if the member did not follow at all and still stands at 623.
    EXPECT_GT(member, 623);
    // Fails if the member was given the written value itself.
    EXPECT_LT(member, 900);
}

// A mask that links more copies the group's words onto its members, marked in the planes of the
// write that asked for it: from the console, not in the one of what goes back to it.
TEST_F(RelatedTest, SendsMaskCopiesInTheWritesPlanes) {
    // The mask starts at 0, so the two channels of the group can hold different send levels, 823
    // and 0, until the mask links them.
    Apply(Linked({{elem::kGroupSelectorMask, 0, kSendBits, 0},
                  {elem::kInputToMix, 0, MixSend(0, 2), 823},
                  {elem::kInputToMix, 1, MixSend(0, 2), 0}}));
    // The element is called directly because the plane mask is what is being tested; the Write
    // helper of RulesTest passes kPlaneMaskAll and would hide which planes the copies use.
    ASSERT_EQ(Element(elem::kGroupSelectorMask)
                  .SetIndParamAndDirty(0, kSendBits, kAllSends, kConsoleMask, kConsoleSource),
              kMemOk);
    // Only the mask was written, so the 823 on channel 1 can only have come from the copy of
    // channel 0's send.
    EXPECT_EQ(Raw(elem::kInputToMix, 1, MixSend(0, 2)), 823);
    EXPECT_TRUE(Dirty(elem::kInputToMix, 1, MixSend(0, 2), kConsoleMask));
    // The complement is cut to the low eleven bits, 0 to 10, so the question covers just those
    // planes and not the unused upper bits of the word.
    EXPECT_FALSE(Dirty(elem::kInputToMix, 1, MixSend(0, 2), ~kConsoleMask & 0x7ffu));
}

} // namespace
