// What the console's links tie together: the pair switches of inputs, mixes, matrices and the stereo
// bus, and the addresses a switched-on pair keeps equal (or copies on and clears off); the channel
// link groups of the inputs (a channel's group word and the two masks of what a group links), whose
// members keep the linked parameters together; the pan links of the mix and matrix pairs, under
// which an input's pans to a paired bus pair follow its channel pan; the bus pairs' types, which
// rewrite the inputs' sends to them; the links of the graphic equalisers (a unit to its pair's
// other, a unit's right side to its left). A change that makes or removes a link moves the
// linked addresses by a rule the two sides run on different link states while the change is in
// flight; the crossing guard asks for what such a crossing reaches.
#pragma once

#include <QVector>

#include "TAddress.h"

class CMixerMemory;

class TLinkMap {
public:
    using Key = TAddress::Key;

    explicit TLinkMap(CMixerMemory* memory) : mMemory(memory) {}

    // Whether the address switches a pair on or off, makes or removes a link group's ties or a pan
    // link, or sets a bus pair's type.
    static bool isSwitch(Key key);
    // Whether it switches a pair or a pan link: the switches under which a change's rule copies it
    // onto its partner.
    static bool isPairSwitch(Key key);
    // The pair switches that are on.
    QVector<Key> pairsOn() const;
    // The switches under which the address follows another: both channels' words of its pair; for a
    // parameter a link group ties, every input's group word (whichever joins or leaves the group)
    // and the two link masks; for the mask of the sends, every mix and matrix pair switch; for an
    // input's channel pan, the pair and pan link switches of every mix and matrix pair (of one pair
    // for its pan to that pair); for a pan link, its pair's switches, which clear it; for an input's
    // send to a bus, the type words of its pair too; for a bus type, its pair's switches; for a graphic
    // equaliser's gain or on switch, both units' links and its own side link.
    QVector<Key> switchesOf(Key key) const;
    // Whether switching the pair on copies the address's word onto it from the switch's channel:
    // the second channel's word of a parameter that pair copies (a switch word is sent for each
    // channel; the even one's copies). A mix's fader is copied; an input's fader is tied by the
    // pair but copied by no switch.
    bool copiesOnto(Key linkSwitch, Key key) const;
    // The addresses a pair ties the address to, whatever the pair's switch says now; and the same
    // parameter of the other members of its channel's link group as it stands, and of the channels
    // whose group may stand otherwise at the console (setGroupsInMotion); an input's channel pan and
    // its pans to the bus pairs, to each other.
    QVector<Key> partnersOf(Key key) const;
    // The words a switch's rule writes whatever they hold, as the switch's old word at each side
    // decides (a bus type set to or from fixed rewrites every input's sends to its pair): where two
    // such switches cross, the two sides ran the rule from different old words, and what it wrote
    // is not what either side's store moved. A graphic equaliser's link copies every word of one
    // unit onto the other. None for another switch.
    QVector<Key> rewrittenBy(Key linkSwitch) const;
    // The pans to a bus pair, which the pair switched off clears at either side: none for another
    // word.
    QVector<Key> pansClearedBy(Key pairSwitch) const;
    // Whether the console's rules for the word run one-sided, so that no rule here rebuilds what
    // they left: a graphic equaliser's link word, which a remount clears on one unit alone (asked
    // with the other unit's: askedWith), its type, and the bands a 15-band unit has left. Their
    // answers are taken as read.
    static bool readAsItStands(Key key);
    // What a question about the address is asked with: the other unit's link word for such a word;
    // none for another.
    static QVector<Key> askedWith(Key key);
    // Those a pair switched on ties it to now, which follow its every write.
    QVector<Key> pairPartnersOn(Key key) const;
    // Input channels whose group word the editor has sent within the round trip or still has to
    // send: the console may hold them in another group than the editor does.
    void setGroupsInMotion(const QVector<int>& channels) { mGroupsInMotion = channels; }
    // The input channels that have a link group word.
    static int groupChannels();
    // The inputs' pans to the bus pairs whose pan link element is linkElement; 0 for another element.
    static int pansOfPanLink(int linkElement);
    // The rack mount words whose remount resets the address (an equaliser's or effect unit's word,
    // and an effect unit's utility word, which every effect rack's mount decides); none for another.
    static QVector<Key> mountsOf(Key key);
    // The words whose change resets the address at either side: its rack mounts, and for an effect
    // unit's word the type rule resets, that unit's type word. A crossing of one with the address
    // is settled by asking for the address once the reset has gone.
    static QVector<Key> resetsOf(Key key);
    // Whether an effect unit's type rule resets the parameter (every word but the type, the tempo,
    // mode, bypass, utility and reserved words).
    static bool typeResets(int element, int param);
    // What an effect unit's rules tie together: its rack's mount and every word that mount resets
    // (the unit's words: its type, the words the type resets, the utility words; the rack's
    // equaliser words, for the module either side may mount there). Asked for whole where a
    // crossing or a loss leaves the order of its resets unknown.
    static QVector<Key> effectClosure(int unit);
    // The words read as they stand that a rack's mount rewrites: its graphic equaliser's type, link
    // and the bands a 15-band unit has left, and the other unit's link word.
    static QVector<Key> readAsItStandsUnder(Key mount);
    // The effect unit whose closure holds the address (its rack's mount, one of its words or of its
    // rack's equalisers); -1 for another address.
    static int effectUnitOf(Key key);
    // The word a fader's (or an input pan's) own rule writes beside it, which no question can read
    // (it reads through the fader): the backup word of the same channel; 0 for another address.
    static Key shadowOf(Key key);
    // The fader (or pan) such a word is read through; 0 for another address.
    static Key faderOf(Key shadow);
    // Whether the address is such a word: a question about it answers its fader, and storing the
    // answer writes the fader.
    static bool isShadow(Key key);
    // Whether it is a backup fader word (written through its fader).
    static bool isFaderShadow(Key key);

private:
    // The pair element whose switch ties the address's channel to its partner; 0 for none.
    int channelPair(int element, int param) const;
    // Whether a link group ties the parameter of the input channel.
    bool grouped(int element, int param, int channel) const;
    void addGroupPartners(QVector<Key>* partners, int element, int param, int channel) const;

    CMixerMemory* mMemory;
    QVector<int> mGroupsInMotion;
};
