#pragma once

#include <QApplication>

// How deep the application is in handing the user's input (a press, a release, a move, a wheel
// notch, a key) to a widget: what is written meanwhile is written by a control, not by the test.
inline int& userInputDepth() {
    static int depth = 0;
    return depth;
}

// How deep the application is in handing any event on (input, a queued call, a timer, a window
// shown or leaving focus) on this thread: what is written at depth 0 is written by the test's own
// code. Each thread counts its own: threads with event loops of their own hand events on as well.
inline int& eventDepth() {
    static thread_local int depth = 0;
    return depth;
}

// The application object of the tests: it counts the events, and the user's input apart, while it
// hands them on.
class TestApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        ++eventDepth();
        struct LeaveEvent {
            ~LeaveEvent() { --eventDepth(); }
        } leaveEvent;
        if (!isUserInput(event->type()))
            return QApplication::notify(receiver, event);
        ++userInputDepth();
        struct Leave {
            ~Leave() { --userInputDepth(); }
        } leave;
        return QApplication::notify(receiver, event);
    }

private:
    static bool isUserInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};

// One application object for the whole test binary, created on first use on the main thread.
inline QApplication* testApp() {
    static int argc = 1;
    static char name[] = "k9-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new TestApplication(argc, argv);
    return app;
}

// A first base class that makes the application before the fixture's own members.
struct TestAppFirst {
    TestAppFirst() { testApp(); }
};
