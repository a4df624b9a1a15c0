/*
 * Checks the summed equaliser curve that Calc_EQGain writes from a band set. Each case fills a
 * T_EQ_DATASET, runs the calculation and compares points with the stored shapes, hand-worked
 * numbers or a closed form. Curve values count 512 per dB and band gains 100 per dB, so a gain of
 * 600 peaks at 3072. Shapes are read by position with the centre at 240, so a point k index steps
 * from the band's frequency takes position 240 - k. Later cases call single routines from
 * kEqBandRoutines, whose refusals differ from those of the whole calculation.
 */
#include "EqGain.h"
#include "EqBandShapes.h"
#include "EqShapeTables.h"
#include "EqTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The curve of the reference cases: indexes 0 to 254 on 255 points, one index per point.
struct EqGainFixture : ::testing::Test {
    // The fill of 12345 is neither 0 nor a plausible result, so a calculation that added to the
    // old contents or skipped a point would show up at once.
    OwnedCurve out{255, 0, 254, 12345};
    // The band count has to start at 0: EmptyBandListGivesZeros runs on this set as constructed,
    // and addBand takes the count as its first free slot.
    T_EQ_DATASET set;

    // Appends without a bounds check, so a case must stay within the 16 bands that the set is
    // filled with elsewhere in these tests.
    void addBand(const T_EQ_BAND& b) { set.bands[set.count++] = b; }
    bool calc() { return Calc_EQGain(out.curve, set); }
};

TEST_F(EqGainFixture, EmptyBandListGivesZeros) {
    EXPECT_TRUE(calc());
    for (int j = 0; j < 255; ++j)
        ASSERT_EQ(out[j], 0);
}

TEST_F(EqGainFixture, PeakingBandMatchesReferenceAndItsShape) {
    addBand(peakingBand(600, 40, 128));
    ASSERT_TRUE(calc());
    // Distances from the centre in index steps. The first value, 3072, is 6 dB * 512, and each
    // distance is read on both sides because a peaking curve is symmetric.
    const int offsets[] = {0, 1, 5, 10, 20, 40, 80};
    const int expected[] = {3072, 3066, 2940, 2603, 1756, 630, 66};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(out[128 - offsets[k]], expected[k]) << "offset " << offsets[k];
        EXPECT_EQ(out[128 + offsets[k]], expected[k]) << "offset " << offsets[k];
    }
    // Peaking shapes are stored one per whole dB, so 6 dB is bucket 6 - 1 = 5.
    const T_EQ_SHAPE* shape = eqShapeTables().peq[40][5];
    for (int k = 0; k <= 128; ++k) {
        ASSERT_EQ(out[128 - k], shape->at(240 - k)) << k;
        // The centre at 128 leaves 128 points below it but only 126 above (up to 254), so the last
        // two steps exist on the lower side alone.
        if (128 + k < 255) {
            ASSERT_EQ(out[128 + k], shape->at(240 - k)) << k;
        }
    }
}

TEST_F(EqGainFixture, NegativeGainNegatesAndZeroGainOrBypassAddsNothing) {
    addBand(peakingBand(600, 40, 128));
    ASSERT_TRUE(calc());
    const std::vector<std::int32_t> boost = out.points;
    // A cut has to be the exact integer negative of the boost. Rounding the signed value instead
    // of its magnitude could put single points one unit off.
    set.bands[0].gain = -600;
    ASSERT_TRUE(calc());
    for (int j = 0; j < 255; ++j)
        ASSERT_EQ(out[j], -boost[j]);
    // The unary plus turns each lambda into a plain function pointer. Without it the three have
    // different types and the braced list would not compile in this loop.
    for (auto change : {+[](T_EQ_BAND& b) { b.gain = 0; }, +[](T_EQ_BAND& b) { b.bypass = 1; },
                        +[](T_EQ_BAND& b) { b.on = 0; }}) {
        // Starts again from the audible band, so each change is tested alone and not on top of the
        // one before.
        set.bands[0] = peakingBand(600, 40, 128);
        change(set.bands[0]);
        ASSERT_TRUE(calc());
        for (int j = 0; j < 255; ++j)
            ASSERT_EQ(out[j], 0);
    }
}

TEST_F(EqGainFixture, PeakingGainBetweenBucketsScalesTheUpperShape) {
    addBand(peakingBand(450, 40, 128));
    ASSERT_TRUE(calc());
    // 4.5 dB lies between the 4 and 5 dB shapes. The upper one, bucket 4, is scaled by 450 / 500 =
    // 0.9: its centre of 2560 becomes 2304, which is 4.5 * 512.
    const T_EQ_SHAPE* five = eqShapeTables().peq[40][4];
    for (int k = 0; k <= 100; ++k)
        ASSERT_EQ(out[128 - k], static_cast<int>(std::floor(five->at(240 - k) * 0.9 + 0.5))) << k;
}

