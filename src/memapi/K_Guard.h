#pragma once

#include <QObject>
#include <QPointer>

class IMemAPI;
class TMemProxyBasic;

// Lives while one marshalled refresh of a proxy is pending; holds the proxy by a guarded pointer
// so that a proxy destroyed in the meantime is simply skipped.
class K_Guard : public QObject {
    Q_OBJECT
public:
    K_Guard(QObject* proxy, IMemAPI* memAPI) : mProxy(proxy), mMemAPI(memAPI) {}

    QPointer<QObject> mProxy;
    IMemAPI* mMemAPI;
};

// Posts one refresh of the proxy to the GUI thread unless one is already pending; answers 0.
int32_t MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy);
