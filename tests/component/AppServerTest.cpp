/*
 * Checks the counted life of the CAppServer singleton and the wait cursor it puts up. Each
 * Instance() call in these cases takes a reference and release() gives one back, and the object
 * goes away when a release on the test's own thread brings the count to 0. Both cases share this
 * one process-wide object, so each has to give back what it took.
 */
#include "CAppServer.h"
#include "CMarshallDispatcher.h"
#include "QtTestApp.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The server is a process singleton: the cases run in order in one test.
TEST(AppServer, UseCountAndSelfDeletionOnlyOnTheGuiThread) {
    testApp();
    ASSERT_EQ(CAppServer::current(), nullptr);
    CAppServer* server = CAppServer::Instance();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->usageCount(), 1);
    EXPECT_NE(CMarshallDispatcher::instance(), nullptr);
    EXPECT_EQ(server->app(), QCoreApplication::instance());

    EXPECT_EQ(CAppServer::Instance(), server);
    EXPECT_EQ(server->usageCount(), 2);
    server->release();
    EXPECT_EQ(CAppServer::current(), server);
    EXPECT_EQ(server->usageCount(), 1);

    // use() answers the count from before its own increment: 1 comes back here, while usageCount()
    // then reads 2.
    EXPECT_EQ(server->use(), 1);
    EXPECT_EQ(server->usageCount(), 2);
    server->release();

    // A release that reaches 0 on another thread keeps the server in service.
    std::thread([server] { server->release(); }).join();
    EXPECT_EQ(CAppServer::current(), server);
    EXPECT_EQ(server->usageCount(), 0);

    // Instance() takes up the object left at count 0 and brings it to 1, so the release below ends
    // it on this thread.
    EXPECT_EQ(CAppServer::Instance(), server);
    EXPECT_EQ(server->usageCount(), 1);
    server->release();
    EXPECT_EQ(CAppServer::current(), nullptr);

    CAppServer* again = CAppServer::Instance();
    EXPECT_EQ(again->usageCount(), 1);
    again->release();
}

TEST(AppServer, BusyCursorLastsUntilEveryPostedPopHasRun) {
    testApp();
    CAppServer* server = CAppServer::Instance();
    // Events left from earlier must run first, or the check for an empty cursor stack could fail.
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    for (int i = 0; i < 3; ++i)
        CAppServer::PrepareForBusyAction();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::sendPostedEvents(CMarshallDispatcher::instance());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Off the GUI thread nothing is pushed and nothing posted.
    std::thread([] { CAppServer::PrepareForBusyAction(); }).join();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    server->release();
}

} // namespace
