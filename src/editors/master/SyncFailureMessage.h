// The text of the box that reports a failed synchronisation: a reason chosen by the code, and the
// memory interface's own text for the code between brackets.
#pragma once

#include <QString>

namespace NS_SyncFailureMessage {

constexpr int kConsoleStarting = -666;
constexpr int kConsoleLoading = -665;
constexpr int kAdminPasswordWrong = -664;

// The reason for code, when the run itself answered runResult.
QString reason(int code, int runResult);
// "Synchronization failed." with the reason and the code's text.
QString text(int code, int runResult, const QString& codeText);

} // namespace NS_SyncFailureMessage
