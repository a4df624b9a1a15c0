/*
 * Checks the mapping between stored integer parameters and the values used by the effect model.
 * Positions translate to model indexes and back, and veqModelRange supplies the kind and limits
 * from which createParam builds a converter. Each converter works in two directions, memAPI2Value
 * and value2MemAPI, and is tested at its ends, in the middle and with input that has no sensible
 * result.
 */
#include "VeqParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VeqParam, PositionsAndModelIndexesRoundTrip) {
    for (int i = 0; i < kVeqPositions; ++i) {
        const int k = memAPI2Effect(i);
        ASSERT_GE(k, 2);
        ASSERT_LE(k, 27);
        // Going back to the same position also proves that no two positions share a model index.
        EXPECT_EQ(effect2MemAPI(k), i);
        // Starts as a kind that createParam rejects, so a range call that left it unset would fail
        // the test below.
        int kind = -1;
        float lo = 0, hi = 0;
        ASSERT_TRUE(veqModelRange(k, kind, lo, hi)) << k;
        EXPECT_NE(VEQParam::createParam(kind, 0, 10, lo, hi), nullptr);
    }
    for (int k : {-1, 0, 1, 28, 35, 36})
        EXPECT_EQ(effect2MemAPI(k), -1) << k;
    EXPECT_EQ(memAPI2Effect(26), -1);
    // The order is not a plain offset: position 0 maps to 3, although 2 is in use as well.
    EXPECT_EQ(memAPI2Effect(0), 3);
    EXPECT_EQ(memAPI2Effect(25), 27);
    int kind;
    float lo, hi;
    ASSERT_TRUE(veqModelRange(9, kind, lo, hi));
    EXPECT_EQ(kind, VEQParam::kLog);
    EXPECT_EQ(lo, 0.5f);
    EXPECT_EQ(hi, 16.0f);
    EXPECT_FALSE(veqModelRange(1, kind, lo, hi));
}

TEST(VeqParam, LinearGain) {
    const auto p = VEQParam::createParam(VEQParam::kLinear, -180, 180, -18, 18);
    ASSERT_NE(dynamic_cast<LinearVEQParam*>(p.get()), nullptr);
    EXPECT_EQ(p->memAPI2Value(-180), -18.0f);
    EXPECT_EQ(p->memAPI2Value(0), 0.0f);
    EXPECT_EQ(p->memAPI2Value(180), 18.0f);
    // 360 memory steps cover 36 units, ten per unit, so 6.05 becomes 60.5 and then 60.
    EXPECT_EQ(p->value2MemAPI(6.05f), 60);
    EXPECT_EQ(p->value2MemAPI(-6.05f), -60); // truncated toward zero
}

TEST(VeqParam, LogarithmicQ) {
    const auto p = VEQParam::createParam(VEQParam::kLog, 0, 40, 0.5f, 16);
    EXPECT_FLOAT_EQ(p->memAPI2Value(0), 0.5f);
    EXPECT_FLOAT_EQ(p->memAPI2Value(40), 16.0f);
    // Halfway in memory is the geometric mean of the limits, about 2.83, not the arithmetic 8.25.
    EXPECT_NEAR(p->memAPI2Value(20), std::sqrt(0.5 * 16), 1e-5);
    // The factor adds about 0.001 of a step, which keeps float rounding from landing just under
    // 20.
    EXPECT_EQ(p->value2MemAPI(p->memAPI2Value(20) * 1.0001f), 20);
}

TEST(VeqParam, FrequencyTable) {
    EXPECT_NEAR(veqFrequency(0), 15.8489, 1e-4);
    // The entries follow 10^((n + 48) / 40), 40 per decade: n = 72 gives 10^3 = 1000.
    EXPECT_NEAR(veqFrequency(32), 100.0, 1e-9);
    EXPECT_NEAR(veqFrequency(72), 1000.0, 1e-9);
    EXPECT_NEAR(veqFrequency(112), 10000.0, 1e-8);
    EXPECT_NEAR(veqFrequency(136), 39810.7, 0.05);
    const auto p = VEQParam::createParam(VEQParam::kFreqTable, 0, 136, 0, 0);
    EXPECT_EQ(p->value2MemAPI(1000.0f), 72);
    // A value between two entries takes the upper one, so anything just above entry 72 gives 73.
    EXPECT_EQ(p->value2MemAPI(1000.1f), 73);
    EXPECT_EQ(p->value2MemAPI(15.0f), 0);
    for (int n = 0; n <= 136; ++n) // every entry maps back to itself
        ASSERT_EQ(p->value2MemAPI(p->memAPI2Value(n)), n) << n;
    EXPECT_EQ(p->value2MemAPI(-3.0f), 0);
    EXPECT_EQ(p->value2MemAPI(static_cast<float>(veqFrequency(135)) * 1.01f), 136);
    EXPECT_EQ(p->value2MemAPI(1e9f), 136);
    EXPECT_EQ(p->memAPI2Value(72), static_cast<float>(veqFrequency(72)));
    // Memory values outside 0 to 136 are limited to it.
    EXPECT_EQ(p->memAPI2Value(-5), static_cast<float>(veqFrequency(0)));
    EXPECT_EQ(p->memAPI2Value(500), static_cast<float>(veqFrequency(136)));
}

