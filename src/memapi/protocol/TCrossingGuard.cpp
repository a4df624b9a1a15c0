#include "TCrossingGuard.h"

#include <QMutexLocker>
#include <QSet>

namespace {

// Sends are forgotten once they are this many and their round trip is over.
constexpr int kCrossingPruneAt = 4096;

} // namespace

TCrossingGuard::Key TCrossingGuard::key(int element, int param, int channel) {
    return (static_cast<quint64>(static_cast<quint16>(element)) << 32) |
           (static_cast<quint64>(static_cast<quint16>(param)) << 16) | static_cast<quint16>(channel);
}

void TCrossingGuard::address(Key key, int* element, int* param, int* channel) {
    *element = static_cast<int>((key >> 32) & 0xFFFF);
    *param = static_cast<int>((key >> 16) & 0xFFFF);
    *channel = static_cast<int>(key & 0xFFFF);
}

void TCrossingGuard::moved(int element, int param, int channel, const QVector<Key>& beside) {
    QMutexLocker lock(&mLock);
    const Key k = key(element, param, channel);
    // What an earlier write moved and this one left stays moved until the address is sent.
    if (beside.isEmpty())
        return;
    QVector<Key>& all = mMoved[k];
    for (Key b : beside)
        if (b != k && !all.contains(b))
            all.append(b);
}

void TCrossingGuard::prune(std::int64_t nowMs) {
    if (mSent.size() < kCrossingPruneAt)
        return;
    for (auto it = mSent.begin(); it != mSent.end();)
        it = nowMs > it.value().untilMs && !mAsked.contains(it.key()) ? mSent.erase(it) : std::next(it);
}

void TCrossingGuard::sent(int element, int param, int channel, std::int64_t leftMs, std::int64_t nowMs) {
    QMutexLocker lock(&mLock);
    // By the clock: a burst queued on the wire leaves later than now, and a round trip that ends
    // before its last message has left is still open.
    prune(nowMs);
    const Key k = key(element, param, channel);
    const Sent record{leftMs + kRoundTripMs, ++mOrder, k};
    mSent.insert(k, record);
    for (Key b : mMoved.take(k))
        mSent.insert(b, record);
}

TCrossingGuard::Verdict TCrossingGuard::judge(Key changed, const QVector<Key>& spread,
                                              const std::function<bool(Key)>& pending, std::int64_t nowMs,
                                              QVector<Key>* ask) {
    QMutexLocker lock(&mLock);
    QVector<Key> all{changed};
    for (Key k : spread)
        if (!all.contains(k))
            all.append(k);
    bool later = false;
    for (Key k : all)
        later = later || (pending && pending(k));
    const auto question = mAsked.find(changed);
    if (question != mAsked.end()) {
        // The user's value still to be sent reaches the console after this answer: it decides.
        if (later) {
            mAsked.erase(question);
            return Verdict::Keep;
        }
        for (Key k : all) {
            const auto sent = mSent.constFind(k);
            if (sent != mSent.constEnd() && sent->order > question->order) {
                ask->append(changed);
                return Verdict::Ask;
            }
        }
        mAsked.erase(question);
        return Verdict::Store;
    }
    if (later)
        return Verdict::Keep;
    QSet<Key> asking;
    for (Key k : all) {
        const auto sent = mSent.constFind(k);
        if (sent == mSent.constEnd() || nowMs > sent->untilMs)
            continue;
        // The write that moved it: its answer brings back what the rules moved beside it.
        asking.insert(sent->with);
    }
    if (asking.isEmpty())
        return Verdict::Store;
    // The console's own address first, then the editor's writes it met.
    ask->append(changed);
    asking.remove(changed);
    QVector<Key> rest(asking.begin(), asking.end());
    std::sort(rest.begin(), rest.end());
    *ask += rest;
    return Verdict::Ask;
}

void TCrossingGuard::asked(Key address, std::int64_t leftMs) {
    QMutexLocker lock(&mLock);
    Question& question = mAsked[address];
    question.order = mOrder;
    question.dueMs = leftMs + kRoundTripMs;
    question.asks = std::max(question.asks, 1);
}

void TCrossingGuard::forget(Key address) {
    QMutexLocker lock(&mLock);
    mAsked.remove(address);
}

QVector<TCrossingGuard::Key> TCrossingGuard::overdue(std::int64_t nowMs, int* lost) {
    QMutexLocker lock(&mLock);
    QVector<Key> again;
    for (auto it = mAsked.begin(); it != mAsked.end();) {
        if (nowMs <= it->dueMs) {
            ++it;
            continue;
        }
        if (it->asks >= kMaxAsks) {
            ++*lost;
            it = mAsked.erase(it);
            continue;
        }
        ++it->asks;
        again.append(it.key());
        ++it;
    }
    std::sort(again.begin(), again.end());
    return again;
}

std::int64_t TCrossingGuard::nextDue() const {
    QMutexLocker lock(&mLock);
    std::int64_t due = -1;
    for (const Question& question : mAsked)
        if (due < 0 || question.dueMs < due)
            due = question.dueMs;
    return due;
}

int TCrossingGuard::openQuestions() const {
    QMutexLocker lock(&mLock);
    return mAsked.size();
}

void TCrossingGuard::clear() {
    QMutexLocker lock(&mLock);
    mSent.clear();
    mMoved.clear();
    mAsked.clear();
}
