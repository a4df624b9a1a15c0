#include "TLinkMap.h"

#include <initializer_list>

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "TCrossingGuard.h"
#include "TGrpMngr.h"

namespace {

constexpr int kPairParam = 0;
// Effect units 1 to 4 are mounted in racks 5 to 8.
constexpr int kFirstEffectRack = 4;
constexpr int kEffectUnits = 4;
// Sends whose parameter names the bus: on, position and level of each bus, from the first bus on.
constexpr int kFirstSend = param::kInputToMix::kMix1On;
constexpr int kSendsPerBus = 3;

struct BusFamily {
    int element;
    int pairElement; // the pair of the buses the parameters name
    int buses;
    bool pan; // one parameter per bus pair
};

constexpr BusFamily kBusFamilies[] = {
    {elem::kInputToMix, elem::kMixPair, 16, false},
    {elem::kInputToMixPan, elem::kMixPair, 16, true},
    {elem::kInputToMatrix, elem::kMatrixPair, 8, false},
    {elem::kInputToMatrixPan, elem::kMatrixPair, 8, true},
    {elem::kMixToMatrix, elem::kMatrixPair, 8, false},
    {elem::kMixToMatrixPan, elem::kMatrixPair, 8, true},
    {elem::kStereoToMatrix, elem::kMatrixPair, 8, false},
    {elem::kStereoToMatrixPan, elem::kMatrixPair, 8, true},
};

// An input's pan to a bus pair that is paired with its pan link on follows the input's channel pan
// (and so every other such pan of the input); switching the link on copies the channel pan there.
struct PanLink {
    int pan;         // the input's pans to the bus pairs
    int pairElement; // the pair switches of the buses
    int link;        // the pan link switches
    int buses;
};

constexpr PanLink kPanLinks[] = {
    {elem::kInputToMixPan, elem::kMixPair, elem::kMixFromInPanLink, 16},
    {elem::kInputToMatrixPan, elem::kMatrixPair, elem::kMatrixFromInPanLink, 8},
};

// A bus pair's type: switched to or from fixed, it rewrites every input's sends to the pair (on,
// position and level), as the type word's old value at each side decides.
struct BusType {
    int type;        // the type words of the buses
    int send;        // the inputs' sends to them
    int pairElement; // the pair switches of the buses, which copy the type
};

constexpr BusType kBusTypes[] = {
    {elem::kMixBusType, elem::kInputToMix, elem::kMixPair},
    {elem::kMatrixBusType, elem::kInputToMatrix, elem::kMatrixPair},
};

// The pans to a bus pair from each source, which the pair switched off clears.
struct PairPans {
    int pair;
    std::initializer_list<int> pans;
};

const PairPans kPairPans[] = {
    {elem::kMixPair, {elem::kInputToMixPan}},
    {elem::kMatrixPair, {elem::kInputToMatrixPan, elem::kMixToMatrixPan, elem::kStereoToMatrixPan}},
};

const BusType* busTypeOf(int typeElement) {
    for (const BusType& type : kBusTypes)
        if (type.type == typeElement)
            return &type;
    return nullptr;
}

bool isInputChannelPan(int element, int param) {
    return element == elem::kInputPan && param == param::kInputPan::kChannelPan;
}

const PanLink* panLinkOf(int linkElement) {
    for (const PanLink& link : kPanLinks)
        if (link.link == linkElement)
            return &link;
    return nullptr;
}

bool isPanLink(int element) {
    return panLinkOf(element) != nullptr;
}

const BusFamily* busFamily(int element) {
    for (const BusFamily& family : kBusFamilies)
        if (family.element == element)
            return &family;
    return nullptr;
}

// The first bus of the pair the parameter names; -1 for a parameter that names none.
int busPairOf(const BusFamily& family, int param) {
    if (family.pan)
        return param < family.buses / 2 ? 2 * param : -1;
    if (param < kFirstSend || param >= kFirstSend + kSendsPerBus * family.buses)
        return -1;
    return ((param - kFirstSend) / kSendsPerBus) & ~1;
}

bool exists(CMixerMemory* memory, int element, int param, int channel) {
    CElement* e = memory ? memory->GetElement(static_cast<uint32_t>(element)) : nullptr;
    return e && param >= 0 && channel >= 0 && static_cast<uint32_t>(param) < e->GetNumParams() &&
           static_cast<uint32_t>(channel) < e->GetNumChannels();
}

void addIfThere(QVector<TLinkMap::Key>* keys, CMixerMemory* memory, int element, int param, int channel) {
    const TLinkMap::Key key = TAddress::key(element, param, channel);
    if (exists(memory, element, param, channel) && !keys->contains(key))
        keys->append(key);
}

// The graphic equalisers: a unit's link ties it to its pair's other unit (the on switches, the
// gains and the band counts that follow them), its side link ties the right side to the left.
constexpr int kGEQUnits = 8;

bool geqLinked(int param) {
    namespace pg = param::kGEQ;
    return param == pg::kGEQOnL || param == pg::kGEQOnR || param == pg::kAvailableBandsL ||
           param == pg::kAvailableBandsR || (param >= pg::kGEQGainL1 && param <= pg::kGEQGainR31);
}

// The same word of the other side of the unit; -1 for none.
int geqSide(int param) {
    namespace pg = param::kGEQ;
    constexpr int kBands = pg::kGEQGainR1 - pg::kGEQGainL1;
    switch (param) {
    case pg::kGEQOnL:
        return pg::kGEQOnR;
    case pg::kGEQOnR:
        return pg::kGEQOnL;
    case pg::kAvailableBandsL:
        return pg::kAvailableBandsR;
    case pg::kAvailableBandsR:
        return pg::kAvailableBandsL;
    default:
        break;
    }
    if (param >= pg::kGEQGainL1 && param < pg::kGEQGainR1)
        return param + kBands;
    if (param >= pg::kGEQGainR1 && param <= pg::kGEQGainR31)
        return param - kBands;
    return -1;
}

} // namespace

