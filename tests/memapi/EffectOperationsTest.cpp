// The effect operations of the memory interface over the real effect engine: type names and lookups,
// the selected unit, recalls, and the reads, writes and display texts of the effect words.
#include "AssociatedMemAPITest.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FxTypes.h"
#include "FxVocabularyData.h"
#include "IEffectDisplay.h"
#include "MemIds.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <regex>
#include <string>

using namespace prototest;

namespace {

constexpr short kP1 = param::kEffect::kEffectParam1;

class EffectOperations : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    EffectOperations() { startOnline = false; }
    void set(int element, int param, int channel, int value) {
        api->MAPI_setIndParamAndDirty(static_cast<short>(element), static_cast<short>(param),
                                      static_cast<short>(channel), value, 2047);
    }
    int get(int element, int param, int channel) {
        return api->MAPI_getIndParam(static_cast<short>(element), static_cast<short>(param),
                                     static_cast<short>(channel), false, nullptr);
    }
    void type(int unit, int t) { set(elem::kEffect, param::kEffect::kEffectType, unit, t); }
    // An edit as a control makes it: through the effect engine's rules, sent to the console.
    void edit(int param, int unit, int value) {
        api->MAPI_setIndParam(elem::kEffect, static_cast<short>(param), static_cast<short>(unit), value, 2047,
                              IMemAPI::ePostToConsole);
    }
    std::array<int, 32> words(int unit) {
        std::array<int, 32> w{};
        for (int i = 0; i < 32; ++i)
            w[size_t(i)] = get(elem::kEffect, kP1 + i, unit);
        return w;
    }
    FX_PRMINFO info(int unit, int offset) {
        FX_PRMINFO i;
        api->effectDisplay().getFxParam(i, elem::kEffect, kP1 + offset, unit,
                                        fxinfo::kName | fxinfo::kText | fxinfo::kMax);
        return i;
    }
    QString show(short param, short channel, int value = 0) {
        QString text;
        api->MAPI_getDisplayStringForValue(channel, 0, &text, nullptr, value, 0, elem::kEffect, param);
        return text;
    }
};

TEST_F(EffectOperations, TypeLookupAndNames) {
    int io = 7, out = 5;
    EXPECT_EQ(api->MAPI_fxTypeName2Index("FREEZE", &io, &out), 41);
    EXPECT_EQ(io, 37);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(api->MAPI_fxTypeName2Index("freeze", nullptr, nullptr), -1);
    io = 58;
    EXPECT_EQ(api->MAPI_fxTypeName2Index(QString(), &io, nullptr), 45);
    EXPECT_EQ(io, 45);
    io = 43;
    EXPECT_EQ(api->MAPI_fxTypeName2Index(QString(), &io, nullptr), 54);
    EXPECT_EQ(api->MAPI_fxTypeName2Index(QString(), nullptr, nullptr), 0);
    QString name;
    EXPECT_EQ(api->MAPI_effectTypeName(&name, 0), 0);
    EXPECT_EQ(name, "REVERB HALL     ");
    EXPECT_EQ(api->MAPI_effectTypeName(&name, 70), 0);
    EXPECT_EQ(name, "");
    type(1, 7);
    EXPECT_EQ(api->MAPI_effectTypeName(1, &name), 0);
    EXPECT_EQ(name, "MONO DELAY  ");
    EXPECT_EQ(api->MAPI_effectIOtype(&name, 8), 0);
    EXPECT_EQ(name, "2IN/2OUT");
    EXPECT_EQ(api->MAPI_effectIOtype(nullptr, 8), kE_FAIL);
}

TEST_F(EffectOperations, SelectedUnitAndRecall) {
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 7);
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 3);
    api->MAPI_setCurrentEffectUnit(-4);
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 0);
    api->MAPI_setCurrentEffectUnit(2);
    type(2, 7);
    // Entry 1 of the effect library holds the REVERB HALL defaults.
    EXPECT_EQ(api->MAPI_recallEffect(1, -1), 0);
    EXPECT_EQ(get(elem::kEffect, param::kEffect::kEffectType, 2), 0);
    EXPECT_EQ(api->MAPI_recallEffect(70000, 0), kE_FAIL);
}

