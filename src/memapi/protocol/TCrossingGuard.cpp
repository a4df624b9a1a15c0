#include "TCrossingGuard.h"

#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Sends are forgotten once they are this many and their round trip is over.
constexpr int kCrossingPruneAt = 4096;

} // namespace

void TCrossingGuard::moved(int element, int param, int channel, const QVector<Key>& beside) {
    QMutexLocker lock(&mLock);
    const Key k = TAddress::key(element, param, channel);
    // What an earlier write moved and this one left stays moved until the address is sent.
    if (beside.isEmpty())
        return;
    QVector<Key>& all = mMoved[k];
    for (Key b : beside)
        if (b != k && !all.contains(b))
            all.append(b);
}

void TCrossingGuard::notSent(int element, int param, int channel) {
    QMutexLocker lock(&mLock);
    mMoved.remove(TAddress::key(element, param, channel));
}

void TCrossingGuard::prune(std::int64_t nowMs) {
    if (mSent.size() < kCrossingPruneAt)
        return;
    // (Kept while a question asked before it is open: a link switch's answer asks for what was
    // sent since.)
    quint64 oldestAsked = std::numeric_limits<quint64>::max();
    for (const Question& question : qAsConst(mAsked))
        oldestAsked = std::min(oldestAsked, question.firstOrder);
    for (auto it = mSent.begin(); it != mSent.end();)
        it = nowMs > it.value().untilMs && !mAsked.contains(it.key()) && it.value().order <= oldestAsked
                 ? mSent.erase(it)
                 : std::next(it);
}

QVector<TAddress::Key> TCrossingGuard::sent(int element, int param, int channel, std::int64_t leftMs,
                                            std::int64_t nowMs, bool more) {
    QMutexLocker lock(&mLock);
    // By the clock: a burst queued on the wire leaves later than now, and a round trip that ends
    // before its last message has left is still open.
    prune(nowMs);
    const Key k = TAddress::key(element, param, channel);
    const Sent record{leftMs + kRoundTripMs, ++mOrder, k, mRecalls.raw};
    mSent.insert(k, record);
    for (Key b : mMoved.take(k)) {
        // (A word sent itself within its round trip stays sent itself: moved again, it is on its
        // way for both.)
        const auto own = mSent.constFind(b);
        const bool sentItself = own != mSent.constEnd() && own->with == b && nowMs <= own->untilMs;
        mSent.insert(b, sentItself ? Sent{record.untilMs, record.order, b, record.rawRecalls} : record);
    }
    QVector<Key> ready;
    // (The console runs a link switch's rule on each value it takes: what it copied is read after
    // the last.)
    if (more)
        return ready;
    for (Waiting& waiting : mWaiting)
        waiting.waitFor.removeAll(k);
    return takeReady();
}

void TCrossingGuard::recalled(std::int64_t leftMs, bool rawImage) {
    QMutexLocker lock(&mLock);
    mRecalls.order = ++mOrder;
    ++mRecalls.count;
    mRecalls.raw += rawImage ? 1 : 0;
    mRecalls.untilMs = std::max(mRecalls.untilMs, leftMs + kRoundTripMs);
    std::int64_t& until = rawImage ? mRecalls.rawUntilMs : mRecalls.rulesUntilMs;
    until = std::max(until, leftMs + kRoundTripMs);
}

void TCrossingGuard::recallsInFlight(std::int64_t nowMs, bool* raw, bool* rules) const {
    QMutexLocker lock(&mLock);
    *raw = nowMs <= mRecalls.rawUntilMs;
    *rules = nowMs <= mRecalls.rulesUntilMs;
}

void TCrossingGuard::recallSwitched(const QVector<Key>& switches, std::int64_t nowMs) {
    QMutexLocker lock(&mLock);
    // (The recall this one follows has arrived: its switches stand there too.)
    if (nowMs > mRecalls.untilMs)
        mRecalls.switched.clear();
    for (Key key : switches)
        mRecalls.switched.insert(key);
}

bool TCrossingGuard::switchedByRecall(Key linkSwitch, std::int64_t nowMs) const {
    QMutexLocker lock(&mLock);
    return nowMs <= mRecalls.untilMs && mRecalls.switched.contains(linkSwitch);
}

