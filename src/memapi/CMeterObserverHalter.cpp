/*
 * Ties halt() and resume() to an object's lifetime; if the observer is deleted first, the QPointer
 * is null and resume() is skipped.
 */
#include "CMeterObserverHalter.h"

#include "TMeterObserverProxy.h"

CMeterObserverHalter::CMeterObserverHalter(TMeterObserverProxy* observer) : mObserver(observer) {
    if (mObserver)
        mObserver->halt();
}

CMeterObserverHalter::~CMeterObserverHalter() {
    if (mObserver)
        mObserver->resume();
}
