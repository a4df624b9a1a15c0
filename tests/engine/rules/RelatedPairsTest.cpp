// Pairs switched on and off, output settings that stay equal between partners, gangs, balance, DCA counts,
// fader cue release and tracking offsets.
#include "MemCallback.h"
#include "RecordingCallback.h"
#include "RelatedFixture.h"

#include <map>
#include <tuple>

namespace {

namespace p = param;

// Each matrix takes three consecutive parameters, so matrix 2 with kind 2 lies 8 above kMatrix1On
// and matrix 3 with kind 0 lies 9 above it. The table also uses these numbers for kInputToMatrix
// and kStereoToMatrix, and so relies on those elements laying out their sends in the same way.
uint32_t MatrixSend(uint32_t matrix, uint32_t kind) {
    return p::kMixToMatrix::kMatrix1On + 3 * matrix + kind;
}

// Ganged values move by the same step, cut to what the partner can still do. Attenuator 4 is sent
// from 0 to -100, but partner 5 at -900 stops at -960, so both move by -60. Balance partners move
// in opposite directions: 4 is sent to 10, partner 5 at -60 stops at -63, so 4 stops at 3.
// Switching a mix pair on copies in two directions: the fader follows the written channel, 5 to 4,
// while the sends go from the even channel to the odd one, 4 to 5. DCA counts add up over output
// kinds: one stereo and one matrix channel give 2.
const RelatedCase kPairCases[] = {
    {"MixPairOnCopiesWrittenChannelButSendsEvenToOdd",
     {{elem::kMixFader, 5, 0, 700},
      {elem::kMixFader, 4, 0, 100},
      {elem::kInputToMix, 0, MixSend(4, 2), 500},
      {elem::kInputToMix, 0, MixSend(5, 2), 10},
      {elem::kMixToMatrix, 4, MatrixSend(0, 0), 1},
      {elem::kMixToMatrix, 5, MatrixSend(0, 0), 0}},
     elem::kMixPair,
     5,
     p::kMixPair::kPair,
     1,
     kMemOk,
     {{elem::kMixFader, 4, 0, 700},
      {elem::kInputToMix, 0, MixSend(5, 2), 500},
      {elem::kMixToMatrix, 5, MatrixSend(0, 0), 1},
      {elem::kMixPair, 4, 0, 1},
      {elem::kMixAttenuator, 4, p::kMixAttenuator::kAttGang, 1},
      {elem::kMixAttenuator, 5, p::kMixAttenuator::kAttGang, 1}}},
    {"MixPairOffResetsPansAndGang",
     {{elem::kMixPair, 2, 0, 1},
      {elem::kMixPair, 3, 0, 1},
      {elem::kInputToMixPan, 7, 1, 20},
      {elem::kMixBalance, 3, 0, 9},
      {elem::kMixAttenuator, 3, p::kMixAttenuator::kAttGang, 1}},
     elem::kMixPair,
     2,
     p::kMixPair::kPair,
     0,
     kMemOk,
     {{elem::kMixPair, 3, 0, 0},
      {elem::kInputToMixPan, 7, 1, 0},
      {elem::kMixBalance, 3, 0, 0},
      {elem::kMixAttenuator, 3, p::kMixAttenuator::kAttGang, 0}}},
    {"DifferingCuesAlignedAfterBothSwitches",
     {{elem::kSetupCueMix, 4, 0, 1}, {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 6}},
     elem::kMixPair,
     4,
     p::kMixPair::kPair,
     1,
     kMemOk,
     {{elem::kMixPair, 5, 0, 1},
      {elem::kSetupCueMix, 4, 0, 1},
      {elem::kSetupCueMix, 5, 0, 1},
      {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 6}}},
    {"MatrixPairOnCopiesSendsOfEveryKind",
     {{elem::kInputToMatrix, 9, MatrixSend(2, 2), 300}, {elem::kStereoToMatrix, 0, MatrixSend(2, 0), 1}},
     elem::kMatrixPair,
     2,
     p::kMatrixPair::kPair,
     1,
     kMemOk,
     {{elem::kMatrixPair, 3, 0, 1},
      {elem::kInputToMatrix, 9, MatrixSend(3, 2), 300},
      {elem::kStereoToMatrix, 0, MatrixSend(3, 0), 1}}},
    {"MixEQFlatRefusedWithGainsAndFiltersCleared",
     {{elem::kMixEQ, 2, p::kMixEQ::kEQ1G, 30},
      {elem::kMixEQ, 2, p::kMixEQ::kEQ4G, -30},
      {elem::kMixEQ, 2, p::kMixEQ::kEQ1HPFOn, 1}},
     elem::kMixEQ,
     2,
     p::kMixEQ::kEQFlat,
     1,
     kMemSameParam,
     {{elem::kMixEQ, 2, p::kMixEQ::kEQFlat, 0},
      {elem::kMixEQ, 2, p::kMixEQ::kEQ1G, 0},
      {elem::kMixEQ, 2, p::kMixEQ::kEQ4G, 0},
      {elem::kMixEQ, 2, p::kMixEQ::kEQ1HPFOn, 0}}},
    {"GangMode1StopsAtPartnerLimit",
     {{elem::kMixAttenuator, 4, p::kMixAttenuator::kAttGang, 1},
      {elem::kMixAttenuator, 5, p::kMixAttenuator::kAtt, -900}},
     elem::kMixAttenuator,
     4,
     p::kMixAttenuator::kAtt,
     -100,
     kMemOk,
     {{elem::kMixAttenuator, 4, p::kMixAttenuator::kAtt, -60},
      {elem::kMixAttenuator, 5, p::kMixAttenuator::kAtt, -960}}},
    {"UngangedAttenuatorAlone",
     {{elem::kMixAttenuator, 5, p::kMixAttenuator::kAtt, -50}},
     elem::kMixAttenuator,
     4,
     p::kMixAttenuator::kAtt,
     -100,
     kMemOk,
     {{elem::kMixAttenuator, 4, p::kMixAttenuator::kAtt, -100},
      {elem::kMixAttenuator, 5, p::kMixAttenuator::kAtt, -50}}},
    {"GangSwitchFollowsPartner",
     {},
     elem::kStereoAttenuator,
     0,
     p::kStereoAttenuator::kAttGang,
     1,
     kMemOk,
     {{elem::kStereoAttenuator, 1, p::kStereoAttenuator::kAttGang, 1}}},
    {"BalanceCutAtPartnerLimit",
     {{elem::kMixPair, 4, 0, 1}, {elem::kMixPair, 5, 0, 1}, {elem::kMixBalance, 5, 0, -60}},
     elem::kMixBalance,
     4,
     0,
     10,
     kMemOk,
     {{elem::kMixBalance, 4, 0, 3}, {elem::kMixBalance, 5, 0, -63}}},
    {"DCASwitchOnPairCountsPartner",
     {{elem::kMixPair, 4, 0, 1}, {elem::kMixPair, 5, 0, 1}},
     elem::kMixDCA,
     4,
     p::kMixDCA::kDCAAssign3,
     1,
     kMemOk,
     {{elem::kMixDCA, 5, p::kMixDCA::kDCAAssign3, 1},
      {elem::kDCAAssignNum, 2, p::kDCAAssignNum::kDCAAssignOut, 2}}},
    {"DCACountAddsOtherOutputKinds",
     {{elem::kStereoDCA, 2, p::kStereoDCA::kDCAAssign1, 1}},
     elem::kMatrixDCA,
     0,
     p::kMatrixDCA::kDCAAssign1,
     1,
     kMemOk,
     {{elem::kDCAAssignNum, 0, p::kDCAAssignNum::kDCAAssignOut, 2}}},
    {"FaderCueReleaseOnRaise",
     {{elem::kSetupCue, 0, p::kSetupCue::kFaderCueRelease, 1},
      {elem::kSetupCueMix, 3, 0, 1},
      {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 6}},
     elem::kMixFader,
     3,
     0,
     500,
     kMemOk,
     {{elem::kSetupCueMix, 3, 0, 0}, {elem::kBackupMixFader, 3, 0, 500}}},
    {"TrackingOffsetCappedUp",
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOn, 1},
      {elem::kBackupTrackingMixFader, 2, 0, 1}},
     elem::kMixFader,
     2,
     0,
     1023,
     kMemOk,
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOffset, 150}}},
    {"TrackingOffsetCappedDownAtFaderClosed",
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOn, 1},
      {elem::kBackupTrackingMixFader, 2, 0, 1023},
      {elem::kMixFader, 2, 0, 823}},
     elem::kMixFader,
     2,
     0,
     0,
     kMemOk,
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOffset, -150}}},
    {"TrackingOffsetLockedKeepsOffset",
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOn, 1},
      {elem::kSetupTrackingRecallMaster, 0, p::kSetupTrackingRecallMaster::kTrackingOffsetLock, 1},
      {elem::kBackupTrackingMixFader, 2, 0, 1}},
     elem::kMixFader,
     2,
     0,
     1023,
     kMemOk,
     {{elem::kSetupTrackingRecallMix, 2, p::kSetupTrackingRecallMix::kTrackingOffset, 0}}},
    {"OutputDynamicsTypeResetsPairedDynamics",
     {{elem::kMatrixPair, 0, 0, 1},
      {elem::kMatrixPair, 1, 0, 1},
      {elem::kMatrixDynamics, 1, p::kMatrixDynamics::kDynaKeyIn, 3}},
     elem::kMatrixDynamics,
     0,
     p::kMatrixDynamics::kDynaType,
     4,
     kMemOk,
     {{elem::kMatrixDynamics, 1, p::kMatrixDynamics::kDynaType, 4},
      {elem::kMatrixDynamics, 1, p::kMatrixDynamics::kDynaKeyIn, 3}}},
    {"StereoInputSelectionPartnerAlways",
     {},
     elem::kBackupSelBitIn,
     50,
     0,
     1,
     kMemOk,
     {{elem::kBackupSelBitIn, 51, 0, 1}}},
};

