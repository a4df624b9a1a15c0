// Channel pairs, gangs, balance and the output channels' on, group, DCA, dynamics, equaliser and fader
// rules.
#include "RelatedPairs.h"

#include "CElement.h"
#include "MemResult.h"
#include "RelatedGroupLink.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

#include <algorithm>

using namespace related;

namespace {

constexpr uint32_t kSendOn = param::kInputToMix::kMix1On; // first send; a bus's sends are on, position, level
constexpr uint32_t kSendsPerBus = 3;
constexpr uint32_t kNumMatrixPairs = 4;

// Index of one send parameter, with kind 0 for on, 1 for position and 2 for level. The level of
// bus 2 is kSendOn + 3 * 2 + 2, so kSendOn + 8.
uint32_t SendParam(uint32_t bus, uint32_t kind) {
    return kSendOn + kSendsPerBus * bus + kind;
}

// The odd channel takes the even one's attenuation, whichever of the two was written. Both gang
// switches then become 1, the mode in which GangJob moves the two channels by the same amount.
void CopyAttenuatorGang(CElement** el, uint32_t attElement, uint32_t e, uint32_t o, uint32_t mask) {
    Set(el, attElement, o, param::kMixAttenuator::kAtt, Get(el, attElement, e, param::kMixAttenuator::kAtt),
        mask);
    Set(el, attElement, e, param::kMixAttenuator::kAttGang, 1, mask);
    Set(el, attElement, o, param::kMixAttenuator::kAttGang, 1, mask);
}

// Brings the pair's cue into line when the two cues differed before the pair was switched on: both pair
// switches first, so that the cue engine sees a pair.
void AlignPairCue(CElement** el, uint32_t pairElement, uint32_t cueElement, uint32_t e, uint32_t o,
                  int32_t value, uint32_t mask) {
    Set(el, pairElement, e, 0, value, mask);
    Set(el, pairElement, o, 0, value, mask);
    // The odd cue is run through its related procedure with the value it already has, so it is the
    // odd channel's cue state that the engine works from.
    DoRelated(el, cueElement, o, 0, Get(el, cueElement, o, 0), mask);
}

// Two directions of copying meet here: PairOnCopy goes from the written channel to its partner,
// while the sends, the attenuator and the matrix sends go from the even channel to the odd one.
// Writing mix 5 therefore copies the listed elements from 5 to 4, but the sends from 4 to 5.
void MixPairOn(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const uint32_t c = rec.channel, e = c & ~1u, o = c | 1u, q = Partner(c);
    // Both cues are read before anything is copied or switched, because the comparison further
    // down is about their state before pairing.
    const int32_t cueE = Get(el, elem::kSetupCueMix, e, 0), cueO = Get(el, elem::kSetupCueMix, o, 0);
    PairOnCopy(el, elem::kMixPair, c, mask);
    constexpr uint32_t kPan = param::kMixToStereo::kMixToStereoPan;
    // The pair is spread over the stereo bus: the even mix goes to the lowest pan value and the
    // odd mix to the highest.
    Set(el, elem::kMixToStereo, e, kPan, Min(el, elem::kMixToStereo, e, kPan), mask);
    Set(el, elem::kMixToStereo, o, kPan, Max(el, elem::kMixToStereo, o, kPan), mask);
    const uint32_t inputs = Channels(el, elem::kInputToMix);
    for (uint32_t i = 0; i < inputs; ++i)
        for (uint32_t k = 0; k < kSendsPerBus; ++k)
            Set(el, elem::kInputToMix, i, SendParam(o, k), Get(el, elem::kInputToMix, i, SendParam(e, k)),
                mask);
    if (cueE != cueO)
        AlignPairCue(el, elem::kMixPair, elem::kSetupCueMix, e, o, rec.value, mask);
    CopyAttenuatorGang(el, elem::kMixAttenuator, e, o, mask);
    // Pair k stands for matrices 2k and 2k + 1. On and position are copied in any case, but the
    // level and the pair's pan only when those matrices are paired too. For k = 1 without a matrix
    // pair, kSendOn + 6, 7, 9 and 10 are copied, while the levels at 8 and 11 stay independent.
    // ToMatrixJob keeps to the same split on later writes.
    for (uint32_t k = 0; k < kNumMatrixPairs; ++k) {
        const bool matrixPaired = PairOn(el, elem::kMatrixPair, 2 * k);
        for (uint32_t m = 2 * k; m <= 2 * k + 1; ++m)
            for (uint32_t kind = 0; kind < kSendsPerBus; ++kind)
                if (kind < 2 || matrixPaired)
                    Set(el, elem::kMixToMatrix, o, SendParam(m, kind),
                        Get(el, elem::kMixToMatrix, e, SendParam(m, kind)), mask);
        if (matrixPaired)
            Set(el, elem::kMixToMatrixPan, o, k, Get(el, elem::kMixToMatrixPan, e, k), mask);
    }
    Set(el, elem::kMixFromInPanLink, c, 0, 0, mask);
    Set(el, elem::kMixFromInPanLink, q, 0, 0, mask);
    Set(el, elem::kMixPair, q, 0, rec.value, mask);
    Set(el, elem::kSetupGlobalPasteChSelOut, q, 0, Get(el, elem::kSetupGlobalPasteChSelOut, c, 0), mask);
}

// Undoes the linking without restoring what the channels held before pairing: the copied values
// stay, while pans, balances, gang switches and pan links return to 0.
void MixPairOff(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const uint32_t c = rec.channel, e = c & ~1u, o = c | 1u, q = Partner(c);
    const uint32_t inputs = Channels(el, elem::kInputToMixPan);
    // Input pans to mixes have one slot per mix pair, so mixes 4 and 5 share slot 2, which is c /
    // 2 for either of them.
    for (uint32_t i = 0; i < inputs; ++i)
        Set(el, elem::kInputToMixPan, i, c / 2, 0, mask);
    Set(el, elem::kMixToStereo, e, param::kMixToStereo::kMixToStereoPan, 0, mask);
    Set(el, elem::kMixToStereo, o, param::kMixToStereo::kMixToStereoPan, 0, mask);
    Set(el, elem::kMixAttenuator, e, param::kMixAttenuator::kAttGang, 0, mask);
    Set(el, elem::kMixAttenuator, o, param::kMixAttenuator::kAttGang, 0, mask);
    for (uint32_t ch : {c, q}) {
        Set(el, elem::kMixFromInPanLink, ch, 0, 0, mask);
        Set(el, elem::kMixBalance, ch, 0, 0, mask);
    }
    Set(el, elem::kMixPair, q, 0, 0, mask);
}

void MatrixPairOn(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const uint32_t c = rec.channel, e = c & ~1u, o = c | 1u, q = Partner(c);
    const int32_t cueE = Get(el, elem::kSetupCueMatrix, e, 0), cueO = Get(el, elem::kSetupCueMatrix, o, 0);
    PairOnCopy(el, elem::kMatrixPair, c, mask);
    // Each row names a send element and the pair element of its source channels; 0 in the second
    // column means that the sources have no pairs to consider.
    static const uint16_t kSources[3][2] = {{elem::kInputToMatrix, 0},
                                            {elem::kMixToMatrix, elem::kMixPair},
                                            {elem::kStereoToMatrix, elem::kStereoPair}};
    for (const auto& source : kSources) {
        const uint32_t n = Channels(el, source[0]);
        for (uint32_t j = 0; j < n; ++j) {
            // An odd channel of a paired source takes both matrix sends from the channel before
            // it. This relies on j rising: channel j - 1 has already had its even send copied to
            // the odd one, so all four sends of the two sources end up equal to that channel's
            // even send. Other channels just copy their own even send to the odd one.
            if (source[1] != 0 && (j & 1u) && PairOn(el, source[1], j)) {
                for (uint32_t m : {e, o})
                    for (uint32_t k = 0; k < kSendsPerBus; ++k)
                        Set(el, source[0], j, SendParam(m, k), Get(el, source[0], j - 1, SendParam(m, k)),
                            mask);
            } else {
                for (uint32_t k = 0; k < kSendsPerBus; ++k)
                    Set(el, source[0], j, SendParam(o, k), Get(el, source[0], j, SendParam(e, k)), mask);
            }
        }
    }
    if (cueE != cueO)
        AlignPairCue(el, elem::kMatrixPair, elem::kSetupCueMatrix, e, o, rec.value, mask);
    CopyAttenuatorGang(el, elem::kMatrixAttenuator, e, o, mask);
    Set(el, elem::kMatrixFromInPanLink, c, 0, 0, mask);
    Set(el, elem::kMatrixFromInPanLink, q, 0, 0, mask);
    Set(el, elem::kMatrixPair, q, 0, 1, mask);
    // Matrix 3 is channel 19 in this selection. The written matrix's selection is copied to its
    // partner, as the mixes do with their own block.
    constexpr uint32_t kFirstMatrix = 16; // global paste selection: mixes, then matrices, then stereo
    Set(el, elem::kSetupGlobalPasteChSelOut, kFirstMatrix + q, 0,
        Get(el, elem::kSetupGlobalPasteChSelOut, kFirstMatrix + c, 0), mask);
}

// The matrix counterpart of MixPairOff. Here the pans to clear lie on the sources' side, in three
// elements, each with one slot per matrix pair: matrix 5 clears slot 2 for every source channel.
void MatrixPairOff(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const uint32_t c = rec.channel, e = c & ~1u, o = c | 1u, q = Partner(c);
    for (uint32_t pan : {uint32_t(elem::kInputToMatrixPan), uint32_t(elem::kMixToMatrixPan),
                         uint32_t(elem::kStereoToMatrixPan)}) {
        const uint32_t n = Channels(el, pan);
        for (uint32_t j = 0; j < n; ++j)
            Set(el, pan, j, c / 2, 0, mask);
    }
    Set(el, elem::kMatrixAttenuator, e, param::kMatrixAttenuator::kAttGang, 0, mask);
    Set(el, elem::kMatrixAttenuator, o, param::kMatrixAttenuator::kAttGang, 0, mask);
    for (uint32_t ch : {c, q}) {
        Set(el, elem::kMatrixFromInPanLink, ch, 0, 0, mask);
        Set(el, elem::kMatrixBalance, ch, 0, 0, mask);
    }
    Set(el, elem::kMatrixPair, q, 0, 0, mask);
}

// The partner follows when the pair is on; then the active-on states of the partner and the channel.
bool OutputSwitch(CElement** el, ElemParamRec* rec, uint32_t mask, const OutputKind& kind) {
    if (PairOn(el, kind.pair, rec->channel)) {
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
        SetActiveOn(el, kind.on, kind.activeOn, Partner(rec->channel), mask);
    }
    // The new value is stored before the active-on state is worked out, which would otherwise be
    // based on the old switch. The partner's two steps above keep the same order.
    SetSelf(el, *rec, mask);
    SetActiveOn(el, kind.on, kind.activeOn, rec->channel, mask);
    return true;
}

// DCA assignment: the number of channels assigned to the DCA is kept in the DCA's assign count.
constexpr uint16_t kOutputDCAElements[3] = {elem::kMixDCA, elem::kMatrixDCA, elem::kStereoDCA};

// A null kind means an input channel, which spreads through its link group; an output follows its
// pair instead. Either way the followers are handled before the counting, so that the count can
// include their new values. Inputs and outputs have separate counts for the same DCA, whose number
// is rec->param.
bool DCAAssign(CElement** el, ElemParamRec* rec, uint32_t mask, const OutputKind* kind) {
    const bool input = kind == nullptr;
    if (input)
        SpreadToGroup(el, mask, rec, nullptr, nullptr, kChannelReferenceMap);
    else
        PartnerFollow(el, *rec, kind->pair, mask, false);
    // The written channel is counted from the record, since its stored value may still be the old
    // one; countOf leaves it out for that reason. For outputs the other two output elements are
    // added in full. Assigning one mix while another mix and one matrix are already assigned gives
    // 1 + 1 + 1 = 3.
    int32_t count = rec->value != 0 ? 1 : 0;
    auto countOf = [&](uint32_t element, bool skipWritten) {
        const uint32_t n = Channels(el, element);
        for (uint32_t ch = 0; ch < n; ++ch)
            if (!(skipWritten && ch == rec->channel) && Get(el, element, ch, rec->param) == 1)
                ++count;
    };
    countOf(rec->element, true);
    if (!input)
        for (uint32_t other : kOutputDCAElements)
            if (other != rec->element)
                countOf(other, false);
    Set(el, elem::kDCAAssignNum, rec->param,
        input ? param::kDCAAssignNum::kDCAAssignIn : param::kDCAAssignNum::kDCAAssignOut, count, mask);
    // The assignment has to be in memory before the active-on states are refreshed, as they take
    // the DCAs into account.
    SetSelf(el, *rec, mask);
    SetActiveOnAll(el, mask);
    return true;
}

bool OutputDynamics(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t pairElement) {
    namespace p = param::kMixDynamics;
    // These two stay individual to a channel even in a pair; PairOnCopy skips them as well.
    if (rec->param == p::kLeftSideChain || rec->param == p::kDynaKeyIn)
        return true;
    if (rec->param != p::kDynaType) {
        PartnerFollow(el, *rec, pairElement, mask, true);
        return true;
    }
    const bool paired = PairOn(el, pairElement, rec->channel);
    const uint32_t q = Partner(rec->channel);
    SetSelf(el, *rec, mask);
    if (paired)
        Set(el, rec->element, q, p::kDynaType, rec->value, mask);
    // A new type brings its parameters from kDynaAttack to kDynaThreshold back to their defaults.
    // The range is inclusive and relies on the enumeration order. A paired partner gets the
    // default looked up for the written channel, so both end up with equal settings.
    for (uint32_t k = p::kDynaAttack; k <= p::kDynaThreshold; ++k) {
        const int32_t d = Default(el, rec->element, rec->channel, k);
        Set(el, rec->element, rec->channel, k, d, mask);
        if (paired)
            Set(el, rec->element, q, k, d, mask);
    }
    return true;
}

bool OutputEQ(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t pairElement) {
    namespace p = param::kMixEQ;
    if (rec->param != p::kEQFlat) {
        PartnerFollow(el, *rec, pairElement, mask, true);
        return true;
    }
    {
        // The scope turns the recalling state off for these writes, and the braces end it before
        // MarkDirty below.
        RecallingScope notRecalling(el, false);
        const bool paired = PairOn(el, pairElement, rec->channel);
        for (uint32_t k : {p::kEQ1HPFOn, p::kEQ4LPFOn, p::kEQ1G, p::kEQ2G, p::kEQ3G, p::kEQ4G}) {
            Set(el, rec->element, rec->channel, k, 0, mask);
            // The partner is flattened only in those parameters that have a pair copy kind, so a
            // parameter that pairs don't share keeps its value there.
            if (paired && PairCopyKind(el, rec->element, k) != 0)
                Set(el, rec->element, Partner(rec->channel), k, 0, mask);
        }
    }
    // kEQFlat acts as a push button: it is reported as changed, but its value is not stored here.
    // The false result sets this path apart from ordinary writes, which return true.
    MarkDirty(el, rec->element, rec->channel, p::kEQFlat, kMomentaryMask);
    return false;
}

// Keeps the backup fader equal to the fader, on the partner as well when the pair is on.
void FaderProcCommon(CElement** el, const ElemParamRec& rec, uint32_t mask, const OutputKind& kind) {
    Set(el, kind.backupFader, rec.channel, rec.param, rec.value, mask);
    if (PairOn(el, kind.pair, rec.channel)) {
        Set(el, rec.element, Partner(rec.channel), rec.param, rec.value, mask);
        Set(el, kind.backupFader, Partner(rec.channel), rec.param, rec.value, mask);
    }
    // With the release option on, moving the fader to any value other than 0 drops the channel's
    // cue. The cue's related procedure runs with 0 first and the switch itself is cleared
    // afterwards; a fader pulled down to 0 leaves the cue alone.
    if (Get(el, elem::kSetupCue, 0, param::kSetupCue::kFaderCueRelease) != 0 && rec.value != 0 &&
        Get(el, kind.cue, rec.channel, 0) != 0) {
        DoRelated(el, kind.cue, rec.channel, 0, 0, mask);
        Set(el, kind.cue, rec.channel, 0, 0, mask);
    }
}

// The tracking offset between the fader and its tracking reference, in tenths of a dB step, at most
// 15 dB either way.
void TrackingProcCommon(CElement** el, const ElemParamRec& rec, uint32_t mask, const OutputKind& kind) {
    namespace p = param::kSetupTrackingRecallMix;
    if (Get(el, elem::kSetupTrackingRecallMaster, 0,
            param::kSetupTrackingRecallMaster::kTrackingOffsetLock) != 0 ||
        Get(el, kind.tracking, rec.channel, p::kTrackingOn) == 0)
        return;
    const int16_t* db = el[0]->GetFadDBTable();
    if (db == nullptr)
        return;
    // The table holds hundredths of a dB, so 1500 is the 15 dB limit. The indexes are clamped to 0
    // to 1023 before the look-up, which keeps odd fader values inside the table.
    constexpr int32_t kLimit = 1500;
    constexpr int32_t kLevels = 1024;
    const int32_t reference = Get(el, kind.trackingFader, rec.channel, rec.param);
    int32_t offset;
    // A fader at 0 is handled without the table: the offset is the full -1500 unless the reference
    // is 0 too, in which case they agree and it is 0.
    if (rec.value != 0) {
        const int32_t v = std::clamp(rec.value, 0, kLevels - 1);
        const int32_t r = std::clamp(reference, 0, kLevels - 1);
        offset = std::clamp(int32_t(db[v]) - int32_t(db[r]), -kLimit, kLimit);
    } else {
        offset = reference != 0 ? -kLimit : 0;
    }
    // Limiting comes before the scaling. Table values of -500 and -1250 differ by 750 and are
    // stored as 75; a difference of -2000 is first cut to -1500 and stored as -150. The division
    // drops the remainder towards zero.
    offset /= 10;
    Set(el, kind.tracking, rec.channel, p::kTrackingOffset, offset, mask);
    if (PairOn(el, kind.pair, rec.channel))
        Set(el, kind.tracking, Partner(rec.channel), p::kTrackingOffset, offset, mask);
}

bool OutputFader(CElement** el, ElemParamRec* rec, uint32_t mask, const OutputKind& kind) {
    FaderProcCommon(el, *rec, mask, kind);
    TrackingProcCommon(el, *rec, mask, kind);
    if (kind.pair != 0)
        Set(el, kind.backupFader, rec->channel, rec->param, rec->value, mask);
    return true;
}

// Gang modes: 0 leaves the partner alone, 3 copies the value, 1 moves both by the same amount and
// any other value moves them in opposite directions. The relative modes need the old value still
// in memory, so this must run before the record is stored. They may change rec->value, and the
// caller has to go on with the changed one.
bool GangJob(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t gangParam) {
    const int32_t mode = Get(el, rec->element, rec->channel, gangParam);
    const uint32_t q = Partner(rec->channel);
    if (mode == 0)
        return true;
    if (mode == 3) {
        Set(el, rec->element, q, rec->param, rec->value, mask);
        return true;
    }
    const int32_t old = Get(el, rec->element, rec->channel, rec->param);
    int32_t d = rec->value - old;
    if (d == 0)
        return true;
    const int32_t h = Get(el, rec->element, q, rec->param);
    const int32_t lo = Min(el, rec->element, q, rec->param), hi = Max(el, rec->element, q, rec->param);
    // In mode 1 the move is shortened to what the partner can still follow, which preserves the
    // distance between the two. With old 0, new 10, a partner at 90 and a limit of 96, d becomes
    // 6: the record ends at 6 and the partner at 96. In the opposite mode a move that the partner
    // can't follow in full is dropped, and the record falls back to the old value.
    if (mode == 1) {
        if (h + d > hi)
            d = hi - h;
        else if (h + d < lo)
            d = lo - h;
    } else if (h - d > hi || h - d < lo) {
        d = 0;
    }
    rec->value = old + d;
    Set(el, rec->element, q, rec->param, mode == 1 ? h + d : h - d, mask);
    return true;
}

} // namespace

