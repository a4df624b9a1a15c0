/*
 * Checks the filter designs against reference values, closed forms and independently written
 * biquads. Most cases design a FILTER or FILTER2PEQ and read its response in dB at chosen
 * frequencies; others feed samples and compare the impulse response with that same response, which
 * ties the sample path to the analysis. State handling is covered as well: what a redesign, a copy
 * or a clear keeps and what it resets. The helpers at the top hold the independent formulas, so
 * they must not be built on the classes under test.
 */
#include "Filter.h"
#include "Filter2Peq.h"
#include "FilterFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// dB of a digital biquad b/a at f.
double biquadDb(const double b[3], const double a[3], double f, double fs) {
    // One sample of delay at f, z^-1 on the unit circle.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const auto h = (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    // std::norm is the squared magnitude, hence the factor 10 and not 20.
    return 10.0 * std::log10(std::norm(h));
}

// The audio EQ cookbook's peaking and shelving biquads.
double cookbookPeakingDb(double f0, double fs, double G, double Q, double f) {
    // A is the square root of the linear gain. At f0 the response is (alpha * A) / (alpha / A) =
    // A^2, which is the full G dB.
    const double A = std::pow(10.0, G / 40.0), w0 = 2 * kPi * f0 / fs, alpha = std::sin(w0) / (2 * Q);
    const double b[3] = {1 + alpha * A, -2 * std::cos(w0), 1 - alpha * A};
    const double a[3] = {1 + alpha / A, -2 * std::cos(w0), 1 - alpha / A};
    return biquadDb(b, a, f, fs);
}

double cookbookShelfDb(bool low, double f0, double fs, double G, double f) {
    const double A = std::pow(10.0, G / 40.0), w0 = 2 * kPi * f0 / fs, c = std::cos(w0);
    const double ra = 2 * std::sqrt(A) * std::sin(w0) / 2 * std::sqrt(2.0); // 2 sqrt(A) alpha, S = 1
    // The high shelf is the low shelf with the sign of its cosine terms and of the middle
    // coefficients turned, so one set of formulas serves both.
    const double s = low ? 1.0 : -1.0;
    const double b[3] = {A * ((A + 1) - s * (A - 1) * c + ra), s * 2 * A * ((A - 1) - s * (A + 1) * c),
                         A * ((A + 1) - s * (A - 1) * c - ra)};
    const double a[3] = {(A + 1) + s * (A - 1) * c + ra, -s * 2 * ((A - 1) + s * (A + 1) * c),
                         (A + 1) + s * (A - 1) * c - ra};
    return biquadDb(b, a, f, fs);
}

// The frequency whose pre-warped value is K * factor.
double warpedFrequency(double f, double fs, double factor) {
    // Undoes the tangent after scaling; a factor of 1 returns f. It moves a corner by a ratio in
    // the analogue domain, where the designs differ from the cookbook by a constant factor.
    return fs / kPi * std::atan(std::tan(kPi * f / fs) * factor);
}

struct PowerCase {
    const char* what;
    // Holds the design call itself because the setters take their arguments in different orders:
    // the peaking one has the rate before the gain, the shelves have it last.
    std::function<void(FILTER&)> design;
    double fs;
    std::vector<std::pair<double, double>> expected; // frequency, dB
};

TEST(Filter, ReferenceResponses) {
    // The rate in each row is used for the readout and must equal the one written inside its
    // lambda. 0.001 Hz and 23999 Hz stand for the two ends of the band.
    const PowerCase cases[] = {
        {"PDFPQ +6 Q1",
         [](FILTER& f) { f.setCoefPDFPQ(1000, 48000, 6, 1); },
         48000,
         {{1000, 6.000000}, {500, 2.821656}, {2000, 2.806207}}},
        {"LOWS_B +6",
         [](FILTER& f) { f.setCoefLOWS_B(1000, 6, 48000); },
         48000,
         {{0.001, 6.000000}, {100, 5.874019}, {1000, 2.037072}, {23999, 0.000000}}},
        {"LOWS_2B +12",
         [](FILTER& f) { f.setCoefLOWS_2B(1000, 12, 48000); },
         48000,
         {{100, 11.993593}, {1000, 2.744576}, {10000, 0.000217}}},
        {"HPF 2 at 100",
         [](FILTER& f) { f.setCoefHPF(2, 100, 48000); },
         48000,
         {{50, -12.304664}, {100, -3.010300}}},
        {"LPF 4 at 1000", [](FILTER& f) { f.setCoefLPF(4, 1000, 48000); }, 48000, {{2000, -24.248337}}},
        {"DcfHPF 20", [](FILTER& f) { f.setDcfHPF(20, 44100); }, 44100, {{20, -0.974047}}},
        {"DcfLPF 8000", [](FILTER& f) { f.setDcfLPF(8000, 44100); }, 44100, {{22000, -5.758953}}},
    };
    for (const auto& c : cases) {
        // A new filter for each row, so no coefficients or order carry over from the previous
        // design.
        FILTER f;
        c.design(f);
        // The references have six decimals, so 5e-7 is half a unit of their last digit.
        for (const auto& [freq, db] : c.expected)
            EXPECT_NEAR(f.power(freq, c.fs), db, 5e-7) << c.what << " at " << freq;
    }
}

