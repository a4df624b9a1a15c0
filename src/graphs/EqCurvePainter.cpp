/*
 * Draws the filled area of an equaliser curve and then its line. fill does two jobs at once: it
 * paints the area column by column and collects the line pieces in mLines, so it has to run before
 * paint draws them. On a background of the blend size the area goes to an off-screen image first
 * and blend mixes that with the background; otherwise it is painted directly.
 */
#include "EqCurvePainter.h"

#include <QPainter>
#include <QPolygon>

const QColor EqCurvePainter::kFill(0, 122, 31);
const QColor EqCurvePainter::kLine(51, 204, 0);
const QColor EqCurvePainter::kHandle(0, 65, 16);

void EqCurvePainter::paint(QPainter& painter, const EqCurveGeometry& geometry, const std::int32_t* points,
                           const QPixmap& background) {
    const bool blended = background.width() == kBlendWidth && background.height() == kBlendHeight;
    if (blended) {
        if (mFillImage.isNull())
            mFillImage = QImage(kBlendWidth, kBlendHeight, QImage::Format_RGB32);
        // Black marks the pixels without fill, which blend skips, so what the previous paint left
        // has to be cleared.
        mFillImage.fill(Qt::black);
        QPainter fillPainter(&mFillImage);
        fill(fillPainter, geometry, points);
        // The painter must be finished before blend reads the pixels of the image.
        fillPainter.end();
        blend(painter, background);
    } else {
        fill(painter, geometry, points);
    }
    painter.setPen(kLine);
    painter.drawLines(mLines);
}

void EqCurvePainter::fill(QPainter& painter, const EqCurveGeometry& geometry, const std::int32_t* points) {
    const int n = geometry.points();
    const int zero = geometry.zeroY();
    painter.setPen(kFill);
    painter.setBrush(kFill);
    mLines.resize(0);
    mLines.reserve(EqCurveGeometry::kMaxPoints);
    QPolygon polygon(5);
    for (int j = 0; j < n; ++j) {
        // With no successor, the last point gets a piece of zero width at its own height.
        const bool lastPoint = j + 1 >= n;
        const int x0 = j + 1;
        const int x1 = lastPoint ? n : j + 2;
        const int y0 = geometry.curveY(points[j]);
        const int y1 = lastPoint ? y0 : geometry.curveY(points[j + 1]);
        polygon.setPoint(0, x0, zero);
        polygon.setPoint(1, x1, zero);
        polygon.setPoint(2, x1, y1);
        polygon.setPoint(3, x0, y0);
        polygon.setPoint(4, x0, y0);
        painter.drawConvexPolygon(polygon);
        mLines.append(QLine(x0, y0, x1, y1));
    }
}

void EqCurvePainter::blend(QPainter& painter, const QPixmap& background) {
    // The converted background is kept until a pixmap with another cache key arrives, which saves
    // a conversion at every paint.
    if (mBackgroundKey != background.cacheKey() || mBackgroundImage.isNull()) {
        mBackgroundImage = background.toImage().convertToFormat(QImage::Format_ARGB32);
        mBackgroundKey = background.cacheKey();
    }
    if (mBlended.isNull())
        mBlended = QImage(kBlendWidth, kBlendHeight, QImage::Format_ARGB32);
    // Only the filled pixels are drawn again: 0.6 of the fill over 0.4 of the background.
    mBlended.fill(Qt::transparent);
    for (int y = 0; y < kBlendHeight; ++y) {
        const auto* fillRow = reinterpret_cast<const QRgb*>(mFillImage.constScanLine(y));
        const auto* backRow = reinterpret_cast<const QRgb*>(mBackgroundImage.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mBlended.scanLine(y));
        for (int x = 0; x < kBlendWidth; ++x) {
            const QRgb f = fillRow[x];
            if ((f & 0xffffff) == 0)
                continue;
            const QRgb b = backRow[x];
            // Fractions are cut, so kFill over black gives (0, 73, 18).
            out[x] = qRgb(int(qRed(f) * 0.6 + qRed(b) * 0.4), int(qGreen(f) * 0.6 + qGreen(b) * 0.4),
                          int(qBlue(f) * 0.6 + qBlue(b) * 0.4));
        }
    }
    painter.drawImage(0, 0, mBlended);
}
