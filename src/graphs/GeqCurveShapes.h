// The bell shapes of the graphic equaliser graph and the saturating sum of 31 bands on its
// 271-point axis, in 1/512 dB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace GeqCurveShapes {

constexpr int kPoints = 271;
constexpr int kBands = 31;
constexpr int kBuckets = 8;
constexpr int kSteps = 24;

using Curve = std::array<std::int16_t, kPoints>;

// Bucket of a gain magnitude in 0.1 dB: the narrowest (7) for the smallest gains.
int bucketOf(int magnitude);
// Whole dB rounded down, at least 1 dB, as a step 0 to 23 (larger gains take step 23).
int stepOf(int magnitude);
// The half shape H[0] .. H[n - 1], rising from 1 to (step + 1) * 512.
const std::vector<std::int16_t>& halfShape(int bucket, int step);
// The position of band b on the axis.
int bandPosition(int band);
// Sets the curve to zero and adds every band, clamping each point into lo .. hi after every addition.
void addBands(Curve& curve, const int (&gains)[kBands], int hi, int lo);

} // namespace GeqCurveShapes