TEST(Filter, ShelvesAtTheExtremes) {
    FILTER f;
    f.setCoefLOWS_B(1000, -6, 48000);
    EXPECT_NEAR(f.power(0.001, 48000), -6.0, 1e-6);
    EXPECT_NEAR(f.power(23999, 48000), 0.0, 1e-6);
    f.setCoefHIGS_B(1000, 6, 48000);
    EXPECT_NEAR(f.power(0.001, 48000), 0.0, 1e-6);
    EXPECT_NEAR(f.power(23999.999, 48000), 6.0, 1e-6);
}

TEST(Filter, WorkedFirstOrderCoefficients) {
    const double fs = 48000, fc = 1000, G = 6;
    // V is the linear gain, about 1.995 for 6 dB, and K the pre-warped corner, about 0.0655 here.
    const double V = std::pow(10.0, G / 20), K = std::tan(kPi * fc / fs);
    FILTER f;
    f.setCoefLOWS_B(fc, G, fs);
    // Fetched once and read again after two more designs, so a redesign has to write into the same
    // storage. The order is three input terms and then two feedback terms.
    const double* c = f.sectionCoefficients(0);
    EXPECT_NEAR(c[0], V * (1 + K) / (V + K), 1e-14);
    EXPECT_NEAR(c[1], -V * (1 - K) / (V + K), 1e-14);
    EXPECT_EQ(c[2], 0.0);
    // Feedback terms are stored with the sign they are added with. At 0 Hz the input terms sum to
    // 2VK / (V + K) and 1 - c[3] is 2K / (V + K), which leaves a gain of V.
    EXPECT_NEAR(c[3], (V - K) / (V + K), 1e-14);
    // A first-order shelf occupies a second-order section with its outer terms at 0, not the
    // separate first-order part.
    EXPECT_EQ(c[4], 0.0);
    f.setCoefHIGS_B(fc, G, fs);
    EXPECT_NEAR(c[0], V * (1 + K) / (1 + V * K), 1e-14);
    EXPECT_NEAR(c[1], -V * (1 - K) / (1 + V * K), 1e-14);
    EXPECT_NEAR(c[3], (1 - V * K) / (1 + V * K), 1e-14);
    f.setCoefLOWS_2B(fc, G, fs);
    // Common divisor that scales the leading feedback coefficient to 1.
    const double D = 1 + std::sqrt(2.0) * K / std::sqrt(V) + K * K / V;
    EXPECT_NEAR(c[0], (1 + std::sqrt(2.0) * K + K * K) / D, 1e-14);
    EXPECT_NEAR(c[1], -2 * (1 - K * K) / D, 1e-14);
    EXPECT_NEAR(c[2], (1 - std::sqrt(2.0) * K + K * K) / D, 1e-14);
    EXPECT_NEAR(c[3], 2 * (1 - K * K / V) / D, 1e-14);
    EXPECT_NEAR(c[4], -(1 - std::sqrt(2.0) * K / std::sqrt(V) + K * K / V) / D, 1e-14);
}

using Design = std::function<void(FILTER&, double G)>;

