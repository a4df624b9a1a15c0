// What a user sees of the knobs of an effect editor as their values run through their ranges: the
// pointer turns clockwise as the value rises, the wheel turns it up, and no readout shown beside an
// enabled knob goes blank.
#pragma once

#include "CDial.h"
#include "CLabelDisplay.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace effecttest {

// The readouts of root that show and read nothing (a label showing a picture is no readout).
inline QStringList blankReadouts(const QWidget* root) {
    QStringList blank;
    for (const CLabelDisplay* l : root->findChildren<CLabelDisplay*>())
        if (l->isVisibleTo(root) && l->isEnabled() && l->pixmap(Qt::ReturnByValue).isNull() &&
            l->text().trimmed().isEmpty())
            blank.append(l->objectName());
    return blank;
}

inline void wheelUp(CDial* d) {
    const QPointF at = QRectF(d->rect()).center();
    QWheelEvent e(at, d->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(d, &e);
    QCoreApplication::processEvents();
}

// Every shown, enabled and bound knob of root, run from its lowest value to its highest and back to
// where it stood.
inline void expectKnobsFollowTheirValues(QWidget* root) {
    int checked = 0;
    for (CDial* d : root->findChildren<CDial*>()) {
        if (!d->isVisibleTo(root) || !d->isEnabled() || d->minimum() >= d->maximum() ||
            d->minimum() == CDial::kSentinelMinimum)
            continue;
        SCOPED_TRACE(d->objectName().toStdString());
        ++checked;
        const int kept = d->value();
        const int span = d->maximum() - d->minimum();
        const int step = std::max(1, span / 12);
        int lastFrame = -1;
        for (int v = d->minimum();; v = std::min(v + step, d->maximum())) {
            d->setValue(v);
            QCoreApplication::processEvents();
            EXPECT_GE(d->currentIndex(), lastFrame) << "value " << v << ": the pointer turned back";
            lastFrame = d->currentIndex();
            EXPECT_EQ(blankReadouts(root), QStringList()) << "value " << v;
            if (v == d->maximum())
                break;
        }
        d->setValue(d->minimum());
        QCoreApplication::processEvents();
        if (d->nSubImages() > 1) {
            EXPECT_GT(lastFrame, d->currentIndex()) << "the pointer stands still from one end to the other";
        }
        // A notch of the wheel away from the user raises the value by a step and changes its
        // readout, a text or a picture.
        QString text;
        QImage picture;
        const auto seenText =
            QObject::connect(d, &CDial::textualValueChange, [&text](const QString& t) { text = t; });
        const auto seenPicture = QObject::connect(d, &CDial::pixmapValueChange,
                                                  [&picture](const QPixmap& p) { picture = p.toImage(); });
        d->setValue(d->minimum() + span / 2);
        QCoreApplication::processEvents();
        // The engine may hold a value to a limit of its own (a shelf's frequency): start from there.
        const int start = d->value();
        const QString before = text;
        const QImage pictureBefore = picture;
        const int frame = d->currentIndex();
        wheelUp(d);
        EXPECT_EQ(d->value(), std::min(start + 1, d->maximum()));
        EXPECT_GE(d->currentIndex(), frame);
        EXPECT_TRUE(text != before || picture != pictureBefore)
            << "the wheel left the readout at " << before.toStdString();
        QObject::disconnect(seenText);
        QObject::disconnect(seenPicture);
        d->setValue(kept);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(checked, 0) << "no knob of " << root->objectName().toStdString() << " was bound";
}

} // namespace effecttest