bool TLinkMap::isPairSwitch(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    return param == kPairParam &&
           (element == elem::kInputPair || element == elem::kMixPair || element == elem::kMatrixPair ||
            element == elem::kStereoPair || isPanLink(element));
}

bool TLinkMap::isSwitch(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    if (element == elem::kGroupID_Input)
        return param == param::kGroupID_Input::kGroupID && channel < groupChannels();
    if (element == elem::kGroupSelectorMask)
        return channel == 0 && (param == param::kGroupSelectorMask::kSelectorMask ||
                                param == param::kGroupSelectorMask::kMixMatrixSelectorMask);
    if (element == elem::kGEQ)
        return channel >= 0 && channel < kGEQUnits &&
               (param == param::kGEQ::kGEQLink || param == param::kGEQ::kGEQLRLink);
    return isPairSwitch(key) || (param == kPairParam && busTypeOf(element));
}

int TLinkMap::pansOfPanLink(int linkElement) {
    const PanLink* link = panLinkOf(linkElement);
    return link ? link->pan : 0;
}

QVector<TLinkMap::Key> TLinkMap::pairsOn() const {
    QVector<Key> on;
    for (int element : {elem::kInputPair, elem::kMixPair, elem::kMatrixPair, elem::kStereoPair}) {
        const CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
        if (!e || !e->HasStorage() || e->GetNumParams() <= kPairParam)
            continue;
        for (uint32_t channel = 0; channel < e->GetNumChannels(); ++channel)
            if (e->GetIndParamCore(channel, kPairParam) != 0)
                on.append(TAddress::key(element, kPairParam, static_cast<int>(channel)));
    }
    return on;
}

int TLinkMap::groupChannels() {
    return static_cast<int>(TGrpMngr::kNumInputs);
}