// Every shelving and peaking design with -G is the exact inverse of the design with G.
TEST(Filter, CutIsTheInverseOfTheBoost) {
    // Has to match the 44100 written in each of the lambdas below.
    const double fs = 44100;
    const std::vector<std::pair<const char*, Design>> designs = {
        {"LOWS_B", [](FILTER& f, double G) { f.setCoefLOWS_B(300, G, 44100); }},
        {"LOWS_A", [](FILTER& f, double G) { f.setCoefLOWS_A(300, G, 44100); }},
        {"HIGS_B", [](FILTER& f, double G) { f.setCoefHIGS_B(3000, G, 44100); }},
        {"HIGS_A", [](FILTER& f, double G) { f.setCoefHIGS_A(3000, G, 44100); }},
        {"LOWS_2B", [](FILTER& f, double G) { f.setCoefLOWS_2B(300, G, 44100); }},
        {"LOWS_2A", [](FILTER& f, double G) { f.setCoefLOWS_2A(300, G, 44100); }},
        {"HIGS_2B", [](FILTER& f, double G) { f.setCoefHIGS_2B(3000, G, 44100); }},
        {"HIGS_2A", [](FILTER& f, double G) { f.setCoefHIGS_2A(3000, G, 44100); }},
        {"PDFPQ", [](FILTER& f, double G) { f.setCoefPDFPQ(1000, 44100, G, 2.0); }},
        {"PDFCQ", [](FILTER& f, double G) { f.setCoefPDFCQ(1000, 44100, G, 2.0); }},
    };
    for (const auto& [name, design] : designs)
        for (double G : {0.5, 6.0, 15.0}) {
            // Inverse responses multiply to 1, so their dB values must cancel at any frequency, in
            // the bands as well as on the slopes.
            FILTER boost, cut;
            design(boost, G);
            design(cut, -G);
            for (double f : {20.0, 150.0, 1000.0, 5000.0, 21000.0})
                EXPECT_NEAR(boost.power(f, fs) + cut.power(f, fs), 0.0, 1e-9)
                    << name << " G " << G << " f " << f;
        }
}

TEST(Filter, PeakingAndShelvesMatchTheCookbook) {
    const double fs = 48000, f0 = 1200, Q = 1.5;
    for (double G : {3.0, 12.0}) {
        // The two peaking designs read Q differently from the cookbook, by this factor in opposite
        // directions. At 12 dB it is about 1.995, so a Q of 1.5 corresponds to 0.752 for PDFPQ and
        // 2.993 for PDFCQ.
        const double half = std::pow(10.0, G / 40);
        FILTER pq, cq, l2b, l2a, h2b, h2a;
        pq.setCoefPDFPQ(f0, fs, G, Q);
        cq.setCoefPDFCQ(f0, fs, G, Q);
        l2b.setCoefLOWS_2B(f0, G, fs);
        l2a.setCoefLOWS_2A(f0, G, fs);
        h2b.setCoefHIGS_2B(f0, G, fs);
        h2a.setCoefHIGS_2A(f0, G, fs);
        // The cookbook shelf passes half its gain at its corner; these designs do not. The
        // matching cookbook corner is shifted by 10^(G/80), about 1.413 at 12 dB: down for LOWS_2B
        // and HIGS_2A, up for LOWS_2A and HIGS_2B.
        const double down = std::pow(10.0, -G / 80), up = std::pow(10.0, G / 80);
        for (double f : {30.0, 600.0, 1200.0, 2500.0, 15000.0}) {
            EXPECT_NEAR(pq.power(f, fs), cookbookPeakingDb(f0, fs, G, Q / half, f), 1e-9) << f;
            EXPECT_NEAR(cq.power(f, fs), cookbookPeakingDb(f0, fs, G, Q * half, f), 1e-9) << f;
            EXPECT_NEAR(l2b.power(f, fs), cookbookShelfDb(true, warpedFrequency(f0, fs, down), fs, G, f),
                        1e-9);
            EXPECT_NEAR(l2a.power(f, fs), cookbookShelfDb(true, warpedFrequency(f0, fs, up), fs, G, f), 1e-9);
            EXPECT_NEAR(h2b.power(f, fs), cookbookShelfDb(false, warpedFrequency(f0, fs, up), fs, G, f),
                        1e-9);
            EXPECT_NEAR(h2a.power(f, fs), cookbookShelfDb(false, warpedFrequency(f0, fs, down), fs, G, f),
                        1e-9);
        }
    }
}

