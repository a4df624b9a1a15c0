#pragma once

#include <QHash>
#include <QSet>
#include <QVector>

#include <functional>

#include "IMemAPI.h"

#include <QString>

#include <cstdint>

class CElement;
class TLinkMap;
class TStoreSpread;
class ToralIMemAPI;

// The parameter write path of the memory interface: writes from widgets and from the console under
// the memory lock, the document's dirty mark, what is sent to the console and what the background
// task is told, the converter stand-ins of the input patch and the packed name strings. Every step
// a subclass may override is reached through the memory interface's own virtuals.
class MemAPIWritePath {
public:
    explicit MemAPIWritePath(ToralIMemAPI& api) : mApi(api) {}
    MemAPIWritePath(const MemAPIWritePath&) = delete;
    MemAPIWritePath& operator=(const MemAPIWritePath&) = delete;

    int32_t setIndParam(short element, short param, short channel, int value, unsigned flags,
                        IMemAPI::EPostAction postAction);
    int32_t setIndParamAndDirty(short element, short param, short channel, int value, unsigned flags);
    // Puts a stored word back without the rules an ordinary write runs (undo brings back a state
    // the memory had, and the rules would move the restored words again); marked and shown like any
    // other write, and not sent: undo decides what it sends once every address holds its word.
    int32_t restoreIndParam(short element, short param, short channel, int value, unsigned flags);
    // Undo and redo send an address they restored (while a console wants changes), or take back
    // the mark of one that ended as it was.
    void setRestoredSendMark(int element, int param, int channel, bool send);
    // Sends now, in the order they were applied, the user's writes still to be sent: before a
    // recall goes to the console, which is to run it on what the editor ran it on. Under the lock.
    void sendWaiting();
    // Shows an address that a rule, not a write of its own, brought back to a restored value.
    void notifyRestored(int element, int param, int channel) { notifyWrite(element, param, channel); }
    // A parameter change from the console, checked by the reader: count channels from
    // firstChannel, the values packed as they came.
    void storeIncoming(int element, int param, int firstChannel, int count, const quint8* values,
                       unsigned flags);
    // False when no converter is found; found with no stand-in leaves the address at -1, -1, -1.
    bool resolveWK370FromInpatch(short element, short param, short channel,
                                 IMemAPI::TSingleBaseAddress* address);
    int getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                            IMemAPI::TSingleBaseAddress* address, int* code);
    int32_t setWK370FromInpatch(short element, short param, short channel, int value);
    int32_t setIndString(short element, short firstParam, short lastParam, short channel, QString text,
                         unsigned flags, IMemAPI::EPostAction postAction);
    QString getIndString(short element, short firstParam, short lastParam, short channel, int* code);

    // An address whose writes do not mark the document changed: the console's surface state and
    // facts about the console, which a session does not keep.
    static bool documentDirtyExempt(int element, int param);
    // A write that only triggers something (a flattening, a clear) and is never echoed.
    static bool isActionParameter(int element, int param);

private:
    // The prologue both write entry points share: the address checked and undo flushed before a
    // flattening parameter; the element, or null when the address is not valid. The callers then
    // take the memory lock and mark the document dirty, in that order.
    CElement* beginWrite(int element, int param, int channel);
    // A change from the console, spread: what storing it moved. True when it is not to be kept: it
    // meets a user's value still to be sent, or what the editor sent within the last round trip
    // (the crossing is then settled by asking the console). Under the lock.
    // pending: whether an address held a user's value still to be sent; asked: whether the console
    // was asked (rather than the user's value kept).
    bool crossesOwnWrite(int element, int param, int channel, const QVector<quint64>& spread,
                         const std::function<bool(quint64)>& pending, bool* asked);
    // The desk's link switch crossed the user's faders it ties (asked for): the backup fader words
    // of the partners it copied over may differ, as the words it moved or not will tell. Under the lock.
    void doubtCopiedShadows(quint64 linkSwitch, const TLinkMap& map, std::int64_t nowMs);
    // A change from the console is stored: a link switch whose rule copied over a fader in dispute
    // (the desk's and the user's crossed on it) leaves the backup word beside it unknown. Under the
    // lock.
    void copiedOverDisputed(quint64 changed, const QVector<quint64>& moved);
    void doubtUnknowable(quint64 fader);
    // A change from the console of the address, before it is judged. Under the lock.
    void heardOfDoubted(quint64 key, int32_t value);
    // Once the partners are answered: the user is told where nothing showed the order. Under the lock.
    void settleShadowDoubts();
    // Whether the address (a TCrossingGuard key) holds a user's value still to be sent. Under the lock.
    bool markedToSend(quint64 key);
    // A change from the console stored while a link switch tying it waits to be sent: the backup
    // fader words of its partners that the store moved get their words back. Under the lock.
    void partnersRanAlone(int element, int param, int channel, TStoreSpread& spread,
                          const std::function<bool(quint64)>& pending, unsigned displayPlanes);
    // The word the editor holds at the address (0 outside the memory). Under the lock.
    int32_t wordNow(quint64 key);
    // Whether a link switch ties the address here now. Under the lock.
    bool switchedOn(quint64 key);
    // The user's faders still to be sent that a link switch ties. Under the lock.
    QVector<quint64> heldFadersTiedBy(quint64 linkSwitch);
    // A desk's link switch that made a link has come (stored here, or taken back and asked for):
    // the user's faders it ties that were still to be sent run their rule on that link at the
    // console. Under the lock.
    void heldFadersRunOnTheLink(const QVector<quint64>& faders, quint64 linkSwitch, bool linkedHere,
                                unsigned displayPlanes);
    // The write of setIndParamAndDirty after its prologue, under the memory lock. kept (when
    // given) is asked once the value is stored and before anyone is told: false leaves the store
    // untold, for the caller to take back.
    int32_t storeAndDirty(CElement* e, int element, int param, int channel, int value, unsigned flags,
                          const std::function<bool()>& kept = nullptr);
    void markDocumentDirty(int element, int param);
    int mapSelectedChannel(int element, int param, int value);
    void notifyWrite(int element, int param, int channel);
    // After a rack's mount changed: the effect units' utility words as a recall leaves them.
    void settleEffectUtility();

    ToralIMemAPI& mApi;
    // The user was told of a backup fader word no question reads since questions were last all
    // answered: one crossing is told once. Under the lock.
    bool mLinkUnknownTold = false;
    struct ShadowDoubt {
        quint64 partner = 0;     // the fader the switch copied over
        int32_t userValue = 0;   // what the user's fader beside it was sent with
        int seen = 0;            // changes of it from the console since
        int32_t first = 0;       // the first of them
        bool unknowable = false; // nothing the console sends tells the order
    };
    QVector<ShadowDoubt> mShadowDoubts;
    // Asked for where the desk's fader (or pan) crossed the user's, with the count of recalls sent then.
    QHash<quint64, quint64> mDisputedFaders;
    // Asked for as words a desk's link switch, taken back here, copied at the console.
    QSet<quint64> mCopyAsked;
    // The user was told the two may differ for crossings whose questions are still open.
    bool mToldUnsettled = false;
    // When the desk's link switch words last came (not as answers), by address.
    QHash<quint64, std::int64_t> mDeskSwitchAt;
};
