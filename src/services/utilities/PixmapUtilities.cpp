/*
 * Cuts single frames out of strip images, turns pictures grey and finds images by name; the
 * functions share no state and need no order of calls.
 */
#include "PixmapUtilities.h"

#include "PlatformUi.h"

#include <QDir>
#include <QPainter>

namespace NS_Utilities {

void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& strip, const QSize& grid,
                       const QPoint* position) {
    const int columns = grid.width();
    const int rows = grid.height();
    // The grid counts are divisors below, so zero must be turned away before the frame size is
    // worked out.
    if (strip.isNull() || columns <= 0 || rows <= 0 || cell.y() < 0 || cell.y() >= rows)
        return;
    // Whole-number division drops a remainder: a strip 100 pixels wide in 3 columns gives frames
    // of 33, leaving the last pixel column outside the grid.
    const int width = strip.width() / columns;
    const int height = strip.height() / rows;
    const QRect source(cell.x() * width, cell.y() * height, width, height);
    painter.drawPixmap(position ? *position : QPoint(0, 0), strip, source);
}

QImage applyGreyTransformation(const QPixmap& pixmap) {
    // Work on 32-bit pixels whatever depth the pixmap has, so every pixel is read as a colour.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // The weights add up to 100, so white stays 255; pure blue gives 2805 / 100 = 28,
            // which the floor lifts to 50.
            int grey = (56 * qRed(pixel) + 33 * qGreen(pixel) + 11 * qBlue(pixel)) / 100;
            if (grey < 50)
                grey = 50;
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel)); // transparent stays transparent
        }
    }
    return image;
}

QPixmap loadPixmap(const QString& name) {
    QPixmap pixmap(name);
    if (!pixmap.isNull())
        return pixmap;
    // An absolute name passes through absoluteFilePath unchanged, so the second try then looks at
    // the same path again.
    const QDir images(QDir(PlatformUi::current().programFolder()).absoluteFilePath(QStringLiteral("images")));
    return QPixmap(images.absoluteFilePath(name));
}

} // namespace NS_Utilities
