#include "SyncFailureMessage.h"

#include <QCoreApplication>

QString NS_SyncFailureMessage::reason(int code, int runResult) {
    const char* context = "AskUser2SyncIEditorExtensions";
    if (code == kConsoleStarting || code == kConsoleLoading)
        return QCoreApplication::translate(context, "Console is busy. Please try again later.");
    if (code == kAdminPasswordWrong)
        return QCoreApplication::translate(context, "Admin Password is wrong. Please confirm it.");
    // The run's own answer (possibly reported through the abort word as well).
    if (code == runResult)
        return QCoreApplication::translate(context, "Some data transfer was not complete.");
    return QCoreApplication::translate(context, "Please ensure that your cables are connected.");
}

QString NS_SyncFailureMessage::text(int code, int runResult, const QString& codeText) {
    return QCoreApplication::translate("AskUser2SyncIEditorExtensions", "Synchronization failed.\n\n%1\n[ %2 ]")
        .arg(reason(code, runResult), codeText);
}
