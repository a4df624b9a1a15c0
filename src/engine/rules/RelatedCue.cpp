// The cue engine (active kind, stack of interrupted kinds, last-cue mode, selection link, indicators),
// the monitor and the surround monitor rules.
#include "RelatedCue.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "ConsolePreferences.h"
#include "MemResult.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

using namespace related;

namespace {

namespace pc = param::kSetupCue;
constexpr uint32_t kCueOn = 0;
constexpr uint32_t kStackDepth = 6;
// The last four channels of the input and output cue elements are never pair members.
constexpr uint32_t kUnpairedTail = 4;
// The numbers are a priority: CheckActiveCueChange compares them, and a cue of a lower kind
// interrupts one of a higher kind, which waits on the stack. 0 stands for no active kind.
constexpr int32_t kKindExternal = 1, kKindEffect = 2, kKindKeyIn = 3, kKindInput = 4, kKindDCA = 5,
                  kKindOutput = 6;
// Cue indicators: 2 input, 3 mix, 4 matrix, 5 stereo, 6 DCA, 7 key-in, 8 effect, 9 external.
constexpr uint32_t kFirstCueIndicator = 2, kLastCueIndicator = 9;

int32_t CueSetting(CElement** el, uint32_t param) {
    return Get(el, elem::kSetupCue, 0, param);
}

const CueElemTblRow* RowOf(uint32_t cueElement) {
    for (const auto& row : kCueElemTbl)
        if (row.cue == cueElement)
            return &row;
    return nullptr;
}

bool PairedChannel(CElement** el, const CueElemTblRow& row, uint32_t ch) {
    // Adding the tail instead of subtracting it keeps the unsigned arithmetic from wrapping when
    // an element has fewer than four channels. With 60 channels, 0 to 55 can be paired.
    return row.pair != 0 && ch + kUnpairedTail < Channels(el, row.cue) && PairOn(el, row.pair, ch);
}

void SetCueActive(CElement** el, int32_t kind, uint32_t mask) {
    Set(el, elem::kSetupCue, 0, pc::kCueActive, kind, mask);
}

// Must run before the active kind is changed, since it stores the kind being interrupted in entry
// 0. The entries move from the deep end, so each is read before it is overwritten, and the oldest
// falls off.
void PushCueStack(CElement** el) {
    for (uint32_t i = kStackDepth - 1; i > 0; --i)
        Set(el, elem::kSetupCueStack, i, 0, Get(el, elem::kSetupCueStack, i - 1, 0), 0);
    Set(el, elem::kSetupCueStack, 0, 0, CueSetting(el, pc::kCueActive), 0);
}

// The top of the stack; the entries below move up and the last keeps its value.
int32_t PopCueStackRaw(CElement** el) {
    const int32_t top = Get(el, elem::kSetupCueStack, 0, 0);
    for (uint32_t i = 0; i + 1 < kStackDepth; ++i)
        Set(el, elem::kSetupCueStack, i, 0, Get(el, elem::kSetupCueStack, i + 1, 0), 0);
    return top;
}

// Effect and external cues are never brought back from the stack.
int32_t PopCueStack(CElement** el) {
    const int32_t top = PopCueStackRaw(el);
    return top < kKindKeyIn ? 0 : top;
}

void ClearCueStack(CElement** el) {
    for (uint32_t i = 0; i < kStackDepth; ++i)
        Set(el, elem::kSetupCueStack, i, 0, 0, 0);
}

// Moves the switches of one kind between the live cue elements and their stack elements. A kind
// can span several rows, as the output kind does with mix, matrix and stereo.
void CopyCueOn(CElement** el, int32_t kind, bool restore, uint32_t mask) {
    const uint32_t m = mask & ~kCuePlaneSaved;
    for (const auto& row : kCueElemTbl) {
        if (row.kind != kind)
            continue;
        const uint32_t n = Channels(el, row.cue);
        for (uint32_t ch = 0; ch < n; ++ch) {
            if (restore) {
                // A row without a stack element has nothing saved, so its cues come back off. The
                // saved copy is cleared after it is read, so it cannot be restored twice.
                Set(el, row.cue, ch, kCueOn, row.stack ? Get(el, row.stack, ch, 0) : 0, m);
                if (row.stack)
                    Set(el, row.stack, ch, 0, 0, m);
            } else {
                if (row.stack)
                    Set(el, row.stack, ch, 0, Get(el, row.cue, ch, kCueOn), m);
                Set(el, row.cue, ch, kCueOn, 0, m);
            }
        }
    }
}

// Unlike the saving half of CopyCueOn, this discards both the live switches and the saved copy, so
// a later restore of the kind finds nothing.
void ClearCueOn(CElement** el, int32_t kind, uint32_t mask) {
    const uint32_t m = mask & ~kCuePlaneSaved;
    for (const auto& row : kCueElemTbl) {
        if (row.kind != kind)
            continue;
        const uint32_t n = Channels(el, row.cue);
        for (uint32_t ch = 0; ch < n; ++ch) {
            Set(el, row.cue, ch, kCueOn, 0, m);
            if (row.stack)
                Set(el, row.stack, ch, 0, 0, m);
        }
    }
}

// In last-cue mode a cue switched on clears every other cue but the paired partner's, which follows.
void LastCueProc(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    if (CueSetting(el, pc::kCueLast) != 1)
        return;
    for (const auto& row : kCueElemTbl) {
        const uint32_t n = Channels(el, row.cue);
        for (uint32_t ch = 0; ch < n; ++ch) {
            if (row.cue == rec.element && ch == rec.channel)
                continue;
            // The partner must lie in the same element and be truly paired; it takes the written
            // value, so a pair goes on and off together. Every other cue gets 0, whatever its
            // kind.
            const bool partner =
                row.cue == rec.element && ch == Partner(rec.channel) && PairedChannel(el, row, ch);
            Set(el, row.cue, ch, kCueOn, partner ? rec.value : 0, mask);
        }
    }
}

// Cues of kind `kind` that are on, a pair with both cues on counting once.
int32_t CountCuesOn(CElement** el, int32_t kind) {
    int32_t count = 0;
    for (const auto& row : kCueElemTbl) {
        if (row.kind != kind)
            continue;
        const uint32_t n = Channels(el, row.cue);
        for (uint32_t ch = 0; ch < n; ++ch) {
            if (Get(el, row.cue, ch, kCueOn) == 0)
                continue;
            if ((ch & 1u) == 0 && PairedChannel(el, row, ch) && Get(el, row.cue, Partner(ch), kCueOn) != 0)
                continue; // counted at the odd channel
            ++count;
        }
    }
    return count;
}

// 1: the active kind was saved and pushed; 0: no kind came back; -1: a kind was taken back from the stack.
int CheckActiveCueChange(CElement** el, const ElemParamRec& rec, int32_t d, uint32_t mask) {
    // Here d is the kind of the written switch and c the kind active before it. The written value
    // is not stored yet, which the count below relies on.
    const int32_t c = CueSetting(el, pc::kCueActive);
    const bool last = CueSetting(el, pc::kCueLast) == 1;
    if (rec.value != 0) {
        int result = 0;
        if (!last) {
            // A lower kind interrupts: with output cues active (6), an input cue (4) saves and
            // clears the output switches, pushes 6 and becomes active. Equal kinds take neither
            // branch and simply add a cue.
            if (d < c) {
                CopyCueOn(el, c, false, mask);
                PushCueStack(el);
                result = 1;
            } else if (d > c) {
                // A higher kind ends the active one for good, then drops stacked kinds up to and
                // including its own, since it is now active itself. With 3 active over a stack of
                // 4, 6, an output cue removes both entries. An entry above d stays, as it still
                // waits underneath.
                ClearCueOn(el, c, mask);
                // Empty entries are 0 and do not stop the loop, so the fixed count does when the
                // stack holds nothing of this kind or above.
                for (int i = 0; i < 5; ++i) {
                    const int32_t top = Get(el, elem::kSetupCueStack, 0, 0);
                    if (top > d)
                        break;
                    PopCueStackRaw(el);
                    if (top == d)
                        break;
                }
            }
        }
        SetCueActive(el, d, mask);
        return result;
    }
    // The cue being switched off still reads as on, so it is counted too: more than 1 means
    // another cue of the kind remains and the kind stays active.
    if (CountCuesOn(el, d) > 1)
        return 0;
    if (last) {
        SetCueActive(el, 0, mask);
        return 0;
    }
    const int32_t kind = PopCueStack(el);
    // Only kinds above the ended one can have been interrupted by it. A result of 0 fails this
    // test too, so nothing is restored and the active kind becomes 0.
    if (kind > c)
        CopyCueOn(el, kind, true, mask);
    SetCueActive(el, kind, mask);
    return -1;
}

struct CueFader {
    uint16_t fader, cue;
};

void CueStackProc(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const CueElemTblRow* written = RowOf(rec.element);
    // Only a switch-off that ended its kind needs the steps below. -1 also comes back when the
    // active kind falls to 0; no fader table is then chosen and the loops do nothing.
    if (written == nullptr || CheckActiveCueChange(el, rec, written->kind, mask) != -1)
        return;
    const int32_t active = CueSetting(el, pc::kCueActive);
    const bool last = CueSetting(el, pc::kCueLast) != 0;
    static const CueFader kInputs[] = {{elem::kInputFader, elem::kSetupCueInput}};
    static const CueFader kOutputs[] = {{elem::kMixFader, elem::kSetupCueMix},
                                        {elem::kMatrixFader, elem::kSetupCueMatrix},
                                        {elem::kStereoFader, elem::kSetupCueStereo}};
    static const CueFader kDCAs[] = {{elem::kDCAFader, elem::kSetupCueDCA}};
    const CueFader* first = nullptr;
    std::size_t count = 0;
    if (active == kKindInput) {
        first = kInputs;
        count = 1;
    } else if (active == kKindOutput) {
        first = kOutputs;
        count = 3;
    } else if (active == kKindDCA) {
        first = kDCAs;
        count = 1;
    }
    if (CueSetting(el, pc::kFaderCueRelease) == 1 && !last) {
        // A cue brought back whose fader is up is released, as raising the fader would have done.
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t n = Channels(el, first[i].fader);
            for (uint32_t ch = 0; ch < n; ++ch)
                if (Get(el, first[i].fader, ch, 0) != 0 && Get(el, first[i].cue, ch, kCueOn) != 0) {
                    DoRelated(el, first[i].cue, ch, kCueOn, 0, mask);
                    MarkDirty(el, first[i].cue, ch, kCueOn, kCuePlaneSaved);
                }
        }
    }
    if (last || active == kKindDCA)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const CueElemTblRow* row = RowOf(first[i].cue);
        const uint32_t n = Channels(el, row->cue);
        for (uint32_t ch = 0; ch < n; ++ch) {
            if (!PairedChannel(el, *row, ch) || Get(el, row->cue, ch, kCueOn) == 0 ||
                Get(el, row->cue, Partner(ch), kCueOn) != 0)
                continue;
            DoRelated(el, row->cue, Partner(ch), kCueOn, 1, mask);
            Set(el, row->cue, Partner(ch), kCueOn, 1, mask);
            if (Partner(ch) > ch)
                ++ch;
        }
    }
}

