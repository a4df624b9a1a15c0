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
    mBySequence.emplace(mNext++, key);
}

std::vector<TSendOrder::Address> TSendOrder::take() {
    QMutexLocker lock(&mLock);
    std::vector<Address> out;
    out.reserve(mBySequence.size());
    for (const auto& entry : mBySequence)
        out.push_back(Address{static_cast<short>((entry.second >> 32) & 0xFFFF),
                              static_cast<short>((entry.second >> 16) & 0xFFFF),
                              static_cast<short>(entry.second & 0xFFFF)});
    mBySequence.clear();
    mSequence.clear();
    return out;
}

bool TSendOrder::isEmpty() const {
    QMutexLocker lock(&mLock);
    return mBySequence.empty();
}

void TSendOrder::clear() {
    QMutexLocker lock(&mLock);
    mBySequence.clear();
    mSequence.clear();
}
