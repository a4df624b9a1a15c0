/*
 * Connects meter and time-code widgets to their observers. The meter observer is made by the first
 * meter request, owned here and kept until destroyObserver, whereas the time-code observer is
 * handed to the registry. Changes to either happen under the interface's lock.
 */
#include "MemAPIMeters.h"

#include "MemAPILockGuard.h"
#include "MeterLayout.h"
#include "TMeterObserverProxy.h"
#include "TTimeCodeObserver.h"
#include "ToralIMemAPI.h"
#include "ValueTables.h"

using namespace NS_MemAPIResult;

int32_t MemAPIMeters::reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                                   short channel) {
    MemAPILockGuard lock(mApi);
    // Checked before the observer is made, so a late request cannot create one during shutdown.
    if (mApi.closingDown())
        return kFail;
    if (!mProxy)
        mProxy = new TMeterObserverProxy(mApi);
    return mProxy->request(on, proxy, element, param, channel);
}

const quint16* MemAPIMeters::meterTable(int id, int& count, int* code) {
    int entries = 0;
    const quint16* table = ValueTables::meterTable(id, &entries);
    // The count is the last valid index, not the size: 256 entries give 255, and a missing table
    // gives 0.
    count = table ? entries - 1 : 0;
    if (code)
        *code = table ? kOk : kFail;
    return table;
}

int32_t MemAPIMeters::reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) {
    {
        MemAPILockGuard lock(mApi);
        // Runs for on and off alike; an on request then registers the proxy afresh.
        mApi.MAPI_unregisterObserver(proxy, IMemAPI::kTimeCodeObserverKey);
        // The registry keeps the observer it is given; one is made only while there is none.
        if (on && !mApi.closingDown()) {
            const bool registered = mApi.MAPI_findObserver(IMemAPI::kTimeCodeObserverKey, nullptr) != nullptr;
            mApi.MAPI_registerObserver(proxy, IMemAPI::kTimeCodeObserverKey,
                                       registered ? nullptr : new TTimeCodeObserver);
        }
    }
    // The message is built and sent after the lock is released, whether or not an observer was
    // registered.
    quint8 message[MeterLayout::kTimeCodeLength];
    const int n = MeterLayout::timeCodeMessage(message, mApi.deviceNumber(), on);
    return mApi.MAPI_writeMIDI(message, n);
}

int32_t MemAPIMeters::setLevelMeter(bool on) {
    MemAPILockGuard lock(mApi);
    // Fails until a first meter request has made the observer.
    if (!mProxy)
        return kFail;
    mProxy->setState(on);
    return kOk;
}

void MemAPIMeters::destroyObserver() {
    MemAPILockGuard lock(mApi);
    if (!mProxy)
        return;
    // The registry would delete what it holds; the observer is this object's own.
    if (mApi.mObservers.value(IMemAPI::kMeterObserverKey) == mProxy)
        mApi.mObservers.remove(IMemAPI::kMeterObserverKey);
    // The interface's own pointer is cleared before the delete so that it never dangles.
    if (mApi.mMeterObserver == mProxy)
        mApi.mMeterObserver = nullptr;
    delete mProxy;
    mProxy = nullptr;
}
