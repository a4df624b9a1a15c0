#include "K_Guard.h"

#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "TMarshallEvent.h"
#include "TMemProxy.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

K_Guard::K_Guard(QObject* object, TMemProxyBasic* proxy, IMemAPI* memAPI)
    : mProxy(object), mMemAPI(memAPI), mTarget(proxy), mAlive(proxy ? proxy->aliveToken() : nullptr) {}

TMemProxyBasic* K_Guard::liveProxy() const {
    if (!mTarget || !mAlive || !mAlive->load() || mProxy.isNull())
        return nullptr;
    return mTarget;
}

namespace {

// Runs on the GUI thread. A proxy deleted since the post is skipped without touching anything it
// used: its memory interface may have gone with it.
void refreshGuardedProxy(QObject* target) {
    std::unique_ptr<K_Guard> guard(qobject_cast<K_Guard*>(target));
    if (!guard)
        return;
    TMemProxyBasic* proxy = guard->liveProxy();
    if (!proxy)
        return;
    IMemAPI* api = guard->mMemAPI;
    if (api)
        api->MAPI_lock(true);
    proxy->process(nullptr, 0, 0);
    --proxy->mPendingEvents;
    if (api) {
        api->MAPI_lock(false);
        api->MAPI_serviceFrequentTasks();
    }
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
        auto* guard = new K_Guard(object, proxy, proxy->mMemAPI ? proxy->mMemAPI : memAPI);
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
