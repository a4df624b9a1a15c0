// Computed defaults, dynamic limits and computed reads.
#include "CLibraryBase.h"
#include "MemResult.h"
#include "RulesFixture.h"
#include "TableGlobal.h"
#include "DefaultProcs.h"
#include "DynamicsPresets.h"
#include "EffectLimits.h"
#include "GetProcs.h"
#include "MinMaxProcs.h"
#include "RuleAccess.h"

#include <algorithm>

#include <string>

namespace {

namespace p = param;

// Packs four characters into one word, the first in the top byte: "ch 1" becomes 0x63682031. The
// array reference accepts only literals of four characters plus the terminator. Going through
// uint8_t keeps a character above 0x7F from spreading its sign bit over the others.
int32_t Name(const char (&s)[5]) {
    return static_cast<int32_t>((uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
                                (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3])));
}

TEST(DynamicsPresetTest, TypesSelectTheirPresetAndEveryOtherTypeTheFirst) {
    // Indexed by type: type 1 takes entry 2 and type 6 takes entry 5, while types 7 and 8 fall
    // back to entry 1, the same as type 0.
    const uint16_t expected[] = {1, 2, 6, 7, 8, 9, 5, 1, 1};
    for (uint32_t type = 0; type < 9; ++type)
        EXPECT_EQ(DynamicsPresetEntry(type), expected[type]) << "type " << type;
    // The largest unsigned value shows that the lookup bounds its index and does not just handle
    // the first few types past the range.
    EXPECT_EQ(DynamicsPresetEntry(0xffffffffu), 1);
}

// A maximum of 0 has two causes: a parameter the type gives no range, such as 14 of type 0, and an
// index outside the table, such as type 68 or parameter 32. Callers cannot tell them apart from
// the result alone.
TEST(EffectLimitsTest, KnownRowsAndBounds) {
    EXPECT_EQ(EffectParamMaximum(0, 0), 5000u);
    EXPECT_EQ(EffectParamMaximum(0, 13), 159u);
    EXPECT_EQ(EffectParamMaximum(0, 14), 0u);
    EXPECT_EQ(EffectParamMaximum(7, 0), 27300u);
    EXPECT_EQ(EffectParamMaximum(7, 6), 14u);
    EXPECT_EQ(EffectParamMaximum(68, 0), 0u);
    EXPECT_EQ(EffectParamMaximum(0, 32), 0u);
}

// One row per computed default. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits.
struct DefaultCase {
    const char* name;
    uint32_t element, param, channel;
    int32_t expected;
};

// Channels count from 0, so channel 47 is "ch48". The returns follow from 48 in left and right
// pairs: for 55, (55 - 48) / 2 = 3 gives the fourth return and the odd remainder gives the right
// side, hence "Rt4R". Mix names change in the same way at channel 12, which reads "Fx 1".
const DefaultCase kDefaultCases[] = {
    {"EffectUnit0", elem::kEffect, p::kEffect::kEffectType, 0, 58},
    {"EffectUnit1", elem::kEffect, p::kEffect::kEffectType, 1, 59},
    {"EffectUnit2", elem::kEffect, p::kEffect::kEffectType, 2, 3},
    {"EffectUnit3", elem::kEffect, p::kEffect::kEffectType, 3, 7},
    {"InputName1", elem::kNameInputChannel, p::kNameInputChannel::kNameShort1, 0, Name("ch 1")},
    {"InputName10", elem::kNameInputChannel, p::kNameInputChannel::kNameShort1, 9, Name("ch10")},
    {"InputName48", elem::kNameInputChannel, p::kNameInputChannel::kNameShort1, 47, Name("ch48")},
    {"InputNameReturn1L", elem::kNameInputChannel, p::kNameInputChannel::kNameShort1, 48, Name("Rt1L")},
    {"InputNameReturn4R", elem::kNameInputChannel, p::kNameInputChannel::kNameShort1, 55, Name("Rt4R")},
    {"InputNameSecondWord", elem::kNameInputChannel, p::kNameInputChannel::kNameShort2, 55, 0},
    {"MixName9", elem::kNameMixModule, 0, 8, Name("MX 9")},
    {"MixName12", elem::kNameMixModule, 0, 11, Name("MX12")},
    {"MixNameEffect1", elem::kNameMixModule, 0, 12, Name("Fx 1")},
    {"MatrixName8", elem::kNameMatrixModule, 0, 7, Name("MT 8")},
    {"StereoName", elem::kNameStereoOutModule, 0, 2, Name("MONO")},
    {"IconOfReturn", elem::kIconInputChannel, p::kIconInputChannel::kIconID, 48, 29},
    {"IconOfMix", elem::kIconMixChannel, p::kIconMixChannel::kIconID, 11, 39},
    {"RackUnit3", elem::kRackMount, p::kRackMount::kRackMountType, 3, 1},
    {"RackUnit4", elem::kRackMount, p::kRackMount::kRackMountType, 4, 3},
    {"HeadAmpPort7", elem::kSetupWK370, p::kSetupWK370::kWK370Port, 7, 2},
    {"MidiMessage0", elem::kSceneMIDIMessage, p::kSceneMIDIMessage::kMIDIMessage, 0, 259},
    {"MidiMessage1", elem::kSceneMIDIMessage, p::kSceneMIDIMessage::kMIDIMessage, 1, 258},
};

