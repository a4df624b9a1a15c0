// The effect parameter engine: validity, positions, reads, the write-back and the edit rules.
#include "CEffectDisp.h"
#include "FakeEffectStore.h"
#include "FxVocabulary.h"
#include "MemIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kType = param::kEffect::kEffectType;

// Fixture joining the engine to a fake store whose values are keyed by element, channel and
// parameter. Tests plant words straight into the store, which skips the edit rules, and then read
// or edit through fx, whose rules write back to the same store.
class EffectEngine : public ::testing::Test {
protected:
    void SetUp() override { fx.Initialize(&store); }
    void unit(int u, int type) { store.values[{elem::kEffect, u, kType}] = type; }
    int32_t& word(int u, int offset) { return store.values[{elem::kEffect, u, kP1 + offset}]; }
    // fs is an index, not a frequency: 0 gives the base-rate limits in these tests and 2 the
    // doubled freeze limits.
    void rate(int fs) { store.values[{elem::kBackupCurrentFs, 0, 0}] = fs; }

    FakeEffectStore store;
    CEffectDisp fx;
};

TEST_F(EffectEngine, InvalidTypeAnswersTwoEverywhere) {
    unit(0, 70);
    FX_PRMINFO info;
    EXPECT_EQ(fx.GetParam(0, 0, &info, fxinfo::kValue), 2);
    EXPECT_EQ(fx.GetParam(0, 65, &info, fxinfo::kValue), 2);
    EXPECT_EQ(fx.SetParam(0, 0, 1, fxmask::kAll, 0), 2);
    EXPECT_EQ(fx.SetParam(0, 64, 1, fxmask::kAll, 0), 2);
    EXPECT_EQ(fx.SetParam2(0, 0, 1, fxmask::kAll, 0), 2);
    bool dirty;
    EXPECT_EQ(fx.GetParamDirty(0, 0, fxmask::kAll, &dirty), 2);
    FX_PRM buf;
    buf.type = 70;
    EXPECT_EQ(fx.UpdateMemory(0, buf, fxmask::kAll, 0), 2);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(EffectEngine, PositionRanges) {
    unit(0, 0);
    FX_PRMINFO info;
    for (int p : {32, 40, 63, 132, 200})
        EXPECT_EQ(fx.GetParam(0, p, &info, fxinfo::kValue | fxinfo::kResult), 4) << p;
    EXPECT_EQ(info.result, 4);
    // BPM of a type without tempo: absent, or a success with exists 0 when asked.
    EXPECT_EQ(fx.GetParam(0, 66, &info, fxinfo::kValue), 2);
    info.exists = 9;
    EXPECT_EQ(fx.GetParam(0, 66, &info, fxinfo::kExists), 1);
    EXPECT_EQ(info.exists, 0);
    // A main position past the type's parameters.
    info.exists = 9;
    EXPECT_EQ(fx.GetParam(0, 20, &info, fxinfo::kExists), 1);
    EXPECT_EQ(info.exists, 0);
    EXPECT_EQ(fx.GetParam(0, 20, &info, fxinfo::kValue), 4);
}

TEST_F(EffectEngine, MainReadFillsTheAskedFields) {
    unit(2, 7); // MONO DELAY
    // Delay words count tenths of a millisecond, so 2500 reads as 250.0 ms.
    word(2, 0) = 2500;
    FX_PRMINFO info;
    EXPECT_EQ(fx.GetParam(2, 0, &info, fxinfo::kAll), 1);
    EXPECT_EQ(info.value, 2500);
    EXPECT_EQ(info.max, 27300);
    EXPECT_STREQ(info.name, "DELAY");
    EXPECT_STREQ(info.text, " 250.0ms");
    EXPECT_EQ(info.element, elem::kEffect);
    EXPECT_EQ(info.channel, 2);
    EXPECT_EQ(info.parameter, kP1);
    EXPECT_EQ(info.exists, 1);
    EXPECT_EQ(info.type, 7);
    EXPECT_EQ(info.result, 1);
    EXPECT_EQ(info.defaultValue, 8 * 100 + kP1); // from effect library entry 8
    ASSERT_NE(info.maxLabel, nullptr);
}

TEST_F(EffectEngine, FreezeSamplesReadAtTheBaseRateLimit) {
    unit(0, 41);
    word(0, 5) = 200000;
    rate(0);
    FX_PRMINFO info;
    fx.GetParam(0, 5, &info, fxinfo::kValue | fxinfo::kMax | fxinfo::kMaxLabel | fxinfo::kMinLabel);
    EXPECT_EQ(info.value, 131000);
    EXPECT_EQ(info.max, 131000);
    EXPECT_STREQ(info.maxLabel, fxdata::kLabel_freeze_ms_max[0]);
    EXPECT_STREQ(info.minLabel, fx::kindRow(139)->minLabel);
    fx.GetParam(0, 12, &info, fxinfo::kValue | fxinfo::kName); // the sample twin reads offset 5
    EXPECT_EQ(info.value, 131000);
    EXPECT_STREQ(info.name, "[SAMPLE]");
    // The read only limits what it reports. The stored word is still 200000, so the higher limit
    // at index 2 brings the full value back.
    rate(2);
    fx.GetParam(0, 5, &info, fxinfo::kValue | fxinfo::kMax);
    EXPECT_EQ(info.value, 200000);
    EXPECT_EQ(info.max, 262000);
}

// At 120 BPM a quarter lasts 500.0 ms, stored as 5000, so moving the note from 9 to 10 makes the
// delay 5000 * 1.5 = 7500. The edited word goes out under the caller's mask, the linked delay
// under kNoSend, and words that did not change may not be written at all.
TEST_F(EffectEngine, WriteBackChangesOnlyEditedOffsetsAndLinkedOnesWithoutTheSendPlane) {
    unit(0, 7); // MONO DELAY: delay 0 linked with note 6, sync 5
    store.values[{elem::kEffect, 0, param::kEffect::kEffectBPM}] = 120;
    word(0, 5) = 1;
    word(0, 0) = 5000;
    word(0, 6) = 9;
    EXPECT_EQ(fx.SetParam(0, 6, 10, fxmask::kAll, 0), 1); // a dotted quarter
    EXPECT_EQ(word(0, 6), 10);
    EXPECT_EQ(word(0, 0), 7500);
    const auto note = store.writesOf(elem::kEffect, 0, kP1 + 6);
    const auto delay = store.writesOf(elem::kEffect, 0, kP1 + 0);
    ASSERT_EQ(note.size(), 1u);
    ASSERT_EQ(delay.size(), 1u);
    EXPECT_EQ(note[0].mask, fxmask::kAll);
    EXPECT_EQ(delay[0].mask, fxmask::kNoSend);
    for (int o = 1; o < 6; ++o)
        EXPECT_TRUE(store.writesOf(elem::kEffect, 0, kP1 + o).empty()) << o;
}

TEST_F(EffectEngine, MonoDelayNoteBeyondTheDelayMaximum) {
    unit(0, 7);
    store.values[{elem::kEffect, 0, param::kEffect::kEffectBPM}] = 30;
    word(0, 5) = 1;
    fx.SetParam(0, 6, 13, fxmask::kAll, 0); // a half note at 30 BPM is 4 s, beyond 2.73 s
    // The note is worked back from the limited delay, so that both words still agree.
    EXPECT_EQ(word(0, 6), fx::dlyToNote(27300, 30));
    // Casting to unsigned makes a negative delay fail as well, since it would become a huge
    // number.
    EXPECT_LE(static_cast<uint32_t>(word(0, 0)), 27300u);
}

TEST_F(EffectEngine, RefusedWritesAnswerSixteen) {
    unit(0, 0);
    store.refuse = true;
    EXPECT_EQ(fx.SetParam(0, 1, 50, fxmask::kAll, 0), 16);
    EXPECT_EQ(fx.SetParam(0, 64, 50, fxmask::kAll, 0), 16);
}

// A stored 2 is locked: requests 0 and 1 leave it alone. A request of 2 is ignored as well when 0
// is stored, so these requests move the switch between 0 and 1 alone.
TEST_F(EffectEngine, SwitchRequests) {
    unit(0, 0);
    auto& bypass = store.values[{elem::kEffect, 0, param::kEffect::kEffectBypass}];
    struct Case {
        int32_t stored, request, after;
    } cases[] = {{2, 1, 2}, {2, 0, 2}, {0, 2, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        bypass = c.stored;
        fx.SetParam3(0, 65, c.request, fxmask::kAll, 0);
        EXPECT_EQ(bypass, c.after) << c.stored << " " << c.request;
    }
    EXPECT_EQ(fx.SetParam3(0, 64, 1, fxmask::kAll, 0), 4);
}

TEST_F(EffectEngine, SubPositionRefusals) {
    unit(0, 7);
    EXPECT_EQ(fx.SetSubParam(0, 68, 1, fxmask::kAll, 0), 4);
    EXPECT_EQ(fx.SetSubParam(0, 87, 1, fxmask::kAll, 0), 4);
    unit(0, 56);
    EXPECT_EQ(fx.SetSubParam(0, 87, 5, fxmask::kAll, 0), 1);
    EXPECT_EQ(word(0, 26), 1);
    unit(0, 50); // COMP 5.1
    store.values[{elem::kBackupEffect, 0, param::kBackupEffect::kEffectGRSelect}] = 4;
    FX_PRMINFO info;
    EXPECT_EQ(fx.GetParam(0, 85, &info, fxinfo::kValue), 1);
    // Selection 4 has a value but no text, so the same position succeeds for one field and fails
    // for the other.
    EXPECT_EQ(fx.GetParam(0, 85, &info, fxinfo::kText), 4);
    store.values[{elem::kBackupEffect, 0, param::kBackupEffect::kEffectGRSelect}] = 1;
    EXPECT_EQ(fx.GetParam(0, 85, &info, fxinfo::kText), 1);
    EXPECT_STREQ(info.text, "LS+RS");
}

// The unit changes type between the blocks, because what a position above 63 reaches depends on
// the type: 69 goes to a backup parameter for type 41, 73 to word 9 for type 43.
TEST_F(EffectEngine, FeaturePositions) {
    unit(1, 41);
    FX_PRMINFO info;
    EXPECT_EQ(fx.GetParam(1, 69, &info, fxinfo::kControl | fxinfo::kElement | fxinfo::kParam | fxinfo::kName),
              1);
    EXPECT_EQ(info.controlKind, fxcontrol::kFreezePlay);
    EXPECT_EQ(info.element, elem::kBackupEffect);
    EXPECT_EQ(info.parameter, param::kBackupEffect::kEffectPlayFlag);
    EXPECT_STREQ(info.name, "PLAY");
    EXPECT_EQ(fx.GetParam(1, 71, &info, fxinfo::kMax), 1);
    EXPECT_EQ(info.max, 0x1FFFF);
    unit(1, 43);
    word(1, 9) = 63;
    EXPECT_EQ(fx.GetParam(1, 73, &info, fxinfo::kValue | fxinfo::kText | fxinfo::kControl), 1);
    EXPECT_EQ(info.value, 63);
    EXPECT_EQ(info.controlKind, fxcontrol::kSurroundPosition);
    unit(1, 62);
    // Position 103 carries two numbers in one value, the upper one shifted by 14 bits: 5 * 16384 +
    // 7 = 81927 must come back whole.
    EXPECT_EQ(fx.SetParam(1, 103, (5 << 14) | 7, fxmask::kAll, 0), 1);
    EXPECT_EQ(fx.GetParam(1, 103, &info, fxinfo::kValue), 1);
    EXPECT_EQ(info.value, (5 << 14) | 7);
    EXPECT_EQ(fx.SetParam(1, 95, 1, fxmask::kAll, 0), 1);
    EXPECT_EQ(word(1, 16), 0);
    EXPECT_EQ(fx.SetParam(1, 95, 0, fxmask::kAll, 0), 4);
}

// A tempo outside 25 to 300 is pulled to the nearer limit and still answered with 1, while a type
// without tempo answers 2.
TEST_F(EffectEngine, BpmIsLimited) {
    unit(0, 7);
    FX_PRM buf;
    fx.SetPrmBufFast(0, &buf, 7);
    EXPECT_EQ(fx.UpdateTempoData(0, 10, &buf, 0), 1);
    EXPECT_EQ(buf.bpm, 25);
    EXPECT_EQ(fx.UpdateTempoData(0, 400, &buf, 0), 1);
    EXPECT_EQ(buf.bpm, 300);
    unit(0, 0);
    fx.SetPrmBufFast(0, &buf, 14);
    EXPECT_EQ(fx.UpdateTempoData(0, 120, &buf, 0), 2);
}

TEST_F(EffectEngine, FreezeLimitsAndLoop) {
    unit(0, 41);
    rate(0);
    EXPECT_EQ(fx.SetParam(0, 5, 200000, fxmask::kAll, 0), 1);
    EXPECT_EQ(word(0, 5), 131000);
    EXPECT_EQ(word(0, 12), 131000); // the sample twin
    // Planted directly, so no rule has run on these three yet. Word 7 has to stay between words 5
    // and 6: 9000 comes down to 5000 and 10 goes up to 1000.
    word(0, 5) = 1000;
    word(0, 6) = 5000;
    word(0, 7) = 2000;
    fx.SetParam(0, 7, 9000, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 7), 5000);
    fx.SetParam(0, 7, 10, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 7), 1000);
    rate(2);
    fx.SetParam(0, 6, 300000, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 6), 262000);
}

