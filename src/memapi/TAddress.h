// A word of the parameter memory: an element's parameter on one channel. Its key is the same triple
// as one number, for hashes, sets and orders: ordered by element, then parameter, then channel.
#pragma once

#include <QtGlobal>

struct TAddress {
    using Key = quint64;

    short element = 0;
    short param = 0;
    short channel = 0;

    static constexpr Key key(int element, int param, int channel) {
        return (static_cast<Key>(static_cast<quint16>(element)) << 32) |
               (static_cast<Key>(static_cast<quint16>(param)) << 16) | static_cast<quint16>(channel);
    }
    constexpr Key key() const { return key(element, param, channel); }
    static constexpr TAddress of(Key key) {
        return TAddress{static_cast<short>((key >> 32) & 0xFFFF), static_cast<short>((key >> 16) & 0xFFFF),
                        static_cast<short>(key & 0xFFFF)};
    }
    // The key's parts as the memory's calls take them.
    static void split(Key key, int* element, int* param, int* channel) {
        *element = static_cast<int>((key >> 32) & 0xFFFF);
        *param = static_cast<int>((key >> 16) & 0xFFFF);
        *channel = static_cast<int>(key & 0xFFFF);
    }

    friend constexpr bool operator==(const TAddress& a, const TAddress& b) { return a.key() == b.key(); }
    friend constexpr bool operator!=(const TAddress& a, const TAddress& b) { return !(a == b); }
    friend constexpr bool operator<(const TAddress& a, const TAddress& b) { return a.key() < b.key(); }
};
