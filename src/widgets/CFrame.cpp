/*
 * Draws a filled rounded rectangle, or a plain QFrame when both corner values are 0.
 */
#include "CFrame.h"

#include <QPainter>

CFrame::CFrame(QWidget* parent, const char* name) : QFrame(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CFrame::setxRnd(uint v) {
    // Corner values are percentages for Qt::RelativeSize; anything above 99 is dropped, not
    // clamped.
    if (v > 99 || v == mXRnd)
        return;
    mXRnd = v;
    update();
}

void CFrame::setyRnd(uint v) {
    if (v > 99 || v == mYRnd)
        return;
    mYRnd = v;
    update();
}

void CFrame::setinsideColor(const QColor& c) {
    mInside = c;
    update();
}

QRect CFrame::outlineRect() const {
    QRect r = frameRect();
    // A pen is centred on its path, so the path moves inwards: width 5 takes 2 off the left and
    // top and 3 off the right and bottom.
    const int w = lineWidth();
    if (w >= 2)
        r.adjust(w / 2, w / 2, -(w - w / 2), -(w - w / 2));
    return r;
}

void CFrame::paintEvent(QPaintEvent* event) {
    if (mXRnd == 0 && mYRnd == 0) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Current, QPalette::WindowText), lineWidth(), Qt::SolidLine,
                  Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(QBrush(mInside, Qt::SolidPattern));
    p.drawRoundedRect(outlineRect(), mXRnd, mYRnd, Qt::RelativeSize);
}