class DefaultProcTest : public RulesTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultProcTest, ComputedDefault) {
    const DefaultCase& c = GetParam();
    // GetIndParamDefault takes the channel before the parameter, the reverse of their order in
    // DefaultCase and in the limit getters. Both are plain integers, so the compiler would not
    // notice a swap.
    EXPECT_EQ(Element(c.element).GetIndParamDefault(c.channel, c.param), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Builtin, DefaultProcTest, ::testing::ValuesIn(kDefaultCases),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                             return std::string(info.param.name);
                         });

// Channel 2 still has the name "MONO"; channel 3 is past the last name and must give 0. The
// procedure is called directly, so the element's own handling plays no part.
TEST_F(RulesTest, NameProceduresBeyondTheirChannels) {
    EXPECT_EQ(NameStereoOutModuleDefaultProc(Elements(), nullptr, elem::kNameStereoOutModule, 0, 3), 0);
}

TEST_F(RulesTest, SendOnDefaultsOffForBusType2) {
    CElement& toMix = Element(elem::kInputToMix);
    // The overload without a channel gives the static default, while the one with a channel asks
    // the procedure. The tests below use the first as their reference.
    const int32_t staticDefault = toMix.GetIndParamDefault(p::kInputToMix::kMix3On);
    // kMix3On belongs to the third mix, so its bus type is in row 2. Type 2 forces the default to
    // 0 and type 1 brings the static default back.
    SetRaw(elem::kMixBusType, 2, p::kMixBusType::kBusType, 2);
    EXPECT_EQ(ToMixOnDefaultProc(Elements(), nullptr, elem::kInputToMix, p::kInputToMix::kMix3On, 0), 0);
    SetRaw(elem::kMixBusType, 2, p::kMixBusType::kBusType, 1);
    EXPECT_EQ(ToMixOnDefaultProc(Elements(), nullptr, elem::kInputToMix, p::kInputToMix::kMix3On, 0),
              staticDefault);
}

TEST_F(RulesTest, EffectDefaultsWithoutAPresetAreStatic) {
    // No readable preset of the unit's type: the static default of the asked row.
    SetRaw(elem::kEffect, 0, p::kEffect::kEffectType, 43); // REVERB 5.1 has no preset
    EXPECT_EQ(EffParamDefaultProc(Elements(), nullptr, elem::kEffect, p::kEffect::kEffectParam3, 0),
              Element(elem::kEffect).GetIndParamDefault(p::kEffect::kEffectParam3));
    // The title falls back to the static default of kBackupLibraryTitle, not to one of kEffect,
    // even though the title is asked for on kEffect.
    EXPECT_EQ(EffTitleDefaultProc(Elements(), nullptr, elem::kEffect, p::kEffect::kTitle2, 0),
              Element(elem::kBackupLibraryTitle).GetIndParamDefault(p::kBackupLibraryTitle::kTitle2));
}

TEST_F(RulesTest, DefaultOutsideTheLimitsReadsAsTheNearestLimit) {
    // Unit 4 would default to type 3; once the unit's limits exclude it, the maximum stands.
    CElement& rack = Element(elem::kRackMount);
    // The expected value is built from the current maximum, so the check holds whether the limits
    // admit type 3 or cut it down.
    EXPECT_EQ(rack.GetIndParamDefault(4, p::kRackMount::kRackMountType),
              std::min(3, rack.GetIndParamMax(p::kRackMount::kRackMountType, 4)));
    // The offset is read from the procedure and then through the element. Equal results show that
    // the limits leave this default unchanged.
    EXPECT_EQ(CompStartOffsetDefaultProc(Elements(), nullptr, elem::kBackupLibraryExtra,
                                         p::kBackupLibraryExtra::kCompressStartOffset, 0),
              kSceneCompressStartOffset);
    EXPECT_EQ(Element(elem::kBackupLibraryExtra)
                  .GetIndParamDefault(0, p::kBackupLibraryExtra::kCompressStartOffset),
              kSceneCompressStartOffset);
}