void CueSelLinkProc(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    const CueElemTblRow* row = RowOf(rec.element);
    if (row == nullptr || rec.channel + kUnpairedTail >= Channels(el, rec.element))
        return;
    if (rec.value == 1 && Get(el, elem::kSetupPreference, consolepref::kCueFollowsSelection, 0) == 1) {
        // Offset of the element's channels in the common selection numbering: inputs from 0, mixes
        // from 56, matrices from 72, stereo from 80. Matrix cue channel 2 thus selects 74.
        uint32_t first = 0;
        if (rec.element == elem::kSetupCueMix)
            first = 56;
        else if (rec.element == elem::kSetupCueMatrix)
            first = 72;
        else if (rec.element == elem::kSetupCueStereo)
            first = 80;
        FullWrite(el, elem::kBackupKeySelect, 0, param::kBackupKeySelect::kKeySelectSelCh,
                  static_cast<int32_t>(first + rec.channel), mask);
        // An input cue replaces the key-in cue of the same channel; the full write lets that
        // switch-off pass through its own procedures.
        if (rec.element == elem::kSetupCueInput && Get(el, elem::kSetupCueKeyIn, rec.channel, kCueOn) != 0)
            FullWrite(el, elem::kSetupCueKeyIn, rec.channel, kCueOn, 0, mask);
    }
    if (row->pair != 0 && GetCurrent(el, row->pair, rec.channel, 0) != 0)
        Set(el, rec.element, Partner(rec.channel), rec.param, rec.value, mask);
}

