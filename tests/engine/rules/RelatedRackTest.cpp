// Rack units, graphic equalisers, insert patches, the external converter and MIDI ports.
#include "RelatedFixture.h"

namespace {

namespace p = param;
namespace pg = param::kGEQ;
// Patch number of the left output of rack unit 0. In the rows below each unit has two consecutive
// numbers, left then right: unit 2 uses 105 + 4 and 105 + 5, and the right output of unit 1 is 105
// + 3.
constexpr int32_t kRackOut0L = 105;

// Insert outputs count up from 127 for mixes and from 143 for matrices, so 130 is mix 3 and 143 +
// 2 is matrix 2; 0 means unpatched. Input patches count from 1 and head amps from 0: patch 5
// reaches head amp 4. Ganged converter gains share one step: 60 is sent to 70, but the partner at
// 70 stops at 72, so both move by 2. Dates count from 0: day 30 is the 31st and month 1 is
// February, so with year 23, no leap year, the day is held to 27, the 28th.
const RelatedCase kRackCases[] = {
    {"RemountingFlexAsGraphicResetsAndUnpatches",
     {{elem::kRackMount, 2, 0, 2},
      {elem::kGEQ, 2, pg::kGEQType, 1},
      {elem::kGEQ, 2, pg::kGEQGainL1 + 4, 30},
      {elem::kPatchInInsertMix, 3, 0, kRackOut0L + 4},
      {elem::kMixInsert, 3, 0, 1},
      {elem::kPatchInInsertInput, 9, 0, kRackOut0L + 5},
      {elem::kInputInsert, 9, 0, 1},
      {elem::kPatchOutRackSrc, 2, p::kPatchOutRackSrc::kRackIn1, 130}},
     elem::kRackMount,
     2,
     0,
     1,
     kMemOk,
     {{elem::kGEQ, 2, pg::kGEQType, 0},
      {elem::kGEQ, 2, pg::kGEQGainL1 + 4, 0},
      {elem::kPatchInInsertMix, 3, 0, 0},
      {elem::kMixInsert, 3, 0, 0},
      {elem::kPatchInInsertInput, 9, 0, 0},
      {elem::kInputInsert, 9, 0, 0},
      {elem::kPatchOutRackSrc, 2, p::kPatchOutRackSrc::kRackIn1, 0}}},
    {"LinkFourMakesUnitThreeTheLeader",
     {{elem::kRackMount, 2, 0, 1},
      {elem::kRackMount, 3, 0, 1},
      {elem::kGEQ, 3, pg::kGEQGainL1, 50},
      {elem::kBackupKeySelectGEQ, 6, 0, 9}},
     elem::kGEQ,
     2,
     pg::kGEQLink,
     4,
     kMemOk,
     {{elem::kGEQ, 3, pg::kGEQLink, 4},
      {elem::kGEQ, 2, pg::kGEQLink, 4},
      {elem::kGEQ, 2, pg::kGEQGainL1, 50},
      {elem::kBackupKeySelectGEQ, 4, 0, 9}}},
    {"LinkedUnitsMoveTogether",
     {{elem::kRackMount, 0, 0, 1},
      {elem::kRackMount, 1, 0, 1},
      {elem::kGEQ, 0, pg::kGEQLink, 1},
      {elem::kGEQ, 1, pg::kGEQLink, 1}},
     elem::kGEQ,
     1,
     pg::kGEQGainR1 + 7,
     -40,
     kMemOk,
     {{elem::kGEQ, 0, pg::kGEQGainR1 + 7, -40}}},
    {"GEQFlatClearsBandsAndRefuses",
     {{elem::kRackMount, 0, 0, 1}, {elem::kGEQ, 0, pg::kGEQGainL1 + 3, 20}},
     elem::kGEQ,
     0,
     pg::kGEQFlatL,
     1,
     kMemSameParam,
     {{elem::kGEQ, 0, pg::kGEQGainL1 + 3, 0}, {elem::kGEQ, 0, pg::kGEQFlatL, 0}}},
    {"RackOutputIntoSecondInsertLeavesTheFirst",
     {{elem::kRackMount, 0, 0, 1},
      {elem::kPatchInInsertMix, 0, 0, kRackOut0L},
      {elem::kMixInsert, 0, 0, 1},
      {elem::kPatchOutRackSrc, 0, p::kPatchOutRackSrc::kRackIn1, 127}},
     elem::kPatchInInsertMix,
     1,
     0,
     kRackOut0L,
     kMemOk,
     {{elem::kPatchInInsertMix, 0, 0, 0},
      {elem::kMixInsert, 0, 0, 0},
      {elem::kMixInsert, 1, 0, 1},
      {elem::kPatchOutRackSrc, 0, p::kPatchOutRackSrc::kRackIn1, 128}}},
    {"RackInputPatchedToInsertOut",
     {{elem::kRackMount, 1, 0, 2}},
     elem::kPatchOutRackSrc,
     1,
     p::kPatchOutRackSrc::kRackIn2,
     143 + 2,
     kMemOk,
     {{elem::kPatchInInsertMatrix, 2, 0, kRackOut0L + 3}, {elem::kMatrixInsert, 2, 0, 1}}},
    {"GangedConverterGainStopsAtPartnerLimit",
     {{elem::kWK370, 0, p::kWK370::kWK370GainGang12, 1},
      {elem::kWK370, 0, p::kWK370::kWK370Gain1, 60},
      {elem::kWK370, 0, p::kWK370::kWK370Gain2, 70}},
     elem::kWK370,
     0,
     p::kWK370::kWK370Gain1,
     70,
     kMemOk,
     {{elem::kWK370, 0, p::kWK370::kWK370Gain1, 62}, {elem::kWK370, 0, p::kWK370::kWK370Gain2, 72}}},
    {"ReceiveTerminalOneClearsThruOnTerminalOne",
     {{elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruTerminal, 1},
      {elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruPortNum, 5}},
     elem::kSetupMIDIRx,
     0,
     p::kSetupMIDIRx::kMIDIRxTerminal,
     1,
     kMemOk,
     {{elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruTerminal, 0},
      {elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruPortNum, 0}}},
    {"ReceiveTerminalTwoKeepsThruOnOtherPort",
     {{elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruTerminal, 2},
      {elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruPortNum, 5}},
     elem::kSetupMIDIRx,
     0,
     p::kSetupMIDIRx::kMIDIRxTerminal,
     2,
     kMemOk,
     {{elem::kSetupMIDIThruPort, 0, p::kSetupMIDIThruPort::kMIDIThruTerminal, 2}}},
    {"HeadAmpProxyRefusedWithoutHeadAmp",
     {{elem::kPatchInInput, 3, 0, 0}},
     elem::kBackupInputHA,
     3,
     p::kBackupInputHA::kHAGain,
     30,
     kMemSameParam,
     {{elem::kBackupInputHA, 3, p::kBackupInputHA::kHAGain, 72}}},
    {"HeadAmpProxyWritesTheConnectedHeadAmp",
     {{elem::kPatchInInput, 3, 0, 5}},
     elem::kBackupInputHA,
     3,
     p::kBackupInputHA::kHAGain,
     30,
     kMemOk,
     {{elem::kInputHA, 4, p::kInputHA::kHAGain, 30},
      {elem::kBackupInputHA, 3, p::kBackupInputHA::kHAGain, 30}}},
    {"InputPatchFillsHeadAmpProxy",
     {{elem::kInputHA, 9, p::kInputHA::kHAGain, 40}, {elem::kInputHA, 9, p::kInputHA::kHAPhantom, 1}},
     elem::kPatchInInput,
     2,
     0,
     10,
     kMemOk,
     {{elem::kBackupInputHA, 2, p::kBackupInputHA::kHAGain, 40},
      {elem::kBackupInputHA, 2, p::kBackupInputHA::kHAPhantom, 1},
      {elem::kBackupInputHA, 2, p::kBackupInputHA::kHAConnected, 1}}},
    {"HeadAmpGainReachesEveryProxyOfItsPort",
     {{elem::kPatchInInput, 0, 0, 8}, {elem::kPatchInInput, 1, 0, 8}},
     elem::kInputHA,
     7,
     p::kInputHA::kHAGain,
     22,
     kMemOk,
     {{elem::kBackupInputHA, 0, p::kBackupInputHA::kHAGain, 22},
      {elem::kBackupInputHA, 1, p::kBackupInputHA::kHAGain, 22}}},
    {"UnmountingAnEffectReleasesItsCue",
     {{elem::kRackMount, 5, 0, 3},
      {elem::kSetupCueEffect, 1, 0, 1},
      {elem::kSetupCue, 0, p::kSetupCue::kCueActive, 2}},
     elem::kRackMount,
     5,
     0,
     0,
     kMemOk,
     {{elem::kSetupCueEffect, 1, 0, 0}}},
    {"DayHeldToShortMonth",
     {{elem::kSetupDateTime, 2, 0, 30}, {elem::kSetupDateTime, 0, 0, 23}},
     elem::kSetupDateTime,
     1,
     0,
     1,
     kMemOk,
     {{elem::kSetupDateTime, 2, 0, 27}}},
    {"OutputTrimResetIsMomentary",
     {{elem::kBackupOutTrimLevel, 7, 0, 12}},
     elem::kBackupOutTrimParam,
     0,
     p::kBackupOutTrimParam::kOutPortTrimInit,
     1,
     kMemSameParam,
     {{elem::kBackupOutTrimLevel, 7, 0, 0},
      {elem::kBackupOutTrimParam, 0, p::kBackupOutTrimParam::kOutPortTrimInit, 0}}},
};

// Keeps kRackCases to the Rack body alone.
class RackCaseTest : public RelatedCaseTest {};

TEST_P(RackCaseTest, Rack) {
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Related, RackCaseTest, ::testing::ValuesIn(kRackCases), CaseName);

// On a flex unit the bands to spend run out at the fifteenth; freeing one gives one back.
TEST_F(RelatedTest, FlexUnitBandCount) {
    // Mount value 2 with type 1 makes unit 0 a flex unit. Raw presets run no mounting rules, so
    // the count of bands to spend is set by hand as well.
    SetRaw(elem::kRackMount, 0, 0, 2);
    SetRaw(elem::kGEQ, 0, pg::kGEQType, 1);
    SetRaw(elem::kGEQ, 0, pg::kAvailableBandsL, 15);
    // Each band that leaves 0 takes one from the count, so fifteen writes bring it from 15 to 0.
    // The fifteenth must still be accepted, as it spends the last one.
    for (uint32_t b = 0; b < 15; ++b)
        ASSERT_EQ(Write(elem::kGEQ, 0, pg::kGEQGainL1 + b, 10), kMemOk) << b;
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsL), 0);
    // Going back to 0 has to be accepted even with nothing left to spend, because it frees a band:
    // the count rises from 0 to 1.
    ASSERT_EQ(Write(elem::kGEQ, 0, pg::kGEQGainL1 + 6, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsL), 1);
}

