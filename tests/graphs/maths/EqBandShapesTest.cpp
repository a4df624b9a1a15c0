// Band shapes at gains inside and far beyond the console's ranges. A band record from a damaged file
// may carry any gain: the shapes stay defined, and gains within range keep their curves unchanged.
#include "EqBandShapes.h"
#include "EqGain.h"
#include "EqTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPoints = 241; // indexes 8 to 248, one per step
constexpr std::uint16_t kFirst = 8;
constexpr std::uint16_t kLast = 248;

T_EQ_BAND band(std::uint8_t type, std::int32_t gain, std::uint8_t q, std::uint8_t slopeKind) {
    T_EQ_BAND b;
    b.type = type;
    b.gain = gain;
    b.Q = q;
    b.slopeKind = slopeKind;
    b.frequency = 128;
    b.on = 1;
    return b;
}

// FNV-1a over the points, so a table row can name a whole curve.
std::uint64_t digest(const OwnedCurve& c) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::int32_t v : c.points)
        for (int byte = 0; byte < 4; ++byte) {
            h ^= (static_cast<std::uint32_t>(v) >> (8 * byte)) & 0xFFu;
            h *= 1099511628211ull;
        }
    return h;
}

struct InRange {
    std::uint8_t type;
    std::int32_t gain; // 1/100 dB
    std::uint8_t q;
    std::uint8_t slopeKind;
    std::uint64_t digest; // of the curve as these shapes were drawn before the range guard
};

class EqBandShapesInRange : public ::testing::TestWithParam<InRange> {};

TEST_P(EqBandShapesInRange, CurvesStayAsTheyWere) {
    const InRange& row = GetParam();
    OwnedCurve c(kPoints, kFirst, kLast);
    ASSERT_TRUE(kEqBandRoutines[row.type](c.curve, band(row.type, row.gain, row.q, row.slopeKind), true));
    if (std::getenv("K9RX_PRINT_DIGESTS"))
        std::printf("{%d, %d, %d, %d, 0x%016llxull},\n", row.type, row.gain, row.q, row.slopeKind,
                    static_cast<unsigned long long>(digest(c)));
    EXPECT_EQ(digest(c), row.digest);
}

INSTANTIATE_TEST_SUITE_P(Bands, EqBandShapesInRange,
                         ::testing::Values(InRange{kEqParallelBandPass, 0, 40, 0, 0xf1c6de156f1eaef5ull},
                                           InRange{kEqParallelBandPass, 2400, 40, 0, 0x7b6a80d07a76ac55ull},
                                           InRange{kEqParallelBandPass, 6390, 40, 0, 0x23df1ecd177bba79ull},
                                           InRange{kEqParallelBandPass, -2400, 10, 0, 0xc5d4fb7e2cbd48ebull},
                                           InRange{kEqParallelBandPass, -6390, 88, 0, 0x079139ddb72bed7cull},
                                           InRange{kEqPeaking, 2400, 40, 0, 0x98c0b2805832cb09ull},
                                           InRange{kEqPeaking, -1250, 4, 0, 0x95acc66e4295ba92ull},
                                           InRange{kEqLowShelving, 0, 0, 0, 0xf1c6de156f1eaef5ull},
                                           InRange{kEqLowShelving, 1800, 0, 0, 0xfb30245edfcfcf04ull},
                                           InRange{kEqLowShelving, -1800, 0, 1, 0x0a445c5a6452c64cull},
                                           InRange{kEqHighShelving, 600, 0, 0, 0x51e9bf25a3532945ull},
                                           InRange{kEqHighShelving, -1800, 0, 1, 0x5e6efa00d80b6e88ull}));

struct Extreme {
    std::uint8_t type;
    std::int32_t gain;
    bool drawn; // false: the tables hold no shape for the gain and the curve stays flat
};

class EqBandShapesBeyondRange : public ::testing::TestWithParam<Extreme> {};

// Gains the console never sends: a band-pass shape stops at the 16-bit ends, with the band's sign;
// the stored peaking and shelving shapes end at 24 and 18 dB and refuse the gain.
TEST_P(EqBandShapesBeyondRange, StayWithinSixteenBitsWithTheirSign) {
    const Extreme& row = GetParam();
    OwnedCurve c(kPoints, kFirst, kLast);
    const T_EQ_BAND b = band(row.type, row.gain, 40, 0);
    EXPECT_EQ(kEqBandRoutines[row.type](c.curve, b, true), row.drawn);
    const auto [lo, hi] = std::minmax_element(c.points.begin(), c.points.end());
    if (!row.drawn) {
        EXPECT_EQ(*lo, 0);
        EXPECT_EQ(*hi, 0);
        return;
    }
    if (row.gain > 0) {
        EXPECT_EQ(*hi, 32767);
        EXPECT_GE(*lo, 0);
    } else {
        EXPECT_EQ(*lo, -32767);
        EXPECT_LE(*hi, 0);
    }
    // Never below the in-range curve of the same sign: a larger gain raises every point.
    OwnedCurve inRange(kPoints, kFirst, kLast);
    kEqBandRoutines[row.type](inRange.curve, band(row.type, row.gain > 0 ? 6390 : -6390, 40, 0), true);
    for (int j = 0; j < kPoints; ++j)
        EXPECT_GE(std::abs(c[j]), std::abs(inRange[j])) << j;
    // The whole calculation takes the same band without a fault.
    T_EQ_DATASET set;
    set.count = 1;
    set.bands[0] = b;
    OwnedCurve total(kPoints, kFirst, kLast);
    EXPECT_TRUE(Calc_EQGain(total.curve, set));
    EXPECT_EQ(total.points, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EqBandShapesBeyondRange,
    ::testing::Values(Extreme{kEqParallelBandPass, 6400, true}, Extreme{kEqParallelBandPass, 9600, true},
                      Extreme{kEqParallelBandPass, -9600, true},
                      Extreme{kEqParallelBandPass, 2000000000, true}, Extreme{kEqPeaking, 6400, false},
                      Extreme{kEqLowShelving, 2400, false}, Extreme{kEqLowShelving, 6400, false},
                      Extreme{kEqHighShelving, 9600, false}, Extreme{kEqHighShelving, -9600, false}));

} // namespace
