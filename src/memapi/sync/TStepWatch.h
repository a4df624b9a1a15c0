// Whether the editor's memory and the console's may have come apart. Once the two have been online
// together, a change the other side never heard of (an edit made while not online, a console change
// dropped in Offline Edit, a console that fell silent and may have been changed meanwhile, a question
// the console never answered, a whole synchronisation that failed) leaves them possibly different
// until a whole synchronisation brings them together again.
//
// It also keeps what was sent to the console since its last presence message: a console that falls
// silent for less than the presence time-out drops what it is sent meanwhile, and the editor sends
// that again once a late presence message shows the console is back.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

class TStepWatch {
public:
    // Ordered by how much each says: the latest cause is told, not the strongest.
    enum class Reason { None, OfflineEdit, ConsoleSilent, AnswerLost, SyncFailed };
    // A presence message this long after the one before it came late: the console may have
    // dropped what it was sent in between.
    static constexpr int kPresenceLateMs = 1000;
    // More addresses than this sent between two presence messages are not kept one by one.
    static constexpr int kMaxKeptSends = 4096;

    // An address and the value last sent to it.
    struct Address {
        int element, param, channel;
        std::int32_t value;
    };

    // The online word went from old to now; true when the two are online together again while
    // they may differ for a cause the user has not yet declined, so that the user is to be told.
    bool onlineChanged(quint32 old, quint32 now);
    // The console stopped answering while the two were online together: nobody can tell what was
    // done at it meanwhile.
    void consoleFellSilent();
    // A change of the session made while the online word was this.
    void sessionChanged(quint32 online);
    // A change the console sent while the user was offline: dropped, so the two may differ.
    void consoleChangeMissed();
    // Any other cause (a question never answered, a failed whole synchronisation); any thread.
    void markApart(Reason reason);
    // The user was told and declined to synchronise: the same state asks no more until a new
    // cause comes.
    void declined() { mDeclined.store(true); }
    bool wasDeclined() const { return mDeclined.load(); }
    // The console never answered a question about a change made on both sides at once.
    void answerLost();
    // A whole synchronisation, libraries included, succeeded.
    void synchronised();
    bool mayDiffer() const { return reason() != Reason::None; }
    // As at start: never online together, nothing apart.
    void reset();
    Reason reason() const { return static_cast<Reason>(mReason.load()); }
    // Told whenever mayDiffer changes, on the thread that changed it.
    std::function<void(bool)> apartChanged;

    // A parameter change went to the console.
    void sent(int element, int param, int channel, std::int32_t value);
    // A presence message came at nowMs (on the protocol clock); online tells whether the two were
    // online together before it. True when it came late while online: resend then receives what
    // was sent since the one before (each address once, in the order of its last send), or nothing
    // and tooMany true when that was more than kept
    // (the two are then marked apart).
    bool presenceArrived(std::int64_t nowMs, bool online, std::vector<Address>* resend, bool* tooMany);

private:
    void raise(Reason reason);
    void store(Reason reason);

    std::atomic<bool> mBeenOnline{false};
    std::atomic<int> mReason{0};
    std::atomic<bool> mDeclined{false};

    std::mutex mSentLock;
    std::int64_t mLastPresenceMs = -1; // under mSentLock; -1 while none came online
    // The value last sent to each address and when, in sending order: sent again in that order, as
    // the console's rules met them.
    std::map<std::tuple<int, int, int>, std::pair<quint64, std::int32_t>> mSent; // under mSentLock
    quint64 mSendCount = 0;                                                      // under mSentLock
    bool mTooMany = false;                                                       // under mSentLock
};
