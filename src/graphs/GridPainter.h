// The assignment grid's painting steps over its private record: the disabled cells, the cursor
// bars, the grid lines and the balls of the filled cells.
#pragma once

#include "CGrid_PD.h"

#include <QColor>
#include <QSize>

#include <functional>

class QPainter;

namespace GridPainter {

void drawDisabledCells(QPainter& painter, const CGrid_PD& d);
void drawGridLines(QPainter& painter, const CGrid_PD& d, const QColor& colour, const QSize& size);
void drawLineCursor(QPainter& painter, const CGrid_PD& d, const QColor& colour, int column, int row,
                    bool horizontal, bool vertical, bool fullCell, const QSize& size);
// The ball in every enabled cell that filled(column, row) answers true for.
void drawBalls(QPainter& painter, const CGrid_PD& d, const std::function<bool(int, int)>& filled);

} // namespace GridPainter
