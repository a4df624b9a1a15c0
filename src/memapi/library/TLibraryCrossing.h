// A store writes an entry, and a recall its undo record, from the current data as each side holds
// it when the store or recall runs there. A word of it that the two may hold apart at that moment (a
// user's value still to be sent, one sent within its round trip, or one asked about) may be apart in
// the two entries or records as well. No question reads an entry: the user is told the two may
// differ. An undo record comes back into the current data when the recall is undone: its words held
// apart are asked for then.
#pragma once

#include "TAddress.h"

#include <QHash>
#include <QVector>

#include <atomic>
#include <cstdint>

class CLibraryBase;
class ToralIMemAPI;

class TLibraryCrossing {
public:
    explicit TLibraryCrossing(ToralIMemAPI& api) : mApi(api) {}
    TLibraryCrossing(const TLibraryCrossing&) = delete;
    TLibraryCrossing& operator=(const TLibraryCrossing&) = delete;

    // The desk's store of the library's variant and channel has come and is stored here: the console
    // stored what it held then, before the user's values still to be sent and perhaps before those
    // on their way. Under the memory lock.
    void deskStored(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel);
    // The user's store of the library's variant and channel is about to go to the console: the
    // user's values still to be sent go first, so that the console stores them too; a word of the
    // entry asked about may be apart in the two entries, and the user is told. Under the memory
    // lock.
    void userStoring(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel);
    // The user's store has left on the wire at leftMs. Any thread.
    void storeLeft(std::int64_t leftMs) { mStoreLeftMs.store(leftMs); }
    // The user's store has been answered, or failed: one that never left is on no way.
    void storeAnswered();
    // Whether the user's last store is still within its round trip at nowMs.
    bool storeInFlight(std::int64_t nowMs) const;
    // A desk change that moved these words has been stored here: come within the round trip of the
    // user's store, the console may have sent it before it stored, and its entry holds what the
    // editor's does not. No question reads an entry: the user is told. Under the memory lock.
    void deskChanged(const QVector<TAddress::Key>& moved);
    // The desk's recall of the library's variant and channel (of kind) is about to run here, before
    // the user's values still to be sent go: the console's undo record lacks those, and may lack
    // those on their way. Under the memory lock.
    void deskRecalling(int kind, CLibraryBase& library, std::uint16_t variant, std::uint16_t channel);
    // The desk's undo of the library's recall is about to run here: the words of the record it
    // brings back that the two held apart are asked for once it has run (recallUndone), and the
    // record it leaves takes what may be apart now. Under the memory lock.
    void deskUndoing(int kind);
    void recallUndone(int kind);
    // A whole synchronisation brought the two together. Under the memory lock.
    void reset() {
        mRecords.clear();
        mStore = {};
        mEarlier.clear();
    }

private:
    // The words of the current data the two may hold apart now: the user's values still to be sent
    // (unless they have gone), those on their way and those asked about.
    QVector<TAddress::Key> unsettled(bool waiting) const;
    // The keys with what their rules move beside them: the link partners and the backup fader words.
    QVector<TAddress::Key> withLinked(const QVector<TAddress::Key>& keys) const;
    // Of the addresses, those whose word of the current data the library's variant and channel
    // reads: into an entry (a store), or into the recall's undo record (undoRecord).
    static QVector<TAddress::Key> read(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel,
                                       const QVector<TAddress::Key>& keys, bool undoRecord);
    // The first of the addresses that reaches an entry the library's variant and channel stores (0
    // for none): a word it reads, or a link switch.
    static TAddress::Key reaching(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel,
                                  const QVector<TAddress::Key>& keys);

    ToralIMemAPI& mApi;
    // A library's recall undo record: what it reads, and its words the two may hold apart.
    struct Record {
        std::uint16_t variant = 0;
        std::uint16_t channel = 0;
        QVector<TAddress::Key> apart;
        QVector<TAddress::Key> ask; // brought back by an undo running here
    };
    QHash<int, Record> mRecords; // by library kind
    // The user's last store: what it read, and when it left (the largest value until it has).
    struct Store {
        int kind = -1;
        std::uint16_t variant = 0;
        std::uint16_t channel = 0;
        std::int64_t leftMs = -1; // of an earlier store (the last one's is mStoreLeftMs)
    };
    // Whether a store that left at leftMs is still within its round trip at nowMs.
    static bool within(std::int64_t leftMs, std::int64_t nowMs);
    // The library's words of the store that the moved words reach (0 for none).
    TAddress::Key reachedBy(const Store& store, const QVector<TAddress::Key>& moved) const;
    Store mStore;
    std::atomic<std::int64_t> mStoreLeftMs{-1};
    // The user's earlier stores still within their round trip when the last one began (a scene's
    // and a channel's one after the other): a desk change may reach either entry.
    QVector<Store> mEarlier;
};
