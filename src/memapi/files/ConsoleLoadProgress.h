#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <cstdint>

// The progress of a console image load: a dialog without parent or cancel button that shows the
// record being loaded and the bytes taken so far. It exists only on the GUI thread of a widget
// application; elsewhere the progress goes nowhere.
class ConsoleLoadProgress {
public:
    explicit ConsoleLoadProgress(std::int64_t total);
    // Shows the end and lets the dialog go once the event loop runs.
    ~ConsoleLoadProgress();
    ConsoleLoadProgress(const ConsoleLoadProgress&) = delete;
    ConsoleLoadProgress& operator=(const ConsoleLoadProgress&) = delete;

    void show(const QString& label, std::int64_t done);
    // The dialog, or null off the GUI thread.
    QProgressDialog* dialog() const { return mDialog; }

private:
    QPointer<QProgressDialog> mDialog;
};