// Keeps kPairCases to the Pairs body alone, as the other two tables have their own types.
class PairCaseTest : public RelatedCaseTest {};

TEST_P(PairCaseTest, Pairs) {
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Related, PairCaseTest, ::testing::ValuesIn(kPairCases), CaseName);

TEST_F(RelatedTest, MixEQFlatMarksDisplayAndConsolePlanes) {
    // A gain that is not 0 gives the flat command something to clear.
    SetRaw(elem::kMixEQ, 2, p::kMixEQ::kEQ2G, 40);
    // The command is refused and its switch stays 0, so the result alone does not tell the caller
    // that there is news to pass on. The test pins down that the switch is marked dirty all the
    // same, for the display plane and for the peer plane.
    ASSERT_EQ(Write(elem::kMixEQ, 2, p::kMixEQ::kEQFlat, 1), kMemSameParam);
    EXPECT_TRUE(Dirty(elem::kMixEQ, 2, p::kMixEQ::kEQFlat, kPlaneMaskDisplay));
    EXPECT_TRUE(Dirty(elem::kMixEQ, 2, p::kMixEQ::kEQFlat, kPlaneMaskPeer));
}

// The cue engine runs for the partner only once both pair switches are stored, so it sees a pair.
TEST_F(RelatedTest, DifferingCuesAreAlignedAfterBothPairSwitches) {
    // Mix 4 is cued and its partner 5 is not, with mixes as the active kind. Pairing them
    // therefore leaves a difference that the cue engine has to settle.
    SetRaw(elem::kSetupCueMix, 4, 0, 1);
    SetRaw(elem::kSetupCue, 0, p::kSetupCue::kCueActive, 6);
    ASSERT_EQ(Write(elem::kMixPair, 4, p::kMixPair::kPair, 1), kMemOk);
    // The final values would be the same whichever step came first, so the order is read from the
    // recorded store callbacks, fetched once the write has finished.
    const auto stored = RecordedOfKind(kCallbackParamStored);
    // Gives the position of the first store to an element and channel, matched on words 1 and 3 of
    // the record. If there is none it returns the list's size, one past the last valid position.
    auto firstOf = [&](uint32_t element, uint32_t channel) {
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (stored[i].words[1] == element && stored[i].words[3] == channel)
                return i;
        return stored.size();
    };
    const std::size_t partnerSwitch = firstOf(elem::kMixPair, 5);
    const std::size_t indicator = firstOf(elem::kBackupIndicator, 3);
    // Both positions must be checked against the size before they are compared. If the indicator
    // had not been stored at all, its position would equal the size and the order check below
    // would pass without proving anything.
    ASSERT_LT(partnerSwitch, stored.size());
    ASSERT_LT(indicator, stored.size()) << "the cue engine did not run";
    // The partner's switch has to be stored before the mix indicator. With the order reversed, the
    // cue engine would still see mix 5 as unpaired and would not align its cue.
    EXPECT_LT(partnerSwitch, indicator);
    EXPECT_EQ(Raw(elem::kBackupIndicator, 3, 0), 1);
}

