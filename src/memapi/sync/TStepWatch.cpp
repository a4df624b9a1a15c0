#include "TStepWatch.h"

#include "IMemAPI.h"

#include <algorithm>
#include <cstdlib>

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

void TStepWatch::markApart(Reason reason, const std::vector<TAddress::Key>& places) {
    if (reason == Reason::None)
        return;
    // Kept before the cause is raised: whoever is told of it finds them.
    keepPlaces(places);
    raise(reason);
}

void TStepWatch::answerLost(const std::vector<TAddress::Key>& places) {
    if (!mBeenOnline.load())
        return;
    keepPlaces(places);
    raise(Reason::AnswerLost);
}

std::vector<TAddress::Key> TStepWatch::places(bool* more) const {
    std::lock_guard<std::mutex> lock(mPlacesLock);
    if (more)
        *more = mMorePlaces;
    return mPlaces;
}

void TStepWatch::keepPlaces(const std::vector<TAddress::Key>& places) {
    std::lock_guard<std::mutex> lock(mPlacesLock);
    for (TAddress::Key key : places) {
        if (std::find(mPlaces.cbegin(), mPlaces.cend(), key) != mPlaces.cend())
            continue;
        if (static_cast<int>(mPlaces.size()) < kPlacesKept)
            mPlaces.push_back(key);
        else
            mMorePlaces = true;
    }
}

void TStepWatch::forgetPlaces() {
    std::lock_guard<std::mutex> lock(mPlacesLock);
    mPlaces.clear();
    mMorePlaces = false;
}

void TStepWatch::synchronised() {
    mDeclined.store(false);
    forgetPlaces();
    store(Reason::None);
    std::lock_guard<std::mutex> lock(mSentLock);
    mLeaving.reset();
    mSent.clear();
    mTooMany = false;
    mAsked.clear();
}

void TStepWatch::reset() {
    mBeenOnline.store(false);
    mDeclined.store(false);
    forgetPlaces();
    store(Reason::None);
    std::lock_guard<std::mutex> lock(mSentLock);
    mLastPresenceMs = -1;
    mGaps.clear();
    mLateGaps.clear();
    mLeaving.reset();
    mSent.clear();
    mTooMany = false;
    mAsked.clear();
}

void TStepWatch::setApartChanged(std::function<void(bool)> told) {
    std::lock_guard<std::recursive_mutex> lock(mToldLock);
    mApartChanged = std::move(told);
}

void TStepWatch::raise(Reason reason) {
    // A new cause: the user's earlier No was about the one before.
    ++mCauses;
    mDeclined.store(false);
    store(reason);
}

void TStepWatch::declined(unsigned asked) {
    mDeclined.store(true);
    // Raised while the user was being asked: the No did not answer it.
    if (mCauses.load() != asked)
        mDeclined.store(false);
}

void TStepWatch::store(Reason reason) {
    const int before = mReason.exchange(static_cast<int>(reason));
    if ((before != 0) == (reason != Reason::None))
        return;
    std::lock_guard<std::recursive_mutex> lock(mToldLock);
    if (mApartChanged)
        mApartChanged(reason != Reason::None);
}

void TStepWatch::leaving(int element, int param, int channel, const std::int32_t* before) {
    std::lock_guard<std::mutex> lock(mSentLock);
    // Only for the send that leaves now: a write taken back before it left leaves nothing behind.
    if (before)
        mLeaving = std::make_pair(TAddress::key(element, param, channel), *before);
    else
        mLeaving.reset();
}

void TStepWatch::sent(int element, int param, int channel, std::int32_t value, std::int64_t leftMs) {
    std::lock_guard<std::mutex> lock(mSentLock);
    const Key key = TAddress::key(element, param, channel);
    const bool beforeKnown = mLeaving && mLeaving->first == key;
    const std::int32_t beforeValue = beforeKnown ? mLeaving->second : 0;
    if (beforeKnown)
        mLeaving.reset();
    if (mLastPresenceMs < 0)
        return;
    if (mTooMany) {
        mTooManyLeftMs = std::max(mTooManyLeftMs, leftMs);
        return;
    }
    auto kept = mSent.find(key);
    if (kept == mSent.end()) {
        Address address{element, param, channel, value, beforeKnown, beforeValue, {}};
        kept = mSent.emplace(key, Kept{address, leftMs}).first;
    }
    Kept& k = kept->second;
    k.address.value = value;
    k.order = ++mSendCount;
    k.leftMs = std::max(k.leftMs, leftMs);
    if (k.address.sent.size() >= static_cast<std::size_t>(kValuesKept))
        k.address.sent.erase(k.address.sent.begin());
    k.address.sent.push_back(value);
    if (mSent.size() > static_cast<std::size_t>(kMaxKeptSends)) {
        mSent.clear();
        mTooMany = true;
        mTooManyLeftMs = leftMs;
    }
}

