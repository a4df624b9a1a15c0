// Whether the editor's memory and the console's may have come apart. Once the two have been online
// together, a change the other side never heard of (an edit made while not online, a console change
// dropped in Offline Edit, a console that fell silent and may have been changed meanwhile, a question
// the console never answered, a whole synchronisation that failed) leaves them possibly different
// until a whole synchronisation brings them together again.
//
// It also keeps what was sent to the console until a presence message on time shows the console was
// there to take it: a console that falls silent for less than the presence time-out drops what it is
// sent meanwhile, and may be changed at the desk meanwhile without a word reaching the editor. The
// console's beat is learned from its presence messages; one that comes late says the two may differ,
// and the editor asks the console for what it sent meanwhile rather than sending it blindly again.
#pragma once

#include <QtGlobal>

#include "TAddress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class TStepWatch {
public:
    // Ordered by how much each says: the latest cause is told, not the strongest.
    enum class Reason { None, OfflineEdit, ConsoleSilent, AnswerLost, SyncFailed };
    // More addresses than this sent between two presence messages are not kept one by one.
    static constexpr int kMaxKeptSends = 4096;
    // The console's beat is the shortest of the latest kGapsKept gaps between its presence messages
    // on time, learned once there are kGapsToLearn of them: a silence only lengthens a gap, and a
    // late gap teaches nothing. kGapsToAdopt late gaps in a row that agree are a slower beat.
    static constexpr int kGapsKept = 9;
    static constexpr int kGapsToLearn = 3;
    static constexpr int kGapsToAdopt = 3;
    // A presence message is late when its gap exceeds the beat by half a beat, and at least by this.
    static constexpr int kPresenceJitterMs = 100;
    // Values sent to one address since the console was last seen there, kept to recognise them.
    static constexpr int kValuesKept = 16;
    // Addresses told apart since the last whole synchronisation, kept to name them to the user.
    static constexpr int kPlacesKept = 64;

    // An address and the value last sent to it; the console held one of before (when known) or
    // sent unless it was changed at the desk since.
    struct Address {
        int element, param, channel;
        std::int32_t value;
        bool beforeKnown = false;
        std::int32_t before = 0;
        std::vector<std::int32_t> sent;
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
    // Any other cause (a question never answered, a failed whole synchronisation), about the
    // addresses given where it is about some; any thread.
    void markApart(Reason reason, const std::vector<TAddress::Key>& places = {});
    // The user was told and declined to synchronise: the same state asks no more until a new
    // cause comes.
    void declined() { mDeclined.store(true); }
    // The same for the causes counted when the user was asked: a cause raised since is not declined.
    void declined(unsigned asked);
    // Every cause raised counts one.
    unsigned causes() const { return mCauses.load(); }
    bool wasDeclined() const { return mDeclined.load(); }
    // The console never answered a question about a change made on both sides at once (about the
    // addresses given).
    void answerLost(const std::vector<TAddress::Key>& places = {});
    // The addresses causes were raised about since the last whole synchronisation, each once, in
    // the order first raised; more tells that others beyond kPlacesKept were not kept.
    std::vector<TAddress::Key> places(bool* more = nullptr) const;
    // A whole synchronisation, libraries included, succeeded: what was sent before it is settled.
    void synchronised();
    bool mayDiffer() const { return reason() != Reason::None; }
    // As at start: never online together, nothing apart.
    void reset();
    Reason reason() const { return static_cast<Reason>(mReason.load()); }
    // Told whenever mayDiffer changes, on the thread that changed it; set and cleared on any
    // thread, and a call under way ends before it is cleared.
    void setApartChanged(std::function<void(bool)> told);

    // The user's value of the address leaves now, sent next (sent); the console held before there
    // (null: not known).
    void leaving(int element, int param, int channel, const std::int32_t* before);
    // A parameter change went to the console; it has left on the wire at leftMs.
    void sent(int element, int param, int channel, std::int32_t value, std::int64_t leftMs);
    // A presence message arrived at arrivedMs (on the protocol clock, when the reader took it);
    // online tells whether the two were online together before it. True when it came late while
    // online: the two are marked apart, and resend receives what was sent and not yet seen taken (each
    // address once, in the order of its last send), or nothing and tooMany true when that was more than kept.
    // Only gaps heard online teach the beat.
    bool presenceArrived(std::int64_t arrivedMs, bool online, std::vector<Address>* resend, bool* tooMany);
    // The console's beat as learned from its presence messages; -1 until learned.
    std::int64_t presenceIntervalMs() const;

    // The console is asked at nowMs what it holds at an address sent before a late presence message.
    void askedAfterSilence(const Address& address, std::int64_t nowMs);
    // An answer is awaited this long after asking (the question is asked again meanwhile).
    static constexpr std::int64_t kAnswerWaitMs = 2000;
    enum class Answer {
        NotAsked, // no such question: the change is the console's as any other
        Missed,   // the console holds an older value of the editor's: the editor's goes out again
        Unsure,   // the console holds what it held before: it missed the send, or the desk put it
                  // back meanwhile, which no message tells. Neither is overwritten: the two may differ.
        Holds,    // what the console holds stands (the editor's value, or a later desk move)
    };
    // The console answered value at the address at nowMs, where the editor holds editorWord now.
    Answer answered(int element, int param, int channel, std::int32_t value, std::int32_t editorWord,
                    std::int64_t nowMs);

private:
    void raise(Reason reason);
    void store(Reason reason);
    void keepPlaces(const std::vector<TAddress::Key>& places);
    void forgetPlaces();

    std::recursive_mutex mToldLock;
    std::function<void(bool)> mApartChanged; // under mToldLock
    std::atomic<bool> mBeenOnline{false};
    std::atomic<int> mReason{0};
    std::atomic<bool> mDeclined{false};
    std::atomic<unsigned> mCauses{0};
    mutable std::mutex mPlacesLock;
    std::vector<TAddress::Key> mPlaces; // under mPlacesLock
    bool mMorePlaces = false;           // under mPlacesLock

    using Key = TAddress::Key;
    struct Kept {
        Address address;
        std::int64_t leftMs; // the last send left on the wire
        quint64 order = 0;   // of the last send among all: asked about in that order, as the rules met them
    };
    std::int64_t lateAfterMs() const; // under mSentLock; -1 while no gap was heard
    std::int64_t intervalMs() const;  // under mSentLock

    mutable std::mutex mSentLock;
    std::int64_t mLastPresenceMs = -1;                    // under mSentLock; -1 while none came online
    std::vector<std::int64_t> mGaps;                      // under mSentLock: the latest gaps on time
    std::vector<std::int64_t> mLateGaps;                  // under mSentLock: late gaps in a row that agree
    std::optional<std::pair<Key, std::int32_t>> mLeaving; // under mSentLock: what the console held there
    std::map<Key, Kept> mSent;                            // under mSentLock
    quint64 mSendCount = 0;                               // under mSentLock
    bool mTooMany = false;                                // under mSentLock
    std::int64_t mTooManyLeftMs = 0;                      // under mSentLock
    struct Asked {
        Address address;
        std::int64_t askedMs;
    };
    std::map<Key, Asked> mAsked; // under mSentLock: questions after a late presence
};
