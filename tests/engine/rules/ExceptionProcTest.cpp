// Write exceptions through the element's write pipeline on the built-in memory.
#include "ExceptionProcs.h"
#include "MemCallback.h"
#include "MemResult.h"
#include "RuleAccess.h"
#include "RulesFixture.h"

#include <string>
#include <vector>

namespace {

// One stored value to put in place before the write under test. Rows fill the fields by position,
// so their order matters.
struct ExceptionPreset {
    uint32_t element, channel, param;
    int32_t value;
};

// One row of the table: the state to prepare, the model variant, the address and value to write,
// and the two outcomes to expect. Rows are filled by position, so a field inserted in the middle
// would shift the meaning of the values after it.
struct WriteCase {
    const char* name;
    std::vector<ExceptionPreset> presets; // state the rule reads, the written address's stored value included
    // Goes to SetModelES before the presets are applied. Some rows come in pairs that differ only
    // here: output port 70 is refused with false and accepted with true.
    bool es;
    uint32_t element, channel, param;
    int32_t write;
    // What the write returns. It says nothing about the value kept, since an accepted write may
    // still store something other than what was written.
    int16_t result;
    // Because -1 means unchanged, a row cannot demand a literal -1 here. It suits refused writes
    // whose factory value the row does not spell out.
    int32_t stored; // the written address afterwards
};

// The factory state assigns every converter port; these presets free them all first.
std::vector<ExceptionPreset> FreeConverterPorts(std::vector<ExceptionPreset> then) {
    // The caller's presets are appended after the twelve zeros and therefore win. With port 4
    // requested for channel 2, that channel is set to 0 and then to 4, and it is the only one in
    // use when the write comes.
    std::vector<ExceptionPreset> presets;
    for (uint32_t ch = 0; ch < 12; ++ch)
        presets.push_back({elem::kSetupWK370, ch, param::kSetupWK370::kWK370Port, 0});
    presets.insert(presets.end(), then.begin(), then.end());
    return presets;
}

// Packs one part per byte, hours on top, so 1:02:03 with frame 23 is 0x01020317. A part above 255
// would spill into the next one.
constexpr int32_t kTime(int h, int m, int s, int f) {
    return (h << 24) | (m << 16) | (s << 8) | f;
}

namespace p = param;

// Rows are grouped by the rule they exercise. Stepped values move in whole steps counted from the
// stored value and round away from it. With 0 stored, -11 at step 10 gives -20, and 7 at step 6
// gives 12. With 1 stored, 4 at step 2 gives 5, so the grid starts at the stored value and not at
// zero. FlexGeqBandInUse follows the same arithmetic: 5 stored, 12 written, 15 kept.
const WriteCase kWriteCases[] = {
    // The step rule.
    {"EqGainStepsUp", {}, false, elem::kInputEQ, 0, p::kInputEQ::kEQ1G, 7, kMemOk, 10},
    {"EqGainStepsDown", {}, false, elem::kInputEQ, 0, p::kInputEQ::kEQ1G, -1, kMemOk, -5},
    {"PeqGainSteps", {}, false, elem::kPEQ, 2, p::kPEQ::kPEQL1G, 3, kMemOk, 5},
    {"DelayStepsByTwo", {}, false, elem::kSetupSlotDelay, 0, p::kSetupSlotDelay::kDelayTime, 3, kMemOk, 4},
    {"DelayFromOddStoredValue",
     {{elem::kSetupSlotDelay, 0, p::kSetupSlotDelay::kDelayTime, 1}},
     false,
     elem::kSetupSlotDelay,
     0,
     p::kSetupSlotDelay::kDelayTime,
     4,
     kMemOk,
     5},
    {"AttenuatorStepsByTen",
     {},
     false,
     elem::kInputAttenuator,
     0,
     p::kInputAttenuator::kAtt,
     -955,
     kMemOk,
     -960},
    {"OutputThresholdStepsByTen",
     {{elem::kMixDynamics, 0, p::kMixDynamics::kDynaThreshold, 0}},
     false,
     elem::kMixDynamics,
     0,
     p::kMixDynamics::kDynaThreshold,
     -11,
     kMemOk,
     -20},
    // Pairs and balance.
    {"BalanceOfUnpairedMixRefused",
     {},
     false,
     elem::kMixBalance,
     0,
     p::kMixBalance::kBalance,
     1,
     kMemOutOfRange,
     0},
    {"BalanceZeroAlwaysAccepted",
     {{elem::kMixBalance, 0, p::kMixBalance::kBalance, 5}},
     false,
     elem::kMixBalance,
     0,
     p::kMixBalance::kBalance,
     0,
     kMemOk,
     0},
    {"BalanceOfPairedMatrix",
     {{elem::kMatrixPair, 2, p::kMatrixPair::kPair, 1}},
     false,
     elem::kMatrixBalance,
     2,
     p::kMatrixBalance::kBalance,
     3,
     kMemOk,
     3},
    // An image stored before the factory memory paired the stereo bus holds its pair switch at 0.
    {"StereoLeftBalanceWithAnOldPairSwitch",
     {{elem::kStereoPair, 0, p::kStereoPair::kPair, 0}, {elem::kStereoPair, 1, p::kStereoPair::kPair, 0}},
     false,
     elem::kStereoBalance,
     0,
     p::kStereoBalance::kBalance,
     -20,
     kMemOk,
     -20},
    {"StereoRightBalanceWithAnOldPairSwitch",
     {{elem::kStereoPair, 0, p::kStereoPair::kPair, 0}, {elem::kStereoPair, 1, p::kStereoPair::kPair, 0}},
     false,
     elem::kStereoBalance,
     1,
     p::kStereoBalance::kBalance,
     63,
     kMemOk,
     63},
    {"MonoBalanceStaysCentred",
     {{elem::kStereoPair, 2, p::kStereoPair::kPair, 1}},
     false,
     elem::kStereoBalance,
     2,
     p::kStereoBalance::kBalance,
     5,
     kMemOutOfRange,
     0},
    {"StereoReturnStaysPaired",
     {{elem::kInputPair, 48, p::kInputPair::kPair, 1}},
     false,
     elem::kInputPair,
     48,
     p::kInputPair::kPair,
     0,
     kMemOutOfRange,
     1},
    {"InputUnpairs",
     {{elem::kInputPair, 0, p::kInputPair::kPair, 1}},
     false,
     elem::kInputPair,
     0,
     p::kInputPair::kPair,
     0,
     kMemOk,
     0},
    {"MixDynamicsPairKeptWhileMixPaired",
     {{elem::kMixPair, 4, p::kMixPair::kPair, 1}, {elem::kMixDynaPair, 4, p::kMixDynaPair::kPair, 1}},
     false,
     elem::kMixDynaPair,
     4,
     p::kMixDynaPair::kPair,
     0,
     kMemNotAvailable,
     1},
    {"MixToStereoPanOfPairedMix",
     {{elem::kMixPair, 1, p::kMixPair::kPair, 1}},
     false,
     elem::kMixToStereo,
     1,
     p::kMixToStereo::kMixToStereoPan,
     9,
     kMemNotAvailable,
     0},
    // Effects.
    {"FreezeOnUnitZero", {}, false, elem::kEffect, 0, p::kEffect::kEffectType, 41, kMemOk, 41},
    {"FreezeOnUnitOne", {}, false, elem::kEffect, 1, p::kEffect::kEffectType, 41, kMemEffectNotAvailable, -1},
    {"HqPitchOnUnitThree",
     {},
     false,
     elem::kEffect,
     3,
     p::kEffect::kEffectType,
     18,
     kMemEffectNotAvailable,
     -1},
    {"SurroundReverbNowhere",
     {},
     false,
     elem::kEffect,
     0,
     p::kEffect::kEffectType,
     43,
     kMemEffectNotAvailable,
     -1},
    // The descriptor's range ends at the last type, so a write beyond it is clamped before the
    // exception procedure sees it.
    {"TypeBeyondTheTableClampsToTheLast",
     {},
     false,
     elem::kEffect,
     2,
     p::kEffect::kEffectType,
     68,
     kMemOk,
     67},
    // Model variant.
    {"OutPortSeventyOnK9RX48",
     {},
     false,
     elem::kSetupOutPortAttLevel,
     70,
     p::kSetupOutPortAttLevel::kOutPortLevel,
     5,
     kMemNotAvailable,
     0},
    {"OutPortSeventyOnK9RX48ES",
     {},
     true,
     elem::kSetupOutPortAttLevel,
     70,
     p::kSetupOutPortAttLevel::kOutPortLevel,
     5,
     kMemOk,
     5},
    {"OmniPhaseSixteenOnK9RX48",
     {},
     false,
     elem::kSetupOmniOutPhase,
     16,
     p::kSetupOmniOutPhase::kPhase,
     1,
     kMemNotAvailable,
     0},
    {"OmniDelaySteppedThenRefused",
     {},
     false,
     elem::kSetupOmniDelay,
     20,
     p::kSetupOmniDelay::kDelayTime,
     3,
     kMemNotAvailable,
     0},
    {"OmniDelaySteppedOnES",
     {},
     true,
     elem::kSetupOmniDelay,
     20,
     p::kSetupOmniDelay::kDelayTime,
     3,
     kMemOk,
     4},
    {"EsHighPassOnlyOnES", {}, false, elem::kInputHA, 3, p::kInputHA::kESHPF, 1, kMemNotAvailable, 0},
    {"InsertPatchFromInputPort",
     {},
     false,
     elem::kPatchInInsertMix,
     0,
     p::kPatchInInsertMix::kPatchIn,
     56,
     kMemOutOfRange,
     0},
    {"InsertPatchFromPort56OnES",
     {},
     true,
     elem::kPatchInInsertMix,
     0,
     p::kPatchInInsertMix::kPatchIn,
     56,
     kMemOk,
     56},
    // Channel-specific refusals.
    {"StereoReturnHasNoInsert",
     {},
     false,
     elem::kInputInsert,
     48,
     p::kInputInsert::kInsertOn,
     1,
     kMemNotAvailable,
     0},
    {"PanModeOfMonoInput", {}, false, elem::kInputPan, 0, p::kInputPan::kPanMode, 3, kMemOutOfRange, 0},
    {"PanModeOfStereoReturn", {}, false, elem::kInputPan, 48, p::kInputPan::kPanMode, 3, kMemOk, 3},
    {"LastInputsKeepTheirGroup",
     {{elem::kGroupID_Input, 50, p::kGroupID_Input::kGroupID, 28}},
     false,
     elem::kGroupID_Input,
     50,
     p::kGroupID_Input::kGroupID,
     0,
     kMemSameParam,
     28},
    // Allowed, and the group rules then put the return channel back into its own pair group.
    {"LastInputsMayLeaveAnotherGroup",
     {{elem::kGroupID_Input, 50, p::kGroupID_Input::kGroupID, 27}},
     false,
     elem::kGroupID_Input,
     50,
     p::kGroupID_Input::kGroupID,
     0,
     kMemOk,
     28},
    {"RackUnitZeroTakesNoType3",
     {{elem::kRackMount, 0, p::kRackMount::kRackMountType, 1}},
     false,
     elem::kRackMount,
     0,
     p::kRackMount::kRackMountType,
     3,
     kMemNotAvailable,
     1},
    {"RackUnitFourTakesType3",
     {{elem::kRackMount, 4, p::kRackMount::kRackMountType, 1}},
     false,
     elem::kRackMount,
     4,
     p::kRackMount::kRackMountType,
     3,
     kMemOk,
     3},
    {"MidiMessage256",
     {},
     false,
     elem::kSceneMIDIMessage,
     1,
     p::kSceneMIDIMessage::kMIDIMessage,
     256,
     kMemOutOfRange,
     -1},
    {"RackSourceRange",
     {},
     false,
     elem::kPatchOutRackSrc,
     0,
     p::kPatchOutRackSrc::kRackIn1,
     30,
     kMemOutOfRange,
     0},
    // Graphic equalisers.
    {"GeqGainWithoutMount",
     {{elem::kRackMount, 1, p::kRackMount::kRackMountType, 0}},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kGEQGainL1,
     5,
     kMemNotAvailable,
     0},
    {"GeqGainSteps",
     {{elem::kRackMount, 1, p::kRackMount::kRackMountType, 1}},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kGEQGainL1,
     7,
     kMemOk,
     10},
    {"FlexGeqOutOfBands",
     {{elem::kRackMount, 1, p::kRackMount::kRackMountType, 2}, {elem::kGEQ, 1, p::kGEQ::kAvailableBandsR, 0}},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kGEQGainR1,
     5,
     kMemNotAvailable,
     0},
    {"FlexGeqBandInUse",
     {{elem::kRackMount, 1, p::kRackMount::kRackMountType, 2},
      {elem::kGEQ, 1, p::kGEQ::kAvailableBandsR, 0},
      {elem::kGEQ, 1, p::kGEQ::kGEQGainR1, 5}},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kGEQGainR1,
     12,
     kMemOk,
     15},
    {"FlexRightSideNeedsFlex",
     {{elem::kRackMount, 1, p::kRackMount::kRackMountType, 1}},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kGEQOnR,
     1,
     kMemNotAvailable,
     0},
    {"AvailableBandsAreReadOnly",
     {},
     false,
     elem::kGEQ,
     1,
     p::kGEQ::kAvailableBandsL,
     3,
     kMemNotAvailable,
     -1},
    {"GeqLinksWithinItsPair", {}, false, elem::kGEQ, 2, p::kGEQ::kGEQLink, 4, kMemOk, 4},
    {"GeqLinksOutsideItsPair", {}, false, elem::kGEQ, 2, p::kGEQ::kGEQLink, 2, kMemOutOfRange, 0},
    // Reshaped values.
    {"RecallSafeBitsCleared",
     {},
     false,
     elem::kSetupRecallSafeIn,
     0,
     p::kSetupRecallSafeIn::kRecallSafeMode,
     0x20406,
     kMemOk,
     0x6},
    {"TimeCodeFramesHeld",
     {{elem::kSetupTCEventParams, 0, p::kSetupTCEventParams::kTCEventFrameRate, 5}},
     false,
     elem::kSetupTCEventParams,
     0,
     p::kSetupTCEventParams::kTCEventStartTime,
     kTime(1, 2, 3, 25),
     kMemOk,
     kTime(1, 2, 3, 23)},
    // Console users.
    {"CurrentKeyOutsideRecall",
     {{elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel, 1}},
     false,
     elem::kUK_HA,
     3,
     p::kUK_HA::kCurrentKey,
     1,
     kMemParamLocked,
     0},
    {"CurrentKeyOfAdministrator",
     {{elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel, 3}},
     false,
     elem::kUK_HA,
     3,
     p::kUK_HA::kCurrentKey,
     1,
     kMemOk,
     1},
    {"GuestKeyAtLevel2",
     {{elem::kUK_UserLevel, 0, p::kUK_UserLevel::kUserLevel, 2}},
     false,
     elem::kUK_HA,
     3,
     p::kUK_HA::kGuestKey,
     1,
     kMemParamLocked,
     0},
    {"GuestNameAlwaysLocked",
     {},
     false,
     elem::kUK_UserName_Guest,
     0,
     p::kUK_UserName_Guest::kUserName1,
     0x41424344,
     kMemParamLocked,
     -1},
    // Always refused.
    {"PreviewIsReadOnly",
     {},
     false,
     elem::kBackupKeySelect,
     0,
     p::kBackupKeySelect::kKeySelectPreview,
     1,
     kMemNotAvailable,
     0},
    {"CueStackIsReadOnly",
     {},
     false,
     elem::kSetupCueStack,
     0,
     p::kSetupCueStack::kCueStack,
     1,
     kMemNotAvailable,
     0},
    // The cue rule.
    {"CueRefusedWhileFaderUp",
     {{elem::kSetupCue, 0, p::kSetupCue::kFaderCueRelease, 1},
      {elem::kInputFader, 3, p::kInputFader::kFader, 100}},
     false,
     elem::kSetupCueInput,
     3,
     p::kSetupCueInput::kCueOn,
     1,
     kMemNotAvailable,
     0},
    {"CueAcceptedWhileFaderDown",
     {{elem::kSetupCue, 0, p::kSetupCue::kFaderCueRelease, 1}},
     false,
     elem::kSetupCueInput,
     3,
     p::kSetupCueInput::kCueOn,
     1,
     kMemOk,
     1},
    {"CueAcceptedWithoutRelease",
     {{elem::kInputFader, 3, p::kInputFader::kFader, 100}},
     false,
     elem::kSetupCueInput,
     3,
     p::kSetupCueInput::kCueOn,
     1,
     kMemOk,
     1},
    // Head amps, calibration, links, filters and surround buses.
    {"HeadAmpPortInUse", FreeConverterPorts({{elem::kSetupWK370, 2, p::kSetupWK370::kWK370Port, 4}}), false,
     elem::kSetupWK370, 9, p::kSetupWK370::kWK370Port, 4, kMemNotAvailable, -1},
    {"HeadAmpPortFree", FreeConverterPorts({{elem::kSetupWK370, 2, p::kSetupWK370::kWK370Port, 4}}), false,
     elem::kSetupWK370, 9, p::kSetupWK370::kWK370Port, 5, kMemOk, 5},
    {"HeadAmpPortCleared",
     FreeConverterPorts({{elem::kSetupWK370, 2, p::kSetupWK370::kWK370Port, 4},
                         {elem::kSetupWK370, 9, p::kSetupWK370::kWK370Port, 4}}),
     false, elem::kSetupWK370, 9, p::kSetupWK370::kWK370Port, 0, kMemOk, 0},
    {"HeadAmpGainStepsBySixOnType2",
     {{elem::kSetupWK370Type, 1, p::kSetupWK370Type::kWK370Type, 2},
      {elem::kWK370, 1, p::kWK370::kWK370Gain3, 0}},
     false,
     elem::kWK370,
     1,
     p::kWK370::kWK370Gain3,
     7,
     kMemOk,
     12},
    {"HeadAmpGainFreeOnOtherTypes", {}, false, elem::kWK370, 1, p::kWK370::kWK370Gain3, 7, kMemOk, 7},
    {"CalibrationSelectWhileCalibrating",
     {{elem::kSetupGPICalibration, 1, p::kSetupGPICalibration::kGPICalibOn, 1}},
     false,
     elem::kSetupGPICalibration,
     1,
     p::kSetupGPICalibration::kGPICalibSelX,
     1,
     kMemNotAvailable,
     0},
    {"MatrixEqLinkRefusesOneToSix",
     {},
     false,
     elem::kMatrixEQLink,
     0,
     p::kMatrixEQLink::kLink,
     3,
     kMemOutOfRange,
     0},
    {"MatrixEqLinkTakesSeven", {}, false, elem::kMatrixEQLink, 0, p::kMatrixEQLink::kLink, 7, kMemOk, 7},
    {"MixEqLinkRefusesSeven", {}, false, elem::kMixEQLink, 0, p::kMixEQLink::kLink, 7, kMemOutOfRange, 0},
    {"PasteFilterFixedChannel",
     {},
     false,
     elem::kSetupPasteFilterOut,
     10,
     p::kSetupPasteFilterOut::kPasteFilter,
     1,
     kMemOutOfRange,
     0},
    {"PasteFilterFreeChannel",
     {},
     false,
     elem::kSetupPasteFilterOut,
     9,
     p::kSetupPasteFilterOut::kPasteFilter,
     1,
     kMemOk,
     1},
    {"InputDynamicsPairKeptWhileInputPaired",
     {{elem::kInputPair, 6, p::kInputPair::kPair, 1},
      {elem::kInputDyna1Pair, 6, p::kInputDyna1Pair::kPair, 1}},
     false,
     elem::kInputDyna1Pair,
     6,
     p::kInputDyna1Pair::kPair,
     0,
     kMemNotAvailable,
     1},
    {"DcaAssignNumberIsReadOnly",
     {},
     false,
     elem::kDCAAssignNum,
     0,
     p::kDCAAssignNum::kDCAAssignIn,
     1,
     kMemNotAvailable,
     0},
    {"SurroundBusBeyondItsFormat",
     {},
     false,
     elem::kSetupSurrBusAssign,
     4,
     p::kSetupSurrBusAssign::kSurr31BusAssign,
     1,
     kMemOutOfRange,
     0},
    {"SurroundBusWithinItsFormat",
     {},
     false,
     elem::kSetupSurrBusAssign,
     4,
     p::kSetupSurrBusAssign::kSurr51BusAssign,
     1,
     kMemOk,
     1},
    // Sends to a mix of bus type 2.
    {"FixedMixSendLevel",
     {{elem::kMixBusType, 0, p::kMixBusType::kBusType, 2}},
     false,
     elem::kInputToMix,
     0,
     p::kInputToMix::kMix1Level,
     600,
     kMemOutOfRange,
     -1},
    {"FixedMixSendAtUnity",
     {{elem::kMixBusType, 0, p::kMixBusType::kBusType, 2}},
     false,
     elem::kInputToMix,
     0,
     p::kInputToMix::kMix1Level,
     kFaderUnity,
     kMemOk,
     kFaderUnity},
};

// RulesTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WriteExceptionTest : public RulesTest, public ::testing::WithParamInterface<WriteCase> {};

// Runs one row: model variant, presets, a reading of the stored value, the write, and then two
// separate checks on result and stored value. The order matters, because the rules read both the
// variant and the presets while the write is being handled.
TEST_P(WriteExceptionTest, WriteGivesResultAndStoredValue) {
    const WriteCase& c = GetParam();
    // Set for each row, false included, so a row states its variant and does not lean on a
    // default.
    SetModelES(c.es);
    // Presets are applied in order, so a later one for the same address wins. They go in through
    // SetRaw because some describe states that Write would not produce. A balance row, for
    // example, needs both stereo pair switches at 0, and others mark the right-hand bands as used
    // up.
    for (const ExceptionPreset& pre : c.presets)
        SetRaw(pre.element, pre.channel, pre.param, pre.value);
    // Read after the presets and before the write, since this is what a refused write has to leave
    // behind.
    const int32_t before = Raw(c.element, c.channel, c.param);
    // Accepted writes can reshape the value: 0x20406 loses bits 17 and 10 and is stored as 0x6. A
    // group write of 0 on channel 50 is also accepted, yet the group rules leave 28 there.
    EXPECT_EQ(Write(c.element, c.channel, c.param, c.write), c.result);
    // -1 in the table: the stored value is unchanged.
    EXPECT_EQ(Raw(c.element, c.channel, c.param), c.stored == -1 ? before : c.stored);
}

INSTANTIATE_TEST_SUITE_P(Builtin, WriteExceptionTest, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             // The row name becomes the test name, so it must be unique in the
                             // table and contain no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// Covers the upper edge of the step rule, where a whole step would overshoot the range.
TEST_F(RulesTest, SteppingPastTheMaximumStoresTheMaximum) {
    CElement& delay = Element(elem::kSetupSlotDelay);
    const uint32_t param = param::kSetupSlotDelay::kDelayTime;
    // The limit is asked from the element, so the test keeps working if the descriptor's range
    // changes.
    const int32_t max = delay.GetIndParamMax(param, 0);
    // One below the maximum, a step of two would lead to max + 1. The rule has to settle on the
    // maximum itself and not refuse the write or stay put.
    SetRaw(elem::kSetupSlotDelay, 0, param, max - 1);
    EXPECT_EQ(Write(elem::kSetupSlotDelay, 0, param, max), kMemOk);
    EXPECT_EQ(Raw(elem::kSetupSlotDelay, 0, param), max);
    // The ordinary read must agree with the raw stored value, which shows that no view or
    // redirection applies to this parameter.
    EXPECT_EQ(delay.GetIndParam(0, param), max);
}

TEST_F(RulesTest, SteppingThatStaysOnTheStoredValueIsTheSameValue) {
    // With the range check passed over, a value beyond the maximum reaches the step rule.
    const uint32_t param = param::kSetupSlotDelay::kDelayTime;
    const int32_t max = Element(elem::kSetupSlotDelay).GetIndParamMax(param, 0);
    // The stored value is already the maximum, so any step upwards that is held at the limit ends
    // where it began.
    SetRaw(elem::kSetupSlotDelay, 0, param, max);
    ElemParamRec rec{elem::kSetupSlotDelay, 0, param, max + 5};
    // Calls the rule directly with step 2, the same step as in the DelayStepsByTwo row. Moving
    // from max towards max + 5 is held at max, and since that is what is stored, the answer is the
    // same-value result and not success.
    EXPECT_EQ(rules::ParameterStepProc(Elements(), &rec, 2), kMemSameParam);
    // An ordinary write of max + 5 would be clamped to the maximum before the rule saw it. Passing
    // the check lets the excess value reach the rule through the full pipeline.
    Element(elem::kSetupSlotDelay).SetCheckPass(true);
    EXPECT_EQ(Write(elem::kSetupSlotDelay, 0, param, max + 5), kMemSameParam);
    // Switched back at once, so the element's range check applies again to any later write.
    Element(elem::kSetupSlotDelay).SetCheckPass(false);
    EXPECT_EQ(Raw(elem::kSetupSlotDelay, 0, param), max);
}

TEST_F(RulesTest, LockedWriteRaisesCallback55) {
    EXPECT_EQ(Write(elem::kUK_UserName_Guest, 0, param::kUK_UserName_Guest::kUserName2, 0x41414141, 1),
              kMemParamLocked);
    // A locked write is refused but not silent: exactly one callback of this kind must have been
    // recorded. Zero would mean that the refusal went unreported, and two that it was raised twice
    // on the way.
    EXPECT_EQ(RecordedOfKind(kCallbackLocked).size(), 1u);
}

TEST_F(RulesTest, KeysAreWrittenDuringARecall) {
    // Level 1 is the level at which the row CurrentKeyOutsideRecall is refused as locked, so the
    // success below can only come from the recall state.
    SetUserLevel(1);
    // The state is set through element 0, yet it has to count for the writes to kUK_HA, so the
    // rule does not look at the written element alone.
    Element(0).SetRecalling(true);
    EXPECT_EQ(Write(elem::kUK_HA, 2, param::kUK_HA::kCurrentKey, 1), kMemOk);
    // The guest key goes through as well, so the recall state lifts the lock for both key columns.
    EXPECT_EQ(Write(elem::kUK_HA, 2, param::kUK_HA::kGuestKey, 1), kMemOk);
    // Ends the recall state before the final look; the stored key must remain without it.
    Element(0).SetRecalling(false);
    EXPECT_EQ(Raw(elem::kUK_HA, 2, param::kUK_HA::kCurrentKey), 1);
}

TEST_F(RulesTest, BackupFaderIsAViewOfTheSceneFader) {
    // The write names the backup element, but the value has to arrive in the scene fader of the
    // same channel. Reading the backup element then gives that 500 back, so write and read take
    // the same detour.
    EXPECT_EQ(Write(elem::kBackupInputFader, 5, param::kBackupInputFader::kFader, 500), kMemOk);
    EXPECT_EQ(Raw(elem::kInputFader, 5, param::kInputFader::kFader), 500);
    EXPECT_EQ(Element(elem::kBackupInputFader).GetIndParam(5, param::kBackupInputFader::kFader), 500);
    // The pan goes the same way, which shows that the view is not special to the fader.
    EXPECT_EQ(Write(elem::kBackupInputPan, 2, param::kBackupInputPan::kChannelPan, 7), kMemOk);
    EXPECT_EQ(Raw(elem::kInputPan, 2, param::kInputPan::kChannelPan), 7);
}

TEST_F(RulesTest, SendToTheOddMixOfAPairGoesToTheEvenOne) {
    // Mixes count from zero here, so index 1 is kMix2Level and its even partner is kMix1Level. The
    // pair switch is set on the odd channel of the pair.
    SetRaw(elem::kMixPair, 1, param::kMixPair::kPair, 1);
    EXPECT_EQ(Write(elem::kInputToMix, 0, param::kInputToMix::kMix2Level, 600), kMemOk);
    EXPECT_EQ(Raw(elem::kInputToMix, 0, param::kInputToMix::kMix1Level), 600);
    // The odd mix's own storage stays at 0. Code that reads the raw value of a paired odd mix
    // therefore does not see the level in effect; the read through GetIndParam below follows the
    // pair and gives 600.
    EXPECT_EQ(Raw(elem::kInputToMix, 0, param::kInputToMix::kMix2Level), 0);
    // And a read of the odd mix's send gives the even one's.
    EXPECT_EQ(Element(elem::kInputToMix).GetIndParam(0, param::kInputToMix::kMix2Level), 600);
    // The same holds for matrix sends and for an on switch as well as a level: index 3 is
    // kMatrix4On, and the write lands in kMatrix3On at index 2.
    SetRaw(elem::kMatrixPair, 3, param::kMatrixPair::kPair, 1);
    EXPECT_EQ(Write(elem::kInputToMatrix, 4, param::kInputToMatrix::kMatrix4On, 1), kMemOk);
    EXPECT_EQ(Raw(elem::kInputToMatrix, 4, param::kInputToMatrix::kMatrix3On), 1);
}

TEST_F(RulesTest, AtMostEightMonitorSources) {
    const uint32_t p = param::kSetupMonitorDefineAssign::kMonitorDefineAssign;
    // Fills the limit exactly. The assertion stops the test if one of the eight is refused,
    // because the steps below only mean something with a full set.
    for (uint32_t ch = 0; ch < 8; ++ch)
        ASSERT_EQ(Write(elem::kSetupMonitorDefineAssign, ch, p, 1), kMemOk);
    // The ninth source is refused although its own channel is free; the rule looks at how many are
    // assigned in total.
    EXPECT_EQ(Write(elem::kSetupMonitorDefineAssign, 8, p, 1), kMemNotAvailable);
    // Removing a source must be accepted at the limit, or a full set could never be changed.
    // Taking channel 3 out leaves seven, so the write to channel 8 that was just refused now
    // succeeds, whichever channel made the room.
    EXPECT_EQ(Write(elem::kSetupMonitorDefineAssign, 3, p, 0), kMemOk);
    EXPECT_EQ(Write(elem::kSetupMonitorDefineAssign, 8, p, 1), kMemOk);
}

} // namespace