namespace related {

// Copies the parameters of the listed elements from ch to its partner, then the channel's bit in
// the group selector mask. Only mix and matrix pairs have such a list; for another pair element
// nothing happens.
void PairOnCopy(CElement** el, uint32_t pairElement, uint32_t ch, uint32_t mask) {
    const uint16_t* list;
    std::size_t count;
    uint32_t bit;
    if (pairElement == elem::kMixPair) {
        list = kMixPairOnCopy;
        count = kMixPairOnCopyCount;
        bit = 4;
    } else if (pairElement == elem::kMatrixPair) {
        list = kMatrixPairOnCopy;
        count = kMatrixPairOnCopyCount;
        bit = 20;
    } else {
        return;
    }
    const uint32_t q = Partner(ch);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t element = list[i];
        const bool dynamics = element == elem::kMixDynamics || element == elem::kMatrixDynamics;
        const uint32_t n = Params(el, element);
        for (uint32_t p = 0; p < n; ++p) {
            if (dynamics &&
                (p == param::kMixDynamics::kLeftSideChain || p == param::kMixDynamics::kDynaKeyIn))
                continue;
            Set(el, element, q, p, Get(el, element, ch, p), mask);
        }
    }
    constexpr uint32_t kSel = param::kGroupSelectorMask::kMixMatrixSelectorMask;
    // In the mask the mixes start at bit 4 and the matrices at bit 20. Pairing from mix 3 copies
    // bit 7 to bit 6, whether set or clear, and leaves the other bits as they are.
    uint32_t sel = static_cast<uint32_t>(Get(el, elem::kGroupSelectorMask, 0, kSel));
    if (sel & (1u << (bit + ch)))
        sel |= 1u << (bit + q);
    else
        sel &= ~(1u << (bit + q));
    Set(el, elem::kGroupSelectorMask, 0, kSel, static_cast<int32_t>(sel), mask);
    // One refresh after all the copies, so the active-on states are worked out from the finished
    // pair.
    SetActiveOnAll(el, mask);
}

