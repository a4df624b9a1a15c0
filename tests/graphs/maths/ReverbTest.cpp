/*
 * Checks the reverb graph: conversions between parameter indexes, displayed values, positions and
 * texts, then the envelope, filter and reverb time curves, and the handles with their inverses. A
 * RevShape holds one line per reverb kind, and its setters limit a parameter and act on the
 * current line. The expected numbers are mostly worked out again here from the raw tables or from
 * separately built filters. The inverse tests feed a handle's time back in and expect the
 * parameter it came from. The fixture's shape starts as a hall at room size 30 with a reverb time
 * of 2900 ms.
 */
#include "GraphTables.h"
#include "RevLine.h"
#include "RevShape.h"
#include "ReverbUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs a formatting function on a buffer larger than the texts expected here and returns the
// result as a string, so that EXPECT_EQ compares characters and not pointers.
std::string text(void (*f)(double, char*, std::size_t), double v) {
    char buf[32];
    f(v, buf, sizeof buf);
    return buf;
}

TEST(ReverbUtils, ReverbTimes) {
    EXPECT_EQ(ReverbUtils::reverbTimeMs(RevShape::kHall, 30, 26), 2900);
    // The room factor is a power of the distance from the reference size, which is 30 for the
    // hall: 0.965^30 * 2900 is about 995.9, rounded to 996 ms.
    EXPECT_EQ(ReverbUtils::reverbTimeMs(RevShape::kHall, 0, 26),
              static_cast<int>(std::lround(std::pow(0.965, 30) * 2900)));
    // For the room kind the exponent 12 comes from size 31 against a reference of 19.
    EXPECT_EQ(ReverbUtils::reverbTimeMs(RevShape::kRoom, 31, 2),
              static_cast<int>(std::lround(std::pow(1.035, 12) * 500)));
    EXPECT_EQ(ReverbUtils::reverbTimeMs(7, 0, 69), 30000); // unknown kind: no room factor
    EXPECT_FLOAT_EQ(ReverbUtils::GetActualReverbTime(RevShape::kPlate, 15, 25), 2.8f);
    // The entries checked here fit 0.3 + 0.1 * index seconds up to index 47, which gives 5.0.
    // After that the steps widen: index 48 is already 5.5.
    EXPECT_FLOAT_EQ(ReverbUtils::reverbTime(47), 5.0f);
    EXPECT_FLOAT_EQ(ReverbUtils::reverbTime(48), 5.5f);
    EXPECT_FLOAT_EQ(ReverbUtils::reverbTime(67), 20.0f);
    EXPECT_FLOAT_EQ(ReverbUtils::reverbTime(69), 30.0f);
}

TEST(ReverbUtils, FrequencyConversions) {
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(20), 0);
    // Nearest is meant on a logarithmic scale. The middle between 20 and 22 is their geometric
    // mean, about 20.98, so 21 already belongs to index 1.
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(21), 1);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(std::sqrt(20.0 * 22.0)), 0); // ties go down
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(1000), 34);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(25000), 61);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_Freq(kNaN), 0);
    // Each parameter has its own part of the shared frequency table: 25000 gives 61 in the plain
    // conversion but stops at 60 here, and a low-pass value never goes below index 34.
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_LPF(25000), 60);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_LPF(10), 34);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_HPF(15000), 52);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_LowFreq(10), 1);
    EXPECT_EQ(ReverbUtils::ConvYLIBtoDisp_HPF(99), 8000.0f);
    EXPECT_EQ(ReverbUtils::ConvYLIBtoDisp_LPF(0), 1000.0f);
    EXPECT_EQ(ReverbUtils::ConvYLIBtoDisp_LowFreq(0), 22.0f);
    // The parameter counts tenths of a millisecond and is limited to 1250, hence 125.0.
    EXPECT_EQ(ReverbUtils::ConvYLIBtoDisp_InitDly(1300), 125.0f);
    EXPECT_EQ(ReverbUtils::ConvYLIBtoDispLog(54.6, 0, 0, 0, 50), 5.0f);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIBExp(0, 3.7, 5, 0, 100), 30);
    // The fraction of a millisecond is dropped before scaling: 20.7 becomes 20, then 200.
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_InitDly(20.7), 200);
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_InitDly(-5), 0); // 0.1 ms, whole ms: 0
    EXPECT_EQ(ReverbUtils::ConvDisptoYLIB_InitDly(500), 1250);
}

