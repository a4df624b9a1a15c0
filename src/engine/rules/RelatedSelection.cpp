// Channel selection and navigation, the control section's strips, the cue that follows the selection,
// display pages, preview writes, preferences and user-defined keys per user level, paste filters and the
// focus and recall-safe rules of scenes.
#include "RelatedSelection.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "ConsolePreferences.h"
#include "MemResult.h"
#include "RelatedCue.h"
#include "RelatedGroupLink.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

using namespace related;

namespace {

namespace pk = param::kBackupKeySelect;

// Selected-channel numbers: inputs from 0, mixes from 56, matrices from 72, stereo outputs from 80.
constexpr int32_t kFirstMix = 56, kFirstMatrix = 72, kFirstStereo = 80, kLastStereo = 82;
// Inputs 48 to 55 are four stereo inputs, two numbers apiece, the even number being the first
// side.
constexpr int32_t kFirstStereoInput = 48;
// Navigation keys cover blocks of eight selected-channel numbers, so for channels up to 82 the key
// is the number divided by 8: 0 to 6 for inputs, 7 and 8 for mixes, 9 for matrices, 10 for the
// stereo outputs. Key 11 stands for selections beyond 82. The key constants and the kFirst
// constants must change together.
constexpr int32_t kMixKeyLow = 7, kMixKeyHigh = 8, kMatrixKey = 9, kStereoKey = 10, kNoStripKey = 11;
constexpr uint32_t kNumStrips = 8;

int32_t Ks(CElement** el, uint32_t p) {
    return Get(el, elem::kBackupKeySelect, 0, p);
}

void SetKs(CElement** el, uint32_t p, int32_t v, uint32_t mask) {
    Set(el, elem::kBackupKeySelect, 0, p, v, mask);
}

// The preference number is used as the channel of the element, and a value other than 1 counts as
// off.
bool Pref(CElement** el, uint32_t sw) {
    return Get(el, elem::kSetupPreference, sw, 0) == 1;
}

// Takes a mix number from 0, not a selected-channel number. Mix 9 gives key 8, the same as its
// channel number 65 divided by 8.
int32_t MixKey(int32_t mix) {
    return mix < 8 ? kMixKeyLow : kMixKeyHigh;
}

// Fills the panel strips with eight consecutive channels starting at f. There are three stereo
// outputs, so a start of 80 gives 80, 81, 82 and then -1 on the remaining five strips.
void SetPanelChStrips(CElement** el, int32_t f, uint32_t mask) {
    for (uint32_t s = 0; s < kNumStrips; ++s) {
        const int32_t v = (s >= 3 && f == kFirstStereo) ? -1 : f + static_cast<int32_t>(s);
        Set(el, elem::kBackupCorvello, s, param::kBackupCorvello::kPanelChStrip, v, mask);
    }
}

} // namespace

// Points the strips at the block of navigation key k; a key outside 0 to 11 changes nothing. The
// LCD strips follow keys 0 to 10 regardless of the lock and stay put for key 11. The panel strips
// move if the lock is negative, meaning unlocked, or names this very key. With lock 2 and key 7,
// the LCD strips move and the panel strips stay on the locked block.
void CorvelloProc(CElement** el, int32_t k, uint32_t mask) {
    if (k < 0 || k > kNoStripKey)
        return;
    const int32_t f = kNavigationFirstChannel[k];
    if (k != kNoStripKey)
        for (uint32_t s = 0; s < kNumStrips; ++s) {
            const int32_t v = (s >= 3 && k == kStereoKey) ? -1 : f + static_cast<int32_t>(s);
            Set(el, elem::kBackupCorvello, s, param::kBackupCorvello::kLCDChStrip, v, mask);
        }
    const int32_t lock = Ks(el, pk::kKeySelectNavigationLock);
    if (lock < 0 || lock == k)
        SetPanelChStrips(el, f, mask);
}