TEST(Filter, ButterworthMatchesItsClosedForm) {
    const double fs = 48000, fc = 2000, K = std::tan(kPi * fc / fs);
    for (long order = 1; order <= 7; ++order) {
        FILTER hp, lp;
        hp.setCoefHPF(order, fc, fs);
        lp.setCoefLPF(order, fc, fs);
        // An odd order is made of order / 2 second-order sections plus one first-order part: order
        // 7 gives three sections and the extra part.
        EXPECT_EQ(hp.sectionCount(), order / 2);
        EXPECT_EQ(hp.hasFirstOrder(), order % 2 == 1);
        for (double fe : {100.0, 1500.0, 2000.0, 2600.0, 20000.0}) {
            // Frequency relative to the corner after pre-warping. It is 1 at fc, where every order
            // gives -10 log10 2 = -3.01 dB; the high-pass only inverts the exponent.
            const double w = std::tan(kPi * fe / fs) / K;
            EXPECT_NEAR(lp.power(fe, fs), -10 * std::log10(1 + std::pow(w, 2.0 * order)), 1e-9) << order;
            EXPECT_NEAR(hp.power(fe, fs), -10 * std::log10(1 + std::pow(w, -2.0 * order)), 1e-9) << order;
        }
    }
    FILTER third;
    third.setCoefHPF(3, 500, 44100);
    EXPECT_EQ(third.sectionCount(), 1);
    EXPECT_TRUE(third.hasFirstOrder());
    EXPECT_NEAR(third.power(500, 44100), -3.0103, 1e-4);
}

TEST(Filter, OnePoleMatchesItsClosedForm) {
    // Pole of the smoother, about 0.652 here. With an input gain of 1 - p the response at 0 Hz is
    // exactly 1.
    const double fs = 44100, fc = 3000, p = std::exp(-2 * kPi * fc / fs);
    FILTER f;
    f.setDcfLPF(fc, fs);
    EXPECT_EQ(f.order(), 1);
    // The one-pole design lives wholly in the first-order part, so there is no section to run.
    EXPECT_EQ(f.sectionCount(), 0);
    for (double fe : {10.0, 3000.0, 20000.0}) {
        const double w = 2 * kPi * fe / fs;
        EXPECT_NEAR(f.power(fe, fs), 10 * std::log10((1 - p) * (1 - p) / (1 - 2 * p * std::cos(w) + p * p)),
                    1e-9);
    }
}

TEST(Filter, OrderChangeRestartsFromSilenceAndSameOrderKeepsState) {
    FILTER f;
    f.setCoefHPF(3, 100, 48000);
    for (int i = 0; i < 10; ++i)
        f.cal(1.0);
    // Confirms that both kinds of state are filled; otherwise the checks after the redesign could
    // pass on states that were never used.
    ASSERT_NE(f.sectionState(0)[0], 0.0);
    ASSERT_NE(f.firstOrderState()[1], 0.0);
    // Keeping the states lets a cutoff move while sound is running without a restart from silence.
    f.setCoefHPF(3, 200, 48000); // same order: the states stay
    EXPECT_NE(f.sectionState(0)[0], 0.0);
    EXPECT_NE(f.firstOrderState()[1], 0.0);
    // A different order changes the number of sections, so old states no longer belong to the
    // coefficients that would use them.
    f.setCoefHPF(5, 200, 48000); // new order: everything from silence, the first-order part too
    for (long k = 0; k < f.sectionCount(); ++k)
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(f.sectionState(k)[s], 0.0);
    EXPECT_EQ(f.firstOrderState()[0], 0.0);
    EXPECT_EQ(f.firstOrderState()[1], 0.0);
    for (int i = 0; i < 10; ++i)
        f.cal(1.0);
    // Order 2 has no first-order part, but its state must be cleared all the same, or a later odd
    // order could start from stale values.
    f.setCoefLPF(2, 200, 48000);
    EXPECT_EQ(f.firstOrderState()[1], 0.0);
    EXPECT_FALSE(f.hasFirstOrder());
}

TEST(Filter, OnePoleSmootherRunsAsWritten) {
    FILTER f;
    f.setDcfLPF(0.5);
    // Each output is half the input plus half the previous output: 0.5, then 0.5 + 0.25 = 0.75,
    // then 0 + 0.375.
    EXPECT_DOUBLE_EQ(f.cal(1.0), 0.5);
    EXPECT_DOUBLE_EQ(f.cal(1.0), 0.75);
    EXPECT_DOUBLE_EQ(f.cal(0.0), 0.375);
    f.setDcfHPF(0.5); // g = 0.75; feedback g as well
    const double* c = f.firstOrderCoefficients();
    EXPECT_DOUBLE_EQ(c[0], 0.75);
    // Equal and opposite to the direct term, so a constant input cancels and the high-pass settles
    // to 0.
    EXPECT_DOUBLE_EQ(c[1], -0.75);
    EXPECT_DOUBLE_EQ(c[2], 0.75);
}