TEST_F(EffectOperations, ReadsAndWritesGoThroughTheEngine) {
    type(0, 41); // FREEZE at the base rate
    set(elem::kBackupCurrentFs, 0, 0, 0);
    api->MAPI_setIndParamAndDirty(elem::kEffect, kP1 + 5, 0, 200000, 2047);
    EXPECT_EQ(get(elem::kEffect, kP1 + 5, 0), 131000);
    EXPECT_EQ(get(elem::kEffect, kP1 + 12, 0), 131000); // the sample twin follows
    EXPECT_EQ(api->MAPI_getIndParamMax(elem::kEffect, kP1 + 5, 0, nullptr), 131000);
    EXPECT_EQ(api->MAPI_getIndParamMin(elem::kEffect, kP1 + 30, 0, nullptr), 0);
    type(0, 7); // MONO DELAY with sync on at 120 BPM
    set(elem::kEffect, param::kEffect::kEffectBPM, 0, 120);
    set(elem::kEffect, kP1 + 5, 0, 1);
    api->MAPI_setIndParam(elem::kEffect, kP1 + 6, 0, 9, 2047, IMemAPI::eNoPostAction);
    EXPECT_EQ(get(elem::kEffect, kP1, 0), 5000);
    EXPECT_FALSE(api->isHiddenFxParam(0, 66));
    EXPECT_TRUE(api->isHiddenFxParam(0, 7));
    type(3, 0);
    EXPECT_TRUE(api->isHiddenFxParam(3, 66));
    // REVERB HALL uses 14 words: the 20th has no position and is not stored.
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kEffect, kP1 + 20, 3, 5, 2047), -108);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kEffect, kP1 + 1, 3, 50, 2047), 0);
    EXPECT_EQ(get(elem::kEffect, kP1 + 1, 3), 50);
}

// The multi-band dynamics keep SOLO LOW, MID and HIGH in their last three words: stored switches,
// written and read like any word of the type, and of no other type.
TEST_F(EffectOperations, TheMultiBandSoloWordsAreStoredSwitches) {
    for (int t : {49, 50, 51, 61}) {
        type(1, t);
        for (int word = 29; word <= 31; ++word) {
            SCOPED_TRACE(std::to_string(t) + " word " + std::to_string(word + 1));
            edit(kP1 + word, 1, 1);
            EXPECT_EQ(get(elem::kEffect, kP1 + word, 1), 1);
            EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kEffect, kP1 + word, 1, 0, 2047), 0);
            EXPECT_EQ(get(elem::kEffect, kP1 + word, 1), 0);
        }
    }
    type(1, 0);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(elem::kEffect, kP1 + 29, 1, 1, 2047), -108);
}

TEST_F(EffectOperations, DisplayTextsNamesAndDelaySteps) {
    type(0, 7);
    set(elem::kEffect, kP1, 0, 2500);
    EXPECT_EQ(show(kP1, 0), "250.0ms");
    set(elem::kEffect, param::kEffect::kEffectBPM, 0, 120);
    EXPECT_EQ(show(param::kEffect::kEffectBPM, 0), "120 BPM");
    set(elem::kEffect, kP1 + 6, 0, 9);
    EXPECT_TRUE(show(kP1 + 6, 0).endsWith(".png"));
    int kind = 0, position = 0;
    QString name;
    short element = -1, param = -1;
    bool valid = false;
    EXPECT_EQ(api->MAPI_getParamName(kind, position, name, element, param, 0, &valid), 0);
    EXPECT_EQ(name, "DELAY");
    int io = 0;
    EXPECT_EQ(api->MAPI_delayTimeConvertStepToParam(io, 1, 3), 0);
    EXPECT_EQ(io, 2);
}

