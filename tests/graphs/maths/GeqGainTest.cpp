/*
 * Checks how a record of band gains, filters and notches becomes a curve of integer points. The
 * fixture tests share a 255-point curve and a previous record, both made anew for each test by
 * GoogleTest. A call with the last argument true builds the curve, and later calls with false
 * bring it up to date from what differs between the previous record and the next one. Curve and
 * previous record therefore belong together: both must come from the same last call. The strictest
 * check is that a chain of updates ends in exactly the points a rebuild gives.
 */
#include "GeqGain.h"
#include "EqGain.h"
#include "EqTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Both filters are bypassed so that a test sees just the bands and notches it sets itself. The
// remaining fields rely on the record's own default values.
T_GEQ_DATASET flatRecord(std::uint8_t bands = 31) {
    T_GEQ_DATASET r;
    r.bandCount = bands;
    r.hpfBypass = 1;
    r.lpfBypass = 1;
    return r;
}

TEST(GeqQIndex, FollowsTheGainTableWithInclusiveLimits) {
    struct Case {
        int bands;
        int gain;
        int q;
    };
    // The pairs sit on both sides of a limit: with 31 bands a gain of 100 still gives 66 while 101
    // gives 68, and 1800 gives 78 while 1801 gives 80. The sign does not matter, as -600 and 600
    // both give 70.
    const Case cases[] = {{31, 0, 66},    {31, 100, 66},  {31, 101, 68},  {31, -600, 70}, {31, 600, 70},
                          {31, 1800, 78}, {31, 1801, 80}, {31, 2400, 80}, {15, 350, 56},  {15, -1700, 64},
                          {7, 850, 48},   {7, 1600, 50},  {7, 5000, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(geqQIndex(c.bands, c.gain), c.q) << c.bands << " bands, gain " << c.gain;
    EXPECT_EQ(geqBandCount(7), 7);
    EXPECT_EQ(geqBandCount(15), 15);
    EXPECT_EQ(geqBandCount(31), 31);
    // A count other than 7, 15 or 31 falls back to 31, shown here with 0 and 200.
    EXPECT_EQ(geqBandCount(0), 31);
    EXPECT_EQ(geqBandCount(200), 31);
}

struct GeqFixture : ::testing::Test {
    OwnedCurve out{255, 0, 254};
    T_GEQ_DATASET previous;
};

TEST_F(GeqFixture, OneBandMatchesTheReference) {
    T_GEQ_DATASET next = flatRecord();
    next.gain[15] = 600; // at index 128
    const GeqResult r = Calc_GEQGain(out.curve, &previous, next, true);
    EXPECT_TRUE(r.changed);
    // A previous record passed in by the caller is the one handed back.
    EXPECT_EQ(r.previous, &previous);
    const int offsets[] = {0, 1, 2, 4, 8, 16};
    const int expected[] = {3072, 2909, 2519, 1667, 722, 214};
    for (int k = 0; k < 6; ++k) {
        // The peak is symmetric around index 128, so one expected value serves both sides; the
        // widest offset, 16, reads indexes 112 and 144.
        EXPECT_EQ(out[128 - offsets[k]], expected[k]) << offsets[k];
        EXPECT_EQ(out[128 + offsets[k]], expected[k]) << offsets[k];
    }
}

TEST_F(GeqFixture, SameRecordTwiceChangesNothing) {
    T_GEQ_DATASET next = flatRecord();
    next.gain[3] = -450;
    next.notchCount = 1;
    next.notchFrequency[0] = 90;
    next.notchQ[0] = 80;
    Calc_GEQGain(out.curve, &previous, next, true);
    // A copy of the points, since the next calls write to the same storage.
    const auto before = out.points;
    EXPECT_FALSE(Calc_GEQGain(out.curve, &previous, next, false).changed);
    EXPECT_EQ(out.points, before);
    next.stamp = 9; // a new stamp alone counts as a change
    EXPECT_TRUE(Calc_GEQGain(out.curve, &previous, next, false).changed);
    EXPECT_EQ(out.points, before);
}

TEST_F(GeqFixture, BypassOnThenOffRestoresTheCurve) {
    T_GEQ_DATASET next = flatRecord();
    // Spreads the gains over -1200 to 1199 without a random source. Band 7 gets 2779 % 2400 - 1200
    // = -821, which is not zero, so bypassing it below really alters the curve.
    for (int i = 0; i < 31; ++i)
        next.gain[i] = (i * 397) % 2400 - 1200;
    next.hpfBypass = 0;
    next.hpfFrequency = 30;
    Calc_GEQGain(out.curve, &previous, next, true);
    const auto before = out.points;
    next.bypass[7] = 1;
    next.hpfBypass = 1;
    EXPECT_TRUE(Calc_GEQGain(out.curve, &previous, next, false).changed);
    EXPECT_NE(out.points, before);
    next.bypass[7] = 0;
    next.hpfBypass = 0;
    EXPECT_TRUE(Calc_GEQGain(out.curve, &previous, next, false).changed);
    // Compared exactly, not within a tolerance: removing a contribution and adding it again must
    // leave no rounding residue, or errors would pile up over many edits.
    EXPECT_EQ(out.points, before);
}

// Random records applied one after another give exactly the curve a rebuild gives.
TEST_F(GeqFixture, IncrementalUpdatesEqualARebuild) {
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 rng(29);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    T_GEQ_DATASET next = flatRecord();
    Calc_GEQGain(out.curve, &previous, next, true);
    for (int step = 0; step < 400; ++step) {
        const int changes = pick(1, 4);
        // Several fields may change between two calls, so one update has to cope with combined
        // edits, including a new band count together with new gains.
        for (int c = 0; c < changes; ++c) {
            switch (pick(0, 7)) {
            case 0:
            case 1:
                // The index runs over all 31 bands even while 7 or 15 are in use, so gains of
                // unused bands change too and must not show in the curve until a larger count
                // brings them in.
                next.gain[pick(0, 30)] = pick(-1800, 1800);
                break;
            case 2:
                next.bypass[pick(0, 30)] ^= 1;
                break;
            case 3:
                next.hpfFrequency = static_cast<std::int16_t>(pick(0, 120));
                next.hpfBypass = static_cast<std::uint8_t>(pick(0, 1));
                break;
            case 4:
                next.lpfFrequency = static_cast<std::int16_t>(pick(120, 254));
                next.lpfBypass = static_cast<std::uint8_t>(pick(0, 1));
                break;
            case 5: {
                const int j = pick(0, 3);
                // The slot may lie at or above the current notch count. Its values then matter
                // later, when case 6 raises the count.
                next.notchFrequency[j] = static_cast<std::int16_t>(pick(0, 254));
                next.notchQ[j] = static_cast<std::uint8_t>(pick(0, 112));
                next.notchBypass[j] = static_cast<std::uint8_t>(pick(0, 1));
                break;
            }
            case 6:
                next.notchCount = static_cast<std::uint8_t>(pick(0, 4)); // up or down
                break;
            default:
                next.bandCount = static_cast<std::uint8_t>(std::vector<int>{7, 15, 31}[pick(0, 2)]);
                break;
            }
        }
        // The previous record carries over from step to step, so each update builds on the result
        // of all the earlier ones.
        Calc_GEQGain(out.curve, &previous, next, false);
        OwnedCurve rebuilt(255, 0, 254);
        T_GEQ_DATASET fresh;
        Calc_GEQGain(rebuilt.curve, &fresh, next, true);
        // Stops at the first step that differs, because later steps start from the same wrong
        // points and would fail as well.
        ASSERT_EQ(out.points, rebuilt.points) << "step " << step;
    }
}

TEST_F(GeqFixture, LoweringTheNotchCountDropsTheNotch) {
    T_GEQ_DATASET next = flatRecord();
    next.notchCount = 2;
    next.notchFrequency[0] = 60;
    next.notchFrequency[1] = 160;
    next.notchQ[0] = next.notchQ[1] = 60;
    Calc_GEQGain(out.curve, &previous, next, true);
    EXPECT_EQ(out[160], -32768);
    next.notchCount = 1;
    EXPECT_TRUE(Calc_GEQGain(out.curve, &previous, next, false).changed);
    // Exactly 0 is expected, so the notch at 160 must vanish without residue and the one at 60
    // must not reach this far.
    EXPECT_EQ(out[160], 0);
    EXPECT_EQ(out[60], -32768);
    next.notchCount = 2; // back again: added, not subtracted first
    Calc_GEQGain(out.curve, &previous, next, false);
    EXPECT_EQ(out[160], -32768);
}

TEST_F(GeqFixture, NotchCountAboveFourCountsAsFour) {
    T_GEQ_DATASET next = flatRecord();
    next.notchCount = 200;
    for (int j = 0; j < 4; ++j) {
        // The centres are 40, 80, 120 and 160.
        next.notchFrequency[j] = static_cast<std::int16_t>(40 + 40 * j);
        next.notchQ[j] = 112; // narrow: no overlap
    }
    Calc_GEQGain(out.curve, &previous, next, true);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(out[40 + 40 * j], -32768);
    // The stored record holds the limited count, not the 200 passed in, so a later comparison
    // works with the notches actually applied.
    EXPECT_EQ(previous.notchCount, 4);
}

TEST_F(GeqFixture, WithoutPreviousRecordTheModuleRebuilds) {
    T_GEQ_DATASET next = flatRecord(7);
    next.gain[3] = 600; // band 3 of 7 at index 128
    // Fills the curve with a value that a rebuild must overwrite; a mere update would add to it
    // and leave traces at index 0.
    std::fill(out.points.begin(), out.points.end(), 999);
    const GeqResult r = Calc_GEQGain(out.curve, nullptr, next, false);
    // With no record given, the call supplies one of its own that already holds the new settings,
    // as the checks on band count and gain show. The test does not free it.
    ASSERT_NE(r.previous, nullptr);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(out[128], 3072);
    EXPECT_NE(out[0], 999);
    EXPECT_EQ(r.previous->bandCount, 7);
    EXPECT_EQ(r.previous->gain[3], 600);
}

TEST_F(GeqFixture, BandCountChangeRebuilds) {
    T_GEQ_DATASET next = flatRecord(31);
    next.gain[15] = 600;
    Calc_GEQGain(out.curve, &previous, next, true);
    next.bandCount = 15; // band 15 is not in use with 15 bands: the old peak must go
    Calc_GEQGain(out.curve, &previous, next, false);
    EXPECT_EQ(out[128], 0);
}

TEST_F(GeqFixture, UnusableCurveIsLeftAlone) {
    // The storage has ten points while the limits still say 0 to 254, so the call must refuse
    // before writing. The value 5 makes a stray write visible.
    std::vector<std::int32_t> storage(10, 5);
    T_EQ_GAINCURVE bad{storage.data(), 0, 0, 254};
    EXPECT_FALSE(Calc_GEQGain(bad, &previous, flatRecord(), true).changed);
    for (int v : storage)
        EXPECT_EQ(v, 5);
}

} // namespace
