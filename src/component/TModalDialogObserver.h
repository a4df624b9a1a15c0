// Tells whether a modal dialog is running and cancels it, so that teardown never deletes objects
// under a dialog's nested event loop.
#pragma once

#include <QObject>

class TModalDialogObserver : public QObject {
    Q_OBJECT
public:
    explicit TModalDialogObserver(QObject* parent = nullptr);

    // True when an application object exists and a modal widget is active.
    bool moreProcessingNeeded() const;

public slots:
    // Rejects the active modal widget once the event loop runs again; only the innermost one, so
    // callers repeat the check after the loop has run.
    void cancelAllDialogs();
};
