// Changes that cross on the link. A console change that meets what the editor sent within the last
// round trip may have been made before or after the console took the editor's value: storing it
// could leave the editor with the desk's value and the console with the editor's. The two meet
// wherever what the editor's write moved (its address and what the rules wrote beside it) and what
// the desk's change moves when stored (likewise) share an address: the change is not kept, and the
// console is asked for its address and the editor's writes it met; its answers, spread by the rules
// on both sides alike, are what both keep.
//
// A change that makes or removes a link (a pair switched on or off) moves what the link ties by a
// rule the two sides run on different link states while it is in flight: the two meet wherever one
// side's change reaches what the other's link switch ties, and the console is asked for what either
// moved and what the link ties to it. A user's value still to be sent carries back only a rule it
// runs again itself (a pair's partner follows it); a one-way rule (a pair switched on copies, one
// switched off clears) is asked for once the user's values have gone.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QVector>

#include "TAddress.h"

#include <cstdint>
#include <functional>
#include <vector>

class TCrossingGuard {
public:
    using Key = TAddress::Key;

    // From the moment a message has left on the wire: the console's turn-around and a message back
    // over a DIN link, generously. A change asked for needlessly costs one question, a crossing
    // missed leaves the two apart.
    static constexpr std::int64_t kRoundTripMs = 500;
    // A question is asked this many times before its answer is given up as lost.
    static constexpr int kMaxAsks = 3;
    // An answer older than what the editor sent since asking is asked for again this many times
    // at most: a closure the editor's own sends keep moving does not settle, and is given up as
    // lost (the user is told) rather than asked without end.
    static constexpr int kMaxRounds = 8;

    // The editor stored a value of the address that goes to the console; its rules moved these
    // addresses beside it, which the console's own rules move when the value arrives.
    void moved(int element, int param, int channel, const QVector<Key>& beside);
    // The editor's value of the address will not go after all (its send mark was taken back): what
    // its stores moved is on no way.
    void notSent(int element, int param, int channel);
    // The editor's value of the address, handed on at nowMs, has left on the wire at leftMs (with
    // what it moved). Answers the questions that waited for it to go, to be asked now; while a
    // later value of the address still waits to be sent (more), they wait for that one.
    QVector<Key> sent(int element, int param, int channel, std::int64_t leftMs, std::int64_t nowMs,
                      bool more = false);
    // The editor's recall (a command that rewrites the console's current data) has left on the wire
    // at leftMs. The console runs it on what it holds when it arrives: a change from the console
    // within its round trip, and an answer to a question asked before it, may come from before the
    // console ran it, and are asked for. rawImage: its words are stored as they stand (a scene),
    // without the rules that write a fader's backup word beside it.
    void recalled(std::int64_t leftMs, bool rawImage);
    // The recalls in flight at nowMs: whether one stored its image as it stands, and whether one
    // ran the rules (which at the console wrote the backup words beside what it stored there,
    // whatever the desk left).
    void recallsInFlight(std::int64_t nowMs, bool* raw, bool* rules) const;
    // The link switches the editor's recall leaving at nowMs switched here: until it arrives, the
    // console's links stand as they were.
    void recallSwitched(const QVector<Key>& switches, std::int64_t nowMs);
    // Whether a recall still in flight at nowMs switched it.
    bool switchedByRecall(Key linkSwitch, std::int64_t nowMs) const;

    // What links tie, for a judgement; without them a change reaches only its spread.
    struct Links {
        std::function<bool(Key)> isSwitch;           // the address switches a link
        std::function<QVector<Key>(Key)> switchesOf; // the switches that tie the address
        std::function<QVector<Key>(Key)> partnersOf; // what a link ties the address to
        // Backup fader words, which follow their fader and no question reads; optional.
        std::function<bool(Key)> isShadow;
        std::function<Key(Key)> shadowOf; // the backup fader word of a fader; 0 for another address
        bool known() const { return isSwitch && switchesOf && partnersOf; }
    };