TEST(Filter, SamplesFollowThePowerResponse) {
    // The impulse response's spectrum at f equals power(f).
    FILTER f;
    // An odd order runs the sections and the first-order part together.
    f.setCoefLPFChev(5, 3000, 0.5, 48000);
    // Long enough for the tail to die away; a shorter record would cut the sum off and miss the
    // tolerance.
    std::vector<double> h(4096);
    for (size_t n = 0; n < h.size(); ++n)
        h[n] = f.cal(n == 0 ? 1.0 : 0.0);
    for (double fe : {500.0, 3000.0, 5000.0}) {
        std::complex<double> sum = 0;
        for (size_t n = 0; n < h.size(); ++n)
            sum += h[n] * std::polar(1.0, -2 * kPi * fe / 48000 * n);
        EXPECT_NEAR(10 * std::log10(std::norm(sum)), f.power(fe, 48000), 1e-6) << fe;
    }
}

TEST(Filter, ZeroResponseGivesMinus100AndPhase) {
    FILTER f;
    f.setCoefHPF(2, 1000, 48000);
    // A response of 0 would be minus infinity in dB, so power returns -100 instead.
    EXPECT_EQ(f.power(0.0, 48000), -100.0); // the double zero at 0 Hz
    FILTER lp;
    lp.setCoefLPF(2, 1000, 48000);
    // At its corner a second-order Butterworth low-pass lags by exactly a quarter turn.
    EXPECT_NEAR(lp.phase(1000, 48000), -kPi / 2, 1e-12);
    FILTER none(1);
    EXPECT_EQ(none.phase(1000, 48000), 0.0);
    EXPECT_EQ(none.sectionCount(), 0);
    FILTER empty; // all coefficients 0
    EXPECT_EQ(empty.power(1000, 48000), -100.0);
}

TEST(Filter, SetOrderAndClearing) {
    FILTER f(6);
    EXPECT_EQ(f.sectionCount(), 3);
    // The return value is the order covered by the sections, so 5 gives 4 and the remaining
    // first-order part is reported by hasFirstOrder.
    EXPECT_EQ(f.setOrder(5), 4);
    EXPECT_TRUE(f.hasFirstOrder());
    for (long order : {-1L, 0L, 1L}) {
        // Orders of 1 and less, negative ones included, leave no section.
        EXPECT_EQ(f.setOrder(order), 0);
        EXPECT_EQ(f.sectionCount(), 0);
    }
    f.setDcfLPF(0.25);
    f.cal(1.0);
    f.setDelay(2.0);
    EXPECT_EQ(f.firstOrderState()[0], 2.0);
    // Clears the states alone; clear() further down also removes the coefficients, after which any
    // input gives 0.
    f.clearDelay();
    EXPECT_EQ(f.firstOrderState()[1], 0.0);
    f.clear();
    EXPECT_EQ(f.firstOrderCoefficients()[0], 0.0);
    EXPECT_EQ(f.cal(1.0), 0.0);
}

TEST(Filter2Peq, BoostAndCutReferences) {
    FILTER2PEQ p;
    // The arguments are frequency, rate, Q and gain. The sign of the gain picks the mode, and a
    // gain of 0 makes the filter flat.
    p.setCoefBPF_C(1000, 44100, 1, 12);
    EXPECT_EQ(p.mode(), FILTER2PEQ::kBoost);
    // One factor serves both readouts, which is why the cut values are the exact negatives of the
    // boost values.
    const double c = p.gainFactor();
    EXPECT_NEAR(p.power_boost(1000, 44100, c), 12.0, 5e-7);
    EXPECT_NEAR(p.power_boost(2000, 44100, c), 7.415768, 5e-7);
    EXPECT_NEAR(p.power_cut(1000, 44100, c), -12.0, 5e-7);
    EXPECT_NEAR(p.power_cut(2000, 44100, c), -7.415768, 5e-7);
    p.setCoefBPF_C(1000, 44100, 1, -12);
    EXPECT_EQ(p.mode(), FILTER2PEQ::kCut);
    p.setCoefBPF_C(1000, 44100, 1, 0);
    EXPECT_EQ(p.mode(), FILTER2PEQ::kFlat);

    p.setCoefBPF_C(10000, 44100, 2, 6);
    EXPECT_NEAR(p.power_boost(10000, 44100, p.gainFactor()), 6.0, 5e-7);
    EXPECT_NEAR(p.power_boost(8000, 44100, p.gainFactor()), 4.226061, 5e-7);
}