namespace {

// Sets the selected channel and the output number, which counts from the first mix: channel 72,
// the first matrix, becomes output 16. Meant for output channels, since an input would give a
// negative output number. Callers that need the previous selection must read it before this call.
void Select(CElement** el, int32_t n, uint32_t mask) {
    SetKs(el, pk::kKeySelectSelCh, n, mask);
    SetKs(el, pk::kKeySelectOut, n - kFirstMix, mask);
}

// With the preference off, neither the strips nor the stored navigation key change, so a selection
// made elsewhere leaves the surface where it is.
void NavigateStrips(CElement** el, int32_t k, uint32_t mask) {
    if (Pref(el, consolepref::kStripsFollow)) {
        CorvelloProc(el, k, mask);
        SetKs(el, pk::kKeySelectNavigationKey, k, mask);
    }
}

// Remembers n as the last selection under key k, which NavigationKey later recalls. This is stored
// even if the preference keeps the strips from moving.
void Navigate(CElement** el, int32_t k, int32_t n, uint32_t mask) {
    Set(el, elem::kBackupNavigationSel, static_cast<uint32_t>(k), 0, n, mask);
    NavigateStrips(el, k, mask);
}

// The selection moves the output cue along when a cue is active.
void CueFollowSel(CElement** el, int32_t o, uint32_t cueElement, int32_t bus, uint32_t mask) {
    // Here o is the selection before the change, and bus is the newly chosen mix or matrix counted
    // from 0. Without an active cue there is nothing to carry along.
    if (!AnyCueOn(el))
        return;
    // The cue moves if the old selection was a cued mix or matrix, or if the new bus is already
    // cued. Going from channel 58 with mix 2 cued to mix 5 switches on the cue of mix 5; coming
    // from input 10 with mix 5 not cued leaves the cue alone. The test is made before the calls
    // below, so it reflects the cues as they stood on entry.
    const bool relevant =
        (o >= kFirstMix && o < kFirstMatrix && Get(el, elem::kSetupCueMix, o - kFirstMix, 0)) ||
        (o >= kFirstMatrix && o < kFirstStereo && Get(el, elem::kSetupCueMatrix, o - kFirstMatrix, 0)) ||
        Get(el, cueElement, static_cast<uint32_t>(bus), 0) != 0;
    // A missing mixer memory counts as the engine not running. In that case SetupCueProcSub runs
    // even when the cue turns out not to be relevant, so it must stay ahead of the early return.
    CMixerMemory* m = Memory(el);
    const bool engineRunning = m && m->GetCueSelLinkProc();
    if (!engineRunning)
        SetupCueProcSub(el, mask);
    if (!relevant)
        return;
    // Both branches ask for the same thing, cue on for the new bus: through the engine as a change
    // record if it runs, otherwise as a direct write.
    if (engineRunning) {
        ElemParamRec r{cueElement, static_cast<uint32_t>(bus), 0, 1};
        RunCueEngine(el, &r, mask, false);
    } else {
        FullWrite(el, cueElement, static_cast<uint32_t>(bus), 0, 1, mask);
    }
}

void CueFollowSelMix(CElement** el, int32_t o, int32_t m, uint32_t mask) {
    CueFollowSel(el, o, elem::kSetupCueMix, m, mask);
}

void CueFollowSelMatrix(CElement** el, int32_t o, int32_t m, uint32_t mask) {
    CueFollowSel(el, o, elem::kSetupCueMatrix, m, mask);
}

// Stores the mix number, and with fader flip on also brings the flip to the mix side, moves the
// cue and lines the encoder's mix up with the selection. The argument old must be the selection
// before the change, as CueFollowSel uses it to tell whether the cue was on the bus being left.
void SelectMixFlip(CElement** el, int32_t n, int32_t old, uint32_t mask) {
    SetKs(el, pk::kKeySelectMix, n - kFirstMix, mask);
    if (Ks(el, pk::kKeySelectFaderFlip) == 1) {
        if (Ks(el, pk::kKeySelectFaderFlipSel) == 1)
            SetKs(el, pk::kKeySelectFaderFlipSel, 0, mask);
        CueFollowSelMix(el, old, n - kFirstMix, mask);
        SetKs(el, pk::kKeySelectEncMix, n - kFirstMix, mask);
    }
}

// The matrix counterpart of SelectMixFlip; here the flip side becomes 1. Channel 75 gives matrix
// 3.
void SelectMatrixFlip(CElement** el, int32_t n, int32_t old, uint32_t mask) {
    SetKs(el, pk::kKeySelectMatrix, n - kFirstMatrix, mask);
    if (Ks(el, pk::kKeySelectFaderFlip) == 1) {
        if (Ks(el, pk::kKeySelectFaderFlipSel) == 0)
            SetKs(el, pk::kKeySelectFaderFlipSel, 1, mask);
        CueFollowSelMatrix(el, old, n - kFirstMatrix, mask);
        SetKs(el, pk::kKeySelectEncMatrix, n - kFirstMatrix, mask);
    }
}

// Records which side of a stereo input was chosen, using consecutive parameters, one per pair.
// Channel 51 lies in pair (51 - 48) / 2 = 1 and has side 1. Channels outside 48 to 55 change
// nothing.
void SelectStereoSide(CElement** el, int32_t n, uint32_t mask) {
    if (n >= kFirstStereoInput && n < kFirstMix)
        SetKs(el, pk::kKeySelectStereoIn1 + static_cast<uint32_t>(n - kFirstStereoInput) / 2, n & 1, mask);
}

// Carries out what follows from a new selected channel n: the per-type number, the fader flip, the
// cue and the navigation key. The selected channel itself is not written here; n comes from the
// caller's record, and the stored value is taken as the previous selection. Channel 65 gives
// output 9, mix 9 and key 8; channel 50 gives input 50, stereo pair 1 with side 0, and key 6.
void SelectChannel(CElement** el, int32_t n, uint32_t mask) {
    const int32_t old = Ks(el, pk::kKeySelectSelCh);
    int32_t key;
    if (n >= kFirstMix) {
        SetKs(el, pk::kKeySelectOut, n - kFirstMix, mask);
        if (n < kFirstMatrix) {
            SelectMixFlip(el, n, old, mask);
        } else if (n < kFirstStereo) {
            SelectMatrixFlip(el, n, old, mask);
        } else if (n <= kLastStereo) {
            SetKs(el, pk::kKeySelectStereo, n - kFirstStereo, mask);
            // Channels 80 and 81 are the two sides whose last choice is kept; 82 leaves that
            // choice unchanged.
            if (n < kLastStereo)
                SetKs(el, pk::kKeySelectStereoA, n & 1, mask);
        }
        // Outputs above 82 have no strips and share key 11. The check is needed because a plain
        // division would give 10 for channels 83 to 87 and run past the key range beyond that.
        key = n >= kFirstStereo ? (n > kLastStereo ? kNoStripKey : kStereoKey) : n / 8;
    } else {
        SetKs(el, pk::kKeySelectIn, n, mask);
        SelectStereoSide(el, n, mask);
        key = n / 8;
    }
    Navigate(el, key, n, mask);
}

// Moves the strips to the key's block and then, if the preference for inputs or outputs allows it,
// selects the channel last remembered for that key. Key 11 has no selection to recall. The range
// check also keeps a negative key from turning into a huge index in the cast below.
void NavigationKey(CElement** el, int32_t k, uint32_t mask) {
    CorvelloProc(el, k, mask);
    if (k == kNoStripKey || k < 0 || k > kNoStripKey)
        return;
    const int32_t n = Get(el, elem::kBackupNavigationSel, static_cast<uint32_t>(k), 0);
    if (k >= kMixKeyLow) {
        if (!Pref(el, consolepref::kRecallOutputNavigation))
            return;
        // Must be read before Select overwrites it, because the cue decision in the flip helpers
        // depends on the previous selection.
        const int32_t old = Ks(el, pk::kKeySelectSelCh);
        Select(el, n, mask);
        if (k == kMixKeyLow || k == kMixKeyHigh) {
            SelectMixFlip(el, n, old, mask);
        } else if (k == kMatrixKey) {
            SelectMatrixFlip(el, n, old, mask);
        } else {
            SetKs(el, pk::kKeySelectStereo, n - kFirstStereo, mask);
            if (n == kFirstStereo || n == kFirstStereo + 1)
                SetKs(el, pk::kKeySelectStereoA, n & 1, mask);
        }
        return;
    }
    if (!Pref(el, consolepref::kRecallInputNavigation))
        return;
    // Inputs do not go through Select, which would write an output number derived from an input
    // channel.
    SetKs(el, pk::kKeySelectSelCh, n, mask);
    SetKs(el, pk::kKeySelectIn, n, mask);
    SelectStereoSide(el, n, mask);
}

// Clears the learn parameters as one run from the first to the last name, so they must stay
// consecutive in the parameter list.
void ClearRemoteLearn(CElement** el, uint32_t remote, uint32_t mask) {
    namespace pr = param::kSetupRemote;
    for (uint32_t k = pr::kSetupRemoteOnLearn; k <= pr::kSetupRemoteEncLearn; ++k)
        Set(el, elem::kSetupRemote, remote, k, 0, mask);
}

void ClearParams(CElement** el, uint32_t element, uint32_t mask) {
    const uint32_t n = Channels(el, element), params = Params(el, element);
    for (uint32_t ch = 0; ch < n; ++ch)
        for (uint32_t k = 0; k < params; ++k)
            Set(el, element, ch, k, 0, mask);
}

} // namespace

