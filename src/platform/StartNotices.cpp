/*
 * Gathers notices from any thread in one mutex-guarded list until a caller takes them all.
 */
#include "StartNotices.h"

#include <mutex>

namespace {

std::mutex& startNoticesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold the mutex for as long as they use this reference.
QStringList& keptStartNotices() {
    static QStringList notices;
    return notices;
}

} // namespace

void keepStartNotice(const QString& text) {
    std::lock_guard<std::mutex> lock(startNoticesMutex());
    if (!keptStartNotices().contains(text))
        keptStartNotices().append(text);
}

QStringList takeStartNotices() {
    std::lock_guard<std::mutex> lock(startNoticesMutex());
    QStringList notices;
    // Taking and emptying are one locked step, so no notice slips between them.
    notices.swap(keptStartNotices());
    return notices;
}
