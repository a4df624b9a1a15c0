// Input channels: writes handed to the link group, sends and their bus pairs and bus types, pan links,
// the one-shot mix-minus set-up and the link masks themselves.
#include "RelatedSends.h"
#include "CElement.h"
#include "GroupingTypes.h"
#include "MemResult.h"
#include "RelatedGroupLink.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

using namespace related;

namespace {

// Each bus owns three consecutive send parameters from here: offset 0 is the on switch and offset
// 2 the level. Bus 5 therefore starts at kSendOn + 15, and the matrix sends use the same layout.
constexpr uint32_t kSendOn = param::kInputToMix::kMix1On;
constexpr uint32_t kSendsPerBus = 3;
constexpr uint32_t kNumMixes = 16;
constexpr uint32_t kNumMatrices = 8;
// Bits of kMixMatrixSelectorMask.
constexpr uint32_t kMixSendLevelBit = 0x1, kMixSendOnBit = 0x2, kMatrixSendLevelBit = 0x4,
                   kMatrixSendOnBit = 0x8;
// Mix b has bit 4 + b and matrix b has bit 20 + b, so the two bus fields fill bits 4 to 19 and 20
// to 27, above the four attribute bits.
constexpr uint32_t kFirstMixBit = 4, kFirstMatrixBit = 20;
constexpr uint32_t kMixBits = 0xFFFFu << kFirstMixBit, kMatrixBits = 0xFFu << kFirstMatrixBit;

int32_t Spread(CElement** el, ElemParamRec* rec, uint32_t mask, const GroupExtra* extra = nullptr,
               const uint32_t* sendFilter = nullptr, uint32_t map = kChannelReferenceMap) {
    return SpreadToGroup(el, mask, rec, extra, sendFilter, map);
}

// Spreads a write made on another element's behalf when it stored something.
void SetAndSpread(CElement** el, uint32_t element, uint32_t ch, uint32_t param, int32_t value,
                  uint32_t mask) {
    // Any result other than kMemOk ends here, so the group does not hear of a write that did not
    // take effect.
    if (Set(el, element, ch, param, value, mask) != kMemOk)
        return;
    // A separate record is needed because the caller's record names the element that started the
    // change, not the one written here.
    ElemParamRec r{element, ch, param, value};
    Spread(el, &r, mask);
}

void SetActiveOnXtra(CElement** el, uint32_t onElement, uint32_t activeElement, uint32_t member,
                     uint32_t mask) {
    SetActiveOn(el, onElement, activeElement, member, mask);
}

// Has the signature a GroupExtra callback needs; the slot that elsewhere carries a parameter
// number carries the dynamics type here.
void SetDynaTypeXtra(CElement** el, uint32_t element, uint32_t type, uint32_t ch, uint32_t mask) {
    namespace p = param::kInputDynamics1;
    // The type goes in before the defaults are looked up, so a default that depends on the type is
    // the one for the new type.
    Set(el, element, ch, p::kDynaType, static_cast<int32_t>(type), mask);
    for (uint32_t k = p::kDynaAttack; k <= p::kDynaThreshold; ++k)
        Set(el, element, ch, k, Default(el, element, ch, k), mask);
}

bool SpreadOnly(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Spread(el, rec, mask);
    return true;
}

// The switch and the channel's active-on; every member the group changed refreshes its own.
bool InputOnLike(CElement** el, ElemParamRec* rec, uint32_t mask) {
    static const GroupExtra kExtra{SetActiveOnXtra, elem::kInputOn, elem::kBackupActiveInputOn};
    Spread(el, rec, mask, &kExtra);
    // SetActiveOn is handed no value, so the new switch state has to be stored before it is
    // called.
    SetSelf(el, *rec, mask);
    SetActiveOn(el, elem::kInputOn, elem::kBackupActiveInputOn, rec->channel, mask);
    return true;
}

// Indicator `indicator` shows whether any channel of `element` has parameter `param` set.
void AnyOnIndicator(CElement** el, const ElemParamRec& rec, uint32_t indicator, uint32_t mask) {
    // Switching on sets the indicator at once. Switching off must first find no other channel on:
    // with channels 3 and 7 on, clearing 3 finds 7 and leaves the indicator alone, and clearing 7
    // afterwards writes 0. The record's own channel is skipped because its old value may still be
    // stored.
    if (rec.value == 0) {
        const uint32_t n = Channels(el, rec.element);
        for (uint32_t ch = 0; ch < n; ++ch)
            if (ch != rec.channel && Get(el, rec.element, ch, rec.param) != 0)
                return;
    }
    Set(el, elem::kBackupIndicator, indicator, 0, rec.value != 0 ? 1 : 0, mask);
}

// Gathers what differs between mixes and matrices so that one set of rules serves both. The pair,
// link and type elements are indexed by bus, while the pan element is indexed by input channel
// with the bus pair as its parameter.
struct BusKind {
    uint16_t send, pan, pair, link, type;
    uint32_t buses, firstBit, levelBit, onBit;
};
const BusKind kMixBus{elem::kInputToMix, elem::kInputToMixPan,
                      elem::kMixPair,    elem::kMixFromInPanLink,
                      elem::kMixBusType, kNumMixes,
                      kFirstMixBit,      kMixSendLevelBit,
                      kMixSendOnBit};
const BusKind kMatrixBus{elem::kInputToMatrix, elem::kInputToMatrixPan,
                         elem::kMatrixPair,    elem::kMatrixFromInPanLink,
                         elem::kMatrixBusType, kNumMatrices,
                         kFirstMatrixBit,      kMatrixSendLevelBit,
                         kMatrixSendOnBit};

// Takes a pair number, not a bus number: pair 3 is looked up at bus 6. Only the even bus is read,
// so both buses of a pair must hold the same pair and link values.
bool PairLinked(CElement** el, const BusKind& bus, uint32_t busPair) {
    return Get(el, bus.pair, 2 * busPair, 0) != 0 && Get(el, bus.link, 2 * busPair, 0) != 0;
}

// Moves one block of three up or down and keeps the offset within it. kSendOn + 17 is the level of
// bus 5, so its partner is kSendOn + 14, the level of bus 4. Parameters below kSendOn would wrap
// around and must not be passed.
uint32_t PartnerSend(uint32_t param) {
    const uint32_t bus = (param - kSendOn) / kSendsPerBus;
    return (bus & 1u) ? param - kSendsPerBus : param + kSendsPerBus;
}

// Every member the group changed copies its send to the partner bus.
void SetRelatedSendParam(CElement** el, uint32_t element, uint32_t param, uint32_t member, uint32_t mask) {
    // Reads back the member's own stored send instead of using the record's value, so the partner
    // bus follows that member even where levels differ within the group.
    Set(el, element, member, PartnerSend(param), Get(el, element, member, param), mask);
}

bool SendProc(CElement** el, ElemParamRec* rec, uint32_t mask, const BusKind& bus, bool skipBusRules) {
    const uint32_t p = rec->param;
    // Parameters outside the send blocks pass without any spreading; for the 16 mixes the blocks
    // cover kSendOn to kSendOn + 47.
    if (p < kSendOn || p >= kSendOn + kSendsPerBus * bus.buses)
        return true;
    const uint32_t b = (p - kSendOn) / kSendsPerBus, kind = (p - kSendOn) % kSendsPerBus;
    GroupExtra extra{SetRelatedSendParam, rec->element, p};
    const GroupExtra* pass = nullptr;
    bool paired = false;
    if (!skipBusRules) {
        // A bus of type 2 pins the level and holds offset 1 at 0, but leaves the on switch free.
        // This comes first because the partner bus and the group must receive the corrected value.
        if (Get(el, bus.type, b, 0) == 2) {
            if (kind == 2)
                rec->value = kFixedBusSendLevel;
            else if (kind == 1)
                rec->value = 0;
        }
        paired = PairOn(el, bus.pair, b);
        if (paired) {
            Set(el, rec->element, rec->channel, PartnerSend(p), rec->value, mask);
            pass = &extra;
        }
    }
    // Names the selector bits that this send depends on. A level change on paired mix 5 gives bits
    // 9 and 8 plus the level bit, 0x301. Offset 1 counts as level, since only offset 0 uses the on
    // bit.
    uint32_t sendBits = 1u << (bus.firstBit + b);
    if (paired)
        sendBits |= 1u << (bus.firstBit + Partner(b));
    sendBits |= kind == 0 ? bus.onBit : bus.levelBit;
    // The last argument packs the number of buses into the upper half and the bus into the lower:
    // mix 5 gives 0x100005.
    GroupParameterChanged(el, mask, rec, kAllAttributes, &sendBits, -1, pass, (bus.buses << 16) | b);
    return true;
}

// A pan towards a linked bus pair moves the channel pan and every other linked pair's pan.
bool BusPanProc(CElement** el, ElemParamRec* rec, uint32_t mask, const BusKind& bus, const BusKind& other) {
    Spread(el, rec, mask);
    // The parameter of a bus pan is the pair number itself, so it can go straight to PairLinked.
    const uint32_t k = rec->param, ch = rec->channel;
    // A pair that is not linked keeps its pan to itself: the group has been served and neither the
    // channel pan nor other pairs move.
    if (!PairLinked(el, bus, k))
        return true;
    for (uint32_t j = 0; j < bus.buses / 2; ++j)
        if (j != k && PairLinked(el, bus, j))
            SetAndSpread(el, bus.pan, ch, j, rec->value, mask);
    Spread(el, rec, mask);
    SetAndSpread(el, elem::kInputPan, ch, param::kInputPan::kChannelPan, rec->value, mask);
    // No pair is left out here, because the pan that started the change belongs to the other kind
    // of bus.
    for (uint32_t j = 0; j < other.buses / 2; ++j)
        if (PairLinked(el, other, j))
            SetAndSpread(el, other.pan, ch, j, rec->value, mask);
    return true;
}

// Only bits that differ from the stored mask pull their partner along. With mixes 0 and 1 paired,
// stored 0x30 and new value 0x20, bit 4 was cleared, so bit 5 is cleared too and the result is
// 0x00.
uint32_t AdjustSelectorBits(CElement** el, uint32_t stored, uint32_t value, uint32_t firstBit, uint32_t count,
                            uint32_t pairElement) {
    const uint32_t changed = stored ^ value;
    uint32_t result = value;
    for (uint32_t b = 0; b < count; ++b) {
        const uint32_t bit = 1u << (firstBit + b);
        if (!(changed & bit) || !PairOn(el, pairElement, b))
            continue;
        const uint32_t partnerBit = 1u << (firstBit + Partner(b));
        result = (value & bit) ? (result | partnerBit) : (result & ~partnerBit);
    }
    return result;
}

} // namespace

