#include "Cveq.h"
#include "GraphTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// A model loaded as the vintage equaliser graph loads it: every model default, the sample rate dropped.
void loadDefaults(CVEQ& eq) {
    for (int k = 0; k < static_cast<int>(std::size(graphtab::kVeqModelDefaults)); ++k)
        eq.setParameter(k, graphtab::kVeqModelDefaults[k]);
}

struct CveqFixture : ::testing::Test {
    CVEQ eq;
    void SetUp() override { loadDefaults(eq); }
};

TEST_F(CveqFixture, LowShelfReference) {
    eq.setParameter(5, 6.0f); // low gain +6 dB, type 2 at 100 Hz
    const double f[] = {20, 100, 1000, 10000};
    const double expected[] = {5.994827, 5.873671, 2.032716, 0.022032};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(eq.filterPower(f[k], 0), expected[k], 5e-7) << f[k];
}

TEST_F(CveqFixture, FlatPeakingBandsLeaveTheShelves) {
    eq.setParameter(5, 4.0f);
    eq.setParameter(25, -3.0f);
    for (double f : {30.0, 700.0, 12000.0})
        EXPECT_NEAR(eq.filterPower(f, 0), eq.filterPower(f, 1) + eq.filterPower(f, 6), 1e-12) << f;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(eq.band(0, k).mode(), FILTER2PEQ::kFlat);
}

TEST_F(CveqFixture, CutIsTheInverseOfTheBoost) {
    eq.setParameter(5, 0.0f);
    eq.setParameter(12, 12.0f); // band 3 at 400 Hz
    eq.setParameter(13, 2.0f);
    std::vector<double> boost;
    for (double f : {100.0, 400.0, 1500.0})
        boost.push_back(eq.filterPower(f, 0));
    eq.setParameter(12, -12.0f);
    int i = 0;
    for (double f : {100.0, 400.0, 1500.0}) {
        EXPECT_NEAR(eq.filterPower(f, 0), -boost[i], 1e-9) << f;
        EXPECT_NEAR(eq.filterPower(f, 3), -boost[i], 1e-9) << f; // the band alone
        ++i;
    }
    EXPECT_NEAR(boost[1], 12.0, 1e-9);
    EXPECT_EQ(eq.band(1, 1).mode(), FILTER2PEQ::kCut); // the right channel copies the design
}

TEST_F(CveqFixture, FrequenciesAboveTheTopAreHeld) {
    eq.setParameter(25, 6.0f);
    const double top = 0.48 * 44100;
    EXPECT_EQ(eq.filterPower(30000, 0), eq.filterPower(top, 0));
    EXPECT_EQ(eq.filterPower(30000, 6), eq.filterPower(top, 6));
    EXPECT_EQ(eq.filterPower(1000, 7), 0.0);
    EXPECT_EQ(eq.filterPower(1000, -1), 0.0);
}

TEST_F(CveqFixture, FlatKeepsSettingsAndResetRestoresDefaults) {
    eq.setParameter(3, 0.0f); // low: high-pass
    eq.setParameter(5, 5.0f);
    eq.setParameter(10, 950.0f);
    eq.setParameter(9, 3.0f);
    eq.setParameter(11, 0.0f);
    eq.setParameter(23, 1.0f); // high: one-pole low-pass
    eq.setParameter(24, 0.0f); // high band off
    eq.setParameter(2, 3.0f);
    eq.setParameter(1, 2.0f);
    EXPECT_EQ(eq.lowType(), 2);  // on: back to a shelf
    EXPECT_EQ(eq.highType(), 1); // off: left alone
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(eq.GetEqLevValue(b), 0.0f) << b;
    EXPECT_EQ(eq.GetEqFreqValue(2), 950.0f);
    EXPECT_EQ(eq.GetEqQValue(2), 3.0f);
    EXPECT_EQ(eq.GetEqSwValue(3), 0.0f);
    EXPECT_NEAR(eq.inputGain(), std::pow(10.0, 3.0 / 20), 1e-6);

    eq.setParameter(1, 0.0f);
    const float freqs[] = {100, 200, 400, 800, 1600, 3200};
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ(eq.GetEqFreqValue(b), freqs[b - 1]);
        EXPECT_EQ(eq.GetEqSwValue(b), 1.0f);
    }
    EXPECT_EQ(eq.GetEqQValue(4), 1.0f);
    EXPECT_EQ(eq.highType(), 2);
    EXPECT_EQ(eq.inputGain(), 1.0);
    EXPECT_EQ(eq.GetEqSwValue(0), -1.0f);
    EXPECT_EQ(eq.GetEqFreqValue(7), -1.0f);
    EXPECT_EQ(eq.GetEqQValue(1), -1.0f);
    EXPECT_EQ(eq.GetEqQValue(6), -1.0f);
}