bool PairJob(CElement** el, const ElemParamRec& rec, uint32_t mask, uint32_t pairElement) {
    return PartnerFollow(el, rec, pairElement, mask, true);
}

bool PairJobCurrent(CElement** el, const ElemParamRec& rec, uint32_t mask, uint32_t pairElement) {
    // The pair switch is read with GetCurrent here, unlike PairJob, which leaves the check to
    // PartnerFollow. True means that the partner was really written; an unpaired channel and a
    // failed write both give false.
    if (GetCurrent(el, pairElement, rec.channel, 0) == 0)
        return false;
    return Set(el, rec.element, Partner(rec.channel), rec.param, rec.value, mask) == kMemOk;
}

} // namespace related

bool PairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Input and stereo pair switches, and parameters other than 0, are simply mirrored to the
    // partner. Only the main switch of a mix or matrix pair sets off the copying and resetting
    // below.
    if (rec->param != 0 || rec->element == elem::kInputPair || rec->element == elem::kStereoPair) {
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
        return true;
    }
    if (rec->element == elem::kMixPair)
        rec->value != 0 ? MixPairOn(el, *rec, mask) : MixPairOff(el, *rec, mask);
    else if (rec->element == elem::kMatrixPair)
        rec->value != 0 ? MatrixPairOn(el, *rec, mask) : MatrixPairOff(el, *rec, mask);
    return true;
}