bool AnyOn(CElement** el, uint32_t element) {
    const uint32_t n = Channels(el, element);
    for (uint32_t ch = 0; ch < n; ++ch)
        if (Get(el, element, ch, kCueOn) != 0)
            return true;
    return false;
}

void ResetCueIndicators(CElement** el, uint32_t mask) {
    for (uint32_t i = kFirstCueIndicator; i <= kLastCueIndicator; ++i)
        FullWrite(el, elem::kBackupIndicator, i, 0, 0, mask);
}

void CueIndicatorProc(CElement** el, const ElemParamRec& rec, uint32_t mask) {
    // Everything goes dark first, so the indicators of a kind that just ended cannot stay lit. The
    // active kind must already be set, which is why this runs last in RunCueEngine.
    ResetCueIndicators(el, mask);
    const int32_t active = CueSetting(el, pc::kCueActive);
    auto light = [&](uint32_t indicator) { FullWrite(el, elem::kBackupIndicator, indicator, 0, 1, mask); };
    switch (active) {
    case kKindExternal:
        if (rec.value != 0 || AnyOn(el, elem::kSetupCueExternal))
            light(9);
        break;
    case kKindEffect:
        if (rec.value != 0 || AnyOn(el, elem::kSetupCueEffect))
            light(8);
        break;
    case kKindKeyIn:
        if (rec.value != 0 || AnyOn(el, elem::kSetupCueKeyIn))
            light(7);
        break;
    case kKindInput:
        light(2);
        break;
    case kKindDCA:
        light(6);
        break;
    case kKindOutput:
        if (rec.value != 0) {
            if (rec.element == elem::kSetupCueMix)
                light(3);
            else if (rec.element == elem::kSetupCueMatrix)
                light(4);
            else if (rec.element == elem::kSetupCueStereo)
                light(5);
        } else {
            // After a switch-off each of the three output elements is checked, so several
            // indicators can be lit. This also covers output cues just restored from the stack by
            // another kind's switch-off.
            if (AnyOn(el, elem::kSetupCueMix))
                light(3);
            if (AnyOn(el, elem::kSetupCueMatrix))
                light(4);
            if (AnyOn(el, elem::kSetupCueStereo))
                light(5);
        }
        break;
    default:
        break;
    }
}