bool InputHPFProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return SpreadOnly(el, rec, mask);
}
bool InputPairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return SpreadOnly(el, rec, mask);
}
bool InputStMonoLCRProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return SpreadOnly(el, rec, mask);
}
bool GlobalPasteChSelInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return SpreadOnly(el, rec, mask);
}

bool InputFaderProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Spread(el, rec, mask);
    // The backup copy uses the same channel and parameter numbers as the fader element, and only
    // the record's own channel is copied here.
    Set(el, elem::kBackupInputFader, rec->channel, rec->param, rec->value, mask);
    return true;
}

bool InputOnProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return InputOnLike(el, rec, mask);
}

bool InputMuteProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return InputOnLike(el, rec, mask);
}

bool InputLCRProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Spread(el, rec, mask);
    constexpr uint32_t kAnyInputLCR = 0;
    // Only the on switch feeds the indicator; the other LCR parameters are just spread to the
    // group.
    if (rec->param == param::kInputLCR::kLCROn)
        AnyOnIndicator(el, *rec, kAnyInputLCR, mask);
    return true;
}

bool InputDyna1Proc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param != param::kInputDynamics1::kDynaType)
        return SpreadOnly(el, rec, mask);
    // A new type resets attack to threshold on every member the group changes; the call after the
    // spread does the same for the record's own channel.
    const GroupExtra extra{SetDynaTypeXtra, rec->element, static_cast<uint32_t>(rec->value)};
    Spread(el, rec, mask, &extra);
    SetDynaTypeXtra(el, rec->element, static_cast<uint32_t>(rec->value), rec->channel, mask);
    if (rec->element == elem::kInputDynamics1 && rec->value >= 2) {
        // A gate or ducker takes its key from elsewhere: the key-in cue of the channel and its group ends.
        const int32_t group = Get(el, elem::kGroupID_Input, rec->channel, 0);
        const uint32_t n = Channels(el, elem::kGroupID_Input);
        for (uint32_t ch = 0; ch < n; ++ch)
            if (ch == rec->channel || (group != 0 && Get(el, elem::kGroupID_Input, ch, 0) == group))
                FullWrite(el, elem::kSetupCueKeyIn, ch, 0, 0, mask | 0x22);
    }
    return true;
}