QVector<TLinkMap::Key> TLinkMap::mountsOf(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    const auto mount = [](int rack) {
        return TAddress::key(elem::kRackMount, param::kRackMount::kRackMountType, rack);
    };
    QVector<Key> mounts;
    if (element == elem::kEffect && param == param::kEffect::kEffectUtility) {
        for (int unit = 0; unit < kEffectUnits; ++unit)
            mounts.append(mount(kFirstEffectRack + unit));
    } else if (element == elem::kEffect) {
        mounts.append(mount(kFirstEffectRack + channel));
    } else if (element == elem::kGEQ || element == elem::kPEQ) {
        mounts.append(mount(channel));
        // A graphic equaliser's mount clears the link word of its partner's too.
        if (element == elem::kGEQ && param == param::kGEQ::kGEQLink)
            mounts.append(mount(channel ^ 1));
    }
    return mounts;
}

bool TLinkMap::typeResets(int element, int param) {
    namespace pe = param::kEffect;
    return element == elem::kEffect && param >= 0 && param < pe::kCount && param != pe::kEffectType &&
           (param < pe::kEffectBPM || param > pe::kEffectReserved);
}

QVector<TLinkMap::Key> TLinkMap::resetsOf(Key key) {
    QVector<Key> resets = mountsOf(key);
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    if (typeResets(element, param) && channel >= 0 && channel < kEffectUnits)
        resets.append(TAddress::key(elem::kEffect, param::kEffect::kEffectType, channel));
    return resets;
}

QVector<TLinkMap::Key> TLinkMap::readAsItStandsUnder(Key mount) {
    const TAddress at = TAddress::of(mount);
    if (at.element != elem::kRackMount || at.param != param::kRackMount::kRackMountType || at.channel < 0 ||
        at.channel >= kGEQUnits)
        return {};
    QVector<Key> words;
    for (int p : {param::kGEQ::kGEQType, param::kGEQ::kGEQLink, param::kGEQ::kAvailableBandsL,
                  param::kGEQ::kAvailableBandsR})
        words.append(TAddress::key(elem::kGEQ, p, at.channel));
    words.append(TAddress::key(elem::kGEQ, param::kGEQ::kGEQLink, at.channel ^ 1));
    return words;
}

QVector<TLinkMap::Key> TLinkMap::effectClosure(int unit) {
    QVector<Key> words;
    if (unit < 0 || unit >= kEffectUnits)
        return words;
    const int rack = kFirstEffectRack + unit;
    const Key mount = TAddress::key(elem::kRackMount, param::kRackMount::kRackMountType, rack);
    words.append(mount);
    // Every word the mount resets: the unit's effect words (and each unit's utility word), and the
    // equaliser words of the rack (and its partner's link word), whichever module either side holds.
    struct Reach {
        int element;
        int params;
        int firstChannel;
        int channels;
    };
    const Reach reach[] = {{elem::kEffect, param::kEffect::kCount, 0, kEffectUnits},
                           {elem::kGEQ, param::kGEQ::kCount, rack & ~1, 2},
                           {elem::kPEQ, param::kPEQ::kCount, rack & ~1, 2}};
    for (const Reach& r : reach)
        for (int channel = r.firstChannel; channel < r.firstChannel + r.channels; ++channel)
            for (int param = 0; param < r.params; ++param) {
                const Key key = TAddress::key(r.element, param, channel);
                if (mountsOf(key).contains(mount))
                    words.append(key);
            }
    return words;
}

int TLinkMap::effectUnitOf(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    if (element == elem::kEffect && param >= 0 && param < param::kEffect::kCount && channel >= 0 &&
        channel < kEffectUnits)
        return channel;
    if (element == elem::kRackMount && param == param::kRackMount::kRackMountType &&
        channel >= kFirstEffectRack && channel < kFirstEffectRack + kEffectUnits)
        return channel - kFirstEffectRack;
    // An equaliser's word belongs to the closure of the effect rack whose mount resets it first.
    const bool equaliser = (element == elem::kGEQ && param >= 0 && param < param::kGEQ::kCount) ||
                           (element == elem::kPEQ && param >= 0 && param < param::kPEQ::kCount);
    const QVector<Key> mounts = equaliser ? mountsOf(key) : QVector<Key>();
    if (!mounts.isEmpty())
        return effectUnitOf(mounts.first());
    return -1;
}

