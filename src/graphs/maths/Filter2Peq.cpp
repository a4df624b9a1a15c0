/*
 * Models one peaking band as the direct signal plus a scaled band-pass B: a boost is 1 + c B and a
 * cut is its reciprocal. setCoefBPF_C derives the band-pass and c, the power methods evaluate the
 * response, and the sample methods run the same band-pass on m_state. _setOrder zeroes the
 * coefficients, so it has to come before setCoefBPF_C.
 */
#include "Filter2Peq.h"
#include "MathsConstants.h"

#include "ComplexMultiply.h"
#include "GraphTables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kMinimumQ = 0.1;

double powerDb(std::complex<double> h) {
    const double p = h.real() * h.real() + h.imag() * h.imag();
    return p > 0.0 ? 10.0 * std::log10(p) : kSilenceDb;
}

} // namespace

void FILTER2PEQ::_setOrder(long) {
    m_order = 2;
    std::fill(std::begin(m_state), std::end(m_state), 0.0);
    std::fill(std::begin(m_coef), std::end(m_coef), 0.0);
}

double FILTER2PEQ::narrowedQ(double f, double fs, double Q) {
    // The loop keeps the last row whose rateFrom does not exceed fs, so the rows must ascend in
    // rate; row 0 serves lower rates.
    const graphtab::PeqNarrowing* row = &graphtab::kPeqNarrowing[0];
    for (const auto& r : graphtab::kPeqNarrowing)
        if (fs >= r.rateFrom)
            row = &r;
    if (f > row->aboveHz) {
        const double e = row->g * std::log2(Q) + row->k + row->h * f;
        // A factor above 1 is ignored. Q = 0.5 with e = 0.1 would give 0.05 and is lifted to 0.1.
        if (e <= 1.0)
            Q = std::max(Q * e, kMinimumQ);
    }
    return Q;
}

void FILTER2PEQ::setCoefBPF_C(double f, double fs, double Q, double G) {
    m_mode = G < 0 ? kCut : (G > 0 ? kBoost : kFlat);
    Q = narrowedQ(f, fs, Q);
    // 20 dB and -20 dB both give 9. B is 1 at the centre, so a boost reaches 10 and a cut 1/10.
    m_c = std::pow(10.0, std::fabs(G) / 20.0) - 1.0;
    const double K = std::tan(kPi * f / fs);
    const double D = 1.0 + K / Q + K * K;
    m_coef[0] = 2.0 * (K * K - 1.0) / D;
    m_coef[1] = (1.0 - K / Q + K * K) / D;
    m_coef[2] = (K / Q) / D;
    m_bc = m_coef[2] * m_c;
}

// The delays are not copied, so this filter continues from its own history.
void FILTER2PEQ::setCoefByCopy(const FILTER2PEQ* other) {
    if (!other || other == this)
        return;
    m_order = other->m_order;
    m_mode = other->m_mode;
    m_c = other->m_c;
    m_bc = other->m_bc;
    std::copy(std::begin(other->m_coef), std::end(other->m_coef), std::begin(m_coef));
}

std::complex<double> FILTER2PEQ::response_bpf(double f, double fs) const {
    if (m_order == 0)
        return 1.0;
    const double w = 2.0 * kPi * f / fs;
    const std::complex<double> e1(std::cos(w), -std::sin(w));
    const std::complex<double> e2(std::cos(2.0 * w), -std::sin(2.0 * w));
    const std::complex<double> num = m_coef[2] * (1.0 - e2);
    const std::complex<double> den = 1.0 + m_coef[0] * e1 + m_coef[1] * e2;
    const double mag2 = std::norm(den);
    const auto q = complexMultiply(num, std::conj(den));
    return {q.real() / mag2, q.imag() / mag2};
}

double FILTER2PEQ::power_boost(double f, double fs, double c) const {
    if (m_order == 0)
        return kSilenceDb;
    return powerDb(1.0 + c * response_bpf(f, fs));
}

double FILTER2PEQ::power_cut(double f, double fs, double c) const {
    if (m_order == 0)
        return kSilenceDb;
    const std::complex<double> boost = 1.0 + c * response_bpf(f, fs);
    const double mag2 = std::norm(boost);
    if (!(mag2 > 0.0))
        return kSilenceDb;
    return powerDb(std::conj(boost) / mag2);
}

void FILTER2PEQ::dlyupdate_bpf(double x) {
    const double bx = m_coef[2] * x;
    // The delayed inputs are stored already scaled by m_coef[2], so they enter without a factor.
    const double y = bx - m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
    m_state[1] = m_state[0];
    m_state[0] = y;
    m_state[3] = m_state[2];
    m_state[2] = bx;
}

double FILTER2PEQ::cal_boost(double x) const {
    if (m_order == 0)
        return x;
    return m_coef[2] * x - m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
}

// The part of the band-pass output that does not depend on the current input. Solving y + c B(y) =
// x for a cut needs it apart: y = (x - c * rest) / (1 + m_bc).
double FILTER2PEQ::cal_cut() const {
    if (m_order == 0)
        return 0.0;
    return -m_state[3] - m_coef[0] * m_state[0] - m_coef[1] * m_state[1];
}
