/*
 * Measures text with font metrics to pick a size that fits a box and to centre a line in it.
 */
#include "FittedFont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace FittedFont {

namespace {

bool fits(const QFont& font, const QString& text, const QSize& room) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() &&
           metrics.tightBoundingRect(text).height() <= room.height();
}

} // namespace

QFont fit(const QFont& font, const QString& text, const QSize& room) {
    if (text.isEmpty() || fits(font, text, room))
        return font;
    // Work in pixels: point sizes turn into pixels differently on each screen.
    QFont smaller = font;
    // QFontInfo gives the size in use even for a font set in points; from 12 pixels the loop tries
    // 11 down to 7.
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= kMinimumPixels; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller, text, room))
            return smaller;
    }
    smaller.setPixelSize(kMinimumPixels);
    return smaller;
}

void drawCentred(QPainter& painter, const QRect& box, const QString& text) {
    const QFontMetrics metrics(painter.font());
    const int x = box.left() + (box.width() - metrics.horizontalAdvance(text)) / 2;
    // In a box from 0 to 20 with capitals 10 high the baseline is 15, leaving 5 above and below.
    const int baseline = box.top() + (box.height() + metrics.capHeight()) / 2;
    painter.drawText(QPoint(x, baseline), text);
}

} // namespace FittedFont
