/*
 * Paints the widget's background colour, then the caller's picture, into a pixmap and makes it the
 * palette's background brush.
 */
#include "ErasePixmap.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ErasePixmap {

void install(QWidget* widget, const std::function<void(QPainter&)>& draw) {
    if (!widget || widget->size().isEmpty())
        return;
    QPixmap picture(widget->size());
    picture.fill(widget->palette().color(widget->backgroundRole()));
    {
        // The scope ends the painter before the pixmap is used.
        QPainter painter(&picture);
        draw(painter);
    }
    QPalette pal = widget->palette();
    pal.setBrush(QPalette::All, widget->backgroundRole(), QBrush(picture));
    widget->setPalette(pal);
}

} // namespace ErasePixmap
