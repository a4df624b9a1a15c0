/*
 * Computes the product directly and redoes it only when both parts come out as NaN, which can hide
 * an infinite result. The second calculation works on operands whose infinities are reduced to
 * ones and whose NaN parts are zeros, then scales by infinity.
 */
#include "ComplexMultiply.h"

#include <cmath>
#include <limits>

namespace {

// An infinite part becomes +-1 and a finite one +-0, signs kept: the direction of the infinity.
void boxInfinity(double& re, double& im) {
    re = std::copysign(std::isinf(re) ? 1.0 : 0.0, re);
    im = std::copysign(std::isinf(im) ? 1.0 : 0.0, im);
}

void zeroNaN(double& v) {
    if (std::isnan(v))
        v = std::copysign(0.0, v);
}

} // namespace

std::complex<double> complexMultiply(std::complex<double> x, std::complex<double> y) {
    double a = x.real(), b = x.imag(), c = y.real(), d = y.imag();
    const double ac = a * c, bd = b * d, ad = a * d, bc = b * c;
    double re = ac - bd;
    double im = ad + bc;
    // (inf + inf i) times (1 + 0i) gives NaN in both parts, as inf * 0 is NaN; with the first
    // operand boxed to 1 + 1i the result is inf + inf i.
    if (std::isnan(re) && std::isnan(im)) {
        bool recalc = false;
        if (std::isinf(a) || std::isinf(b)) {
            boxInfinity(a, b);
            zeroNaN(c);
            zeroNaN(d);
            recalc = true;
        }
        if (std::isinf(c) || std::isinf(d)) {
            boxInfinity(c, d);
            zeroNaN(a);
            zeroNaN(b);
            recalc = true;
        }
        // No operand is infinite here, but a partial product overflowed; zeroing the NaN operands
        // lets that overflow decide the result.
        if (!recalc && (std::isinf(ac) || std::isinf(bd) || std::isinf(ad) || std::isinf(bc))) {
            zeroNaN(a);
            zeroNaN(b);
            zeroNaN(c);
            zeroNaN(d);
            recalc = true;
        }
        if (recalc) {
            const double inf = std::numeric_limits<double>::infinity();
            re = inf * (a * c - b * d);
            im = inf * (a * d + b * c);
        }
    }
    return {re, im};
}
