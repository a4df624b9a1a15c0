// What a sound engineer reads on a graphic equaliser's face, checked on the windows as built with
// their images: a track and the dB scale behind every fader, the band frequency under every
// fader, each readout centred under its fader with the gain's text, and faders that go up when
// dragged or wheeled up.
#pragma once

#include "CFader.h"
#include "CLabelDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace geqface {

constexpr int kBands = 31;

inline int lightness(QColor c) {
    return (c.red() * 2126 + c.green() * 7152 + c.blue() * 722) / 10000;
}

// Horizontal centre of a widget in the coordinates of an ancestor.
inline double centreX(const QWidget* w, const QWidget* in) {
    return w->mapTo(in, QPoint(0, 0)).x() + w->width() / 2.0;
}

// The text a gain in tenths of a dB reads in the readouts: "+9.0", "0.0", "-13.0".
inline QString gainText(int tenths) {
    return tenths == 0 ? QStringLiteral("0.0") : QString::asprintf("%+.1f", tenths / 10.0);
}

// Drags a fader's cap by dy pixels (negative: up), as the mouse does.
inline void dragCap(CFader* f, int dy) {
    const QPoint at = f->sliderRect().center();
    QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, at);
    for (const QPoint to : {at + QPoint(0, dy / 2), at + QPoint(0, dy)}) {
        QMouseEvent move(QEvent::MouseMove, to, f->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(f, &move);
    }
    QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, dy));
}

// Turns the wheel over a fader by notches (positive: away from the user, up).
inline void wheel(CFader* f, int notches) {
    const QPointF at = QRectF(f->rect()).center();
    QWheelEvent e(at, f->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f, &e);
}

// Every readout centred under its fader, even bands on one row and odd bands on the next, no two
// readouts of a row overlapping, and each showing its fader's gain.
inline void expectReadoutsUnderFaders(const QVector<CFader*>& faders, const QVector<CLabelDisplay*>& fields,
                                      const QWidget* frame) {
    ASSERT_EQ(faders.size(), kBands);
    ASSERT_EQ(fields.size(), kBands);
    for (int k = 0; k < kBands; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(centreX(fields[k], frame), centreX(faders[k], frame), 1.0);
        EXPECT_GT(fields[k]->mapTo(frame, QPoint(0, 0)).y(),
                  faders[k]->mapTo(frame, QPoint(0, faders[k]->height())).y() - 1);
        EXPECT_EQ(fields[k]->text(), gainText(faders[k]->value()));
        if (k + 1 < kBands) {
            EXPECT_NE(fields[k]->y(), fields[k + 1]->y());
        }
        if (k + 2 < kBands) {
            EXPECT_EQ(fields[k]->y(), fields[k + 2]->y());
            EXPECT_LE(fields[k]->geometry().right(), fields[k + 2]->geometry().left());
        }
    }
}

// The fader panel's image: a dark track under every fader's cap, and the 0 dB line between the
// faders on the row where a cap at 0 dB has its centre.
inline void expectTracksBehindFaders(const QImage& panel, const QVector<CFader*>& faders) {
    ASSERT_FALSE(panel.isNull());
    for (CFader* f : faders) {
        SCOPED_TRACE(f->objectName().toStdString());
        const int cx = f->x() + f->width() / 2;
        for (int y = f->y() + 12; y < f->y() + f->height() - 12; y += 7)
            EXPECT_LT(lightness(panel.pixelColor(cx, y)), 40) << y;
        ASSERT_EQ(f->value(), 0);
        const int zeroRow = f->y() + f->sliderRect().center().y();
        const int between = f->x() + f->width() + 2;
        // The cap's centre lies between two rows: the line may take either.
        const int lit = std::max(lightness(panel.pixelColor(between, zeroRow)),
                                 lightness(panel.pixelColor(between, zeroRow + 1)));
        EXPECT_GT(lit, lightness(panel.pixelColor(between, zeroRow - 4)) + 60);
        EXPECT_GT(lit, lightness(panel.pixelColor(between, zeroRow + 4)) + 60);
    }
}

// Text in the band-label row under every fader: pixels much lighter than the panel, within the
// fader's own 19-pixel pitch.
inline void expectLabelUnderEachFader(const QImage& background, const QVector<CFader*>& faders,
                                      const QWidget* frame, int top, int height) {
    ASSERT_FALSE(background.isNull());
    for (CFader* f : faders) {
        SCOPED_TRACE(f->objectName().toStdString());
        const int cx = int(centreX(f, frame));
        int ink = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x)
                ink += lightness(background.pixelColor(x, y)) > 100 ? 1 : 0;
        EXPECT_GT(ink, 6);
    }
}

// The band names the images take, from the image list of the source tree.
inline QStringList manifestBandNames() {
    const QString path = QStringLiteral(K9_IMAGE_MANIFEST_PATH);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression re(QStringLiteral("^list GEQ_BANDS \"([^\"]*)\"$"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1).split('|') : QStringList();
}

// A band name's frequency in Hz: "31.5" or "1.25k".
inline double bandHz(const QString& name) {
    return name.endsWith('k') ? name.chopped(1).toDouble() * 1000 : name.toDouble();
}

} // namespace geqface
