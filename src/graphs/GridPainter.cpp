/*
 * Paints the layers of a grid from the geometry in its private record: fills for disabled cells,
 * lines from each cell's right and bottom edge, and bars along a cursor's row or column. The
 * functions keep no state between calls, so the order in which the caller runs them decides what
 * lies on top.
 */
#include "GridPainter.h"

#include <QPainter>

namespace GridPainter {

void drawDisabledCells(QPainter& painter, const CGrid_PD& d) {
    for (const QRect& r : d.disabledPixelRects)
        painter.fillRect(r, CGrid_PD::s_brushDisabled);
}

void drawGridLines(QPainter& painter, const CGrid_PD& d, const QColor& colour, const QSize& size) {
    painter.setPen(colour);
    for (int i = 0; i < d.columns.size(); ++i) {
        const int right = d.cellRight(i);
        // A line grows away from the cell: thickness 3 at right edge 40 paints x 40, 41 and 42,
        // and thickness 0 paints nothing.
        for (int k = 0; k < d.columns[i].gridThickness; ++k)
            painter.drawLine(right + k, 0, right + k, size.height());
    }
    for (int j = 0; j < d.rows.size(); ++j) {
        const int bottom = d.cellBottom(j);
        for (int k = 0; k < d.rows[j].gridThickness; ++k)
            painter.drawLine(0, bottom + k, size.width(), bottom + k);
    }
}

void drawLineCursor(QPainter& painter, const CGrid_PD& d, const QColor& colour, int column, int row,
                    bool horizontal, bool vertical, bool fullCell, const QSize& size) {
    if (horizontal) {
        const int height = d.rows.value(row).cellSize;
        const int thickness = fullCell ? height : d.cursorThickness;
        // The bar is centred in the row: height 20 and thickness 4 start it 8 pixels below the
        // cell's top.
        painter.fillRect(0, d.cellTop(row) + (height - thickness) / 2, size.width(), thickness, colour);
    }
    if (vertical) {
        const int width = d.columns.value(column).cellSize;
        const int thickness = fullCell ? width : d.cursorThickness;
        painter.fillRect(d.cellLeft(column) + (width - thickness) / 2, 0, thickness, size.height(), colour);
    }
}

} // namespace GridPainter
