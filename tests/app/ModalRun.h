// Runs a menu entry that opens a modal dialog and looks at the dialog while it runs.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace programtest {

// Triggers the action; while its dialog runs, hands the dialog to inspect, which must end the
// run. Answers the dialog as a guarded pointer, null once it was deleted.
inline QPointer<QDialog> runModal(QAction* action, const std::function<void(QDialog*)>& inspect,
                                  bool* inspected = nullptr) {
    QPointer<QDialog> seen;
    bool ran = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || ran)
            return;
        ran = true;
        poll.stop();
        seen = dialog;
        inspect(dialog);
    });
    poll.start();
    action->trigger();
    poll.stop();
    if (inspected)
        *inspected = ran;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
}

} // namespace programtest