// The range is inclusive at both ends. The channel count still bounds the loop, so kNone as last
// means up to the end, and kNone as except spares no channel.
void ClearAllOf(CElement** el, uint32_t element, uint32_t first, uint32_t last, uint32_t except,
                uint32_t mask) {
    const uint32_t n = Channels(el, element);
    for (uint32_t ch = first; ch < n && ch <= last; ++ch)
        if (ch != except)
            Set(el, element, ch, kCueOn, 0, mask);
}

// Uses the full write, and only for switches still on, so each remaining cue is ended by its own
// procedure and an already cleared one starts no further run.
void FullClearStillOn(CElement** el, uint32_t element, uint32_t last, uint32_t mask) {
    const uint32_t n = Channels(el, element);
    for (uint32_t ch = 0; ch < n && ch <= last; ++ch)
        if (Get(el, element, ch, kCueOn) != 0)
            FullWrite(el, element, ch, kCueOn, 0, mask);
}

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kLastKeyIn = 55;

} // namespace

namespace related {

// The order matters. Last-cue mode clears the other cues before the stack step counts them; the
// written value is stored after that step, because CountCuesOn must still see the old state; the
// indicators come last, because they read the stored switches and the new active kind.
void RunCueEngine(CElement** el, ElemParamRec* rec, uint32_t mask, bool selectionLink) {
    LastCueProc(el, *rec, mask);
    CueStackProc(el, *rec, mask);
    if (selectionLink && rec->element >= elem::kSetupCueInput && rec->element <= elem::kSetupCueStereo)
        CueSelLinkProc(el, *rec, mask);
    SetSelf(el, *rec, mask);
    SetActiveOnAll(el, mask);
    CueIndicatorProc(el, *rec, mask);
}

// Puts the cue state back to nothing: the switches off, the stack of kinds empty and no active
// kind. Emptying the stack matters, as a later switch-off would otherwise bring back an
// interrupted kind.
void SetupCueProcSub(CElement** el, uint32_t mask) {
    for (const auto& row : kCueElemTbl)
        ClearAllOf(el, row.cue, 0, kNone, kNone, mask);
    ClearCueStack(el);
    SetCueActive(el, 0, mask);
    SetActiveOnAll(el, mask);
    // Every cue indicator goes off, the external cue's included: its switches were cleared too.
    ResetCueIndicators(el, mask);
}

bool AnyCueOn(CElement** el) {
    for (const auto& row : kCueElemTbl)
        if (AnyOn(el, row.cue))
            return true;
    return false;
}

} // namespace related

