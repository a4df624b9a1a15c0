// The static input-to-output characteristic of the dynamics processors, in whole dB, and the
// walk that draws it over -72 to +18 dB: compressor, expander and the two companders, gate and
// ducking.
#pragma once

#include <functional>

class QPainter;

namespace DynamicsTransfer {

constexpr int kRatioCount = 16;
// The reciprocal of a ratio index's ratio; the index is clamped to 0 to 15.
double ratioFactor(int ratioIndex);
constexpr int kBottom = -72; // dB at the bottom edge and at the left edge
constexpr int kTop = 18;     // dB at the top edge and at the right edge
constexpr int kSpan = kTop - kBottom;

enum CurveType { kCompressor = 0, kExpander = 1, kHardCompander = 2, kSoftCompander = 3 };

struct Compressor {
    int type = kCompressor;
    int threshold = 0; // 0.1 dB, already within its bounds
    int gain = 0;      // 0.1 dB
    int gainMaximum = 0;
    int knee = 0;       // knee 0 to 5, or the compander's width in dB
    int ratioIndex = 0; // clamped to 0 to 15 on use
};

// The allowance that rounds the knee, for a knee setting and a distance from the threshold.
int kneeAllowance(int knee, int distance);
// The curve type a dynamics type draws on an element.
int mapType(int element, int type);
int compressorOutput(const Compressor& c, int input);
// Gate (type 0) or ducking (any other type): the input plus the range where it applies.
int gateOutput(int type, int thresholdDb, int rangeDb, int input);

// Draws single points from (x0, y0) to (x1, y1), one per step of the longer axis.
void drawSegment(QPainter& painter, int x0, int y0, int x1, int y1);
// The compressor-family walk over steps of 1 dB across a width by height graph.
void drawCompressor(QPainter& painter, int width, int height, const Compressor& c);
// The gate-family walk, one pixel per dB.
void drawGate(QPainter& painter, int width, int height, int type, int thresholdDb, int rangeDb);

} // namespace DynamicsTransfer
