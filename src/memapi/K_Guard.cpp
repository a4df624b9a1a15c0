#include "K_Guard.h"

#include "IMemAPI.h"
#include "MemAPIResult.h"
#include "TMarshallEvent.h"
#include "TMemProxy.h"

#include <QCoreApplication>
#include <QThread>

K_Guard::K_Guard(QObject* object, TMemProxyBasic* proxy, IMemAPI* memAPI)
    : mProxy(object), mMemAPI(memAPI), mTarget(proxy), mAlive(proxy ? proxy->aliveToken() : nullptr) {}

K_Guard::~K_Guard() {
    if (mDone)
        return;
    if (TMemProxyBasic* proxy = liveProxy())
        --proxy->mPendingEvents;
}

TMemProxyBasic* K_Guard::liveProxy() const {
    if (!mTarget || !mAlive || !mAlive->load() || mProxy.isNull())
        return nullptr;
    return mTarget;
}

namespace {

// The refresh event owns its guard: a refresh that is never delivered (the dispatcher or the
// application destroyed with it still queued) takes its guard with it all the same.
class GuardedRefreshEvent : public TMarshallEvent {
public:
    GuardedRefreshEvent(K_Guard* guard, Callback fn) : TMarshallEvent(guard, fn), mGuard(guard) {}
    ~GuardedRefreshEvent() override { delete mGuard.data(); }

private:
    QPointer<K_Guard> mGuard;
};

// Runs on the GUI thread. A proxy deleted since the post is skipped without touching anything it
// used: its memory interface may have gone with it.
void refreshGuardedProxy(QObject* target) {
    auto* guard = qobject_cast<K_Guard*>(target);
    if (!guard)
        return;
    TMemProxyBasic* proxy = guard->liveProxy();
    guard->markDone();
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
        // Without a dispatcher the event and its guard are deleted at once, lowering the counter.
        TMarshallEvent::post(new GuardedRefreshEvent(guard, &refreshGuardedProxy));
    }
    memAPI->MAPI_lock(false);
    return NS_MemAPIResult::kOk;
}