// The number a display text shows, with a "k" read as thousands ("4.00kHz", " -20.0dB", "  2.6s"); 0
// for a text without one ("Thru", "OFF").
double shown(const char* text) {
    static const std::regex number(R"(([+-]?[0-9]*\.?[0-9]+)(k?))");
    std::cmatch m;
    if (!std::regex_search(text, m, number))
        return 0;
    return std::stod(m[1].str()) * (m[2].length() ? 1000 : 1);
}

constexpr int kFreeze = 41, kFreezeStart = 5, kFreezeEnd = 6, kFreezeLoop = 7;
constexpr int kReelRec = 1, kReelRepr = 5, kReelMakeUp = 10, kReelKeptRec = 11, kReelKeptSum = 12;

TEST_F(EffectOperations, ReelPairMakeUpKeepsBothLevelsAfterEveryWayTheTypeArrives) {
    constexpr int kReelPair = 57;
    // A type change from the rack's type list, then a recall of the type's preset over edited levels.
    const auto byTypeChange = [&](int unit) { edit(param::kEffect::kEffectType, unit, kReelPair); };
    const auto byRecall = [&](int unit) {
        byTypeChange(unit);
        edit(kP1 + kReelRec, unit, 700);
        edit(kP1 + kReelRepr, unit, 1100);
        ASSERT_EQ(api->MAPI_recallEffect(fxdata::kPresetEntry[kReelPair], unit), 0);
    };
    // A scene that holds the type, recalled over another type.
    const auto bySceneRecall = [&](int unit) {
        byTypeChange(unit);
        edit(kP1 + kReelRec, unit, 700);
        edit(kP1 + kReelRepr, unit, 1100);
        CLibraryBase* scenes = api->memory()->GetLibrary(CLibraryBase::kLibScene);
        ASSERT_TRUE(scenes);
        ASSERT_EQ(scenes->Store(0, 0, 5, 2047, 0), 0);
        edit(param::kEffect::kEffectType, unit, 0);
        ASSERT_EQ(api->MAPI_recallLibrary(CLibraryBase::kLibScene, 5, 0, 0, IMemAPI::eNoPostAction), 0);
    };
    for (const auto& arrive : {std::function<void(int)>(byTypeChange), std::function<void(int)>(byRecall),
                               std::function<void(int)>(bySceneRecall)}) {
        arrive(1);
        ASSERT_EQ(get(elem::kEffect, param::kEffect::kEffectType, 1), kReelPair);
        const int rec = get(elem::kEffect, kP1 + kReelRec, 1), repr = get(elem::kEffect, kP1 + kReelRepr, 1);
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelKeptRec, 1), rec);
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelKeptSum, 1), rec + repr);
        std::array<int, 32> before = words(1);
        edit(kP1 + kReelMakeUp, 1, 1);
        before[kReelMakeUp] = 1;
        EXPECT_EQ(words(1), before);       // MAKE UP on changes nothing else
        edit(kP1 + kReelRec, 1, rec + 10); // REC +1 dB: REPR -1 dB
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelRepr, 1), repr - 10);
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelMakeUp, 1), 1);
        // Make-up off, REPR +16 dB, on again: both levels stay.
        edit(kP1 + kReelMakeUp, 1, 0);
        edit(kP1 + kReelRepr, 1, 1120);
        edit(kP1 + kReelMakeUp, 1, 1);
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelRepr, 1), 1120);
        EXPECT_EQ(get(elem::kEffect, kP1 + kReelRec, 1), rec + 10);
        edit(param::kEffect::kEffectType, 1, 0);
    }
}