bool TLinkMap::grouped(int element, int param, int channel) const {
    if (channel < 0 || channel >= groupChannels() || element < 0 || param < 0 ||
        !exists(mMemory, element, param, channel))
        return false;
    const TGrpMngr* groups = mMemory->GetGrpMngr();
    return groups && groups->groupedParam(static_cast<uint32_t>(element), static_cast<uint32_t>(param));
}

void TLinkMap::addGroupPartners(QVector<Key>* partners, int element, int param, int channel) const {
    if (!grouped(element, param, channel))
        return;
    const TGrpMngr* groups = mMemory->GetGrpMngr();
    const TMemGroupingParamInfo* entry =
        groups->groupedParam(static_cast<uint32_t>(element), static_cast<uint32_t>(param));
    const bool returnChannel = channel >= static_cast<int>(TGrpMngr::kFirstReturn);
    // Tied only between the two channels of a stereo input.
    if (entry->flags & kGroupingFlagPairOnly) {
        if (returnChannel)
            addIfThere(partners, mMemory, element, param, channel ^ 1);
        return;
    }
    const uint32_t group = groups->groupOf(static_cast<uint32_t>(channel));
    for (int c = 0; c < groupChannels(); ++c) {
        if (c == channel)
            continue;
        const uint32_t other = groups->groupOf(static_cast<uint32_t>(c));
        // A channel that may stand in another group at the console may be tied to any grouped one;
        // a channel in no group at either side is tied to none.
        const bool member = group != 0 && other == group;
        const bool cMoves = mGroupsInMotion.contains(c), thisMoves = mGroupsInMotion.contains(channel);
        const bool maybe = (cMoves && (group != 0 || thisMoves)) || (thisMoves && other != 0);
        if (member || maybe)
            addIfThere(partners, mMemory, element, param, c);
    }
}

int TLinkMap::channelPair(int element, int param) const {
    // The backup faders follow their live fader, whose writes they carry.
    switch (element) {
    case elem::kInputFader:
    case elem::kBackupInputFader:
        return elem::kInputPair;
    case elem::kBackupMixFader:
        return elem::kMixPair;
    case elem::kBackupMatrixFader:
        return elem::kMatrixPair;
    case elem::kBackupStereoFader:
        return elem::kStereoPair;
    default:
        break;
    }
    CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
    if (!e || param < 0 || static_cast<uint32_t>(param) >= e->GetNumParams())
        return 0;
    uint32_t pairElement = 0;
    if (e->GetIndPairElement(static_cast<uint32_t>(param), &pairElement) == 0)
        return static_cast<int>(pairElement);
    // The kinds a pair sets or clears when it is switched on.
    const int kind = e->GetIndPairCopyParamKind(static_cast<uint32_t>(param));
    static constexpr int kPairElements[] = {elem::kInputPair, elem::kMixPair, elem::kMatrixPair,
                                            elem::kStereoPair};
    if (kind >= 5 && kind <= 12)
        return kPairElements[(kind - 5) / 2];
    return 0;
}

bool TLinkMap::copiesOnto(Key linkSwitch, Key key) const {
    int se = 0, sp = 0, sc = 0, element = 0, param = 0, channel = 0;
    TAddress::split(linkSwitch, &se, &sp, &sc);
    TAddress::split(key, &element, &param, &channel);
    // Only a mix or matrix pair copies its odd channel's settings when it is switched on; the
    // input and stereo pairs tie their channels from then on and copy nothing.
    if ((sc & 1) != 0 || channel != (sc ^ 1) || (se != elem::kMixPair && se != elem::kMatrixPair))
        return false;
    CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
    uint32_t pairElement = 0;
    return e && static_cast<uint32_t>(param) < e->GetNumParams() &&
           e->GetIndPairElement(static_cast<uint32_t>(param), &pairElement) == kMemOk &&
           static_cast<int>(pairElement) == se;
}

