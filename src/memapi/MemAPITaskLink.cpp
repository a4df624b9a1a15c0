#include "MemAPITaskLink.h"

#include "MemAPILockGuard.h"
#include "MemAPITask.h"
#include "TMarshallEvent.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QMutexLocker>

using namespace NS_MemAPIResult;

void MemAPITaskLink::create() {
    if (mApi.mTask)
        return;
    mApi.mTask = new MemAPITask(&mApi);
    mApi.mTask->start(QThread::InheritPriority);
}

void MemAPITaskLink::destroy() {
    MemAPITask* task = nullptr;
    {
        QMutexLocker locker(&mApi.mLock);
        task = mApi.mTask;
        mApi.mTask = nullptr;
    }
    if (!task)
        return;
    // The task polls the lock, so waiting here without holding it lets it finish its parameter.
    task->requestTermination();
    task->wait();
    delete task;
}

void MemAPITaskLink::notify(int element, bool createHere) {
    MemAPILockGuard lock(mApi);
    if (mApi.closingDown())
        return;
    if (mApi.mTask) {
        if (element >= 0)
            mApi.mTask->processSingleElement(element);
        mApi.mTask->alert();
    } else if (createHere) {
        notifyBridge(mApi.qself(), element);
        if (mApi.mTask) {
            if (element >= 0)
                mApi.mTask->processSingleElement(element);
            mApi.mTask->alert();
        }
    } else {
        TMarshallEvent::post(new TMarshallEvent(mApi.qself(), &MemAPITaskLink::notifyBridge, element));
    }
}

void MemAPITaskLink::notifyBridge(QObject* qself, int element) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api)
        return;
    MemAPILockGuard lock(*api);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr)) {
        if (element >= 0)
            task->processSingleElement(element);
        task->alert();
    }
}

void MemAPITaskLink::triggerBridge(QObject* qself, int element, int param, int channel) {
    auto* object = qobject_cast<ToralIMemAPIQObject*>(qself);
    auto* api = object ? dynamic_cast<ToralIMemAPI*>(object->memAPI()) : nullptr;
    if (!api || api->closingDown())
        return;
    api->notifyTaskObject(element, false);
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
        task->alertProxy(element, param, channel);
}

MemAPITask* MemAPITaskLink::taskObject(int* code) {
    MemAPILockGuard lock(mApi);
    if (!mApi.closingDown())
        create();
    if (code)
        *code = mApi.mTask ? kOk : kFail;
    return mApi.mTask;
}
