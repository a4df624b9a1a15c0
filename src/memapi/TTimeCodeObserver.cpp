/*
 * Copies each time code under mLock, then emits it from deliver(), directly on the main thread or
 * else through a posted event.
 */
#include "TTimeCodeObserver.h"

#include "MainThread.h"
#include "TMarshallEvent.h"

#include <QMutexLocker>

void TTimeCodeObserver::activate(const unsigned char* data) {
    if (!data)
        return;
    {
        QMutexLocker lock(&mLock);
        for (int i = 0; i < kTimeBytes; ++i)
            mLatest[i] = data[i];
    }
    if (NS_Utilities::mainThreadRunning())
        deliver();
    else if (!mPending.exchange(true))
        TMarshallEvent::post(new TMarshallEvent(this, &TTimeCodeObserver::deliver_bridge));
}

void TTimeCodeObserver::deliver_bridge(QObject* target) {
    if (auto* observer = qobject_cast<TTimeCodeObserver*>(target))
        observer->deliver();
}

void TTimeCodeObserver::deliver() {
    // Cleared before the copy: a code stored after the copy then posts its own event instead of
    // waiting unshown.
    mPending.store(false);
    {
        QMutexLocker lock(&mLock);
        for (int i = 0; i < kTimeBytes; ++i)
            mShown[i] = mLatest[i];
    }
    emit trigger(mShown, 0, 0);
}