// Index 0 limits the frequency to 124. With word 20 at 2 the high band also gets a floor, so 60 is
// raised to 72.
TEST_F(EffectEngine, Tone9ShaperLimits) {
    unit(0, 56);
    rate(0);
    fx.SetParam(0, 5, 130, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 5), 124);
    word(0, 20) = 2;
    fx.SetParam(0, 21, 60, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 21), 72);
}

// The high band's frequency reports the floor its edit rule keeps (1 kHz under a shelf), so that a
// control offers only what the engine takes; the other bands and the cut filters start at 0.
TEST_F(EffectEngine, Tone9HighFrequencyMinimumFollowsTheType) {
    unit(0, 56);
    const struct {
        int hiType, offset, minimum;
    } cases[] = {{0, 21, 0}, {1, 21, 0}, {2, 21, 72}, {3, 21, 72}, {3, 1, 0}, {3, 17, 0}};
    for (const auto& c : cases) {
        word(0, 20) = c.hiType;
        FX_PRMINFO info;
        // Set to -1 so that a minimum of 0 counts only if the engine wrote it.
        info.min = -1;
        EXPECT_EQ(fx.GetParam(0, c.offset, &info, fxinfo::kMin), 1);
        EXPECT_EQ(info.min, c.minimum) << "type " << c.hiType << ", offset " << c.offset;
    }
}