    enum class Verdict {
        Store,  // the console's change stands
        Keep,   // the user's value still to be sent is the later: it goes out, the change is dropped
        Ask,    // only the console can say which came last: the change is dropped, ask is asked
        Wait,   // the change may have left before the question it seems to answer: it is dropped,
                // the question stays open, and what it meets that is not yet asked for is (ask)
        Follow, // the change may be what a link switch still asked for moved: it is dropped, with
                // the words its store moved, and asked for (ask) unless it is already
    };
    // A change from the console of the address at nowMs; spread: what storing it moved (the
    // address itself included); pending: whether an address still has the user's value to send.
    // An answer to an open question stands unless something it moved was sent after asking (it is
    // then older than what the console holds and asked for again), and unless it crosses the
    // editor's writes itself and moves something (Wait). pending also answers for a link
    // switch outside the spread. A change kept under a one-way rule, or stored while a switch tying
    // what it reaches is still to be sent, is asked for once the user's values have gone (sent).
    // linkUnknown (when given) is set where a link switch crossed a change on the other side and a
    // link rule wrote a backup fader word beside it on one side only as far as the editor can tell:
    // the console ran the change on a link state the editor cannot know, and no question reads it.
    // rewritten: the change, an answer, stands here otherwise than it was read, the editor's rules
    // having run it on a link still asked about: it is asked for again, as an older one is.
    Verdict judge(Key changed, const QVector<Key>& spread, const std::function<bool(Key)>& pending,
                  std::int64_t nowMs, QVector<Key>* ask, const Links& links = Links(),
                  bool* linkUnknown = nullptr, bool rewritten = false);
    // Whether the editor's value of the address (or what moved it) left within the round trip
    // before nowMs.
    bool inFlight(Key address, std::int64_t nowMs) const;
    // Whether it did so before the last recall left: the console may have taken it before the
    // recall rewrote what an answer would tell.
    bool inFlightBeforeRecall(Key address, std::int64_t nowMs) const;
    // Whether a recall of either side that stores its image as it stands came while it was so: the
    // console ran the recall before or after it, and a fader's rule there may have met the recall's
    // value as no change, which leaves the backup word beside it.
    bool rawRecalledSinceSent(Key address, std::int64_t nowMs) const;
    // Every address whose value (or what moved it) the editor sent within the round trip before
    // nowMs, in key order: what a recall at the desk may have met on the way.
    QVector<Key> allInFlight(std::int64_t nowMs) const;
    // onlySent: only the addresses sent themselves, not what their rules moved beside them.
    QVector<Key> allInFlight(std::int64_t nowMs, bool onlySent) const;
    // The desk's change of the address, value, was asked for where what the console did to the
    // backup words beside it depends on whether it came before a recall: an answer that holds
    // another value says it did, and no one can tell those words.
    void doubt(Key address, std::int32_t value);
    // The console's change of the address, value, is stored: true when it answers such a doubt
    // with another value.
    bool doubtConfirmed(Key address, std::int32_t value);
    // How many questions wait for the user's values to go: none, and a crossing's doubts can be
    // settled (with openQuestions).
    int waitingQuestions() const;
    // Asks for keys (the first first) once every address of waitFor has been sent.
    void askOnceSent(const QVector<Key>& waitFor, const QVector<Key>& keys);
    // Every send done: an address questions wait for that will not go (toGo false: an Undo took
    // its value back before it left) is waited for no longer. The questions no value holds back
    // now, to be asked.
    QVector<Key> sendsDone(const std::function<bool(Key)>& toGo);
    // The question about the address has left on the wire at leftMs, with arrived packets come in
    // from the console by then (the port's count; 0 where it cannot tell).
    void asked(Key address, std::int64_t leftMs, std::uint64_t arrived = 0);
    // A message about the address, the packet inHand of the port's count, while a question about it
    // is open: whether it is not that question's answer, and the question stays open. It came in
    // before the oldest request still unanswered left (the console sent it before it read the
    // request); or it answers that request, which left before something of closure (the address and
    // what links tie to it) was sent, while a later request is on its way: that one's answer counts.
    // Judged next, such a message is dropped as a desk's change that may have left before the
    // question (Wait), and nothing more is asked.
    bool notTheAnswer(Key address, std::uint64_t inHand, const QVector<Key>& closure);
    // Whether the message about the address being judged came once every request about it had its
    // answer: the console's own change, not a reading.
    bool answersNoRequest(Key address) const;
    // The question about the address, still open, has left on the wire at leftMs: its answer is due a
    // round trip from then.
    void left(Key address, std::int64_t leftMs);
    // The question about the address is off: it could not be sent.
    void forget(Key address);
    // Questions whose answer is overdue at nowMs, to be asked again; those asked kMaxAsks times are
    // dropped instead and added to lost.
    QVector<Key> overdue(std::int64_t nowMs, std::vector<Key>* lost);
    // When the next open question is due; -1 when none is open.
    std::int64_t nextDue() const;
    // A recall at the desk is taken here (rawImage as for recalled).
    void deskRecalled(bool rawImage);
    // Counts the recalls either side made.
    quint64 recalls() const;
    // Whether a question about the address is open, and whether it was asked once a link switch of
    // the editor's tying it had gone (the switch's rule may be what last moved it at the console).
    bool asking(Key address, bool* behindSwitch = nullptr) const;
    // How often the address's answer was taken in the round of questions open now (or last open),
    // with nothing but answers taken come since: it tells what the console holds there, which the
    // link rules of another answer of the round, stored here, must not rewrite unasked.
    int toldInRound(Key address) const;
    // Whether a request about the address has had no answer (nor any change of it) yet.
    bool unanswered(Key address) const;
    // How many questions are open: none, and every answer of a crossing has come.
    int openQuestions() const;
    // The addresses of the questions open, in key order.
    QVector<Key> openKeys() const;
    // Whether the editor sent the other address after last (or first) asking the question about
    // this one.
    bool sentSinceAsked(Key question, Key other, bool sinceFirst = false) const;
    // Whether the editor sent the other address itself (not as what another's rules moved) after
    // first asking the question about this one.
    bool sentItselfSinceFirstAsked(Key question, Key other) const;
    // Nothing is in flight any more (the link went down or came back).
    void clear();

private:
    void prune(std::int64_t nowMs);
    // Asks for keys (the first first) once every address of waitFor has been sent.
    void askAfter(const QVector<Key>& waitFor, const QVector<Key>& keys);

