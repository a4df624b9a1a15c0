// Rack units, graphic equalisers, insert patches, the external converter and MIDI ports.
#include "RelatedFixture.h"

namespace {

namespace p = param;
namespace pg = param::kGEQ;
constexpr int32_t kRackOut0L = 105;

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

class RackCaseTest : public RelatedCaseTest {};

TEST_P(RackCaseTest, Rack) {
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Related, RackCaseTest, ::testing::ValuesIn(kRackCases), CaseName);

// On a flex unit the bands to spend run out at the fifteenth; freeing one gives one back.
TEST_F(RelatedTest, FlexUnitBandCount) {
    SetRaw(elem::kRackMount, 0, 0, 2);
    SetRaw(elem::kGEQ, 0, pg::kGEQType, 1);
    SetRaw(elem::kGEQ, 0, pg::kAvailableBandsL, 15);
    for (uint32_t b = 0; b < 15; ++b)
        ASSERT_EQ(Write(elem::kGEQ, 0, pg::kGEQGainL1 + b, 10), kMemOk) << b;
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsL), 0);
    ASSERT_EQ(Write(elem::kGEQ, 0, pg::kGEQGainL1 + 6, 0), kMemOk);
    EXPECT_EQ(Raw(elem::kGEQ, 0, pg::kAvailableBandsL), 1);
}

} // namespace