bool SetupCueOnProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // A cue switch run from inside another (the partner, a released fader cue) hands the flag back as it
    // found it: the outer switch is still running and its selection must not clear every cue.
    CMixerMemory* m = Memory(el);
    const bool outer = m && m->GetCueSelLinkProc();
    if (m)
        m->SetCueSelLinkProc(true);
    RunCueEngine(el, rec, mask, true);
    if (m)
        m->SetCueSelLinkProc(outer);
    return true;
}

bool SetupCueKeyInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    SetupCueOnProc(el, rec, mask);
    if (rec->value != 0) {
        // One key-in cue at a time among channels 0 to 55, and none together with an effect cue.
        // The written channel is spared, since the engine has already stored it.
        ClearAllOf(el, elem::kSetupCueKeyIn, 0, kLastKeyIn, rec->channel, mask);
        ClearAllOf(el, elem::kSetupCueEffect, 0, kNone, kNone, mask);
    } else {
        FullClearStillOn(el, elem::kSetupCueKeyIn, kLastKeyIn, mask);
    }
    return true;
}

bool SetupCueEffectProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->value != 0) {
        // Effect cues exclude one another. The others are cleared before the engine runs here,
        // while the key-in and external cues are cleared after it.
        ClearAllOf(el, elem::kSetupCueEffect, 0, kNone, rec->channel, mask);
        SetupCueOnProc(el, rec, mask);
        ClearAllOf(el, elem::kSetupCueKeyIn, 0, kNone, kNone, mask);
        ClearAllOf(el, elem::kSetupCueExternal, 0, kNone, kNone, mask);
    } else {
        SetupCueOnProc(el, rec, mask);
        FullClearStillOn(el, elem::kSetupCueEffect, kNone, mask);
    }
    return true;
}

bool SetupCueExternalProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    SetupCueOnProc(el, rec, mask);
    if (rec->value != 0) {
        // Channels 1 to 4 exclude one another; channel 0 is left as it is when one of them goes
        // on, but a switch-off clears it with the rest.
        ClearAllOf(el, elem::kSetupCueExternal, 1, 4, rec->channel, mask);
        ClearAllOf(el, elem::kSetupCueKeyIn, 0, kNone, kNone, mask);
        ClearAllOf(el, elem::kSetupCueEffect, 0, kNone, kNone, mask);
    } else {
        FullClearStillOn(el, elem::kSetupCueExternal, kNone, mask);
    }
    return true;
}

bool SetupCueProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    switch (rec->param) {
    case pc::kSoloOn:
    case pc::kCueLast:
    case pc::kFaderCueRelease:
        SetupCueProcSub(el, mask);
        break;
    case pc::kClearCue:
        SetupCueProcSub(el, mask);
        MarkDirty(el, rec->element, rec->channel, rec->param, kMomentaryMask);
        rec->value = 0;
        break;
    default:
        break;
    }
    return true;
}