// Writes a value into a preset entry's image, as a factory image would hold it.
class PresetPatch {
public:
    // Saves the old value before writing the new one, so that the destructor can put it back. The
    // read is checked with EXPECT because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor; the fatal checks are in Set, which returns void.
    PresetPatch(CLibraryBase* lib, uint16_t number, uint32_t element, uint32_t param, int32_t value)
        : mLib(lib), mNumber(number), mElement(element), mParam(param) {
        EXPECT_EQ(mLib->ExtractIndParam(number, element, param, 0, &mOld), kMemOk);
        Set(value);
    }
    // Restores the preset when the patch leaves scope, so a patch must be a named local that lives
    // as long as the checks that need it. Locals are destroyed in reverse order, which also
    // unwinds two patches of the same value correctly.
    ~PresetPatch() { Set(mOld); }

private:
    // Writes into the entry's own image and then renews its checksum, in that order, so that the
    // sum matches the changed content. If either step before it fails, ASSERT leaves the method
    // and the checksum is not touched.
    void Set(int32_t value) {
        uint8_t* image = nullptr;
        ASSERT_EQ(mLib->GetIndLibAddress(mNumber, &image), kMemOk);
        ASSERT_EQ(mLib->InsertIndParamToBuf(mElement, mParam, 0, value, image), kMemOk);
        mLib->SetCheckSum(mNumber);
    }
    // Borrowed, not owned: the library must outlive the patch, whose destructor still writes to
    // it.
    CLibraryBase* mLib;
    uint16_t mNumber;
    uint32_t mElement, mParam;
    int32_t mOld = 0;
};

// Two presets get the same type 12 and different values. The lower entry must win, giving 33 and
// not 44, and the title must come from that same entry. This relies on no entry before first + 2
// already having type 12.
TEST_F(RulesTest, EffectDefaultsComeFromTheFirstPresetOfTheUnitsType) {
    CLibraryBase* fx = Memory().GetLibrary(kLibEffect);
    const uint16_t first = fx->GetLibNumMin();
    const uint16_t a = static_cast<uint16_t>(first + 2);
    const uint16_t b = static_cast<uint16_t>(first + 4);
    PresetPatch typeA(fx, a, elem::kEffect, p::kEffect::kEffectType, 12);
    PresetPatch typeB(fx, b, elem::kEffect, p::kEffect::kEffectType, 12);
    PresetPatch valueA(fx, a, elem::kEffect, p::kEffect::kEffectParam2, 33);
    PresetPatch valueB(fx, b, elem::kEffect, p::kEffect::kEffectParam2, 44);
    PresetPatch titleA(fx, a, elem::kBackupLibraryTitle, p::kBackupLibraryTitle::kTitle1, Name("Echo"));
    // The unit's live type is what the lookup matches against the presets, so it has to be set
    // before the defaults are asked for.
    SetRaw(elem::kEffect, 2, p::kEffect::kEffectType, 12);
    EXPECT_EQ(EffParamDefaultProc(Elements(), nullptr, elem::kEffect, p::kEffect::kEffectParam2, 2), 33);
    EXPECT_EQ(EffTitleDefaultProc(Elements(), nullptr, elem::kEffect, p::kEffect::kTitle1, 2), Name("Echo"));
}

TEST_F(RulesTest, DynamicsDefaultsComeFromThePresetOfTheType) {
    CLibraryBase* dyn = Memory().GetLibrary(kLibDynamics);
    const uint32_t threshold = p::kMixDynamics::kDynaThreshold;
    // Type 1 maps to entry 2 and type 7 to entry 1, so the two patches change different presets.
    // Their thresholds of -200 and -100 show which preset answered.
    PresetPatch gate(dyn, DynamicsPresetEntry(1), elem::kMixDynamics, threshold, -200);
    PresetPatch fallback(dyn, DynamicsPresetEntry(7), elem::kMixDynamics, threshold, -100);
    SetRaw(elem::kMixDynamics, 3, p::kMixDynamics::kDynaType, 1);
    EXPECT_EQ(DynaDefaultProc(Elements(), nullptr, elem::kMixDynamics, threshold, 3), -200);
    // A type without a preset of its own, stored beyond the type's range, takes the first entry.
    SetRaw(elem::kMixDynamics, 3, p::kMixDynamics::kDynaType, 7);
    EXPECT_EQ(DynaDefaultProc(Elements(), nullptr, elem::kMixDynamics, threshold, 3), -100);
    // Parameters before the attack keep their static default.
    EXPECT_EQ(DynaDefaultProc(Elements(), nullptr, elem::kMixDynamics, p::kMixDynamics::kDynaKeyIn, 3),
              Element(elem::kMixDynamics).GetIndParamDefault(p::kMixDynamics::kDynaKeyIn));
}

