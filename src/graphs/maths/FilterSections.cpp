/*
 * Designs recursive filters in steps: a low-pass prototype held as poles, zeros and gain, a
 * frequency transformation that moves its edge or changes its type, and a bilinear transform that
 * groups the roots into digital sections. Zeros at infinity are not stored, so having fewer zeros
 * than poles carries meaning, and the later steps add them once their mapping makes them finite.
 * The steps rely on complex roots coming with their conjugates and on there being no more zeros
 * than poles. The last two functions stand apart and convert a single second-order denominator
 * directly.
 */
#include "FilterSections.h"
#include "MathsConstants.h"

#include <algorithm>
#include <cmath>

namespace {

using cd = std::complex<double>;

bool isReal(cd v) {
    return std::abs(v.imag()) <= 1e-12 * std::max(1.0, std::abs(v));
}

// Evaluates the polynomial with these roots at the point factor; an empty list gives 1, so filters
// without zeros need no special case.
cd product(const std::vector<cd>& values, cd factor) {
    cd p = 1.0;
    for (cd v : values)
        p *= factor - v;
    return p;
}

// Pairs of roots for second-order factors: conjugate pairs, then real roots two by two; a leftover real
// root comes last on its own.
std::vector<std::vector<cd>> pairRoots(const std::vector<cd>& roots) {
    std::vector<cd> upper, real;
    // Roots below the real axis are skipped because their partners above recreate them. Nearly
    // real ones are snapped to the axis first, or rounding noise in the imaginary part would drop
    // or double them.
    for (cd r : roots) {
        if (isReal(r))
            real.push_back(cd(r.real(), 0.0));
        else if (r.imag() > 0)
            upper.push_back(r);
    }
    std::vector<std::vector<cd>> pairs;
    for (cd r : upper)
        pairs.push_back({r, std::conj(r)});
    std::sort(real.begin(), real.end(), [](cd a, cd b) { return a.real() < b.real(); });
    size_t i = 0;
    for (; i + 1 < real.size(); i += 2)
        pairs.push_back({real[i], real[i + 1]});
    if (i < real.size())
        pairs.push_back({real[i]});
    return pairs;
}

} // namespace

AnalogZpk butterworthPrototype(int order) {
    AnalogZpk zpk;
    // Spaces the poles evenly on the left half of the unit circle, so their product has magnitude
    // 1 and the default gain already gives 1 at DC. Order 3 takes m = -2, 0, 2, where m = 0 is the
    // real pole -1.
    for (int m = -order + 1; m < order; m += 2)
        zpk.poles.push_back(-std::exp(cd(0.0, kPi * m / (2.0 * order))));
    return zpk;
}

AnalogZpk chebyshevPrototype(int order, double rippleDb) {
    AnalogZpk zpk;
    const double eps = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
    const double mu = std::asinh(1.0 / eps) / order;
    for (int m = -order + 1; m < order; m += 2)
        zpk.poles.push_back(-std::sinh(cd(mu, kPi * m / (2.0 * order))));
    zpk.gain = product(zpk.poles, 0.0).real();
    // An even order has a ripple minimum at DC, so the gain there is lowered to keep the ripple
    // peaks at 1.
    if (order % 2 == 0)
        zpk.gain /= std::sqrt(1.0 + eps * eps);
    return zpk;
}

AnalogZpk inverseChebyshevPrototype(int order, double attenuationDb) {
    AnalogZpk zpk;
    const double de = 1.0 / std::sqrt(std::pow(10.0, attenuationDb / 10.0) - 1.0);
    const double mu = std::asinh(1.0 / de) / order;
    for (int m = -order + 1; m < order; m += 2) {
        // In an odd order the middle zero lies at infinity (sin 0 = 0); it is left out, which
        // leaves one zero fewer than poles.
        if (m != 0)
            zpk.zeros.push_back(-std::conj(cd(0.0, 1.0) / std::sin(m * kPi / (2.0 * order))));
        const cd p = -std::exp(cd(0.0, kPi * m / (2.0 * order)));
        zpk.poles.push_back(1.0 / cd(std::sinh(mu) * p.real(), std::cosh(mu) * p.imag()));
    }
    // Makes the response at s = 0 equal to 1.
    zpk.gain = (product(zpk.poles, 0.0) / product(zpk.zeros, 0.0)).real();
    return zpk;
}

AnalogZpk lowpassToLowpass(const AnalogZpk& lp, double w) {
    AnalogZpk out = lp;
    for (cd& z : out.zeros)
        z *= w;
    for (cd& p : out.poles)
        p *= w;
    out.gain *= std::pow(w, static_cast<double>(lp.poles.size() - lp.zeros.size()));
    return out;
}

AnalogZpk lowpassToHighpass(const AnalogZpk& lp, double w) {
    AnalogZpk out;
    for (cd z : lp.zeros)
        out.zeros.push_back(w / z);
    for (cd p : lp.poles)
        out.poles.push_back(w / p);
    out.zeros.resize(out.poles.size(), 0.0); // the zeros at infinity move to 0
    // The low-pass response at DC becomes the high-pass response at infinite frequency, which is
    // what this gain stands for.
    out.gain = lp.gain * (product(lp.zeros, 0.0) / product(lp.poles, 0.0)).real();
    return out;
}

