// The ranges and defaults that the console description names, and the value tables bound to
// parameters: a table of N texts serves a parameter of exactly N values.
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "ElementRows.h"
#include "MemIds.h"
#include "MemoryGlobal.h"
#include "TableGlobal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace p = param;

// One expected parameter range, looked up by element and parameter number. The text in what only
// labels a failure.
struct Range {
    const char* what;
    uint32_t element;
    uint32_t param;
    int32_t min;
    int32_t max;
    int32_t def; // INT32_MIN: not named
};

// Marks a row whose default is not compared. A real default of INT32_MIN could therefore not be
// tested through this table.
constexpr int32_t kAny = INT32_MIN;

// Both ends are inclusive. The limits are compared for equality only, as signed values, so the
// compression start's maximum of -1, all bits set, may sit below its minimum of 0. Title words
// hold four characters with the first in the high byte: the default 0x496E6974 reads Init. The
// dynamics types start at 0 on the first processor but at 2 on the second, a split the preset test
// below relies on.
const Range kRanges[] = {
    {"MIDI message", elem::kSceneMIDIMessage, p::kSceneMIDIMessage::kMIDIMessage, 0, 259, 258},
    {"group id", elem::kGroupID_Input, p::kGroupID_Input::kGroupID, 0, 30, kAny},
    {"input fader", elem::kInputFader, p::kInputFader::kFader, 0, 1023, kAny},
    {"mix fader", elem::kMixFader, p::kMixFader::kFader, 0, 1023, kAny},
    {"matrix fader", elem::kMatrixFader, p::kMatrixFader::kFader, 0, 1023, kAny},
    {"stereo fader", elem::kStereoFader, p::kStereoFader::kFader, 0, 1023, kAny},
    {"DCA fader", elem::kDCAFader, p::kDCAFader::kFader, 0, 1023, kAny},
    {"send to mix 1", elem::kInputToMix, p::kInputToMix::kMix1Level, 0, 1023, kAny},
    {"send to mix 16", elem::kInputToMix, p::kInputToMix::kMix16Level, 0, 1023, kAny},
    {"send to matrix 8", elem::kInputToMatrix, p::kInputToMatrix::kMatrix8Level, 0, 1023, kAny},
    {"mix to matrix 1", elem::kMixToMatrix, p::kMixToMatrix::kMatrix1Level, 0, 1023, kAny},
    {"stereo to matrix 8", elem::kStereoToMatrix, p::kStereoToMatrix::kMatrix8Level, 0, 1023, kAny},
    {"scene fade time", elem::kSceneFadeTimeEnable, p::kSceneFadeTimeEnable::kFadeTimeMaster, 0, 600, 0},
    {"scene fade pan mode", elem::kSceneFadeTimeEnable, p::kSceneFadeTimeEnable::kFadePanMode, 0, 1, kAny},
    {"input fade time", elem::kInputFadeTime, p::kInputFadeTime::kFadeTime, 0, 600, 0},
    {"input fade start", elem::kInputFadeTime, p::kInputFadeTime::kFadeStartOffset, 0, 600, 0},
    {"mix fade time", elem::kMixFadeTime, p::kMixFadeTime::kFadeTime, 0, 600, 0},
    {"matrix fade time", elem::kMatrixFadeTime, p::kMatrixFadeTime::kFadeTime, 0, 600, 0},
    {"stereo fade time", elem::kStereoFadeTime, p::kStereoFadeTime::kFadeTime, 0, 600, 0},
    {"DCA fade time", elem::kDCAFadeTime, p::kDCAFadeTime::kFadeTime, 0, 600, 0},
    {"slot delay", elem::kSetupSlotDelay, p::kSetupSlotDelay::kDelayTime, 0, 60000, kAny},
    {"cue delay", elem::kSetupCueDelay, p::kSetupCueDelay::kDelayTime, 0, 60000, kAny},
    {"effect type", elem::kEffect, p::kEffect::kEffectType, 0, 67, kAny},
    {"user level", elem::kUK_UserLevel, p::kUK_UserLevel::kUserLevel, 0, 3, kAny},
    {"mix pan", elem::kInputToMixPan, p::kInputToMixPan::kMix0102Pan, -63, 63, kAny},
    {"bus type", elem::kMixBusType, p::kMixBusType::kBusType, 0, 2, kAny},
    {"input patch", elem::kPatchInInput, p::kPatchInInput::kPatchIn, 0, 120, kAny},
    {"output patch", elem::kPatchOutOmniOutSrc, p::kPatchOutOmniOutSrc::kOmniOut, 0, 182, kAny},
    {"dynamics 1 type", elem::kInputDynamics1, p::kInputDynamics1::kDynaType, 0, 6, kAny},
    {"dynamics 2 type", elem::kInputDynamics2, p::kInputDynamics2::kDynaType, 2, 6, kAny},
    {"mix dynamics type", elem::kMixDynamics, p::kMixDynamics::kDynaType, 2, 5, kAny},
    {"gate range", elem::kInputDynamics1, p::kInputDynamics1::kDynaRange, -70, 0, kAny},
    {"input threshold", elem::kInputDynamics1, p::kInputDynamics1::kDynaThreshold, -720, 0, kAny},
    {"mix threshold", elem::kMixDynamics, p::kMixDynamics::kDynaThreshold, -540, 0, kAny},
    {"rack mount", elem::kRackMount, p::kRackMount::kRackMountType, 0, 4, kAny},
    {"graphic equaliser gain", elem::kGEQ, p::kGEQ::kGEQGainR31, -150, 150, kAny},
    {"free bands", elem::kGEQ, p::kGEQ::kAvailableBandsL, 0, 15, kAny},
    {"graphic equaliser link", elem::kGEQ, p::kGEQ::kGEQLink, 0, 8, kAny},
    {"converter gain", elem::kWK370, p::kWK370::kWK370Gain8, 0, 72, kAny},
    {"converter port", elem::kSetupWK370, p::kSetupWK370::kWK370Port, 0, 6, kAny},
    {"MIDI terminal", elem::kSetupMIDIRx, p::kSetupMIDIRx::kMIDIRxTerminal, 0, 6, kAny},
    {"MIDI port", elem::kSetupMIDITx, p::kSetupMIDITx::kMIDITxPortNum, 0, 7, kAny},
    {"title", elem::kBackupLibraryTitle, p::kBackupLibraryTitle::kTitle1, 0, 0x7E7E7E7E, 0x496E6974},
    {"variant", elem::kBackupLibraryExtra, p::kBackupLibraryExtra::kVariant, 0, 4, 0},
    {"compression start", elem::kBackupLibraryExtra, p::kBackupLibraryExtra::kCompressStartOffset, 0, -1, 28},
};

