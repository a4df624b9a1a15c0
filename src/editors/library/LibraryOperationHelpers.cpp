/*
 * Builds the questions, entry lists and progress dialog that operations on library entries show,
 * and undoes the user entries of a kind. The text functions only compose strings, so a caller
 * passes their result to a box such as askYesNo. makeOperationProgress gives null when nothing is
 * to be shown, which callers have to allow for.
 */
#include "LibraryOperationHelpers.h"

#include "IMemAPI.h"
#include "K9Version.h"
#include "LibraryFunctions.h"
#include "PlatformUi.h"
#include "TLibData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QVariant>

namespace NSLibrary {

const char kOperationTitle[] = K9RX_PROGRAM_TITLE;

std::unique_ptr<QProgressDialog> makeOperationProgress(int count, bool show, const QString& stopText) {
    // A progress dialog starts its own timer to show itself when it is made: one made hidden
    // before a question would cover that question a few seconds later. So none is made unless
    // it is shown at once.
    if (!show)
        return nullptr;
    auto dialog = std::make_unique<QProgressDialog>();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlags(
        (dialog->windowFlags() &
         ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)) |
        Qt::CustomizeWindowHint);
    dialog->setWindowTitle(QString::fromLatin1(kOperationTitle));
    dialog->setCancelButtonText(stopText);
    // The maximum is the index of the last item, so 5 items run from 0 to 4. With no items the
    // range stays 0 to 0 instead of ending at -1.
    dialog->setRange(0, qMax(0, count - 1));
    dialog->setMinimumWidth(kOperationProgressWidth);
    // Without these two the dialog would reset and hide itself on reaching the maximum, while the
    // caller still owns it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->show();
    return dialog;
}

QString entriesText(int kind, const std::set<int>& numbers) {
    QStringList runs;
    for (auto it = numbers.begin(); it != numbers.end();) {
        const int first = *it;
        int last = first;
        // Moves the iterator past the whole run, which is why the outer loop has no step of its
        // own. Entries 1, 2, 3 and 7 become two runs, 1 to 3 and 7 alone.
        while (++it != numbers.end() && *it == last + 1)
            last = *it;
        QString run = QStringLiteral("#") + entryNumberText(first);
        if (last != first)
            run += QStringLiteral("-#") + entryNumberText(last);
        runs << run;
    }
    return libName(kind) + QLatin1Char(' ') + runs.join(QStringLiteral(", "));
}

QString clearQuestion(int kind, const std::set<int>& numbers, bool fileSide) {
    return QCoreApplication::translate("CLibTemplate", "Are you sure you want to clear selection?") +
           QLatin1Char('\n') + entriesText(kind, numbers) +
           (fileSide ? QStringLiteral(" (FILE)") : QStringLiteral(" (INTERNAL DATA)"));
}

QString storeQuestion(IMemAPI& memAPI, int kind, int number, bool fileSide) {
    const QString entry = entryNumberText(number);
    if (!fileSide)
        return QStringLiteral("Store to ") + libName(kind) + QStringLiteral(" #") + entry +
               QStringLiteral("?");
    IMemAPIxtnd* xtnd = memAPI.MAPI_xtndInterface(nullptr);
    const QString file = xtnd ? QFileInfo(xtnd->MAPI_libFileName(kind, nullptr)).fileName() : QString();
    // Without the extended interface or a file name, the question speaks of the file list in
    // general. The two-argument arg fills both places in one pass, so a "%1" within the file name
    // stays as it is.
    return file.isEmpty()
               ? QCoreApplication::translate("LibraryListViewContent", "Store to #%1 of the file list?")
                     .arg(entry)
               : QCoreApplication::translate("LibraryListViewContent", "Store to #%1 of the file %2?")
                     .arg(entry, file);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return PlatformUi::current().messageBox(QMessageBox::Question, parent, title, text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
}

bool undoAllUserEntries(IMemAPI& memAPI, int kind) {
    IMemAPI::TLibData bounds;
    if (memAPI.MAPI_getLibInfo(kind, 0, nullptr, &bounds, false, 0) != 0)
        return false;
    // Both lists are walked with the bounds read for the internal one. Read-only entries are left
    // out, and numbers without entry object are skipped.
    for (bool fileSide : {true, false})
        for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry)
            if (QObject* info = getLibInfo(memAPI, kind, entry, fileSide))
                info->setProperty("lib_undo", true);
    return true;
}

} // namespace NSLibrary
