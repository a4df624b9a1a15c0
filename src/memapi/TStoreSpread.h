// What stores into the memory move: the address asked for and every address its rules and pair or
// link spreads wrote beside it, with the words they held before. While it listens it stands in
// front of the memory's write journal (which still hears of every store); what it saw can be taken
// back word for word.
#pragma once

#include "IParamWriteJournal.h"

#include <QHash>
#include <QVector>

#include "TAddress.h"

#include <cstdint>
#include <functional>

class CMixerMemory;

class TStoreSpread : private IParamWriteJournal {
public:
    // Listens from now on; a null memory sees nothing.
    // sendPlane: the plane of values still to be sent.
    TStoreSpread(CMixerMemory* memory, unsigned sendPlane);
    ~TStoreSpread() override;
    TStoreSpread(const TStoreSpread&) = delete;
    TStoreSpread& operator=(const TStoreSpread&) = delete;

    // Stops listening; what was seen stays.
    void close();
    // The addresses whose word differs now from before , in store order.
    QVector<TAddress::Key> moved() const;
    // Whether the address held a value still to be sent before its first store seen here (a
    // store may clear that mark); false for an address not seen.
    bool wasMarked(TAddress::Key key) const;
    // The addresses seen that hold a value to be sent now and held none before their first store
    // seen here, in store order.
    QVector<TAddress::Key> markedHere() const;
    // Whether a store of the address was seen.
    bool seen(TAddress::Key key) const { return mSeen.contains(key); }
    // The word the address held before its first store seen here; 0 for an address not seen.
    int32_t wordBefore(TAddress::Key key) const;
    // Stops listening and puts back the words of every address seen, the newest store first,
    // marked for every client in displayPlanes, and to be sent where they were; answers those put
    // back. An address for which keep answers true keeps its word.
    QVector<TAddress::Key> takeBack(unsigned displayPlanes, unsigned sendPlane,
                                    const std::function<bool(TAddress::Key)>& keep = nullptr);
    // Puts back the word of one address seen, marked for every client in displayPlanes; false when
    // it was not seen or holds its word.
    bool putBack(TAddress::Key key, unsigned displayPlanes);

private:
    // Every hook reaches the journal behind: it empties the history on a remount or a model change.
    void beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override;
    void afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override;

    struct Before {
        uint32_t element, channel, param;
        int32_t raw;
        bool marked;
    };
    // The word the address holds now; its old word when it cannot be read.
    int32_t wordNow(const Before& before) const;

    CMixerMemory* mMemory;
    IParamWriteJournal* mNext = nullptr;
    unsigned mSendPlane;
    bool mOpen = false;
    QVector<Before> mBefore;
    QHash<TAddress::Key, int> mSeen; // key to position in mBefore
};
