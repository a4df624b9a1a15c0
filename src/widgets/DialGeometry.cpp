/*
 * Turns knob values into strip frames and angles, and mouse movement back into angles and values.
 * Angles run clockwise from 12 o'clock, and a drag is held between the two stops. DragTrace
 * carries a drag from event to event, so start must set the centre, angle and last point before
 * trace is called.
 */
#include "DialGeometry.h"
#include "MathsConstants.h"

#include <algorithm>
#include <cmath>

namespace DialGeometry {

namespace {

constexpr double kStop = kStopDegrees * kPi / 180.0;

double cross(const QPointF& u, const QPointF& v) {
    return u.x() * v.y() - u.y() * v.x();
}

QPointF pointAt(const QPointF& centre, double angle, double radius) {
    // Screen y grows downwards, hence the minus: angle 0 lies straight above the centre.
    return {centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle)};
}

// True when segment a-b crosses segment c-d (touching counts).
bool segmentsCross(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, QPointF* at) {
    const double d1 = cross(b - a, c - a);
    const double d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c);
    const double d4 = cross(d - c, b - c);
    // A product above zero means both ends of one segment lie on the same side of the other; the
    // tolerance lets touching count.
    if (d1 * d2 > 1e-6 || d3 * d4 > 1e-6)
        return false;
    const double denominator = cross(b - a, d - c);
    if (std::fabs(denominator) < 1e-12) {
        *at = a;
        return true;
    }
    const double t = cross(c - a, d - c) / denominator;
    *at = a + (b - a) * t;
    return true;
}

} // namespace

int currentIndex(int value, int minimum, int maximum, int frames, int disabledIndex, bool inverted) {
    const int k = std::max(1, disabledIndex >= 0 ? frames - 1 : frames);
    int frame = 0;
    // With 0..127 and 128 frames a step is about 0.992: value 64 gives 64.5 and so frame 64, while
    // 127 gives 128 and is held at frame 127.
    const float span = float(maximum) - float(minimum);
    const float step = span / float(k);
    if (step > 0.0f && std::isfinite(step)) {
        const float f = (float(value) - float(minimum)) / step;
        if (std::isfinite(f))
            frame = f >= float(k) ? k - 1 : f <= 0.0f ? 0 : static_cast<int>(f);
    }
    frame = std::clamp(frame, 0, k - 1);
    if (disabledIndex == 0)
        ++frame;
    if (inverted)
        frame = frames - 1 - frame;
    return frame;
}

double angleOfValue(int value, int minimum, int maximum) {
    const double span = double(maximum) - double(minimum);
    if (span <= 0.0)
        return -kStopDegrees;
    return 270.0 * (double(value) - double(minimum)) / span - kStopDegrees;
}

int valueOfAngle(double radians, int minimum, int maximum) {
    const double degrees = radians * 180.0 / kPi;
    // Adding 0.5 before the floor rounds to the nearest value: angle 0 on 0..100 gives 50.5, hence
    // 50. The clamp works in double, so the cast cannot overflow.
    const double offset = (double(maximum) - double(minimum)) * (degrees + kStopDegrees) / 270.0 + 0.5;
    if (!std::isfinite(offset))
        return minimum;
    return static_cast<int>(
        std::clamp(double(minimum) + std::floor(offset), double(minimum), double(maximum)));
}

double verticalAngle(double startRadians, double risePixels, int steps) {
    // One step needs 15 pixels for the full turn; from ten steps on the travel stays at 150.
    const double travel =
        steps > 0 ? std::min(kVerticalDragPixels, kPixelsPerPosition * steps) : kVerticalDragPixels;
    const double angle = startRadians + risePixels * (2.0 * kStop) / travel;
    if (!std::isfinite(angle))
        return startRadians;
    return std::clamp(angle, -kStop, kStop);
}

void DragTrace::start(const QPointF& centrePoint, double angleRadians, const QPointF& mouse) {
    centre = centrePoint;
    angle = angleRadians;
    last = mouse;
    tip = pointAt(centre, angle, 1.0);
}

double DragTrace::trace(const QPointF& point) {
    // Negative p means the mouse turned clockwise; negative t means it now lies clockwise of the
    // tip.
    const double p = -cross(last - centre, point - centre);
    const double t = -cross(tip - centre, point - centre);
    if (p * t < 0) {
        // The turn and the pointer's side disagree: the mouse is crossing the dead zone.
        const double stop = p < 0 ? kStop : -kStop;
        // On the ray opposite the stop, the pointer's side of a tip resting at that stop flips;
        // measuring restarts where the mouse crossed it.
        const QPointF far = pointAt(centre, stop + kPi, 999.9);
        QPointF crossing;
        last = segmentsCross(last, point, centre, far, &crossing) ? crossing : point;
        return angle;
    }
    const QPointF oldDirection = last - centre;
    last = point;
    const QPointF newDirection = point - centre;
    double d =
        std::fabs(std::atan2(cross(oldDirection, newDirection),
                             oldDirection.x() * newDirection.x() + oldDirection.y() * newDirection.y()));
    // A jump of more than 135 degrees in one event does not turn the knob, but last has moved on,
    // so the next event measures from here.
    if (!std::isfinite(d) || d > 3.0 * kPi / 4.0)
        return angle;
    if (p < 0)
        angle = std::min(angle + d, kStop);
    else
        angle = std::max(angle - d, -kStop);
    tip = pointAt(centre, angle, 1.0);
    return angle;
}

} // namespace DialGeometry
