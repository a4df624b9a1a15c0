#include "CMenuObject.h"

#include "ConsoleLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

CMenuObject::CMenuObject(QWidget* parent) : QMenu(parent) {
    setMouseTracking(true);
    ConsoleLook::apply(this);
}

void CMenuObject::popup(QWidget* widget) {
    if (!widget) {
        show();
        setFocus();
        return;
    }
    mOwner = widget;
    QMenu::popup(widget->mapToGlobal(QPoint(0, widget->height() - 1)));
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the menu (the end of the click that opened it, or a stray one) keeps it open.
    if (!rect().contains(event->pos())) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void CMenuObject::releaseOwner() {
    QWidget* owner = mOwner.data();
    if (!owner)
        return;
    mOwner = nullptr;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(owner->mapToGlobal(QPoint(0, 0))),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(owner, &release);
}

void CMenuObject::closeEvent(QCloseEvent* event) {
    event->accept();
    releaseOwner();
    QMenu::closeEvent(event);
}

void CMenuObject::hideEvent(QHideEvent* event) {
    // A menu closes by hiding when an entry is triggered; the owner is released either way.
    releaseOwner();
    QMenu::hideEvent(event);
}
