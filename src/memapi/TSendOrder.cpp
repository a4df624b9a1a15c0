/*
 * Keeps the addresses that wait to be sent in the order of their latest marking, along with what
 * is known of the console's values meanwhile. mBySequence holds the order; mAddresses holds a
 * record per address with the number of its entries, the entry that can still move, and the notes
 * on the console. writing() must come before marked(), and next() takes the oldest entry and
 * clears the notes once the address has none left. mMoved counts the records with a moved note, so
 * that scans can stop early. mLock guards all of this; waits() and eraseIfEmpty() expect it to be
 * held.
 */
#include "TSendOrder.h"

#include <QMutexLocker>

bool TSendOrder::waits(TAddress::Key key) const {
    const auto at = mAddresses.constFind(key);
    return at != mAddresses.constEnd() && at->count > 0;
}

// Records live only as long as they say something, so the calls that clear a note end here. The
// iterator must not be used afterwards.
void TSendOrder::eraseIfEmpty(QHash<TAddress::Key, Record>::iterator at) {
    if (at != mAddresses.end() && at->empty())
        mAddresses.erase(at);
}

// Puts the address at the end of the order. Marking A, B, A leaves B, A with a count of 1 for A.
// An entry fixed by keepInPlace() isn't touched; a second one joins it and the count becomes 2.
void TSendOrder::marked(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    Record& record = mAddresses[TAddress::key(element, param, channel)];
    if (record.sequence) {
        mBySequence.erase(*record.sequence);
    } else {
        ++record.count;
    }
    record.sequence = mNext;
    mBySequence.emplace(mNext++, Entry{TAddress::key(element, param, channel), false, 0});
}

// Pins a value to the waiting entry. The first one stays, so later moves don't replace it, but a
// new marked() starts with an entry that holds none.
void TSendOrder::movedWhileWaiting(int element, int param, int channel, std::int32_t value) {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    if (at == mAddresses.constEnd() || !at->sequence)
        return;
    Entry& entry = mBySequence.at(*at->sequence);
    if (!entry.held) {
        entry.held = true;
        entry.value = value;
    }
}

void TSendOrder::keepInPlace(int element, int param, int channel, std::int32_t value) {
    // Called before the lock is taken, because it locks mLock itself.
    movedWhileWaiting(element, param, channel, value);
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at == mAddresses.end())
        return;
    // Without its sequence the entry can no longer be found by marked(), so it keeps its place and
    // its held value. The count still includes it.
    at->sequence.reset();
    eraseIfEmpty(at);
}

// Notes that a waiting address, the mover, changed this one, and which word it had before. An
// address that waits itself gets no note.
void TSendOrder::movedBeforeSent(int element, int param, int channel, std::int32_t word, int moverElement,
                                 int moverParam, int moverChannel) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    const auto at = mAddresses.constFind(key);
    // (The first move while its mover waits is the one from the console's word.)
    if (at != mAddresses.constEnd() && (at->count > 0 || (at->moved && waits(at->moved->mover))))
        return;
    Record& record = mAddresses[key];
    // A note left from a mover that no longer waits is replaced and must not be counted twice.
    if (!record.moved)
        ++mMoved;
    record.moved = Moved{TAddress::key(moverElement, moverParam, moverChannel), word};
}

// Tells whether the other address goes out no later than the mover that changed this one, and if
// so gives the word from before the move.
bool TSendOrder::movedBehind(int element, int param, int channel, const TAddress& other,
                             std::int32_t* word) const {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    if (at == mAddresses.constEnd() || !at->moved || !waits(at->moved->mover))
        return false;
    const auto a = mAddresses.constFind(other.key());
    const auto b = mAddresses.constFind(at->moved->mover);
    // No end test is needed for b, since waits() has just found the mover in the hash.
    if (a == mAddresses.constEnd() || !a->sequence || !b->sequence || *a->sequence > *b->sequence)
        return false;
    *word = at->moved->word;
    return true;
}

// The mover won't be sent after all, so the notes naming it are dropped and the addresses it moved
// are marked unsure.
void TSendOrder::notGoing(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const TAddress::Key mover = TAddress::key(element, param, channel);
    for (auto it = mAddresses.begin(); mMoved > 0 && it != mAddresses.end(); ++it)
        if (it->moved && it->moved->mover == mover) {
            it->unsure = true;
            it->moved.reset();
            --mMoved;
        }
}

void TSendOrder::writing(int element, int param, int channel, std::int32_t word, const Words& shadows) {
    QMutexLocker lock(&mLock);
    const TAddress::Key key = TAddress::key(element, param, channel);
    // Only the word from before the first waiting write counts: with 5 on the console and 7, then
    // 9 written, 5 stays. Once marked() has run, a call changes nothing here.
    if (waits(key))
        return;
    Record& record = mAddresses[key];
    record.consoleWord = word;
    if (shadows.isEmpty())
        record.consoleShadows.reset();
    else
        record.consoleShadows = shadows;
}

void TSendOrder::consoleTold(int element, int param, int channel, std::int32_t word) {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at == mAddresses.end())
        return;
    // The word it held already: no rule ran there, and the backup words beside it keep theirs.
    const bool same = at->consoleWord && *at->consoleWord == word && !at->unsure;
    // An unknown word stays unknown; only one already noted is brought up to date. Told 5 for a
    // noted 5, the shadows stay; told 6, or 5 while unsure, they are dropped further down.
    if (at->consoleWord)
        at->consoleWord = word;
    at->unsure = false;
    if (at->moved) {
        at->moved.reset();
        --mMoved;
    }
    // Else its rule ran there on the value told.
    if (!same)
        at->consoleShadows.reset();
    eraseIfEmpty(at);
}

