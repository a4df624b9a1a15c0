// Image strips: frames stacked vertically, image categories side by side.
#pragma once

#include <QImage>
#include <QPixmap>

class QPainter;
class QPoint;
class QSize;
class QString;

namespace NS_Utilities {

// Draws the frame in column cell.x and row cell.y of a strip cut into grid.width columns and
// grid.height rows, unscaled, at *position (or 0,0). Nothing for a null strip, an empty grid or
// a row outside the strip.
void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& strip, const QSize& grid,
                       const QPoint* position);

// The disabled look: every pixel an opaque grey (56 R + 33 G + 11 B) / 100, at least 50.
QImage applyGreyTransformation(const QPixmap& pixmap);

// The image of that name (compiled-in tree or file), else the file images/<name> in the
// program's folder; null when both fail.
QPixmap loadPixmap(const QString& name);

} // namespace NS_Utilities
