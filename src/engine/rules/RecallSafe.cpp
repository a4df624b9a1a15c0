// Recall safe, SEL-key safe and focus recall turned into deliver-mask bits, and the deliver filters.
#include "RecallSafe.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "RuleAccess.h"

#include <vector>

namespace p = param;

namespace {

constexpr uint32_t kModeAllBit = 1;
constexpr uint32_t kSendSafeBit = 0x400;
constexpr uint32_t kChannelGroups = 18;

CElement* El(CElement** el, uint32_t e) {
    return e ? rules::ElementAt(el, e) : nullptr;
}

// ---- the suit table ----

using Ranges = std::vector<PrmRange>;

PrmRange All(int e) {
    return {int16_t(e), -1, -1};
}
PrmRange One(int e, int param) {
    return {int16_t(e), int16_t(param), int16_t(param)};
}

// On, Pos and Level of bus m (from 1) in a send element.
int SendOn(int m) {
    return 3 * m;
}
int SendPos(int m) {
    return 3 * m + 1;
}
int SendLevel(int m) {
    return 3 * m + 2;
}

void AddSends(Ranges& r, int e, int buses, int (*which)(int)) {
    for (int m = 1; m <= buses; ++m)
        r.push_back(One(e, which(m)));
}

class SuitTableBuilder {
public:
    SuitTableBuilder() {
        using namespace elem;
        // Kept alive for the process: every group points into mStore.
        mStore.reserve(512);
        BuildChannelRows();
        BuildSendRows();
        const PrmGroup *input = Groups(kInputSafe), *inputFocus = Groups(kInputFocus);
        const PrmGroup *mix = Groups(kMixSafe), *mixFocus = Groups(kMixFocus);
        const PrmGroup *matrix = Groups(kMatrixSafe), *matrixFocus = Groups(kMatrixFocus);
        const PrmGroup *stereo = Groups(kStereoSafe), *stereoFocus = Groups(kStereoFocus);
        const uint32_t n = kChannelGroups;
        auto single = [this](Ranges r) { return Single(std::move(r)); };
        mRows = {{
            {input, n, kSetupRecallSafeIn, 0, kBackupSelPressIn, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {inputFocus, n, 0, kSceneFocusRecallIn, 0, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {Groups(kMixSends), 16, kSetupRecallSafeMix, kSceneFocusRecallMix, 0, 0, 0,
             SetDeliverMaskSendWithSafe},
            {mix, n, kSetupRecallSafeMix, 0, kBackupSelPressMix, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {mixFocus, n, 0, kSceneFocusRecallMix, 0, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {matrix, n, kSetupRecallSafeMatrix, 0, kBackupSelPressMatrix, 0, 0,
             SetDeliverMaskInOutWithSelKeySafe},
            {matrixFocus, n, 0, kSceneFocusRecallMatrix, 0, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {Groups(kMatrixSends), 8, kSetupRecallSafeMatrix, kSceneFocusRecallMatrix, 0, 0, 0,
             SetDeliverMaskSendWithSafe},
            {stereo, n, kSetupRecallSafeStereo, 0, kBackupSelPressStereo, 0, 0,
             SetDeliverMaskInOutWithSelKeySafe},
            {stereoFocus, n, 0, kSceneFocusRecallStereo, 0, 0, 0, SetDeliverMaskInOutWithSelKeySafe},
            {single({All(kRackMount), All(kGEQ), All(kPEQ)}), 1, kSetupRecallSafeRack, kSceneFocusRecallRack,
             0, 0, 0, SetDeliverMaskGlobalWithSafe},
            {single({All(kEffect)}), 1, kSetupRecallSafeRack, kSceneFocusRecallRack, 0, 0, 4,
             SetDeliverMaskGlobalWithSafe},
            {single({All(kDCAMute), All(kDCAFader)}), 1, kSetupRecallSafeDCA, kSceneFocusRecallDCA, 0, 0, 0,
             SetDeliverMaskGlobalWithSafe},
            {single({All(kDCAMute), All(kDCAFader), All(kDCAName), All(kIconDCA)}), 1, kSetupRecallSafeDCAAll,
             kSceneFocusRecallDCAAll, kBackupSelPressDCA, 0, 0, SetDeliverMaskGlobalWithSelKeySafe},
            {single({All(kSceneMuteMaster)}), 1, kSetupRecallSafeMuteMaster, kSceneFocusRecallMuteMaster, 0,
             0, 0, SetDeliverMaskWholeWithSafe},
            {single({All(kNameInputChannel), All(kIconInputChannel)}), 1, kSetupRecallSafeInputName,
             kSceneFocusRecallInputName, 0, 0, 0, SetDeliverMaskWholeWithSafe},
            {single({All(kNameMixModule), All(kNameMatrixModule), All(kNameStereoOutModule),
                     All(kIconMixChannel), All(kIconMatrixChannel), All(kIconStereoChannel)}),
             1, kSetupRecallSafeOutputName, kSceneFocusRecallOutputName, 0, 0, 0,
             SetDeliverMaskWholeWithSafe},
            {single({All(kPatchInInput), All(kPatchInInsertInput)}), 1, kSetupRecallSafeInputPatch,
             kSceneFocusRecallInputPatch, 0, 0, 0, SetDeliverMaskWholeWithSafe},
            {single({All(kPatchInInsertMix), All(kPatchInInsertMatrix), All(kPatchInInsertStereo),
                     All(kPatchInCascadeMix), All(kPatchInCascadeMatrix), All(kPatchInCascadeStereo),
                     All(kPatchInCascadeCue)}),
             1, kSetupRecallSafeOutputPatch, kSceneFocusRecallOutputPatch, 0, 0, 0,
             SetDeliverMaskWholeWithSafe},
            {single({All(kPatchOutOmniOutSrc), All(kPatchOutSlotOutSrc), All(kPatchOutRackSrc),
                     All(kPatchOutD2trSrc)}),
             1, kSetupRecallSafeOutputPatch, kSceneFocusRecallOutputPatch, 0, 0, 0, nullptr},
            {single({All(kInputHA), All(kInputPhase), All(kWK370)}), 1, 0, kSceneFocusRecallHA, 0, 0, 0,
             SetDeliverMaskWholeWithSafe},
        }};
        Resolve();
    }

    const TRecallSafeSuit* Rows() const { return mRows.data(); }

private:
    enum Set {
        kInputSafe,
        kInputFocus,
        kMixSafe,
        kMixFocus,
        kMatrixSafe,
        kMatrixFocus,
        kStereoSafe,
        kStereoFocus,
        kMixSends,
        kMatrixSends,
        kSetCount
    };

    // The group arrays are filled in after every range has its final address.
    struct PendingGroups {
        std::vector<uint32_t> first, count;
    };

    void BuildChannelRows() {
        using namespace elem;
        for (bool safe : {true, false}) {
            std::vector<Ranges> g(kChannelGroups);
            // input
            g[0] = {All(kInputStMonoLCR), All(kInputLCR),      All(kInputInsert), All(kInputDirectOut),
                    All(kInputPan),       All(kInputSurround), All(kInputMute),   All(kInputDCA),
                    All(kInputToStereo),  All(kInputToMono)};
            AddSends(g[0], kInputToMix, 16, SendPos);
            AddSends(g[0], kInputToMatrix, 8, SendPos);
            g[1] = {All(kInputHPF), All(kInputEQ)};
            g[2] = {All(kInputDynamics1)};
            g[3] = {All(kInputDynamics2)};
            g[4] = {All(kInputFader)};
            g[5] = {All(kInputOn)};
            AddSends(g[6], kInputToMix, 16, SendLevel);
            g[6].push_back(All(kInputToMixPan));
            AddSends(g[6], kInputToMix, 16, SendPos);
            AddSends(g[7], kInputToMix, 16, SendOn);
            AddSends(g[8], kInputToMatrix, 8, SendLevel);
            g[8].push_back(All(kInputToMatrixPan));
            AddSends(g[8], kInputToMatrix, 8, SendPos);
            AddSends(g[9], kInputToMatrix, 8, SendOn);
            g[12] = {All(kInputAttenuator)};
            if (safe)
                g[13] = {All(kPatchInInput)};
            g[14] = {All(kInputInsert)};
            if (safe)
                g[15] = {All(kPatchInInsertInput)};
            g[16] = {All(kInputDirectOut)};
            Add(safe ? kInputSafe : kInputFocus, g);

            g.assign(kChannelGroups, {});
            g[0] = {All(kMixStMonoLCR), All(kMixLCR), All(kMixInsert), All(kMixBalance)};
            AddSends(g[0], kMixToMatrix, 8, SendPos);
            for (int e : {kMixToStereo, kMixToMono, kMixGroup, kMixDCA})
                g[0].push_back(All(e));
            g[1] = {All(kMixEQ)};
            g[2] = {All(kMixDynamics)};
            g[4] = {All(kMixFader)};
            g[5] = {All(kMixOn)};
            OutputSendGroups(g, kMixToMatrix, kMixToMatrixPan);
            g[12] = {All(kMixAttenuator)};
            g[14] = {All(kMixInsert)};
            if (safe)
                g[15] = {All(kPatchInInsertMix)};
            Add(safe ? kMixSafe : kMixFocus, g);

            g.assign(kChannelGroups, {});
            g[0] = {All(kMatrixInsert), All(kMatrixBalance), All(kMatrixGroup), All(kMatrixDCA)};
            g[1] = {All(kMatrixEQ)};
            g[2] = {All(kMatrixDynamics)};
            g[4] = {All(kMatrixFader)};
            g[5] = {All(kMatrixOn)};
            g[12] = {All(kMatrixAttenuator)};
            g[14] = {All(kMatrixInsert)};
            if (safe)
                g[15] = {All(kPatchInInsertMatrix)};
            Add(safe ? kMatrixSafe : kMatrixFocus, g);

            g.assign(kChannelGroups, {});
            g[0] = {All(kStereoInsert), All(kStereoBalance)};
            AddSends(g[0], kStereoToMatrix, 8, SendPos);
            g[0].push_back(All(kStereoGroup));
            g[0].push_back(All(kStereoDCA));
            g[1] = {All(kStereoEQ)};
            g[2] = {All(kStereoDynamics)};
            g[4] = {All(kStereoFader)};
            g[5] = {All(kStereoOn)};
            OutputSendGroups(g, kStereoToMatrix, kStereoToMatrixPan);
            g[12] = {All(kStereoAttenuator)};
            g[14] = {All(kStereoInsert)};
            if (safe)
                g[15] = {All(kPatchInInsertStereo)};
            Add(safe ? kStereoSafe : kStereoFocus, g);
        }
    }

    static void OutputSendGroups(std::vector<Ranges>& g, int send, int pan) {
        AddSends(g[8], send, 8, SendLevel);
        g[8].push_back(All(pan));
        AddSends(g[8], send, 8, SendPos);
        AddSends(g[9], send, 8, SendOn);
    }

    void BuildSendRows() {
        using namespace elem;
        std::vector<Ranges> g(16);
        for (int m = 0; m < 16; ++m)
            g[m] = {One(kInputToMix, SendOn(m + 1)), One(kInputToMix, SendLevel(m + 1)),
                    One(kInputToMix, SendPos(m + 1)), One(kInputToMixPan, m / 2)};
        Add(kMixSends, g);
        g.assign(8, {});
        for (int m = 0; m < 8; ++m) {
            for (int e : {kInputToMatrix, kMixToMatrix, kStereoToMatrix}) {
                g[m].push_back(One(e, SendOn(m + 1)));
                g[m].push_back(One(e, SendLevel(m + 1)));
                g[m].push_back(One(e, SendPos(m + 1)));
            }
            for (int e : {kInputToMatrixPan, kMixToMatrixPan, kStereoToMatrixPan})
                g[m].push_back(One(e, m / 2));
        }
        Add(kMatrixSends, g);
    }

    void Add(Set set, const std::vector<Ranges>& groups) {
        for (const Ranges& r : groups) {
            mPending[set].first.push_back(uint32_t(mAll.size()));
            mPending[set].count.push_back(uint32_t(r.size()));
            mAll.insert(mAll.end(), r.begin(), r.end());
        }
    }

    const PrmGroup* Groups(Set set) { return &mSetGroups[set][0]; }

    // A one-group table of its own.
    const PrmGroup* Single(Ranges r) {
        mSingles.push_back({uint32_t(mAll.size()), uint32_t(r.size())});
        mAll.insert(mAll.end(), r.begin(), r.end());
        mStore.push_back(PrmGroup{});
        return &mStore.back();
    }

    void Resolve() {
        for (int s = 0; s < kSetCount; ++s)
            for (size_t i = 0; i < mPending[s].first.size(); ++i)
                mSetGroups[s][i] = PrmGroup{mAll.data() + mPending[s].first[i], mPending[s].count[i]};
        for (size_t i = 0; i < mSingles.size(); ++i)
            mStore[i] = PrmGroup{mAll.data() + mSingles[i].first, mSingles[i].second};
    }

    Ranges mAll;
    PendingGroups mPending[kSetCount];
    PrmGroup mSetGroups[kSetCount][kChannelGroups] = {};
    std::vector<std::pair<uint32_t, uint32_t>> mSingles;
    std::vector<PrmGroup> mStore; // reserved once, so its addresses stay
    std::vector<TRecallSafeSuit> mRows;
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
    return group < 8 * sizeof(W) && ((w >> group) & 1u);
}

template class TBitPrmSelector<uint16_t>;
template class TBitPrmSelector<uint32_t>;

TSafePrmSelectorStrip::TSafePrmSelectorStrip(const PrmGroup* groups, uint32_t count, CElement* element,
                                             uint32_t param, CElement* selKey, uint32_t selParam)
    : TBitPrmSelector<uint32_t>(groups, count, element, param, kModeAllBit),
      mSel(selKey ? selKey->GetNumChannels() : 0) {
    FillBits(mSel, selKey, selParam);
}

bool TSafePrmSelectorStrip::IsSelected(uint32_t channel, uint32_t group) const {
    if (channel < mSel.size() && mSel[channel])
        return true;
    return TBitPrmSelector<uint32_t>::IsSelected(channel, group);
}

TSendPrmSelector::TSendPrmSelector(const PrmGroup* groups, uint32_t count, CElement* element)
    : TPrmSelector(groups, count) {
    for (uint32_t j = 0; j < count && j < 32; ++j)
        if (Word(element, j, 0) != 0 && (Word(element, j, 1) & kSendSafeBit))
            mFlags |= 1u << j;
}

TLinearChSelector::TLinearChSelector(CElement* element, uint32_t param, uint32_t offset)
    : mBits(element ? element->GetNumChannels() : 0), mOffset(offset), mNumChannels(mBits.size()) {
    FillBits(mBits, element, param);
}

bool TLinearChSelector::IsSelected(uint32_t i) const {
    const uint32_t k = i + mOffset;
    return k < mNumChannels && mBits[k];
}

TSafeChSelectorStrip::TSafeChSelectorStrip(CElement* element, uint32_t param, CElement* selKey,
                                           uint32_t selParam, uint32_t offset)
    : TLinearChSelector(element, param, offset), mSel(selKey ? selKey->GetNumChannels() : 0) {
    FillBits(mSel, selKey, selParam);
}

bool TSafeChSelectorStrip::IsSelected(uint32_t i) const {
    const uint32_t k = i + mOffset;
    return (k < mSel.size() && mSel[k]) || TLinearChSelector::IsSelected(i);
}

const TRecallSafeSuit* RecallSafeSuitTable() {
    static const SuitTableBuilder table;
    return table.Rows();
}

void DoDeliverMaskJob(const TDeliverMaskJob& job, bool deliver) {
    const bool bit = !deliver;
    const TPrmSelector& sel = *job.params;
    const uint32_t groups = sel.GetNumGroups();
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
                if (e == nullptr || !e->HasDeliverMask() || i >= e->GetNumChannels())
                    continue;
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
    return e == nullptr || !e->GetIndDeliverMask(channel, param);
}

namespace {

TChannelFilterState* FilterState(CElement** el) {
    CElement* e0 = el ? el[0] : nullptr;
    return e0 && e0->GetMemory() ? &e0->GetMemory()->GetChannelFilterState() : nullptr;
}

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
