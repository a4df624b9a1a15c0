#pragma once

#include "TObserverProxy.h"

class IMemAPI;

// One meter value of the console: the largest sample (the smallest for a gain-reduction meter)
// since the last update, and the peak hold. Samples arrive under the memory lock on the reading
// thread; updates run on the GUI thread and hand the widgets four bytes: value high and low, hold
// high and low.
class CMeterObserverElement : public TObserverProxy {
    Q_OBJECT
public:
    CMeterObserverElement(IMemAPI* memAPI, bool inverted);

    // One sample, high byte first.
    void sample(quint8 high, quint8 low);

    bool inverted() const { return mInverted; }
    bool dirty() const { return mDirty; }
    int position() const { return mPosition; }
    bool peakHold() const { return mPeakHold; }
    // Value and hold as 16-bit numbers.
    int value() const { return (mValue[0] << 8) | mValue[1]; }
    int hold() const { return (mHold[0] << 8) | mHold[1]; }
    // Asks for the next update to reach the widgets.
    void markDirty();
    // Sets the position without resetting; for a new element.
    void setInitialPosition(int position) { mPosition = position; }

public slots:
    void updateMeter();
    void resetMeter();
    void peakHoldChange(int on);
    void positionChange(int position);

private:
    void putBackRest();

    IMemAPI* mMemAPI;
    quint8 mValue[2] = {0, 0};
    quint8 mHold[2] = {0, 0};
    quint8 mOut[4] = {0, 0, 0, 0};
    bool mPeakHold = false;
    int mPosition = 0;
    bool mInverted;
    bool mDirty = true;
    bool mHasSample = false;
};
