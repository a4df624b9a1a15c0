#pragma once

#include "TObserverProxy.h"

#include <QMutex>

#include <atomic>

// Hands the console's time code to the time display on the GUI thread. The reader's bytes live only
// while it reads, so the four time bytes are copied first; at most one delivery is pending.
class TTimeCodeObserver : public TObserverProxy {
    Q_OBJECT
public:
    static constexpr int kTimeBytes = 4;

    // data: the bytes after the function byte, at least four before the closing F7.
    void activate(const unsigned char* data) override;

private:
    static void deliver_bridge(QObject* target);
    void deliver();

    QMutex mLock;
    quint8 mLatest[kTimeBytes] = {0, 0, 0, 0};
    quint8 mShown[kTimeBytes] = {0, 0, 0, 0};
    std::atomic<bool> mPending{false};
};
