#pragma once

#include <complex>

// Complex product with the recovery of infinities that plain (ac - bd) + i(ad + bc) loses: an infinite
// operand times a non-zero one stays infinite instead of turning into NaN + NaN i.
std::complex<double> complexMultiply(std::complex<double> x, std::complex<double> y);
