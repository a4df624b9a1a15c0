// Recall safe, SEL-key safe and focus recall turned into deliver-mask bits, and the deliver filters.
#include "RecallSafe.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "RuleAccess.h"

namespace p = param;

namespace {

// Bit 0 of a mode word selects every group, so group 0 cannot be chosen alone: the word 0x6
// selects groups 1 and 2, the word 0x1 all of them.
constexpr uint32_t kModeAllBit = 1;
constexpr uint32_t kSendSafeBit = 0x400;

// Element number 0 means none in the suit rows, so it gives null here and is not looked up as a
// real element. FilterState, which does need element 0, indexes the array itself.
CElement* El(CElement** el, uint32_t e) {
    return e ? rules::ElementAt(el, e) : nullptr;
}

// ---- the suit table ----

RecallSafeSuitProc SuitProc(ERecallSuitProc proc) {
    switch (proc) {
    case ERecallSuitProc::kInOutWithSelKeySafe:
        return SetDeliverMaskInOutWithSelKeySafe;
    case ERecallSuitProc::kSendWithSafe:
        return SetDeliverMaskSendWithSafe;
    case ERecallSuitProc::kGlobalWithSafe:
        return SetDeliverMaskGlobalWithSafe;
    case ERecallSuitProc::kGlobalWithSelKeySafe:
        return SetDeliverMaskGlobalWithSelKeySafe;
    case ERecallSuitProc::kWholeWithSafe:
        return SetDeliverMaskWholeWithSafe;
    // A row without a procedure gets null; SetDeliverMaskAll tests for it and leaves such a row as
    // the first fill set it.
    case ERecallSuitProc::kNone:
        break;
    }
    return nullptr;
}

// The generated rows name their procedure; the rules library owns the functions.
struct SuitTable {
    SuitTable() {
        for (uint32_t r = 0; r < kRecallSafeSuitRows; ++r) {
            const TRecallSuitRow& g = kRecallSuitTable[r];
            rows[r] = {g.groups,        g.numGroups,   g.safeElement, g.focusElement,
                       g.selKeyElement, g.selKeyParam, g.offset,      SuitProc(g.proc)};
        }
    }
    TRecallSafeSuit rows[kRecallSafeSuitRows];
};

// ---- the jobs ----

void ResolveBounds(const CElement* e, const PrmRange& r, uint32_t* first, uint32_t* last) {
    *first = r.first < 0 ? 0 : uint32_t(r.first);
    *last = r.last < 0 ? (e->GetNumParams() ? e->GetNumParams() - 1 : 0) : uint32_t(r.last);
}

uint32_t Word(CElement* e, uint32_t ch, uint32_t param) {
    return e ? uint32_t(e->GetIndParamCore(ch, param)) : 0u;
}

void FillBits(TChannelArray<uint8_t>& bits, CElement* e, uint32_t param) {
    for (uint32_t c = 0; c < bits.size(); ++c)
        bits[c] = Word(e, c, param) != 0;
}

} // namespace

// ---- selectors ----

template <typename W>
TBitPrmSelector<W>::TBitPrmSelector(const PrmGroup* groups, uint32_t count, CElement* element, uint32_t param,
                                    W allMask)
    : TPrmSelector(groups, count), mWords(element ? element->GetNumChannels() : 0), mAllMask(allMask) {
    for (uint32_t c = 0; c < mWords.size(); ++c)
        mWords[c] = W(Word(element, c, param));
}

template <typename W> bool TBitPrmSelector<W>::IsSelected(uint32_t channel, uint32_t group) const {
    if (channel >= mWords.size())
        return false;
    const W w = mWords[channel];
    if (w & mAllMask)
        return true;
    // The limit keeps the shift within the word: a uint16_t word can name groups 0 to 15. The word
    // 0x0004 with all-mask 1 selects group 2 only.
    return group < 8 * sizeof(W) && ((w >> group) & 1u);
}

// The template's bodies live in this file, so both word types in use are instantiated here; a
// further type needs its own line or will not link.
template class TBitPrmSelector<uint16_t>;
template class TBitPrmSelector<uint32_t>;

TSafePrmSelectorStrip::TSafePrmSelectorStrip(const PrmGroup* groups, uint32_t count, CElement* element,
                                             uint32_t param, CElement* selKey, uint32_t selParam)
    : TBitPrmSelector<uint32_t>(groups, count, element, param, kModeAllBit),
      mSel(selKey ? selKey->GetNumChannels() : 0) {
    FillBits(mSel, selKey, selParam);
}