TEST(ReverbUtils, Positions) {
    EXPECT_EQ(ReverbUtils::Float2Pos(5, 0, 10, 0, 101), 51); // 50.5 rounds away from zero
    EXPECT_EQ(ReverbUtils::Float2Pos(5, 3, 3, 7, 9), 7);     // empty range: no division by zero
    EXPECT_DOUBLE_EQ(ReverbUtils::Pos2Float(50, 0, 10, 0, 100), 5.0);
    // 200 is one decade above 20 and the range spans three, so the position is a third of 300.
    EXPECT_EQ(ReverbUtils::Log2Pos(200, 20, 20000, 0, 300), 100);
    // A negative value has no logarithm; the lower end of the position range is returned.
    EXPECT_EQ(ReverbUtils::Log2Pos(-1, 20, 20000, 0, 300), 0);
    EXPECT_NEAR(ReverbUtils::Pos2Log(100, 20, 20000, 0, 300), 200, 1e-9);
}

TEST(ReverbUtils, Texts) {
    // The unit of the argument differs between these functions: the frequency texts take a table
    // index, the reverb time text takes seconds and the delay text takes tenths of a millisecond.
    EXPECT_EQ(text(ReverbUtils::Float2LPFStr, 60), " 20kHz");
    EXPECT_EQ(text(ReverbUtils::Float2HPFStr, 0), "  20Hz");
    EXPECT_EQ(text(ReverbUtils::Float2HPFStr, 40), "2.0kHz");
    EXPECT_EQ(text(ReverbUtils::Float2LowFreqStr, 0), "  22Hz");
    EXPECT_EQ(text(ReverbUtils::Float2RevTimeStr, 0.3), "300ms");
    EXPECT_EQ(text(ReverbUtils::Float2RevTimeStr, 2.9), "2.90 s");
    EXPECT_EQ(text(ReverbUtils::Float2RevTimeStr, 25), "25.0 s");
    EXPECT_EQ(text(ReverbUtils::Float2InitDlyStr, 5), "0.500ms");
    EXPECT_EQ(text(ReverbUtils::Float2InitDlyStr, 50), "5.00ms");
    EXPECT_EQ(text(ReverbUtils::Float2InitDlyStr, 200), "20.0ms");
    EXPECT_EQ(text(ReverbUtils::Float2InitDlyStr, 1300), "125.0ms");
    // 64 of 127 is 50.4 percent, shown without decimals and padded to three characters.
    EXPECT_EQ(text(ReverbUtils::Float2MixStr, 64), " 50");
    EXPECT_EQ(text(ReverbUtils::Float2MixStr, 127), "100");
    EXPECT_EQ(text(ReverbUtils::Float2TypeStr, 1), "Room");
    EXPECT_EQ(text(ReverbUtils::Float2TypeStr, 2), "Plate");
    // 5 is not a known kind and falls back to the hall.
    EXPECT_EQ(text(ReverbUtils::Float2TypeStr, 5), "Hall");
    EXPECT_EQ(text(ReverbUtils::Float2RatioStr, 7), "0.7");
    EXPECT_EQ(text(ReverbUtils::Float2ApfStr, 1500), "0.500");
    EXPECT_EQ(text(ReverbUtils::Float2ApfDStr, 1234.4), "12.34ms");
    EXPECT_EQ(text(ReverbUtils::Float2StrShort, -3.9), "-3");
    // Room for three characters and the terminating zero, so "2.90 s" is cut to "2.9".
    char small[4];
    ReverbUtils::Float2RevTimeStr(2.9, small, sizeof small); // cut, never overrun
    EXPECT_STREQ(small, "2.9");
}