// Spreads a change of one selection parameter to those that depend on it. The record carries the
// new value, while Ks reads what is stored, so the cases rely on the stored selected channel still
// being the old one until Select or SetKs writes it. The result is true for each parameter,
// including those without a case.
bool KeySelectProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const int32_t v = rec->value;
    switch (rec->param) {
    case pk::kKeySelectEncMix:
        // The mix encoder drives the selection while the flip is on and set to mixes. Value 9 then
        // selects channel 65 under key 8. The cue is handled first because Select replaces the old
        // selection it needs.
        if (Ks(el, pk::kKeySelectFaderFlip) == 1 && Ks(el, pk::kKeySelectFaderFlipSel) == 0) {
            CueFollowSelMix(el, Ks(el, pk::kKeySelectSelCh), v, mask);
            Select(el, kFirstMix + v, mask);
            SetKs(el, pk::kKeySelectMix, v, mask);
            Navigate(el, MixKey(v), kFirstMix + v, mask);
        }
        break;
    case pk::kKeySelectEncMatrix:
        if (Ks(el, pk::kKeySelectFaderFlip) == 1 && Ks(el, pk::kKeySelectFaderFlipSel) == 1) {
            CueFollowSelMatrix(el, Ks(el, pk::kKeySelectSelCh), v, mask);
            Select(el, kFirstMatrix + v, mask);
            SetKs(el, pk::kKeySelectMatrix, v, mask);
            Navigate(el, kMatrixKey, kFirstMatrix + v, mask);
        }
        break;
    case pk::kKeySelectFaderFlip:
        // Turning the flip on selects the bus last set on the encoder of the current flip side,
        // without moving the cue. Turning it off leaves the selection as it is.
        if (v != 0) {
            if (Ks(el, pk::kKeySelectFaderFlipSel) == 1) {
                const int32_t m = Ks(el, pk::kKeySelectEncMatrix);
                Select(el, kFirstMatrix + m, mask);
                SetKs(el, pk::kKeySelectMatrix, m, mask);
                Navigate(el, kMatrixKey, kFirstMatrix + m, mask);
            } else {
                const int32_t m = Ks(el, pk::kKeySelectEncMix);
                Select(el, kFirstMix + m, mask);
                SetKs(el, pk::kKeySelectMix, m, mask);
                Navigate(el, MixKey(m), kFirstMix + m, mask);
            }
        }
        break;
    case pk::kKeySelectFaderFlipSel:
        if (Ks(el, pk::kKeySelectFaderFlip) == 1) {
            // Kept here because Select runs before the cue is moved in both branches below.
            const int32_t old = Ks(el, pk::kKeySelectSelCh);
            if (v != 0) {
                const int32_t m = Ks(el, pk::kKeySelectEncMatrix);
                Select(el, kFirstMatrix + m, mask);
                SetKs(el, pk::kKeySelectMatrix, m, mask);
                Set(el, elem::kBackupNavigationSel, kMatrixKey, 0, kFirstMatrix + m, mask);
                CueFollowSelMatrix(el, old, m, mask);
                NavigateStrips(el, kMatrixKey, mask);
            } else {
                const int32_t m = Ks(el, pk::kKeySelectEncMix);
                Select(el, kFirstMix + m, mask);
                SetKs(el, pk::kKeySelectMix, m, mask);
                Set(el, elem::kBackupNavigationSel, static_cast<uint32_t>(MixKey(m)), 0, kFirstMix + m, mask);
                CueFollowSelMix(el, old, m, mask);
                NavigateStrips(el, MixKey(m), mask);
            }
        }
        break;
    case pk::kKeySelectLeftMeterLayer:
    case pk::kKeySelectRightMeterLayer: {
        // With layout 1 or 2 the two meter sides can show different layers. With another value
        // they are kept equal by copying the new layer to the opposite side.
        const int32_t layout = Get(el, elem::kSetupPreferenceByte, 0, 0);
        if (layout != 1 && layout != 2)
            SetKs(el,
                  rec->param == pk::kKeySelectLeftMeterLayer ? pk::kKeySelectRightMeterLayer
                                                             : pk::kKeySelectLeftMeterLayer,
                  v, mask);
        break;
    }
    // Peak hold exists both here and in the meter setup; SetupMeterProc does the copy in the other
    // direction, so the two stay in step.
    case pk::kKeySelectPeakHold:
        Set(el, elem::kSetupMeterSetup, 0, param::kSetupMeterSetup::kMeterSetupPeakHold, v, mask);
        break;
    case pk::kKeySelectSelCh:
        SelectChannel(el, v, mask);
        break;
    // The four remote parameters are consecutive, so the difference from the first is the remote's
    // index, 0 to 3. Changing a remote's selection drops whatever learn state it had.
    case pk::kKeySelectSelRmt1:
    case pk::kKeySelectSelRmt2:
    case pk::kKeySelectSelRmt3:
    case pk::kKeySelectSelRmt4:
        ClearRemoteLearn(el, rec->param - pk::kKeySelectSelRmt1, mask);
        break;
    case pk::kKeySelectMuteDCAGroup:
        ClearParams(el, elem::kBackupMuteDCAAssignNum, mask);
        ClearParams(el, elem::kBackupUseCue, mask);
        break;
    case pk::kKeySelectPreview:
        SetSelf(el, *rec, mask);
        break;
    case pk::kKeySelectNavigationKey:
        NavigationKey(el, v, mask);
        break;
    case pk::kKeySelectNavigationLock: {
        // A negative value releases the lock, and the panel strips return to the current
        // navigation key's block. Otherwise they jump to the locked block at once. A key outside 0
        // to 11 is ignored, which protects the table lookup.
        const int32_t k = v < 0 ? Ks(el, pk::kKeySelectNavigationKey) : v;
        if (k >= 0 && k <= kNoStripKey)
            SetPanelChStrips(el, kNavigationFirstChannel[k], mask);
        break;
    }
    default:
        break;
    }
    return true;
}

