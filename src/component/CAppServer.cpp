/*
 * Keeps one application server per process, shared by counted uses. The first Instance() also
 * creates the application and the marshalling dispatcher where they do not exist yet; later calls
 * add a use to the same server. One lock guards the singleton pointer, so release() cannot delete
 * the server while Instance() is counting a new use. A post routine takes care of the dispatcher,
 * which does not end with the server.
 */
#include "CAppServer.h"

#include "CMarshallDispatcher.h"
#include "Interlocked.h"
#include "MainThread.h"
#include "TMarshallEvent.h"

#include <QApplication>
#include <QCursor>
#include <QRecursiveMutex>
#include <QThread>

namespace {

// Created once and never destroyed: releases may come from any thread until the process ends.
QRecursiveMutex& serverLock() {
    static auto* lock = new QRecursiveMutex;
    return *lock;
}

CAppServer* s_singleton = nullptr;
QApplication* s_application = nullptr;

void restoreBusyCursor(QObject*) {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

CAppServer::CAppServer() {
    if (!QCoreApplication::instance()) {
        // The program always creates its application first; this keeps a server made without one usable.
        static int argc = 1;
        static char name[] = "k9rx";
        static char* argv[] = {name, nullptr};
        // Takes effect only before the QApplication is constructed. The arguments are static
        // because QApplication keeps referring to them.
        QGuiApplication::setDesktopSettingsAware(false);
        s_application = new QApplication(argc, argv);
    }
    if (!CMarshallDispatcher::instance()) {
        new CMarshallDispatcher(nullptr);
        qAddPostRoutine(release_marshalling_object);
    }
}

CAppServer::~CAppServer() = default;

CAppServer* CAppServer::Instance() {
    QMutexLocker locker(&serverLock());
    if (s_singleton) {
        s_singleton->use();
        return s_singleton;
    }
    s_singleton = new CAppServer;
    return s_singleton;
}

CAppServer* CAppServer::current() {
    QMutexLocker locker(&serverLock());
    return s_singleton;
}

std::int32_t CAppServer::use() {
    return InterlockedExchangeAdd(&m_useCount, 1);
}

void CAppServer::release() {
    QMutexLocker locker(&serverLock());
    // The exchange answers the count before the drop, so 1 means the last use. Off the GUI thread
    // the count goes from 1 to 0 and the pointer stays set; the next Instance() brings the same
    // server back to 1.
    const std::int32_t before = InterlockedExchangeAdd(&m_useCount, -1);
    if (before == 1 && NS_Utilities::mainThreadRunning()) {
        if (s_singleton == this)
            s_singleton = nullptr;
        delete this;
    }
}

std::int32_t CAppServer::usageCount() const {
    return InterlockedExchangeAdd(&m_useCount, 0);
}

QCoreApplication* CAppServer::app() const {
    return QCoreApplication::instance();
}

void CAppServer::PrepareForBusyAction() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !NS_Utilities::mainThreadRunning() ||
        QCoreApplication::closingDown() || !CMarshallDispatcher::instance())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Override cursors stack, so each push needs its own posted pop: two calls push twice and two
    // events undo them.
    TMarshallEvent::post(new TMarshallEvent(nullptr, &restoreBusyCursor));
}

void milisecondDelay(long milliseconds) {
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
