// The effect operations of the memory interface over the real effect engine: type names and lookups,
// the selected unit, recalls, and the reads, writes and display texts of the effect words.
#include "AssociatedMemAPITest.h"
#include "IEffectDisplay.h"
#include "MemIds.h"

#include <gtest/gtest.h>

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

} // namespace
