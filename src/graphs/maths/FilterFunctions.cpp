/*
 * Turns normalised control positions into linear, stepped and exponential values, and sample rates
 * into small indices; the functions are independent of each other and share no state that changes.
 */
#include "FilterFunctions.h"

#include <array>
#include <cmath>

namespace {

constexpr int kExpLinOctaves = 16;
constexpr double kSampleRates[] = {44100.0, 48000.0, 88200.0, 96000.0};

// 2^-16 to 2^0.
const std::array<double, kExpLinOctaves + 1>& powersOfTwo() {
    static const auto table = [] {
        std::array<double, kExpLinOctaves + 1> t{};
        for (int i = 0; i <= kExpLinOctaves; ++i)
            t[i] = std::ldexp(1.0, i - kExpLinOctaves);
        return t;
    }();
    return table;
}

} // namespace

double float2lin(double x, double lo, double hi) {
    return lo + x * (hi - lo);
}

long float2int(double x, long n) {
    const long i = static_cast<long>(n * x);
    return i > n - 1 ? n - 1 : i;
}

// The curve runs from -r dB to 0 dB; subtracting the bottom and rescaling pins its ends to 0 and
// 1. r must not be 0, which would give 0/0.
float float2expz(float x, float r) {
    const float top = static_cast<float>(std::pow(10.0, (x - 1.0) * r / 20.0));
    const float bottom = static_cast<float>(std::pow(10.0, -r / 20.0));
    return (top - bottom) / (1.0f - bottom);
}

double ExpLinCoef(double x) {
    if (!(x >= 0.0)) // below 0, or not a number
        x = 0.0;
    if (x > 1.0)
        x = 1.0;
    const double a = kExpLinOctaves * x;
    const int i = static_cast<int>(a);
    // With x = 0.53125, a is 8.5 and the result is 2^-8 * 1.5; x = 1 reads the last entry, index
    // 16.
    return powersOfTwo()[i] * (1.0 + a - i);
}

int getFSid(double fs) {
    int id = 0;
    for (int k = 1; k < 4; ++k)
        if (fs >= std::sqrt(kSampleRates[k - 1] * kSampleRates[k]))
            id = k;
    return id;
}
