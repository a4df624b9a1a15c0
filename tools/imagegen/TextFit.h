// Fitting a caption into a box: the largest pixel size from a starting size down to a readable
// minimum, narrowing the letters (not below kMinStretch) before making them smaller, on one line
// or, where a space allows and it reads larger, on two. Buttons of one family share a height, so
// a long caption is narrowed rather than drawn smaller than its neighbours.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace ImageGen {

constexpr int kMinPixelSize = 7;
constexpr double kMinStretch = 0.72;

struct TextFit {
    QFont font;
    double stretch = 1.0; // horizontal scale of the letters
    QStringList lines;
    bool fits = false;
};

// A "\n" in text breaks the line where the manifest says so; upward text reads bottom to top.
TextFit fitText(const QString& family, const QString& text, const QSizeF& box, double startPixel,
                bool upward = false);

void drawFitted(QPainter& p, const QRectF& box, const TextFit& fit, const QColor& colour,
                bool upward = false);

// Fits and draws; false when the caption does not fit at the minimum size (it is drawn anyway).
bool drawText(QPainter& p, const QRectF& box, const QString& family, const QString& text, double startPixel,
              const QColor& colour, bool upward = false);

} // namespace ImageGen
