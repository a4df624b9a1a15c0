/*
 * Drives a Qt progress dialog while a console image loads. Without a widget application on the
 * main thread mDialog stays null and the other methods do nothing.
 */
#include "ConsoleLoadProgress.h"

#include "K9Version.h"
#include "MainThread.h"

#include <QApplication>
#include <QProgressDialog>

#include <climits>

namespace {

constexpr int kMinimumWidth = 288;
constexpr Qt::WindowFlags kFlags = Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Byte counts are 64 bits wide but the dialog takes int: 3000000000 becomes 2147483647 and -1
// becomes 0.
int clamp(std::int64_t value) {
    return int(qBound<std::int64_t>(0, value, INT_MAX));
}

} // namespace

ConsoleLoadProgress::ConsoleLoadProgress(std::int64_t total) {
    if (!NS_Utilities::mainThreadRunning() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    mDialog = new QProgressDialog(nullptr, kFlags);
    mDialog->setWindowTitle(QStringLiteral(K9RX_PROGRAM_TITLE));
    mDialog->setCancelButton(nullptr);
    mDialog->setMinimumWidth(kMinimumWidth);
    // Without this Qt would hold the dialog back during short loads.
    mDialog->setMinimumDuration(0);
    mDialog->setRange(0, clamp(total));
    mDialog->setFixedSize(mDialog->sizeHint().expandedTo(QSize(kMinimumWidth, 0)));
}

ConsoleLoadProgress::~ConsoleLoadProgress() {
    if (mDialog) {
        mDialog->setValue(mDialog->maximum());
        mDialog->deleteLater();
    }
}

void ConsoleLoadProgress::show(const QString& label, std::int64_t done) {
    if (!mDialog)
        return;
    mDialog->setLabelText(label);
    // Never past the maximum, even if done exceeds the total.
    mDialog->setValue(qMin(clamp(done), mDialog->maximum()));
}