// ---- limits ----

struct DayCase {
    int32_t storedYear; // year - 2000
    int32_t month;      // 0 January
    int32_t lastDay;    // days - 1
};

class DateLimitTest : public RulesTest, public ::testing::WithParamInterface<DayCase> {};

// The date is spread over channels: 0 holds the year, 1 the month and 2 the day. The day's maximum
// is computed from the raw values of the other two, so both are written before it is asked for, in
// the scene date as well as the setup date.
TEST_P(DateLimitTest, DayMaximumFollowsMonthAndLeapYear) {
    const DayCase& c = GetParam();
    for (uint32_t element : {uint32_t(elem::kSceneDateTime), uint32_t(elem::kSetupDateTime)}) {
        SetRaw(element, 0, 0, c.storedYear);
        SetRaw(element, 1, 0, c.month);
        EXPECT_EQ(Element(element).GetIndParamMax(0, 2), c.lastDay)
            << "year " << 2000 + c.storedYear << " month " << c.month;
        EXPECT_EQ(Element(element).GetIndParamMin(0, 2), 0);
    }
}

// Years 0 and 4 are 2000 and 2004, both leap years, so February ends at 28, which is day 29. Year
// 100 is 2100, divisible by 100 but not by 400, so it ends at 27, as does 2001. Month 200 is no
// month and gives 255.
INSTANTIATE_TEST_SUITE_P(Builtin, DateLimitTest,
                         ::testing::Values(DayCase{0, 1, 28}, DayCase{4, 1, 28}, DayCase{100, 1, 27},
                                           DayCase{1, 1, 27}, DayCase{1, 0, 30}, DayCase{1, 3, 29},
                                           DayCase{1, 11, 30}, DayCase{1, 200, 255}));

TEST_F(RulesTest, DateLimitsByChannel) {
    CElement& date = Element(elem::kSetupDateTime);
    // The -1 for channel 2 means no check: the day's maximum depends on the month and year and is
    // covered by DateLimitTest.
    const int32_t expected[] = {255, 11, -1, 23, 59, 59};
    for (uint32_t ch = 0; ch < 6; ++ch)
        if (expected[ch] >= 0) {
            EXPECT_EQ(date.GetIndParamMax(0, ch), expected[ch]) << ch;
        }
}

TEST_F(RulesTest, DynamicsLimitsFollowTheType) {
    CElement& dyn = Element(elem::kMixDynamics);
    // The Core getters return the static bound; GetIndParamMin and GetIndParamMax let the
    // procedure adjust it for the channel.
    const int32_t staticMin = dyn.GetIndParamMinCore(p::kMixDynamics::kDynaThreshold);
    EXPECT_EQ(dyn.GetIndParamMin(p::kMixDynamics::kDynaThreshold, 2), staticMin);
    SetRaw(elem::kMixDynamics, 2, p::kMixDynamics::kDynaType, 6);
    EXPECT_EQ(dyn.GetIndParamMin(p::kMixDynamics::kDynaThreshold, 2), -540);
    EXPECT_EQ(dyn.GetIndParamMax(p::kMixDynamics::kDynaRelease, 2), 116);
    EXPECT_EQ(dyn.GetIndParamMin(p::kMixDynamics::kDynaRelease, 2), 72);
    EXPECT_EQ(dyn.GetIndParamMax(p::kMixDynamics::kDynaKnee, 2), 5);
    SetRaw(elem::kMixDynamics, 2, p::kMixDynamics::kDynaType, 4);
    EXPECT_EQ(dyn.GetIndParamMax(p::kMixDynamics::kDynaRatio, 2), 14);
    EXPECT_EQ(dyn.GetIndParamMax(p::kMixDynamics::kDynaKnee, 2),
              dyn.GetIndParamMaxCore(p::kMixDynamics::kDynaKnee));
    EXPECT_EQ(Element(elem::kInputDynamics1).GetIndParamMax(p::kInputDynamics1::kDynaType, 0), 3);
}