struct RevShapeFixture : ::testing::Test {
    RevShape shape;
    // Looks up the line on each call, because SetReverbType switches to another line object. Tests
    // that keep a reference may do so while the kind stays the same, and they see later parameter
    // changes through it.
    const RevLine& line() { return shape.currentLine(); }
};

TEST_F(RevShapeFixture, EnvelopeTables) {
    EXPECT_EQ(shape.line(RevShape::kHall).envelopeLength(), 1909);
    EXPECT_EQ(shape.line(RevShape::kRoom).envelopeLength(), 517);
    EXPECT_EQ(shape.line(RevShape::kPlate).envelopeLength(), 2113);
    const RevLine& hall = shape.line(RevShape::kHall);
    // Entry i from the data directly: sample index i * 44.1.
    auto amplitude = [](long e) {
        const auto& a = graphtab::kHallAttack;
        if (e < a.length)
            return e * a.slope;
        long g = std::min<long>((e - a.length) / 4000, 18);
        return graphtab::kHallRelease[g].amplitude *
               std::exp((e - a.length - g * 4000) * graphtab::kHallRelease[g].rate);
    };
    // Entries 185 and 186 lie on both sides of the attack's end at sample 8199: they read samples
    // 8158 and 8202. Entry 0 is left out, as its amplitude of 0 has no finite logarithm.
    for (long i : {1L, 100L, 185L, 186L, 500L, 1908L}) {
        const long e = static_cast<long>(i * 44.1);
        EXPECT_NEAR(hall.envelope()[i], 20 * std::log10(amplitude(e)), 1e-4) << i;
        EXPECT_NEAR(hall.CalcEnvelope(static_cast<float>(i)), 20 * std::log10(amplitude(e)), 1e-4) << i;
    }
    // Entry 0 is instead the straight extension of entries 1 and 2, which keeps the table finite.
    EXPECT_FLOAT_EQ(hall.envelope()[0], 2 * hall.envelope()[1] - hall.envelope()[2]);
    EXPECT_NEAR(hall.attackEnd(), 8199 / 44.1, 1e-3);
    // Converts a decay rate per sample to one per millisecond, at 44.1 samples each.
    EXPECT_NEAR(hall.releaseRate(), 44.1 * -2.620852e-05, 1e-9);
    EXPECT_NEAR(hall.attackRatio(), 8199 / 44.1 / 2900, 1e-7);
}

TEST_F(RevShapeFixture, SetReverbTypeClampsTheKind) {
    shape.SetReverbType(7);
    EXPECT_EQ(shape.kind(), RevShape::kPlate);
    // Compares addresses: the current line has to be the stored line of that kind, not a copy.
    EXPECT_EQ(&shape.currentLine(), &shape.line(RevShape::kPlate));
    shape.SetReverbType(-1);
    EXPECT_EQ(shape.kind(), RevShape::kHall);
    EXPECT_EQ(&shape.currentLine(), &shape.line(RevShape::kHall));
}

// Each argument lies outside its range, so the getter must return the nearest bound. The bounds
// are not all 0-based: ratios and mix start at 1 and the low-pass index at 34.
TEST_F(RevShapeFixture, SettersClamp) {
    shape.SetReverbTime_param(500);
    EXPECT_EQ(shape.timeIndex(), 69);
    shape.SetInitialDelay_param(-4);
    EXPECT_EQ(shape.initialDelayParam(), 0);
    shape.SetRoomSize(99);
    EXPECT_EQ(shape.roomSize(), 31);
    shape.SetDecay(-1);
    EXPECT_EQ(shape.decay(), 0);
    shape.SetHighRatio_param(0);
    EXPECT_EQ(shape.highRatio(), 1);
    shape.SetLowRatio_param(20);
    EXPECT_EQ(shape.lowRatio(), 14);
    shape.SetLowFreq_param(60);
    EXPECT_EQ(shape.lowFreqIndex(), 59);
    shape.SetHPF_param(53);
    EXPECT_EQ(shape.hpfIndex(), 52);
    shape.SetLPF_param(0);
    EXPECT_EQ(shape.lpfIndex(), 34);
    shape.SetDiffusion(11);
    EXPECT_EQ(shape.diffusion(), 10);
    shape.SetMix(0);
    EXPECT_EQ(shape.mix(), 1);
}