bool TSafePrmSelectorStrip::IsSelected(uint32_t channel, uint32_t group) const {
    // A nonzero SEL-key entry wins over the mode word. A channel beyond the SEL-key element's
    // channels falls through to the mode word.
    if (channel < mSel.size() && mSel[channel])
        return true;
    return TBitPrmSelector<uint32_t>::IsSelected(channel, group);
}

TSendPrmSelector::TSendPrmSelector(const PrmGroup* groups, uint32_t count, CElement* element)
    : TPrmSelector(groups, count) {
    // Channel j of the send element decides group j. The flags are one 32-bit word, so groups from
    // 32 on stay unselected.
    for (uint32_t j = 0; j < count && j < 32; ++j)
        if (Word(element, j, 0) != 0 && (Word(element, j, 1) & kSendSafeBit))
            mFlags |= 1u << j;
}

TLinearChSelector::TLinearChSelector(CElement* element, uint32_t param, uint32_t offset)
    : mBits(element ? element->GetNumChannels() : 0), mOffset(offset), mNumChannels(mBits.size()) {
    FillBits(mBits, element, param);
}

bool TLinearChSelector::IsSelected(uint32_t i) const {
    // With an offset of 8 and 24 channels, index 0 reads bit 8 and GetNumChannels gives 16, so the
    // last index, 15, reads bit 23.
    const uint32_t k = i + mOffset;
    return k < mNumChannels && mBits[k];
}

TSafeChSelectorStrip::TSafeChSelectorStrip(CElement* element, uint32_t param, CElement* selKey,
                                           uint32_t selParam, uint32_t offset)
    : TLinearChSelector(element, param, offset), mSel(selKey ? selKey->GetNumChannels() : 0) {
    FillBits(mSel, selKey, selParam);
}

// Either source selects the channel. The channel count still comes from the base class, so SEL
// keys past the safe element's channels are not reached by DoDeliverMaskJob.
bool TSafeChSelectorStrip::IsSelected(uint32_t i) const {
    const uint32_t k = i + mOffset;
    return (k < mSel.size() && mSel[k]) || TLinearChSelector::IsSelected(i);
}

const TRecallSafeSuit* RecallSafeSuitTable() {
    static const SuitTable table;
    return table.rows;
}

// Combines the two selectors and writes the deliver mask of the parameters they select. Parameters
// that are not selected keep their bit, so successive jobs layer over one another.
void DoDeliverMaskJob(const TDeliverMaskJob& job, bool deliver) {
    // A set bit keeps the current value, so delivering writes 0.
    const bool bit = !deliver;
    const TPrmSelector& sel = *job.params;
    const uint32_t groups = sel.GetNumGroups();
    // Without a channel selector the groups are asked for channel 0 only, and a selected group is
    // written on every channel of its elements. This suits selectors that ignore the channel, such
    // as TSendPrmSelector and TThroughPrmSelector.
    if (job.channels == nullptr) {
        for (uint32_t g = 0; g < groups; ++g) {
            if (!sel.IsSelected(0, g))
                continue;
            const PrmGroup* group = sel.GetGroup(g);
            for (uint32_t k = 0; group && k < group->count; ++k) {
                const PrmRange& r = group->ranges[k];
                CElement* e = El(job.elements, uint32_t(r.element));
                if (e == nullptr || !e->HasDeliverMask())
                    continue;
                // A range open at both ends covers the whole element, so its mask is filled in one
                // call. A range open at one end goes through ResolveBounds.
                if (r.first < 0 && r.last < 0) {
                    e->FillDeliverMask(bit);
                    continue;
                }
                uint32_t first = 0, last = 0;
                ResolveBounds(e, r, &first, &last);
                for (uint32_t c = 0; c < e->GetNumChannels(); ++c)
                    for (uint32_t q = first; q <= last && q < e->GetNumParams(); ++q)
                        e->SetIndDeliverMask(c, q, bit);
            }
        }
        return;
    }
    const uint32_t channels = job.channels->GetNumChannels();
    for (uint32_t i = 0; i < channels; ++i) {
        if (!job.channels->IsSelected(i))
            continue;
        for (uint32_t g = 0; g < groups; ++g) {
            if (!sel.IsSelected(i, g))
                continue;
            const PrmGroup* group = sel.GetGroup(g);
            for (uint32_t k = 0; group && k < group->count; ++k) {
                const PrmRange& r = group->ranges[k];
                CElement* e = El(job.elements, uint32_t(r.element));
                // The index i is the target's channel as it stands; the selector's offset moves
                // only the bit that decides. With an offset of 8, bit 8 decides channel 0 of the
                // target. Targets with fewer channels are skipped.
                if (e == nullptr || !e->HasDeliverMask() || i >= e->GetNumChannels())
                    continue;
                // There is no whole-element fill here, even for a range open at both ends: that
                // call takes no channel and would overwrite the bits of the others.
                uint32_t first = 0, last = 0;
                ResolveBounds(e, r, &first, &last);
                for (uint32_t q = first; q <= last && q < e->GetNumParams(); ++q)
                    e->SetIndDeliverMask(i, q, bit);
            }
        }
    }
}

