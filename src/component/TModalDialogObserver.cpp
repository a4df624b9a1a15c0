/*
 * Finds the active modal widget and ends it from a later pass of the event loop, not within the
 * caller's call.
 */
#include "TModalDialogObserver.h"

#include "MainThread.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

TModalDialogObserver::TModalDialogObserver(QObject* parent) : QObject(parent) {}

bool TModalDialogObserver::moreProcessingNeeded() const {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void TModalDialogObserver::cancelAllDialogs() {
    if (!NS_Utilities::mainThreadRunning() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // The widget may be deleted before the timer fires; the pointer then reads null and nothing is
    // done. With this as context, the timer's call is dropped if the observer goes first.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [target] {
        if (!target)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(target.data()))
            dialog->reject();
        else
            target->close(); // a modal widget that is no dialog has no reject
    });
}
