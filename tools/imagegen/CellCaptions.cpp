#include "CellCaptions.h"

#include "TextFit.h"

#include <QPainter>

#include <algorithm>

namespace ImageGen {

namespace {

bool isLit(const CellLayout& cells, int cell, int frame, int category) {
    switch (cells.light) {
    case CellLight::Category: {
        // Empty labels are gaps: category n lights the n-th cell that has a label.
        if (cells.labels.at(cell).isEmpty())
            return false;
        int labelled = 0;
        for (int k = 0; k < cell; ++k)
            labelled += cells.labels.at(k).isEmpty() ? 0 : 1;
        return labelled == category;
    }
    case CellLight::All:
        return true;
    case CellLight::Frame:
        return cell == frame - 1;
    case CellLight::Next:
        return frame > 0 && cell == frame;
    case CellLight::None:
        break;
    }
    return false;
}

// The rectangle from position a to b along the cells, across the given span.
QRectF along(const CellLayout& cells, double a, double b, double spanFrom, double spanTo) {
    return cells.direction == Direction::Across ? QRectF(a, spanFrom, b - a, spanTo - spanFrom)
                                                : QRectF(spanFrom, a, spanTo - spanFrom, b - a);
}

// The cell of label i along the row or column, across the span after the group band.
QRectF cellRoom(const PaintCell& c, int i) {
    const CellLayout& cells = c.e.cells;
    const bool across = cells.direction == Direction::Across;
    const int start = cells.cellStart(i);
    const int length = across ? c.r.width() : c.r.height();
    const int end = std::min(start + cells.pitch(i), length + 1);
    const QRectF box = along(cells, start, end, cells.band, across ? c.r.height() : c.r.width());
    return box.adjusted(0, 0, across ? -1 : 0, across ? 0 : -1);
}

// The largest size every label fits at, for a row whose labels read as one scale.
double commonStart(const PaintCell& c, double start) {
    const CellLayout& cells = c.e.cells;
    double common = start;
    for (int i = 0; i < cells.labels.size(); ++i) {
        const TextFit fit =
            fitText(c.family(), cells.labels.at(i), cellRoom(c, i).size(), start, cells.upward);
        if (fit.fits)
            common = std::min(common, double(fit.font.pixelSize()));
    }
    return common;
}

} // namespace

void drawCells(QPainter& p, const PaintCell& c) {
    const CellLayout& cells = c.e.cells;
    const bool across = cells.direction == Direction::Across;
    const double span = across ? c.r.height() : c.r.width();
    const QColor text = c.color("text"); // colour= is the lit cells' colour
    const QColor lit = c.lit("lit");
    const QColor litText = readableOn(lit, QColor("#101214"), QColor("#f4f6f8"));
    const QColor grid = c.colorOr("grid", QColor("#3a3e46"));
    double common = 0;
    if (cells.sameSize && !cells.labels.isEmpty()) {
        const QRectF first = cellRoom(c, 0);
        common = commonStart(c, std::min(11.0, (cells.upward ? first.width() : first.height()) * 0.75));
    }
    for (int i = 0; i < cells.labels.size(); ++i) {
        const int start = cells.cellStart(i);
        // A last cell cut at the frame's edge keeps its caption centred in what is left of it.
        const int length = across ? c.r.width() : c.r.height();
        const int end = std::min(start + cells.pitch(i), length + 1);
        const QRectF box = along(cells, start, end, cells.band, span);
        const bool on = isLit(cells, i, c.frame, c.index);
        if (on)
            p.fillRect(box.adjusted(0, 0, across ? -1 : 0, across ? 0 : -1), lit);
        p.setPen(QPen(grid, 1));
        if (across)
            p.drawLine(QPointF(box.right() - 0.5, box.top()), QPointF(box.right() - 0.5, box.bottom()));
        else
            p.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));
        const QRectF room = box.adjusted(0, 0, across ? -1 : 0, across ? 0 : -1);
        const double thickness = cells.upward ? room.width() : room.height();
        c.text(p, room, cells.labels.at(i), common > 0 ? common : std::min(11.0, thickness * 0.75),
               on ? litText : text, cells.upward);
    }
    if (cells.groups.isEmpty())
        return;
    int first = 0;
    p.setPen(QPen(grid, 1));
    if (across)
        p.drawLine(QPointF(0, cells.band - 0.5), QPointF(c.r.width(), cells.band - 0.5));
    else
        p.drawLine(QPointF(cells.band - 0.5, 0), QPointF(cells.band - 0.5, c.r.height()));
    for (const CellGroup& g : cells.groups) {
        const int a = cells.cellStart(first);
        const int b = cells.cellStart(first + g.cells);
        first += g.cells;
        const QRectF box = along(cells, a, b, 0, cells.band - 1);
        p.setPen(QPen(grid, 1));
        if (across)
            p.drawLine(QPointF(b - 0.5, 0), QPointF(b - 0.5, cells.band));
        else
            p.drawLine(QPointF(0, b - 0.5), QPointF(cells.band, b - 0.5));
        // A group caption in a column band reads upwards when the band is narrower than the group.
        const bool upward = !across && box.height() > box.width();
        const double thickness = upward ? box.width() : box.height();
        c.text(p, box, g.caption, std::min(11.0, thickness * 0.75), text, upward);
    }
}

} // namespace ImageGen