void FillSuitDeliverMask(CElement** el, bool keep) {
    const TRecallSafeSuit* rows = RecallSafeSuitTable();
    for (uint32_t r = 0; r < kRecallSafeSuitRows; ++r) {
        TThroughPrmSelector all(rows[r].groups, rows[r].numGroups);
        DoDeliverMaskJob({nullptr, &all, el}, !keep);
    }
}

void SetDeliverMaskAll(CElement** el) {
    const TRecallSafeSuit* rows = RecallSafeSuitTable();
    namespace F = p::kSceneFocusRecallMaster;
    const bool focusOn = rules::Stored(el, elem::kSceneFocusRecallMaster, 0, F::kFocusRecallMode) != 0;
    // Starting point for the passes below: with focus recall on, everything listed is kept and the
    // focus procedures then open what is chosen; with it off, everything is delivered. A parameter
    // chosen by both focus and safe goes 1, 0, 1 and stays kept. The fill also replaces bits left
    // over from an earlier run.
    FillSuitDeliverMask(el, focusOn);
    if (focusOn)
        for (uint32_t r = 0; r < kRecallSafeSuitRows; ++r)
            if (rows[r].proc && rows[r].focusElement)
                rows[r].proc(el, rows[r], true);
    // Safe last: it only sets bits, so a safe parameter is never delivered.
    for (uint32_t r = 0; r < kRecallSafeSuitRows; ++r)
        if (rows[r].proc && rows[r].safeElement)
            rows[r].proc(el, rows[r], false);
}

// ---- the suit procedures ----

void SetDeliverMaskInOutWithSelKeySafe(CElement** el, const TRecallSafeSuit& row, bool focus) {
    if (focus) {
        CElement* e = El(el, row.focusElement);
        if (e == nullptr)
            return;
        // Two conditions must hold: the channel's on switch is set and its mode word selects the
        // group. The SEL keys play no part in the focus pass.
        TLinearChSelector channels(e, p::kSceneFocusRecallIn::kFocusRecallOn, 0);
        TBitPrmSelector<uint16_t> groups(row.groups, row.numGroups, e,
                                         p::kSceneFocusRecallIn::kFocusRecallMode, kModeAllBit);
        DoDeliverMaskJob({&channels, &groups, el}, true);
        return;
    }
    CElement* e = El(el, row.safeElement);
    CElement* sel = El(el, row.selKeyElement);
    if (e == nullptr || sel == nullptr)
        return;
    // The SEL key enters both selectors: in the channel selector it picks a channel whose safe
    // switch is off, in the group selector it picks all of that channel's groups whatever the mode
    // word says. Left out of either, the key would lose that effect.
    TSafeChSelectorStrip channels(e, p::kSetupRecallSafeIn::kRecallSafeOn, sel, row.selKeyParam, 0);
    TSafePrmSelectorStrip groups(row.groups, row.numGroups, e, p::kSetupRecallSafeIn::kRecallSafeMode, sel,
                                 row.selKeyParam);
    DoDeliverMaskJob({&channels, &groups, el}, false);
}

void SetDeliverMaskSendWithSafe(CElement** el, const TRecallSafeSuit& row, bool focus) {
    CElement* e = El(el, focus ? row.focusElement : row.safeElement);
    if (e == nullptr)
        return;
    TSendPrmSelector groups(row.groups, row.numGroups, e);
    DoDeliverMaskJob({nullptr, &groups, el}, focus);
}

void SetDeliverMaskGlobalWithSafe(CElement** el, const TRecallSafeSuit& row, bool focus) {
    CElement* e = El(el, focus ? row.focusElement : row.safeElement);
    if (e == nullptr || row.offset >= e->GetNumChannels())
        return;
    TLinearChSelector channels(e, 0, row.offset);
    TThroughPrmSelector groups(row.groups, row.numGroups);
    DoDeliverMaskJob({&channels, &groups, el}, focus);
}

