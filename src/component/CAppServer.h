// The process-wide application server: owns the marshalling dispatcher, counts its users and
// offers the busy cursor. Every Instance() is balanced by one release().
#pragma once

#include <cstdint>

class QCoreApplication;

class CAppServer {
public:
    // The server after adding one use, or a new one with a use count of 1. Any thread.
    static CAppServer* Instance();
    // The server in service without adding a use, or null.
    static CAppServer* current();

    // Adds one use; answers the count before the add.
    std::int32_t use();
    // Drops one use. Only a release that finds the count at 1 on the GUI thread deletes the
    // server; elsewhere the server stays in service with a count of 0.
    void release();
    std::int32_t usageCount() const;
    QCoreApplication* app() const;

    // Shows the wait cursor until the event loop next runs: pushes it and posts its removal.
    // Does nothing off the GUI thread, without an application, while it closes down or without
    // a dispatcher.
    static void PrepareForBusyAction();

    CAppServer(const CAppServer&) = delete;
    CAppServer& operator=(const CAppServer&) = delete;

private:
    CAppServer();
    ~CAppServer();

    mutable std::int32_t m_useCount = 1;
};

// Puts the calling thread to sleep for that many milliseconds.
void milisecondDelay(long milliseconds);
