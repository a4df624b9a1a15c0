// Where the editor and the console may differ, in the words a sound engineer reads on the desk:
// the channel (or library) an address belongs to, and a short list of them for the question that
// offers Re-Synchronize.
#pragma once

#include "TAddress.h"

#include <QString>

#include <vector>

class TApartPlaces {
public:
    // More places than this are counted, not named.
    static constexpr int kNamed = 3;

    // The channel, rack, effect unit or library of the address ("Input 2", "Mix 5", "Stereo L",
    // "Effect 3", "Effects Library"); "other settings" for a word of no channel.
    static QString placeOf(TAddress::Key key);
    // The places of the addresses, each once in the order given, joined for a sentence ("Input 2,
    // Mix 5 and Matrix 1"; beyond kNamed "… and 2 more"; with more, "… and others"). Empty for none.
    static QString listed(const std::vector<TAddress::Key>& keys, bool more = false);
};