TEST_F(EqGainFixture, ParallelGroupOfBypassedBands) {
    // Two bands in one group are summed as linear gains. Bypassed bands with base 0 add nothing,
    // so the sum is 0, which has no logarithm; the curve then holds -65536, or -128 dB.
    T_EQ_BAND a = peakingBand(600, 40, 100), b = peakingBand(-300, 40, 150);
    a.bypass = b.bypass = 1;
    addBand(a);
    addBand(b);
    ASSERT_TRUE(calc());
    for (int j = 0; j < 255; ++j)
        ASSERT_EQ(out[j], -65536);
    // The sum is now exactly 1, so the whole curve returns to 0 dB.
    set.bands[1].base = 1; // adds its full linear gain of 1
    ASSERT_TRUE(calc());
    for (int j = 0; j < 255; ++j)
        ASSERT_EQ(out[j], 0);
}

TEST_F(EqGainFixture, ParallelGroupSumsLinearGains) {
    // Two +6 dB bands at the same place with base 0 and 1: 1 + (2 - 1) ... one band gives 2, the other
    // adds 1 more at the centre: a factor of 3.
    T_EQ_BAND a = peakingBand(600, 40, 128), b = peakingBand(600, 40, 128);
    // With base 1 this band brings its full factor of 2, and the other only its excess over 1.
    // log2(3) * 3072 is about 4869, and the tolerance of 2 covers the rounding of the shapes and
    // of the conversion.
    b.base = 1;
    addBand(a);
    addBand(b);
    set.absolute = 1;
    ASSERT_TRUE(calc());
    EXPECT_NEAR(out[128], std::lround(std::log2(3.0) * 3072), 2);
    EXPECT_EQ(out[0], 0); // far away: 1 + 0 = 1, 0 dB
}

TEST_F(EqGainFixture, GroupsMustBeNumberedWithoutGaps) {
    addBand(peakingBand(600, 80, 64, 0)); // narrow bands: no overlap
    // Group 1 has no band, so the calculation ends before group 2 and index 192 stays at 0. The
    // call still returns true.
    addBand(peakingBand(600, 80, 192, 2));
    ASSERT_TRUE(calc());
    EXPECT_EQ(out[64], 3072);
    EXPECT_EQ(out[192], 0);
}

TEST_F(EqGainFixture, AGroupIdKeepsItsLastRun) {
    addBand(peakingBand(600, 80, 64, 0));
    addBand(peakingBand(600, 80, 128, 1));
    // The ids run 0, 1, 0. The second run of group 0 replaces the first, so the band at 64
    // vanishes while the one at 192 reaches 12 * 512 = 6144.
    addBand(peakingBand(1200, 80, 192, 0)); // group 0 starts afresh with this band
    ASSERT_TRUE(calc());
    // Only the tails of the other bands reach each centre.
    EXPECT_NEAR(out[64], 0, 10);
    EXPECT_NEAR(out[128], 3072, 10);
    EXPECT_NEAR(out[192], 6144, 10);
}

TEST_F(EqGainFixture, LowPassMirrorsHighPass) {
    for (std::uint8_t slope : {0, 1}) {
        T_EQ_BAND hp;
        hp.type = kEqHighPass;
        hp.on = 1;
        hp.frequency = 128;
        hp.Q = 30;
        hp.slopeKind = slope;
        // Resets the count so that addBand overwrites slot 0 on the second pass instead of adding
        // a second band.
        set.count = 0;
        addBand(hp);
        ASSERT_TRUE(calc());
        const std::vector<std::int32_t> high = out.points;
        set.bands[0].type = kEqLowPass;
        ASSERT_TRUE(calc());
        // Stops at 126 because 128 + 126 = 254 is the last point of the curve.
        for (int k = 0; k <= 126; ++k)
            ASSERT_EQ(out[128 + k], high[128 - k]) << "slope " << int(slope) << " k " << k;
        // Slope 0 is 3.01 dB down at the corner whatever the Q, and 512 * -3.0103 rounds to -1541.
        // Slope 1 depends on Q there: 20 log10 Q dB.
        EXPECT_EQ(high[128], slope == 0 ? -1541 : std::lround(512 * 20 * std::log10(eqQValue(30))));
    }
}

