#include "TSendOrder.h"

#include <QMutexLocker>

void TSendOrder::marked(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mSequence.find(key);
    if (at != mSequence.end()) {
        mBySequence.erase(at.value());
        at.value() = mNext;
    } else {
        mSequence.insert(key, mNext);
        ++mCount[key];
    }
    mBySequence.emplace(mNext++, Entry{key, false, 0});
}

void TSendOrder::movedWhileWaiting(int element, int param, int channel, std::int32_t value) {
    QMutexLocker lock(&mLock);
    const auto at = mSequence.constFind(TAddress::key(element, param, channel));
    if (at == mSequence.constEnd())
        return;
    Entry& entry = mBySequence.at(at.value());
    if (!entry.held) {
        entry.held = true;
        entry.value = value;
    }
}

void TSendOrder::keepInPlace(int element, int param, int channel, std::int32_t value) {
    movedWhileWaiting(element, param, channel, value);
    QMutexLocker lock(&mLock);
    mSequence.remove(TAddress::key(element, param, channel));
}

void TSendOrder::movedBeforeSent(int element, int param, int channel, std::int32_t word, int moverElement,
                                 int moverParam, int moverChannel) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mMovedUnsent.constFind(key);
    // (The first move while its mover waits is the one from the console's word.)
    if (mCount.contains(key) || (at != mMovedUnsent.constEnd() && mCount.contains(at->mover)))
        return;
    mMovedUnsent.insert(key, Moved{TAddress::key(moverElement, moverParam, moverChannel), word});
}

bool TSendOrder::movedBehind(int element, int param, int channel, const TAddress& other,
                             std::int32_t* word) const {
    QMutexLocker lock(&mLock);
    const auto moved = mMovedUnsent.constFind(TAddress::key(element, param, channel));
    if (moved == mMovedUnsent.constEnd() || !mCount.contains(moved->mover))
        return false;
    const auto a = mSequence.constFind(other.key());
    const auto b = mSequence.constFind(moved->mover);
    if (a == mSequence.constEnd() || b == mSequence.constEnd() || a.value() > b.value())
        return false;
    *word = moved->word;
    return true;
}

void TSendOrder::notGoing(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const TAddress::Key mover = TAddress::key(element, param, channel);
    for (auto it = mMovedUnsent.begin(); it != mMovedUnsent.end();)
        if (it->mover == mover) {
            mUnsure.insert(it.key());
            it = mMovedUnsent.erase(it);
        } else {
            ++it;
        }
}

void TSendOrder::writing(int element, int param, int channel, std::int32_t word, const Words& shadows) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    if (mCount.contains(key))
        return;
    mConsoleWord.insert(key, word);
    if (shadows.isEmpty())
        mConsoleShadows.remove(key);
    else
        mConsoleShadows.insert(key, shadows);
}

void TSendOrder::consoleTold(int element, int param, int channel, std::int32_t word) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mConsoleWord.find(key);
    // The word it held already: no rule ran there, and the backup words beside it keep theirs.
    const bool same = at != mConsoleWord.end() && at.value() == word && !mUnsure.contains(key);
    if (at != mConsoleWord.end())
        at.value() = word;
    mUnsure.remove(key);
    mMovedUnsent.remove(key);
    // Else its rule ran there on the value told.
    if (!same)
        mConsoleShadows.remove(key);
}

void TSendOrder::consoleMoved(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    mConsoleWord.remove(TAddress::key(element, param, channel));
    mConsoleShadows.remove(TAddress::key(element, param, channel));
}

void TSendOrder::consoleUnsure(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    // (Kept while the address waits only: its next write finds the console's word again.)
    const TAddress::Key key = TAddress::key(element, param, channel);
    if (mCount.contains(key))
        mUnsure.insert(key);
}

bool TSendOrder::unsure(int element, int param, int channel) const {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    return mUnsure.contains(key) && mCount.contains(key);
}

