// The effect engine bound to a real console memory: the set-up after power-on, the recall fix-ups
// raised by the memory, and an edit written back through the memory's own limits.
#include "MixerEffectStore.h"
#include "CEffectDisp.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "MemCallback.h"
#include "MemIds.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFirstParam = param::kEffect::kEffectParam1;

class MixerEffects : public ::testing::Test {
protected:
    int32_t get(int element, int ch, int param) { return store.get(element, ch, param); }
    void put(int element, int ch, int param, int32_t v) { store.set(element, ch, param, v, 2047, 0); }

    FactoryMemory built;
    MixerEffectStore store{&built.memory()};
};

TEST_F(MixerEffects, SetUpAndRecallFixups) {
    put(elem::kEffect, 2, param::kEffect::kEffectType, 41);
    fx_comnInit(&built.memory());
    for (int u = 0; u < 4; ++u)
        EXPECT_EQ(get(elem::kEffect, u, param::kEffect::kEffectUtility), 1) << u;
    put(elem::kEffect, 2, kFirstParam + 5, 250000);
    EXPECT_EQ(get(elem::kEffect, 2, kFirstParam + 5), 250000);
    // A scene recall as the memory reports it: library 0.
    built.memory().RaiseCallback(kCallbackLibRecall, 2, 0, 0, 0, 0);
    EXPECT_EQ(get(elem::kEffect, 2, kFirstParam + 5), 131000);
    EXPECT_EQ(get(elem::kEffect, 2, kFirstParam + 12), 131000);
}

TEST_F(MixerEffects, EngineEditThroughTheMemory) {
    auto engine = fx_displibInit(&store);
    put(elem::kEffect, 0, param::kEffect::kEffectType, 7);
    EXPECT_EQ(engine->SetParam(0, 0, 12345, 2047, 0), 1);
    EXPECT_EQ(get(elem::kEffect, 0, kFirstParam), 12345);
    EXPECT_TRUE(store.dirty(elem::kEffect, 0, kFirstParam, fxmask::kSend));
    FX_PRMINFO info;
    EXPECT_EQ(engine->GetParam(0, 0, &info, fxinfo::kText), 1);
    EXPECT_STREQ(info.text, "1234.5ms");
}

} // namespace
