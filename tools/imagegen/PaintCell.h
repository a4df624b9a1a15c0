// One cell of a strip being painted (a frame of a category), with the colour helpers the
// painters of every kind share.
#pragma once

#include "ImageManifest.h"

#include <QColor>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace ImageGen {

struct PaintCell {
    const Manifest& m;
    const ImageEntry& e;
    int frame;
    int category;         // column of the kind's colour lists: the image's category plus its look
    int index;            // the image's own category, from 0
    QRectF r;             // the cell in frame coordinates (origin 0,0)
    QStringList* misfits; // captions that do not fit, for the error message

    const QString& kind() const { return e.kind; }
    QColor color(const QString& key) const { return m.color(e.kind, key, category); }
    // The style's colour, or fallback when the style does not give the key.
    QColor colorOr(const QString& key, const QColor& fallback) const;
    // The image's own lit colour (colour=) or the style's key.
    QColor lit(const QString& key) const { return m.litColor(e, key, index); }
    FrameState state() const { return e.stateOf(frame); }
    QString caption() const { return e.captionOf(frame, index); }
    QString family() const;

    // Draws text fitted into box; a caption that does not fit is noted in misfits.
    void text(QPainter& p, const QRectF& box, const QString& text, double startPixel, const QColor& colour,
              bool upward = false) const;
};

QColor mix(const QColor& a, const QColor& b, double t);

// The text colour that reads on a face of the given colour: dark on light faces, light on dark.
QColor readableOn(const QColor& face, const QColor& dark, const QColor& light);

} // namespace ImageGen
