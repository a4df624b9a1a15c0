#pragma once

#include <QtGlobal>

#include <cstdint>

class TMemProxyBasic;
class TMeterObserverProxy;
class ToralIMemAPI;

// The meters and time code of the memory interface: the meter observer it owns and the requests
// of meter and time-display widgets.
class MemAPIMeters {
public:
    explicit MemAPIMeters(ToralIMemAPI& api) : mApi(api) {}
    MemAPIMeters(const MemAPIMeters&) = delete;
    MemAPIMeters& operator=(const MemAPIMeters&) = delete;

    int32_t reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param, short channel);
    static const quint16* meterTable(int id, int& count, int* code);
    int32_t reqTimeCodeCounter(bool on, TMemProxyBasic* proxy);
    int32_t setLevelMeter(bool on);
    // Made by the first request for a meter; null until then.
    TMeterObserverProxy* observer() const { return mProxy; }
    // Takes the observer out of the registry and deletes it; the owner calls it while it is whole.
    void destroyObserver();

private:
    ToralIMemAPI& mApi;
    TMeterObserverProxy* mProxy = nullptr;
};
