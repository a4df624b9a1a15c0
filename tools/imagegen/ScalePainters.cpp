#include "ScalePainters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

// A mark's caption: its text without the sign of zero.
QString markCaption(const QString& mark) {
    return ScaleLayout::markValue(mark) == 0 ? QStringLiteral("0") : mark;
}

// A horizontal line through the middle of pixel row y.
void rowLine(QPainter& p, double x0, double x1, int y) {
    p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
}

void drawFaderTracks(QPainter& p, const PaintCell& c) {
    const ScaleLayout& s = c.e.scale;
    const QColor tick = c.colorOr("tick", QColor("#5d636d"));
    const QColor zero = c.colorOr("zero", QColor("#9aa1ab"));
    const QColor slot = c.colorOr("slot", QColor("#050607"));
    const double left = s.faderAt.x();
    const double right = s.faderAt.x() + (s.faders - 1) * s.faderPitch + s.faderSize.width();
    // A line across the row of faders per mark, the zero line brighter, the labels in the margins.
    for (const QString& mark : s.marks) {
        const double v = ScaleLayout::markValue(mark);
        const int y = s.faderY(v);
        p.setPen(QPen(v == 0 ? zero : tick, 1));
        rowLine(p, left - 3, right + 3, y);
        if (!ScaleLayout::markLabelled(mark))
            continue;
        const QRectF before(0, y - 5, left - 2, 11);
        const QRectF after(right + 2, y - 5, c.r.width() - right - 2, 11);
        for (const QRectF& box : {before, after})
            if (box.width() >= 6)
                c.text(p, box, markCaption(mark), 9, v == 0 ? zero : c.color("text"));
    }
    // The slot each cap runs in, from the top of its travel to the bottom.
    const int top = s.faderY(s.high) - 1;
    const int bottom = s.faderY(s.low) + 1;
    p.setPen(QPen(c.color("edge"), 1));
    p.setBrush(slot);
    for (int i = 0; i < s.faders; ++i) {
        const double centre = s.faderAt.x() + i * s.faderPitch + s.faderSize.width() / 2.0;
        p.drawRoundedRect(QRectF(centre - 1.5, top, 3, bottom - top + 1), 1, 1);
    }
}

// The values of a graph's marks left of the box where the graph widget sits, with a short tick.
void drawGraphLabels(QPainter& p, const PaintCell& c) {
    const ScaleLayout& s = c.e.scale;
    const QRect& box = s.graphBox;
    const QColor zero = c.colorOr("zero", QColor("#9aa1ab"));
    for (const QString& mark : s.marks) {
        if (!ScaleLayout::markLabelled(mark))
            continue;
        const double v = ScaleLayout::markValue(mark);
        const int y = box.y() + std::clamp(int(std::floor(s.graphY(v, box.height()))), 0, box.height() - 1);
        p.setPen(QPen(v == 0 ? zero : c.color("text"), 1));
        rowLine(p, box.x() - 4, box.x() - 1, y);
        c.text(p, QRectF(box.x() - 28, y - 5, 23, 11), markCaption(mark), 9, v == 0 ? zero : c.color("text"));
    }
}

void drawGraphGrid(QPainter& p, const PaintCell& c) {
    const ScaleLayout& s = c.e.scale;
    const QColor tick = c.colorOr("tick", QColor("#5d636d"));
    const QColor major = c.colorOr("major", tick.lighter(130));
    const QColor zero = c.colorOr("zero", QColor("#9aa1ab"));
    p.fillRect(c.r, c.colorOr("screen", QColor("#0c0e11")));
    const int h = int(c.r.height());
    for (int i = 0; i < s.columns; ++i) {
        const bool isMajor = s.majorEvery > 0 && i >= s.majorFirst && (i - s.majorFirst) % s.majorEvery == 0;
        const double x = std::clamp(std::floor(s.columnXOf(i)), 0.0, c.r.width() - 1) + 0.5;
        p.setPen(QPen(isMajor ? major : tick.darker(150), 1));
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    for (const QString& mark : s.marks) {
        const double v = ScaleLayout::markValue(mark);
        const int y = std::clamp(int(std::floor(s.graphY(v, h))), 0, h - 1);
        p.setPen(QPen(v == 0 ? zero : tick, 1));
        rowLine(p, 0, c.r.width(), y);
        if (!ScaleLayout::markLabelled(mark))
            continue;
        // The value just above its line (below it at the top edge), at the graph's left.
        const QRectF box = y >= 9 ? QRectF(2, y - 9, 18, 9) : QRectF(2, y + 1, 18, 9);
        c.text(p, box, markCaption(mark) + (v == 0 ? QStringLiteral(" dB") : QString()), 8,
               v == 0 ? zero : c.color("text"));
    }
    p.setPen(QPen(c.color("edge"), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void drawScale(QPainter& p, const PaintCell& c) {
    if (c.e.scale.faders > 0)
        drawFaderTracks(p, c);
    else if (!c.e.scale.graphBox.isNull())
        drawGraphLabels(p, c);
    else if (c.e.scale.graphScale > 0 || c.e.scale.columns > 0)
        drawGraphGrid(p, c);
}

} // namespace ImageGen