void TCrossingGuard::askOnceSent(const QVector<Key>& waitFor, const QVector<Key>& keys) {
    QMutexLocker lock(&mLock);
    askAfter(waitFor, keys);
}

QVector<TAddress::Key> TCrossingGuard::sendsDone(const std::function<bool(Key)>& toGo) {
    QMutexLocker lock(&mLock);
    // (The send task asks after every element it walks: nothing waiting is the common case.)
    if (mWaiting.isEmpty())
        return {};
    for (Waiting& waiting : mWaiting)
        for (auto k = waiting.waitFor.begin(); k != waiting.waitFor.end();)
            k = toGo(*k) ? std::next(k) : waiting.waitFor.erase(k);
    return takeReady();
}

QVector<TAddress::Key> TCrossingGuard::takeReady() {
    QVector<Key> ready;
    for (auto it = mWaiting.begin(); it != mWaiting.end();) {
        if (!it->waitFor.isEmpty()) {
            ++it;
            continue;
        }
        for (Key a : it->ask)
            if (!ready.contains(a))
                ready.append(a);
        it = mWaiting.erase(it);
    }
    return ready;
}

void TCrossingGuard::askAfter(const QVector<Key>& waitFor, const QVector<Key>& keys) {
    if (waitFor.isEmpty() || keys.isEmpty())
        return;
    mWaiting.append(Waiting{waitFor, keys});
}

bool TCrossingGuard::inFlight(Key address, std::int64_t nowMs) const {
    QMutexLocker lock(&mLock);
    const auto sent = mSent.constFind(address);
    return sent != mSent.constEnd() && nowMs <= sent->untilMs;
}

bool TCrossingGuard::inFlightBeforeRecall(Key address, std::int64_t nowMs) const {
    QMutexLocker lock(&mLock);
    const auto sent = mSent.constFind(address);
    return sent != mSent.constEnd() && nowMs <= sent->untilMs && sent->order < mRecalls.order;
}

bool TCrossingGuard::rawRecalledSinceSent(Key address, std::int64_t nowMs) const {
    QMutexLocker lock(&mLock);
    const auto sent = mSent.constFind(address);
    return sent != mSent.constEnd() && nowMs <= sent->untilMs && sent->rawRecalls != mRecalls.raw;
}

QVector<TAddress::Key> TCrossingGuard::allInFlight(std::int64_t nowMs) const {
    return allInFlight(nowMs, false);
}

QVector<TAddress::Key> TCrossingGuard::allInFlight(std::int64_t nowMs, bool onlySent) const {
    QMutexLocker lock(&mLock);
    QVector<Key> keys;
    for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it)
        if (nowMs <= it->untilMs && (!onlySent || it->with == it.key()))
            keys.append(it.key());
    std::sort(keys.begin(), keys.end());
    return keys;
}

void TCrossingGuard::doubt(Key address, std::int32_t value) {
    QMutexLocker lock(&mLock);
    mDoubts.insert(address, value);
}

bool TCrossingGuard::doubtConfirmed(Key address, std::int32_t value) {
    QMutexLocker lock(&mLock);
    const auto it = mDoubts.find(address);
    if (it == mDoubts.end())
        return false;
    const bool other = it.value() != value;
    mDoubts.erase(it);
    return other;
}

int TCrossingGuard::waitingQuestions() const {
    QMutexLocker lock(&mLock);
    return mWaiting.size();
}

