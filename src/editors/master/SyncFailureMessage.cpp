#include "SyncFailureMessage.h"

#include <QCoreApplication>

QString NS_SyncFailureMessage::reason(int code, int runResult) {
    const char* context = "AskUser2SyncIEditorExtensions";
    if (code == kConsoleStarting || code == kConsoleLoading)
        return QCoreApplication::translate(context, "Console is busy. Please try again later.");
    if (code == kAdminPasswordWrong)
        return QCoreApplication::translate(context, "Admin Password is wrong. Please confirm it.");
    // The run's own answer (possibly reported through the abort word as well); a console that
    // stopped answering is a matter of the link, whatever the run answers.
    if (code == runResult && code != kNoAnswer)
        return QCoreApplication::translate(context, "Some data transfer was not complete.");
    return QCoreApplication::translate(context, "Please ensure that your cables are connected.");
}

QString NS_SyncFailureMessage::text(int code, int runResult, const QString& codeText,
                                    const QString& outcome) {
    const QString text =
        QCoreApplication::translate("AskUser2SyncIEditorExtensions", "Synchronization failed.\n\n%1\n[ %2 ]")
            .arg(reason(code, runResult), codeText);
    return outcome.isEmpty() ? text : text + QStringLiteral("\n\n") + outcome;
}

QString NS_SyncFailureMessage::outcomeOf(const QString& lastReport) {
    const int end = lastReport.indexOf(QLatin1Char('\n'));
    return end < 0 ? QString() : lastReport.mid(end + 1);
}