bool MixPairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    PartnerFollow(el, *rec, elem::kMixPair, mask, true);
    return true;
}

bool MatrixPairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    PartnerFollow(el, *rec, elem::kMatrixPair, mask, true);
    return true;
}

bool StereoPairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    PartnerFollow(el, *rec, elem::kStereoPair, mask, true);
    return true;
}

bool MixLCRProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    PartnerFollow(el, *rec, elem::kMixPair, mask, true);
    if (rec->param != param::kMixLCR::kLCROn)
        return true;
    // The indicator tells whether any mix has LCR on. Switching one on settles it at once;
    // switching one off needs a search through the others, leaving out the written channel because
    // its stored value may still be on. If mix 4 goes off while mix 9 is on, the indicator stays
    // set.
    constexpr uint32_t kAnyMixLCR = 1;
    if (rec->value != 0) {
        Set(el, elem::kBackupIndicator, kAnyMixLCR, 0, 1, mask);
        return true;
    }
    const uint32_t n = Channels(el, elem::kMixLCR);
    for (uint32_t ch = 0; ch < n; ++ch)
        if (ch != rec->channel && Get(el, elem::kMixLCR, ch, param::kMixLCR::kLCROn) != 0)
            return true;
    Set(el, elem::kBackupIndicator, kAnyMixLCR, 0, 0, mask);
    return true;
}

