#pragma once

#include <QHash>
#include <QSet>
#include <QVector>

#include "TAddress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CElement;
class TLinkMap;
class TStoreSpread;
class ToralIMemAPI;

// Judges a change from the console against the user's writes still to be sent or within their round
// trip: whether it is kept, put back or asked for, and where no answer can tell what the console's
// rules left (a backup fader word, a group's fader reference, what a remount reset) that the user is
// to be told the two may differ, once the questions of the crossing are settled. Part of the write
// path; every call is under the memory lock.
class MemAPICrossingJudge {
public:
    explicit MemAPICrossingJudge(ToralIMemAPI& api) : mApi(api) {}
    MemAPICrossingJudge(const MemAPICrossingJudge&) = delete;
    MemAPICrossingJudge& operator=(const MemAPICrossingJudge&) = delete;

    // A change from the console, spread: what storing it moved. True when it is not to be kept: it
    // meets a user's value still to be sent, or what the editor sent within the last round trip
    // (the crossing is then settled by asking the console). Under the lock.
    // value: the console's; before: the editor's word there before the store; pending: whether an address
    // held a user's value still to be sent; asked: whether the console was asked (rather than the user's
    // value kept).
    bool crossesOwnWrite(int element, int param, int channel, std::int32_t value, std::int32_t before,
                         const QVector<TAddress::Key>& spread,
                         const std::function<bool(TAddress::Key)>& pending, bool* asked);
    // A change from the console is stored: a link switch whose rule copied over a fader in dispute
    // (the desk's and the user's crossed on it) leaves the backup word beside it unknown. Under the
    // lock.
    void copiedOverDisputed(TAddress::Key changed, const QVector<TAddress::Key>& moved);
    // The same for the user's link switch, whose rule here (and at the console before the answer
    // about the fader is read) copied over it. Under the lock.
    void userCopiedOverDisputed(TAddress::Key written, const QVector<TAddress::Key>& moved);
    // The user's link switch made a link over a word still asked about: the console's copy took its
    // own word there. Under the lock.
    void userLinkedOverAsked(TAddress::Key written);
    // What no answer tells about the address (a fader, a group word, a rack's mount): the user is
    // told the two may differ once the crossing's questions are settled. Under the lock.
    void doubtUnknowable(TAddress::Key fader);
    // An effect unit's type changes here (the user's write, or the console's before it is judged).
    // Under the lock.
    void typeHeld(int unit, int32_t before, int32_t after);
    // A change from the console of the address, before it is judged. Under the lock.
    void heardOfDoubted(TAddress::Key key, int32_t value);
    // A question about the address has left: its answer is one change more. Under the lock.
    void askedAbout(TAddress::Key key);
    // Once the partners are answered: the user is told where nothing showed the order. Under the lock.
    void settleShadowDoubts();
    // Whether the address (a key) holds a user's value still to be sent. Under the lock.
    bool markedToSend(TAddress::Key key);
    // A whole synchronisation brought the two together: no crossing is in question. Under the lock.
    void reset();
    // A change from the console was judged (answered: while a question about it was open; taken: as it
    // came; moved: what storing it moved here, before it was taken back). A link switch not taken:
    // the words it ties that the user's values have on their way or still to go met its rule at the
    // console on a link state no answer about them tells, and those its rule moved here ran it there
    // and not here, where its answer may leave the link as it was. A word of an effect unit's
    // closure (not an answer): a remount there not taken, or come while anything of the closure is
    // on its way, waiting or asked about, or a word not taken while a reset of it (the unit's type,
    // its rack's mount) is the change or is on its way; each side ran the resets in its own order,
    // which the answers about the words crossed do not tell; a desk's equaliser word not taken may
    // stand under another module there. A desk's word a link switch asked about ties
    // (not an answer): the switch's answer runs its rule over the word here after it. Their
    // closures are in question. Under the lock.
    void closureCrossed(TAddress::Key changed, bool answered, bool taken,
                        const QVector<TAddress::Key>& moved);
    // A question about the address had no answer by its due time (the question or its answer was
    // lost): what the console did to the rest of its effect unit meanwhile is unknown. Under the
    // lock.
    void closureLost(TAddress::Key key);
    // The closures in question that nothing is asked about any more are asked for whole (once the
    // user's values of them still to be sent have gone). Under the lock.
    void askQuietClosures();
    // A change from the console stored while a link switch tying it waits to be sent: the backup
    // fader words of its partners that the store moved get their words back. Under the lock.
    void partnersRanAlone(int element, int param, int channel, TStoreSpread& spread,
                          const std::function<bool(TAddress::Key)>& pending, unsigned displayPlanes);
    // Whether a link switch ties the address here now. Under the lock.
    bool switchedOn(TAddress::Key key);
    // The user's faders still to be sent that a link switch ties. Under the lock.
    QVector<TAddress::Key> heldFadersTiedBy(TAddress::Key linkSwitch);
    // The faders (the inputs' too, where asked) on the switch's pair that held says wait to be sent.
    QVector<TAddress::Key> fadersTiedBy(TAddress::Key linkSwitch,
                                        const std::function<bool(TAddress::Key)>& held, bool inputs);
    // A desk's link switch that made a link has come (stored here, or taken back and asked for):
    // the user's faders it ties that were still to be sent run their rule on that link at the
    // console. Under the lock.
    void heldFadersRunOnTheLink(const QVector<TAddress::Key>& faders, TAddress::Key linkSwitch,
                                bool linkedHere, unsigned displayPlanes);
    // A desk's link switch removing a link has come while the user's faders it tied are on their
    // way, whose rule here moved the partner's fader and the backup word beside it: at the console
    // it may have run without the link. Before the store, under the lock.
    void sentFadersRanOnTheLink(TAddress::Key linkSwitch);
    // The answer about a partner fader whose backup word was taken to follow a held fader run on the
    // desk's link: another value than that fader's says the link was gone when it came, and what
    // the console's rule left in that word no answer tells. Under the lock.
    void answerAboutLinkedPartner(TAddress::Key changed, int32_t value);
    // The answer about a fader (or pan) the desk's change crossed, equal to the editor's word: the
    // console's rule last ran with it there, and wrote the backup word beside it. Where a recall
    // storing its image as it stands leaves that unproven, a backup word here apart from the answer
    // is told. Under the lock.
    void answerDecidesShadow(TAddress::Key changed, int32_t value, const QVector<TAddress::Key>& moved,
                             unsigned displayPlanes);
    // The desk's fader (or pan) ran its rule at the console with that value, and no rule of the
    // editor's wrote the backup word beside it here: it gets the value. Under the lock.
    void deskRuleWroteShadow(TAddress::Key fader, int32_t value, unsigned displayPlanes);
    // A desk's link switch that removed a link has come: the user's faders it tied that are still to
    // be sent run their rule without it at the console. Under the lock.
    void heldFadersRunOffTheLink(const QVector<TAddress::Key>& faders, unsigned displayPlanes);
    // A change from the console is stored where a link switch's copy crossed the word: its answer
    // may read the copy, which writes no backup fader word, and which fader rule wrote the backup
    // words the store moved no answer tells. Under the lock.
    void copyCrossedStore(TAddress::Key changed, TStoreSpread& spread, unsigned displayPlanes);
    // The word is asked again where a link rule here moved it as an answer's partner without the
    // backup word beside it: the answer may read that rule's copy there, which writes none. Under
    // the lock.
    void askedAsCopied(TAddress::Key key) { markCopy(key, ReadsCopy); }
    // Whether the mount of either rack of the pair whose graphic equaliser unit is given, or what
    // it resets, is being reconciled: a link's copy between the two runs here on words the console
    // may hold otherwise. Under the lock.
    bool equaliserPairInQuestion(int unit) const;
    // The console's word at the address came with value and was not taken here. Under the lock.
    void heardNotTaken(TAddress::Key key, int32_t value);
    // A message of value taken there: whether it says the console's word moved since one not taken
    // came (or between two such), its rule running there from that word; for an effect unit's type,
    // where the tempo base words may differ, the user is told. Under the lock.
    bool movedSinceNotTaken(TAddress::Key key, int32_t value);
    // Whether the console's last message of the word not taken here came with value. Under the lock.
    bool lastNotTakenCameWith(TAddress::Key key, int32_t value) const;

private:
    // Writes a backup word the console's rules wrote or left there (shown, never sent). Under the lock.
    void writeBackup(CElement* backup, int element, int param, int channel, int32_t value,
                     unsigned displayPlanes);
    // Whether the desk switched a link of the word within a round trip before nowMs.
    bool nearDeskSwitch(TAddress::Key changed, const TLinkMap& map, std::int64_t nowMs) const;
    // The desk's link switch crossed the user's faders it ties (asked for): the backup fader words
    // of the partners it copied over may differ, as the words it moved or not will tell. Under the lock.
    void doubtCopiedShadows(TAddress::Key linkSwitch, const TLinkMap& map, std::int64_t nowMs);
    // The words a link group ties that the two input channels hold apart, or that moved (both
    // channels'). Under the lock.
    QVector<TAddress::Key> groupedWordsApart(int channel, int other, const QVector<TAddress::Key>& moved);
    // A desk's word not taken: its partners a pair or pan link switch in motion ties, which are not
    // tied here now, are put in question (that link may have stood there when the word came).
    // Under the lock.
    void partnersOffHereInQuestion(TAddress::Key changed, const TLinkMap& map,
                                   const QVector<TAddress::Key>& switches, std::int64_t nowMs);
    // Whether the user's value of the address waits to be sent, is within its round trip or is asked
    // about at nowMs. Under the lock.
    bool inMotion(TAddress::Key key, std::int64_t nowMs);
    // The word the editor holds at the address (0 outside the memory). Under the lock.
    int32_t wordNow(TAddress::Key key);
    // Whether the console's change is an effect unit's type crossing a word of that unit the user's
    // writes hold still to be sent or on their way (or such a word crossing the user's type), where
    // the engine's tempo base words, which no question reads, may differ. Under the lock.
    bool typeCrossesItsWords(TAddress::Key changed, const QVector<TAddress::Key>& spread,
                             const std::function<bool(TAddress::Key)>& pending, std::int64_t nowMs);
    // Whether the effect engine's tempo base words of the unit (read by no question) may differ
    // where the two sides stored its words under different types. Under the lock.
    bool tempoBaseMayDiffer(int unit);
    // Whether a write of the user's to one of the addresses is within its round trip. Under the lock.
    bool userSentInFlight(const QVector<TAddress::Key>& keys, std::int64_t nowMs);