bool InputEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kInputEQ;
    if (rec->param != p::kEQFlat)
        return SpreadOnly(el, rec, mask);
    // Flat zeroes the four band gains and switches off the filters of bands 1 and 4; the separate
    // high-pass element is switched off after the loop.
    for (uint32_t k : {p::kEQ1G, p::kEQ2G, p::kEQ3G, p::kEQ4G, p::kEQ1HPFOn, p::kEQ4LPFOn})
        FullWrite(el, elem::kInputEQ, rec->channel, k, 0, mask);
    FullWrite(el, elem::kInputHPF, rec->channel, param::kInputHPF::kEQHPFOn, 0, mask);
    // Flat acts as a command: its own value is neither stored nor spread here, the parameter is
    // only marked dirty, and false is returned.
    MarkDirty(el, rec->element, rec->channel, p::kEQFlat, kMomentaryMask);
    return false;
}

bool InputPanProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    Spread(el, rec, mask);
    // The reverse direction of BusPanProc: the channel pan is copied to every linked pair of both
    // bus kinds, and each copy is spread to the group in turn. Other pan parameters skip this but
    // still reach the backup below.
    if (rec->param == param::kInputPan::kChannelPan) {
        for (const BusKind* bus : {&kMixBus, &kMatrixBus})
            for (uint32_t k = 0; k < bus->buses / 2; ++k)
                if (PairLinked(el, *bus, k))
                    SetAndSpread(el, bus->pan, rec->channel, k, rec->value, mask);
    }
    Set(el, elem::kBackupInputPan, rec->channel, rec->param, rec->value, mask);
    return true;
}