// Works as a momentary switch to layer 0. Setting the shortcut changes the layer if it was 1 and
// notes that in kToMixLayerChanged; clearing it restores layer 1 if the note is set. When layer 0
// was already showing, no note is made and the release changes nothing.
bool BackupToMixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupToMix;
    if (rec->param != p::kToMixShortCut)
        return true;
    if (rec->value == 1 && Ks(el, pk::kKeySelectMixLayer) == 1) {
        SetKs(el, pk::kKeySelectMixLayer, 0, mask);
        Set(el, rec->element, 0, p::kToMixLayerChanged, 1, mask);
    } else if (rec->value == 0 && Get(el, rec->element, 0, p::kToMixLayerChanged) == 1) {
        SetKs(el, pk::kKeySelectMixLayer, 1, mask);
        Set(el, rec->element, 0, p::kToMixLayerChanged, 0, mask);
    }
    return true;
}

// The mirror image of BackupToMixProc: the shortcut goes to layer 1 and the release returns to
// layer 0, with a flag of its own.
bool BackupToMatrixProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupToMatrix;
    if (rec->param != p::kToMatrixShortCut)
        return true;
    if (rec->value == 1 && Ks(el, pk::kKeySelectMixLayer) == 0) {
        SetKs(el, pk::kKeySelectMixLayer, 1, mask);
        Set(el, rec->element, 0, p::kToMatrixLayerChanged, 1, mask);
    } else if (rec->value == 0 && Get(el, rec->element, 0, p::kToMatrixLayerChanged) == 1) {
        SetKs(el, pk::kKeySelectMixLayer, 0, mask);
        Set(el, rec->element, 0, p::kToMatrixLayerChanged, 0, mask);
    }
    return true;
}

