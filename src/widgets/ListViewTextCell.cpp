/*
 * Paints the background first and the text over it, both in the colours of the selection state.
 */
#include "ListViewTextCell.h"

#include <QPainter>

ListView::TextCell::TextCell(const QString& text, int alignment, const QFont& font,
                             const TextCellPalette& palette)
    : mText(text), mAlignment(alignment), mFont(font), mPalette(palette) {}

void ListView::TextCell::paint(QPainter& painter, const QRect& rect, bool selected) {
    painter.fillRect(rect, mPalette.bgColor(selected));
    painter.setPen(mPalette.textColor(selected));
    painter.setFont(mFont);
    // Keeps the text 2 pixels off each edge: a 100 by 20 cell leaves 96 by 16.
    painter.drawText(rect.adjusted(2, 2, -2, -2), mAlignment, mText);
}