    ToralIMemAPI& mApi;
    // What the user was told the two may differ for since the questions were last settled:
    // linkState, a link state no question reads (told once for the crossing, until no question is
    // open); unsettled, anything while questions were still open (settling them tells it no more).
    // Under the lock.
    struct Told {
        bool linkState = false;
        bool unsettled = false;
    };
    Told mTold;
    // The desk's effect words asked for where they crossed the user's type on its way, with the
    // desk's value and that type: an answer of another value says the type came last there.
    // (Keyed by the word, several of one unit at once: not by the unit's closure root.)
    struct WordOverType {
        int32_t word = 0;
        int32_t type = 0;
    };
    QHash<TAddress::Key, WordOverType> mWordsOverType;
    // The closures a crossing or a lost message put in question, one record each, keyed by the
    // closure's root: an effect unit's type word for the unit; a link switch for itself and its
    // partner; an equaliser word the desk moved, not taken here, for itself and its mounts; another
    // word for itself, its partners and the switches that tie them.
    // Its state: to be asked for whole once nothing of it is asked about (Crossed, OrderUnknown), or
    // asked so already, until the answers are in (AskedWhole; a link switch's own question asks
    // for it: the desk's word of it was not taken); Quiet, not to be asked whole. Where a remount
    // crossed or a message of an effect unit was lost, the order of the resets is unknown, and with
    // it the tempo base words.
    enum class ClosureState { Quiet, Crossed, OrderUnknown, AskedWhole };
    // What a link switch's copy left of a word's answer, until the questions settle (flags):
    // ReadsCopy, it may read the copy (asked for as a word a desk's switch taken back here copied,
    // or an answer that made a link copied here, or while a pair switch of the user's over it was
    // on its way); AskedBeforeLink, asked about before a desk's link switch tying it came;
    // CopiedAtLink, asked for as a partner of such a word, which that switch's copy moved. (Those
    // two only while no desk change came there since.)
    // AnsweredBeforeSwitch, answered while a desk's link switch tying it, not taken, was asked
    // about (its question asking for the closure whole), until that switch's answer.
    enum CopyCrossing : quint8 {
        ReadsCopy = 1,
        AskedBeforeLink = 2,
        CopiedAtLink = 4,
        AnsweredBeforeSwitch = 8
    };
    // A desk's link switch made a link that copied over this fader while the user's fader on the
    // switch's channel crossed it: only the words the switch moved tell which came last.
    struct ShadowDoubt {
        int32_t userValue = 0;    // what the user's fader beside it was sent with
        int seen = 0;             // changes of this fader from the console since
        int asked = 0;            // questions about it since (or open then): answers among them
        int32_t first = 0;        // the first of those changes
        TAddress::Key shadow = 0; // this fader's backup word, which the copy leaves there
        int32_t shadowWas = 0;    // what it held then
    };
    struct Closure {
        ClosureState state = ClosureState::Quiet;
        quint8 copy = 0;
        // A link switch's (or an effect unit's type word's): when the desk's word of it last came,
        // not taken as it came (nor as an answer). For a round trip from then the console may have
        // run a change the switch ties on either link state.
        std::optional<std::int64_t> deskSwitchMs;
        // A fader's (or pan's), asked for where the desk's crossed the user's: the count of recalls
        // sent then. A recall or a link rule's copy over it since leaves its backup word unknown.
        std::optional<quint64> disputedAt;
        // The same count, where it was asked with no recall in flight: the answer tells the backup
        // word beside it (while it is still in dispute with no recall since).
        std::optional<quint64> answerTellsShadowAt;
        // Where a recall storing its image as it stands leaves the answer no proof of which rule
        // last wrote the backup word beside it: only one here that holds the answer's value is the
        // console's whichever it was; another is told.
        bool shadowMustMatch = false;
        // A fader's desk move not taken as it came (an answer or the desk's, no one could tell),
        // whose rule wrote the backup word beside it there, and the count of recalls sent then: an
        // answer of another value says a rule moved the fader since, and which one no answer tells.
        std::optional<std::pair<int32_t, quint64>> deskMoveNotTaken;
        // The word's: the value of the console's last message not taken here, until one is taken,
        // and whether those messages came with more than one value (the word moved there between
        // them, its rule running there each time).
        std::optional<int32_t> heardNotTaken;
        bool movedWhileNotTaken = false;
        // A partner fader's whose backup word was taken to follow a held fader run on the desk's
        // link: that fader's value. An answer of another says the link was gone when it came.
        std::optional<int32_t> ranOnTheLinkWith;
        // What no answer tells of the word (the backup word beside a fader or pan, a group's
        // fader reference, what a remount reset there): the user is told once the questions settle.
        bool unknowable = false;
        // A fader's: one for each desk's link switch copy over it (see ShadowDoubt), whose moved
        // words tell, once the questions settle, whether the user is to be told.
        std::vector<ShadowDoubt> shadowDoubts; // (g++ warns falsely on a QVector of it)
        // An effect unit's (its type word's): it held a type with a tempo row on either side since
        // the last whole synchronisation, and the effect engine may have written its tempo base
        // words by it. Kept until then.
        bool tempoTypeHeld = false;
    };
    using Closures = QHash<TAddress::Key, Closure>;
    Closures mClosuresInQuestion;
    // The state of the closure with that root (Quiet where none is in question).
    ClosureState stateOf(TAddress::Key root) const;
    void setState(TAddress::Key root, ClosureState state) { mClosuresInQuestion[root].state = state; }
    // Marks what a link switch's copy left of the word (copy flags).
    void markCopy(TAddress::Key key, quint8 copy) { mClosuresInQuestion[key].copy |= copy; }
    // Those of the flags the word holds, which it holds no more.
    quint8 takeCopy(TAddress::Key key, quint8 copy);
    // Whether the record says nothing more at nowMs: it may go.
    static bool holdsNothing(const Closure& closure, std::int64_t nowMs);
    // The record after it, erasing it where it holds nothing more at nowMs.
    Closures::iterator nextAfter(Closures::iterator it, std::int64_t nowMs);
    // What the record of the word held in that field, which it holds no more.
    template <typename T> std::optional<T> takeField(TAddress::Key key, std::optional<T> Closure::*field);
    // The words of the closure with that root, as the links stand now. Under the lock.
    QVector<TAddress::Key> closureOf(TAddress::Key root);
    // The equaliser words a link ties to the equaliser word root, whatever they hold: asked for
    // with it. Under the lock.
    QVector<TAddress::Key> tiedTo(TAddress::Key root);
};
