/*
 * Compares mouse events with a rectangle in the label's own coordinates and reports hits as
 * signals.
 */
#include "CHotspotLabel.h"

#include <QMouseEvent>

CHotspotLabel::CHotspotLabel(QWidget* parent, const char* name) : CLabelDisplay(parent, name) {}

void CHotspotLabel::mousePressEvent(QMouseEvent* event) {
    // "Inside" is strictly inside; a null hot spot holds no point.
    if ((int(event->button()) & mHotButtons) && mHotSpot.contains(event->localPos().toPoint(), true))
        emit hotspotClicked();
}

// Double clicks answer to the left button alone, whatever mHotButtons holds.
void CHotspotLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mHotSpot.contains(event->localPos().toPoint(), true)) {
        emit hotspotDoubleClicked();
        emit hotspotDoubleClicked_iMod(int(event->modifiers()));
    }
}

void CHotspotLabel::keyPressEvent(QKeyEvent* event) {
    // Accepted here, so keys do not travel on to the parent.
    event->accept();
}
