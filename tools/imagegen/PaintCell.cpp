/*
 * Colour, font and caption helpers behind the cell painters. Values given by the image or style
 * come first, with a fallback where there is none, and captions that fail to fit are collected
 * instead of stopping the painting.
 */
#include "PaintCell.h"

#include "TextFit.h"

#include <algorithm>

namespace ImageGen {

QColor PaintCell::colorOr(const QString& key, const QColor& fallback) const {
    return m.value(e.kind, key).isEmpty() ? fallback : color(key);
}

QString PaintCell::family() const {
    return e.font.isEmpty() ? m.value(e.kind, QStringLiteral("font")) : e.font;
}

void PaintCell::text(QPainter& p, const QRectF& box, const QString& text, double startPixel,
                     const QColor& colour, bool upward) const {
    // A family of buttons whose captions must read alike shares one largest size.
    const double start = e.textSize > 0 ? std::min(startPixel, double(e.textSize)) : startPixel;
    // The misfit list may be null, and then nothing is noted. Upward text swaps the sides, so a 12
    // by 60 box is reported as 60x12, along the reading direction.
    if (!drawText(p, box, family(), text, start, colour, upward) && misfits)
        misfits->append(QStringLiteral("\"%1\" in %2x%3")
                            .arg(QString(text).replace('\n', QStringLiteral("\\n")))
                            .arg(upward ? box.height() : box.width())
                            .arg(upward ? box.width() : box.height()));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // t runs from 0, which gives a, to 1, which gives b; alpha is blended too.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor readableOn(const QColor& face, const QColor& dark, const QColor& light) {
    // Green weighs most: pure green gives 0.7152 and takes the dark text, pure red 0.2126 and
    // takes the light.
    const double luminance = 0.2126 * face.redF() + 0.7152 * face.greenF() + 0.0722 * face.blueF();
    return luminance > 0.42 ? dark : light;
}

} // namespace ImageGen
