#include "TCrossingGuard.h"

#include <QMutexLocker>

namespace {

// Sends are forgotten once they are this many and the oldest lie beyond the round trip.
constexpr int kCrossingPruneAt = 4096;

} // namespace

quint64 TCrossingGuard::key(int element, int param, int channel) {
    return (static_cast<quint64>(static_cast<quint16>(element)) << 32) |
           (static_cast<quint64>(static_cast<quint16>(param)) << 16) | static_cast<quint16>(channel);
}

void TCrossingGuard::sent(int element, int param, int channel, std::int64_t nowMs) {
    QMutexLocker lock(&mLock);
    if (mSent.size() >= kCrossingPruneAt)
        for (auto it = mSent.begin(); it != mSent.end();)
            it = nowMs - it.value().atMs > kRoundTripMs && !mAsked.contains(it.key()) ? mSent.erase(it)
                                                                                      : std::next(it);
    mSent.insert(key(element, param, channel), Sent{nowMs, ++mOrder});
}

bool TCrossingGuard::crosses(int element, int param, int channel, std::int64_t nowMs) {
    QMutexLocker lock(&mLock);
    const quint64 k = key(element, param, channel);
    const auto sent = mSent.constFind(k);
    const auto asked = mAsked.find(k);
    if (asked != mAsked.end()) {
        if (sent == mSent.constEnd() || sent->order <= asked.value()) {
            mAsked.erase(asked);
            mSent.remove(k);
            return false;
        }
        asked.value() = sent->order;
        return true;
    }
    if (sent == mSent.constEnd() || nowMs - sent->atMs > kRoundTripMs)
        return false;
    mAsked.insert(k, sent->order);
    return true;
}

void TCrossingGuard::forget(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    mAsked.remove(key(element, param, channel));
}

int TCrossingGuard::openQuestions() const {
    QMutexLocker lock(&mLock);
    return mAsked.size();
}

void TCrossingGuard::clear() {
    QMutexLocker lock(&mLock);
    mSent.clear();
    mAsked.clear();
}