namespace {

// Switches off every cue of `element` that is on, telling the observers first.
void ReleaseCues(CElement** el, uint32_t element, uint32_t mask) {
    const uint32_t n = Channels(el, element);
    for (uint32_t ch = 0; ch < n; ++ch)
        if (Get(el, element, ch, 0) != 0) {
            RelatedChangeCallback(el, ElemParamRec{element, ch, 0, 0}, mask);
            FullWrite(el, element, ch, 0, 0, mask);
        }
}

// These pages count as one area, so moving between them keeps the effect cues on.
bool EffectPage(int32_t page) {
    return page == kPageEFFA || page == kPageEFFL || page == kPageEFFP;
}

} // namespace

// Cleans up what belongs to the page being left, such as cues, calibration and learn states, so
// that it does not stay active out of sight. The stored page is taken as the one being left and
// the record's value as the one being entered, which requires this to run before the new page is
// stored.
bool BackupLCDProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param != param::kBackupLCD::kLCDCurrentPage)
        return true;
    const int32_t leaving = Get(el, rec->element, rec->channel, rec->param);
    const int32_t entering = rec->value;
    namespace pu = param::kBackupUseCue;
    if (EffectPage(leaving) && !EffectPage(entering))
        ReleaseCues(el, elem::kSetupCueEffect, mask);
    switch (leaving) {
    case kPageGEQP:
        // Without auto restore the encoder mode falls back to 0. It is marked dirty in either
        // case, and again on entering this page, so observers refresh it even if the value did not
        // change.
        if (Ks(el, pk::kKeySelectGEQAutoRestore) == 0)
            SetKs(el, pk::kKeySelectEncMode, 0, mask);
        MarkDirty(el, elem::kBackupKeySelect, 0, pk::kKeySelectEncMode, mask);
        break;
    case kPageIGRC:
        Set(el, elem::kBackupUseCue, 0, pu::kUseCueInComp, 0, mask);
        break;
    case kPageIGRE:
        Set(el, elem::kBackupUseCue, 0, pu::kUseCueInEQ, 0, mask);
        break;
    case kPageOGRC:
        Set(el, elem::kBackupUseCue, 0, pu::kUseCueOutComp, 0, mask);
        break;
    case kPageOGRE:
        Set(el, elem::kBackupUseCue, 0, pu::kUseCueOutEQ, 0, mask);
        break;
    case kPageIGTP:
        ReleaseCues(el, elem::kSetupCueKeyIn, mask);
        break;
    case kPageMDME:
        ReleaseCues(el, elem::kSetupCueExternal, mask);
        break;
    case kPageMDGP:
        Set(el, elem::kSetupGPICalibration, 0, param::kSetupGPICalibration::kGPICalibOn, 0, mask);
        break;
    case kPageMDRM: {
        const uint32_t n = Channels(el, elem::kSetupRemote);
        for (uint32_t r = 0; r < n; ++r)
            ClearRemoteLearn(el, r, mask);
        break;
    }
    default:
        break;
    }
    if (entering == kPageGEQP)
        MarkDirty(el, elem::kBackupKeySelect, 0, pk::kKeySelectEncMode, mask);
    return true;
}

// While preview is on, the undo information is also written to the current data, inside a
// ForceCurrentScope that lasts until the end of its block. Without preview there is nothing extra
// to do.
bool BackupLibraryProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupLibrary;
    if (Ks(el, pk::kKeySelectPreview) != 1)
        return true;
    const uint32_t k = rec->param;
    if (k == p::kLibUndoStatus) {
        // The undo status is a set of bits, so the new bits are merged with the current ones
        // instead of replacing them: current 4 and new 1 give 5.
        const int32_t current = GetCurrent(el, rec->element, rec->channel, k);
        ForceCurrentScope force(el);
        Set(el, rec->element, rec->channel, k, rec->value | current, mask);
    } else if (k == p::kLibStoreUndoNum || (k >= p::kLibClearUndoNum && k <= p::kLibEditUndoNum)) {
        ForceCurrentScope force(el);
        Set(el, rec->element, rec->channel, k, rec->value, mask);
    }
    return true;
}