bool InputToMixPanProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return BusPanProc(el, rec, mask, kMixBus, kMatrixBus);
}

bool InputToMatrixPanProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return BusPanProc(el, rec, mask, kMatrixBus, kMixBus);
}

bool InputToMixProc(CElement** el, ElemParamRec* rec, uint32_t mask, bool skipBusRules) {
    return SendProc(el, rec, mask, kMixBus, skipBusRules);
}

bool InputToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask, bool skipBusRules) {
    return SendProc(el, rec, mask, kMatrixBus, skipBusRules);
}

bool InputToMixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return InputToMixProc(el, rec, mask, false);
}

bool InputToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return InputToMatrixProc(el, rec, mask, false);
}

void MixMatrixSelectorMaskAdjuster(CElement** el, ElemParamRec* rec, uint32_t firstBit, uint32_t count,
                                   uint32_t pairElement) {
    // Must run before the new mask is stored, or no bit would count as changed. Bits outside the
    // given range pass through, which lets the mix and matrix ranges be handled by two calls in a
    // row.
    const uint32_t stored = static_cast<uint32_t>(Get(el, rec->element, rec->channel, rec->param));
    rec->value = static_cast<int32_t>(
        AdjustSelectorBits(el, stored, static_cast<uint32_t>(rec->value), firstBit, count, pairElement));
}