TEST_F(CveqFixture, GainParametersAndIgnoredIndexes) {
    eq.setParameter(27, -100.0f);
    EXPECT_EQ(eq.outputGain(), 0.0);
    eq.setParameter(27, -6.0f);
    EXPECT_NEAR(eq.outputGain(), std::pow(10.0, -6.0 / 20), 1e-7);
    const double before = eq.filterPower(1000, 0);
    eq.setParameter(36, 99.0f);
    eq.setParameter(-1, 99.0f);
    eq.setParameter(3, std::nanf("")); // no undefined conversion
    eq.setParameter(3, 1e30f);
    eq.setParameter(3, 2.0f);
    EXPECT_EQ(eq.filterPower(1000, 0), before);
}

TEST_F(CveqFixture, ShelfCornersSitAwayFromTheSetFrequency) {
    // Type 2 low shelf at 100 Hz: half its gain in dB where the pre-warped axis is 10x higher (about 1 kHz).
    eq.setParameter(5, 12.0f);
    FILTER ref;
    const double fs = 44100;
    ref.setCoefLOWS(fs / M_PI * std::atan(10 * std::tan(M_PI * 100 / fs)), 12, fs);
    for (double f : {50.0, 1000.0, 5000.0})
        EXPECT_NEAR(eq.filterPower(f, 1), ref.power(f, fs), 1e-12);
    eq.setParameter(3, 3.0f); // second-order shelf, sqrt(10) away
    ref.setCoefLOWS_2(fs / M_PI * std::atan(std::sqrt(10.0) * std::tan(M_PI * 100 / fs)), 12, fs);
    EXPECT_NEAR(eq.filterPower(300, 1), ref.power(300, fs), 1e-12);
}

TEST_F(CveqFixture, ProcessingFollowsTheResponseInTheAnalogPath) {
    eq.setParameter(0, 1.0f); // analogue path
    eq.setParameter(5, 6.0f);
    eq.setParameter(16, -9.0f); // band 4 at 800 Hz, cut
    eq.setParameter(20, 5.0f);  // band 5 at 1600 Hz, boost
    const long n = 1 << 14;
    const double fe = std::round(800.0 * n / 44100.0) * 44100.0 / n; // 800 Hz, on a whole number of periods
    std::vector<float> inL(n), inR(n), outL(n), outR(n);
    for (long i = 0; i < n; ++i)
        inL[i] = inR[i] = static_cast<float>(0.1 * std::sin(2 * M_PI * fe * i / 44100.0));
    for (int pass = 0; pass < 2; ++pass) // the second pass runs in the steady state
        eq.DoProcess(inL.data(), inR.data(), outL.data(), outR.data(), n);
    double in2 = 0, out2 = 0;
    for (long i = 0; i < n; ++i) {
        in2 += double(inL[i]) * inL[i];
        out2 += double(outL[i]) * outL[i];
    }
    EXPECT_NEAR(10 * std::log10(out2 / in2), eq.filterPower(fe, 0), 0.05);
    EXPECT_EQ(outL, outR);
    EXPECT_GT(eq.meter(0).vuValue(), 0.0);
}