TEST_F(RelatedTest, MixOnRefreshesActiveOnOfBothPartners) {
    SetRaw(elem::kMixPair, 6, 0, 1);
    SetRaw(elem::kMixPair, 7, 0, 1);
    SetRaw(elem::kMixOn, 6, 0, 1);
    SetRaw(elem::kMixOn, 7, 0, 1);
    // The active states start at 1 for both partners, so a 0 afterwards can only come from the
    // write. Only mix 6 is written; mix 7 has to follow through the pair.
    SetRaw(elem::kBackupActiveMixOn, 6, 0, 1);
    SetRaw(elem::kBackupActiveMixOn, 7, 0, 1);
    ASSERT_EQ(Write(elem::kMixOn, 6, 0, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kBackupActiveMixOn, 6, 0), 0);
    EXPECT_EQ(Raw(elem::kBackupActiveMixOn, 7, 0), 0);
}

// Every stored value of the memory, by element, channel and parameter.
using StoredImage = std::map<std::tuple<uint32_t, uint32_t, uint32_t>, int32_t>;

// The parameter is true for a run on an old image, with the pair switches at 0, and false for a
// run on the factory state.
class StereoBalanceTest : public RelatedTest, public ::testing::WithParamInterface<bool> {
protected:
    // Takes a snapshot of the whole memory, keyed by address, so that two snapshots can be
    // compared value by value and a change in an unexpected place shows up.
    StoredImage Image() {
        StoredImage image;
        for (uint32_t e = 0; e < Memory().GetNumElements(); ++e) {
            CElement* element = Memory().GetElement(e);
            // An index may have no element, and an element without storage has no values to read.
            // The null test must come first because the second test calls through the pointer.
            if (element == nullptr || !element->HasStorage())
                continue;
            for (uint32_t ch = 0; ch < element->GetNumChannels(); ++ch)
                for (uint32_t prm = 0; prm < element->GetNumParams(); ++prm)
                    image[{e, ch, prm}] = element->GetIndParamCore(ch, prm);
        }
        return image;
    }
};