bool PanLinkProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Both buses of a pair get the same link value, because PairLinked looks only at the even one.
    Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    // Linking brings the pair's pan in line with each input's channel pan. For bus 5 that is pan
    // parameter 2. Unlinking leaves the pans where they are.
    if (rec->value == 1) {
        const uint32_t pan =
            rec->element == elem::kMixFromInPanLink ? elem::kInputToMixPan : elem::kInputToMatrixPan;
        const uint32_t n = Channels(el, pan);
        for (uint32_t i = 0; i < n; ++i)
            Set(el, pan, i, rec->channel / 2, Get(el, elem::kInputPan, i, param::kInputPan::kChannelPan),
                mask);
    }
    return true;
}

bool BusTypeProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const BusKind& bus = rec->element == elem::kMixBusType ? kMixBus : kMatrixBus;
    // The old type is needed below to notice that the bus is leaving type 2.
    const int32_t old = Get(el, rec->element, rec->channel, rec->param);
    Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    int32_t on, level;
    // Entering type 2 switches the sends off at the fixed level, and leaving it switches them on
    // at level 0. A change between two other types touches no send.
    if (rec->value == 2) {
        on = 0;
        level = kFixedBusSendLevel;
    } else if (old == 2) {
        on = 1;
        level = 0;
    } else {
        return true;
    }
    const uint32_t n = Channels(el, bus.send);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t b : {rec->channel & ~1u, rec->channel | 1u}) {
            const uint32_t first = kSendOn + kSendsPerBus * b;
            Set(el, bus.send, i, first, on, mask);
            Set(el, bus.send, i, first + 1, 0, mask);
            Set(el, bus.send, i, first + 2, level, mask);
        }
    return true;
}

bool MixMinusProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupMixMinus;
    // Only writing 1 to the switch starts the set-up; the mix and input numbers can be written
    // beforehand without effect.
    if (rec->param != p::kDoMixMinus || rec->value != 1)
        return true;
    const uint32_t m = static_cast<uint32_t>(Get(el, rec->element, rec->channel, p::kMixChannel));
    const uint32_t i = static_cast<uint32_t>(Get(el, rec->element, rec->channel, p::kInputChannel));
    const bool mixPaired = PairOn(el, elem::kMixPair, m);
    const bool inputPaired = PairOn(el, elem::kInputPair, i);
    Set(el, elem::kMixPostToStereo, m, param::kMixPostToStereo::kPostToStereo, 1, mask);
    if (mixPaired)
        Set(el, elem::kMixPostToStereo, Partner(m), param::kMixPostToStereo::kPostToStereo, 1, mask);
    {
        RecallingScope recalling(el, true);
        const bool fixedBus = Get(el, elem::kMixBusType, m, 0) == 2;
        const uint32_t n = Channels(el, elem::kInputToMix);
        for (uint32_t j = 0; j < n; ++j) {
            // Every other input is sent on at the fixed level, and the excluded one, with its pair
            // partner, must stay silent. On a normal bus it stays on at level 0; a type 2 bus
            // holds its level fixed, so there the send is switched off instead.
            const bool minus = j == i || (inputPaired && j == Partner(i));
            const int32_t level = (!minus || fixedBus) ? kFixedBusSendLevel : 0;
            const int32_t on = (minus && fixedBus) ? 0 : 1;
            for (uint32_t bus : {m, Partner(m)}) {
                if (bus != m && !mixPaired)
                    continue;
                Set(el, elem::kInputToMix, j, kSendOn + kSendsPerBus * bus + 2, level, mask);
                Set(el, elem::kInputToMix, j, kSendOn + kSendsPerBus * bus, on, mask);
            }
            if (!mixPaired)
                continue;
            // An input follows the pan by its own switch, or in pan mode 3 by its partner's. Such
            // inputs keep their pair pan; for the others it is set to 0, at parameter 2 for mix 5.
            const bool follows =
                Get(el, elem::kInputToMix, j, param::kInputToMix::kFollowPan) != 0 ||
                (Get(el, elem::kInputPan, j, param::kInputPan::kPanMode) == 3 &&
                 Get(el, elem::kInputToMix, Partner(j), param::kInputToMix::kFollowPan) == 1);
            if (!follows)
                Set(el, elem::kInputToMixPan, j, m / 2, 0, mask);
        }
    }
    MarkDirty(el, rec->element, rec->channel, p::kDoMixMinus, kMomentaryMask);
    // The switch is momentary, so the record goes back to 0 and a later 1 starts the set-up again.
    rec->value = 0;
    return false;
}