void SetDeliverMaskGlobalWithSelKeySafe(CElement** el, const TRecallSafeSuit& row, bool focus) {
    if (focus) {
        SetDeliverMaskGlobalWithSafe(el, row, true);
        return;
    }
    CElement* e = El(el, row.safeElement);
    CElement* sel = El(el, row.selKeyElement);
    if (e == nullptr || sel == nullptr || row.offset >= e->GetNumChannels())
        return;
    TSafeChSelectorStrip channels(e, 0, sel, row.selKeyParam, row.offset);
    TThroughPrmSelector groups(row.groups, row.numGroups);
    DoDeliverMaskJob({&channels, &groups, el}, false);
}

void SetDeliverMaskWholeWithSafe(CElement** el, const TRecallSafeSuit& row, bool focus) {
    const uint32_t e = focus ? row.focusElement : row.safeElement;
    if (e == 0 || rules::Stored(el, e, 0, 0) == 0)
        return;
    TThroughPrmSelector groups(row.groups, row.numGroups);
    DoDeliverMaskJob({nullptr, &groups, el}, focus);
}

// ---- filters ----

bool SceneDeliverFilter(CElement** el, uint32_t element, uint32_t param, uint32_t channel, uint32_t) {
    CElement* e = El(el, element);
    // A missing element is not held back; otherwise a set mask bit refuses the parameter.
    return e == nullptr || !e->GetIndDeliverMask(channel, param);
}

namespace {

TChannelFilterState* FilterState(CElement** el) {
    CElement* e0 = el ? el[0] : nullptr;
    return e0 && e0->GetMemory() ? &e0->GetMemory()->GetChannelFilterState() : nullptr;
}

// The channel filters ask the filter that was installed before them, so they can only narrow what
// it lets through. Without a state or an earlier filter nothing is refused.
bool PreviousRefuses(CElement** el, TChannelFilterState* s, uint32_t element, uint32_t param,
                     uint32_t channel) {
    return s && s->prevFilter && !s->prevFilter(el, element, param, channel, 0);
}

} // namespace

bool InOutChDeliverFilter(CElement** el, uint32_t element, uint32_t param, uint32_t channel, uint32_t) {
    if (PreviousRefuses(el, FilterState(el), element, param, channel))
        return false;
    switch (element) {
    case elem::kInputHA:
    case elem::kNameInputChannel:
    case elem::kIconInputChannel:
    case elem::kNameMixModule:
    case elem::kNameMatrixModule:
    case elem::kNameStereoOutModule:
    case elem::kIconMixChannel:
    case elem::kIconMatrixChannel:
    case elem::kIconStereoChannel:
        return false;
    default:
        return true;
    }
}

bool InChDeliverFilterForOthers(CElement** el, uint32_t element, uint32_t param, uint32_t channel, uint32_t) {
    if (PreviousRefuses(el, FilterState(el), element, param, channel))
        return false;
    return element != elem::kInputHA;
}

bool InChToMixMatrixDeliverFilter(CElement** el, uint32_t element, uint32_t param, uint32_t channel,
                                  uint32_t) {
    TChannelFilterState* s = FilterState(el);
    if (PreviousRefuses(el, s, element, param, channel))
        return false;
    if (element == elem::kInputHA)
        return false;
    if (s == nullptr)
        return true;
    // The second bus of a pair and a linked pair pan keep their values.
    auto secondOfPair = [](uint32_t param, uint8_t pairs, uint32_t count) {
        // Bit j of pairs stands for pair j; its second bus occupies parameters 6j+6 to 6j+8. With
        // only bit 1 set, parameters 12 to 14 are refused.
        for (uint32_t j = 0; j < count; ++j)
            if (((pairs >> j) & 1u) && param >= 6 * j + 6 && param <= 6 * j + 8)
                return true;
        return false;
    };
    switch (element) {
    case elem::kInputToMixPan:
        return !(param < 8 && ((s->panLinkMix >> param) & 1u));
    case elem::kInputToMix:
        return !secondOfPair(param, s->mixSt, 8);
    case elem::kInputToMatrixPan:
        return !(param < 4 && ((s->panLinkMatrix >> param) & 1u));
    case elem::kInputToMatrix:
        return !secondOfPair(param, s->matrixSt, 4);
    default:
        return true;
    }
}