TEST(VeqParam, IdentityTruncates) {
    const auto p = VEQParam::createParam(VEQParam::kNull, 0, 3, 0, 0);
    ASSERT_NE(dynamic_cast<NullVEQParam*>(p.get()), nullptr);
    EXPECT_EQ(p->value2MemAPI(2.9f), 2);
    EXPECT_EQ(p->value2MemAPI(-0.5f), 0);
    EXPECT_EQ(p->memAPI2Value(3), 3.0f);
    // A kind outside the known ones yields a null pointer, which callers have to check.
    EXPECT_EQ(VEQParam::createParam(4, 0, 3, 0, 0), nullptr);
    EXPECT_EQ(VEQParam::createParam(-1, 0, 3, 0, 0), nullptr);
}

// One case: the converter's kind and limits, the input x and the memory value expected for it. The
// text is printed when the case fails.
struct OutOfRange {
    const char* what;
    int kind;
    int memMin, memMax;
    float min, max;
    float x;
    int memory;
};

class VeqParamBounds : public ::testing::TestWithParam<OutOfRange> {};

// Values are limited in floating point before any conversion, and impossible arithmetic gives a bound.
TEST_P(VeqParamBounds, GiveTheNearestBound) {
    const auto& c = GetParam();
    const auto p = VEQParam::createParam(c.kind, c.memMin, c.memMax, c.min, c.max);
    EXPECT_EQ(p->value2MemAPI(c.x), c.memory) << c.what;
}

// NaN makes every ordered comparison false, so a plain range check can let it through. The cases
// expect the lower bound for it.
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
// Far too large for an int; converting it directly would be undefined behaviour.
constexpr float kHuge = 1e30f;

// Apart from plain excess, the cases cover a model span of 5 to 5, which would divide by zero, and
// logarithms of zero or negative numbers, including a minimum of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VeqParamBounds,
    ::testing::Values(OutOfRange{"linear above", VEQParam::kLinear, -180, 180, -18, 18, kHuge, 180},
                      OutOfRange{"linear below", VEQParam::kLinear, -180, 180, -18, 18, -kHuge, -180},
                      OutOfRange{"linear NaN", VEQParam::kLinear, -180, 180, -18, 18, kFloatNaN, -180},
                      OutOfRange{"linear empty model span", VEQParam::kLinear, 0, 10, 5, 5, 7, 0},
                      OutOfRange{"log of 0", VEQParam::kLog, 0, 40, 0.5f, 16, 0.0f, 0},
                      OutOfRange{"log of a negative", VEQParam::kLog, 0, 40, 0.5f, 16, -2.0f, 0},
                      OutOfRange{"log above", VEQParam::kLog, 0, 40, 0.5f, 16, kHuge, 40},
                      OutOfRange{"log with a 0 minimum", VEQParam::kLog, 0, 40, 0.0f, 16, 4.0f, 0},
                      OutOfRange{"identity huge", VEQParam::kNull, 0, 3, 0, 0, kHuge, 3},
                      OutOfRange{"identity NaN", VEQParam::kNull, 0, 3, 0, 0, kFloatNaN, 0}));

TEST(VeqParam, EmptySpansGiveTheMinimum) {
    // The memory span is 5 to 5 here, so the fraction within it cannot be formed. The model
    // minimum is returned, also for 9, which lies outside.
    const auto lin = VEQParam::createParam(VEQParam::kLinear, 5, 5, -18, 18);
    EXPECT_EQ(lin->memAPI2Value(5), -18.0f);
    EXPECT_EQ(lin->memAPI2Value(9), -18.0f);
    const auto lg = VEQParam::createParam(VEQParam::kLog, 5, 5, 0.5f, 16);
    EXPECT_EQ(lg->memAPI2Value(5), 0.5f);
    const auto zeroMin = VEQParam::createParam(VEQParam::kLog, 0, 40, 0.0f, 16);
    EXPECT_EQ(zeroMin->memAPI2Value(20), 0.0f);
}

} // namespace
