#include "K_Guard.h"

#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "TMarshallEvent.h"
#include "TMemProxy.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Runs on the GUI thread: refreshes the proxy if it still exists, then lets the next alert post.
void refreshGuardedProxy(QObject* target) {
    auto* guard = qobject_cast<K_Guard*>(target);
    if (!guard)
        return;
    IMemAPI* api = guard->mMemAPI;
    if (api)
        api->MAPI_lock(true);
    if (QObject* object = guard->mProxy.data()) {
        if (auto* proxy = dynamic_cast<TMemProxyBasic*>(object)) {
            proxy->process(nullptr, 0, 0);
            --proxy->mPendingEvents;
        }
    }
    if (api) {
        api->MAPI_lock(false);
        api->MAPI_serviceFrequentTasks();
    }
    delete guard;
}

} // namespace

int32_t MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy) {
    if (!memAPI || !proxy)
        return NS_MemAPIResult::kOk;
    // Only a QObject can be guarded against its destruction; nothing else could be refreshed later.
    auto* object = dynamic_cast<QObject*>(proxy);
    memAPI->MAPI_lock(true);
    if (object && memAPI->MAPI_closingDown(false) != NS_MemAPIResult::kOk &&
        proxy->mPendingEvents.load() <= 0) {
        ++proxy->mPendingEvents;
        auto* guard = new K_Guard(object, proxy->mMemAPI ? proxy->mMemAPI : memAPI);
        if (QCoreApplication* app = QCoreApplication::instance())
            guard->moveToThread(app->thread());
        if (!TMarshallEvent::post(new TMarshallEvent(guard, &refreshGuardedProxy))) {
            delete guard;
            --proxy->mPendingEvents;
        }
    }
    memAPI->MAPI_lock(false);
    return NS_MemAPIResult::kOk;
}