// The edited crossover wins and pushes the other one, so that the two do not cross: word 21 set to
// 40 pulls word 20 from 50 to 40, and word 20 set to 80 lifts word 21 to 80.
TEST_F(EffectEngine, CrossoversAndThresholds) {
    unit(0, 49);
    word(0, 20) = 50;
    word(0, 21) = 70;
    fx.SetParam(0, 21, 40, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 20), 40);
    fx.SetParam(0, 20, 80, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 21), 80);
    word(0, 8) = 400;
    fx.SetParam(0, 14, 200, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 8), 320);
}

// The two sides lie 6 words apart, so word 0 pairs with 6 and 8 with 2, in either direction. With
// word 12 at 0, word 1 changes alone and word 7 keeps its 0.
TEST_F(EffectEngine, Knee43StereoLink) {
    unit(0, 54);
    word(0, 12) = 1;
    fx.SetParam(0, 0, 123, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 6), 123);
    fx.SetParam(0, 8, 7, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 2), 7);
    word(0, 12) = 0;
    fx.SetParam(0, 1, 2, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 7), 0);
    fx.SetParam(0, 12, 1, fxmask::kAll, 0); // turning the link on copies the left side
    EXPECT_EQ(word(0, 7), 2);
}

// Word 12 holds the sum of words 1 and 5. With word 10 on, the sum is kept: 300 - 150 = 150 goes
// to word 5. Editing word 5 by hand instead makes a new sum, 150 + 100 = 250.
TEST_F(EffectEngine, ReelPairMakeUp) {
    unit(0, 57);
    word(0, 1) = 100;
    word(0, 5) = 200;
    word(0, 10) = 1;
    word(0, 11) = 100;
    word(0, 12) = 300;
    fx.SetParam(0, 1, 150, fxmask::kAll, 0); // record level moves: make-up keeps the sum
    EXPECT_EQ(word(0, 5), 150);
    EXPECT_EQ(word(0, 12), 300);
    EXPECT_EQ(word(0, 11), 150);
    fx.SetParam(0, 5, 100, fxmask::kAll, 0); // replay level moves by hand: make-up turns off
    EXPECT_EQ(word(0, 10), 0);
    EXPECT_EQ(word(0, 12), 250);
}