AnalogZpk BpfCoefTrans(const AnalogZpk& lp, double w0, double bw) {
    AnalogZpk out;
    auto split = [w0, bw](cd r, std::vector<cd>& to) {
        // Replacing s by (s^2 + w0^2)/(bw s) turns a root r into the two solutions of s^2 - r bw s
        // + w0^2 = 0.
        const cd half = r * bw / 2.0;
        const cd root = std::sqrt(half * half - w0 * w0);
        to.push_back(half + root);
        to.push_back(half - root);
    };
    for (cd z : lp.zeros)
        split(z, out.zeros);
    for (cd p : lp.poles)
        split(p, out.poles);
    // A low-pass zero at infinity splits into one at 0 and one still at infinity, so just one is
    // added for each.
    out.zeros.resize(out.zeros.size() + lp.poles.size() - lp.zeros.size(), 0.0);
    out.gain = lp.gain * std::pow(bw, static_cast<double>(lp.poles.size() - lp.zeros.size()));
    return out;
}

AnalogZpk BuboCoefTrans(const AnalogZpk& lp, double w0, double bw) {
    AnalogZpk out;
    auto split = [w0, bw](cd r, std::vector<cd>& to) {
        // Here s becomes bw s/(s^2 + w0^2), so the root divides where the band-pass multiplies by
        // it.
        const cd hp = (bw / 2.0) / r;
        const cd root = std::sqrt(hp * hp - w0 * w0);
        to.push_back(hp + root);
        to.push_back(hp - root);
    };
    for (cd z : lp.zeros)
        split(z, out.zeros);
    for (cd p : lp.poles)
        split(p, out.poles);
    // Low-pass zeros at infinity land on +-j w0, which puts the null at the centre of the stop
    // band.
    for (size_t k = lp.zeros.size(); k < lp.poles.size(); ++k) {
        out.zeros.push_back(cd(0.0, w0));
        out.zeros.push_back(cd(0.0, -w0));
    }
    out.gain = lp.gain * (product(lp.zeros, 0.0) / product(lp.poles, 0.0)).real();
    return out;
}

DigitalSections bilinearSections(const AnalogZpk& analog) {
    std::vector<cd> zeros, poles;
    for (cd z : analog.zeros)
        zeros.push_back((1.0 + z) / (1.0 - z));
    for (cd p : analog.poles)
        poles.push_back((1.0 + p) / (1.0 - p));
    zeros.resize(poles.size(), -1.0); // zeros at infinity land on the Nyquist frequency
    double gain = analog.gain * (product(analog.zeros, 1.0) / product(analog.poles, 1.0)).real();

    const auto polePairs = pairRoots(poles);
    const auto zeroPairs = pairRoots(zeros);
    DigitalSections out;
    // Zeros in pairs first, a single real zero last: biquads take them two by two, so a conjugate pair
    // stays together, and the first-order section (always the last pole group) takes the single one.
    std::vector<cd> ordered;
    for (const auto& z : zeroPairs)
        if (z.size() == 2)
            ordered.insert(ordered.end(), z.begin(), z.end());
    for (const auto& z : zeroPairs)
        if (z.size() == 1)
            ordered.push_back(z[0]);
    size_t next = 0;
    auto take = [&ordered, &next]() { return next < ordered.size() ? ordered[next++] : cd(-1.0, 0.0); };
    for (const auto& p : polePairs) {
        if (p.size() == 2) {
            const cd z0 = take(), z1 = take();
            Biquad q;
            q.b0 = gain;
            q.b1 = -gain * (z0 + z1).real();
            q.b2 = gain * (z0 * z1).real();
            q.f1 = (p[0] + p[1]).real();
            q.f2 = -(p[0] * p[1]).real();
            out.biquads.push_back(q);
        } else {
            const cd z = take();
            out.hasFirstOrder = true;
            out.firstOrder.b0 = gain;
            out.firstOrder.b1 = -gain * z.real();
            out.firstOrder.f1 = p[0].real();
        }
        // The overall gain sits in the first section alone; later sections get 1, or it would be
        // applied more than once.
        gain = 1.0;
    }
    return out;
}

// Substituting s = (1 - z^-1)/(1 + z^-1) gives the denominator d + 2(b - 1) z^-1 + (1 - a + b)
// z^-2; f1 and f2 are its last two terms negated and divided by d. With a = 1.414 and b = 1, d is
// 3.414, f1 is 0 and f2 is about -0.172.
void HpfCoefToZet(double a, double b, double out[5]) {
    const double d = 1.0 + a + b;
    out[0] = 1.0 / d;
    out[1] = -2.0 / d;
    out[2] = 1.0 / d;
    out[3] = 2.0 * (1.0 - b) / d;
    out[4] = -(1.0 - a + b) / d;
}

void LpfCoefToZet(double a, double b, double out[5]) {
    const double d = 1.0 + a + b;
    out[0] = 1.0 / d;
    out[1] = 2.0 / d;
    out[2] = 1.0 / d;
    out[3] = 2.0 * (1.0 - b) / d;
    out[4] = -(1.0 - a + b) / d;
}
