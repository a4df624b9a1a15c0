/*
 * Paints strips from manifest entries and writes them out as image files with a Qt resource list.
 * renderImage walks the categories and frames, moves the painter to each cell and lets drawCell
 * pick the painter function for the kind. Captions that do not fit are gathered in one list across
 * the cells and come back as an error text. writeImages keeps the rendered strips in memory until
 * all have passed, then writes them in manifest order and the list last.
 */
#include "ImageRenderer.h"

#include "ControlPainters.h"
#include "GifEncoder.h"
#include "MeterPainter.h"
#include "PanelPainters.h"
#include "TextFit.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>

namespace ImageGen {

namespace {

// The placed texts come after the kind's own drawing so that they lie on top of it.
void drawCell(QPainter& p, const PaintCell& cell) {
    const QString& kind = cell.kind();
    if (kind == "knob")
        drawKnob(p, cell);
    else if (kind == "switch")
        drawSwitch(p, cell);
    else if (kind == "lamp")
        drawLamp(p, cell);
    else if (kind == "thumb")
        drawThumb(p, cell);
    else if (kind == "meter")
        drawMeter(p, cell);
    else if (kind == "caption")
        drawCaptionImage(p, cell);
    else if (kind == "background")
        drawBackground(p, cell);
    else if (kind == "track")
        drawTrack(p, cell);
    else if (kind == "anim")
        drawAnim(p, cell);
    if (kind != "switch") // a switch colours its placed captions by state
        drawPlacedTexts(p, cell);
}

} // namespace

QImage renderImage(const Manifest& manifest, const ImageEntry& entry, QString* error) {
    QImage image(entry.imageSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and whatever the painters leave untouched must be
    // clear.
    image.fill(Qt::transparent);
    QStringList misfits;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int cat = 0; cat < entry.categories; ++cat)
        for (int f = 0; f < entry.frames; ++f) {
            // For 20x30 frames, frame 2 of category 1 starts at (20, 60) when frames run down and
            // at (40, 30) when they run across.
            const QPoint origin = entry.direction == Direction::Down
                                      ? QPoint(cat * entry.frame.width(), f * entry.frame.height())
                                      : QPoint(f * entry.frame.width(), cat * entry.frame.height());
            // Saving and restoring undoes the shift and the clip; without it each cell would be
            // placed relative to the one before.
            p.save();
            p.translate(origin);
            // Set after the shift, so the clip is in frame coordinates and keeps a painter from
            // spilling into neighbouring cells.
            p.setClipRect(QRect(QPoint(0, 0), entry.frame));
            const PaintCell cell{manifest,         entry, f,
                                 cat + entry.look, cat,   QRectF(QPointF(0, 0), QSizeF(entry.frame)),
                                 &misfits};
            drawCell(p, cell);
            p.restore();
        }
    p.end();
    // The same caption often fails in several frames; one mention is enough, and only the first
    // misfit is reported.
    misfits.removeDuplicates();
    if (error)
        *error = misfits.isEmpty() ? QString()
                                   : QStringLiteral("%1:%2: %3 does not fit at %4 pixels")
                                         .arg(manifest.file)
                                         .arg(entry.line)
                                         .arg(misfits.first())
                                         .arg(kMinPixelSize);
    return image;
}

// The time each step of an animation shows, in hundredths of a second.
constexpr int kAnimFrameCs = 8;

// A failure while writing leaves the files already committed in the folder, but img.qrc is then
// not rewritten.
bool writeImages(const Manifest& manifest, const QString& folder, QString* error) {
    QVector<QImage> images;
    images.reserve(manifest.images.size());
    for (const ImageEntry& entry : manifest.images) {
        QString misfit;
        images.append(renderImage(manifest, entry, &misfit));
        if (!misfit.isEmpty()) {
            if (error)
                *error = misfit;
            return false;
        }
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: cannot be made").arg(folder);
        return false;
    }
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/img\">\n");
    for (int i = 0; i < images.size(); ++i) {
        const QString name = manifest.images.at(i).name;
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
        // write leaves an earlier image whole.
        QSaveFile file(QDir(folder).filePath(name));
        bool written = file.open(QIODevice::WriteOnly);
        if (written && name.endsWith(QLatin1String(".gif"))) {
            const ImageEntry& e = manifest.images.at(i);
            QVector<QImage> frames;
            // Cuts the strip back into frames at x 0, going down; checkEntry guarantees this
            // layout by allowing an anim image one category and the direction down.
            for (int f = 0; f < e.frames; ++f)
                frames.append(images.at(i).copy(0, f * e.frame.height(), e.frame.width(), e.frame.height()));
            // No reason is asked for: an empty result counts as a failed write below.
            const QByteArray gif = encodeGif(frames, kAnimFrameCs, nullptr);
            written = !gif.isEmpty() && file.write(gif) == gif.size();
        } else if (written) {
            written = images.at(i).save(&file, "PNG");
        }
        if (!written || !file.commit()) {
            if (error)
                *error = QStringLiteral("%1: cannot be written").arg(file.fileName());
            return false;
        }
        qrc += QStringLiteral("  <file>%1</file>\n").arg(name);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QSaveFile list(QDir(folder).filePath(QStringLiteral("img.qrc")));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot be written").arg(list.fileName());
        return false;
    }
    return true;
}

} // namespace ImageGen
