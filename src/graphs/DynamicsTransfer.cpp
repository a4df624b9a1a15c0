/*
 * Computes the output level, in whole dB, of a dynamics processor for an input level, and plots it
 * as a curve of single points. The two walks, drawCompressor and drawGate, evaluate their output
 * function at both ends of a horizontal step, turn the levels into pixels and leave the line
 * between them to drawSegment. Segments outside the -72 to +18 dB window are dropped or cut at its
 * edge. Nothing is kept between calls.
 */
#include "DynamicsTransfer.h"

#include "GraphTables.h"
#include "MemIds.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace DynamicsTransfer {

double ratioFactor(int ratioIndex) {
    return graphtab::kDynaRatioFactor[std::clamp(ratioIndex, 0, kRatioCount - 1)];
}

namespace {

constexpr int kInfiniteRatio = 15;
constexpr double kExpanderInfiniteFactor = 0.01;
constexpr int kHardExpansionEntry = 10;
constexpr int kSoftExpansionEntry = 3;

// Cuts the fraction towards zero, so -15.5 becomes -15. The clamp must come before the cast, which
// is undefined for a double outside the int range.
int trunc(double value) {
    if (!std::isfinite(value))
        return value < 0 ? INT16_MIN : INT16_MAX;
    return static_cast<int>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

bool inRange(int value) {
    return value >= kBottom && value <= kTop;
}

int clampLevel(int value) {
    return std::clamp(value, kBottom, kTop);
}

int compressed(int input, int threshold, double factor) {
    return input < threshold ? input : trunc(threshold + (input - threshold) * factor);
}

} // namespace

int kneeAllowance(int knee, int d) {
    switch (knee) {
    case 1:
        return d <= 2 ? 2 : 0;
    case 2:
        return d <= 4 ? 2 : 0;
    case 3:
        return d == 0 ? 4 : (d <= 6 ? 2 : 0);
    case 4:
        return d <= 2 ? 4 : (d <= 10 ? 2 : 0);
    case 5:
        return d == 0 ? 6 : (d <= 4 ? 4 : (d <= 14 ? 2 : 0));
    default:
        return 0;
    }
}

// Other types come back unchanged, so on these elements types 0 and 2 both give 0 and the result
// alone does not tell them apart.
int mapType(int element, int type) {
    if (element == elem::kInputDynamics1) {
        if (type == 2 || type == 3)
            return type - 2;
    } else if (element == elem::kInputDynamics2 || element == elem::kMixDynamics ||
               element == elem::kMatrixDynamics || element == elem::kStereoDynamics) {
        if (type >= 2 && type <= 5)
            return type - 2;
        if (type == 6 && element == elem::kInputDynamics2)
            return kCompressor; // the de-esser draws as a compressor
    }
    return type;
}

int compressorOutput(const Compressor& c, int input) {
    const int ratioIndex = std::clamp(c.ratioIndex, 0, kRatioCount - 1);
    const int t = c.threshold / 10;
    const int g = c.gain / 10;
    double r = ratioFactor(ratioIndex);
    const int knee = c.knee & 0x7fff;
    const int distance = std::abs(input - t);
    switch (c.type) {
    case kCompressor: {
        // With threshold -20, factor 0.5 and knee 3, input -20 has allowance 4, which takes off 2
        // dB and gives -22; at input -10 only the slope counts, giving -15.
        const int a = ratioIndex == 0 ? 0 : kneeAllowance(knee, distance);
        return trunc(compressed(input, t, r) - a * (1 - r)) + g;
    }
    case kExpander: {
        // The expander divides by r, so index 15 gets a small finite factor: 1 dB below the
        // threshold becomes 100 dB below.
        if (ratioIndex == kInfiniteRatio)
            r = kExpanderInfiniteFactor;
        const int a = r == 1.0 ? 0 : kneeAllowance(knee, distance);
        const int e = input >= t ? input : trunc(t + (input - t) / r);
        return std::clamp(trunc(e - a * (1 - r)) + g, -128, 127);
    }
    case kHardCompander:
    case kSoftCompander: {
        const int allowance = ratioIndex != 0 && distance <= 4 ? 2 : 0;
        // o0 is the output for a 0 dB input. With threshold -20 and factor 0.5 it is -10; at full
        // gain makeUp is then -10 too, which lifts the curve until 0 dB in gives 0 dB out.
        const int o0 = t <= 0 ? trunc(t - t * r) : 0;
        const int a = ratioIndex != 0 && std::abs(t) <= 4 ? 2 : 0;
        const int a0 = std::max(-18, trunc(o0 - a * (1 - r)));
        const int makeUp = std::min(6, (c.gainMaximum - c.gain) / 10 + a0);
        int y = std::min(0, trunc(compressed(input, t, r) - allowance * (1 - r)) - makeUp);
        // With threshold -20 and a knee of 10, expansion starts below -31; a factor rx of 0.5 then
        // takes off one extra dB for each dB further down.
        const int expansionPoint = t - c.knee - 1;
        if (input < expansionPoint) {
            const double rx =
                ratioFactor(c.type == kHardCompander ? kHardExpansionEntry : kSoftExpansionEntry);
            y = trunc(y - (1 / rx - 1) * (expansionPoint - input));
        }
        return std::clamp(y, -128, 127);
    }
    default:
        return 0;
    }
}

int gateOutput(int type, int thresholdDb, int rangeDb, int input) {
    // The threshold itself belongs to the gate but not to ducking: with threshold -30 and range
    // -20, a gate turns -30 into -50 and leaves -29 alone.
    const bool applies = type == 0 ? input <= thresholdDb : input > thresholdDb;
    return input + (applies ? rangeDb : 0);
}

void drawSegment(QPainter& painter, int x0, int y0, int x1, int y1) {
    const int dx = x1 - x0, dy = y1 - y0;
    if (std::abs(dx) < std::abs(dy)) {
        const int steps = std::abs(dy), sign = dy > 0 ? 1 : -1;
        for (int k = 0; k <= steps; ++k)
            painter.drawPoint(x0 + k * dx / steps, y0 + k * sign);
    } else {
        const int steps = std::abs(dx), sign = dx > 0 ? 1 : -1;
        // Both ends are the same point here, and the loop would divide by zero.
        if (steps == 0) {
            painter.drawPoint(x0, y0);
            return;
        }
        for (int k = 0; k <= steps; ++k)
            painter.drawPoint(x0 + k * sign, y0 + k * dy / steps);
    }
}

void drawCompressor(QPainter& painter, int width, int height, const Compressor& c) {
    const int w1 = width - 1, h1 = height - 1;
    auto x = [&](int e) { return e * w1 / kSpan; };
    auto y = [&](int v) { return h1 + (kBottom - v) * h1 / kSpan; };
    const bool clipped = c.type >= kCompressor && c.type <= kSoftCompander;
    int e0 = 0;
    while (true) {
        int e1 = e0 + 1;
        // On a graph narrower than the dB span several levels share a column, so e1 moves on to
        // the next column: width 46 gives steps of 2 dB.
        while (e1 <= kSpan && x(e1) <= x(e0))
            ++e1;
        if (e1 > kSpan)
            break;
        int v = static_cast<int16_t>(compressorOutput(c, e0 + kBottom));
        int w = static_cast<int16_t>(compressorOutput(c, e1 + kBottom));
        int endX = x(e1);
        bool draw = true;
        if (clipped) {
            if (!inRange(v) && !inRange(w)) {
                draw = false;
            } else if (!inRange(v)) {
                v = clampLevel(v);
            } else if (!inRange(w)) {
                w = clampLevel(w);
                // The curve leaves the window here, so the segment ends at the column of the level
                // before e1 instead of slanting on past the edge.
                endX = x(e1 - 1);
            }
        }
        if (draw)
            drawSegment(painter, x(e0), y(v), endX, y(w));
        if (e1 >= kSpan)
            break;
        e0 = e1;
    }
}

void drawGate(QPainter& painter, int width, int height, int type, int thresholdDb, int rangeDb) {
    auto y = [&](int o) { return height - 1 - (o - kBottom); };
    for (int i = 0; i + 1 < width; ++i) {
        const int level = i + kBottom;
        int v = gateOutput(type, thresholdDb, rangeDb, level);
        int w = gateOutput(type, thresholdDb, rangeDb, level + 1);
        int endX = i + 1;
        if (!inRange(v) && !inRange(w))
            continue;
        if (!inRange(v)) {
            v = clampLevel(v);
        } else if (!inRange(w)) {
            w = clampLevel(w);
            endX = i;
        }
        drawSegment(painter, i, y(v), endX, y(w));
    }
}

} // namespace DynamicsTransfer