TEST_F(RevShapeFixture, RatiosOfTenAreFlatAndDecayClampsTheKnee) {
    // A ratio of 10 stands for the factor 1.0, so the low and high bands decay like the middle
    // one.
    shape.SetHighRatio_param(10);
    shape.SetLowRatio_param(10);
    for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(line().bandSlope(b), line().bandSlope(0), 1e-6);
    shape.SetDecay(51);
    // At decay 51 the knee lies at the end of the stored attack, 8199 / 44.1 or about 185.9 ms.
    EXPECT_NEAR(line().knee(), line().attackRatio() * 2900, 1e-3);
    shape.SetReverbType(RevShape::kRoom);
    shape.SetDecay(63); // far above the room's 26
    // The knee is held at 0.4 of the reverb time at most, so a large decay value cannot push it
    // towards the end.
    EXPECT_NEAR(line().knee(), 0.4f * line().reverbTimeMs(), 1e-3);
    // The warp is continuous at the knee.
    const float k = line().knee();
    // Time is mapped to a table position by one line before the knee and another after it. If the
    // two did not meet there, the drawn envelope would jump.
    for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(line().bandSlope(b) * k + line().bandIntercept(b), line().attackSlope() * k, 1e-3);
}

TEST_F(RevShapeFixture, HighRatioSlowsTheHighBand) {
    shape.SetHighRatio_param(5); // high shelf -6 dB: the 10 kHz band decays faster
    // A larger slope runs through the envelope table faster. A ratio of 5 halves the time, so the
    // slope must be clearly steeper than that of the middle band; a low ratio of 14 does the
    // opposite.
    EXPECT_GT(line().bandSlope(2), line().bandSlope(1) * 1.5);
    shape.SetLowRatio_param(14);
    EXPECT_LT(line().bandSlope(0), line().bandSlope(1));
}

TEST_F(RevShapeFixture, EnvelopePastTheTableContinuesStraight) {
    const RevLine& l = line();
    const float t1 = 5000, t2 = 6000; // both far past the table
    const float a = l.GetEnvelope(1, t1), b = l.GetEnvelope(1, t2);
    // 8.685889638 is 20 / ln(10), which turns an exponential rate into decibels. Times the release
    // rate and the band's slope, it gives the fall in dB per millisecond.
    EXPECT_NEAR((b - a) / (t2 - t1), l.bandSlope(1) * l.releaseRate() * 8.685889638, 1e-5);
    // Interpolation inside the table.
    const float tau = 700.25f;
    // Works backwards from a table position to the time that reaches it, using the line that holds
    // after the knee. Position 700.25 lies a quarter of the way from entry 700 to 701.
    const float t = (tau - l.bandIntercept(1)) / l.bandSlope(1);
    const auto& env = l.envelope();
    EXPECT_NEAR(l.GetEnvelope(1, t), env[700] + 0.25f * (env[701] - env[700]), 1e-3);
    EXPECT_TRUE(std::isfinite(l.GetEnvelope(1, -50.0f)));
    EXPECT_TRUE(std::isfinite(l.GetEnvelope(1, std::nanf(""))));
}