// As with the library's undo data, indicator channels 2 to 9 are written through to the current
// data during preview; other channels are left alone.
bool BackupIndicatorProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (Ks(el, pk::kKeySelectPreview) == 1 && rec->channel >= 2 && rec->channel <= 9) {
        ForceCurrentScope force(el);
        Set(el, rec->element, rec->channel, rec->param, rec->value, mask);
    }
    return true;
}

namespace {

// The element of the current user level's store; 0 when the level keeps none (the guest's only with its key).
uint32_t LevelStore(CElement** el, uint32_t adminStore, uint32_t guestStore) {
    // Level 0 uses the administrator's store and level 1 the guest's. Callers test the result
    // against 0 and skip the copy, so 0 must not be a real store element.
    const int32_t level = Get(el, elem::kUK_UserLevel, 0, param::kUK_UserLevel::kUserLevel);
    if (level == 0)
        return adminStore;
    if (level == 1 && Get(el, elem::kUK_UserSetup_Load, 0, param::kUK_UserSetup_Load::kGuestKey) == 1)
        return guestStore;
    return 0;
}

// The size is taken from the target, so the source needs at least as many channels and parameters.
void CopyElement(CElement** el, uint32_t from, uint32_t to, uint32_t mask) {
    const uint32_t n = Channels(el, to), params = Params(el, to);
    for (uint32_t ch = 0; ch < n; ++ch)
        for (uint32_t k = 0; k < params; ++k)
            Set(el, to, ch, k, Get(el, from, ch, k), mask);
}

// Uses the lower limit of each parameter, which need not be 0.
void ResetKeyParams(CElement** el, uint32_t element, uint32_t ch, uint32_t mask) {
    namespace p = param::kSetupUserDefine;
    for (uint32_t k : {p::kUdefParam1, p::kUdefParam2})
        Set(el, element, ch, k, Min(el, element, ch, k), mask);
}

} // namespace

// Applies the side effects of a preference and then saves it in the current user level's store,
// from which UserLevelProc loads it again. Switching kMeterLayerFollows on copies the mix layer to
// the meter layer immediately; switching it off leaves the meter layer alone.
bool PreferenceProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->channel == consolepref::kMeterLayerFollows && rec->value == 1)
        SetKs(el, pk::kKeySelectMeterLayer, Ks(el, pk::kKeySelectMixLayer), mask);
    if (rec->channel == consolepref::kMeterFastFall)
        Set(el, elem::kSetupMeterSetup, 0, param::kSetupMeterSetup::kMeterSetupFastFall, rec->value, mask);
    if (uint32_t store = LevelStore(el, elem::kBackupPreferenceAdmin, elem::kBackupPreferenceGuest))
        Set(el, store, rec->channel, rec->param, rec->value, mask);
    return true;
}

bool PreferenceByteProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->channel == consolepref::kMeterLayerMode) {
        const int32_t in = Ks(el, pk::kKeySelectInLayer), st = Ks(el, pk::kKeySelectStLayer);
        // Mode 1 gives the left meter the input layer and the right meter the stereo one; mode 2
        // shows the opposite layer on both sides. With layers 0 and 1, mode 1 gives left 0 and
        // right 1, mode 2 left 1 and right 0. Other modes copy the left side to the right.
        if (rec->value == 1) {
            SetKs(el, pk::kKeySelectLeftMeterLayer, in, mask);
            SetKs(el, pk::kKeySelectRightMeterLayer, st, mask);
        } else if (rec->value == 2) {
            SetKs(el, pk::kKeySelectLeftMeterLayer, in ^ 1, mask);
            SetKs(el, pk::kKeySelectRightMeterLayer, st ^ 1, mask);
        } else {
            SetKs(el, pk::kKeySelectRightMeterLayer, Ks(el, pk::kKeySelectLeftMeterLayer), mask);
        }
    }
    if (uint32_t store = LevelStore(el, elem::kBackupPreferenceByteAdmin, elem::kBackupPreferenceByteGuest))
        Set(el, store, rec->channel, rec->param, rec->value, mask);
    return true;
}

// Returns fast fall and peak hold to the preference and selection parameters that mirror them, the
// reverse of PreferenceProc and KeySelectProc.
bool SetupMeterProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupMeterSetup;
    if (rec->param == p::kMeterSetupFastFall)
        Set(el, elem::kSetupPreference, consolepref::kMeterFastFall, 0, rec->value, mask);
    else if (rec->param == p::kMeterSetupPeakHold)
        SetKs(el, pk::kKeySelectPeakHold, rec->value, mask);
    return true;
}