bool MixToMatrixPanProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The parameter is a matrix pair number, so 2 * param is that pair's even matrix: parameter 3
    // asks about matrix 6. The pan is shared only if the mixes and the matrices are both paired.
    if (PairOn(el, elem::kMixPair, rec->channel) && PairOn(el, elem::kMatrixPair, 2 * rec->param))
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    return true;
}

bool StereoToMatrixPanProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Channels 0 and 1 share the pan without any check of the stereo pair switch; channel 2, the
    // mono output, has no partner.
    if (rec->channel < 2 && PairOn(el, elem::kMatrixPair, 2 * rec->param))
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    return true;
}

bool GlobalPasteChSelOutProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Channels: mixes 0 to 15, matrices 16 to 23, stereo outputs from 24; every block starts even.
    const uint32_t ch = rec->channel;
    bool paired;
    if (ch < 16)
        paired = PairOn(el, elem::kMixPair, ch);
    else if (ch < 24)
        paired = PairOn(el, elem::kMatrixPair, ch - 16);
    else
        paired = PairOn(el, elem::kStereoPair, ch - 24);
    // Partner can work on the global number directly: channel 19 is matrix 3, and its partner 18
    // is matrix 2.
    if (paired)
        Set(el, rec->element, Partner(ch), rec->param, rec->value, mask);
    return true;
}