TEST_F(RevShapeFixture, EnvelopeLine) {
    shape.SetInitialDelay_param(200); // 20 ms
    std::vector<float> v(shape.pointCount());
    shape.GetEnvelopeLine(v.data(), 1);
    // The curve is shifted by the gain of both filters at the band's frequency, 1 kHz for band 1.
    const float offset = static_cast<float>(shape.lpf().power(1000, 44100) + shape.hpf().power(1000, 44100));
    // Milliseconds per point. Points before the 20 ms delay must hold the floor of -96 dB plus the
    // shift.
    const float b = shape.span() / shape.pointCount();
    for (long i = 0; i * b < 20.0f; ++i)
        ASSERT_EQ(v[i], -96.0f + offset) << i;
    float peak = -1000;
    for (float x : v)
        peak = std::max(peak, x);
    // 20 * log10(21268) is about 86.6, so the peak should lie near -9.4 dB plus the shift. The
    // tolerance allows for points that miss the exact maximum.
    EXPECT_NEAR(peak, 20 * std::log10(21268.0) - 96 + offset, 3.0); // near the largest stored amplitude
    // The smallest room and shortest time let the envelope reach the floor before the last point.
    shape.SetRoomSize(0);
    shape.SetReverbTime_param(0);
    shape.GetEnvelopeLine(v.data(), 5); // band clamped to 2
    EXPECT_EQ(v.back(),
              -96.0f + static_cast<float>(shape.lpf().power(10000, 44100) + shape.hpf().power(10000, 44100)));
    std::vector<float> w(shape.pointCount());
    // The overload with swapped arguments has to limit the band in the same way and give identical
    // points.
    shape.GetEnvelopeLine(2, w.data());
    EXPECT_EQ(v, w);
}

TEST_F(RevShapeFixture, FilterAndReverbTimeCurves) {
    shape.SetHPF_param(20); // 200 Hz
    shape.SetLPF_param(46); // 4 kHz
    std::vector<float> f(100);
    shape.GetFilterCurve(f.data(), 100);
    FILTER hp, lp;
    hp.setDcfHPF(200, 44100);
    lp.setDcfLPF(4000, 44100);
    EXPECT_NEAR(f[0], hp.power(20, 44100) + lp.power(20, 44100), 1e-4);
    // The frequency axis divides by the point count, not by the count less one. Point 50 is at
    // about 632 Hz, and the last point stays below 20 kHz.
    const double f50 = 20 * std::exp(std::log(1000.0) * 50 / 100);
    EXPECT_NEAR(f[50], hp.power(f50, 44100) + lp.power(f50, 44100), 1e-4);
    shape.SetHighRatio_param(10);
    shape.SetLowRatio_param(10);
    shape.SetInitialDelay_param(100);
    shape.GetReverbTimeCurve(f.data(), 100);
    for (float t : f)
        ASSERT_NEAR(t, 2900 + 10, 1e-2); // flat shelves: T plus the delay everywhere
}

TEST_F(RevShapeFixture, Handles) {
    shape.SetInitialDelay_param(125); // 12.5 ms
    shape.SetHighRatio_param(7);
    shape.SetLowRatio_param(12);
    const RevLine& l = line();
    EXPECT_FLOAT_EQ(l.GetInitialDelayEditNob(), 12.5f);
    EXPECT_FLOAT_EQ(l.GetReverbTimeEditNob(), 2912.5f);
    EXPECT_FLOAT_EQ(l.GetDecayEditNob(), l.knee() + 12.5f);
    // A ratio handle sits at that many tenths of the reverb time after the delay: 12.5 + 7 * 290 =
    // 2042.5 ms.
    EXPECT_FLOAT_EQ(l.GetHighRatioNob(), 12.5f + 7 * 2900 * 0.1f);
    EXPECT_FLOAT_EQ(l.GetLowRatioNob(), 12.5f + 12 * 2900 * 0.1f);
    shape.SetRoomSize(20);
    EXPECT_FLOAT_EQ(l.GetIRoomSizeEditNob(), ReverbUtils::reverbTimeMs(0, 20, 26) + 12.5f);
    const float b = shape.span() / shape.pointCount();
    // The shape moves the line's handle down to a whole graph point, so that it sits on a drawn
    // point of the curve.
    EXPECT_FLOAT_EQ(shape.GetDecayEditNob(), std::floor((l.knee() + 12.5f) / b) * b);
    shape.SetDecay(0); // a short knee: at least 3 points after the delay
    const float nob = shape.GetDecayEditNob();
    EXPECT_GE(nob, (std::floor(12.5f / b) + 3) * b - 1e-4f);
}