// Loads the preferences, preference bytes and user-defined keys of the new level into the live
// setup. The level comes from the record, not from the stored one. Level 1 without the guest key,
// and higher levels, keep the live values.
bool UserLevelProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const bool guestKey = Get(el, elem::kUK_UserSetup_Load, 0, param::kUK_UserSetup_Load::kGuestKey) == 1;
    if (rec->value == 0) {
        CopyElement(el, elem::kBackupPreferenceAdmin, elem::kSetupPreference, mask);
        CopyElement(el, elem::kBackupPreferenceByteAdmin, elem::kSetupPreferenceByte, mask);
        CopyElement(el, elem::kBackupUserDefineAdmin, elem::kSetupUserDefine, mask);
    } else if (rec->value == 1 && guestKey) {
        CopyElement(el, elem::kBackupPreferenceGuest, elem::kSetupPreference, mask);
        CopyElement(el, elem::kBackupPreferenceByteGuest, elem::kSetupPreferenceByte, mask);
        CopyElement(el, elem::kBackupUserDefineGuest, elem::kSetupUserDefine, mask);
    }
    return true;
}

// Saves the change in the level's store, and when a key gets a new function resets its two
// parameters in both places, since the old values belonged to the previous function. During a
// recall the reset is skipped so that recalled parameters survive.
bool SetupUserDefineProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    const uint32_t store = LevelStore(el, elem::kBackupUserDefineAdmin, elem::kBackupUserDefineGuest);
    if (store)
        Set(el, store, rec->channel, rec->param, rec->value, mask);
    if (rec->param == param::kSetupUserDefine::kUdefFunc && !Recalling(el)) {
        // Comes before the reset so that the lower limits are looked up after the new function has
        // been written.
        SetSelf(el, *rec, mask);
        ResetKeyParams(el, rec->element, rec->channel, mask);
        if (store)
            ResetKeyParams(el, store, rec->channel, mask);
    }
    return true;
}

// Applies the same reset to a store written directly; here there is no second copy to update.
bool BackupUserDefineProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param == param::kSetupUserDefine::kUdefFunc && !Recalling(el)) {
        SetSelf(el, *rec, mask);
        ResetKeyParams(el, rec->element, rec->channel, mask);
    }
    return true;
}

namespace {

// Channel 0 is "all"; 1 to 13 and 16 are single filters; from 18 mix pairs and from 34 matrix pairs.
bool PasteFilter(CElement** el, ElemParamRec* rec, uint32_t mask, bool mixPairs) {
    const uint32_t ch = rec->channel;
    auto single = [](uint32_t c) { return (c >= 1 && c <= 13) || c == 16; };
    // Choosing "all" clears the single filters, and choosing a single one clears "all". Switching
    // a filter off has no effect on the others, so it is possible to have none on.
    if (rec->value == 1) {
        if (ch == 0) {
            for (uint32_t c = 1; c <= 16; ++c)
                if (single(c))
                    Set(el, rec->element, c, rec->param, 0, mask);
        } else if (single(ch)) {
            Set(el, rec->element, 0, rec->param, 0, mask);
        }
    }
    // Filter 21 belongs to mix 3; if that mix is paired, its partner filter takes the same value.
    // The partner is found from the filter number itself, which works because the offsets 18 and
    // 34 are even and keep the sides of a pair aligned.
    if (mixPairs && ch >= 18 && ch <= 33 && PairOn(el, elem::kMixPair, ch - 18))
        Set(el, rec->element, Partner(ch), rec->param, rec->value, mask);
    if (ch >= 34 && ch <= 41 && PairOn(el, elem::kMatrixPair, ch - 34))
        Set(el, rec->element, Partner(ch), rec->param, rec->value, mask);
    return true;
}

// Recalling everything stands alone; any particular part clears "everything".
void NormaliseFocusMode(CElement** el, ElemParamRec* rec) {
    // Bit 0x400 may stand beside "everything", so it neither clears that bit nor is cleared by it.
    constexpr uint32_t kAll = 0x1, kKeep = 0x1 | 0x400;
    if (rec->param != param::kSceneFocusRecallIn::kFocusRecallMode)
        return;
    const uint32_t stored = static_cast<uint32_t>(Get(el, rec->element, rec->channel, rec->param));
    uint32_t v = static_cast<uint32_t>(rec->value);
    // Decides by the bits that are new compared with the stored mode. Stored 2 and requested 3
    // gives 1, as "everything" has just been added; stored 1 and requested 9 gives 8. If both
    // kinds are new, "everything" wins. The result goes back into the record, so the callers pass
    // on the corrected value.
    const uint32_t newly = v & ~stored;
    if (newly & kAll)
        v &= kKeep;
    else if (newly & ~kKeep)
        v &= ~kAll;
    rec->value = static_cast<int32_t>(v);
}

bool FocusIn(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The mode is corrected first so that the channels reached through the group receive the
    // corrected value too.
    NormaliseFocusMode(el, rec);
    SpreadToGroup(el, mask, rec, nullptr, nullptr, kChannelReferenceMap);
    return true;
}

bool FocusOut(CElement** el, ElemParamRec* rec, uint32_t mask) {
    NormaliseFocusMode(el, rec);
    // Picks the pair table that matches the element; outputs that are neither mixes nor matrices
    // use the stereo pair.
    uint32_t pair = elem::kStereoPair;
    if (rec->element == elem::kSceneFocusRecallMix || rec->element == elem::kSetupRecallSafeMix)
        pair = elem::kMixPair;
    else if (rec->element == elem::kSceneFocusRecallMatrix || rec->element == elem::kSetupRecallSafeMatrix)
        pair = elem::kMatrixPair;
    PartnerFollow(el, *rec, pair, mask, true);
    return true;
}

// The "all" switch and the single DCA switches exclude each other per channel. Switching one on
// clears the same channel of the other; switching it off leaves the other as it is.
bool ExclusiveDCA(CElement** el, ElemParamRec* rec, uint32_t mask, uint32_t other) {
    if (rec->param == 0 && rec->value != 0)
        Set(el, other, rec->channel, 0, 0, mask);
    return true;
}

} // namespace

