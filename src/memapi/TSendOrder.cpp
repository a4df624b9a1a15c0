#include "TSendOrder.h"

#include <QMutexLocker>

namespace {

quint64 sendOrderKey(int element, int param, int channel) {
    return (static_cast<quint64>(static_cast<quint16>(element)) << 32) |
           (static_cast<quint64>(static_cast<quint16>(param)) << 16) | static_cast<quint16>(channel);
}

} // namespace

void TSendOrder::marked(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const quint64 key = sendOrderKey(element, param, channel);
    const auto at = mSequence.find(key);
    if (at != mSequence.end()) {
        mBySequence.erase(at.value());
        at.value() = mNext;
    } else {
        mSequence.insert(key, mNext);
    }
    mHeld.remove(key);
    mBySequence.emplace(mNext++, key);
}

void TSendOrder::movedWhileWaiting(int element, int param, int channel, std::int32_t value) {
    QMutexLocker lock(&mLock);
    const quint64 key = sendOrderKey(element, param, channel);
    if (mSequence.contains(key) && !mHeld.contains(key))
        mHeld.insert(key, value);
}

bool TSendOrder::next(Address* address) {
    QMutexLocker lock(&mLock);
    if (mBySequence.empty())
        return false;
    const quint64 key = mBySequence.begin()->second;
    mBySequence.erase(mBySequence.begin());
    mSequence.remove(key);
    *address = Address{static_cast<short>((key >> 32) & 0xFFFF), static_cast<short>((key >> 16) & 0xFFFF),
                       static_cast<short>(key & 0xFFFF)};
    const auto held = mHeld.constFind(key);
    if (held != mHeld.constEnd()) {
        address->held = true;
        address->value = held.value();
        mHeld.erase(held);
    }
    return true;
}

bool TSendOrder::contains(int element, int param, int channel) const {
    QMutexLocker lock(&mLock);
    return mSequence.contains(sendOrderKey(element, param, channel));
}