// A flex unit starts with its fifteen bands per side to spend, whether fresh or newly mounted: with
// none, no band could ever leave 0 dB and every gain write was refused.
TEST_F(RelatedTest, MountedFlexUnitHasFifteenBandsPerSide) {
    // Read before any write, so this is the fresh state of unit 0. The rest of the test covers
    // mounting, on unit 5.
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsL), 15);
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsR), 15);
    // A leftover count of 3 makes sure that the 15 expected below comes from the mount write and
    // not from the fresh state. It has to be in place before the unit is mounted.
    SetRaw(elem::kGEQ, 5, pg::kAvailableBandsL, 3);
    ASSERT_EQ(Write(elem::kRackMount, 5, 0, 2), kMemOk);
    // Both sides go through the same checks. The right side is read after the left has spent a
    // band and must still have 15, so the loop also shows that the sides count separately.
    for (uint32_t count : {pg::kAvailableBandsL, pg::kAvailableBandsR}) {
        // Adds the count's parameter number to failure messages, which otherwise would not tell
        // the two sides apart.
        SCOPED_TRACE(count);
        // The band must be on the same side as the count; the fourth one is used on either side.
        const uint32_t band = (count == pg::kAvailableBandsL ? pg::kGEQGainL1 : pg::kGEQGainR1) + 3;
        EXPECT_EQ(Raw(elem::kGEQ, 5, count), 15);
        ASSERT_EQ(Write(elem::kGEQ, 5, band, 30), kMemOk);
        EXPECT_EQ(Raw(elem::kGEQ, 5, band), 30);
        // The accepted gain of 30 costs one band whatever its size: 15 becomes 14.
        EXPECT_EQ(Raw(elem::kGEQ, 5, count), 14);
    }
}

} // namespace