TEST_F(RulesTest, FxReturnThresholdStepsByTenOnceTheTypeGivesItsMinimum) {
    SetRaw(elem::kInputDynamics2, 0, p::kInputDynamics2::kDynaType, 1);
    // Starts from 0 so that the -20 found afterwards can only come from the write.
    SetRaw(elem::kInputDynamics2, 5, p::kInputDynamics2::kDynaThreshold, 0);
    // -13 lies between -20 and -10 and ends on -20, although -10 is nearer: the step goes
    // downwards. The value passes through Write because SetRaw is used in these tests to place
    // values as they are.
    EXPECT_EQ(Write(elem::kInputDynamics2, 5, p::kInputDynamics2::kDynaThreshold, -13), kMemOk);
    EXPECT_EQ(Raw(elem::kInputDynamics2, 5, p::kInputDynamics2::kDynaThreshold), -20);
}

// The limits of kEffectParam1 match parameter 0 of the effect table: 27300 for type 7 and 5000 for
// type 0. Past the table the two differ: EffectParamMaximum answers 0, while the element keeps its
// static maximum, so the limit procedure has to treat such a type separately.
TEST_F(RulesTest, EffectParameterMaximumByType) {
    CElement& fx = Element(elem::kEffect);
    SetRaw(elem::kEffect, 1, p::kEffect::kEffectType, 7);
    EXPECT_EQ(fx.GetIndParamMax(p::kEffect::kEffectParam1, 1), 27300);
    EXPECT_EQ(fx.GetIndParamMax(p::kEffect::kEffectParam8, 1), 0);
    EXPECT_EQ(fx.GetIndParamMin(p::kEffect::kEffectParam1, 1), 0);
    SetRaw(elem::kEffect, 1, p::kEffect::kEffectType, 0);
    EXPECT_EQ(fx.GetIndParamMax(p::kEffect::kEffectParam1, 1), 5000);
    // A stored type beyond the table gives the static maximum.
    SetRaw(elem::kEffect, 1, p::kEffect::kEffectType, 200);
    EXPECT_EQ(fx.GetIndParamMax(p::kEffect::kEffectParam1, 1),
              fx.GetIndParamMaxCore(p::kEffect::kEffectParam1));
}

// With minimum, maximum and default all equal, an undo number can hold a single value. That value
// is the library's own lowest entry, which is 0 for some kinds and 1 for others, so it is read
// from the library.
TEST_F(RulesTest, UndoNumbersPinnedToTheLowestEntryWithoutUndo) {
    CElement& lib = Element(elem::kBackupLibrary);
    for (uint32_t kind = 0; kind < kNumLibKinds; ++kind) {
        const int32_t lowest = Memory().GetLibrary(kind)->GetLibNumMin();
        for (uint32_t param :
             {uint32_t(p::kBackupLibrary::kLibStoreUndoNum), uint32_t(p::kBackupLibrary::kLibRecallUndoNum),
              uint32_t(p::kBackupLibrary::kLibClearUndoNum), uint32_t(p::kBackupLibrary::kLibEditUndoNum)}) {
            EXPECT_EQ(lib.GetIndParamMin(param, kind), lowest);
            EXPECT_EQ(lib.GetIndParamMax(param, kind), lowest);
            EXPECT_EQ(lib.GetIndParamDefault(kind, param), lowest);
        }
        EXPECT_EQ(lib.GetIndParamMax(p::kBackupLibrary::kLibRecallUndoCh, kind), 0);
    }
    EXPECT_EQ(UndoMinMaxProc(Elements(), kUndoStatusStore, 11, true), 0);
}

TEST_F(RulesTest, LibraryNumbersSpanEachLibrary) {
    CElement& lib = Element(elem::kBackupLibrary);
    // Both arrays are indexed by library kind. A new kind needs a value in each, or the loop would
    // read past their ends.
    const int32_t expectedMin[] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0};
    const int32_t expectedMax[] = {300, 1, 1, 199, 199, 199, 199, 199, 199, 199, 1};
    for (uint32_t kind = 0; kind < kNumLibKinds; ++kind) {
        EXPECT_EQ(lib.GetIndParamMin(p::kBackupLibrary::kLibNow, kind), expectedMin[kind]) << kind;
        EXPECT_EQ(lib.GetIndParamMax(p::kBackupLibrary::kLibLast, kind), expectedMax[kind]) << kind;
    }
}

// The set fields describe the one value written first; the rest name the parameter whose limits
// are then read. The two may be on different elements, as with a slot's card and its format
// limits.
struct LimitCase {
    const char* name;
    uint32_t setElement, setChannel, setParam;
    int32_t setValue;
    uint32_t element, param, channel;
    int32_t min, max;
};

