/*
 * Builds the curve of a graphic equaliser by adding one ready-made bell per band. addBands picks a
 * half bell for each non-zero gain through bucketOf and stepOf, mirrors it about the band's
 * position and adds it with the gain's sign. The half bells run from the outer end to the peak and
 * come from one table, which halfShape builds at its first call and later calls share.
 */
#include "GeqCurveShapes.h"

#include "GraphTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace GeqCurveShapes {

namespace {

constexpr int kUnitsPerDb = 512;

// A bell that falls like a resonance (1 / (1 + d^2 / w^2)), scaled so that it reaches exactly 1 at the
// outer end of the half shape and the peak at its centre.
std::vector<std::int16_t> makeShape(int n, int peak) {
    std::vector<std::int16_t> h(size_t(std::max(1, n)), 1);
    const double w2 = std::max(1.0, n * n / 280.0);
    const double far = 1.0 / (1.0 + double(n - 1) * (n - 1) / w2);
    for (int i = 0; i < n; ++i) {
        const double d = n - 1 - i;
        const double l = (1.0 / (1.0 + d * d / w2) - far) / (1.0 - far);
        h[size_t(i)] = static_cast<std::int16_t>(std::clamp(std::lround(l * peak), 1L, long(peak)));
    }
    h.back() = static_cast<std::int16_t>(peak);
    return h;
}

// The console's own last values where they are known; the values before them never exceed them.
template <size_t N> void splice(std::vector<std::int16_t>& h, const std::int16_t (&tail)[N]) {
    const size_t start = h.size() - N;
    for (size_t i = 0; i < N; ++i)
        h[start + i] = tail[i];
    for (size_t i = 0; i < start; ++i)
        h[i] = std::min(h[i], tail[0]);
}

std::vector<std::vector<std::int16_t>> buildShapes() {
    std::vector<std::vector<std::int16_t>> shapes;
    // halfShape computes its index from this order, bucket first and step within it. Step 0 peaks
    // at 512 and step 14 at 7680, which is 15 dB.
    for (int bucket = 0; bucket < kBuckets; ++bucket)
        for (int step = 0; step < kSteps; ++step)
            shapes.push_back(makeShape(graphtab::kGeqShapeLengths[bucket][step], (step + 1) * kUnitsPerDb));
    splice(shapes[7 * kSteps + 0], graphtab::kGeqShapeTailBucket7Step0);
    splice(shapes[3 * kSteps + 14], graphtab::kGeqShapeTailBucket3Step14);
    return shapes;
}

} // namespace

int bucketOf(int magnitude) {
    constexpr int limits = int(sizeof(graphtab::kGeqShapeBucketLimits) / sizeof(int));
    // The lookup runs backwards: a magnitude within the first limit gets the highest bucket, and
    // one above all limits gets bucket 0.
    for (int k = 0; k < limits; ++k)
        if (magnitude <= graphtab::kGeqShapeBucketLimits[k])
            return kBuckets - 1 - k;
    return 0;
}

int stepOf(int magnitude) {
    // A magnitude of 125 gives 12 dB and so step 11, whose peak is 12 dB; anything below 20 falls
    // to step 0.
    const int db = magnitude / 10;
    return std::clamp(db - 1, 0, kSteps - 1);
}

const std::vector<std::int16_t>& halfShape(int bucket, int step) {
    static const std::vector<std::vector<std::int16_t>> shapes = buildShapes();
    return shapes[size_t(std::clamp(bucket, 0, kBuckets - 1) * kSteps + std::clamp(step, 0, kSteps - 1))];
}

int bandPosition(int band) {
    return band == 0 ? 0 : 9 * band - 1;
}

void addBands(Curve& curve, const int (&gains)[kBands], int hi, int lo) {
    curve.fill(0);
    for (int b = 0; b < kBands; ++b) {
        const int g = static_cast<std::int16_t>(gains[b]);
        if (g == 0)
            continue;
        const int magnitude = std::abs(g);
        const std::vector<std::int16_t>& h = halfShape(bucketOf(magnitude), stepOf(magnitude));
        const int n = int(h.size());
        const int sign = g > 0 ? 1 : -1;
        const int c = bandPosition(b);
        for (int x = std::max(0, c - n + 1); x <= std::min(kPoints - 1, c + n - 1); ++x) {
            // At the band's position the index is n - 1, the peak. The clamp follows each band, so
            // with hi at 100, adding 80, 80 and -50 ends at 50 and not at 110.
            const int sum = curve[size_t(x)] + sign * h[size_t(n - 1 - std::abs(x - c))];
            curve[size_t(x)] = static_cast<std::int16_t>(std::clamp(sum, lo, hi));
        }
    }
}

} // namespace GeqCurveShapes