bool GroupSelectorMaskProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kGroupSelectorMask;
    const uint32_t stored = static_cast<uint32_t>(Get(el, rec->element, rec->channel, rec->param));
    uint32_t value = static_cast<uint32_t>(rec->value);
    if (rec->param == p::kMixMatrixSelectorMask) {
        // Both pair adjustments come before the new bits are worked out, so that a partner's bit
        // counts as newly set as well.
        MixMatrixSelectorMaskAdjuster(el, rec, kFirstMixBit, kNumMixes, elem::kMixPair);
        MixMatrixSelectorMaskAdjuster(el, rec, kFirstMatrixBit, kNumMatrices, elem::kMatrixPair);
        value = static_cast<uint32_t>(rec->value);
    }
    // Only newly linked attributes are copied to the group; clearing bits has nothing to copy and
    // returns early.
    uint32_t d = value & ~stored;
    if (d == 0)
        return true;
    if (rec->param == p::kSelectorMask) {
        if (d & kGroupFaderAttribute)
            GroupUpdateReferencePositions(el, mask, d, 0, 0);
    } else {
        // A send needs both an attribute bit and a bus bit, so a new bit of one sort brings in the
        // set bits of the other. Stored 0x11 and value 0x31 give 0x20, which becomes 0x21: the
        // level of mix 1 only.
        if (d & (kMixSendLevelBit | kMixSendOnBit))
            d |= value & kMixBits;
        else if (d & kMixBits)
            d |= value & (kMixSendLevelBit | kMixSendOnBit);
        if (d & (kMatrixSendLevelBit | kMatrixSendOnBit))
            d |= value & kMatrixBits;
        else if (d & kMatrixBits)
            d |= value & (kMatrixSendLevelBit | kMatrixSendOnBit);
    }
    // The new mask is stored before the copy, which itself is given only the bits to bring across.
    SetSelf(el, *rec, mask);
    // Slot 0 carries selector bits and slot 1 mix and matrix bits; the slot that does not apply
    // stays 0.
    const uint32_t masks[2] = {rec->param == p::kSelectorMask ? d : 0u,
                               rec->param == p::kSelectorMask ? 0u : d};
    GroupCopyAllChannelAttributes(el, masks, mask);
    return true;
}

bool GroupID_InputProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return GroupChannelAdded(el, mask, rec) == 0;
}

bool GroupID_MixProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}
bool GroupID_MatrixProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}
bool GroupID_StereoProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}

bool GroupIsRelativeProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Groups count from 1 and channels from 0, so channel 2 refreshes group 3. Only switching
    // relative mode on needs new reference positions.
    if (rec->value != 0)
        GroupUpdateReferencePositions(el, mask, kAllAttributes, rec->channel + 1, 0);
    return true;
}