bool UseCueProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupUseCue;
    // The group becomes 2 when the DCA parameter goes on, 1 when the mute parameter does, and 0 in
    // every other case, a switch-off included.
    int32_t group = 0;
    if (rec->param == p::kUseCueDCA && rec->value != 0)
        group = 2;
    else if (rec->param == p::kUseCueMute && rec->value != 0)
        group = 1;
    Set(el, elem::kBackupKeySelect, 0, param::kBackupKeySelect::kKeySelectMuteDCAGroup, group, mask);
    if (rec->value != 0) {
        const uint32_t n = Params(el, rec->element);
        for (uint32_t k = 0; k < n; ++k)
            if (k != rec->param)
                Set(el, rec->element, rec->channel, k, 0, mask);
    }
    return true;
}

bool MonitorProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupMonitor;
    const uint32_t ch = rec->channel;
    switch (rec->param) {
    case p::kMonitorStereoA:
    case p::kMonitorStereoB:
    case p::kMonitorStereoLCR:
        if (rec->value == 1)
            for (uint32_t k : {p::kMonitorStereoA, p::kMonitorStereoB, p::kMonitorStereoLCR})
                if (k != rec->param)
                    Set(el, rec->element, ch, k, 0, mask);
        break;
    case p::kMonitorDefineAssignL:
    case p::kMonitorDefineAssignR: {
        // Sources 1 to 12 and 13 to 16 cannot be mixed between the two sides.
        const uint32_t other =
            rec->param == p::kMonitorDefineAssignL ? p::kMonitorDefineAssignR : p::kMonitorDefineAssignL;
        const int32_t o = Get(el, rec->element, ch, other);
        auto range = [](int32_t v) { return v >= 1 && v <= 12 ? 1 : (v >= 13 && v <= 16 ? 2 : 0); };
        // With 5 on the left, writing 14 to the right gives ranges 1 and 2, so the left is set to
        // 0. Writing 0 leaves the other side alone.
        if (rec->value != 0 && range(rec->value) != range(o))
            Set(el, rec->element, ch, other, 0, mask);
        break;
    }
    case p::kMonitorLevel:
        Set(el, rec->element, ch, rec->param, rec->value, mask & ~0x14u);
        return false;
    default:
        break;
    }
    return true;
}

bool MonCueDelayProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    for (uint32_t element : {uint32_t(elem::kSetupMonitorDelay), uint32_t(elem::kSetupCueDelay)}) {
        if (rec->param >= Params(el, element))
            continue;
        const uint32_t n = Channels(el, element);
        for (uint32_t ch = 0; ch < n; ++ch)
            Set(el, element, ch, rec->param, rec->value, mask);
    }
    return true;
}

bool TalkbackDimmerProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->channel < 1 || rec->channel > 4)
        return true;
    // Channel 0 sums up channels 1 to 4. With 2 and 3 on, switching 2 off finds 3 and leaves
    // channel 0 at 1; switching 3 off afterwards sets it to 0. The written channel is skipped,
    // because it may still hold its old value.
    if (rec->value == 0)
        for (uint32_t ch = 1; ch <= 4; ++ch)
            if (ch != rec->channel && Get(el, rec->element, ch, rec->param) != 0)
                return true;
    Set(el, rec->element, 0, rec->param, rec->value != 0 ? 1 : 0, mask);
    return true;
}

bool SetupTalkbackProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param == param::kSetupTalkback::kTalkbackNeverLatch)
        Set(el, rec->element, rec->channel, param::kSetupTalkback::kTalkbackOn, 0, mask);
    return true;
}

bool SetupOscSettingProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupOscSetting;
    if (rec->param == p::kOscSettingForm)
        Set(el, rec->element, rec->channel, p::kOscSettingLevel2,
            Get(el, rec->element, rec->channel, p::kOscSettingLevel1), mask);
    return true;
}

namespace {

namespace ps = param::kSetupSurrMonitor;
namespace pb = param::kSetupSurrMoniBus;

uint32_t SurroundMode(CElement** el) {
    return static_cast<uint32_t>(Get(el, elem::kSceneSurroundMode, 0, 0));
}

uint32_t SurroundBuses(CElement** el) {
    const uint32_t mode = SurroundMode(el);
    return mode < kSurroundBusCountCount ? kSurroundBusCount[mode] : 0;
}

int32_t Surr(CElement** el, uint32_t param) {
    return Get(el, elem::kSetupSurrMonitor, 0, param);
}

int32_t SurrLevel(CElement** el) {
    return Get(el, elem::kSetupMonitor, 0, param::kSetupMonitor::kMonitorSurrLevel);
}

} // namespace