// Every row makes a write, so rows that depend only on their channel carry a write of 0 to
// kUK_UserLevel. Time limits pack hours, minutes, seconds and frames into one byte each: 389757725
// is 23:59:59 with frame 29, and the 24-frame row ends at frame 23. Card 3 shows that input and
// output differ: 0..2 against 2..2.
const LimitCase kLimitCases[] = {
    {"CascadeFrom3", elem::kSetupDIOCascade, 0, p::kSetupDIOCascade::kDIOCascadeFrom, 3,
     elem::kSetupDIOCascade, p::kSetupDIOCascade::kDIOCascadeInPortSel, 0, 2, 4},
    {"CascadeFrom4", elem::kSetupDIOCascade, 0, p::kSetupDIOCascade::kDIOCascadeFrom, 4,
     elem::kSetupDIOCascade, p::kSetupDIOCascade::kDIOCascadeInPortSel, 0, 1, 1},
    {"CascadeFromBeyond", elem::kSetupDIOCascade, 0, p::kSetupDIOCascade::kDIOCascadeFrom, 9,
     elem::kSetupDIOCascade, p::kSetupDIOCascade::kDIOCascadeInPortSel, 0, 0, 0},
    {"CascadeToWithSource", elem::kSetupDIOCascade, 0, p::kSetupDIOCascade::kDIOCascadeOutSrcSel, 1,
     elem::kSetupDIOCascade, p::kSetupDIOCascade::kDIOCascadeTo, 0, 0, 0},
    {"GpiFunction3", elem::kSetupGPIInput, 2, p::kSetupGPIInput::kGPIFunc, 3, elem::kSetupGPIInput,
     p::kSetupGPIInput::kGPIParam, 2, 0, 97},
    {"FaderStartType1", elem::kSetupFaderStart, 9, p::kSetupFaderStart::kFaderStartType, 1,
     elem::kSetupFaderStart, p::kSetupFaderStart::kFaderStartParam2, 9, 0, 12},
    {"FaderStartType3", elem::kSetupFaderStart, 9, p::kSetupFaderStart::kFaderStartType, 3,
     elem::kSetupFaderStart, p::kSetupFaderStart::kFaderStartParam1, 9, 0, 1},
    {"SlotCard3In", elem::kBackupDIOSlot, 1, p::kBackupDIOSlot::kSlotCardID, 3, elem::kSetupSlotParam,
     p::kSetupSlotParam::kSlotHighFsFormIn, 1, 0, 2},
    {"SlotCard3Out", elem::kBackupDIOSlot, 1, p::kBackupDIOSlot::kSlotCardID, 3, elem::kSetupSlotParam,
     p::kSetupSlotParam::kSlotHighFsFormOut, 1, 2, 2},
    {"SlotCard16NotMaster", elem::kBackupDIOSlot, 0, p::kBackupDIOSlot::kSlotCardID, 16,
     elem::kSetupSlotParam, p::kSetupSlotParam::kSlotHighFsFormIn, 0, 1, 2},
    {"LibraryVariantsOfDynamics", elem::kUK_UserLevel, 0, 0, 0, elem::kBackupLibraryExtra,
     p::kBackupLibraryExtra::kVariant, 7, 0, 4},
    {"PreferenceByte2", elem::kUK_UserLevel, 0, 0, 0, elem::kSetupPreferenceByte, 0, 2, 0, 7},
    {"Preference22", elem::kUK_UserLevel, 0, 0, 0, elem::kSetupPreference, 0, 22, 0, 0},
    {"Preference21", elem::kUK_UserLevel, 0, 0, 0, elem::kSetupPreference, 0, 21, 0, 1},
    {"ExcludeFaderStart", elem::kUK_UserLevel, 0, 0, 0, elem::kBackupExcludeTrigger, 0, 2, 0, 56},
    {"ExcludeUserDefine", elem::kUK_UserLevel, 0, 0, 0, elem::kBackupExcludeTrigger, 0, 3, 0, 48},
    {"TimeCodeAt24Frames", elem::kSetupTCEventParams, 0, p::kSetupTCEventParams::kTCEventFrameRate, 5,
     elem::kSetupTCEventParams, p::kSetupTCEventParams::kTCEventOffsetTime, 0, 0,
     (23 << 24) | (59 << 16) | (59 << 8) | 23},
    {"TimeCodeAt30Frames", elem::kSetupTCEventParams, 0, p::kSetupTCEventParams::kTCEventFrameRate, 0,
     elem::kSetupTCEventParams, p::kSetupTCEventParams::kTCEventStartTime, 0, 0, 389757725},
    {"UserDefineFunc17", elem::kSetupUserDefine, 4, p::kSetupUserDefine::kUdefFunc, 17,
     elem::kSetupUserDefine, p::kSetupUserDefine::kUdefParam1, 4, 0, 26},
    {"LocateTimeWithRemote", elem::kSetupRemoteFunc, 0, p::kSetupRemoteFunc::kRemoteFunction, 1,
     elem::kSetupLocTime422, p::kSetupLocTime422::kMachineLocTimeFrame, 0, 0, 74},
};

