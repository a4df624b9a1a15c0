/*
 * Keeps a stepped value between two limits, which connectMemAPI takes from the parameter unless
 * setRange gave them first, and wraps at the ends when looping is on.
 */
#include "CValueRangeProxy.h"

void CValueRangeProxy::connectMemAPI() {
    CSimpleNotifier::connectMemAPI();
    if (memAPIReady() && mMemAPI && !mRangeSet) {
        // The range of the parameter is the same on every channel.
        mMinimum = mMemAPI->MAPI_getIndParamMin(element, param, 0, nullptr);
        mMaximum = mMemAPI->MAPI_getIndParamMax(element, param, 0, nullptr);
    }
}

int CValueRangeProxy::clipWithinRange(int value) {
    if (value < mMinimum)
        value = mMinimum;
    if (value > mMaximum)
        value = mMaximum;
    return value;
}

// With l 0 and r 4 the limits become 0 and 3; the flag stops a later connectMemAPI from replacing
// them.
void CValueRangeProxy::setRange(int l, int r) {
    mMinimum = l;
    mMaximum = r - 1;
    mRangeSet = true;
}

void CValueRangeProxy::incValue() {
    if (mValue < mMaximum)
        setValue(mValue + 1);
    else if (mLoop)
        setValue(mMinimum);
}

void CValueRangeProxy::decValue() {
    if (mValue > mMinimum)
        setValue(mValue - 1);
    else if (mLoop)
        setValue(mMaximum);
}
