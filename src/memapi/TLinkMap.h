// What the console's links tie together: the pair switches of inputs, mixes, matrices and the stereo
// bus, and the addresses a switched-on pair keeps equal (or copies on and clears off). A change that
// makes or removes a link moves the linked addresses by a rule the two sides run on different link
// states while the change is in flight; the crossing guard asks for what such a crossing reaches.
#pragma once

#include <QVector>

class CMixerMemory;

class TLinkMap {
public:
    using Key = quint64; // TCrossingGuard keys

    explicit TLinkMap(CMixerMemory* memory) : mMemory(memory) {}

    // Whether the address switches a pair on or off.
    static bool isSwitch(Key key);
    // The pair switches under which the address follows another (both channels' words of the pair).
    QVector<Key> switchesOf(Key key) const;
    // The addresses a pair ties the address to, whatever the pair's switch says now.
    QVector<Key> partnersOf(Key key) const;
    // The word a fader's (or an input pan's) own rule writes beside it, which no question can read
    // (it reads through the fader): the backup word of the same channel; 0 for another address.
    static Key shadowOf(Key key);
    // Whether the address is such a word: a question about it answers its fader, and storing the
    // answer writes the fader.
    static bool isShadow(Key key);
    // Whether it is a backup fader word (written through its fader).
    static bool isFaderShadow(Key key);

private:
    // The pair element whose switch ties the address's channel to its partner; 0 for none.
    int channelPair(int element, int param) const;

    CMixerMemory* mMemory;
};
