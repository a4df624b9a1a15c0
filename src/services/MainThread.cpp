/*
 * Compares the calling thread with a recorded one, kept in an atomic pointer because several
 * threads ask.
 */
#include "MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {
std::atomic<QThread*> gMainThread{nullptr};
}

namespace NS_Utilities {

void recordMainThread() {
    gMainThread.store(QThread::currentThread());
}

bool mainThreadRunning() {
    QThread* main = gMainThread.load();
    if (!main) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return false;
        // Not stored, so a later recordMainThread still takes effect.
        main = app->thread();
    }
    return QThread::currentThread() == main;
}

} // namespace NS_Utilities
