/*
 * Designs, runs and evaluates a digital IIR filter held as a cascade of second-order sections,
 * followed by a first-order section when the order is odd. Apart from the one-pole smoothers, a
 * design turns its frequencies into K values with prewarp, applies a bilinear transform and stores
 * the coefficients once the order, and with it the storage, is set. cal then streams samples
 * through coefficients and delay state, while power and phase read the coefficients alone.
 * Feedback coefficients are stored with the sign that lets cal add them, so the response
 * denominators subtract them.
 */
#include "Filter.h"
#include "MathsConstants.h"

#include "ComplexMultiply.h"

#include <algorithm>
#include <cmath>

namespace {

using cd = std::complex<double>;

constexpr double kSqrt2 = 1.41421356237309504880;
// The inverse Chebyshev figure s: the stop band lies 96 - s/10 dB down.
constexpr double kStopBandTopDb = 96.0;
constexpr double kStopBandStep = 10.0;

// Compensates for the frequency warping of the bilinear transform, so that s = j of a prototype
// lands exactly on f. fs / 4 gives K = 1; f must stay below fs / 2, where the tangent runs off to
// infinity.
double prewarp(double f, double fs) {
    return std::tan(kPi * f / fs);
}

// Quotient as numerator times conjugate denominator over the denominator's squared magnitude.
cd quotient(cd num, cd den) {
    const double mag2 = den.real() * den.real() + den.imag() * den.imag();
    const cd q = complexMultiply(num, std::conj(den));
    return {q.real() / mag2, q.imag() / mag2};
}

// An s of 360 gives 96 - 36 = 60 dB: a larger s means a shallower stop band.
double stopBandDb(double s) {
    return kStopBandTopDb - s / kStopBandStep;
}

} // namespace

// The section starts with zero coefficients, so cal returns 0 and power returns kSilenceDb until a
// design is set.
FILTER::FILTER() {
    setOrder(2);
}

FILTER::FILTER(long order) {
    setOrder(order);
}

long FILTER::setOrder(long order) {
    m_order = order;
    // Integer division drops the odd one: order 5 gives two sections, an even order of 4 and the
    // first-order flag.
    const long sections = order >= 2 ? order / 2 : 0;
    m_evenOrder = 2 * sections;
    m_firstOrderFlag = order % 2 != 0 ? 1 : 0;
    m_state.assign(4 * sections, 0.0);
    m_coef.assign(5 * sections, 0.0);
    return m_evenOrder;
}

// Wipes the coefficients as well as the delays, so the output is 0 until the next design;
// clearDelay keeps the design.
void FILTER::clear() {
    std::fill(m_coef.begin(), m_coef.end(), 0.0);
    clearDelay();
    std::fill(std::begin(m_firstCoef), std::end(m_firstCoef), 0.0);
}

void FILTER::clearDelay() {
    setDelay(0.0);
}

// Fills past inputs and past outputs alike. Where each section has unity gain at 0 Hz, as in the
// Butterworth low-pass, this is the settled state for a constant input v, so the output starts at
// v without a transient.
void FILTER::setDelay(double v) {
    std::fill(m_state.begin(), m_state.end(), v);
    m_firstState[0] = m_firstState[1] = v;
}

double FILTER::cal(long n, double x) {
    // The smaller count keeps an n above the filter's own order from running past the coefficient
    // and state arrays.
    const long sections = std::min(n / 2, sectionCount());
    if (n >= 2) {
        for (long k = 0; k < sections; ++k) {
            const double* c = &m_coef[5 * k];
            double* s = &m_state[4 * k];
            const double y = c[0] * x + c[1] * s[0] + c[2] * s[1] + c[3] * s[2] + c[4] * s[3];
            // The older value has to move first; the other way round, the second delay would
            // receive the new input instead of the previous one.
            s[1] = s[0];
            s[0] = x;
            s[3] = s[2];
            s[2] = y;
            x = y;
        }
    }
    // Runs whatever n is, so cal(0, x) on an odd-order filter still applies this section.
    if (m_firstOrderFlag) {
        const double y =
            m_firstCoef[0] * x + m_firstCoef[1] * m_firstState[0] + m_firstCoef[2] * m_firstState[1];
        m_firstState[0] = x;
        m_firstState[1] = y;
        x = y;
    }
    return x;
}