// Words 4 and 5 are centred on 3200, words 26 and 27 on 6400. The path point is 100 to the right
// and level with the listener, so the foot lies at 6400 + 100 = 6500 across and 6400 in depth.
TEST_F(EffectEngine, AutoDopplerStraightPathFoot) {
    unit(0, 63);
    word(0, 4) = 3300; // the path passes 100 to the right of the listener
    word(0, 5) = 3200;
    word(0, 7) = 64;
    fx.SetParam(0, 6, 90, fxmask::kAll, 0); // heading front to back
    EXPECT_EQ(word(0, 26), 6500);
    EXPECT_EQ(word(0, 27), 6400);
}

TEST_F(EffectEngine, AutoDopplerCurvedPathStaysFinite) {
    unit(0, 63);
    word(0, 4) = 3300;
    word(0, 5) = 3250;
    word(0, 6) = 30;
    // 64 means a straight path, so 63 and 65 are the slightest bends and 0 and 127 the sharpest.
    // Each result must still fit in 16 bits.
    for (int curve : {0, 20, 63, 65, 100, 127}) {
        fx.SetParam(0, 7, curve, fxmask::kAll, 0);
        EXPECT_LE(word(0, 26), 0xFFFF) << curve;
        EXPECT_LE(word(0, 27), 0xFFFF) << curve;
    }
}