// Every type a library entry presets: the type's first values lie inside their ranges, already
// satisfy the link rules (an edit of any word and its undoing leaves every word as it was) and read as
// a sound engineer's starting point.
TEST_F(EffectOperations, EveryPresetTypeStartsInsideItsRangesAndSatisfiesItsRules) {
    std::map<int, std::map<std::string, double>> read; // type -> name at its first offset -> value
    int presetTypes = 0;
    for (int t = 0; t < fxdata::kNumTypes; ++t) {
        if (fxdata::kPresetEntry[t] == 0)
            continue;
        ++presetTypes;
        SCOPED_TRACE(t);
        edit(param::kEffect::kEffectType, 0, t);
        ASSERT_EQ(get(elem::kEffect, param::kEffect::kEffectType, 0), t);
        const std::array<int, 32> start = words(0);
        const int count = fxdata::kTypes[t].count;
        for (int o = 0; o < count; ++o) {
            SCOPED_TRACE(o);
            const int max = api->MAPI_getIndParamMax(elem::kEffect, kP1 + o, 0, nullptr);
            ASSERT_GE(start[size_t(o)], 0);
            ASSERT_LE(start[size_t(o)], max);
            const FX_PRMINFO i = info(0, o);
            read[t].emplace(i.name, shown(i.text));
            if (std::string(i.text).find("ms") != std::string::npos && t != 41) { // FREEZE: sample times
                EXPECT_LT(shown(i.text), 1000.0) << i.name << i.text;
            }
            if (std::string(i.name).rfind("PITCH", 0) == 0) {
                EXPECT_EQ(shown(i.text), 0.0) << i.name;
            }
            const std::string n = i.name;
            if ((n == "FREQ." || n == "FM FREQ." || n == "SPEED" || n.rfind("RATE", 0) == 0) &&
                std::string(i.text).find("Hz") != std::string::npos) {
                EXPECT_LT(shown(i.text), 2.0) << i.name << i.text;
            }
            // FREEZE's LOOP sits on START: moving START drags it along, ordered either way (below).
            if (t == kFreeze &&
                (o == kFreezeStart || o == kFreezeStart + 7 || o == kFreezeLoop || o == kFreezeLoop + 7))
                continue;
            edit(kP1 + o, 0, start[size_t(o)] < max ? start[size_t(o)] + 1 : start[size_t(o)] - 1);
            edit(kP1 + o, 0, start[size_t(o)]);
            EXPECT_EQ(words(0), start);
        }
        if (t == kFreeze) {
            EXPECT_LE(start[kFreezeStart], start[kFreezeLoop]);
            EXPECT_LE(start[kFreezeLoop], start[kFreezeEnd]);
            for (int o : {kFreezeStart, kFreezeEnd, kFreezeLoop})
                EXPECT_EQ(start[size_t(o)], start[size_t(o) + 7]) << "the sample twin of " << o;
        }
        if (read[t].count("L-M XOVR")) {
            EXPECT_LT(read[t]["L-M XOVR"], read[t]["M-H XOVR"]);
        }
    }
    EXPECT_GE(presetTypes, 57);
    // Halls ring longer than stages, stages than rooms; plates about 2 s.
    EXPECT_GT(read[0]["REV TIME"], read[2]["REV TIME"]);
    EXPECT_GT(read[2]["REV TIME"], read[1]["REV TIME"]);
    EXPECT_NEAR(read[3]["REV TIME"], 2.0, 0.5);
    EXPECT_GT(read[58]["REV TIME"], read[59]["REV TIME"]);
    EXPECT_NEAR(read[60]["REV TIME"], 2.0, 0.5);
    EXPECT_GE(read[7]["DELAY"], 100.0);
    // Where an engineer starts a compressor's attack and a phaser's sweep.
    struct Start {
        int type;
        const char* name;
        double low, high; // in the unit the text shows: ms, Hz or %
    };
    const Start starts[] = {
        {54, "ATTACK 1", 1, 30}, {54, "ATTACK 2", 1, 30},  {55, "ATTACK", 1, 30}, {61, "ATTACK", 1, 30},
        {49, "CMP.ATK", 1, 30},  {65, "SPEED", 0.2, 2},    {66, "SPEED", 0.2, 2}, {66, "MANUAL", 25, 75},
        {66, "DEPTH", 40, 100},  {66, "FEEDBACK", 20, 80}, {66, "COLOR", 25, 75}, {67, "RATE 1", 0.2, 2},
        {67, "RATE 2", 0.2, 2},  {67, "DEPTH A", 40, 100}, {67, "FB A", 20, 80},  {67, "DEPTH B", 40, 100},
        {67, "FB B", 20, 80},
    };
    for (const Start& s : starts) {
        ASSERT_EQ(read[s.type].count(s.name), 1u) << s.type << " " << s.name;
        EXPECT_GE(read[s.type][s.name], s.low) << s.type << " " << s.name;
        EXPECT_LE(read[s.type][s.name], s.high) << s.type << " " << s.name;
    }
}