std::int64_t TStepWatch::intervalMs() const {
    if (mGaps.size() < static_cast<std::size_t>(kGapsToLearn))
        return -1;
    return *std::min_element(mGaps.begin(), mGaps.end());
}

std::int64_t TStepWatch::lateAfterMs() const {
    // Until the beat is learned, the shortest gap heard stands for it all the same: a silence in the
    // first seconds online is not missed, and a slow beat is never taken as late.
    if (mGaps.empty())
        return -1;
    const std::int64_t interval = *std::min_element(mGaps.begin(), mGaps.end());
    return interval + std::max<std::int64_t>(interval / 2, kPresenceJitterMs);
}

std::int64_t TStepWatch::presenceIntervalMs() const {
    std::lock_guard<std::mutex> lock(mSentLock);
    return intervalMs();
}

bool TStepWatch::presenceArrived(std::int64_t arrivedMs, bool online, std::vector<Address>* resend,
                                 bool* tooMany) {
    resend->clear();
    *tooMany = false;
    bool late = false;
    bool again = false;
    {
        std::lock_guard<std::mutex> lock(mSentLock);
        const std::int64_t gap = mLastPresenceMs >= 0 ? arrivedMs - mLastPresenceMs : -1;
        // Judged against the beat as learned before this gap, which may be a silence.
        const std::int64_t lateAfter = lateAfterMs();
        late = online && gap >= 0 && lateAfter >= 0 && gap > lateAfter;
        // Only a beat heard online together says how often the console answers.
        if (gap >= 0 && online && !late) {
            mGaps.push_back(gap);
            if (mGaps.size() > static_cast<std::size_t>(kGapsKept))
                mGaps.erase(mGaps.begin());
            mLateGaps.clear();
        } else if (late) {
            if (!mLateGaps.empty() && std::abs(gap - mLateGaps.back()) > kPresenceJitterMs)
                mLateGaps.clear();
            // The same gap late again: said once already, while the two may differ.
            again = !mLateGaps.empty();
            mLateGaps.push_back(gap);
            if (mLateGaps.size() >= static_cast<std::size_t>(kGapsToAdopt)) {
                mGaps = mLateGaps;
                mLateGaps.clear();
                late = false;
            }
        }
        if (late) {
            std::vector<const Kept*> ordered;
            ordered.reserve(mSent.size());
            for (const auto& entry : mSent)
                ordered.push_back(&entry.second);
            std::sort(ordered.begin(), ordered.end(),
                      [](const Kept* a, const Kept* b) { return a->order < b->order; });
            for (const Kept* kept : ordered)
                resend->push_back(kept->address);
            *tooMany = mTooMany;
            mSent.clear();
            mTooMany = false;
        } else {
            // A send is seen taken once a presence message on time comes a beat after it left:
            // the console was there to take it. Until then it is kept, so that a burst still on the
            // wire when the console stops listening goes out again.
            const std::int64_t interval = std::max<std::int64_t>(0, intervalMs());
            for (auto it = mSent.begin(); it != mSent.end();)
                it = it->second.leftMs + interval <= arrivedMs ? mSent.erase(it) : std::next(it);
            if (mTooMany && mTooManyLeftMs + interval <= arrivedMs)
                mTooMany = false;
        }
        mLastPresenceMs = arrivedMs;
    }
    // It may have been changed at the desk meanwhile, and no word of that reached the editor.
    if (late && !(again && mayDiffer()))
        raise(Reason::ConsoleSilent);
    return late;
}

void TStepWatch::askedAfterSilence(const Address& address, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mSentLock);
    mAsked[TAddress::key(address.element, address.param, address.channel)] = Asked{address, nowMs};
}

TStepWatch::Answer TStepWatch::answered(int element, int param, int channel, std::int32_t value,
                                        std::int32_t editorWord, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mSentLock);
    const auto asked = mAsked.find(TAddress::key(element, param, channel));
    if (asked == mAsked.end())
        return Answer::NotAsked;
    const Address address = asked->second.address;
    const bool overdue = nowMs > asked->second.askedMs + kAnswerWaitMs;
    mAsked.erase(asked);
    // Long after asking it is a desk change like any other.
    if (overdue)
        return Answer::NotAsked;
    // Changed in the editor since asking: that change goes out on its own.
    if (editorWord != address.value || value == address.value)
        return Answer::Holds;
    if (address.beforeKnown && value == address.before)
        return Answer::Unsure;
    const bool ours = std::find(address.sent.begin(), address.sent.end(), value) != address.sent.end();
    return ours ? Answer::Missed : Answer::Holds;
}
