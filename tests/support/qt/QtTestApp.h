#pragma once

#include <QApplication>

// One application object for the whole test binary, created on first use on the main thread.
inline QApplication* testApp() {
    static int argc = 1;
    static char name[] = "k9-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// A first base class that makes the application before the fixture's own members.
struct TestAppFirst {
    TestAppFirst() { testApp(); }
};