void TSendOrder::consoleCopied(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    mConsoleWord.remove(TAddress::key(element, param, channel));
}

void TSendOrder::shadowWritten(TAddress::Key shadow) {
    QMutexLocker lock(&mLock);
    for (Words& words : mConsoleShadows)
        for (int i = words.size() - 1; i >= 0; --i)
            if (words.at(i).first == shadow)
                words.remove(i);
}

bool TSendOrder::heldThere(int element, int param, int channel, std::int32_t* word) const {
    if (consoleWord(element, param, channel, word))
        return true;
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto moved = mMovedUnsent.constFind(key);
    if (mCount.contains(key) || mUnsure.contains(key) || moved == mMovedUnsent.constEnd() ||
        !mCount.contains(moved->mover))
        return false;
    *word = moved->word;
    return true;
}

bool TSendOrder::consoleShadows(int element, int param, int channel, Words* shadows) const {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mConsoleShadows.constFind(key);
    if (at == mConsoleShadows.constEnd() || !mCount.contains(key))
        return false;
    *shadows = at.value();
    return true;
}

bool TSendOrder::consoleWord(int element, int param, int channel, std::int32_t* word) const {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mConsoleWord.constFind(key);
    if (at == mConsoleWord.constEnd() || !mCount.contains(key) || mUnsure.contains(key))
        return false;
    *word = at.value();
    return true;
}

void TSendOrder::shadowBeside(int element, int param, int channel, TAddress::Key shadow, std::int32_t word) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    if (!mCount.contains(key))
        return;
    Words& words = mConsoleShadows[key];
    for (const auto& w : qAsConst(words))
        if (w.first == shadow)
            return;
    words.append({shadow, word});
}

bool TSendOrder::next(Address* address) {
    QMutexLocker lock(&mLock);
    if (mBySequence.empty())
        return false;
    const quint64 sequence = mBySequence.begin()->first;
    const Entry entry = mBySequence.begin()->second;
    mBySequence.erase(mBySequence.begin());
    const auto at = mSequence.constFind(entry.key);
    if (at != mSequence.constEnd() && at.value() == sequence)
        mSequence.erase(at);
    const auto console = mConsoleWord.constFind(entry.key);
    const bool consoleKnown = console != mConsoleWord.constEnd() && !mUnsure.contains(entry.key);
    const std::int32_t consoleWord = consoleKnown ? console.value() : 0;
    if (--mCount[entry.key] <= 0) {
        mCount.remove(entry.key);
        mConsoleWord.remove(entry.key);
        mConsoleShadows.remove(entry.key);
        mUnsure.remove(entry.key);
        for (auto it = mMovedUnsent.begin(); it != mMovedUnsent.end();)
            it = it->mover == entry.key ? mMovedUnsent.erase(it) : std::next(it);
    }
    *address = Address{TAddress::of(entry.key), entry.held, entry.value, consoleKnown, consoleWord};
    return true;
}

QVector<TSendOrder::Address> TSendOrder::waiting() const {
    QMutexLocker lock(&mLock);
    QVector<Address> addresses;
    for (const auto& entry : mBySequence) {
        Address a{TAddress::of(entry.second.key)};
        a.held = entry.second.held;
        a.value = entry.second.value;
        addresses.append(a);
    }
    return addresses;
}

bool TSendOrder::empty() const {
    QMutexLocker lock(&mLock);
    return mBySequence.empty();
}

bool TSendOrder::contains(int element, int param, int channel) const {
    QMutexLocker lock(&mLock);
    return mCount.contains(TAddress::key(element, param, channel));
}

bool TSendOrder::waitsBefore(const TAddress& first, const TAddress& then) const {
    QMutexLocker lock(&mLock);
    const auto a = mSequence.constFind(first.key());
    const auto b = mSequence.constFind(then.key());
    return a != mSequence.constEnd() && b != mSequence.constEnd() && a.value() < b.value();
}