QVector<TLinkMap::Key> TLinkMap::switchesOf(Key key) const {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    QVector<Key> switches;
    // The mask of what the groups link of the sends holds a bit for each mix and matrix: the two
    // bits of a pair follow each other while the pair is on, and switching it on copies one onto
    // the other. The pair switches tie the mask as they tie a send.
    if (element == elem::kGroupSelectorMask && param == param::kGroupSelectorMask::kMixMatrixSelectorMask) {
        for (int pair : {elem::kMixPair, elem::kMatrixPair}) {
            const CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(pair)) : nullptr;
            for (uint32_t c = 0; e && c < e->GetNumChannels(); ++c)
                addIfThere(&switches, mMemory, pair, kPairParam, static_cast<int>(c));
        }
        return switches;
    }
    // A pan link is cleared by its pair switched either way.
    if (const PanLink* link = panLinkOf(element); link && param == kPairParam)
        for (int c : {channel & ~1, channel | 1})
            addIfThere(&switches, mMemory, link->pairElement, kPairParam, c);
    // A bus type is copied by its pair switched on.
    if (const BusType* type = busTypeOf(element); type && param == kPairParam)
        for (int c : {channel & ~1, channel | 1})
            addIfThere(&switches, mMemory, type->pairElement, kPairParam, c);
    if (isSwitch(key))
        return switches;
    if (element == elem::kGEQ && geqLinked(param) && channel >= 0 && channel < kGEQUnits) {
        for (int unit : {channel & ~1, channel | 1})
            addIfThere(&switches, mMemory, element, param::kGEQ::kGEQLink, unit);
        addIfThere(&switches, mMemory, element, param::kGEQ::kGEQLRLink, channel);
        return switches;
    }
    if (grouped(element, param, channel)) {
        // A channel in no group (here, and with its own word not on its way) is tied only by its own
        // group word, and a stereo input by its partner's too; in a group, by any channel's word
        // (joining or leaving it) and by the masks (what the groups link).
        const uint32_t group = mMemory->GetGrpMngr()->groupOf(static_cast<uint32_t>(channel));
        if (group == 0 && !mGroupsInMotion.contains(channel)) {
            addIfThere(&switches, mMemory, elem::kGroupID_Input, param::kGroupID_Input::kGroupID, channel);
            if (channel >= static_cast<int>(TGrpMngr::kFirstReturn))
                addIfThere(&switches, mMemory, elem::kGroupID_Input, param::kGroupID_Input::kGroupID,
                           channel ^ 1);
        } else {
            for (int c = 0; c < groupChannels(); ++c)
                addIfThere(&switches, mMemory, elem::kGroupID_Input, param::kGroupID_Input::kGroupID, c);
            for (int mask : {param::kGroupSelectorMask::kSelectorMask,
                             param::kGroupSelectorMask::kMixMatrixSelectorMask})
                addIfThere(&switches, mMemory, elem::kGroupSelectorMask, mask, 0);
        }
    }
    if (const int pair = channelPair(element, param))
        for (int c : {channel & ~1, channel | 1})
            addIfThere(&switches, mMemory, pair, kPairParam, c);
    if (const BusFamily* family = busFamily(element)) {
        const int bus = busPairOf(*family, param);
        if (bus >= 0)
            for (int c : {bus, bus + 1})
                addIfThere(&switches, mMemory, family->pairElement, kPairParam, c);
        for (const BusType& type : kBusTypes)
            if (bus >= 0 && type.send == element)
                for (int c : {bus, bus + 1})
                    addIfThere(&switches, mMemory, type.type, kPairParam, c);
    }
    for (const PanLink& link : kPanLinks) {
        // An input's channel pan is tied to its pan to every bus pair, the pan to one pair to it.
        const bool channelPan = isInputChannelPan(element, param);
        if (!channelPan && element != link.pan)
            continue;
        for (int bus = 0; bus < link.buses; bus += 2) {
            if (!channelPan && bus != 2 * param)
                continue;
            for (int c : {bus, bus + 1}) {
                addIfThere(&switches, mMemory, link.pairElement, kPairParam, c);
                addIfThere(&switches, mMemory, link.link, kPairParam, c);
            }
        }
    }
    return switches;
}