TCrossingGuard::Verdict TCrossingGuard::judge(Key changed, const QVector<Key>& spread,
                                              const std::function<bool(Key)>& pending, std::int64_t nowMs,
                                              QVector<Key>* ask, const Links& links, bool* linkUnknown,
                                              bool rewritten) {
    QMutexLocker lock(&mLock);
    // Any message not taken as the answer it seems to be may be the console's own change come
    // between the round's answers: what they told before it may be older than what it moved there.
    // Only an answer taken keeps them (below).
    const QHash<Key, int> toldBefore = std::exchange(mToldInRound, QHash<Key, int>());
    if (const auto question = mAsked.find(changed); question != mAsked.end() && question->fromBefore) {
        question->fromBefore = false;
        return Verdict::Wait;
    }
    // Whatever comes about an address may answer a request about it. One that comes once the
    // question is settled answers a later request than the one that settled it.
    bool lateAnswer = false;
    if (const auto unanswered = mUnanswered.find(changed); unanswered != mUnanswered.end()) {
        lateAnswer = !mAsked.contains(changed) && unanswered->order == mOrder && nowMs <= unanswered->untilMs;
        if (--unanswered->count <= 0 || nowMs > unanswered->untilMs)
            mUnanswered.erase(unanswered);
    }
    QVector<Key> all{changed};
    for (Key k : spread)
        if (!all.contains(k))
            all.append(k);
    const bool linked = links.known();
    // The address and what a link ties to it: what the console is asked for where links meet.
    const auto withPartners = [&](QVector<Key>* into, Key k) {
        if (!into->contains(k))
            into->append(k);
        // (And theirs: a group member's word on a pair is tied to its partner bus through both.)
        if (linked)
            for (Key p : links.partnersOf(k)) {
                if (!into->contains(p))
                    into->append(p);
                for (Key q : links.partnersOf(p))
                    if (!into->contains(q))
                        into->append(q);
            }
    };
    QVector<Key> pendingHere;
    for (Key k : all)
        if (pending && pending(k))
            pendingHere.append(k);
    const bool later = !pendingHere.isEmpty();
    bool switches = false;
    // The switches that tie each address of the change, asked once.
    QVector<QVector<Key>> switchesOfAll;
    if (linked) {
        switchesOfAll.reserve(all.size());
        for (Key k : all) {
            switches = switches || links.isSwitch(k);
            switchesOfAll.append(links.switchesOf(k));
        }
    }
    // A link switch still to be sent over what the change reaches: the console runs the change
    // without it and the switch after.
    QVector<Key> switchesWaiting;
    if (linked && pending)
        for (const QVector<Key>& tying : qAsConst(switchesOfAll))
            for (Key s : tying)
                if (!all.contains(s) && !switchesWaiting.contains(s) && pending(s))
                    switchesWaiting.append(s);
    // The user's value runs again at the console only the rule that moves its link partners with it:
    // what a switch copied or cleared, or any other rule moved, it does not bring back; nor does it
    // move a partner there whose link switch still waits to be sent after it.
    bool oneWay = later && (switches || !switchesWaiting.isEmpty());
    if (later && !oneWay) {
        const QVector<Key> partners = linked ? links.partnersOf(changed) : QVector<Key>();
        for (Key k : pendingHere)
            oneWay = oneWay || (k != changed && !partners.contains(k));
    }
    QVector<Key> keptAsk{changed};
    for (Key k : pendingHere)
        withPartners(&keptAsk, k);
    // A link switch not kept here ran its rules at the console: what they moved there is asked for
    // too.
    if (linked && links.isSwitch(changed))
        for (Key k : all)
            withPartners(&keptAsk, k);
    const auto storeAndAskAfter = [&] {
        if (switchesWaiting.isEmpty())
            return;
        QVector<Key> keys;
        for (Key k : all)
            withPartners(&keys, k);
        for (Key k : keys)
            mark(k, BehindSwitch);
        askAfter(switchesWaiting, keys);
    };

    const auto recent = [nowMs](const Sent& sent) { return nowMs <= sent.untilMs; };
    // The editor's writes the change meets within their round trip (keyed by the write that moved
    // each), and what links tie where they meet.
    bool switchMet = false;     // a switch tying the change was sent within the round trip
    bool shadowUnknown = false; // a backup fader word no question reads may differ
    const auto isShadowKey = [&](Key k) { return links.isShadow && links.shadowOf && links.isShadow(k); };
    const auto crossingsOf = [&](QVector<Key>* reached) {
        QSet<Key> asking;
        for (Key k : all) {
            const auto sent = mSent.constFind(k);
            if (sent == mSent.constEnd() || !recent(*sent))
                continue;
            // The write that moved it: its answer brings back what the rules moved beside it.
            asking.insert(sent->with);
        }
        if (!linked)
            return asking;
        // The user switched a link over what the desk's change reaches: the console ran the change
        // on the link as it was.
        for (int i = 0; i < all.size(); ++i)
            for (Key s : switchesOfAll.at(i)) {
                const auto sent = mSent.constFind(s);
                if (sent == mSent.constEnd() || !recent(*sent))
                    continue;
                asking.insert(sent->with);
                withPartners(reached, all.at(i));
                switchMet = true;
            }
        // The desk switched a link over what the user's writes reached: the console ran them on the
        // link as the desk left it. Every address those writes moved is asked for.
        if (switches) {
            QSet<Key> met;
            for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it) {
                if (!recent(it.value()))
                    continue;
                for (Key s : links.switchesOf(it.key()))
                    if (all.contains(s))
                        met.insert(it->with);
            }
            for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it)
                if (recent(it.value()) && met.contains(it->with)) {
                    withPartners(reached, it.key());
                    // A link rule of the editor's moved a backup fader word beside the write, which
                    // the console ran without the link (or the other way round): no question reads it.
                    if (isShadowKey(it.key()) && it.key() != links.shadowOf(it->with))
                        shadowUnknown = true;
                }
            asking.unite(met);
        }
        return asking;
    };

    // A late answer, asked after every send of the editor's, reads what the console holds: it is no
    // desk change crossing them, to be asked about again (and answered twice in its turn).
    if (lateAnswer && !later) {
        storeAndAskAfter();
        return Verdict::Store;
    }
    // A link switch tying the change is asked for: the console may have moved the address by that
    // switch's rule (a pair switched on copies), which the editor has not run. Its word is asked
    // for behind the switch, whose answer runs the rule here.
    // (Or to be asked once the user's values have gone, the switch kept back here: the words wait
    // behind it.)
    if (linked && !later)
        for (Key s : switchesOfAll.at(0))
            for (Waiting& waiting : mWaiting)
                if (marked(s, SwitchMoved) && !mAsked.contains(s) && waiting.ask.contains(s)) {
                    for (Key k : QVector<Key>{changed} + links.partnersOf(changed))
                        if (!waiting.ask.contains(k))
                            waiting.ask.append(k);
                    // (Its own question too: asked again then, not while a drag holds those values.)
                    mAsked.remove(changed);
                    return Verdict::Follow;
                }
    if (linked && !later)
        for (Key s : switchesOfAll.at(0))
            if (mAsked.contains(s) && marked(s, SwitchMoved)) {
                if (!mAsked.contains(changed))
                    ask->append(changed);
                // The desk's own change made on that link moved its partners there by the link's
                // rule, which the editor (without the link) has not run: they are asked for too.
                for (Key k : links.partnersOf(changed))
                    if (!mAsked.contains(k) && !ask->contains(k))
                        ask->append(k);
                return Verdict::Follow;
            }

    const auto question = mAsked.find(changed);
    if (question != mAsked.end()) {
        // The user's value still to be sent reaches the console after this answer: it decides.
        if (later) {
            mAsked.erase(question);
            if (oneWay)
                askAfter(pendingHere, keptAsk);
            return Verdict::Keep;
        }
        // A link switched on either side since first asking, over what the other side's change
        // reaches: the console ran that change on the link as the switch left it. What it moved is
        // asked for with the change.
        QVector<Key> more;
        // A switch tying what the answer reaches, sent after the request it answers left: the
        // console ran its rule after reading the answer, the editor before storing it.
        bool switchedSince = false;
        if (linked) {
            QSet<Key> met;
            // (A switch sent before the request this answers left: the partners' own answers, asked
            // with it, read what its rule left there.)
            for (int i = 0; i < all.size(); ++i)
                for (Key sw : switchesOfAll.at(i)) {
                    const auto sent = mSent.constFind(sw);
                    switchedSince =
                        switchedSince || (sent != mSent.constEnd() && sent->order > question->answering);
                    if (sent != mSent.constEnd() && recent(*sent) && sent->order > question->answering) {
                        met.insert(sent->with);
                        withPartners(&more, all.at(i));
                        // The editor's link rule moved the fader asked for since: its answer no longer
                        // tells which fader rule ran last at the console, nor the backup word that
                        // rule wrote.
                        if (i == 0 && links.shadowOf && links.shadowOf(changed) != 0)
                            shadowUnknown = true;
                    }
                }
            // (However long ago: a question waiting its time out is answered after the round trip.)
            if (links.shadowOf && links.shadowOf(changed) != 0 && !switchesOfAll.isEmpty())
                for (Key sw : switchesOfAll.at(0)) {
                    const auto sent = mSent.constFind(sw);
                    if (sent != mSent.constEnd() && sent->order > question->firstOrder)
                        shadowUnknown = true;
                }
            // (The user's writes on the switch answered: however long ago, as the answer may come
            // after their round trip.)
            if (switches)
                for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it)
                    if (it->order > question->firstOrder)
                        for (Key sw : links.switchesOf(it.key()))
                            if (all.contains(sw))
                                met.insert(it->with);
            for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it)
                if ((recent(it.value()) || (switches && it->order > question->firstOrder)) &&
                    met.contains(it->with)) {
                    withPartners(&more, it.key());
                    // A link rule of the editor's moved a backup fader word beside the write, which
                    // the console ran on the other link state: no question reads that word.
                    if (switches && isShadowKey(it.key()) && it.key() != links.shadowOf(it->with))
                        shadowUnknown = true;
                }
            for (Key k : met)
                if (!more.contains(k))
                    more.append(k);
            // A link switch's answer runs its rule here over what the user sent since first asking,
            // however long ago, which the console ran on the link as the answer finds it: those
            // words are asked for behind it.
            // So does every word the switch ties that the user sent since: the console ran it on
            // the link as the answer finds it, the editor on the link as it held it then.
            if (links.isSwitch(changed)) {
                for (Key k : all) {
                    const auto sent = mSent.constFind(k);
                    if (k != changed && !isShadowKey(k) && sent != mSent.constEnd() &&
                        sent->order > question->firstOrder)
                        withPartners(&more, k);
                }
                for (auto it = mSent.constBegin(); it != mSent.constEnd(); ++it)
                    if (it.key() != changed && !isShadowKey(it.key()) && it->order > question->firstOrder &&
                        links.switchesOf(it.key()).contains(changed))
                        withPartners(&more, it.key());
            }
            more.removeAll(changed);
            for (auto it = more.begin(); it != more.end();)
                it = mAsked.contains(*it) ? more.erase(it) : std::next(it);
            std::sort(more.begin(), more.end());
        }
        if (shadowUnknown && linkUnknown)
            *linkUnknown = true;
        // A recall since asking rewrote every address at the console: the answer may be from before.
        bool older = mRecalls.order > question->order || switchedSince || rewritten;
        for (Key k : all) {
            const auto sent = mSent.constFind(k);
            older = older || (sent != mSent.constEnd() && sent->order > question->order);
        }
        if (older && ++question->rounds > kMaxRounds) {
            // (Dropped, and given up as lost once due.)
            question->asks = kMaxAsks;
            return Verdict::Wait;
        }
        if (older) {
            ask->append(changed);
            *ask += more;
            return Verdict::Ask;
        }
        // A change that itself crosses the editor's writes may be a desk change the console sent
        // before it took them, not the answer, which may still come or be lost. One that agrees
        // with the editor settles it; another is dropped, and the question, still open, is asked
        // again once due, when that round trip is over.
        // A link switch's answer is taken as it comes: its rules (a pair switched on copies) run
        // here as they ran at the console, which a later answer about what it ties cannot redo.
        // So may one within the round trip of a recall that left before asking: the console may
        // have sent it before it took the recall.
        QVector<Key> reachedHere;
        if (!spread.isEmpty() && !(linked && links.isSwitch(changed)) &&
            (!crossingsOf(&reachedHere).isEmpty() || nowMs <= mRecalls.untilMs)) {
            *ask += more;
            if (switchMet)
                mark(changed, LinkCrossed);
            return Verdict::Wait;
        }
        mAsked.erase(question);
        mToldInRound = toldBefore;
        ++mToldInRound[changed];
        const quint8 marks = mMarks.take(changed);
        // The answer moved a backup fader word beside another address: that follows the fader only
        // where the console ran the fader rule on the link, and which link state it met no question
        // tells.
        if ((marks & LinkCrossed) && linkUnknown)
            for (Key k : spread)
                if (isShadowKey(k) && k != links.shadowOf(changed))
                    *linkUnknown = true;
        // A fader the crossing switch ties: the answer's store ran the fader rule, which wrote its
        // backup words; the console's copy wrote none.
        if ((marks & LinkReached) && linkUnknown)
            for (Key k : spread)
                if (isShadowKey(k))
                    *linkUnknown = true;
        *ask += more;
        storeAndAskAfter();
        return Verdict::Store;
    }
    if (later) {
        if (oneWay)
            askAfter(pendingHere, keptAsk);
        // A switch kept back here whose rules moved what it ties at the console: what the desk
        // changes there meanwhile waits behind it.
        if (oneWay && linked && links.isSwitch(changed) && all.size() > 1)
            mark(changed, SwitchMoved);
        return Verdict::Keep;
    }
    QVector<Key> reached; // what links tie on either side of a crossing
    QSet<Key> asking = crossingsOf(&reached);
    // A recall in flight rewrites at the console whatever the change moved, or leaves it: only the
    // console can say which.
    if (nowMs <= mRecalls.untilMs)
        for (Key k : all)
            asking.insert(k);
    if (asking.isEmpty()) {
        storeAndAskAfter();
        return Verdict::Store;
    }
    if (switchMet) {
        mark(changed, LinkCrossed);
        for (Key k : reached)
            if (k != changed)
                mark(k, LinkReached);
    }
    if (shadowUnknown && linkUnknown)
        *linkUnknown = true;
    // A switch dropped here whose rules moved what it ties: what the console sends of those next
    // may be what its rules moved there.
    if (linked && links.isSwitch(changed) && !spread.isEmpty())
        mark(changed, SwitchMoved);
    // The console's own address first, then the editor's writes it met and what links tie there.
    ask->append(changed);
    asking.remove(changed);
    for (Key k : reached)
        asking.insert(k);
    asking.remove(changed);
    QVector<Key> rest(asking.begin(), asking.end());
    std::sort(rest.begin(), rest.end());
    *ask += rest;
    return Verdict::Ask;
}

