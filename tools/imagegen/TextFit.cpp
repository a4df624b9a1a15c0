/*
 * Chooses a font size, a horizontal stretch and a line split for a caption, then paints it centred
 * in its box. drawText chains the two halves: fitText measures and returns a TextFit, and
 * drawFitted paints from it. Both take line spacing and block height from the same helpers, so a
 * change to either moves the measured and the painted text together.
 */
#include "TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

QFont fontOf(const QString& family, int pixel) {
    QFont font(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    font.setPixelSize(pixel);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

double lineStep(const QFont& font) {
    return std::ceil(font.pixelSize() * 0.95);
}

// Counts capital height only, so descenders of the last line are left out. Two lines at 10 px take
// the capital height plus a step of 10 (9.5 rounded up).
double blockHeight(const QFont& font, int lines) {
    return QFontMetricsF(font).capHeight() + (lines - 1) * lineStep(font);
}

double widest(const QFont& font, const QStringList& lines) {
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, QFontMetricsF(font).horizontalAdvance(line));
    return w;
}

// The largest size from start down to the minimum at which the lines fit; false if none does.
bool fitLines(const QString& family, const QStringList& lines, const QSizeF& box, int start, TextFit* out) {
    const double w = box.width() - 2;
    const double h = box.height() - (lines.size() > 1 ? 1 : 2);
    // A start below the minimum is raised to it, so at least one size is tried.
    for (int pixel = std::max(start, kMinPixelSize); pixel >= kMinPixelSize; --pixel) {
        const QFont font = fontOf(family, pixel);
        if (blockHeight(font, lines.size()) > h)
            continue;
        const double advance = widest(font, lines);
        // With 58 px of room, an advance of 70 gives a stretch of about 0.83 and is accepted; an
        // advance of 90 gives 0.64, below kMinStretch, so the next smaller size is tried.
        const double stretch = advance <= w ? 1.0 : w / advance;
        if (stretch < kMinStretch)
            continue;
        *out = {font, stretch, lines, true};
        return true;
    }
    return false;
}

// The split at a space that makes the wider of the two lines narrowest.
QStringList twoLines(const QString& family, const QString& text) {
    // Any one size serves here, since the widths are only compared with each other.
    const QFont font = fontOf(family, 10);
    QStringList best;
    double bestWidth = 1e9;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != ' ')
            continue;
        const QStringList lines{text.left(i).trimmed(), text.mid(i + 1).trimmed()};
        if (lines.at(0).isEmpty() || lines.at(1).isEmpty())
            continue;
        const double w = widest(font, lines);
        // On a tie the earlier split stays. The list is empty when no space has text on both
        // sides.
        if (w < bestWidth) {
            bestWidth = w;
            best = lines;
        }
    }
    return best;
}

} // namespace

TextFit fitText(const QString& family, const QString& text, const QSizeF& box, double startPixel,
                bool upward) {
    // Upward text is measured before it is turned, so the box's height becomes its line length.
    const QSizeF room = upward ? box.transposed() : box;
    const int start = int(std::lround(startPixel));
    TextFit one;
    if (text.contains('\n')) {
        if (fitLines(family, text.split('\n'), room, start, &one))
            return one;
    } else {
        const bool oneFits = fitLines(family, {text}, room, start, &one);
        const QStringList split = twoLines(family, text);
        TextFit two;
        if (!split.isEmpty() && fitLines(family, split, room, start, &two) &&
            (!oneFits || two.font.pixelSize() > one.font.pixelSize()))
            return two;
        if (oneFits)
            return one;
    }
    // Does not fit: drawn at the minimum, narrowed, so that the fault shows in the picture too.
    TextFit last{fontOf(family, kMinPixelSize), kMinStretch, text.split('\n'), false};
    return last;
}

void drawFitted(QPainter& p, const QRectF& box, const TextFit& fit, const QColor& colour, bool upward) {
    p.save();
    p.translate(box.center());
    if (upward)
        p.rotate(-90);
    // Scaling after the rotation narrows along the reading direction, whichever way the text runs.
    p.scale(fit.stretch, 1.0);
    p.setFont(fit.font);
    p.setPen(colour);
    const QFontMetricsF metrics(fit.font);
    const double block = blockHeight(fit.font, fit.lines.size());
    // Whole-pixel baselines keep the letters sharp at these small sizes.
    double baseline = std::round(-block / 2 + metrics.capHeight());
    for (const QString& line : fit.lines) {
        // The unstretched advance is right here, because the painter's scale narrows the offset
        // and the letters alike.
        p.drawText(QPointF(-metrics.horizontalAdvance(line) / 2, baseline), line);
        baseline += lineStep(fit.font);
    }
    p.restore();
}

bool drawText(QPainter& p, const QRectF& box, const QString& family, const QString& text, double startPixel,
              const QColor& colour, bool upward) {
    if (text.isEmpty())
        return true;
    const TextFit fit = fitText(family, text, box.size(), startPixel, upward);
    drawFitted(p, box, fit, colour, upward);
    return fit.fits;
}

} // namespace ImageGen