double FILTER::cal(double x) {
    return cal(m_evenOrder, x);
}

double FILTER::cal(long x) {
    return cal(m_evenOrder, static_cast<double>(x));
}

double FILTER::power(double f, double fs) const {
    const double w = 2.0 * kPi * f / fs;
    // e1 and e2 are z^-1 and z^-2 on the unit circle: delays of one and two samples at frequency
    // f.
    const cd e1(std::cos(w), -std::sin(w));
    const cd e2(std::cos(2.0 * w), -std::sin(2.0 * w));
    cd h = 1.0;
    for (long k = 0; k < sectionCount(); ++k) {
        const double* c = &m_coef[5 * k];
        const cd num = c[0] + c[1] * e1 + c[2] * e2;
        const cd den = 1.0 - c[3] * e1 - c[4] * e2;
        h = complexMultiply(h, quotient(num, den));
    }
    if (m_firstOrderFlag)
        h = complexMultiply(h, quotient(m_firstCoef[0] + m_firstCoef[1] * e1, 1.0 - m_firstCoef[2] * e1));
    const double p = h.real() * h.real() + h.imag() * h.imag();
    // p is already a squared magnitude, hence the factor 10 and not 20. The comparison also sends
    // a NaN to kSilenceDb.
    return p > 0.0 ? 10.0 * std::log10(p) : kSilenceDb;
}

double FILTER::phase(double f, double fs) const {
    if (sectionCount() == 0)
        return 0.0;
    const double w = 2.0 * kPi * f / fs;
    const cd e1(std::cos(w), -std::sin(w));
    const cd e2(std::cos(2.0 * w), -std::sin(2.0 * w));
    cd h = 1.0;
    for (long k = 0; k < sectionCount(); ++k) {
        const double* c = &m_coef[5 * k];
        h = complexMultiply(h, quotient(c[0] + c[1] * e1 + c[2] * e2, 1.0 - c[3] * e1 - c[4] * e2));
    }
    // The angle is wrapped to the range -pi to pi, so a cascade that turns further shows jumps.
    return std::atan2(h.imag(), h.real());
}

// A filter already at order 2 keeps its delays, so a new design can be loaded while the signal
// runs. After a change no clear is needed: setOrder zeroes the section, and order 2 does not use
// the first-order part.
void FILTER::makeOrder2() {
    if (m_order != 2)
        setOrder(2);
}

// setOrder keeps the first-order coefficients and delays, so clear has to follow it, or the old
// ones would carry over into the new filter.
void FILTER::makeOrder1() {
    if (m_order != 1) {
        setOrder(1);
        clear();
    }
}

// At an unchanged order the delays live on and only the coefficients get replaced. Call it before
// setSection, because clear would erase what was just written.
void FILTER::restartAtOrder(long order) {
    if (m_order != order) {
        setOrder(order);
        clear();
    }
}

// k must lie below sectionCount(), so the order has to be set first.
void FILTER::setSection(long k, const double coef[5]) {
    std::copy(coef, coef + 5, m_coef.begin() + 5 * k);
}

// Substitutes s = (1 - z^-1) / (K (1 + z^-1)), clears the fractions and divides by d to make the
// leading denominator coefficient 1. With K = 1, num {1, 0, 0} and den {1, 1, 1}, d is 3 and the
// section is 1/3, 2/3, 1/3, 0, -1/3; its gain at 0 Hz is (4/3) / (1 + 1/3) = 1.
void FILTER::setBilinear2(double K, const double num[3], const double den[3]) {
    const double K2 = K * K;
    const double d = den[2] + den[1] * K + den[0] * K2;
    const double coef[5] = {
        (num[2] + num[1] * K + num[0] * K2) / d,  2.0 * (num[0] * K2 - num[2]) / d,
        (num[2] - num[1] * K + num[0] * K2) / d,  -2.0 * (den[0] * K2 - den[2]) / d,
        -(den[2] - den[1] * K + den[0] * K2) / d,
    };
    makeOrder2();
    setSection(0, coef);
}

