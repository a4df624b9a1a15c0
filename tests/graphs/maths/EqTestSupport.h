/*
 * Supplies the equaliser tests with a curve that owns its points and with a ready-made peaking
 * band.
 */
#pragma once

#include "EqTypes.h"

#include <vector>

// A curve with its own storage.
struct OwnedCurve {
    std::vector<std::int32_t> points;
    T_EQ_GAINCURVE curve;

    // curve points into this object's own vector, so a copy's curve would still refer to the
    // original. A count of 0 or less still gets one element.
    OwnedCurve(int count, std::uint16_t first, std::uint16_t last, std::int32_t fill = 0)
        : points(count > 0 ? count : 1, fill) {
        curve.points = points.data();
        curve.count = count;
        curve.first = first;
        curve.last = last;
    }
    std::int32_t operator[](int j) const { return points[j]; }
};

inline T_EQ_BAND peakingBand(std::int32_t gain, std::uint8_t q, std::uint16_t frequency,
                             std::uint8_t group = 0) {
    T_EQ_BAND b;
    b.group = group;
    b.type = kEqPeaking;
    b.gain = gain;
    b.Q = q;
    b.frequency = frequency;
    b.on = 1;
    return b;
}