namespace {

// For channels that belong together permanently, so no pair switch is asked. The range includes
// both ends and has to start even and end odd, or Partner would lead out of it.
bool PartnerAlways(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t first, uint32_t last) {
    if (rec->channel >= first && rec->channel <= last)
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    return true;
}

constexpr uint32_t kFirstStereoInput = 48;
constexpr uint32_t kLastStereoInput = 55;

} // namespace

bool BackupSelBitInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return PartnerAlways(el, rec, mask, kFirstStereoInput, kLastStereoInput);
}

bool BackupSelBitStereoProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return PartnerAlways(el, rec, mask, 0, 1);
}

bool InputStInPairProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return PartnerAlways(el, rec, mask, kFirstStereoInput, kLastStereoInput);
}

bool MixOnProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kMixKind);
}
bool MatrixOnProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kMatrixKind);
}
bool StereoOnProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kStereoKind);
}
// The record here is a group assignment, not the on switch. OutputSwitch mirrors and stores the
// record's own element but refreshes the active-on state through kind.on, so the same job serves
// both.
bool MixGroupProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kMixKind);
}
bool MatrixGroupProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kMatrixKind);
}
bool StereoGroupProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputSwitch(el, rec, mask, kStereoKind);
}

bool InputDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return DCAAssign(el, rec, mask, nullptr);
}
bool MixDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return DCAAssign(el, rec, mask, &kMixKind);
}
bool MatrixDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return DCAAssign(el, rec, mask, &kMatrixKind);
}
bool StereoDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return DCAAssign(el, rec, mask, &kStereoKind);
}

