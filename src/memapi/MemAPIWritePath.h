#pragma once

#include <QVector>

#include <functional>

#include "IMemAPI.h"
#include "MemAPICrossingJudge.h"
#include "TSendOrder.h"

#include <QString>

#include <cstdint>

class CElement;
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
    // Takes the next address to send in turn (TSendOrder::next) under the lock the send goes under:
    // what the console held there and what the writes moved belong to that send, or to none when
    // its mark was taken back.
    bool takeNextSend(TSendOrder::Address* address);
    // A whole synchronisation succeeded: what was sent, asked or in doubt before it is settled.
    void synchronised();
    // What no answer tells about the address (MemAPICrossingJudge::doubtUnknowable).
    void doubtUnknowable(TAddress::Key key);
    // The same, told the user once no question is open: at once, or with the last answer.
    void tellUnknowable(TAddress::Key key);
    // A question about the address has left.
    void askedAbout(int element, int param, int channel);
    // A question about the address had no answer by its due time
    // (MemAPICrossingJudge::closureLost).
    void questionUnanswered(TAddress::Key key);
    // The overdue questions were asked again or given up (MemAPICrossingJudge::askQuietClosures).
    void questionsChecked();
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
    // The backup words the fader's rule writes beside it and its partners, as they were before the
    // store the spread watched.
    TSendOrder::Words shadowsBefore(TAddress::Key fader, const TStoreSpread& spread);
    // A fader's value still waiting to be sent, written again: where it is back at the word the
    // console holds, the console takes the send as no change and runs no rule there.
    void heldFaderWrittenAgain(TAddress::Key fader, int element, int param, int channel, int32_t value);
    // Whether a pair switched on still waits to be sent ahead of the fader (an odd channel), whose
    // copy there puts the partner's word, this value, over it first: its send is then no change.
    bool copiedOverAhead(TAddress::Key fader, int element, int param, int channel, int32_t value);
    // Whether the backup word beside the fader's pair partner held another value than the fader's
    // before the spread's store, on a pair a recall in flight switched.
    bool partnerShadowApart(TAddress::Key fader, int32_t value, const TStoreSpread& spread);
    // Whether every link switch of the address is a pair switch that is off here and has nothing
    // on its way either way: the console's pair is off too. Under the lock.
    bool pairOffBothSides(TAddress::Key changed);
    // The prologue both write entry points share: the address checked and undo flushed before a
    // flattening parameter; the element, or null when the address is not valid. The callers then
    // take the memory lock and mark the document dirty, in that order.
    CElement* beginWrite(int element, int param, int channel);
    // The write of setIndParamAndDirty after its prologue, under the memory lock. kept (when
    // given) is asked once the value is stored and before anyone is told: false leaves the store
    // untold, for the caller to take back. asRead: stored as it stands, without the rules (an answer
    // the console's one-sided rules left there).
    int32_t storeAndDirty(CElement* e, int element, int param, int channel, int value, unsigned flags,
                          bool asRead = false, const std::function<bool()>& kept = nullptr);
    void markDocumentDirty(int element, int param);
    int mapSelectedChannel(int element, int param, int value);
    void notifyWrite(int element, int param, int channel);
    // After a rack's mount changed: the effect units' utility words as a recall leaves them.
    void settleEffectUtility();

    ToralIMemAPI& mApi;
    // Judges each change from the console against the user's writes.
    MemAPICrossingJudge mJudge{mApi};
};
