/*
 * Ends the component in one of two ways, by tearing it down or by deleting it. Both slots clear
 * the stored pointer before they act, so a second run of either finds null and does nothing.
 */
#include "ObjectWrapper.h"

#include "CompIMPInitialise.h"

#include <QCoreApplication>
#include <QThread>

ObjectWrapper::ObjectWrapper(CompIMPInitialise* component) : m_component(component) {
    if (QCoreApplication* app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());
}

void ObjectWrapper::releaseBridge(QObject* target) {
    auto* wrapper = qobject_cast<ObjectWrapper*>(target);
    if (!wrapper)
        return;
    wrapper->doReleaseSelf();
    delete wrapper;
}

void ObjectWrapper::doReleaseSelf() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Read only after the pending events have run, since one of them may already have taken the
    // component.
    CompIMPInitialise* component = m_component;
    m_component = nullptr;
    if (component)
        component->tearDownOnGuiThread();
}

void ObjectWrapper::doDiposeSelfAndFramework() {
    CompIMPInitialise* component = m_component;
    m_component = nullptr;
    if (component)
        component->deleteSelf();
}
