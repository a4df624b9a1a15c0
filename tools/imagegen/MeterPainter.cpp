/*
 * Paints one frame of a meter, choosing the look by the entry's meter string. Each look turns the
 * frame number into a lit share from 0 to 1 through the same helper, fills the cell with the panel
 * colour and draws over it. Unlit parts of segments, lamps and bands are the lit colour mixed
 * faintly into the panel. Segments and bands measure positions from 0 and not from the cell's
 * corner, so they rely on the cell having its origin at 0,0.
 */
#include "MeterPainter.h"
#include "MathsConstants.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

// How much of the meter is lit, 0 to 1.
double litShare(const PaintCell& c) {
    switch (c.state()) {
    case FrameState::On:
        return 1.0;
    case FrameState::Off:
        return 0.0;
    default:
        // The first frame gives 0 and the last exactly 1: with 11 frames, frame 5 gives 5 / 10 =
        // 0.5. A single frame has no steps to divide by and stays unlit.
        return c.e.frames > 1 ? double(c.frame) / (c.e.frames - 1) : 0.0;
    }
}

int segmentCount(const PaintCell& c, double length) {
    // One segment fewer than frames, so that each frame lights exactly one more than the frame
    // before. A single frame gets a segment per 4 pixels, and at least one, since the caller
    // divides by the count.
    return c.e.frames > 1 ? c.e.frames - 1 : std::max(1, int(length / 4));
}

void drawSegments(QPainter& p, const PaintCell& c, bool reduction) {
    p.fillRect(c.r, c.color("panel"));
    const bool vertical = c.r.height() >= c.r.width();
    const double length = vertical ? c.r.height() : c.r.width();
    const int segments = segmentCount(c, length);
    // With several frames the product is the frame number again; rounding keeps a floating-point
    // result just below it from losing a segment.
    const int lit = int(std::lround(litShare(c) * segments));
    const double step = length / segments;
    // Segments thinner than 3 pixels touch, as a gap would take too much of them.
    const double gap = step >= 3 ? 1.0 : 0.0;
    for (int s = 0; s < segments; ++s) {
        const double pos = double(s) / segments;
        QColor colour;
        // Colours given by the image replace both the amber and the three level zones. Otherwise,
        // with 20 segments, 0 to 12 are green, 13 to 16 yellow and 17 to 19 red.
        if (!c.e.colours.isEmpty())
            colour = c.lit("green");
        else if (reduction)
            colour = c.colorOr("reduction", QColor("#ff9f1c"));
        else
            colour = pos >= 0.85 ? c.color("red") : pos >= 0.65 ? c.color("yellow") : c.color("green");
        if (s >= lit)
            colour = mix(c.color("panel"), colour, 0.22);
        // Level meters fill from the bottom (or the left), reductions from the top (or the right).
        const double from = reduction ? s * step : length - (s + 1) * step;
        // The offset counts from the top, so the horizontal case mirrors it: a level's segment 0
        // has from = length - step, which puts it at x = 0.
        const QRectF seg =
            vertical ? QRectF(c.r.left() + 1, from + gap / 2, c.r.width() - 2, step - gap)
                     : QRectF(length - from - step + gap / 2, c.r.top() + 1, step - gap, c.r.height() - 2);
        p.fillRect(seg, colour);
    }
}

void drawOver(QPainter& p, const PaintCell& c) {
    p.fillRect(c.r, c.color("panel"));
    const QColor red = c.lit("red");
    // A lamp has no partial state; any share above 0 lights it whole.
    p.fillRect(c.r.adjusted(0.5, 0.5, -0.5, -0.5), litShare(c) > 0 ? red : mix(c.color("panel"), red, 0.22));
}

void drawVu(QPainter& p, const PaintCell& c) {
    const QColor face = c.colorOr("face", QColor("#e9dfc0"));
    const QColor ink = c.colorOr("needle", QColor("#1a1a1a"));
    p.fillRect(c.r, c.color("panel"));
    p.setPen(QPen(ink.lighter(300), 1));
    p.setBrush(face);
    p.drawRoundedRect(c.r.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    // The pivot sits below the face; the scale spans -45 to +45 degrees, its last fifth red.
    const double radius = std::min(c.r.height() * 1.3, c.r.width() * 0.6);
    const QPointF pivot(c.r.center().x(), c.r.bottom() + radius * 0.25);
    const QRectF arc(pivot.x() - radius * 0.8, pivot.y() - radius * 0.8, radius * 1.6, radius * 1.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // negative span runs clockwise from 135 to 63 degrees, where the red arc takes over down to
    // 45.
    p.drawArc(arc, (90 - (-45)) * 16, -72 * 16);
    p.setPen(QPen(c.color("red"), 2.2));
    p.drawArc(arc, (90 - 27) * 16, -18 * 16);
    // Measured from upright, clockwise positive: a share of 0.8 gives 27 degrees, just where the
    // red begins.
    const double angle = (-45.0 + 90.0 * litShare(c)) * kPi / 180.0;
    const QPointF dir(std::sin(angle), -std::cos(angle));
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot + dir * radius * 0.3, pivot + dir * radius * 0.95);
}

void drawBands(QPainter& p, const PaintCell& c) {
    p.fillRect(c.r, c.color("panel"));
    const bool vertical = c.r.height() >= c.r.width();
    const int n = c.e.bands;
    const double length = vertical ? c.r.height() : c.r.width();
    const bool lit = litShare(c) > 0;
    const QColor on = c.lit("band");
    for (int b = 0; b < n; ++b) {
        // Whole-pixel bands: band b covers [b * length / n, (b + 1) * length / n).
        const int from = int(std::floor(b * length / n));
        // Taking both edges from the same formula leaves no drift: 3 bands over 50 pixels have
        // edges 0, 16, 33 and 50. The last pixel of each stays panel as a divider.
        const int to = int(std::floor((b + 1) * length / n));
        const QRectF band = vertical ? QRectF(c.r.left(), from, c.r.width(), to - from - 1)
                                     : QRectF(from, c.r.top(), to - from - 1, c.r.height());
        const QColor fill = lit ? on : mix(c.color("panel"), on, 0.18);
        p.fillRect(band, fill);
        const QColor text = lit ? readableOn(fill, QColor("#101214"), QColor("#f4f6f8")) : mix(fill, on, 0.8);
        c.text(p, band, QString::number(b + 1), std::min(band.height(), band.width() * 1.6), text);
    }
}

} // namespace

void drawMeter(QPainter& p, const PaintCell& c) {
    const QString& look = c.e.meter;
    if (look == "reduction")
        drawSegments(p, c, true);
    else if (look == "over")
        drawOver(p, c);
    else if (look == "vu")
        drawVu(p, c);
    else if (look == "bands")
        drawBands(p, c);
    else
        drawSegments(p, c, false);
}

} // namespace ImageGen
