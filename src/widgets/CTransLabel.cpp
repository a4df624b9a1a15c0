/*
 * Paints the parent's background texture, if it has one, before QLabel draws its own content on
 * top.
 */
#include "CTransLabel.h"

#include <QPainter>

CTransLabel::CTransLabel(QWidget* parent, const char* name) : QLabel(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CTransLabel::paintEvent(QPaintEvent* event) {
    if (const QWidget* parent = parentWidget()) {
        const QBrush brush = parent->palette().brush(QPalette::Current, parent->backgroundRole());
        const QPixmap texture = brush.texture();
        if (!texture.isNull()) {
            QPainter p(this);
            // A label at (10, 4) draws from (-10, -4), which lines the texture up with the
            // parent's corner.
            p.drawPixmap(QPoint(-x(), -y()), texture);
        }
    }
    QLabel::paintEvent(event);
}