bool SetupSurrMonitorProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t ch = rec->channel;
    const uint32_t e = rec->element;
    const int32_t v = rec->value;
    const bool recalling = Recalling(el);
    switch (rec->param) {
    case ps::kMonitorMatrix:
        // Each surround mode allows its own range, and a value outside it becomes that mode's
        // default: in mode 1 a 3 becomes 1, in mode 3 a 4 becomes 3. This holds during a recall as
        // well.
        switch (SurroundMode(el)) {
        case 0:
            rec->value = 2;
            break;
        case 1:
            rec->value = (v == 1 || v == 2) ? v : 1;
            break;
        case 2:
            rec->value = (v >= 0 && v <= 2) ? v : 0;
            break;
        case 3:
            rec->value = (v >= 0 && v <= 3) ? v : 3;
            break;
        default:
            break;
        }
        break;
    case ps::kBassManagePattern:
        if (!recalling && v >= 0 && static_cast<uint32_t>(v) < kBassManagePatternsCount) {
            const auto& row = kBassManagePatterns[v];
            for (uint32_t k : {ps::kBassManageHPF, ps::kBassManageHPF2, ps::kBassManageHPF3})
                Set(el, e, ch, k, row.hpf, mask);
            Set(el, e, ch, ps::kBassManageLPF1, row.lpf1, mask);
            Set(el, e, ch, ps::kBassManageLPF2, row.lpf2, mask);
            Set(el, e, ch, ps::kBassManageATT, row.att, mask);
            Set(el, e, ch, ps::kBassManageATT2, row.att, mask);
            Set(el, e, ch, ps::kBassManageAMP, row.amp, mask);
        }
        break;
    case ps::kMonitorBusSolo:
        if (v == 1 && !recalling) {
            // Solo starts with every bus of the current surround mode on and the surplus ones off;
            // a bus written afterwards then singles itself out in SetupSurrMoniBusProc.
            const uint32_t buses = SurroundBuses(el), n = Channels(el, elem::kSetupSurrMoniBus);
            for (uint32_t b = 0; b < n; ++b)
                Set(el, elem::kSetupSurrMoniBus, b, pb::kMonitorBusOnBK, b < buses ? 1 : 0, mask);
        }
        break;
    case ps::kSurrMonitorSPL85:
        if (v == 0) {
            Set(el, e, ch, ps::kSnapToSPL85, 0, mask);
        } else if (!recalling) {
            // A level of 0 cannot serve as the reference: false is returned before anything is
            // written. Otherwise the current level becomes the reference and, being equal to it,
            // counts as snapped.
            if (SurrLevel(el) == 0)
                return false;
            Set(el, e, ch, ps::kMonitorSurrSPL85Level, SurrLevel(el), mask);
            Set(el, e, ch, ps::kSnapToSPL85, 1, mask);
        }
        break;
    case ps::kMonitorSurrSPL85Level:
        if (Surr(el, ps::kSurrMonitorSPL85) == 1) {
            if (v == 0)
                return false;
            Set(el, e, ch, ps::kSnapToSPL85, v == SurrLevel(el) ? 1 : 0, mask);
        }
        break;
    case ps::kSnapToSPL85:
        // Snap on gets true only while the SPL85 mode is on, and snap off only when level and
        // reference differ; equal levels count as snapped.
        if (v == 1)
            return Surr(el, ps::kSurrMonitorSPL85) == 1;
        if (v == 0)
            return SurrLevel(el) != Surr(el, ps::kMonitorSurrSPL85Level);
        break;
    case ps::kSpeakerOscOn:
        if (!recalling && v == 0)
            Set(el, e, ch, ps::kSpeakerOscRotOn, 0, mask);
        break;
    case ps::kSpeakerOscRotOn:
        if (!recalling) {
            // Rotation carries the oscillator with it: switching it on starts the oscillator,
            // switching it off stops it. In the case above only the oscillator's switch-off acts
            // on rotation.
            const int32_t on = Surr(el, ps::kSpeakerOscOn);
            if (v != 0 && on == 0)
                Set(el, e, ch, ps::kSpeakerOscOn, 1, mask);
            else if (v == 0 && on == 1)
                Set(el, e, ch, ps::kSpeakerOscOn, 0, mask);
        }
        break;
    default:
        break;
    }
    return true;
}

