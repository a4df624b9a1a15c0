/*
 * Shapes audio one sample at a time: cal runs pre-emphasis, soft clipper, de-emphasis, transistor
 * curve and square-law blend in that order. An emphasis gain of 0 bypasses both shelves together,
 * while the two switches enable their stages at 0.
 */
#include "NLClassA.h"

#include <cmath>

namespace {

// S(x): x^2 with the sign of x near 0, continued linearly beyond +-1.
double squareLaw(double x) {
    if (x < -1.0)
        return 2.0 * x + 1.0;
    if (x < 0.0)
        return -x * x;
    if (x < 1.0)
        return x * x;
    return 2.0 * x - 1.0;
}

} // namespace

// Two parabolas meet at 0 with slope 1 and flatten out at x = +-2; x = 1 gives h = 0.5 and returns
// 0.75.
double CNLClassA::TrSat(double x) {
    const double h = x * 0.5;
    if (h > 1.0)
        return 1.0;
    if (h > 0.0)
        return 1.0 - (h - 1.0) * (h - 1.0);
    if (h > -1.0)
        return (h + 1.0) * (h + 1.0) - 1.0;
    return -1.0;
}

double CNLClassA::Square(double x) const {
    if (x == 0.0)
        return 0.0;
    if (m_sqMix == 0.0)
        return x;
    return x + m_sqMix * squareLaw(x);
}

double CNLClassA::cal(double x) {
    if (m_emphasisGain != 0.0)
        x = m_preEmphasis.cal(x);
    if (m_tapeSw == 0)
        x = x / (std::fabs(x) * 0.5 + 1.0);
    if (m_emphasisGain != 0.0)
        x = m_deEmphasis.cal(x);
    if (m_trSw == 0)
        x = TrSat(x);
    return Square(x);
}

void CNLClassA::setLsvCoef(double f, double g, double fs) {
    m_emphasisGain = g;
    m_preEmphasis.setCoefLOWS(f, -g, fs);
    m_deEmphasis.setCoefLOWS(f, g, fs);
}