TEST_F(EqGainFixture, BandBeyondTheCurveAddsWhatReachesIt) {
    // The centre lies outside the curve, yet its lower flank must still be added: 280 - 254 = 26
    // steps at the last point and 280 - 200 = 80 at index 200.
    addBand(peakingBand(600, 10, 280)); // 26 steps above the last point
    ASSERT_TRUE(calc());
    const T_EQ_SHAPE* shape = eqShapeTables().peq[10][5];
    EXPECT_EQ(out[254], shape->at(240 - 26));
    EXPECT_EQ(out[200], shape->at(240 - 80));
    // A dense curve (many points per index step) far beyond the band's frequency still gets its part.
    OwnedCurve dense(571, 100, 110);
    // 571 points over 10 index steps make 57 points per step. Point 570 stands at index 110 and
    // point 0 at index 100, both below the band at 130.
    set.bands[0] = peakingBand(600, 10, 130);
    ASSERT_TRUE(Calc_EQGain(dense.curve, set));
    // 20 and 30 index steps away (positions 220 and 210), give or take the truncation of P(i).
    EXPECT_NEAR(dense[570], shape->at(220), 3);
    EXPECT_NEAR(dense[0], shape->at(210), 3);
    EXPECT_GT(dense[0], 0);
}

TEST_F(EqGainFixture, ShelvingAndNotchAndBandPass) {
    T_EQ_BAND low;
    low.type = kEqLowShelving;
    low.on = 1;
    low.gain = 600;
    low.frequency = 128;
    addBand(low);
    ASSERT_TRUE(calc());
    // Shelves are stored per half dB, so 6 dB is entry 600 / 50 - 1 = 11. Point 0 lies 128 steps
    // below the corner.
    EXPECT_EQ(out[0], eqShapeTables().lowShelving[11]->at(240 - 128));
    EXPECT_GT(out[0], 3000);
    set.bands[0].type = kEqHighShelving;
    set.bands[0].gain = -600;
    ASSERT_TRUE(calc());
    // A high shelf uses the low-shelf table mirrored about the corner, so point 254, which is 126
    // steps above it, reads position 240 - 126. The cut negates the value.
    EXPECT_EQ(out[254], -eqShapeTables().lowShelving[11]->at(240 - 126));

    T_EQ_BAND notch;
    notch.type = kEqNotch;
    notch.on = 1;
    notch.Q = 60;
    notch.frequency = 128;
    set.bands[0] = notch;
    ASSERT_TRUE(calc());
    // -32768 is -64 dB, the floor of a notch at its centre.
    EXPECT_EQ(out[128], -32768);
    EXPECT_EQ(out[0], 0);

    T_EQ_BAND bp = notch;
    bp.type = kEqParallelBandPass;
    bp.Q = 40;
    bp.gain = -250;
    set.bands[0] = bp;
    ASSERT_TRUE(calc());
    EXPECT_EQ(out[128], -1280);
    // The band-pass shape is stored for 1 dB and scaled by the gain. One step from the centre it
    // holds 511, and 511 * 2.5 = 1277.5 rounds to 1278 before the sign is applied.
    EXPECT_EQ(out[127], -static_cast<int>(std::floor(511 * 2.5 + 0.5)));
}

TEST_F(EqGainFixture, UnknownTypeStopsTheCalculation) {
    addBand(peakingBand(600, 40, 64, 0));
    T_EQ_BAND bad = peakingBand(600, 40, 128, 1);
    bad.type = 8;
    addBand(bad);
    EXPECT_FALSE(calc());
    // Groups are added in order, so a false return can leave a partly filled curve. A caller must
    // not read false as an untouched curve; that holds only for the refusals below.
    EXPECT_EQ(out[64], 3072); // what the groups before it added
}

// One limit broken per row, with the other fields valid, so a failure points at a single check.
struct RefusedCase {
    const char* what;
    int count;
    std::uint16_t first, last;
    int bands;
    std::uint8_t group;
};

class EqGainRefusal : public ::testing::TestWithParam<RefusedCase> {};

// Limits the callers respect; anything outside leaves the curve untouched.
TEST_P(EqGainRefusal, LeavesTheCurveUntouched) {
    const auto& c = GetParam();
    // Larger than the 572 points of the biggest case, so even a calculation that wrongly accepted
    // it would stay inside the storage. The fill of 77 reveals any write.
    std::vector<std::int32_t> storage(600, 77);
    T_EQ_GAINCURVE curve{storage.data(), c.count, c.first, c.last};
    T_EQ_DATASET set;
    // Only the count goes to 17; the set's 16 slots are all filled below, so the refusal has to
    // come from the count itself.
    set.count = static_cast<std::uint8_t>(c.bands);
    for (int b = 0; b < 16; ++b)
        set.bands[b] = peakingBand(600, 40, 128, b == 0 ? c.group : 0);
    EXPECT_FALSE(Calc_EQGain(curve, set)) << c.what;
    for (int v : storage)
        ASSERT_EQ(v, 77) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bounds, EqGainRefusal,
                         ::testing::Values(RefusedCase{"no point", 0, 0, 254, 1, 0},
                                           RefusedCase{"negative count", -5, 0, 254, 1, 0},
                                           RefusedCase{"572 points", 572, 0, 254, 1, 0},
                                           RefusedCase{"group 16", 255, 0, 254, 1, 16},
                                           RefusedCase{"17 bands", 255, 0, 254, 17, 0},
                                           RefusedCase{"reversed span", 255, 254, 0, 1, 0}));