namespace {

// A prototype (a1 s + a0)/(c1 s + c0) as second-order polynomials for setBilinear2 would cancel a pole
// against a zero at Nyquist; first-order rows are therefore transformed on their own.
struct FirstOrderRow {
    double a1, a0, c1, c0;
};

// The same substitution for first order, laid out as a full section whose b2 and f2 are zero.
void bilinear1(double K, const FirstOrderRow& r, double out[5]) {
    const double d = r.c1 + r.c0 * K;
    out[0] = (r.a1 + r.a0 * K) / d;
    out[1] = (r.a0 * K - r.a1) / d;
    out[2] = 0.0;
    out[3] = (r.c1 - r.c0 * K) / d;
    out[4] = 0.0;
}

double linear(double G) {
    return std::pow(10.0, G / 20.0);
}

} // namespace

// The order becomes 2, not 1: the shelf lives in section 0, where phase sees it too.
void FILTER::setFirstOrderShelf(double f, double fs, const double row[4]) {
    double coef[5];
    bilinear1(prewarp(f, fs), FirstOrderRow{row[0], row[1], row[2], row[3]}, coef);
    makeOrder2();
    setSection(0, coef);
}

// First-order prototypes as {a1, a0, c1, c0} of (a1 s + a0)/(c1 s + c0), boost and cut.
void FILTER::setCoefLOWS_B(double f, double G, double fs) {
    // V keeps the sign of G and falls below 1 in a cut: G = -20 gives V = 0.1 and (s + 0.1) / (s +
    // 1), which is 0.1 at 0 Hz and 1 at high frequencies.
    const double V = linear(G);
    const double boost[4] = {V, V, V, 1.0}, cut[4] = {1.0, V, 1.0, 1.0};
    setFirstOrderShelf(f, fs, G >= 0 ? boost : cut);
}

void FILTER::setCoefLOWS_A(double f, double G, double fs) {
    // V comes from |G| because the cut row (s + 1) / (s + V) already divides by it at 0 Hz; a
    // signed gain would turn the cut into a boost.
    const double V = linear(std::fabs(G));
    const double boost[4] = {1.0, V, 1.0, 1.0}, cut[4] = {1.0, 1.0, 1.0, V};
    setFirstOrderShelf(f, fs, G >= 0 ? boost : cut);
}

void FILTER::setCoefHIGS_B(double f, double G, double fs) {
    const double V = linear(std::fabs(G));
    const double boost[4] = {V, V, 1.0, V}, cut[4] = {1.0, V, V, V};
    setFirstOrderShelf(f, fs, G >= 0 ? boost : cut);
}

void FILTER::setCoefHIGS_A(double f, double G, double fs) {
    // Signed gain again: the cut (V s + V) / (s + V) stays 1 at 0 Hz and tends to V, below 1, at
    // high frequencies.
    const double V = linear(G);
    const double boost[4] = {V, 1.0, 1.0, 1.0}, cut[4] = {V, V, 1.0, V};
    setFirstOrderShelf(f, fs, G >= 0 ? boost : cut);
}

void FILTER::setCoefLOWS(double f, double G, double fs) {
    setCoefLOWS_B(f, G, fs);
}

void FILTER::setCoefLOWS(double f, double G, double fs, long kind) {
    kind == 1 ? setCoefLOWS_B(f, G, fs) : setCoefLOWS_A(f, G, fs);
}

void FILTER::setCoefHIGS(double f, double G, double fs) {
    setCoefHIGS_B(f, G, fs);
}