// The factory memory pairs the stereo bus; an image stored before it did holds the pair switch at 0.
// Either way a balance write moves both sides of the bus and nothing else.
TEST_P(StereoBalanceTest, MovesBothSidesOfTheStereoBusAndNothingElse) {
    const bool oldImage = GetParam();
    // Checked in both runs, before the old image is imitated, since the factory pairing is part of
    // what the test promises.
    EXPECT_EQ(Raw(elem::kStereoPair, 0, p::kStereoPair::kPair), 1);
    EXPECT_EQ(Raw(elem::kStereoPair, 1, p::kStereoPair::kPair), 1);
    EXPECT_EQ(Raw(elem::kStereoPair, 2, p::kStereoPair::kPair), 0) << "the mono bus stands alone";
    if (oldImage)
        for (uint32_t ch : {0u, 1u})
            SetRaw(elem::kStereoPair, ch, p::kStereoPair::kPair, 0);
    // Taken after the switches are changed, so that the preset does not count as an effect of the
    // balance writes.
    const StoredImage before = Image();
    // The two writes test both directions with one final state. From centre, -20 on side 1 takes
    // side 0 to 20. Writing 30 to side 0 is then a step of 10, which takes side 1 from -20 to -30.
    // Had side 0 stayed at 0, the step would have been 30 and side 1 would end at -50.
    ASSERT_EQ(Write(elem::kStereoBalance, 1, p::kStereoBalance::kBalance, -20), kMemOk);
    ASSERT_EQ(Write(elem::kStereoBalance, 0, p::kStereoBalance::kBalance, 30), kMemOk);
    // The mono bus has no partner to balance against, so the write is out of range. The comparison
    // below also shows that it stored nothing.
    EXPECT_EQ(Write(elem::kStereoBalance, 2, p::kStereoBalance::kBalance, 5), kMemOutOfRange);
    // Starts from the earlier snapshot and changes only the addresses that may differ; the rest
    // must come out as it was.
    StoredImage expected = before;
    expected[{elem::kStereoBalance, 0, p::kStereoBalance::kBalance}] = 30;
    expected[{elem::kStereoBalance, 1, p::kStereoBalance::kBalance}] = -30;
    // The current scene is marked edited, as by any scene parameter.
    expected[{elem::kBackupLibrary, 0, p::kBackupLibrary::kLibEditFlag}] = 1;
    const StoredImage after = Image();
    // With at(), an address that the earlier snapshot lacks throws an exception, where operator[]
    // would quietly insert a 0 and compare against that.
    for (const auto& [address, value] : after)
        EXPECT_EQ(value, expected.at(address)) << "element " << std::get<0>(address) << " channel "
                                               << std::get<1>(address) << " parameter " << std::get<2>(address);
}

// Bool() supplies false and true. The lambda names the runs, so a failure tells which starting
// state it belongs to rather than giving a bare index.
INSTANTIATE_TEST_SUITE_P(FactoryAndOldImage, StereoBalanceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OldPairSwitch") : std::string("Factory");
                         });

} // namespace
