// The text of the box that reports a failed synchronisation: a reason chosen by the code, and the
// memory interface's own text for the code between brackets.
#pragma once

#include <QString>

namespace NS_SyncFailureMessage {

constexpr int kConsoleStarting = -666;
constexpr int kConsoleLoading = -665;
constexpr int kAdminPasswordWrong = -664;
// The console did not answer in time.
constexpr int kNoAnswer = 1460;

// The reason for code, when the run itself answered runResult.
QString reason(int code, int runResult);
// "Synchronization failed." with the reason and the code's text, then, when given, what the run
// moved and what it left as it was.
QString text(int code, int runResult, const QString& codeText, const QString& outcome = QString());
// The lines of a run's last report after its first: what it moved and what it left.
QString outcomeOf(const QString& lastReport);

} // namespace NS_SyncFailureMessage