bool MuteMasterProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Stored first, because the refresh of all channels reads the master's new state. Solo writes
    // share this order through BackupSoloProc.
    SetSelf(el, *rec, mask);
    SetActiveOnAll(el, mask);
    return true;
}

bool BackupSoloProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return MuteMasterProc(el, rec, mask);
}

bool MixDynaProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputDynamics(el, rec, mask, elem::kMixPair);
}
bool MatrixDynaProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputDynamics(el, rec, mask, elem::kMatrixPair);
}
bool StereoDynaProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputDynamics(el, rec, mask, elem::kStereoPair);
}

bool MixEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputEQ(el, rec, mask, elem::kMixPair);
}
bool MatrixEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputEQ(el, rec, mask, elem::kMatrixPair);
}
bool StereoEQProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputEQ(el, rec, mask, elem::kStereoPair);
}

bool MixFaderProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputFader(el, rec, mask, kMixKind);
}
bool MatrixFaderProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputFader(el, rec, mask, kMatrixKind);
}
bool StereoFaderProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputFader(el, rec, mask, kStereoKind);
}
bool DCAFaderProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return OutputFader(el, rec, mask, kDCAKind);
}

// Input attenuators follow their link group. On outputs the attenuation goes by the gang mode,
// while other parameters, the gang switch among them, are mirrored so that both channels agree on
// the mode.
bool InputAttProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kMixAttenuator;
    if (rec->element == elem::kInputAttenuator) {
        SpreadToGroup(el, mask, rec, nullptr, nullptr, kChannelReferenceMap);
        return true;
    }
    if (rec->param == p::kAtt)
        return GangJob(el, rec, mask, p::kAttGang);
    constexpr uint32_t kMonoOutput = 2;
    // The mono output is channel 2 of the stereo element; mirroring it would write to channel 3.
    if (!(rec->element == elem::kStereoAttenuator && rec->channel == kMonoOutput))
        Set(el, rec->element, Partner(rec->channel), rec->param, rec->value, mask);
    return true;
}