QVector<TLinkMap::Key> TLinkMap::partnersOf(Key key) const {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    QVector<Key> partners;
    if (element == elem::kGroupSelectorMask)
        return partners;
    // A stereo input's two channels take their group together; an input channel's group word ties
    // it to no other word.
    if (element == elem::kGroupID_Input) {
        if (isSwitch(key) && channel >= static_cast<int>(TGrpMngr::kFirstReturn))
            addIfThere(&partners, mMemory, element, param, channel ^ 1);
        return partners;
    }
    if (element == elem::kGEQ) {
        // A unit's link word is its pair's other unit's too; the side link ties no other word.
        if (param == param::kGEQ::kGEQLink || (geqLinked(param) && channel >= 0 && channel < kGEQUnits))
            addIfThere(&partners, mMemory, element, param, channel ^ 1);
        if (geqLinked(param) && geqSide(param) >= 0) {
            addIfThere(&partners, mMemory, element, geqSide(param), channel);
            addIfThere(&partners, mMemory, element, geqSide(param), channel ^ 1);
        }
        return partners;
    }
    if (isSwitch(key) || channelPair(element, param))
        addIfThere(&partners, mMemory, element, param, channel ^ 1);
    for (const PanLink& link : kPanLinks) {
        if (isInputChannelPan(element, param))
            for (int bus = 0; bus < link.buses; bus += 2)
                addIfThere(&partners, mMemory, link.pan, bus / 2, channel);
        else if (element == link.pan)
            addIfThere(&partners, mMemory, elem::kInputPan, param::kInputPan::kChannelPan, channel);
    }
    addGroupPartners(&partners, element, param, channel);
    if (const BusFamily* family = busFamily(element)) {
        if (!family->pan && busPairOf(*family, param) >= 0) {
            const int bus = (param - kFirstSend) / kSendsPerBus;
            const int kind = (param - kFirstSend) % kSendsPerBus;
            addIfThere(&partners, mMemory, element, kFirstSend + kSendsPerBus * (bus ^ 1) + kind, channel);
        }
    }
    return partners;
}

QVector<TLinkMap::Key> TLinkMap::rewrittenBy(Key linkSwitch) const {
    int element = 0, param = 0, channel = 0;
    TAddress::split(linkSwitch, &element, &param, &channel);
    QVector<Key> words;
    // A graphic equaliser's link copies the leading unit onto the other, every word of it.
    if (readAsItStands(linkSwitch) && param == param::kGEQ::kGEQLink) {
        for (int unit : {channel & ~1, channel | 1})
            for (int p = 0; p < param::kGEQ::kCount; ++p)
                if (TAddress::key(element, p, unit) != linkSwitch && p != param::kGEQ::kGEQFlatL &&
                    p != param::kGEQ::kGEQFlatR) // (actions, which hold nothing)
                    addIfThere(&words, mMemory, element, p, unit);
        return words;
    }
    const BusType* type = busTypeOf(element);
    const CElement* sends =
        type && mMemory ? mMemory->GetElement(static_cast<uint32_t>(type->send)) : nullptr;
    if (!sends || param != kPairParam)
        return words;
    for (uint32_t input = 0; input < sends->GetNumChannels(); ++input)
        for (int bus : {channel & ~1, channel | 1})
            for (int kind = 0; kind < kSendsPerBus; ++kind)
                addIfThere(&words, mMemory, type->send, kFirstSend + kSendsPerBus * bus + kind,
                           static_cast<int>(input));
    return words;
}

