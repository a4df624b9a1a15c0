/*
 * Sends a refresh for an observer key out through trigger, either directly or from a posted event,
 * whose first two data bytes go along, or 0 if it has none.
 */
#include "TObserverProxy.h"

#include "TMarshallEvent.h"

#include <cstring>

void TObserverProxy::activate(const unsigned char* data) {
    emit trigger(data, 0, 0);
}

bool TObserverProxy::event(QEvent* e) {
    if (!e || static_cast<int>(e->type()) != kObserverEventType)
        return false;
    quint16 datum = 0;
    if (auto* marshalled = dynamic_cast<TMarshallEvent*>(e)) {
        if (const auto* bytes = static_cast<const quint8*>(marshalled->data()))
            std::memcpy(&datum, bytes, sizeof datum);
    }
    emit trigger(reinterpret_cast<const quint8*>(&datum), 0, 0);
    return true;
}