TEST(Filter2Peq, QNarrowsNearTheTopOfTheBand) {
    // At 10 kHz and 44.1 kHz a Q of 2 drops to about 1.487.
    EXPECT_NEAR(FILTER2PEQ::narrowedQ(10000, 44100, 2), 2 * (-0.0301 + 1.25513 - 0.4817), 1e-12);
    EXPECT_EQ(FILTER2PEQ::narrowedQ(1000, 44100, 2), 2.0);
    EXPECT_EQ(FILTER2PEQ::narrowedQ(3000, 88200, 2), 2.0);           // limit 4 kHz at this rate
    EXPECT_DOUBLE_EQ(FILTER2PEQ::narrowedQ(40000, 96000, 0.1), 0.1); // never below 0.1
    // The boost equals a peaking filter at the narrowed Q.
    FILTER2PEQ p;
    p.setCoefBPF_C(10000, 44100, 2, 6);
    FILTER pq;
    // FILTER takes the gain before Q, the reverse of setCoefBPF_C, and needs the narrowed Q passed
    // in because it does no narrowing itself.
    pq.setCoefPDFPQ(10000, 44100, 6, FILTER2PEQ::narrowedQ(10000, 44100, 2));
    for (double f : {2000.0, 10000.0, 15000.0})
        EXPECT_NEAR(p.power_boost(f, 44100, p.gainFactor()), pq.power(f, 44100), 1e-9);
}

TEST(Filter2Peq, CopyTakesTheDesignNotTheState) {
    FILTER2PEQ a, b;
    a.setCoefBPF_C(500, 48000, 3, -4);
    // Gives a some history, so that the last two checks can tell a copied state from a fresh one.
    a.dlyupdate_bpf(1.0);
    b.setCoefByCopy(&a);
    EXPECT_EQ(b.mode(), a.mode());
    EXPECT_EQ(b.gainFactor(), a.gainFactor());
    EXPECT_EQ(b.directTerm(), a.directTerm());
    EXPECT_EQ(b.a1(), a.a1());
    EXPECT_EQ(b.cal_cut(), 0.0);
    EXPECT_NE(a.cal_cut(), 0.0);
}

TEST(Filter2Peq, SampleProcessingFollowsTheBandPass) {
    FILTER2PEQ p;
    p.setCoefBPF_C(2000, 48000, 1.5, 9);
    std::vector<double> h(4096);
    for (size_t n = 0; n < h.size(); ++n) {
        const double x = n == 0 ? 1.0 : 0.0;
        // The output is worked out from x and the stored history first, and dlyupdate_bpf then
        // takes x into that history. Both calls are needed once per sample and in this order.
        h[n] = p.cal_boost(x);
        p.dlyupdate_bpf(x);
    }
    for (double fe : {500.0, 2000.0, 9000.0}) {
        std::complex<double> sum = 0;
        for (size_t n = 0; n < h.size(); ++n)
            sum += h[n] * std::polar(1.0, -2 * kPi * fe / 48000 * n);
        const auto bp = p.response_bpf(fe, 48000);
        // Compares complex values, so a phase error fails even where the magnitude agrees.
        EXPECT_NEAR(std::abs(sum - bp), 0.0, 1e-9) << fe;
    }
    FILTER2PEQ fresh;
    // This filter is fixed at order 2, whatever order is asked for.
    fresh._setOrder(7);
    EXPECT_EQ(fresh.order(), 2);
}

