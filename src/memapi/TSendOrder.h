// The order in which the editor applied the writes still to be sent. The console runs its rules on
// each change as it comes: a fader sent after a pair switch it was written before moves the partner
// there and not here. Marked cells are sent in this order before any other; an address written
// again moves to its latest place, with its latest value. The one that takes an address sends it
// under the same hold of the memory lock, so that no other pass sends a later one before it.
// An address still waiting whose word another write's rules moved is sent with the word it held
// then: the console runs that write's rules on it as the editor did.
#pragma once

#include <QHash>
#include <QMutex>
#include <QPair>
#include <QVector>

#include <cstdint>
#include <map>
#include <optional>

#include "TAddress.h"

class TSendOrder {
public:
    // An address in its turn.
    struct Address : TAddress {
        bool held = false; // value is what goes out, not the word the address holds now
        std::int32_t value = 0;
        // Taken: the word the console held before the writes that wait there, where known.
        bool consoleKnown = false;
        std::int32_t console = 0;
    };

    // The address was marked to be sent by a write applied now.
    void marked(int element, int param, int channel);
    // Another write's rules moved the address from value while it waits: that value goes out in
    // its turn (the first such value, until the address is written again).
    void movedWhileWaiting(int element, int param, int channel, std::int32_t value);
    // The address, waiting with value, is written again: value still goes out in its turn, and the
    // new write after it (a link switch's rules run on each value it takes).
    void keepInPlace(int element, int param, int channel, std::int32_t value);
    // The backup words a fader's rule writes beside it and its partners (keys and words).
    using Words = QVector<QPair<TAddress::Key, std::int32_t>>;
    // A write still to be sent (mover) moved the address, which waits for nothing, from word by its
    // rules: the word it left there is the console's once the mover has gone.
    void movedBeforeSent(int element, int param, int channel, std::int32_t word, int moverElement,
                         int moverParam, int moverChannel);
    // Whether such a mover of the address waits behind the other address (a link switch whose
    // copy reads the address there first), and the word it moved the address from.
    bool movedBehind(int element, int param, int channel, const TAddress& other, std::int32_t* word) const;
    // The address waiting will not go after all (an Undo put back the console's word): what its
    // rules moved meanwhile the console never got, and what it holds there is not known.
    void notGoing(int element, int param, int channel);
    // A user's write is about to mark the address, which held word: when nothing waits there yet,
    // that is the word the console holds as far as the editor knows, until the address is sent;
    // and so are the backup words beside it (shadows, as they were before the write).
    void writing(int element, int param, int channel, std::int32_t word, const Words& shadows = Words());
    // The console told its word there (a change or an answer): that is what it holds now.
    void consoleTold(int element, int param, int channel, std::int32_t word);
    // A console change moved the address by its rules, unseen: what the console holds is unknown.
    void consoleMoved(int element, int param, int channel);
    // A desk's change of the address, told while a recall of the editor's was on its way: the
    // console holds the change or what the recall stored over it, which no message tells.
    void consoleUnsure(int element, int param, int channel);
    // Whether the address waits with such a word.
    bool unsure(int element, int param, int channel) const;
    // A console's link switch copied over the address, unseen: its word there is unknown, and the
    // backup words beside it keep what they held (a copy writes none).
    void consoleCopied(int element, int param, int channel);
    // A console change ran a fader's rule there, writing the backup word beside it: the backup words
    // held for waiting addresses no longer know it.
    void shadowWritten(TAddress::Key shadow);
    // The word the console holds there as far as the editor knows: the address's while it waits,
    // or the one a waiting write's rules moved it from.
    bool heldThere(int element, int param, int channel, std::int32_t* word) const;
    // That word, while the address waits.
    bool consoleWord(int element, int param, int channel, std::int32_t* word) const;
    // Those backup words, while the address waits and the console has told nothing of it.
    bool consoleShadows(int element, int param, int channel, Words* shadows) const;
    // A backup word beside a partner that the address's send will write there, as the console holds
    // it until then (kept with those words while the address waits, unless one is there already).
    void shadowBeside(int element, int param, int channel, TAddress::Key shadow, std::int32_t word);
    // Takes the oldest address (with the word the console held there, where known); false when none
    // waits.
    bool next(Address* address);
    // Whether nothing waits to be sent in turn.
    bool empty() const;
    // Whether the address waits to be sent in turn (once or more).
    bool contains(int element, int param, int channel) const;
    // Whether both wait, the first written (last) before the other.
    bool waitsBefore(const TAddress& first, const TAddress& then) const;
    // Every address waiting, in turn (with the value held for it, if any).
    QVector<Address> waiting() const;

private:
    struct Moved {
        TAddress::Key mover;
        std::int32_t word;
    };
    // What is kept of one address; the record goes when nothing is left in it.
    struct Record {
        // The sequence a new write replaces; unset once it is kept in place or its latest entry sent.
        std::optional<quint64> sequence;
        // Entries waiting in turn: the address waits while it is above zero.
        int count = 0;
        // The console's word before its first write waiting, while told and not moved since.
        std::optional<std::int32_t> consoleWord;
        // The backup words beside it then, less those a console's rule wrote since (set though none is left).
        std::optional<Words> consoleShadows;
        // The waiting write whose rules moved it, and from what: the console's word until it goes.
        std::optional<Moved> moved;
        // The console's word there is not known (a change met a recall, or a mover will not go).
        bool unsure = false;

        bool empty() const {
            return !sequence && count == 0 && !consoleWord && !consoleShadows && !moved && !unsure;
        }
    };
    bool waits(TAddress::Key key) const;
    void eraseIfEmpty(QHash<TAddress::Key, Record>::iterator at);

    mutable QMutex mLock;
    quint64 mNext = 0;
    struct Entry {
        TAddress::Key key;
        bool held; // value goes out, not the word the address holds then
        std::int32_t value;
    };
    std::map<quint64, Entry> mBySequence;    // sequence to what goes out
    QHash<TAddress::Key, Record> mAddresses; // address key to what is kept of it
    int mMoved = 0; // records with a mover set: a send looks for those its write moved only when some are
};