// Inputs mirror both mix and matrix pairs, whereas PasteFilterOutProc mirrors matrix pairs alone.
bool PasteFilterInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return PasteFilter(el, rec, mask, true);
}
bool PasteFilterOutProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return PasteFilter(el, rec, mask, false);
}
bool RecallSafeInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return FocusIn(el, rec, mask);
}
bool SetupRecallSafeInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return FocusIn(el, rec, mask);
}
bool RecallSafeOutProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return FocusOut(el, rec, mask);
}
bool SetupRecallSafeOutProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return FocusOut(el, rec, mask);
}
// This and the three functions below form two exclusive couples, one for scene focus and one for
// recall safe; each passes its counterpart as the element to clear.
bool SceneFocusRecallDCAAllProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ExclusiveDCA(el, rec, mask, elem::kSceneFocusRecallDCA);
}
bool SceneFocusRecallDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ExclusiveDCA(el, rec, mask, elem::kSceneFocusRecallDCAAll);
}
bool SetupRecallSafeDCAAllProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ExclusiveDCA(el, rec, mask, elem::kSetupRecallSafeDCA);
}
bool SetupRecallSafeDCAProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    return ExclusiveDCA(el, rec, mask, elem::kSetupRecallSafeDCAAll);
}

// Turns the master's bit mask into the focus switches of the individual elements, touching just
// the rows whose bit changed. Zero means that no restriction is set and everything is recalled.
// The writes to the elements use a mask of 0 in place of the caller's, which this function does
// not take by name.
bool SceneFocusRecallMasterProc(CElement** el, ElemParamRec* rec, uint32_t) {
    namespace p = param::kSceneFocusRecallMaster;
    if (rec->param != p::kFocusRecallMode)
        return true;
    constexpr uint32_t kOutputs = 32, kOutputSends = 64, kEverything = 63;
    // 1025 is 0x401, the two bits that NormaliseFocusMode lets stand together.
    constexpr int32_t kModeWithSends = 1025, kModeAll = 1;
    uint32_t v = static_cast<uint32_t>(rec->value);
    // Output sends cannot be chosen without outputs: 64 alone becomes 0, while 96 stays. The
    // record is corrected before the comparison, so the cleaned value is kept even when nothing
    // else has to change.
    if ((v & kOutputSends) && !(v & kOutputs))
        v &= ~kOutputSends;
    rec->value = static_cast<int32_t>(v);
    const uint32_t stored = static_cast<uint32_t>(Get(el, rec->element, rec->channel, rec->param));
    if (v == stored)
        return true;
    // A stored zero stands for the six basic bits all being on. Going from 0 to 1 therefore
    // compares 1 with 63 and switches off the rows of bits 2 to 32, while the row of bit 1 needs
    // no write.
    const uint32_t e = stored != 0 ? stored : kEverything;
    auto setAll = [&](uint32_t element, uint32_t param, int32_t value) {
        const uint32_t n = Channels(el, element);
        for (uint32_t ch = 0; ch < n; ++ch)
            Set(el, element, ch, param, value, 0);
    };
    namespace pf = param::kSceneFocusRecallIn;
    if (v != 0) {
        for (const auto& row : kFocusMasterTbl) {
            if (((v ^ e) & row.bit) == 0)
                continue;
            const bool on = (v & row.bit) != 0;
            // Sends have no switch of their own here; their bit changes the recall mode of the
            // row's element instead.
            if (row.bit == kOutputSends)
                setAll(row.element, pf::kFocusRecallMode, on ? kModeWithSends : kModeAll);
            else
                setAll(row.element, pf::kFocusRecallOn, on ? 1 : 0);
            // Keeps the exclusion that ExclusiveDCA enforces for single changes: once the "all"
            // switches are on, the single ones go off.
            if (row.element == elem::kSceneFocusRecallDCAAll && on)
                setAll(elem::kSceneFocusRecallDCA, pf::kFocusRecallOn, 0);
        }
    } else {
        // With the mask cleared, each row is switched on again and the mode returns to
        // "everything" where the row has one. The single DCA switches are cleared last, so that
        // they do not stand beside the "all" switch.
        for (const auto& row : kFocusMasterTbl) {
            setAll(row.element, pf::kFocusRecallOn, 1);
            if (row.setsMode)
                setAll(row.element, pf::kFocusRecallMode, kModeAll);
        }
        setAll(elem::kSceneFocusRecallDCA, pf::kFocusRecallOn, 0);
    }
    return true;
}