TEST(NamedValues, RangesAndDefaultsAreTheConsoles) {
    const ElementRows rows;
    for (const Range& r : kRanges) {
        const ParamDesc& d = rows.param(r.element, r.param);
        EXPECT_EQ(d.min, r.min) << r.what;
        EXPECT_EQ(d.max, r.max) << r.what;
        if (r.def != kAny) {
            EXPECT_EQ(d.def, r.def) << r.what;
        }
    }
}

TEST(NamedValues, SceneCommentDefaultsToInitialSettingData) {
    const ElementRows rows;
    std::string text;
    for (uint32_t i = 0; i < p::kSceneComment::kCount; ++i) {
        // Each default packs four characters, the first in the high byte, so the first word gives
        // "Init" and the second "ial ". The unsigned type keeps the shifts free of sign extension.
        const uint32_t w = static_cast<uint32_t>(rows.param(elem::kSceneComment, i).def);
        for (int shift = 24; shift >= 0; shift -= 8)
            text += static_cast<char>((w >> shift) & 0xff);
    }
    // The trailing spaces matter: every word of the comment is appended, so a change in kCount
    // also changes the length compared here.
    EXPECT_EQ(text, "Initial Setting Data            ");
}

TEST(NamedValues, PairKindsMarkTheBusSectionsButNoInput) {
    const ElementRows rows;
    struct Copied {
        uint32_t element;
        uint8_t kind;
    };
    // The mix elements listed carry 2, the matrix EQ 3 and the stereo EQ 4, while the two dynamics
    // pair elements have values of their own, 7 and 9. The value must hold for every parameter of
    // the element.
    const Copied copied[] = {{elem::kMixEQ, 2},       {elem::kMixDynamics, 2}, {elem::kMixToMatrix, 2},
                             {elem::kSetupCueMix, 2}, {elem::kMuteSafeMix, 2}, {elem::kMatrixEQ, 3},
                             {elem::kStereoEQ, 4},    {elem::kMixDynaPair, 7}, {elem::kMatrixDynaPair, 9}};
    for (const Copied& c : copied)
        for (uint32_t q = 0; q < ElementRowParams(rows.row(c.element)); ++q)
            EXPECT_EQ(rows.param(c.element, q).pairCopy, c.kind)
                << "element " << c.element << " parameter " << q;
    // Walks by element number with both ends included, so an element numbered between these two
    // must also have pairCopy 0 throughout. Renumbering either end changes what is covered.
    for (uint32_t e = elem::kInputPair; e <= elem::kInputToMatrixPan; ++e)
        for (uint32_t q = 0; q < ElementRowParams(rows.row(e)); ++q)
            EXPECT_EQ(rows.param(e, q).pairCopy, 0u) << "element " << e << " parameter " << q;
}