class LimitProcTest : public RulesTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitProcTest, LimitsFollowTheirParameters) {
    const LimitCase& c = GetParam();
    // The raw write also accepts values that the governing parameter would not normally take, such
    // as 9 in CascadeFromBeyond, which must give the range 0..0.
    SetRaw(c.setElement, c.setChannel, c.setParam, c.setValue);
    EXPECT_EQ(Element(c.element).GetIndParamMin(c.param, c.channel), c.min);
    EXPECT_EQ(Element(c.element).GetIndParamMax(c.param, c.channel), c.max);
}

INSTANTIATE_TEST_SUITE_P(Builtin, LimitProcTest, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

// Here the limits depend on two values, the function and its first parameter, so LimitCase with
// its single write cannot express these rows.
struct UserDefineCase {
    int32_t func, param1;
    uint32_t param;
    int32_t min, max;
};

class UserDefineLimitTest : public RulesTest, public ::testing::WithParamInterface<UserDefineCase> {};

TEST_P(UserDefineLimitTest, LimitsByFunctionAndFirstParameter) {
    const UserDefineCase& c = GetParam();
    // The guest copy goes through the same procedure and uses the same parameter numbers, so each
    // case must hold for both elements.
    for (uint32_t element : {uint32_t(elem::kSetupUserDefine), uint32_t(elem::kBackupUserDefineGuest)}) {
        SetRaw(element, 6, p::kSetupUserDefine::kUdefFunc, c.func);
        SetRaw(element, 6, p::kSetupUserDefine::kUdefParam1, c.param1);
        // The record carries the element, channel and parameter being asked about. The last
        // argument of the call below it picks the limit: false for the minimum, true for the
        // maximum.
        ElemParamRec rec{element, 6, c.param, 0};
        EXPECT_EQ(UserDefineMinMaxProc(Elements(), &rec, false), c.min);
        EXPECT_EQ(UserDefineMinMaxProc(Elements(), &rec, true), c.max);
    }
}

// For function 18 the first parameter moves the maximum: 1 gives 7 and 5 gives 8. The row for
// function 2 expects 0 and -1, a maximum below the minimum, so code that uses these limits must
// cope with an empty range.
INSTANTIATE_TEST_SUITE_P(Builtin, UserDefineLimitTest,
                         ::testing::Values(UserDefineCase{1, 2, p::kSetupUserDefine::kUdefParam2, 0, 300},
                                           UserDefineCase{2, 1, p::kSetupUserDefine::kUdefParam3, 0, -1},
                                           UserDefineCase{5, 2, p::kSetupUserDefine::kUdefParam2, 1, 8},
                                           UserDefineCase{5, 2, p::kSetupUserDefine::kUdefParam3, 0, 8},
                                           UserDefineCase{18, 1, p::kSetupUserDefine::kUdefParam2, 0, 7},
                                           UserDefineCase{18, 5, p::kSetupUserDefine::kUdefParam2, 0, 8},
                                           UserDefineCase{20, 7, p::kSetupUserDefine::kUdefParam3, 0, 1},
                                           UserDefineCase{21, 0, p::kSetupUserDefine::kUdefParam2, 0, 0}));

// ---- computed reads ----

TEST_F(RulesTest, MonitorOutputsBeyond66ReadAsNoneExceptOnES) {
    SetRaw(elem::kSetupMonitor, 0, p::kSetupMonitor::kMonitorOutL, 70);
    SetModelES(false);
    EXPECT_EQ(Element(elem::kSetupMonitor).GetIndParam(0, p::kSetupMonitor::kMonitorOutL), 0);
    // The value is not written again, so reading 70 here shows that the 0 before it came from the
    // read alone and the stored output was left as it was.
    SetModelES(true);
    EXPECT_EQ(Element(elem::kSetupMonitor).GetIndParam(0, p::kSetupMonitor::kMonitorOutL), 70);
}

// As with the monitor outputs, only the read is changed: the stored 50 shows again as soon as the
// model is ES.
TEST_F(RulesTest, InsertPatchFromAnInputPortReadsAsNone) {
    SetRaw(elem::kPatchInInsertInput, 0, p::kPatchInInsertInput::kPatchIn, 50);
    SetModelES(false);
    EXPECT_EQ(Element(elem::kPatchInInsertInput).GetIndParam(0, p::kPatchInInsertInput::kPatchIn), 0);
    SetModelES(true);
    EXPECT_EQ(Element(elem::kPatchInInsertInput).GetIndParam(0, p::kPatchInInsertInput::kPatchIn), 50);
}

TEST_F(RulesTest, EvenMatrixSendOfAPairReadsTheOddOne) {
    SetRaw(elem::kMixToMatrix, 2, p::kMixToMatrix::kMatrix1Level, 300);
    SetRaw(elem::kMixToMatrix, 2, p::kMixToMatrix::kMatrix2Level, 700);
    CElement& sends = Element(elem::kMixToMatrix);
    EXPECT_EQ(sends.GetIndParam(2, p::kMixToMatrix::kMatrix2Level), 700);
    // The pair flag is set at index 1, the zero-based index of matrix 2 itself. From then on,
    // reading the even send gives the level of matrix 1.
    SetRaw(elem::kMatrixPair, 1, p::kMatrixPair::kPair, 1);
    EXPECT_EQ(sends.GetIndParam(2, p::kMixToMatrix::kMatrix2Level), 300);
    // The extra true argument skips the computed read and returns the stored 700, which pairing
    // has not overwritten.
    EXPECT_EQ(sends.GetIndParam(2, p::kMixToMatrix::kMatrix2Level, true), 700);
}

TEST_F(RulesTest, MomentarySwitchReadsOneWhileItsChangeWaits) {
    CElement& eq = Element(elem::kInputEQ);
    EXPECT_EQ(eq.GetIndParam(4, p::kInputEQ::kEQFlat), 0);
    // Nothing is stored in the switch: its value of 1 comes from the pending mark 0x10 alone, and
    // clearing that mark brings the 0 back.
    eq.SetIndParamDirty(4, p::kInputEQ::kEQFlat, 0x10);
    EXPECT_EQ(eq.GetIndParam(4, p::kInputEQ::kEQFlat), 1);
    EXPECT_EQ(eq.GetIndParam(4, p::kInputEQ::kEQFlat), 1); // reading leaves the flag
    eq.ResetIndParamDirty(4, p::kInputEQ::kEQFlat, 0x10);
    EXPECT_EQ(eq.GetIndParam(4, p::kInputEQ::kEQFlat), 0);
}

// Status 3 is the bits 1 and 2 together. During a preview library 0 loses bit 2 and reads 1, while
// library 3 keeps both, so the masking applies to the scene row and not to every library.
TEST_F(RulesTest, SceneRecallUndoHiddenDuringPreview) {
    SetRaw(elem::kBackupLibrary, 0, p::kBackupLibrary::kLibUndoStatus, 3);
    SetRaw(elem::kBackupLibrary, 3, p::kBackupLibrary::kLibUndoStatus, 3);
    SetRaw(elem::kBackupKeySelect, 0, p::kBackupKeySelect::kKeySelectPreview, 1);
    CElement& lib = Element(elem::kBackupLibrary);
    EXPECT_EQ(lib.GetIndParam(0, p::kBackupLibrary::kLibUndoStatus), 1);
    EXPECT_EQ(lib.GetIndParam(3, p::kBackupLibrary::kLibUndoStatus), 3);
}

// A slot that still holds the dummy would mean that a procedure number has no rule behind it. The
// loops start at 1, leaving slot 0 unchecked, and slot 14 of the exception table is exempt as
// well.
TEST_F(RulesTest, ProcedureTablesHaveEveryMember) {
    const TableGlobal tables = GetBuiltinTableGlobal();
    for (std::size_t i = 1; i < kDefaultProcCount; ++i)
        EXPECT_NE(tables.defaultProcTable[i], DummyDefaultProc) << i;
    for (std::size_t i = 1; i < kMinMaxProcCount; ++i)
        EXPECT_NE(tables.minMaxProcTable[i], DummyMinMaxProc) << i;
    for (std::size_t i = 1; i < kGetProcCount; ++i)
        EXPECT_NE(tables.getProcTable[i], DummyGetProc) << i;
    for (std::size_t i = 1; i < kExceptionProcCount; ++i)
        if (i != 14) {
            EXPECT_NE(tables.exceptionProcTable[i], DummyExceptionProc) << i;
        }
}

} // namespace