TEST(EqGain, NullPointsAreRefused) {
    T_EQ_GAINCURVE curve{nullptr, 10, 0, 254};
    T_EQ_DATASET set;
    EXPECT_FALSE(Calc_EQGain(curve, set));
}

TEST(EqGain, OnePointCurveStandsAtItsFirstIndex) {
    // With one point there is no spacing to divide the span by, so the point must stand at first.
    // It is 128 - 120 = 8 steps from the band, hence position 232.
    OwnedCurve one(1, 120, 120);
    T_EQ_DATASET set;
    set.count = 1;
    set.bands[0] = peakingBand(600, 40, 128);
    ASSERT_TRUE(Calc_EQGain(one.curve, set));
    EXPECT_EQ(one[0], eqShapeTables().peq[40][5]->at(232));
}

struct MissingShape {
    const char* what;
    T_EQ_BAND band;
};

// Places the band at 128 and sets the fields that pick a table entry, so a row can step just past
// one table's end: 2401 is one unit over 24 dB, and -1801 shows that the limit applies to the
// magnitude.
T_EQ_BAND withType(std::uint8_t type, std::int32_t gain, std::uint8_t q, std::uint8_t slope) {
    T_EQ_BAND b = peakingBand(gain, q, 128);
    b.type = type;
    b.slopeKind = slope;
    return b;
}

class EqMissingShape : public ::testing::TestWithParam<MissingShape> {};

TEST_P(EqMissingShape, RoutineRefusesAndAddsNothing) {
    OwnedCurve out(255, 0, 254);
    const auto& band = GetParam().band;
    EXPECT_FALSE(kEqBandRoutines[band.type](out.curve, band, true)) << GetParam().what;
    for (int v : out.points)
        ASSERT_EQ(v, 0);
    T_EQ_DATASET set;
    set.count = 1;
    set.bands[0] = band;
    // A known type without a stored shape is skipped and the calculation goes on, unlike an
    // unknown type, which ends it with false.
    EXPECT_TRUE(Calc_EQGain(out.curve, set)); // still succeeds
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, EqMissingShape,
    ::testing::Values(MissingShape{"peaking above 24 dB", withType(kEqPeaking, 2401, 40, 0)},
                      MissingShape{"peaking Q index 89", withType(kEqPeaking, 600, 89, 0)},
                      MissingShape{"shelf above 18 dB", withType(kEqLowShelving, -1801, 40, 0)},
                      MissingShape{"shelf slope 2", withType(kEqHighShelving, 600, 40, 2)},
                      MissingShape{"high-pass slope 2", withType(kEqHighPass, 0, 40, 2)},
                      MissingShape{"low-pass Q index 89", withType(kEqLowPass, 0, 89, 1)},
                      MissingShape{"notch Q index 113", withType(kEqNotch, 0, 113, 0)},
                      MissingShape{"band-pass Q index 89", withType(kEqParallelBandPass, 600, 89, 0)}));

TEST(EqGain, SubtractingUndoesAdding) {
    // 571 is the largest count accepted; 572 is among the refused cases.
    OwnedCurve out(571, 0, 254);
    for (int type = 1; type < kEqTypeCount; ++type) {
        // The odd gain of 1234 forces scaling and rounding, which must come out the same in both
        // directions for the points to return to exactly 0.
        const T_EQ_BAND b = withType(static_cast<std::uint8_t>(type), 1234, 44, 1);
        ASSERT_TRUE(kEqBandRoutines[type](out.curve, b, true));
        ASSERT_TRUE(kEqBandRoutines[type](out.curve, b, false));
    }
    for (int v : out.points)
        ASSERT_EQ(v, 0);
}

TEST(EqGain, LinearGainConversion) {
    // 3072 units, 6 dB, count as a factor of exactly 2, so the conversion is 2^(units / 3072).
    EXPECT_DOUBLE_EQ(eqLinearGain(0), 1.0);
    EXPECT_DOUBLE_EQ(eqLinearGain(3072), 2.0);
    EXPECT_DOUBLE_EQ(eqLinearGain(-3072), 0.5);
    // The power table ends at a factor of 8, or 9216 units, so 20000 needs the direct calculation.
    EXPECT_NEAR(eqLinearGain(20000), std::exp2(20000 / 3072.0), 1e-9); // beyond the table
}

} // namespace