// Moves the partner by the same amount in the opposite direction. As in GangJob, the old value
// must still be in memory and rec->value may come back changed, but here a move too large for the
// partner is shortened instead of dropped.
bool BalanceProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const int32_t old = Get(el, rec->element, rec->channel, rec->param);
    int32_t d = rec->value - old;
    if (d == 0)
        return true;
    const uint32_t q = Partner(rec->channel);
    const int32_t h = Get(el, rec->element, q, rec->param);
    const int32_t lo = Min(el, rec->element, q, rec->param), hi = Max(el, rec->element, q, rec->param);
    // With old 0, new -10 and a partner at 60 whose highest value is 63, the partner would reach
    // 70. So d becomes 60 - 63 = -3, the record ends at -3 and the partner at 63.
    if (d < 0 && h - d > hi)
        d = h - hi;
    else if (d > 0 && h - d < lo)
        d = h - lo;
    rec->value = old + d;
    Set(el, rec->element, q, rec->param, h - d, mask);
    return true;
}

namespace {

// Keeps up to four sends equal, from two source channels to two matrices, depending on which of
// the pairs are on. Parameters before the first send are left alone.
bool ToMatrixJob(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t sourcePair) {
    if (rec->param < kSendOn)
        return true;
    const uint32_t p = rec->param;
    // The division gives the matrix, and three parameters further or back lies the same kind of
    // send for its neighbour. For p = kSendOn + 7, the position of matrix 2, other is kSendOn +
    // 10, the position of matrix 3.
    const uint32_t m = (p - kSendOn) / kSendsPerBus;
    const uint32_t other = (m & 1u) ? p - kSendsPerBus : p + kSendsPerBus;
    const uint32_t q = Partner(rec->channel);
    const bool sourcePaired = PairOn(el, sourcePair, rec->channel);
    if (PairOn(el, elem::kMatrixPair, m)) {
        Set(el, rec->element, rec->channel, other, rec->value, mask);
        if (sourcePaired) {
            Set(el, rec->element, q, p, rec->value, mask);
            Set(el, rec->element, q, other, rec->value, mask);
        }
    } else if (sourcePaired && Max(el, rec->element, q, p) == 1) {
        Set(el, rec->element, q, p, rec->value, mask);
    }
    return true;
}

} // namespace

bool MixToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ToMatrixJob(el, rec, mask, elem::kMixPair);
}

bool StereoToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ToMatrixJob(el, rec, mask, elem::kStereoPair);
}