void TCrossingGuard::asked(Key address, std::int64_t leftMs, std::uint64_t arrived) {
    QMutexLocker lock(&mLock);
    // (The first question of a new round: what the last one told is history.)
    if (mAsked.isEmpty())
        mToldInRound.clear();
    const bool first = !mAsked.contains(address);
    Question& question = mAsked[address];
    question.order = mOrder;
    if (first)
        question.firstOrder = mOrder;
    question.arrived = arrived;
    question.requests.append(Question::Request{mOrder, arrived});
    question.answering = mOrder;
    question.dueMs = leftMs + kRoundTripMs;
    question.asks = std::max(question.asks, 1);
    Unanswered& unanswered = mUnanswered[address];
    ++unanswered.count;
    unanswered.order = mOrder;
    unanswered.untilMs = leftMs + kRoundTripMs;
}

bool TCrossingGuard::notTheAnswer(Key address, std::uint64_t inHand, const QVector<Key>& closure) {
    QMutexLocker lock(&mLock);
    const auto question = mAsked.find(address);
    if (question == mAsked.end())
        return false;
    question->fromBefore = false;
    question->unasked = question->requests.isEmpty();
    const std::uint64_t left =
        question->requests.isEmpty() ? question->arrived : question->requests.first().arrived;
    if (inHand != 0 && inHand <= left) {
        question->fromBefore = true;
        return true;
    }
    question->answering =
        question->requests.isEmpty() ? question->order : question->requests.takeFirst().order;
    if (question->requests.isEmpty())
        return false;
    for (Key k : closure) {
        const auto sent = mSent.constFind(k);
        if (sent != mSent.constEnd() && sent->order > question->answering) {
            question->fromBefore = true;
            return true;
        }
    }
    return false;
}