TEST_F(CveqFixture, ClassAPathRunsAndRepeats) {
    eq.setParameter(12, 6.0f);
    const long n = 2048;
    std::vector<float> in(n), a(n), b(n), scratch(n);
    for (long i = 0; i < n; ++i)
        in[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
    eq.DoProcess(in.data(), in.data(), a.data(), scratch.data(), n);
    CVEQ other;
    loadDefaults(other);
    other.setParameter(12, 6.0f);
    other.DoProcess(in.data(), in.data(), b.data(), scratch.data(), n);
    EXPECT_EQ(a, b); // the dither comes from each model's own seeded generator
    for (float v : a)
        ASSERT_TRUE(std::isfinite(v));
    eq.suspend();
    EXPECT_EQ(eq.meter(0).smoothedPeak(), 0.0);
}

TEST(CNLClassA, SaturationCurves) {
    EXPECT_EQ(CNLClassA::TrSat(0), 0.0);
    EXPECT_EQ(CNLClassA::TrSat(1), 0.75);
    EXPECT_EQ(CNLClassA::TrSat(2), 1.0);
    EXPECT_EQ(CNLClassA::TrSat(7), 1.0);
    EXPECT_EQ(CNLClassA::TrSat(-1), -0.75);
    EXPECT_EQ(CNLClassA::TrSat(-2), -1.0);
    for (double x = -3; x < 3; x += 0.001) // continuous
        ASSERT_NEAR(CNLClassA::TrSat(x), CNLClassA::TrSat(x + 1e-9), 1e-8) << x;
    CNLClassA s;
    EXPECT_EQ(s.Square(0.5), 0.5); // no mix
    s.setSqMix(0.5);
    EXPECT_EQ(s.Square(0.0), 0.0);
    EXPECT_EQ(s.Square(0.5), 0.5 + 0.5 * 0.25);
    EXPECT_EQ(s.Square(-0.5), -0.5 - 0.5 * 0.25);
    EXPECT_EQ(s.Square(3.0), 3.0 + 0.5 * 5.0);
    EXPECT_EQ(s.Square(-3.0), -3.0 + 0.5 * -5.0);
    // Whole stage: tape x/(|x|/2 + 1) then the transistor curve then the blend.
    const double x = 0.8, tape = x / (x * 0.5 + 1);
    EXPECT_DOUBLE_EQ(s.cal(x), s.Square(CNLClassA::TrSat(tape)));
    s.setTapeSw(1);
    s.setTrSw(1);
    EXPECT_DOUBLE_EQ(s.cal(x), s.Square(x));
}

TEST(CNLClassA, EmphasisIsCutBeforeAndBoostAfter) {
    CNLClassA s;
    s.setTapeSw(1);
    s.setTrSw(1);
    s.setLsvCoef(300, 10, 44100);
    EXPECT_EQ(s.emphasisGain(), 10.0);
    // With both stages off the two shelves cancel.
    double y = 0;
    for (int i = 0; i < 200; ++i)
        y = s.cal(std::sin(0.01 * i));
    EXPECT_NEAR(y, std::sin(0.01 * 199), 1e-9);
}

TEST(MyVuMater, BlocksAndPeaks) {
    MyVuMater m;
    m.setSampleframes(4);
    const double xs[] = {0.2, -0.9, 0.5, 0.1};
    for (double x : xs)
        m.setValue(x);
    EXPECT_GT(m.vuValue(), 0.0);
    EXPECT_DOUBLE_EQ(m.peakValue(), 0.9); // the magnitude of a negative peak counts
    m.setSampleframes(2);
    m.setValue(0.1);
    m.setValue(0.1);
    EXPECT_DOUBLE_EQ(m.peakValue(), 0.9 + (0.1 - 0.9) * 0.08); // slow release
    m.peakDCF(2.0);
    EXPECT_DOUBLE_EQ(m.smoothedPeak(), 2.0);                   // instant attack
    EXPECT_DOUBLE_EQ(m.peakValue(), 0.9 + (0.1 - 0.9) * 0.08); // the readable copy waits for a block end
    m.clearVu();
    EXPECT_EQ(m.smoothedPeak(), 0.0);
    // Without an open block nothing ends and nothing divides by zero.
    MyVuMater idle(48000);
    idle.setValue(0.5);
    EXPECT_EQ(idle.vuValue(), 0.0);
    // The two-argument form counts down to 0.
    MyVuMater counted;
    counted.setValue(0.4, 2);
    counted.setValue(-0.6, 1);
    counted.setValue(0.2, 0);
    EXPECT_DOUBLE_EQ(counted.peakValue(), 0.6);
    counted.setVuDelay();
    counted.setSampleRate(96000);
    EXPECT_EQ(counted.sampleRate(), 96000);
}

TEST(Cveq, MeterScale) {
    EXPECT_EQ(CVEQ::_peak2db(0.0), 0.0f);
    EXPECT_EQ(CVEQ::_peak2db(0.001), 0.0f);
    EXPECT_EQ(CVEQ::_peak2db(1.0), 1.0f);
    EXPECT_EQ(CVEQ::_peak2db(5.0), 1.0f);
    EXPECT_EQ(CVEQ::_peak2db(std::nan("")), 0.0f);
    EXPECT_NEAR(CVEQ::_peak2db(0.5), (-6.0206 / 3.01029995664 + 10.501) / 11, 1e-5);
    EXPECT_EQ(CVEQ::_peak2db(0.0011), 0.0f); // below the scale: limited to 0
}

} // namespace