    mutable QMutex mLock;
    struct Sent {
        std::int64_t untilMs; // the round trip ends
        quint64 order;
        Key with;           // the address whose send carried this one
        quint64 rawRecalls; // mRecalls.raw when it left
    };
    QHash<Key, Sent> mSent;
    // What an editor's store moved beside its address, until that address is sent.
    QHash<Key, QVector<Key>> mMoved;
    struct Question {
        quint64 order;      // the last send before asking
        quint64 firstOrder; // the same when first asked
        std::int64_t dueMs;
        int asks;
        int rounds = 0;        // answers found older than a send since, each asked for again
        std::uint64_t arrived; // the port's count of packets come in when last asked
        // Each request still unanswered, oldest first (those given up as lost once due are
        // dropped): the last send before it and the port's count of packets come in when it left.
        struct Request {
            quint64 order;
            std::uint64_t arrived;
        };
        QVector<Request> requests;
        quint64 answering;    // the last send before the request the message being judged answers
        bool fromBefore;      // the message being judged is not the answer (notTheAnswer)
        bool unasked = false; // every request was answered before the message being judged came
    };
    QHash<Key, Question> mAsked;
    // The addresses whose answers were taken since the round of questions began, and how often.
    QHash<Key, int> mToldInRound;
    // Requests about an address whose answers have not come yet, the last send before the latest
    // of them and when its round trip ends: asked again while open, an address is answered twice,
    // within the round trip of the last request (after it, an answer still owed was lost).
    struct Unanswered {
        int count;
        quint64 order;
        std::int64_t untilMs;
    };
    QHash<Key, Unanswered> mUnanswered;
    // What crossings left of an address for its question: marked before it is asked (it may wait
    // behind the user's values) and gone once it is answered, lost or not sent; one dropped for the
    // user's later value, or to be asked behind a switch, keeps them for the question asked after.
    // Flags of Mark.
    enum Mark : quint8 {
        // A question about a change a link switch of the editor's crossed.
        LinkCrossed = 1,
        // A question about what such a switch ties beside the change: the switch's rule may have
        // moved it at the console, which writes no backup fader word.
        LinkReached = 2,
        // A link switch whose change was dropped after its rules moved what it ties.
        SwitchMoved = 4,
        // Asked once a link switch of the editor's tying it has gone.
        BehindSwitch = 8,
    };
    QHash<Key, quint8> mMarks;
    void mark(Key key, Mark mark) { mMarks[key] |= mark; }
    bool marked(Key key, Mark mark) const { return (mMarks.value(key) & mark) != 0; }
    struct Waiting {
        QVector<Key> waitFor; // the user's values still to go
        QVector<Key> ask;
    };
    QVector<Waiting> mWaiting;
    // The questions of the waiting lists nothing holds back any more, taken from them. Under mLock.
    QVector<Key> takeReady();
    // The desk's values asked for under doubt, until a change of the address is stored (doubtConfirmed).
    QHash<Key, std::int32_t> mDoubts;
    quint64 mOrder = 0;
    // The recalls of either side: a recall rewrites the console's current data, so what crossed one
    // may come from before or after the console ran it.
    struct Recalls {
        // The editor's last recall, in mOrder: an answer asked before it may tell what the console
        // held before running it.
        quint64 order = 0;
        // When the round trips of the editor's recalls in flight end: of any, of those that stored
        // their image as it stands, and of those that ran the rules (which wrote the backup words).
        std::int64_t untilMs = -1;
        std::int64_t rawUntilMs = -1;
        std::int64_t rulesUntilMs = -1;
        // The recalls either side made, and of them those that stored their image as it stands: a
        // send keeps the latter (Sent::rawRecalls) to tell whether such a recall came since.
        quint64 count = 0;
        quint64 raw = 0;
        // The link switches the editor's recalls in flight switched: until they arrive, the console's
        // links stand as they were.
        QSet<Key> switched;
    };
    Recalls mRecalls;
};