TEST(FilterFunctions, Mappings) {
    // The curve spans 16 doublings from 2^-16 at 0 to 1 at 1, one for each 1/16 of the input.
    // Inputs outside are clamped, and NaN counts as 0.
    EXPECT_EQ(ExpLinCoef(0), std::ldexp(1.0, -16));
    EXPECT_EQ(ExpLinCoef(0.5), 0.00390625);
    EXPECT_EQ(ExpLinCoef(1), 1.0);
    EXPECT_EQ(ExpLinCoef(-3), ExpLinCoef(0));
    EXPECT_EQ(ExpLinCoef(7), 1.0);
    EXPECT_EQ(ExpLinCoef(std::nan("")), ExpLinCoef(0));
    // Straight lines join the powers of two: 1/32 is half a step, so the result lies midway
    // between 2^-8 and 2^-7, at 1.5 * 2^-8.
    EXPECT_DOUBLE_EQ(ExpLinCoef(0.5 + 1.0 / 32), 0.00390625 * 1.5);
    EXPECT_EQ(getFSid(44100), 0);
    EXPECT_EQ(getFSid(46008), 0);
    EXPECT_EQ(getFSid(46009), 1);
    EXPECT_EQ(getFSid(48000), 1);
    EXPECT_EQ(getFSid(88200), 2);
    EXPECT_EQ(getFSid(96000), 3);
    EXPECT_EQ(getFSid(192000), 3);
    // An input of 1 gives 7 and not 8, so the result stays a valid index into 8 entries.
    EXPECT_EQ(float2int(1, 8), 7);
    EXPECT_EQ(float2int(0.5, 8), 4);
    EXPECT_DOUBLE_EQ(float2lin(0.25, -10, 10), -5);
    EXPECT_EQ(float2expz(0, 40), 0.0f);
    EXPECT_FLOAT_EQ(float2expz(1, 40), 1.0f);
    // 40 dB down is 0.01, and halfway is 0.1. Subtracting 0.01 and dividing by 0.99 makes the ends
    // exactly 0 and 1.
    EXPECT_NEAR(float2expz(0.5f, 40), (0.1f - 0.01f) / 0.99f, 1e-6);
}

// Higher-order designs against analogue references evaluated at the pre-warped frequency
// (tools/refs/filter_refs.py).
struct DesignRef {
    const char* kind;
    long order;
    // fh is used by the band designs only, and figure by the Chebyshev kinds only; fe is the
    // frequency at which db is expected.
    double fl, fh, figure, fe, db;
};

// The included rows are pasted into this initializer, so their values must follow the field order
// of DesignRef.
const DesignRef kDesignRefs[] = {
#include "FilterDesignRefs.inc"
};

TEST(Filter, HigherOrderDesignsMatchTheirPrototypes) {
    const double fs = 48000;
    for (const auto& r : kDesignRefs) {
        FILTER f;
        // A std::string, so that the comparisons below look at the text and not at pointers. A
        // kind that matches no branch fails the test instead of being passed over.
        const std::string k = r.kind;
        if (k == "LPFChev")
            f.setCoefLPFChev(r.order, r.fl, r.figure, fs);
        else if (k == "HPFChev")
            f.setCoefHPFChev(r.order, r.fl, r.figure, fs);
        else if (k == "LPFIChev")
            f.setCoefLPFIChev(r.order, r.fl, r.figure, fs);
        else if (k == "HPFIChev")
            f.setCoefHPFIChev(r.order, r.fl, r.figure, fs);
        else if (k == "BPF")
            f.setCoefBPF(r.order, r.fl, r.fh, fs);
        else if (k == "BEF")
            f.setCoefBEF(r.order, r.fl, r.fh, fs);
        else if (k == "BPFChev")
            f.setCoefBPFChev(r.order, r.fl, r.fh, r.figure, fs);
        else if (k == "BEFChev")
            f.setCoefBEFChev(r.order, r.fl, r.fh, r.figure, fs);
        else if (k == "BPFIChev")
            f.setCoefBPFIChev(r.order, r.fl, r.fh, r.figure, fs);
        else if (k == "BEFIChev")
            f.setCoefBEFIChev(r.order, r.fl, r.fh, r.figure, fs);
        else
            FAIL() << k;
        // The band kinds are the ones starting with B. Turning a low-pass prototype into a band
        // design doubles its order, so order 3 becomes 6.
        const bool band = k[0] == 'B';
        EXPECT_EQ(f.order(), band ? 2 * r.order : r.order) << k;
        EXPECT_NEAR(f.power(r.fe, fs), r.db, 1e-9) << k << " order " << r.order << " at " << r.fe;
    }
}

} // namespace
