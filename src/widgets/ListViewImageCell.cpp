/*
 * Draws the picture stretched to the cell, without keeping its proportions.
 */
#include "ListViewImageCell.h"

#include <QPainter>

void ListView::ImageCell::paint(QPainter& painter, const QRect& rect, bool) {
    if (!mPixmap.isNull())
        painter.drawPixmap(rect, mPixmap);
}
