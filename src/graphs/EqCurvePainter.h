// Draws a computed equaliser curve: the area between the 0 dB line and the curve, blended into the
// selected-channel background where the graph sits on it, then the curve line. Its scratch images
// and line list are allocated once and reused by every paint.
#pragma once

#include "EqCurveGeometry.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QVector>

#include <cstdint>

class QPainter;

class EqCurvePainter {
public:
    static const QColor kFill;
    static const QColor kLine;
    static const QColor kHandle;
    // The background on which the fill is blended in rather than painted over.
    static constexpr int kBlendWidth = 192;
    static constexpr int kBlendHeight = 178;

    // Paints points[0 .. geometry.points() - 1] over the background already drawn.
    void paint(QPainter& painter, const EqCurveGeometry& geometry, const std::int32_t* points,
               const QPixmap& background);

private:
    void fill(QPainter& painter, const EqCurveGeometry& geometry, const std::int32_t* points);
    void blend(QPainter& painter, const QPixmap& background);

    QVector<QLine> mLines;
    QImage mFillImage;
    QImage mBackgroundImage;
    qint64 mBackgroundKey = 0;
    QImage mBlended;
};
