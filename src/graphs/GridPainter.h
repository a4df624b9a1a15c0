// The assignment grid's painting steps over its private record: the disabled cells, the cursor
// bars, the grid lines and the balls of the filled cells.
#pragma once

#include "CGrid_PD.h"

#include <QColor>
#include <QSize>

#include <QPainter>

namespace GridPainter {

void drawDisabledCells(QPainter& painter, const CGrid_PD& d);
void drawGridLines(QPainter& painter, const CGrid_PD& d, const QColor& colour, const QSize& size);
void drawLineCursor(QPainter& painter, const CGrid_PD& d, const QColor& colour, int column, int row,
                    bool horizontal, bool vertical, bool fullCell, const QSize& size);
// The ball in every enabled cell that filled(column, row) answers true for.
template <class Filled> void drawBalls(QPainter& painter, const CGrid_PD& d, const Filled& filled) {
    const QPixmap& ball = d.ballImg;
    for (int i = 0; i < d.columns.size(); ++i) {
        const int left = d.cellLeft(i);
        for (int j = 0; j < d.rows.size(); ++j) {
            if (d.cellDisabled(i, j) || !filled(i, j))
                continue;
            const int x = (2 * left + d.columns[i].cellSize) / 2 - ball.width() / 2;
            const int y = (2 * d.cellTop(j) + d.rows[j].cellSize) / 2 - ball.height() / 2;
            painter.drawPixmap(x, y, ball);
        }
    }
}

} // namespace GridPainter
