#include "EqGain.h"

#include "ClampedCast.h"
#include "EqBandShapes.h"
#include "EqShapeTables.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kUnitsPerDoubling = 3072; // curve units of a factor of 2
constexpr int kLinSteps = kLinTableSize - 1;
constexpr int kGroupFloor = -65536; // a group's linear sum at or below zero
constexpr double kLog10Of2 = 0.30103;

// Shared scratch, overwritten by every call: the linear sums and the curve of one band.
double gLinearSum[kEqMaxPoints];
std::int32_t gBandCurve[kEqMaxPoints];

} // namespace

double eqLinearGain(int value) {
    // value * 600 / 3072 (exactly 0.1953125), truncated toward zero
    const int t = static_cast<int>(value * (static_cast<double>(kLinStepsPerDoubling) / kUnitsPerDoubling));
    const auto& lin = eqShapeTables().lin;
    if (t >= 0 && t <= kLinSteps)
        return lin[t];
    if (t < 0 && t >= -kLinSteps)
        return 1.0 / lin[-t];
    return std::exp2(static_cast<double>(value) / kUnitsPerDoubling);
}

bool Calc_EQGain(T_EQ_GAINCURVE& curve, const T_EQ_DATASET& set) {
    if (!curveUsable(curve) || set.count > kEqMaxBands)
        return false;
    for (int b = 0; b < set.count; ++b)
        if (set.bands[b].group >= kEqGroupCount)
            return false;

    const int n = curve.count;
    for (int j = 0; j < n; ++j)
        curve.points[j] = 0;

    // Every group id keeps its last run of consecutive bands.
    int runStart[kEqGroupCount];
    int runLength[kEqGroupCount] = {};
    for (int b = 0; b < set.count;) {
        const int id = set.bands[b].group;
        int e = b + 1;
        while (e < set.count && set.bands[e].group == id)
            ++e;
        runStart[id] = b;
        runLength[id] = e - b;
        b = e;
    }

    for (int id = 0; id < kEqGroupCount && runLength[id] > 0; ++id) {
        const T_EQ_BAND* bands = set.bands + runStart[id];
        if (runLength[id] == 1) {
            if (bands[0].type >= kEqTypeCount)
                return false;
            kEqBandRoutines[bands[0].type](curve, bands[0], true);
            continue;
        }
        // Several bands act in parallel: sum their linear gains, then add the dB value of the sum.
        for (int j = 0; j < n; ++j)
            gLinearSum[j] = 0.0;
        for (int k = 0; k < runLength[id]; ++k) {
            const T_EQ_BAND& band = bands[k];
            if (band.type >= kEqTypeCount)
                return false;
            for (int j = 0; j < n; ++j)
                gBandCurve[j] = 0;
            T_EQ_GAINCURVE scratch{gBandCurve, curve.count, curve.first, curve.last};
            kEqBandRoutines[band.type](scratch, band, true);
            const double offset = band.base == 0 ? 1.0 : 0.0;
            for (int j = 0; j < n; ++j)
                gLinearSum[j] += eqLinearGain(gBandCurve[j]) - offset;
        }
        for (int j = 0; j < n; ++j) {
            const double v = set.absolute == 1 ? std::fabs(gLinearSum[j]) : gLinearSum[j];
            if (v <= 0.0)
                curve.points[j] = kGroupFloor;
            else
                curve.points[j] +=
                    clampedCast<std::int32_t>(std::round(std::log10(v) * kUnitsPerDoubling / kLog10Of2));
        }
    }
    return true;
}
