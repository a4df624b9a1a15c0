// Fits a caption into a fixed box: the form's font where it fits, else the same face made smaller
// step by step. Fonts differ between desktops, so a caption that fits on one may not on another.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace FittedFont {

// The smallest size a caption is shrunk to, in pixels: below it the text is no longer readable.
constexpr int kMinimumPixels = 7;

// The font, or a smaller copy of it, in which the text's advance fits the room's width and the
// text's ink fits the room's height. Never below kMinimumPixels.
QFont fit(const QFont& font, const QString& text, const QSize& room);

// Draws the text in the painter's font and pen, centred in the box by its capitals rather than by
// the font's line box, whose ascent differs a lot between faces.
void drawCentred(QPainter& painter, const QRect& box, const QString& text);

} // namespace FittedFont