TEST_F(EffectEngine, AutoDopplerTimes) {
    unit(0, 63);
    EXPECT_EQ(fx.SetParam(0, 104, 60000000, fxmask::kAll, 0), 1);
    // A time is split over two words, 13 high bits and 14 low bits. The limited 51119999 is 3120 *
    // 16384 + 1919, so word 16 carries 3120 and word 17 carries 1919.
    const uint32_t t0 = ((word(0, 16) & 0x1FFF) << 14) | word(0, 17);
    EXPECT_EQ(t0, 51119999u);
    const uint32_t t2 = ((word(0, 20) & 0x1FFF) << 14) | word(0, 21);
    EXPECT_EQ(t2, 51119999u);
}

TEST_F(EffectEngine, RoomErDirections) {
    unit(0, 62);
    word(0, 9) = 30;
    word(0, 12) = 2;
    word(0, 0) = 63;
    word(0, 1) = 63;
    word(0, 4) = 63;
    fx.SetParam(0, 5, 100, fxmask::kAll, 0); // the listener straight ahead of the source
    EXPECT_EQ(word(0, 2), 180);              // (630 - bearing 90) mod 360
    word(0, 24) = 10;
    word(0, 26) = 1;
    fx.SetParam(0, 25, 40, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 24), 40);
}

