/*
 * Reduces the samples between two GUI updates to one extreme value. sample() keeps that value and
 * the hold; updateMeter() copies both out, puts the value back to rest and emits. The other slots
 * set mDirty when they change something, so that the next update sends it even if no sample came.
 * The memory lock guards the fields shared by both threads.
 */
#include "CMeterObserverElement.h"

#include "IMemAPI.h"
#include "MemAPILockGuard.h"

namespace {
// The rest value of a gain-reduction meter: no reduction.
constexpr quint8 kInvertedRest[2] = {0x3F, 0x7F};
} // namespace

CMeterObserverElement::CMeterObserverElement(IMemAPI* memAPI, bool inverted)
    : mMemAPI(memAPI), mInverted(inverted) {
    putBackRest();
}

void CMeterObserverElement::putBackRest() {
    mValue[0] = mInverted ? kInvertedRest[0] : 0;
    mValue[1] = mInverted ? kInvertedRest[1] : 0;
}

void CMeterObserverElement::sample(quint8 high, quint8 low) {
    MemAPILockGuard lock(*mMemAPI);
    const int v = (high << 8) | low;
    bool take;
    if (mInverted) {
        // The first sample after an update is taken whatever its size, so the rest value never
        // stands in its way. Bytes 0x12 and 0x34 compare as 0x1234.
        take = !mHasSample || v < value();
    } else {
        take = !mHasSample || v > value();
        if (mPeakHold && v > hold()) {
            mHold[0] = high;
            mHold[1] = low;
        }
    }
    if (take) {
        mValue[0] = high;
        mValue[1] = low;
        mDirty = true;
    }
    mHasSample = true;
}

void CMeterObserverElement::updateMeter() {
    {
        MemAPILockGuard lock(*mMemAPI);
        if (!mDirty)
            return;
        // mOut is filled under the lock but emitted after this guard ends, so slots do not run
        // under it. The hold is not reset here and outlives the update.
        mOut[0] = mValue[0];
        mOut[1] = mValue[1];
        mOut[2] = mHold[0];
        mOut[3] = mHold[1];
        putBackRest();
        mDirty = false;
        mHasSample = false;
    }
    emit trigger(mOut, 0, 0);
}

void CMeterObserverElement::markDirty() {
    MemAPILockGuard lock(*mMemAPI);
    mDirty = true;
}

void CMeterObserverElement::resetMeter() {
    MemAPILockGuard lock(*mMemAPI);
    putBackRest();
    mHold[0] = mHold[1] = 0;
    mDirty = true;
}

void CMeterObserverElement::peakHoldChange(int on) {
    MemAPILockGuard lock(*mMemAPI);
    mPeakHold = on != 0;
    if (!mPeakHold)
        mHold[0] = mHold[1] = 0;
    mDirty = true;
}

void CMeterObserverElement::positionChange(int position) {
    MemAPILockGuard lock(*mMemAPI);
    // An unchanged position keeps the value and the hold.
    if (position == mPosition)
        return;
    mPosition = position;
    putBackRest();
    mHold[0] = mHold[1] = 0;
    mDirty = true;
}