// Forgets both the word and the shadows, whereas consoleCopied() forgets the word alone.
void TSendOrder::consoleMoved(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at == mAddresses.end())
        return;
    at->consoleWord.reset();
    at->consoleShadows.reset();
    eraseIfEmpty(at);
}

void TSendOrder::consoleUnsure(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    // (Kept while the address waits only: its next write finds the console's word again.)
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at != mAddresses.end() && at->count > 0)
        at->unsure = true;
}

bool TSendOrder::unsure(int element, int param, int channel) const {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    return at != mAddresses.constEnd() && at->unsure && at->count > 0;
}

void TSendOrder::consoleCopied(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at == mAddresses.end())
        return;
    at->consoleWord.reset();
    eraseIfEmpty(at);
}

// Removes the written shadow from the lists of all records. A list may end up empty and still
// count as known in consoleShadows().
void TSendOrder::shadowWritten(TAddress::Key shadow) {
    QMutexLocker lock(&mLock);
    for (Record& record : mAddresses) {
        if (!record.consoleShadows)
            continue;
        Words& words = *record.consoleShadows;
        // Runs backwards so that a removal doesn't shift entries still to be looked at.
        for (int i = words.size() - 1; i >= 0; --i)
            if (words.at(i).first == shadow)
                words.remove(i);
    }
}

// Finds the console's word in two ways: noted for an address that waits itself, or, for one that
// doesn't wait, the word from before a waiting mover changed it.
bool TSendOrder::heldThere(int element, int param, int channel, std::int32_t* word) const {
    if (consoleWord(element, param, channel, word))
        return true;
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    if (at == mAddresses.constEnd() || at->count > 0 || at->unsure || !at->moved || !waits(at->moved->mover))
        return false;
    *word = at->moved->word;
    return true;
}

bool TSendOrder::consoleShadows(int element, int param, int channel, Words* shadows) const {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    if (at == mAddresses.constEnd() || !at->consoleShadows || at->count <= 0)
        return false;
    *shadows = *at->consoleShadows;
    return true;
}

bool TSendOrder::consoleWord(int element, int param, int channel, std::int32_t* word) const {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.constFind(TAddress::key(element, param, channel));
    if (at == mAddresses.constEnd() || !at->consoleWord || at->count <= 0 || at->unsure)
        return false;
    *word = *at->consoleWord;
    return true;
}

// Adds a shadow's word to a waiting address. The first word noted for a shadow stays, as a later
// one would no longer be from before the write.
void TSendOrder::shadowBeside(int element, int param, int channel, TAddress::Key shadow, std::int32_t word) {
    QMutexLocker lock(&mLock);
    const auto at = mAddresses.find(TAddress::key(element, param, channel));
    if (at == mAddresses.end() || at->count <= 0)
        return;
    if (!at->consoleShadows)
        at->consoleShadows.emplace();
    Words& words = *at->consoleShadows;
    for (const auto& w : qAsConst(words))
        if (w.first == shadow)
            return;
    words.append({shadow, word});
}

// Takes out the oldest entry; false, with the address untouched, when nothing waits.
bool TSendOrder::next(Address* address) {
    QMutexLocker lock(&mLock);
    if (mBySequence.empty())
        return false;
    const quint64 sequence = mBySequence.begin()->first;
    const Entry entry = mBySequence.begin()->second;
    mBySequence.erase(mBySequence.begin());
    auto at = mAddresses.find(entry.key);
    if (at == mAddresses.end()) // (every entry waiting counts in its record)
        at = mAddresses.insert(entry.key, Record());
    Record& record = at.value();
    // An entry fixed by keepInPlace() isn't the record's current one, so a newer entry of the same
    // address keeps its sequence.
    if (record.sequence == sequence)
        record.sequence.reset();
    // Read before the notes are cleared below, as the caller gets the word along with the address.
    const bool consoleKnown = record.consoleWord && !record.unsure;
    const std::int32_t consoleWord = consoleKnown ? *record.consoleWord : 0;
    // With two entries of one address the first call brings the count to 1 and keeps the notes;
    // the second brings it to 0 and clears them.
    const bool gone = --record.count <= 0;
    if (gone) {
        // Nothing of it waits: what the console held before it, or what its rules moved, is past.
        record.count = 0;
        record.consoleWord.reset();
        record.consoleShadows.reset();
        record.unsure = false;
    }
    eraseIfEmpty(at);
    // With the mover's last entry gone, the notes that name it have no more use. The scan ends as
    // soon as no moved note is left.
    for (auto it = mAddresses.begin(); gone && mMoved > 0 && it != mAddresses.end();)
        if (it->moved && it->moved->mover == entry.key) {
            it->moved.reset();
            --mMoved;
            it = it->empty() ? mAddresses.erase(it) : std::next(it);
        } else {
            ++it;
        }
    *address = Address{TAddress::of(entry.key), entry.held, entry.value, consoleKnown, consoleWord};
    return true;
}

// A copy in sending order that takes nothing out. An address fixed in place and marked again
// appears twice, and the console's word is not filled in.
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

// Goes by the count, so an address whose only entry was fixed in place is still contained.
bool TSendOrder::contains(int element, int param, int channel) const {
    QMutexLocker lock(&mLock);
    return waits(TAddress::key(element, param, channel));
}

// Compares the entries that can still move, so the answer is false if either address has none,
// even when a fixed entry of it waits.
bool TSendOrder::waitsBefore(const TAddress& first, const TAddress& then) const {
    QMutexLocker lock(&mLock);
    const auto a = mAddresses.constFind(first.key());
    const auto b = mAddresses.constFind(then.key());
    return a != mAddresses.constEnd() && b != mAddresses.constEnd() && a->sequence && b->sequence &&
           *a->sequence < *b->sequence;
}