TEST_F(EffectEngine, FldRotationSteps) {
    unit(0, 64);
    word(0, 1) = 7;
    fx.SetParam(0, 0, 100, fxmask::kAll, 0);
    EXPECT_EQ(word(0, 0), 90);
    word(0, 1) = 200; // a step index outside the table takes the largest step
    fx.SetParam(0, 0, 300, fxmask::kAll, 0);
    // Only the remainder is tested, as 240 and 360 are equally far from 300.
    EXPECT_EQ(word(0, 0) % 120, 0);
}

// Position 89 stands for a group: it turns dirty when word 3 does. The flag starts as true so that
// the first false has to be written by the call.
TEST_F(EffectEngine, DirtyPlanes) {
    unit(0, 56);
    bool dirty = true;
    EXPECT_EQ(fx.GetParamDirty(0, 89, 1, &dirty), 1);
    EXPECT_FALSE(dirty);
    store.planes[{elem::kEffect, 0, kP1 + 3}] = 1;
    fx.GetParamDirty(0, 89, 1, &dirty);
    EXPECT_TRUE(dirty);
    EXPECT_EQ(fx.SetParamDirty(0, 1, 4, 0), 1);
    fx.GetParamDirty(0, 1, 4, &dirty);
    EXPECT_TRUE(dirty);
    EXPECT_EQ(fx.ResetParamDirty(0, 1, 4, 0), 1);
    fx.GetParamDirty(0, 1, 4, &dirty);
    EXPECT_FALSE(dirty);
}

} // namespace

namespace {

TEST_F(EffectEngine, DamagedWordsNeitherWrapNorMoveThePath) {
    unit(0, 63);
    word(0, 4) = -1; // words from a damaged file
    word(0, 5) = 0x7FFFFFFF;
    word(0, 26) = 1234;
    word(0, 27) = 4321;
    fx.SetParam(0, 7, 0, fxmask::kAll, 0);
    fx.SetParam(0, 7, 127, fxmask::kAll, 0);
    EXPECT_LE(word(0, 26), 0xFFFF);
    unit(0, 0);
    word(0, 0) = 4000;
    // SetParam2 adds to the stored value. A wrapped 4000 + 0x7FFFFFFF would be negative and end at
    // 0 instead of 5000.
    EXPECT_EQ(fx.SetParam2(0, 0, 0x7FFFFFFF, fxmask::kAll, 0), 1);
    EXPECT_EQ(word(0, 0), 5000); // saturated, then limited to the maximum
    EXPECT_EQ(fx.SetParam2(0, 0, -0x7FFFFFFF, fxmask::kAll, 0), 1);
    EXPECT_EQ(word(0, 0), 0);
}

} // namespace

namespace {

TEST_F(EffectEngine, RangeLabelsFollowRateAndRoomSize) {
    unit(0, 58); // HALO-7 HALL: the reverb time's labels follow the room size
    // Word 5 is the index into the label tables, so both labels must come from row 10.
    word(0, 5) = 10;
    FX_PRMINFO info;
    fx.GetParam(0, 0, &info, fxinfo::kMaxLabel | fxinfo::kMinLabel | fxinfo::kText);
    EXPECT_STREQ(info.maxLabel, fxdata::kLabel_halo7_hall_max[10]);
    EXPECT_STREQ(info.minLabel, fxdata::kLabel_halo7_hall_min[10]);
    unit(0, 56); // TONE9SHAPER band frequencies keep their own labels here
    fx.GetParam(0, 1, &info, fxinfo::kMaxLabel | fxinfo::kMinLabel);
    EXPECT_STREQ(info.maxLabel, fx::kindRow(246)->maxLabel);
    unit(0, 0); // HOLD follows the sampling rate
    rate(3);
    fx.GetParam(0, 12, &info, fxinfo::kMaxLabel);
    EXPECT_STREQ(info.maxLabel, fxdata::kLabel_hold_max[3]);
}

} // namespace