TEST_F(EffectOperations, GateTypesBandGainsAndAttacksReadAsTheirTables) {
    type(0, 5); // GATE REVERB: Type-A and Type-B
    EXPECT_EQ(api->MAPI_getIndParamMax(elem::kEffect, kP1, 0, nullptr), 1);
    EXPECT_STREQ(info(0, 0).text, "Type-A  ");
    set(elem::kEffect, kP1, 0, 1);
    EXPECT_STREQ(info(0, 0).text, "Type-B  ");
    type(0, 4); // EARLY REF.: S-Hall to Spring
    EXPECT_EQ(api->MAPI_getIndParamMax(elem::kEffect, kP1, 0, nullptr), 5);
    set(elem::kEffect, kP1, 0, 5);
    EXPECT_STREQ(info(0, 0).text, "Spring  ");
    type(0, 49); // M.BAND DYNA.: band gains -18 to +18 dB
    set(elem::kEffect, kP1, 0, 0);
    EXPECT_EQ(shown(info(0, 0).text), -18.0);
    set(elem::kEffect, kP1, 0, 36);
    EXPECT_EQ(shown(info(0, 0).text), 18.0);
    // The ends of the compressors' attack and of the phasers' speed, manual, depth and feedback.
    struct End {
        int type, offset, value;
        const char* text;
    };
    const End ends[] = {
        {54, 2, 0, " 0.010ms"},   {54, 2, 213, " 9.870ms"}, {54, 2, 214, " 10.13ms"},
        {54, 2, 220, " 11.85ms"}, {55, 2, 0, " 0.010ms"},   {61, 4, 220, " 11.85ms"},
        {65, 1, 1, " 0.100Hz"},   {65, 1, 63, "10.000Hz"},  {66, 2, 63, "10.000Hz"},
        {66, 3, 0, "   0.0% "},   {66, 3, 1, "   0.4% "},   {66, 3, 250, " 100.0% "},
        {66, 5, 250, " 100.0% "}, {67, 4, 0, "  10.0% "},   {67, 4, 66, " 100.0% "},
        {67, 5, 250, " 100.0% "}, {67, 8, 250, " 100.0% "},
    };
    for (const End& e : ends) {
        type(0, e.type);
        set(elem::kEffect, kP1 + e.offset, 0, e.value);
        EXPECT_STREQ(info(0, e.offset).text, e.text) << e.type << " " << e.offset << " " << e.value;
    }
    // The attack and release times, and the phasers' speeds and percentages, never fall as their
    // stored value rises.
    for (const auto& [t, o] :
         {std::pair{52, 2}, std::pair{54, 2}, std::pair{61, 4}, std::pair{52, 3}, std::pair{54, 3},
          std::pair{49, 6}, std::pair{65, 1}, std::pair{66, 3}, std::pair{67, 4}, std::pair{67, 5}}) {
        type(0, t);
        const int max = api->MAPI_getIndParamMax(elem::kEffect, kP1 + o, 0, nullptr);
        double last = -1;
        for (int v = 0; v <= max; ++v) {
            set(elem::kEffect, kP1 + o, 0, v);
            const FX_PRMINFO i = info(0, o);
            double now = shown(i.text);
            if (std::string(i.text).find("ms") == std::string::npos &&
                std::string(i.text).find('s') != std::string::npos)
                now *= 1000;
            EXPECT_GE(now, last) << "type " << t << " offset " << o << " value " << v << " " << i.text;
            last = now;
        }
    }
}

} // namespace