bool TCrossingGuard::answersNoRequest(Key address) const {
    QMutexLocker lock(&mLock);
    const auto question = mAsked.constFind(address);
    return question != mAsked.constEnd() && question->unasked;
}

void TCrossingGuard::left(Key address, std::int64_t leftMs) {
    QMutexLocker lock(&mLock);
    const auto question = mAsked.find(address);
    if (question != mAsked.end())
        question->dueMs = std::max(question->dueMs, leftMs + kRoundTripMs);
    if (const auto unanswered = mUnanswered.find(address); unanswered != mUnanswered.end())
        unanswered->untilMs = std::max(unanswered->untilMs, leftMs + kRoundTripMs);
}

void TCrossingGuard::forget(Key address) {
    QMutexLocker lock(&mLock);
    // (Unsent, or answered by the message that dropped it.)
    if (const auto unanswered = mUnanswered.find(address);
        unanswered != mUnanswered.end() && --unanswered->count <= 0)
        mUnanswered.erase(unanswered);
    mAsked.remove(address);
    mMarks.remove(address);
}

QVector<TAddress::Key> TCrossingGuard::overdue(std::int64_t nowMs, std::vector<Key>* lost) {
    QMutexLocker lock(&mLock);
    QVector<Key> again;
    for (auto it = mAsked.begin(); it != mAsked.end();) {
        if (nowMs <= it->dueMs) {
            ++it;
            continue;
        }
        if (it->asks >= kMaxAsks) {
            lost->push_back(it.key());
            mUnanswered.remove(it.key());
            mMarks.remove(it.key());
            it = mAsked.erase(it);
            continue;
        }
        ++it->asks;
        // (What the requests before would answer now comes late: their answers count as lost.)
        it->requests.clear();
        again.append(it.key());
        ++it;
    }
    std::sort(again.begin(), again.end());
    return again;
}