void FILTER::setCoefHIGS(double f, double G, double fs, long kind) {
    kind == 1 ? setCoefHIGS_B(f, G, fs) : setCoefHIGS_A(f, G, fs);
}

// Second-order prototypes as {s^0, s^1, s^2} coefficients of the boost; a cut is its exact inverse.
void FILTER::setBoostOrCut(double f, double fs, double G, const double num[3], const double den[3]) {
    // Swapping the polynomials is what makes the cut, so callers must take V from |G|; a signed V
    // would undo the swap. At G = 0 their two polynomials are equal and the response is flat.
    if (G >= 0)
        setBilinear2(prewarp(f, fs), num, den);
    else
        setBilinear2(prewarp(f, fs), den, num);
}

void FILTER::setCoefLOWS_2B(double f, double G, double fs) {
    const double V = linear(std::fabs(G));
    // For V = 4 (about 12 dB) the denominator is {0.25, 0.707, 1}: the gain at 0 Hz is 1 / 0.25 =
    // 4, while the equal s^2 terms leave 1 at high frequencies.
    const double num[3] = {1.0, kSqrt2, 1.0}, den[3] = {1.0 / V, std::sqrt(2.0 / V), 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

void FILTER::setCoefLOWS_2A(double f, double G, double fs) {
    const double V = linear(std::fabs(G));
    const double num[3] = {V, std::sqrt(2.0 * V), 1.0}, den[3] = {1.0, kSqrt2, 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

void FILTER::setCoefHIGS_2B(double f, double G, double fs) {
    const double V = linear(std::fabs(G));
    const double num[3] = {V, V * kSqrt2, V}, den[3] = {V, std::sqrt(2.0 * V), 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

void FILTER::setCoefHIGS_2A(double f, double G, double fs) {
    const double V = linear(std::fabs(G));
    // V * sqrt(2 / V) equals sqrt(2 V), which gives the zeros the same damping as the poles.
    const double num[3] = {1.0, V * std::sqrt(2.0 / V), V}, den[3] = {1.0, kSqrt2, 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

// At the centre s = j, the outer terms cancel and (V / Q) / (1 / Q) = V remains. Q must not be 0.
void FILTER::setCoefPDFPQ(double f, double fs, double G, double Q) {
    const double V = linear(std::fabs(G));
    const double num[3] = {1.0, V / Q, 1.0}, den[3] = {1.0, 1.0 / Q, 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

void FILTER::setCoefPDFCQ(double f, double fs, double G, double Q) {
    const double V = linear(std::fabs(G));
    // The poles sharpen as the gain grows: Q = 2 with V = 2 gives them a Q of 4.
    const double num[3] = {1.0, 1.0 / Q, 1.0}, den[3] = {1.0, 1.0 / (Q * V), 1.0};
    setBoostOrCut(f, fs, G, num, den);
}

void FILTER::setCoefLOWS_2(double f, double G, double fs) {
    setCoefLOWS_2B(f, G, fs);
}

void FILTER::setCoefLOWS_2(double f, double G, double fs, long kind) {
    kind == 1 ? setCoefLOWS_2B(f, G, fs) : setCoefLOWS_2A(f, G, fs);
}

void FILTER::setCoefHIGS_2(double f, double G, double fs) {
    setCoefHIGS_2B(f, G, fs);
}

void FILTER::setCoefHIGS_2(double f, double G, double fs, long kind) {
    kind == 1 ? setCoefHIGS_2B(f, G, fs) : setCoefHIGS_2A(f, G, fs);
}

void FILTER::setCoef(double f, double fs, double G, double Q) {
    setCoefPDFPQ(f, fs, G, Q);
}

// The gain is 1 at 0 Hz and Q at f, so a Q of 0.7071 gives the Butterworth shape.
void FILTER::setCoefLPFQfct(double f, double Q, double fs) {
    const double num[3] = {1.0, 0.0, 0.0}, den[3] = {1.0, 1.0 / Q, 1.0};
    setBilinear2(prewarp(f, fs), num, den);
}

// The gain at the centre is Q, whereas the 1/Q numerator of setCoefBPF_Q brings it to 1.
void FILTER::setCoefBPFQfct(double f, double Q, double fs) {
    const double num[3] = {0.0, 1.0, 0.0}, den[3] = {1.0, 1.0 / Q, 1.0};
    setBilinear2(prewarp(f, fs), num, den);
}

void FILTER::setCoefBPF_Q(double f, double Q, double fs) {
    const double num[3] = {0.0, 1.0 / Q, 0.0}, den[3] = {1.0, 1.0 / Q, 1.0};
    setBilinear2(prewarp(f, fs), num, den);
}

void FILTER::setCoefHPF(long order, double f, double fs) {
    restartAtOrder(order);
    const double K = prewarp(f, fs), K2 = K * K;
    for (long k = 0; k < order / 2; ++k) {
        // Cosine of a pole angle in the left half-plane, hence negative. Order 4 gives -0.383 and
        // -0.924; an odd order's remaining real pole goes to the first-order section.
        const double c = std::cos((order + 1 + 2 * k) * kPi / (2.0 * order));
        const double D = 1.0 - 2.0 * c * K + K2;
        const double coef[5] = {1.0 / D, -2.0 / D, 1.0 / D, 2.0 * (1.0 - K2) / D,
                                -(1.0 + 2.0 * c * K + K2) / D};
        setSection(k, coef);
    }
    if (m_firstOrderFlag) {
        m_firstCoef[0] = 1.0 / (1.0 + K);
        m_firstCoef[1] = -1.0 / (1.0 + K);
        m_firstCoef[2] = (1.0 - K) / (1.0 + K);
    }
}

// Has the same poles as the high-pass. The numerators differ: they put the zeros at fs / 2 instead
// of 0 Hz.
void FILTER::setCoefLPF(long order, double f, double fs) {
    restartAtOrder(order);
    const double K = prewarp(f, fs), K2 = K * K;
    for (long k = 0; k < order / 2; ++k) {
        const double c = std::cos((order + 1 + 2 * k) * kPi / (2.0 * order));
        const double D = 1.0 - 2.0 * c * K + K2;
        const double coef[5] = {K2 / D, 2.0 * K2 / D, K2 / D, 2.0 * (1.0 - K2) / D,
                                -(1.0 + 2.0 * c * K + K2) / D};
        setSection(k, coef);
    }
    if (m_firstOrderFlag) {
        m_firstCoef[0] = K / (1.0 + K);
        m_firstCoef[1] = K / (1.0 + K);
        m_firstCoef[2] = (1.0 - K) / (1.0 + K);
    }
}

void FILTER::setCoefHPF(double f, double fs) {
    makeOrder2();
    setCoefHPF(2, f, fs);
}

void FILTER::setCoefLPF(double f, double fs) {
    makeOrder2();
    setCoefLPF(2, f, fs);
}

void FILTER::setDcfLPF(double f, double fs) {
    // 1 - a is the decay per sample: f = fs / 100 gives a of about 0.061.
    setDcfLPF(1.0 - std::exp(-2.0 * kPi * f / fs));
}

void FILTER::setDcfLPF(double a) {
    makeOrder1();
    // The output moves the fraction a of the way towards x; a + (1 - a) = 1 keeps unity gain at 0
    // Hz.
    m_firstCoef[0] = a;
    m_firstCoef[1] = 0.0;
    m_firstCoef[2] = 1.0 - a;
}

void FILTER::setDcfHPF(double f, double fs) {
    setDcfHPF(1.0 - std::exp(-2.0 * kPi * f / fs));
}

void FILTER::setDcfHPF(double a) {
    makeOrder1();
    // The feedback equals the gain: the response at the corner is about -0.97 dB, not -3 dB.
    const double g = 1.0 - a / 2.0;
    // The opposite input coefficients cancel a constant input, after which the output decays by
    // the factor g per sample.
    m_firstCoef[0] = g;
    m_firstCoef[1] = -g;
    m_firstCoef[2] = g;
}

void FILTER::setDesign(long order, const AnalogZpk& analog) {
    const DigitalSections d = bilinearSections(analog);
    restartAtOrder(order);
    for (long k = 0; k < sectionCount() && k < static_cast<long>(d.biquads.size()); ++k) {
        const Biquad& q = d.biquads[k];
        const double coef[5] = {q.b0, q.b1, q.b2, q.f1, q.f2};
        setSection(k, coef);
    }
    if (m_firstOrderFlag && d.hasFirstOrder) {
        m_firstCoef[0] = d.firstOrder.b0;
        m_firstCoef[1] = d.firstOrder.b1;
        m_firstCoef[2] = d.firstOrder.f1;
    }
}

void FILTER::setCoefHPFChev(long order, double f, double r, double fs) {
    // An order below 1 leaves the previous design and delays in place.
    if (order < 1)
        return;
    setDesign(order, lowpassToHighpass(chebyshevPrototype(order, r), prewarp(f, fs)));
}

void FILTER::setCoefLPFChev(long order, double f, double r, double fs) {
    if (order < 1)
        return;
    setDesign(order, lowpassToLowpass(chebyshevPrototype(order, r), prewarp(f, fs)));
}

void FILTER::setCoefHPFIChev(long order, double f, double s, double fs) {
    if (order < 1)
        return;
    setDesign(order, lowpassToHighpass(inverseChebyshevPrototype(order, stopBandDb(s)), prewarp(f, fs)));
}

void FILTER::setCoefLPFIChev(long order, double f, double s, double fs) {
    if (order < 1)
        return;
    setDesign(order, lowpassToLowpass(inverseChebyshevPrototype(order, stopBandDb(s)), prewarp(f, fs)));
}

namespace {

struct BandEdges {
    double centre, width;
};

// The geometric mean makes the usual band mapping (x^2 - centre^2) / (x width) send the edges to
// -1 and 1. Edges 0.1 and 0.4 give centre 0.2 and width 0.3, and (0.16 - 0.04) / (0.4 * 0.3) = 1.
BandEdges bandEdges(double fl, double fh, double fs) {
    const double kl = prewarp(fl, fs), kh = prewarp(fh, fs);
    return {std::sqrt(kl * kh), kh - kl};
}

} // namespace

void FILTER::setCoefBPF(long order, double fl, double fh, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    // The band transform doubles the number of poles: order 3 becomes a filter of order 6, with
    // three sections and no first-order one.
    setDesign(2 * order, BpfCoefTrans(butterworthPrototype(order), e.centre, e.width));
}

void FILTER::setCoefBEF(long order, double fl, double fh, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    setDesign(2 * order, BuboCoefTrans(butterworthPrototype(order), e.centre, e.width));
}

void FILTER::setCoefBPFChev(long order, double fl, double fh, double r, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    setDesign(2 * order, BpfCoefTrans(chebyshevPrototype(order, r), e.centre, e.width));
}

void FILTER::setCoefBEFChev(long order, double fl, double fh, double r, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    setDesign(2 * order, BuboCoefTrans(chebyshevPrototype(order, r), e.centre, e.width));
}

void FILTER::setCoefBPFIChev(long order, double fl, double fh, double s, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    setDesign(2 * order, BpfCoefTrans(inverseChebyshevPrototype(order, stopBandDb(s)), e.centre, e.width));
}

void FILTER::setCoefBEFIChev(long order, double fl, double fh, double s, double fs) {
    if (order < 1)
        return;
    const BandEdges e = bandEdges(fl, fh, fs);
    setDesign(2 * order, BuboCoefTrans(inverseChebyshevPrototype(order, stopBandDb(s)), e.centre, e.width));
}
