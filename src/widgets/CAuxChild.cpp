/*
 * Links one send level of a column to its console parameter and to the two switches numbered just
 * below it: on at param - 2, pre-fader at param - 1. Observing all three lets process work out the
 * selector state as well as the level. The column hears of changes through valueChange, and
 * SetValue writes a level to the console unless the object is silent or the level is fixed.
 */
#include "CAuxChild.h"

#include "CCompositeAux.h"
#include "TBoundValue.h"

CAuxChild::CAuxChild(CCompositeAux* column) : QObject(column) {
    setNumDefaultKind(2);
}

CCompositeAux* CAuxChild::column() const {
    // The cast holds because the constructor makes the column the parent; the object must not be
    // moved to another kind of parent.
    return static_cast<CCompositeAux*>(parent());
}

int CAuxChild::readParam(int p) const {
    // Callers check mMemAPI first; it is not tested here.
    return mMemAPI->MAPI_getIndParam(element, static_cast<short>(p), channel, false, nullptr);
}

void CAuxChild::range(int* minimum, int* maximum) const {
    *minimum = 0;
    *maximum = 0;
    if (memAPIReady() && mMemAPI) {
        *minimum = mMemAPI->MAPI_getIndParamMin(element, param, channel, nullptr);
        *maximum = mMemAPI->MAPI_getIndParamMax(element, param, channel, nullptr);
    }
}

void CAuxChild::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    if (param >= 2) {
        mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, param - 2, channel), nullptr);
        mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, param - 1, channel), nullptr);
    }
    --mSilent;
}

void CAuxChild::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI) {
        // The keys are built again from element, param and channel, so these must still be what
        // they were at registration.
        mMemAPI->MAPI_unregisterObserver(this, observerKey());
        if (param >= 2) {
            mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, param - 2, channel));
            mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, param - 1, channel));
        }
    }
    mConnected = false;
}

// A level without switch parameters (p below 2) counts as on and post-fader.
int CAuxChild::computeSelectorState() const {
    if (!memAPIReady() || !mMemAPI || param < 2)
        return kOnPost;
    // The lowest bit alone decides: 3 is on, 2 is off.
    const bool on = (readParam(param - 2) & 1) != 0;
    const bool pre = !mFixed && readParam(param - 1) == 1;
    // This relies on each pre-fader state being numbered one above its post-fader state.
    return (on ? kOnPost : kOffPost) + (pre ? 1 : 0);
}

void CAuxChild::process(const quint8* data, int operation, quint32 extra) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    const int level = TBoundValue::valueForOperation(*this, data, operation);
    TMemSilentHelper silence(mSilent, operation);
    const int state = computeSelectorState();
    if (state != mSelectorState) {
        mSelectorState = state;
        // SetValue does not report an unchanged level, so a switch change has to be told to the
        // column here. When both change, the column is called twice.
        column()->valueChange(level, this);
    }
    SetValue(level);
}

void CAuxChild::SetValue(int v) {
    const int shown = mFixed ? kFixedLevel : v;
    // A fixed level is reported even when unchanged, but is not written to the console.
    if (shown == mValue) {
        if (mFixed)
            column()->valueChange(kFixedLevel, this);
        return;
    }
    // Stored before the write, so that a call coming back with the same level ends at the
    // comparison above.
    mValue = shown;
    if (mSilent == 0 && memAPIReady() && mMemAPI && !mFixed)
        mMemAPI->MAPI_setIndParam(element, param, channel, mValue, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
    column()->valueChange(mValue, this);
}
