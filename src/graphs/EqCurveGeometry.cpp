/*
 * Scales curve values, frequency indexes and gains linearly to pixels, with y measured upwards
 * from the middle row, and turns a pointer position back into the index and gain a pointer may
 * set.
 */
#include "EqCurveGeometry.h"

#include <algorithm>
#include <cstdint>

int EqCurveGeometry::curveY(int value) const {
    return zeroY() - static_cast<int>(std::int64_t(value) * (mHeight - 1) / kCurveSpan);
}

int EqCurveGeometry::FreqMemToXPos(int frequency) const {
    const double k = double(points()) / (kLast - kFirst + 1);
    const int x = static_cast<int>((frequency - kFirst) * k);
    return std::clamp(x, static_cast<int>(kFirst * k), static_cast<int>(kLast * k));
}

int EqCurveGeometry::gainToYPos(int gain) const {
    const double s = double(mHeight - 1) / (kGainMaximum - kGainMinimum);
    const int offset = std::clamp(static_cast<int>(gain * s), static_cast<int>(kGainMinimum * s),
                                  static_cast<int>(kGainMaximum * s));
    return zeroY() - offset;
}

// Column 1 holds the first curve point, hence x - 1. With 255 points a pixel is one index: column
// 101 gives 100, and column 1 gives 0, raised to 8.
int EqCurveGeometry::XPosToFreqMem(int x) const {
    if (points() < 1)
        return kPointerFirst;
    const int f = static_cast<int>(std::int64_t(x - 1) * (kLast - kFirst + 1) / points());
    return std::clamp(std::clamp(f, kFirst, kLast), kPointerFirst, kPointerLast);
}

int EqCurveGeometry::YPosToGain(int y) const {
    if (mHeight < 2)
        return 0;
    const int g = static_cast<int>(std::int64_t(zeroY() - y) * (kGainMaximum - kGainMinimum) / (mHeight - 1));
    return std::clamp(std::clamp(g, kGainMinimum, kGainMaximum), -kPointerGainLimit, kPointerGainLimit);
}
