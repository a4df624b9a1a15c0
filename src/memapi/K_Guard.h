#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class IMemAPI;
class TMemProxyBasic;

// Lives while one marshalled refresh of a proxy is pending; the event that carries it deletes it,
// whether the refresh ran or the event was dropped undelivered (the dispatcher or the application
// went first). The proxy's own token says whether it still exists: the object's guarded pointer
// alone is cleared only once its QObject part goes, after the proxy part is already destroyed.
class K_Guard : public QObject {
    Q_OBJECT
public:
    K_Guard(QObject* object, TMemProxyBasic* proxy, IMemAPI* memAPI);
    // A refresh that never ran no longer counts as pending, so the proxy can be refreshed again.
    ~K_Guard() override;

    // The proxy while it exists, else null; only on the thread that deletes proxies.
    TMemProxyBasic* liveProxy() const;
    // The refresh ran (or found its proxy gone): nothing is pending any more.
    void markDone() { mDone = true; }

    QPointer<QObject> mProxy;
    IMemAPI* mMemAPI;

private:
    TMemProxyBasic* mTarget;
    std::shared_ptr<std::atomic<bool>> mAlive;
    bool mDone = false;
};

// Posts one refresh of the proxy to the GUI thread unless one is already pending; answers 0.
int32_t MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy);
