// Carries the component's teardown to the GUI thread: a small object that lives there while the
// component waits to be destroyed. Whoever runs one of its slots deletes it afterwards.
#pragma once

#include <QObject>

class CompIMPInitialise;

class ObjectWrapper : public QObject {
    Q_OBJECT
public:
    // Made on any thread; it moves itself to the GUI thread.
    explicit ObjectWrapper(CompIMPInitialise* component);

    CompIMPInitialise* component() const { return m_component; }

    // A marshalled call that runs doReleaseSelf on the GUI thread and then deletes the wrapper.
    static void releaseBridge(QObject* target);

public slots:
    // Lets pending events other than user input run, then runs the teardown again.
    void doReleaseSelf();
    // Destroys the component for good.
    void doDiposeSelfAndFramework();

private:
    CompIMPInitialise* m_component;
};