// A value table of `count` texts (their counts are the console's) bound to a parameter.
struct Binding {
    const char* what;
    uint32_t element;
    uint32_t param;
    int tableId;
    int32_t count;
};

// Several parameters can share one table, as the faders and the send level share table 3, and then
// each needs the same number of values.
const Binding kBindings[] = {
    {"fader", elem::kInputFader, p::kInputFader::kFader, 3, 1024},
    {"stereo fader", elem::kStereoFader, p::kStereoFader::kFader, 3, 1024},
    {"DCA fader", elem::kDCAFader, p::kDCAFader::kFader, 3, 1024},
    {"send level", elem::kInputToMix, p::kInputToMix::kMix1Level, 3, 1024},
    {"channel pan", elem::kInputPan, p::kInputPan::kChannelPan, 2, 127},
    {"stereo balance", elem::kStereoBalance, p::kStereoBalance::kBalance, 2, 127},
    {"input patch", elem::kPatchInInput, p::kPatchInInput::kPatchIn, 15, 121},
    {"rack input A", elem::kPatchOutRackSrc, p::kPatchOutRackSrc::kRackIn1, 16, 183},
    {"rack input B", elem::kPatchOutRackSrc, p::kPatchOutRackSrc::kRackIn2, 16, 183},
    {"high-pass frequency", elem::kInputHPF, p::kInputHPF::kEQHPFFreq, 10, 132},
    {"input icon", elem::kIconInputChannel, p::kIconInputChannel::kIconID, 1010, 40},
    {"MIDI message", elem::kSceneMIDIMessage, p::kSceneMIDIMessage::kMIDIMessage, 20, 260},
    {"dynamics ratio", elem::kInputDynamics2, p::kInputDynamics2::kDynaRatio, 6, 16},
    {"dynamics gain", elem::kInputDynamics2, p::kInputDynamics2::kDynaGain, 1000, 181},
    {"compander width", elem::kMixDynamics, p::kMixDynamics::kDynaKnee, 1001, 90},
    {"gate hold", elem::kInputDynamics1, p::kInputDynamics1::kDynaHold, 4, 216},
    {"gate decay", elem::kInputDynamics1, p::kInputDynamics1::kDynaDecay, 5, 160},
};

TEST(NamedValues, EveryBoundValueTableCoversTheParametersRange) {
    const ElementRows rows;
    for (const Binding& b : kBindings) {
        const ParamDesc& d = rows.param(b.element, b.param);
        // Both limits belong to the range, hence the 1: 0 to 1023 gives 1024, and -63 to 63 gives
        // 127.
        EXPECT_EQ(d.max - d.min + 1, b.count) << b.what << " (table " << b.tableId << ")";
    }
}

// Gives each test a mixer memory that has been initialised and reset. GoogleTest builds a new
// fixture object for every test, so each one works on its own buffers and memory objects.
class PowerOn : public ::testing::Test {
protected:
    void SetUp() override {
        // Initialize hands over global before PowerOnReset runs; the tests then read what the
        // reset has left.
        memory.Initialize(TableGlobal{}, global, 1, nullptr, nullptr);
        memory.PowerOnReset(true);
    }
    CElement& E(uint32_t element) { return *memory.GetElement(element); }
    // Reads one parameter as an unsigned word, so that packed names can be compared with
    // hexadecimal constants. Channels count from 0: channel 9 holds the port name AD10.
    uint32_t Word(uint32_t element, uint32_t channel, uint32_t param) {
        return static_cast<uint32_t>(E(element).GetIndParam(channel, param, true));
    }
    // Declared first because members are built in order and destroyed in reverse: global is made
    // from buffers, and memory, which is given global, is destroyed before either.
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory memory;
};

// What the factory scene brings: channel names and the effect units' types.
TEST_F(PowerOn, TheFactorySceneNamesTheChannelsAndEffectUnits) {
    EXPECT_EQ(Word(elem::kNameInputChannel, 0, p::kNameInputChannel::kNameShort1), 0x63682031u);  // ch 1
    EXPECT_EQ(Word(elem::kNameInputChannel, 55, p::kNameInputChannel::kNameShort1), 0x52743452u); // Rt4R
    EXPECT_EQ(Word(elem::kNameMixModule, 12, p::kNameMixModule::kNameShort1), 0x46782031u);       // Fx 1
    // Indexed by effect unit, so unit 0 has type 58 and unit 3 type 7. All four lie in the 0 to 67
    // that kRanges gives for the effect type.
    const uint32_t types[] = {58, 59, 3, 7};
    for (uint32_t unit = 0; unit < 4; ++unit)
        EXPECT_EQ(Word(elem::kEffect, unit, p::kEffect::kEffectType), types[unit]) << unit;
}

