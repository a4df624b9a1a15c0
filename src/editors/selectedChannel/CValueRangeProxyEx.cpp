/*
 * Caches a channel number and notes when a read finds another one in the memory, so that the next
 * set notifies its listeners even if it repeats the cached number.
 */
#include "CValueRangeProxyEx.h"

#include "IMemAPI.h"
#include "MainThread.h"

int CValueRangeProxyEx::getValue() {
    // Taken before the base call, which may change mValue and so hide the difference.
    const int cached = mValue;
    const int value = CValueRangeProxy::getValue();
    if (!mMemoryDiffered && value != cached)
        mMemoryDiffered = true;
    return value;
}

void CValueRangeProxyEx::setValue(int value) {
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (value == mValue) {
        if (!mMemoryDiffered && !visibilityChanged() && !alwaysUpdate())
            return;
        mMemoryDiffered = false;
        triggerValueChanged();
        return;
    }
    mMemoryDiffered = false;
    mValue = value;
    if (canWrite())
        mMemAPI->MAPI_setIndParam(element, param, channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
    triggerValueChanged();
}