TEST_F(RevShapeFixture, ReverbTimeInverse) {
    const RevLine& l = line(); // hall at its reference size, no delay
    EXPECT_EQ(l.GetReverbTimeParam(290), 0);
    EXPECT_EQ(l.GetReverbTimeParam(640), 3);
    // The choice goes to the nearest table time: the limit between 0.6 s and 0.7 s is 650 ms, so
    // 640 gives index 3 and 660 gives 4.
    EXPECT_EQ(l.GetReverbTimeParam(660), 4);
    EXPECT_EQ(l.GetReverbTimeParam(30000), 69);
    EXPECT_EQ(l.GetReverbTimeParam(90000), 69);
    EXPECT_EQ(l.GetReverbTimeParam(380), 1);   // nearer 0.4 s than 0.3 s
    EXPECT_EQ(l.GetReverbTimeParam(5300), 48); // 5.5 s is nearer than 5.0 s
    EXPECT_EQ(l.GetReverbTimeParam(kNaN), 0);
    for (int j = 0; j < 70; ++j)
        ASSERT_EQ(l.GetReverbTimeParam(ReverbUtils::reverbTimeMs(0, 30, j)), j) << j;
}

TEST_F(RevShapeFixture, OtherInverses) {
    shape.SetInitialDelay_param(100); // 10 ms
    const RevLine& l = line();
    // The delay is read from the absolute time, so the 10 ms already set are not subtracted. The
    // fraction is dropped here too.
    EXPECT_EQ(l.GetInitialDelayParam(20.7), 200);
    for (int size : {0, 7, 19, 30, 31}) {
        shape.SetRoomSize(size);
        // The handle of a room size maps back to that size (give or take the ms rounding).
        EXPECT_NEAR(l.GetRoomSizeParam_Float(l.GetIRoomSizeEditNob()), size, 0.05) << size;
    }
    EXPECT_EQ(l.GetRoomSizeParam(5), 0); // no time after the delay
    EXPECT_EQ(l.GetRoomSizeParam(kNaN), 0);
    EXPECT_EQ(l.GetRoomSizeParam(1e9), 31);
    // The loop above ended at size 31; the ratio checks below need the 2900 ms of size 30 again.
    shape.SetRoomSize(30);
    // 0.75 of the reverb time is a ratio of 7.5, and the integer version gives 7. The float
    // versions keep the half.
    EXPECT_EQ(l.GetHighRatioParam(10 + 2900 * 0.75), 7);
    EXPECT_EQ(l.GetHighRatioParam(1e9), 10);
    EXPECT_EQ(l.GetHighRatioParam(kNaN), 1);
    EXPECT_EQ(l.GetLowRatioParam(1e9), 14);
    EXPECT_FLOAT_EQ(l.GetLowRatioParam_Float(10 + 2900 * 1.25), 12.5f);
    EXPECT_FLOAT_EQ(l.GetHighRatioParam_Float(0), 1.0f);
    for (int decay : {0, 20, 51}) {
        shape.SetDecay(decay);
        EXPECT_EQ(l.GetDecayParam(l.GetDecayEditNob()), decay) << decay;
    }
    EXPECT_EQ(l.GetDecayParam(10), 0);   // y = 0
    EXPECT_EQ(l.GetDecayParam(-500), 0); // y < 0
    EXPECT_EQ(l.GetDecayParam(kNaN), 0);
    EXPECT_EQ(l.GetDecayParam(1e9), 63);
}

TEST(RevLine, ABandGainOfZeroStaysFinite) {
    RevShape shape;
    // A copy this time, not a reference, so the band gain is set on a separate object.
    RevLine l = shape.currentLine();
    // A gain of 0 has neither a finite logarithm nor a reciprocal, so slope and intercept need a
    // limit to stay usable.
    l.SetBandGain(1, 0.0f);
    EXPECT_TRUE(std::isfinite(l.bandSlope(1)));
    EXPECT_TRUE(std::isfinite(l.bandIntercept(1)));
    EXPECT_TRUE(std::isfinite(l.GetEnvelope(1, 100.0f)));
}

} // namespace
