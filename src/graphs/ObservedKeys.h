// Graph widgets watch several parameters at once: every key registered on connect and dropped
// again on disconnect, so that a rebound widget never keeps an observer of its old address.
#pragma once

#include <QList>

class TMemProxy;

namespace ObservedKeys {

// Registers proxy for every key and marks it connected; false (nothing done) while the proxy has
// no memory or no complete address.
bool observe(TMemProxy& proxy, const QList<quint32>& keys);

// Unregisters every key when the proxy is connected; the proxy is not connected afterwards.
void forget(TMemProxy& proxy, const QList<quint32>& keys);

} // namespace ObservedKeys