bool TLinkMap::readAsItStands(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    // (The bands a 15-band unit has left on a side are a count the console keeps beside the gains,
    // which no write here sets.)
    return element == elem::kGEQ &&
           (param == param::kGEQ::kGEQLink || param == param::kGEQ::kGEQType ||
            param == param::kGEQ::kAvailableBandsL || param == param::kGEQ::kAvailableBandsR) &&
           channel >= 0 && channel < kGEQUnits;
}

QVector<TLinkMap::Key> TLinkMap::askedWith(Key key) {
    if (!readAsItStands(key) || TAddress::of(key).param != param::kGEQ::kGEQLink)
        return {};
    const TAddress at = TAddress::of(key);
    return {TAddress::key(at.element, at.param, at.channel ^ 1)};
}

QVector<TLinkMap::Key> TLinkMap::pansClearedBy(Key pairSwitch) const {
    int element = 0, param = 0, channel = 0;
    TAddress::split(pairSwitch, &element, &param, &channel);
    QVector<Key> words;
    for (const PairPans& pans : kPairPans) {
        if (element != pans.pair || param != kPairParam)
            continue;
        for (int pan : pans.pans) {
            const CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(pan)) : nullptr;
            for (uint32_t c = 0; e && c < e->GetNumChannels(); ++c)
                addIfThere(&words, mMemory, pan, channel / 2, static_cast<int>(c));
        }
    }
    return words;
}

QVector<TLinkMap::Key> TLinkMap::pairPartnersOn(Key key) const {
    QVector<Key> partners;
    const QVector<Key> switches = switchesOf(key);
    const auto on = [this](int element, int param, int channel) {
        const CElement* e = mMemory ? mMemory->GetElement(static_cast<uint32_t>(element)) : nullptr;
        return e && e->GetIndParamCore(static_cast<uint32_t>(channel), static_cast<uint32_t>(param)) != 0;
    };
    for (Key p : partnersOf(key)) {
        // Tied by a pair switched on they share (a pan, only with the pan link on too).
        bool pairOn = false, linksOn = true;
        const QVector<Key> theirs = switchesOf(p);
        for (Key s : switches) {
            int element = 0, param = 0, channel = 0;
            TAddress::split(s, &element, &param, &channel);
            if (element == elem::kGroupID_Input || element == elem::kGroupSelectorMask ||
                busTypeOf(element) || !theirs.contains(s))
                continue;
            if (isPanLink(element))
                linksOn = linksOn && on(element, param, channel);
            else
                pairOn = pairOn || on(element, param, channel);
        }
        if (pairOn && linksOn && !partners.contains(p))
            partners.append(p);
    }
    return partners;
}

namespace {
constexpr int kShadows[][2] = {{elem::kInputFader, elem::kBackupInputFader},
                               {elem::kMixFader, elem::kBackupMixFader},
                               {elem::kMatrixFader, elem::kBackupMatrixFader},
                               {elem::kStereoFader, elem::kBackupStereoFader},
                               {elem::kInputPan, elem::kBackupInputPan}};

TLinkMap::Key mapped(TLinkMap::Key key, int from, int to) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    for (const auto& pair : kShadows)
        if (pair[from] == element)
            return TAddress::key(pair[to], param, channel);
    return 0;
}
} // namespace

TLinkMap::Key TLinkMap::shadowOf(Key key) {
    return mapped(key, 0, 1);
}

TLinkMap::Key TLinkMap::faderOf(Key shadow) {
    return mapped(shadow, 1, 0);
}

bool TLinkMap::isFaderShadow(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    return element == elem::kBackupInputFader || element == elem::kBackupMixFader ||
           element == elem::kBackupMatrixFader || element == elem::kBackupStereoFader;
}

bool TLinkMap::isShadow(Key key) {
    int element = 0, param = 0, channel = 0;
    TAddress::split(key, &element, &param, &channel);
    return isFaderShadow(key) || element == elem::kBackupInputPan;
}
