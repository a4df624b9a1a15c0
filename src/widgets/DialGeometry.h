// The knob's arithmetic: which frame shows a value, the angle of a value and back, and the tracing
// of a drag around the knob's centre with its dead zone at the bottom.
#pragma once

#include <QPointF>

namespace DialGeometry {

constexpr double kStopDegrees = 135.0;

// Frame of value in a strip of frames frames; disabledIndex >= 0 reserves one frame for the
// disabled look (frame 0 shifts the value frames by one). A range of zero width, a frame count
// below 1 and non-finite steps all give the lowest value frame.
int currentIndex(int value, int minimum, int maximum, int frames, int disabledIndex, bool inverted);

// Angle in degrees (-135 .. 135, clockwise from 12 o'clock) of value; -135 for an empty range.
double angleOfValue(int value, int minimum, int maximum);
// Value of an angle in radians.
int valueOfAngle(double radians, int minimum, int maximum);

// Pixels of mouse travel up (or down) that turn a knob from one stop to the other; a knob of few
// positions turns a position for every kPixelsPerPosition, so that a short drag still switches it.
constexpr double kVerticalDragPixels = 150.0;
constexpr double kPixelsPerPosition = 15.0;
// Angle in radians after a drag that rose risePixels (negative: went down) from a press at
// startRadians, on a knob of the given number of steps between its stops; held between the stops.
double verticalAngle(double startRadians, double risePixels, int steps = 0);

// The state of a drag: centre, current angle (radians), last point and pointer tip.
struct DragTrace {
    QPointF centre;
    double angle = 0.0;
    QPointF last;
    QPointF tip;

    void start(const QPointF& centrePoint, double angleRadians, const QPointF& mouse);
    // Follows one mouse event; answers the new angle.
    double trace(const QPointF& point);
};

} // namespace DialGeometry
