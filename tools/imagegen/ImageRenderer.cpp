#include "ImageRenderer.h"

#include "GifEncoder.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <algorithm>

#include <cmath>

namespace ImageGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Cell {
    const Manifest& m;
    const ImageEntry& e;
    int frame;
    int category;
    QRectF r; // the cell in frame coordinates (origin 0,0)
};

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QFont captionFont(const Manifest& m, const QString& kind, double pixelHeight) {
    QFont font(m.value(kind, "font").isEmpty() ? QStringLiteral("DejaVu Sans") : m.value(kind, "font"));
    font.setPixelSize(std::max(6, int(std::lround(pixelHeight))));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void drawCaption(QPainter& p, const Cell& c, const QColor& colour, double scale = 0.72) {
    if (c.e.caption.isEmpty())
        return;
    QFont font = captionFont(c.m, c.e.kind, c.r.height() * scale);
    // Shrink until the caption fits the width.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(c.e.caption) > c.r.width() - 2)
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(c.r, Qt::AlignCenter, c.e.caption);
}

// Angle of frame f, clockwise from 12 o'clock, -135 to +135 degrees.
double knobAngle(int frame, int frames) {
    return frames > 1 ? -135.0 + 270.0 * frame / (frames - 1) : -135.0;
}

void drawKnob(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const QPointF centre = c.r.center();
    const double radius = std::min(c.r.width(), c.r.height()) / 2.0;
    const double arcWidth = std::max(1.5, radius * 0.16);
    const QRectF arcRect(centre.x() - radius + arcWidth / 2, centre.y() - radius + arcWidth / 2,
                         2 * radius - arcWidth, 2 * radius - arcWidth);
    const double angle = knobAngle(c.frame, c.e.frames);
    // Qt arcs: 0 at 3 o'clock, counter-clockwise, 1/16 degree.
    auto qtAngle = [](double clockwiseFromTop) { return int(std::lround((90.0 - clockwiseFromTop) * 16)); };
    p.setPen(QPen(c.m.color(k, "track"), arcWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arcRect, qtAngle(-135), -270 * 16);
    if (angle > -135.0) {
        p.setPen(QPen(c.m.color(k, "arc", c.category), arcWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(arcRect, qtAngle(-135), -int(std::lround((angle + 135.0) * 16)));
    }
    const double bodyRadius = radius - arcWidth - std::max(0.5, radius * 0.06);
    QRadialGradient body(centre - QPointF(bodyRadius * 0.35, bodyRadius * 0.45), bodyRadius * 1.4);
    body.setColorAt(0, c.m.color(k, "highlight"));
    body.setColorAt(0.55, c.m.color(k, "body"));
    body.setColorAt(1, c.m.color(k, "rim"));
    p.setPen(QPen(c.m.color(k, "rim"), 0.8));
    p.setBrush(body);
    p.drawEllipse(centre, bodyRadius, bodyRadius);
    const double a = angle * kPi / 180.0;
    const QPointF dir(std::sin(a), -std::cos(a));
    p.setPen(QPen(c.m.color(k, "pointer"), std::max(1.2, radius * 0.14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + dir * bodyRadius * 0.25, centre + dir * bodyRadius * 0.92);
}

// Switch frames: 0 on (lit), 1 off, 2 pressed, 3 and later disabled.
void drawSwitch(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const int state = c.e.frames == 1 ? 1 : std::min(c.frame, 3);
    const QRectF face = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double round = std::min(face.height(), face.width()) * 0.22;
    const QColor lit = c.m.color(k, "on", c.category);
    QColor top, bottom, text;
    switch (state) {
    case 0:
        top = lit.lighter(125);
        bottom = lit.darker(115);
        text = c.m.color(k, "texton");
        break;
    case 2:
        top = lit.darker(160);
        bottom = lit.darker(125);
        text = c.m.color(k, "texton");
        break;
    case 3:
        top = bottom = c.m.color(k, "disabled");
        text = c.m.color(k, "textdisabled");
        break;
    default:
        top = c.m.color(k, "off").lighter(120);
        bottom = c.m.color(k, "off");
        text = c.m.color(k, "textoff");
        break;
    }
    if (state == 0) {
        // The glow: a soft halo of the lit colour around the face.
        QColor glow = lit;
        glow.setAlpha(110);
        p.setPen(QPen(glow, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face, round + 1, round + 1);
    }
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(state == 0 ? lit.lighter(150) : c.m.color(k, "edge"), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(face.adjusted(state == 0 ? 0.8 : 0, state == 0 ? 0.8 : 0, state == 0 ? -0.8 : 0,
                                    state == 0 ? -0.8 : 0),
                      round, round);
    drawCaption(p, c, text);
}

// Lamp frames: 0 dark, 1 lit, more frames brighter steps.
void drawLamp(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const double t = c.e.frames > 1 ? double(c.frame) / (c.e.frames - 1) : 1.0;
    const QColor colour = mix(c.m.color(k, "off", c.category), c.m.color(k, "on", c.category), t);
    const QPointF centre = c.r.center();
    const double radius = std::min(c.r.width(), c.r.height()) / 2.0 - 0.8;
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    g.setColorAt(0, colour.lighter(100 + int(60 * t)));
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(c.m.color(k, "edge"), 0.8));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    drawCaption(p, c, c.m.color(k, "text"), 0.6);
}

// Fader cap: frame 0 normal, the last frame (of two or more) disabled, the ones between pressed.
void drawThumb(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    const bool disabled = c.e.frames > 1 && c.frame == c.e.frames - 1;
    const bool pressed = !disabled && c.frame > 0;
    const QRectF cap = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor body = c.m.color(k, "body", c.category);
    if (disabled)
        body = c.m.color(k, "disabled");
    else if (pressed)
        body = body.lighter(118);
    QLinearGradient g(cap.topLeft(), cap.bottomLeft());
    g.setColorAt(0, body.lighter(135));
    g.setColorAt(0.45, body);
    g.setColorAt(0.55, body.darker(120));
    g.setColorAt(1, body.darker(150));
    p.setPen(QPen(c.m.color(k, "edge"), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(cap, std::min(2.0, cap.width() / 4), std::min(2.0, cap.height() / 4));
    // Grip grooves and the centre line.
    const bool vertical = c.r.height() >= c.r.width() || c.r.height() > 12;
    p.setPen(QPen(body.darker(170), 0.7));
    for (int i = 1; i <= 2; ++i) {
        const double off = (vertical ? c.r.height() : c.r.width()) * 0.16 * i;
        if (vertical) {
            p.drawLine(QPointF(cap.left() + 1.5, c.r.center().y() - off),
                       QPointF(cap.right() - 1.5, c.r.center().y() - off));
            p.drawLine(QPointF(cap.left() + 1.5, c.r.center().y() + off),
                       QPointF(cap.right() - 1.5, c.r.center().y() + off));
        }
    }
    p.setPen(QPen(disabled ? c.m.color(k, "disabledline") : c.m.color(k, "line", c.category),
                  vertical ? 1.4 : 1.2));
    if (vertical)
        p.drawLine(QPointF(cap.left() + 0.5, c.r.center().y()), QPointF(cap.right() - 0.5, c.r.center().y()));
    else
        p.drawLine(QPointF(c.r.center().x(), cap.top() + 0.5), QPointF(c.r.center().x(), cap.bottom() - 0.5));
}

// Meter frame f lights f of (frames - 1) segments, green, then yellow, then red.
void drawMeter(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const bool vertical = c.r.height() >= c.r.width();
    const int segments = std::max(1, c.e.frames - 1);
    const double length = vertical ? c.r.height() : c.r.width();
    const double step = length / segments;
    const double gap = step >= 3 ? 1.0 : 0.0;
    for (int s = 0; s < segments; ++s) {
        const double pos = double(s) / segments;
        QColor colour = pos >= 0.85   ? c.m.color(k, "red")
                        : pos >= 0.65 ? c.m.color(k, "yellow")
                                      : c.m.color(k, "green");
        if (s >= c.frame)
            colour = mix(c.m.color(k, "panel"), colour, 0.22);
        QRectF seg =
            vertical
                ? QRectF(c.r.left() + 1, c.r.bottom() - (s + 1) * step + gap / 2, c.r.width() - 2, step - gap)
                : QRectF(c.r.left() + s * step + gap / 2, c.r.top() + 1, step - gap, c.r.height() - 2);
        p.fillRect(seg, colour);
    }
}

void drawCaptionImage(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const QColor text = c.frame == 0 ? c.m.color(k, "text", c.category) : c.m.color(k, "dim");
    drawCaption(p, c, text, 0.75);
}

void drawBackground(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    QColor base = c.m.color(k, "panel", c.category);
    base = base.lighter(100 + 12 * c.frame);
    QLinearGradient g(c.r.topLeft(), c.r.bottomLeft());
    g.setColorAt(0, base.lighter(112));
    g.setColorAt(1, base.darker(108));
    p.fillRect(c.r, g);
    p.setPen(QPen(c.m.color(k, "edge"), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(c.m.color(k, "bevel"), 1));
    p.drawLine(QPointF(c.r.left() + 1, c.r.top() + 1.5), QPointF(c.r.right() - 1, c.r.top() + 1.5));
    drawCaption(p, c, c.m.color(k, "text"), 0.5);
}

// Animation step: two tape reels turning by one step per frame, the tape running between them.
void drawAnim(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel", c.category));
    const double radius = c.r.height() * 0.44;
    const QPointF centres[] = {QPointF(c.r.width() * 0.3, c.r.center().y()),
                               QPointF(c.r.width() * 0.7, c.r.center().y())};
    p.setPen(QPen(c.m.color(k, "tape", c.category), 2));
    p.drawLine(centres[0] + QPointF(0, radius), centres[1] + QPointF(0, radius));
    const double turn = 120.0 * c.frame / std::max(1, c.e.frames);
    for (const QPointF& centre : centres) {
        p.setPen(QPen(c.m.color(k, "edge"), 1));
        p.setBrush(c.m.color(k, "reel", c.category));
        p.drawEllipse(centre, radius, radius);
        p.setBrush(c.m.color(k, "hub"));
        p.drawEllipse(centre, radius * 0.3, radius * 0.3);
        p.save();
        p.translate(centre);
        p.rotate(turn);
        p.setPen(QPen(c.m.color(k, "spoke"), 2));
        for (int s = 0; s < 3; ++s) {
            p.drawLine(QPointF(0, radius * 0.3), QPointF(0, radius * 0.9));
            p.rotate(120);
        }
        p.restore();
    }
}

// Fader track: a slot along the long side with scale ticks.
void drawTrack(QPainter& p, const Cell& c) {
    const QString k = c.e.kind;
    p.fillRect(c.r, c.m.color(k, "panel"));
    const bool vertical = c.r.height() >= c.r.width();
    const double len = vertical ? c.r.height() : c.r.width();
    const double inset = len * 0.06;
    p.setPen(QPen(c.m.color(k, "tick"), 1));
    for (int i = 0; i <= 10; ++i) {
        const double at = inset + (len - 2 * inset) * i / 10.0;
        if (vertical) {
            p.drawLine(QPointF(c.r.left() + 1, at), QPointF(c.r.left() + c.r.width() * 0.22, at));
            p.drawLine(QPointF(c.r.right() - c.r.width() * 0.22, at), QPointF(c.r.right() - 1, at));
        } else {
            p.drawLine(QPointF(at, c.r.top() + 1), QPointF(at, c.r.top() + c.r.height() * 0.22));
        }
    }
    const double w = std::max(2.0, (vertical ? c.r.width() : c.r.height()) * 0.12);
    const QRectF slot = vertical ? QRectF(c.r.center().x() - w / 2, inset, w, len - 2 * inset)
                                 : QRectF(inset, c.r.center().y() - w / 2, len - 2 * inset, w);
    p.setPen(QPen(c.m.color(k, "edge"), 0.8));
    p.setBrush(c.m.color(k, "slot"));
    p.drawRoundedRect(slot, w / 2, w / 2);
}

} // namespace

QImage renderImage(const Manifest& manifest, const ImageEntry& entry) {
    QImage image(entry.imageSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int cat = 0; cat < entry.categories; ++cat)
        for (int f = 0; f < entry.frames; ++f) {
            const QPoint origin = entry.direction == Direction::Down
                                      ? QPoint(cat * entry.frame.width(), f * entry.frame.height())
                                      : QPoint(f * entry.frame.width(), cat * entry.frame.height());
            p.save();
            p.translate(origin);
            p.setClipRect(QRect(QPoint(0, 0), entry.frame));
            const Cell cell{manifest, entry, f, cat + entry.look, QRectF(QPointF(0, 0), QSizeF(entry.frame))};
            if (entry.kind == "knob")
                drawKnob(p, cell);
            else if (entry.kind == "switch")
                drawSwitch(p, cell);
            else if (entry.kind == "lamp")
                drawLamp(p, cell);
            else if (entry.kind == "thumb")
                drawThumb(p, cell);
            else if (entry.kind == "meter")
                drawMeter(p, cell);
            else if (entry.kind == "caption")
                drawCaptionImage(p, cell);
            else if (entry.kind == "background")
                drawBackground(p, cell);
            else if (entry.kind == "track")
                drawTrack(p, cell);
            else if (entry.kind == "anim")
                drawAnim(p, cell);
            p.restore();
        }
    p.end();
    return image;
}

// The time each step of an animation shows, in hundredths of a second.
constexpr int kAnimFrameCs = 8;

bool writeImages(const Manifest& manifest, const QString& folder, QString* error) {
    QVector<QImage> images;
    images.reserve(manifest.images.size());
    for (const ImageEntry& entry : manifest.images)
        images.append(renderImage(manifest, entry));
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: cannot be made").arg(folder);
        return false;
    }
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/img\">\n");
    for (int i = 0; i < images.size(); ++i) {
        const QString name = manifest.images.at(i).name;
        QSaveFile file(QDir(folder).filePath(name));
        bool written = file.open(QIODevice::WriteOnly);
        if (written && name.endsWith(QLatin1String(".gif"))) {
            const ImageEntry& e = manifest.images.at(i);
            QVector<QImage> frames;
            for (int f = 0; f < e.frames; ++f)
                frames.append(images.at(i).copy(0, f * e.frame.height(), e.frame.width(), e.frame.height()));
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