bool SetupSurrMoniBusProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (Recalling(el))
        return true;
    const uint32_t bus = rec->channel, n = Channels(el, rec->element);
    if (rec->param == pb::kSpeakerOscBus) {
        // Writing a bus switch during rotation stops the rotation and the oscillator; the written
        // value is replaced by the stored one, so this write changes no bus.
        if (Surr(el, ps::kSpeakerOscRotOn) == 1) {
            Set(el, elem::kSetupSurrMonitor, 0, ps::kSpeakerOscRotOn, 0, mask);
            Set(el, elem::kSetupSurrMonitor, 0, ps::kSpeakerOscOn, 0, mask);
            rec->value = Get(el, rec->element, bus, rec->param);
        }
        return true;
    }
    if (rec->param != pb::kMonitorBusOnBK)
        return true;
    if (SurroundMode(el) > 3)
        return false;
    const uint32_t buses = SurroundBuses(el);
    if (bus >= buses || Surr(el, ps::kMonitorBusSolo) != 1)
        return true;
    uint32_t on = 0;
    for (uint32_t b = 0; b < buses; ++b)
        if (Get(el, rec->element, b, pb::kMonitorBusOnBK) == 1)
            ++on;
    // With several buses on, the written one is singled out, even if the write would have switched
    // it off.
    if (on > 1) {
        for (uint32_t b = 0; b < n; ++b)
            if (b != bus)
                Set(el, rec->element, b, pb::kMonitorBusOnBK, 0, mask);
        rec->value = 1;
    } else if (on == 1) {
        // With one bus on, a value of 1 moves the solo to the written bus. A 0, as when the single
        // bus is switched off, turns the others back on; the written bus ends up on either way.
        for (uint32_t b = 0; b < n; ++b)
            if (b != bus)
                Set(el, rec->element, b, pb::kMonitorBusOnBK, rec->value != 0 ? 0 : 1, mask);
        rec->value = 1;
    }
    return true;
}

bool SetupSurrBusAssignProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The old value goes to the bus that held the new one, so the two swap and no value is held
    // twice. With bus 0 at 0 and bus 2 at 2, writing 2 to bus 0 gives bus 2 the 0.
    const int32_t old = Get(el, rec->element, rec->channel, rec->param);
    const int32_t last = Max(el, rec->element, rec->channel, rec->param);
    const uint32_t n = Channels(el, rec->element);
    for (uint32_t b = 0; b < n && static_cast<int32_t>(b) <= last; ++b) {
        if (b == rec->channel || Get(el, rec->element, b, rec->param) != rec->value)
            continue;
        Set(el, rec->element, b, rec->param, old, mask);
        // The inputs' sends follow their bus to its new place.
        constexpr uint32_t kBusesPerGroup = 8;
        const uint32_t g = static_cast<uint32_t>(Get(el, elem::kSetupSurrBusGroup, 0, 0));
        // Each bus takes three consecutive send parameters, eight buses to a group: with group 1
        // and channel 2 the send lies 3 * (8 + 2) = 30 after kMix1On.
        const uint32_t sendA = param::kInputToMix::kMix1On + 3 * (kBusesPerGroup * g + rec->channel);
        const uint32_t sendB = param::kInputToMix::kMix1On + 3 * (kBusesPerGroup * g + b);
        const uint32_t inputs = Channels(el, elem::kInputToMix);
        for (uint32_t i = 0; i < inputs; ++i) {
            const int32_t a = Get(el, elem::kInputToMix, i, sendA), c = Get(el, elem::kInputToMix, i, sendB);
            Set(el, elem::kInputToMix, i, sendA, c, mask);
            Set(el, elem::kInputToMix, i, sendB, a, mask);
        }
        break;
    }
    return true;
}
