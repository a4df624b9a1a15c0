/*
 * Registers one proxy as observer of several keys and unregisters it again, with the proxy's
 * connected flag telling forget whether there is something to undo.
 */
#include "ObservedKeys.h"

#include "TMemProxy.h"

namespace ObservedKeys {

bool observe(TMemProxy& proxy, const QList<quint32>& keys) {
    if (!proxy.memAPIReady() || !proxy.mMemAPI)
        return false;
    for (quint32 key : keys)
        proxy.mMemAPI->MAPI_registerObserver(&proxy, key, nullptr);
    proxy.mConnected = true;
    return true;
}

void forget(TMemProxy& proxy, const QList<quint32>& keys) {
    if (proxy.mConnected && proxy.memAPIReady() && proxy.mMemAPI)
        for (quint32 key : keys)
            proxy.mMemAPI->MAPI_unregisterObserver(&proxy, key);
    // Cleared even without memory, so a repeated call unregisters nothing.
    proxy.mConnected = false;
}

} // namespace ObservedKeys
