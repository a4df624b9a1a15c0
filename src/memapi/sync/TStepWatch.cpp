#include "TStepWatch.h"

#include "IMemAPI.h"

#include <algorithm>

bool TStepWatch::onlineChanged(quint32 old, quint32 now) {
    const bool was = IMemAPI::onlineBothWays(old);
    const bool is = IMemAPI::onlineBothWays(now);
    if (was || !is)
        return false;
    return mBeenOnline.exchange(true) && mayDiffer() && !mDeclined.load();
}

void TStepWatch::consoleFellSilent() {
    if (mBeenOnline.load())
        raise(Reason::ConsoleSilent);
}

void TStepWatch::sessionChanged(quint32 online) {
    if (!mBeenOnline.load() || IMemAPI::onlineBothWays(online))
        return;
    raise(online & IMemAPI::kOnlineUser ? Reason::ConsoleSilent : Reason::OfflineEdit);
}

void TStepWatch::consoleChangeMissed() {
    if (mBeenOnline.load())
        raise(Reason::OfflineEdit);
}

void TStepWatch::markApart(Reason reason) {
    if (reason != Reason::None)
        raise(reason);
}

void TStepWatch::answerLost() {
    if (mBeenOnline.load())
        raise(Reason::AnswerLost);
}

void TStepWatch::synchronised() {
    mDeclined.store(false);
    store(Reason::None);
}

void TStepWatch::reset() {
    mBeenOnline.store(false);
    mDeclined.store(false);
    store(Reason::None);
    std::lock_guard<std::mutex> lock(mSentLock);
    mLastPresenceMs = -1;
    mSent.clear();
    mTooMany = false;
}

void TStepWatch::raise(Reason reason) {
    // A new cause: the user's earlier No was about the one before.
    mDeclined.store(false);
    store(reason);
}

void TStepWatch::store(Reason reason) {
    const int before = mReason.exchange(static_cast<int>(reason));
    if ((before != 0) != (reason != Reason::None) && apartChanged)
        apartChanged(reason != Reason::None);
}

void TStepWatch::sent(int element, int param, int channel, std::int32_t value) {
    std::lock_guard<std::mutex> lock(mSentLock);
    if (mLastPresenceMs < 0 || mTooMany)
        return;
    mSent[std::make_tuple(element, param, channel)] = std::make_pair(++mSendCount, value);
    if (mSent.size() > static_cast<std::size_t>(kMaxKeptSends)) {
        mSent.clear();
        mTooMany = true;
    }
}

bool TStepWatch::presenceArrived(std::int64_t nowMs, bool online, std::vector<Address>* resend,
                                 bool* tooMany) {
    resend->clear();
    *tooMany = false;
    bool late = false;
    {
        std::lock_guard<std::mutex> lock(mSentLock);
        late = online && mLastPresenceMs >= 0 && nowMs - mLastPresenceMs > kPresenceLateMs;
        if (late) {
            std::vector<std::pair<quint64, Address>> ordered;
            ordered.reserve(mSent.size());
            for (const auto& [address, sent] : mSent)
                ordered.emplace_back(sent.first, Address{std::get<0>(address), std::get<1>(address),
                                                         std::get<2>(address), sent.second});
            std::sort(ordered.begin(), ordered.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : ordered)
                resend->push_back(entry.second);
            *tooMany = mTooMany;
        }
        mLastPresenceMs = nowMs;
        mSent.clear();
        mTooMany = false;
    }
    if (*tooMany)
        raise(Reason::ConsoleSilent);
    return late;
}