int TCrossingGuard::toldInRound(Key address) const {
    QMutexLocker lock(&mLock);
    return mToldInRound.value(address, 0);
}

bool TCrossingGuard::unanswered(Key address) const {
    QMutexLocker lock(&mLock);
    return mUnanswered.contains(address);
}

std::int64_t TCrossingGuard::nextDue() const {
    QMutexLocker lock(&mLock);
    std::int64_t due = -1;
    for (const Question& question : mAsked)
        if (due < 0 || question.dueMs < due)
            due = question.dueMs;
    return due;
}

void TCrossingGuard::deskRecalled(bool rawImage) {
    QMutexLocker lock(&mLock);
    ++mRecalls.count;
    mRecalls.raw += rawImage ? 1 : 0;
}

quint64 TCrossingGuard::recalls() const {
    QMutexLocker lock(&mLock);
    return mRecalls.count;
}

bool TCrossingGuard::asking(Key address, bool* behindSwitch) const {
    QMutexLocker lock(&mLock);
    if (behindSwitch)
        *behindSwitch = marked(address, BehindSwitch);
    return mAsked.contains(address);
}

int TCrossingGuard::openQuestions() const {
    QMutexLocker lock(&mLock);
    return mAsked.size();
}

bool TCrossingGuard::sentSinceAsked(Key question, Key other, bool sinceFirst) const {
    QMutexLocker lock(&mLock);
    const auto asked = mAsked.constFind(question);
    const auto sent = mSent.constFind(other);
    return asked != mAsked.constEnd() && sent != mSent.constEnd() &&
           sent->order > (sinceFirst ? asked->firstOrder : asked->order);
}

bool TCrossingGuard::sentItselfSinceFirstAsked(Key question, Key other) const {
    QMutexLocker lock(&mLock);
    const auto asked = mAsked.constFind(question);
    const auto sent = mSent.constFind(other);
    return asked != mAsked.constEnd() && sent != mSent.constEnd() && sent->with == other &&
           sent->order > asked->firstOrder;
}

QVector<TAddress::Key> TCrossingGuard::openKeys() const {
    QMutexLocker lock(&mLock);
    QVector<Key> keys = mAsked.keys().toVector();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void TCrossingGuard::clear() {
    QMutexLocker lock(&mLock);
    mSent.clear();
    mMoved.clear();
    mAsked.clear();
    mToldInRound.clear();
    mUnanswered.clear();
    mMarks.clear();
    mWaiting.clear();
    mDoubts.clear();
    // (No recall is in flight any more. Its order and the counts stand, as mOrder does: the judge
    // keeps counts to compare with later ones. The switches are read only while one is in flight.)
    mRecalls.untilMs = -1;
    mRecalls.rawUntilMs = -1;
    mRecalls.rulesUntilMs = -1;
}
