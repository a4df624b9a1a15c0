// The memory interface's meters and time code: the meter observer it holds and the requests of
// meter and time-display widgets.
#include "MemAPILockGuard.h"
#include "MeterLayout.h"
#include "TMeterObserverProxy.h"
#include "TTimeCodeObserver.h"
#include "ToralIMemAPI.h"
#include "ValueTables.h"

using namespace NS_MemAPIResult;

int32_t ToralIMemAPI::MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                                        short channel) {
    MemAPILockGuard lock(*this);
    if (closingDown())
        return kFail;
    if (!mMeterProxy)
        mMeterProxy = new TMeterObserverProxy(*this);
    return mMeterProxy->request(on, proxy, element, param, channel);
}

const quint16* ToralIMemAPI::MAPI_meterTable(int id, int& count, int* code) {
    int entries = 0;
    const quint16* table = ValueTables::meterTable(id, &entries);
    count = table ? entries - 1 : 0;
    if (code)
        *code = table ? kOk : kFail;
    return table;
}

int32_t ToralIMemAPI::MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) {
    {
        MemAPILockGuard lock(*this);
        MAPI_unregisterObserver(proxy, kTimeCodeObserverKey);
        // The registry keeps the observer it is given; one is made only while there is none.
        if (on && !closingDown()) {
            const bool registered = MAPI_findObserver(kTimeCodeObserverKey, nullptr) != nullptr;
            MAPI_registerObserver(proxy, kTimeCodeObserverKey, registered ? nullptr : new TTimeCodeObserver);
        }
    }
    quint8 message[MeterLayout::kTimeCodeLength];
    const int n = MeterLayout::timeCodeMessage(message, deviceNumber(), on);
    return MAPI_writeMIDI(message, n);
}

int32_t ToralIMemAPI::MAPI_setLevelMeter(bool on) {
    MemAPILockGuard lock(*this);
    if (!mMeterProxy)
        return kFail;
    mMeterProxy->setState(on);
    return kOk;
}

void ToralIMemAPI::destroyMeterObserver() {
    MemAPILockGuard lock(*this);
    if (!mMeterProxy)
        return;
    // The registry would delete what it holds; the observer is this object's own.
    if (mObservers.value(kMeterObserverKey) == mMeterProxy)
        mObservers.remove(kMeterObserverKey);
    if (mMeterObserver == mMeterProxy)
        mMeterObserver = nullptr;
    delete mMeterProxy;
    mMeterProxy = nullptr;
}
