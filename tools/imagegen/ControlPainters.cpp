/*
 * Paints single frames of knobs, switches, lamps, thumbs and tracks from a PaintCell, which
 * supplies the rectangle, frame number, colours and caption. All but the track painter first work
 * out what the frame stands for, from its state or its position among the entry's frames. Shapes
 * are then drawn from back to front, since later ones cover earlier ones. Sizes are largely
 * fractions of the cell with a lower or upper limit, so small and large images share the code.
 */
#include "ControlPainters.h"
#include "MathsConstants.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

// Angle of a value frame, clockwise from 12 o'clock, -135 to +135 degrees. A disabled frame holds
// no value: the value frames are the others.
double knobAngle(const ImageEntry& e, int frame) {
    // With 5 frames of which frame 4 is disabled, 4 steps remain and frames 0 to 3 stand at -135,
    // -45, 45 and 135 degrees. With frame 0 disabled, frames 1 to 4 take those angles.
    int steps = e.frames;
    int step = frame;
    if (e.disabledFrame >= 0) {
        --steps;
        if (frame > e.disabledFrame)
            --step;
    }
    // A single value frame rests at the start, which also avoids dividing by zero.
    return steps > 1 ? -135.0 + 270.0 * step / (steps - 1) : -135.0;
}

// Qt arcs: 0 at 3 o'clock, counter-clockwise, 1/16 degree.
int qtAngle(double clockwiseFromTop) {
    // -135 becomes 225 * 16 = 3600. Clockwise spans must be negative.
    return int(std::lround((90.0 - clockwiseFromTop) * 16));
}

// Switch faces keep a margin for their captions, more on wide buttons.
QRectF captionBox(const QRectF& face) {
    // A face 60 wide gives up 6 on each side; below 40 the caption gets the full width.
    const double pad = face.width() >= 40 ? std::round(face.width() * 0.1) : 0;
    return face.adjusted(pad, 0, -pad, 0);
}

double captionStart(const QRectF& r, double scale, double most) {
    return std::min(r.height() * scale, most);
}

} // namespace