// Every dynamics preset recalls into a processor that takes its type with values inside the limits
// that type gives, and every effect preset likewise into effect unit 0.
TEST_F(PowerOn, PresetsRecallWithinTheLimitsOfTheirType) {
    CLibraryBase& dyn = *memory.GetLibrary(library::kDynamics);
    for (uint16_t entry = 0; entry <= dyn.GetReadOnlyMax(); ++entry) {
        // The assertion below ends the test if the type cannot be read, so -1 does not reach the
        // choice of processor, where it would pass as less than 2.
        int32_t type = -1;
        ASSERT_EQ(dyn.ExtractIndParam(entry, elem::kInputDynamics1, p::kInputDynamics1::kDynaType, 0, &type),
                  0);
        // Gate and ducking run on the first processor only, the others on the second.
        const uint16_t variant = type < 2 ? 0 : 1;
        // variant and element must follow the same condition. Type 1 gives variant 0 and
        // kInputDynamics1; type 2 gives variant 1 and kInputDynamics2, whose type range starts at
        // 2.
        const uint32_t element = type < 2 ? elem::kInputDynamics1 : elem::kInputDynamics2;
        ASSERT_EQ(dyn.Recall(variant, 0, entry, kPlaneMaskAll, false, 0), 0) << entry;
        CElement& e = E(element);
        // The parameter numbers of kInputDynamics1 serve for either processor, so this check and
        // the loop below need both elements to number these parameters alike.
        EXPECT_EQ(e.GetIndParam(0, p::kInputDynamics1::kDynaType, true), type) << entry;
        // Runs by parameter number, ends included. The two reads differ only in their last
        // argument, and their agreement is what counts as a value inside the limits.
        for (uint32_t q = p::kInputDynamics1::kDynaAttack; q <= p::kInputDynamics1::kDynaThreshold; ++q)
            EXPECT_EQ(e.GetIndParam(0, q, false), e.GetIndParam(0, q, true))
                << "entry " << entry << " param " << q;
    }
    CLibraryBase& fx = *memory.GetLibrary(library::kEffect);
    CElement& unit = E(elem::kEffect);
    for (uint16_t entry = fx.GetLibNumMin(); entry <= fx.GetReadOnlyMax(); ++entry) {
        // Unlike a dynamics preset, an effect preset may be refused without failing the test. Only
        // a recall that returns 0 goes on to the comparison.
        if (fx.Recall(0, 0, entry, kPlaneMaskAll, false, 0) != 0)
            continue; // a type the unit cannot run
        for (uint32_t q = p::kEffect::kEffectParam1; q <= p::kEffect::kEffectParam32; ++q)
            EXPECT_EQ(unit.GetIndParam(0, q, false), unit.GetIndParam(0, q, true))
                << "entry " << entry << " param " << q;
    }
}

// What the factory and initial procedures leave: the guest user name, the port names and the blank
// titles of the stored blocks.
TEST_F(PowerOn, TheProceduresNameTheGuestThePortsAndTheBlocks) {
    // Guest takes two words: "Gues" fills the first, and the second holds "t" followed by three
    // zero bytes. The block titles below are filled with spaces instead.
    EXPECT_EQ(Word(elem::kUK_UserName_Guest, 0, p::kUK_UserName_Guest::kUserName1), 0x47756573u);
    EXPECT_EQ(Word(elem::kUK_UserName_Guest, 0, p::kUK_UserName_Guest::kUserName2), 0x74000000u);
    EXPECT_EQ(Word(elem::kSetupPortNameAD, 9, p::kSetupPortNameAD::kNameShort1), 0x41443130u);  // AD10
    EXPECT_EQ(Word(elem::kSetupPortNameAD, 55, p::kSetupPortNameAD::kNameShort1), 0x53543452u); // ST4R
    // Covers 36 blocks, 11 to 46 inclusive, and the first title word of each. The parameter's own
    // default in kRanges reads Init, so the four spaces come from the procedures.
    for (uint32_t ch = 11; ch <= 46; ++ch)
        EXPECT_EQ(Word(elem::kBackupLibraryTitle, ch, p::kBackupLibraryTitle::kTitle1), 0x20202020u) << ch;
}

} // namespace
