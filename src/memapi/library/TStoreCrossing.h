// A store writes an entry from the current data as each side holds it when the store runs there.
// A word of it that the two may hold apart at that moment (a user's value still to be sent, one sent
// within its round trip, or one asked about) may be apart in the two entries as well, and no
// question reads an entry: the user is told they may differ where that happens.
#pragma once

#include "TAddress.h"

#include <QVector>

#include <cstdint>

class CLibraryBase;
class ToralIMemAPI;

class TStoreCrossing {
public:
    // The desk's store of the library's variant and channel has come and is stored here:
    // the console stored what it held then, before the user's values still to be sent and perhaps
    // before those on their way. Under the memory lock.
    static void deskStored(ToralIMemAPI& api, CLibraryBase& library, std::uint16_t variant,
                           std::uint16_t channel);
    // The user's store of the library's variant and channel is about to go to the console: the user's values
    // still to be sent go first, so that the console stores them too; a word asked about is doubted with the
    // value stored here, which an answer holding another says the console's entry does not hold. Under the
    // memory lock.
    static void userStoring(ToralIMemAPI& api, CLibraryBase& library, std::uint16_t variant,
                            std::uint16_t channel);

private:
    // Of the addresses, those whose word of the current data a store of the variant's channel reads.
    static QVector<TAddress::Key> read(CLibraryBase& library, std::uint16_t variant, std::uint16_t channel,
                                       const QVector<TAddress::Key>& keys);
};