void drawKnob(QPainter& p, const PaintCell& c) {
    const bool disabled = c.frame == c.e.disabledFrame;
    const QPointF centre = c.r.center();
    const double radius = std::min(c.r.width(), c.r.height()) / 2.0;
    const double arcWidth = std::max(1.5, radius * 0.16);
    // The pen is centred on the path, so the rectangle is pulled in by half its width to keep the
    // stroke within the cell.
    const QRectF arcRect(centre.x() - radius + arcWidth / 2, centre.y() - radius + arcWidth / 2,
                         2 * radius - arcWidth, 2 * radius - arcWidth);
    const double angle = knobAngle(c.e, c.frame);
    p.setPen(QPen(c.color("track"), arcWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arcRect, qtAngle(-135), -270 * 16);
    // An arc from the centre grows either way: at -45 degrees the span below is +720, which Qt
    // draws counter-clockwise.
    const double from = c.e.arcFromCentre ? 0.0 : -135.0;
    if (!disabled && std::abs(angle - from) > 0.01) {
        p.setPen(QPen(c.lit("arc"), arcWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(arcRect, qtAngle(from), -int(std::lround((angle - from) * 16)));
    }
    const double bodyRadius = radius - arcWidth - std::max(0.5, radius * 0.06);
    QRadialGradient body(centre - QPointF(bodyRadius * 0.35, bodyRadius * 0.45), bodyRadius * 1.4);
    const QColor face = disabled ? c.colorOr("disabled", QColor("#33363c")) : c.color("body");
    body.setColorAt(0, disabled ? face : c.color("highlight"));
    body.setColorAt(0.55, face);
    body.setColorAt(1, c.color("rim"));
    p.setPen(QPen(c.color("rim"), 0.8));
    p.setBrush(body);
    p.drawEllipse(centre, bodyRadius, bodyRadius);
    const double a = angle * kPi / 180.0;
    // y grows downwards, hence the minus: 0 degrees gives (0, -1), straight up, and 90 gives (1,
    // 0).
    const QPointF dir(std::sin(a), -std::cos(a));
    const QColor pointer = disabled ? mix(face, c.color("pointer"), 0.35) : c.color("pointer");
    p.setPen(QPen(pointer, std::max(1.2, radius * 0.14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + dir * bodyRadius * 0.25, centre + dir * bodyRadius * 0.92);
}

void drawSwitch(QPainter& p, const PaintCell& c) {
    FrameState state = c.state();
    if (state == FrameState::Default) {
        static const FrameState order[] = {FrameState::On, FrameState::Off, FrameState::Pressed,
                                           FrameState::Disabled};
        // Without a state the position decides: frame 0 is On, 1 Off, 2 Pressed, 3 and later
        // Disabled, while a lone frame is Off.
        state = c.e.frames == 1 ? FrameState::Off : order[std::min(c.frame, 3)];
    }
    // Returns before the panel is filled, so a blank frame leaves the cell untouched.
    if (state == FrameState::Blank)
        return;
    p.fillRect(c.r, c.color("panel"));
    const QRectF face = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double round = std::min(face.height(), face.width()) * 0.22;
    const QColor lit = c.lit("on");
    const QColor onText = readableOn(lit, c.color("texton"), c.colorOr("textondark", QColor("#f4f6f8")));
    QColor top, bottom, text;
    switch (state) {
    case FrameState::On:
        top = lit.lighter(125);
        bottom = lit.darker(115);
        text = onText;
        break;
    case FrameState::Pressed:
        // Darker at the top than at the bottom, the reverse of the lit face, so it looks pushed
        // in. The caption colour is chosen against a shade between the two.
        top = lit.darker(160);
        bottom = lit.darker(125);
        text = readableOn(lit.darker(140), c.color("texton"), c.colorOr("textondark", QColor("#f4f6f8")));
        break;
    case FrameState::Disabled:
        top = bottom = c.color("disabled");
        text = c.color("textdisabled");
        break;
    default:
        top = c.color("off").lighter(120);
        bottom = c.color("off");
        text = c.color("textoff");
        break;
    }
    const bool on = state == FrameState::On;
    if (on) {
        // The glow: a soft halo of the lit colour around the face.
        QColor glow = lit;
        glow.setAlpha(110);
        p.setPen(QPen(glow, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face, round + 1, round + 1);
    }
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(on ? lit.lighter(150) : c.color("edge"), 0.8));
    p.setBrush(g);
    // Half the glow pen's width of 1.6, so that the lit face, drawn over the glow, leaves its
    // outer part visible.
    const double inset = on ? 0.8 : 0;
    p.drawRoundedRect(face.adjusted(inset, inset, -inset, -inset), round, round);
    c.text(p, captionBox(face), c.caption(), captionStart(c.r, 0.72, 13), text);
    // Placed captions take the colour of the state, as the centred one does.
    for (const PlacedText& t : c.e.texts)
        c.text(p, t.box, t.text, std::min(t.box.height() * 0.72, 13.0), text);
}

void drawLamp(QPainter& p, const PaintCell& c) {
    const FrameState state = c.state();
    if (state == FrameState::Blank)
        return;
    p.fillRect(c.r, c.color("panel"));
    // Brightness from 0 to 1: with 5 frames, frame 2 gives 2 / 4 = 0.5, and a lone frame is fully
    // lit. The states tested below override it.
    double t = c.e.frames > 1 ? double(c.frame) / (c.e.frames - 1) : 1.0;
    if (state == FrameState::On)
        t = 1.0;
    else if (state == FrameState::Half)
        t = 0.5;
    else if (state == FrameState::Off || state == FrameState::Disabled)
        t = 0.0;
    const QColor on = c.lit("on");
    // An entry with its own colours gets an off shade tinted with its lit colour, so the lamp
    // keeps its hue when dark.
    const QColor off = c.e.colours.isEmpty() ? c.color("off") : mix(c.color("panel"), on, 0.25);
    QColor colour = mix(off, on, t);
    if (state == FrameState::Disabled)
        colour = c.colorOr("disabled", QColor("#33363c"));
    const QPointF centre = c.r.center();
    const double radius = std::min(c.r.width(), c.r.height()) / 2.0 - 0.8;
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    // lighter(100) changes nothing, so an unlit lamp has no highlight, while a fully lit one
    // starts at lighter(160).
    g.setColorAt(0, colour.lighter(100 + int(60 * t)));
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(c.color("edge"), 0.8));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    c.text(p, c.r, c.caption(), captionStart(c.r, 0.6, 12), c.color("text"));
}

void drawThumb(QPainter& p, const PaintCell& c) {
    FrameState state = c.state();
    if (state == FrameState::Default) {
        const bool last = c.e.frames > 1 && c.frame == c.e.frames - 1;
        // Two frames are On and Disabled; with three or more, those in between are Pressed.
        state = last ? FrameState::Disabled : c.frame > 0 ? FrameState::Pressed : FrameState::On;
    }
    const bool disabled = state == FrameState::Disabled || state == FrameState::Off;
    const QRectF cap = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor body = c.lit("body");
    if (disabled)
        body = c.color("disabled");
    else if (state == FrameState::Pressed)
        body = body.lighter(118);
    QLinearGradient g(cap.topLeft(), cap.bottomLeft());
    g.setColorAt(0, body.lighter(135));
    g.setColorAt(0.45, body);
    g.setColorAt(0.55, body.darker(120));
    g.setColorAt(1, body.darker(150));
    p.setPen(QPen(c.color("edge"), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(cap, std::min(2.0, cap.width() / 4), std::min(2.0, cap.height() / 4));
    // Grip grooves and the centre line.
    const bool vertical = c.r.height() >= c.r.width() || c.r.height() > 12;
    p.setPen(QPen(body.darker(170), 0.7));
    // Grooves lie 16% and 32% of the height either side of the centre, 4 and 8 for a height of 25.
    // A cap wider than high and at most 12 high has none and takes an upright centre line instead.
    for (int i = 1; i <= 2 && vertical; ++i) {
        const double off = c.r.height() * 0.16 * i;
        p.drawLine(QPointF(cap.left() + 1.5, c.r.center().y() - off),
                   QPointF(cap.right() - 1.5, c.r.center().y() - off));
        p.drawLine(QPointF(cap.left() + 1.5, c.r.center().y() + off),
                   QPointF(cap.right() - 1.5, c.r.center().y() + off));
    }
    p.setPen(QPen(disabled ? c.color("disabledline") : c.color("line"), vertical ? 1.4 : 1.2));
    if (vertical)
        p.drawLine(QPointF(cap.left() + 0.5, c.r.center().y()), QPointF(cap.right() - 0.5, c.r.center().y()));
    else
        p.drawLine(QPointF(c.r.center().x(), cap.top() + 0.5), QPointF(c.r.center().x(), cap.bottom() - 0.5));
}

void drawTrack(QPainter& p, const PaintCell& c) {
    p.fillRect(c.r, c.color("panel"));
    const bool vertical = c.r.height() >= c.r.width();
    const double len = vertical ? c.r.height() : c.r.width();
    const double inset = len * 0.06;
    p.setPen(QPen(c.color("tick"), 1));
    for (int i = 0; i <= 10; ++i) {
        // Positions run from 0, not from the edge of c.r, so the cell has to start at the origin
        // along its length. For a length of 100 the eleven ticks run from 6 to 94, 8.8 apart,
        // matching the ends of the slot.
        const double at = inset + (len - 2 * inset) * i / 10.0;
        if (vertical) {
            p.drawLine(QPointF(c.r.left() + 1, at), QPointF(c.r.left() + c.r.width() * 0.22, at));
            p.drawLine(QPointF(c.r.right() - c.r.width() * 0.22, at), QPointF(c.r.right() - 1, at));
        } else {
            p.drawLine(QPointF(at, c.r.top() + 1), QPointF(at, c.r.top() + c.r.height() * 0.22));
        }
    }
    const double w = std::max(2.0, (vertical ? c.r.width() : c.r.height()) * 0.12);
    const QRectF slot = vertical ? QRectF(c.r.center().x() - w / 2, inset, w, len - 2 * inset)
                                 : QRectF(inset, c.r.center().y() - w / 2, len - 2 * inset, w);
    p.setPen(QPen(c.color("edge"), 0.8));
    p.setBrush(c.color("slot"));
    p.drawRoundedRect(slot, w / 2, w / 2);
}

} // namespace ImageGen
