// Deliver-mask adjustment for pairs, surround buses, head amps and output patches.
#include "DeliverMaskAdjust.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemCallback.h"
#include "RecallRuleOps.h"
#include "RecallSafe.h"
#include "SceneStoreRecallProcs.h"
#include "TSceneImageView.h"

#include <cstring>

using namespace recall;
namespace p = param;

// An alias of kRecallOutPatchSafeTable, not a copy. The code below relies on the row order: rows 0
// and 1 cover the input channels, the rows from 2 on the buses.
const OutPatchSafeJobTable (&gOutPatchSafeJobTable)[kOutPatchSafeJobRows] = kRecallOutPatchSafeTable;

// The elements whose parameters hold the source code of each output port. A code is 0 for no
// source, an input channel code, or otherwise a bus code.
const uint32_t kOutPortElements[kNumOutPortElements] = {elem::kPatchOutOmniOutSrc, elem::kPatchOutSlotOutSrc,
                                                        elem::kPatchOutRackSrc, elem::kPatchOutD2trSrc};

namespace {

// This scene number means that the values come from the record's image instead of a numbered
// scene.
constexpr uint16_t kBufferNumber = 0xFFFF;
constexpr uint32_t kNumInputs = 56;
constexpr uint32_t kNumConverterSlots = 6;
// Ports 57 to 104 are 48 inputs: six converter units of eight inputs each.
constexpr int32_t kFirstConverterPort = 57;
constexpr int32_t kLastConverterPort = 104;
// This mode bit protects a channel whichever specific bit is being asked for.
constexpr uint32_t kModeAll = 1;
constexpr uint32_t kHASafeBit = 0x800;
constexpr uint32_t kInsertSafeBit = 0x8000;
constexpr int32_t kPanModeKept = 3;
namespace S = p::kSetupRecallSafeIn;

// The packed parameters hold four 16-bit fields, from the lowest bits up: element, first
// parameter, last parameter and pair element. A pair element of 0 means that no link has to be on.
uint32_t ElementOf(PairProcessParams pp) {
    return uint32_t(pp & 0xFFFF);
}
uint32_t FirstOf(PairProcessParams pp) {
    return uint32_t((pp >> 16) & 0xFFFF);
}
uint32_t LastOf(PairProcessParams pp) {
    return uint32_t((pp >> 32) & 0xFFFF);
}
uint32_t PairOf(PairProcessParams pp) {
    return uint32_t((pp >> 48) & 0xFFFF);
}

bool IsInputCode(int32_t code) {
    return code >= kFirstInputSourceCode && code <= kLastInputSourceCode;
}

// The memory is reached through element 0; without that element the result is null, which callers
// must test.
CMixerMemory* MemoryOf(CElement** el) {
    CElement* e0 = El(el, 0);
    return e0 ? e0->GetMemory() : nullptr;
}

// One parameter's values for every channel, of the current memory or of the recalled scene.
// Columns of up to 64 values (every port element and the input patch) stay on the stack.
class TColumn {
public:
    // An element with more than 64 channels is cut to the first 64 here, while ReadRecalled
    // refuses it. After a failure the column is empty.
    bool ReadCurrent(CElement** el, uint32_t element, uint32_t param) {
        mCount = 0;
        CElement* e = El(el, element);
        if (e == nullptr || param >= e->GetNumParams())
            return false;
        mCount = e->GetNumChannels() < kMax ? e->GetNumChannels() : kMax;
        for (uint32_t c = 0; c < mCount; ++c)
            mValues[c] = e->GetIndParamCore(c, param);
        return true;
    }
    bool ReadRecalled(CElement** el, const LibParamRec* rec, uint32_t element, uint32_t param) {
        mCount = 0;
        CElement* e = El(el, element);
        if (e == nullptr || param >= e->GetNumParams() || e->GetNumChannels() > kMax)
            return false;
        const uint32_t n = e->GetNumChannels();
        const uint32_t length = e->GetIndParamBlockSize(param, n);
        // The length is checked before the read, because the column is copied into the fixed
        // buffer mRaw.
        if (length > sizeof(mRaw) || ReadRecalledColumn(el, rec, element, param, mRaw, length) != 0)
            return false;
        // The bytes per value follow from the block size: 64 bytes for 32 channels gives a width
        // of 2. Without channels the width is 0 and nothing is divided.
        const uint32_t width = n ? length / n : 0;
        for (uint32_t c = 0; c < n; ++c) {
            // One-byte values are taken as unsigned, while two-byte values are sign-extended, so
            // 0xFFFF becomes -1.
            if (width == 1) {
                mValues[c] = mRaw[c];
            } else if (width == 2) {
                uint16_t w = 0;
                std::memcpy(&w, mRaw + 2 * c, 2);
                mValues[c] = int16_t(w);
            } else if (width == 4) {
                std::memcpy(&mValues[c], mRaw + 4 * c, 4);
            } else {
                return false;
            }
        }
        // The count is set only after every value has been converted, so a failed read leaves an
        // empty column and no half-filled one.
        mCount = n;
        return true;
    }
    void Zero(uint32_t n) {
        mCount = n < kMax ? n : kMax;
        for (uint32_t c = 0; c < mCount; ++c)
            mValues[c] = 0;
    }
    // An index past the count reads as 0, the code for no source, so loops with a fixed limit may
    // run beyond a short or empty column.
    int32_t operator[](uint32_t c) const { return c < mCount ? mValues[c] : 0; }
    uint32_t size() const { return mCount; }

private:
    static constexpr uint32_t kMax = 64;
    int32_t mValues[kMax] = {};
    alignas(4) uint8_t mRaw[kMax * 4] = {};
    uint32_t mCount = 0;
};

// Reads the recalled scene's value of one parameter by pointing the scene elements at it.
int32_t RecalledValue(CElement** el, const LibParamRec* rec, uint32_t element, uint32_t ch, uint32_t param) {
    CMixerMemory* memory = MemoryOf(el);
    CElement* e = El(el, element);
    if (memory == nullptr || e == nullptr)
        return 0;
    // A buffer record without an image has nothing to show, so the current value is returned.
    if (rec->number == kBufferNumber) {
        if (rec->image == nullptr)
            return e->GetIndParamCore(ch, param);
        // The view is a named local so that it lives until the value has been read; a temporary
        // would be gone before the return statement.
        TSceneImageView view(*memory, rec->image, TSceneImageView::Flags{});
        return e->GetIndParamCore(ch, param);
    }
    // A scene that cannot be shown reads as the current one: nothing then differs.
    TSceneImageView view(*memory, rec->number, TSceneImageView::Flags{});
    return e->GetIndParamCore(ch, param);
}

// Whether channel `ch` of a row's safe element protects with `bit` (SEL key counted when asked).
bool ChannelSafe(CElement** el, uint32_t safeElement, uint32_t selElement, uint32_t ch, uint32_t bit,
                 bool sel) {
    // The SEL key protects on its own, whatever the recall-safe switch and mode say.
    if (sel && Get(el, selElement, ch, 0) != 0)
        return true;
    // Without the SEL key the switch must be exactly 1, and the mode must contain either the
    // requested bit or kModeAll.
    return Get(el, safeElement, ch, S::kRecallSafeOn) == 1 &&
           (uint32_t(Get(el, safeElement, ch, S::kRecallSafeMode)) & (bit | kModeAll)) != 0;
}

bool InRow(const OutPatchSafeJobTable& row, int32_t code) {
    return code >= row.firstCode && code <= row.lastCode;
}

bool CodeSafe(CElement** el, const OutPatchSafeJobTable& row, int32_t code, bool sel) {
    // The range test has to come first: a code below firstCode would wrap to a huge channel number
    // in the unsigned conversion.
    return InRow(row, code) && ChannelSafe(el, row.safeElement, row.selKeyElement,
                                           uint32_t(code - row.firstCode), row.modeBit, sel);
}

// Whether an input-channel source code belongs to a protected channel (SEL key included).
bool InputCodeSafe(CElement** el, int32_t code) {
    return CodeSafe(el, gOutPatchSafeJobTable[0], code, true) ||
           CodeSafe(el, gOutPatchSafeJobTable[1], code, true);
}

// Covers the rows after the two input rows and ignores the SEL keys, unlike InputCodeSafe.
bool BusCodeSafeNoSel(CElement** el, int32_t code) {
    for (uint32_t r = 2; r < kOutPatchSafeJobRows; ++r)
        if (CodeSafe(el, gOutPatchSafeJobTable[r], code, false))
            return true;
    return false;
}

// Protects parameters `first` to `last`, both included. A set mask bit means that the current
// value is kept; a clear one lets the recall deliver.
void SetBits(CElement** el, uint32_t e, uint32_t ch, uint32_t first, uint32_t last) {
    for (uint32_t q = first; q <= last; ++q)
        SetMask(el, e, ch, q, true);
}

// Each converter input has four parameters, spaced eight apart: input 2 uses 7, 15, 23 and 31.
// Over all eight inputs this covers parameters 5 to 36.
void SetConverterInputBits(CElement** el, uint32_t slot, uint32_t input) {
    for (uint32_t base : {5u, 13u, 21u, 29u})
        SetMask(el, elem::kWK370, slot, base + input, true);
}

// Marks the head amp behind an input port: the console's own (1-56, only from `firstOwn`) or an
// input of a mapped converter.
void MarkHeadAmp(CElement** el, int32_t port, int32_t firstOwn, const int32_t* slotOfUnit) {
    // Ports count from 1 and head amp channels from 0. Port 0 and ports above 104 match neither
    // branch and mark nothing.
    if (port >= firstOwn && port <= 56) {
        SetBits(el, elem::kInputHA, uint32_t(port - 1), 0, 3);
    } else if (port >= kFirstConverterPort && port <= kLastConverterPort) {
        // Port 75 gives (75 - 57) / 8 = 2 with remainder 2, so input 2 of the unit at index 2. A
        // unit that no slot is set to has -1 and is passed over.
        const int32_t unit = (port - kFirstConverterPort) / 8;
        if (unit < int32_t(kNumConverterSlots) && slotOfUnit[unit] >= 0)
            SetConverterInputBits(el, uint32_t(slotOfUnit[unit]), uint32_t((port - kFirstConverterPort) % 8));
    }
}

// ---- the pair lists ----

PairProcessParams PairParams(const TRecallPairRow& r) {
    return MakePairParams(r.element, r.first, r.last, r.pair);
}

void SetPairedDeliverMasks(CElement** el, uint32_t c, const TRecallPairRow* rows, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        SetPairedDeliverMask(el, c, PairParams(rows[i]));
}

// Settles the pan of channels c and c + 1 when only one of them has its pan mode protected, then
// passes the outcome on to the bus pans. Mode 3 is the special case: a pair must not end up with
// just one side entering or leaving it through the recall.
void InputPanPair(CElement** el, uint32_t c, uint32_t mask, LibParamRec* rec) {
    namespace P = p::kInputPan;
    const uint32_t pan = elem::kInputPan;
    bool panKept = false;
    if (Mask(el, pan, c, P::kPanMode) != Mask(el, pan, c + 1, P::kPanMode)) {
        // d is the side the recall would deliver, s the protected one.
        const uint32_t d = Mask(el, pan, c, P::kPanMode) ? c + 1 : c;
        const uint32_t s = d == c ? c + 1 : c;
        const int32_t recalled = RecalledValue(el, rec, pan, d, P::kPanMode);
        const int32_t current = Get(el, pan, d, P::kPanMode);
        if (recalled == current) {
            // d is in mode 3 before and after the recall, so mode and pan are kept on both sides.
            if (recalled == kPanModeKept) {
                for (uint32_t x : {c, c + 1}) {
                    SetMask(el, pan, x, P::kPanMode, true);
                    SetMask(el, pan, x, P::kChannelPan, true);
                }
                panKept = true;
            } else {
                // The mask stops the recall from writing s, so s is given d's mode directly.
                Rel(el, pan, s, P::kPanMode, recalled, mask);
            }
        } else if ((recalled == kPanModeKept) != (current == kPanModeKept)) {
            // Delivery would move d into or out of mode 3, so d is protected as well.
            SetMask(el, pan, d, P::kPanMode, true);
            SetMask(el, pan, d, P::kChannelPan, true);
        } else {
            // Neither value is mode 3 but they differ, for example 1 recalled over 2: the
            // protection of s is lifted and both sides take the recalled mode.
            SetMask(el, pan, s, P::kPanMode, false);
        }
    }
    // Follow pan: the bus pans of a channel follow its own pan's decision.
    const uint32_t toMix = elem::kInputToMix;
    const uint32_t follow = p::kInputToMix::kFollowPan;
    // The follow-pan switch as it will stand after the recall: the current value where it is
    // protected, otherwise the recalled one. Both sides are worked out first, since the next loop
    // also looks at the partner.
    int32_t effective[2];
    for (uint32_t k = 0; k < 2; ++k)
        effective[k] = Mask(el, toMix, c + k, follow) ? Get(el, toMix, c + k, follow)
                                                      : RecalledValue(el, rec, toMix, c + k, follow);
    for (uint32_t k = 0; k < 2; ++k) {
        // The bus pans are touched when the channel itself follows pan, or when both pans were
        // kept in mode 3 and the partner follows.
        if (!(effective[k] == 1 || (panKept && effective[1 - k] == 1)))
            continue;
        // The bit is copied in both directions, so this can also lift a protection of the bus
        // pans.
        const bool bit = Mask(el, pan, c + k, P::kChannelPan);
        for (uint32_t q = 0; q < Params(el, elem::kInputToMixPan); ++q)
            SetMask(el, elem::kInputToMixPan, c + k, q, bit);
    }
}

void SurroundBuses(CElement** el, LibParamRec* rec) {
    // The mode of the recalled scene counts, not the current one. A value outside 1 to 3 changes
    // nothing.
    const int32_t mode = RecalledValue(el, rec, elem::kSceneSurroundMode, 0, 0);
    if (mode < 1 || mode > 3)
        return;
    // Modes 1, 2 and 3 use 4, 6 and 8 buses, starting at bus 0 or 8. Mode 2 with the group setting
    // on clears the bits of buses 8 to 13, so their recalled bus types are delivered.
    const uint32_t first = Get(el, elem::kSetupSurrBusGroup, 0, 0) != 0 ? 8 : 0;
    for (uint32_t k = 0; k < uint32_t(2 * mode + 2); ++k)
        SetMask(el, elem::kMixBusType, first + k, 0, false);
}

} // namespace

// ---- building blocks ----

void SetPairedDeliverMask(CElement** el, uint32_t ch, PairProcessParams pp) {
    const uint32_t e = ElementOf(pp);
    const uint32_t pair = PairOf(pp);
    // A row with a pair element applies only while channel `ch` is linked in the current memory;
    // pair element 0 applies regardless.
    if (pair != 0 && Get(el, pair, ch, 0) == 0)
        return;
    // The row's range is cut to the parameters the element really has.
    for (uint32_t q = FirstOf(pp); q <= LastOf(pp) && q < Params(el, e); ++q)
        if (Mask(el, e, ch, q) != Mask(el, e, ch + 1, q)) {
            // Protection wins: if one side is kept, its partner is kept too.
            SetMask(el, e, ch, q, true);
            SetMask(el, e, ch + 1, q, true);
        }
}

// Does for two linked mixes what SetPairedDeliverMask does for two channels. Both sends lie in the
// same input channel, three parameters per mix, so the partner of parameter q is q + 3.
void SetInMixPairedDeliverMask(CElement** el, uint32_t mix, PairProcessParams pp) {
    if (Get(el, elem::kMixPair, mix, 0) == 0)
        return;
    const uint32_t e = elem::kInputToMix;
    for (uint32_t ch = 0; ch < kNumInputs && ch < Channels(el, e); ++ch)
        for (uint32_t q = FirstOf(pp); q <= LastOf(pp) && q + 3 < Params(el, e); ++q)
            if (Mask(el, e, ch, q) != Mask(el, e, ch, q + 3)) {
                SetMask(el, e, ch, q, true);
                SetMask(el, e, ch, q + 3, true);
            }
}

// Handles a link switch that only one side would have delivered. With equal masks both sides are
// treated alike and nothing has to be done.
void SetDynamicsGEQDeliverMask(CElement** el, uint32_t e, uint32_t param, uint32_t ch, uint32_t mask) {
    if (Mask(el, e, ch, param) == Mask(el, e, ch + 1, param))
        return;
    // The link is broken on both sides.
    for (uint32_t x : {ch, ch + 1}) {
        // The new 0 is also protected, so the recall cannot switch the link back on for one side.
        SetMask(el, e, x, param, true);
        Rel(el, e, x, param, 0, mask);
    }
}

void SetDelayAttDeliverMask(CElement** el, uint32_t e, uint32_t param, uint32_t ch, uint32_t mask,
                            LibParamRec* rec) {
    const bool a = Mask(el, e, ch, param);
    if (a == Mask(el, e, ch + 1, param))
        return;
    // Only the value of the kept side changes; both mask bits stay as they were.
    const uint32_t kept = a ? ch : ch + 1;
    const uint32_t delivered = a ? ch + 1 : ch;
    // A protected attenuator still follows its partner, so the pair stays equal.
    Rel(el, e, kept, param, RecalledValue(el, rec, e, delivered, param), mask);
}

// True only for a bus code whose channel is protected by its recall-safe settings. No source and
// input codes give false, and a SEL key does not count.
bool OutPatchIsSafed(CElement** el, int32_t code) {
    if (code == 0 || IsInputCode(code))
        return false;
    return BusCodeSafeNoSel(el, code);
}

// Protects the port only if `code` is an input channel that is protected, by SEL key or by mode.
// The result tells whether that happened; false leaves the mask untouched.
bool SetDeliverMaskIfSafedByInPatch(CElement** el, uint32_t element, uint32_t param, uint32_t port,
                                    int32_t code) {
    if (!IsInputCode(code) || !InputCodeSafe(el, code))
        return false;
    SetMask(el, element, port, param, true);
    return true;
}

// Tests the code against a single row, SEL key included, and protects the port on a match. The
// caller goes through the rows itself.
bool OutPatchSafeJob_Sub(uint32_t element, CElement** el, const OutPatchSafeJobTable& row, int32_t code,
                         uint32_t port, uint32_t param) {
    if (!CodeSafe(el, row, code, true))
        return false;
    SetMask(el, element, port, param, true);
    return true;
}

// ---- the output patch by source ----

void SetDeliverMaskOutPatchBySource(CElement** el, LibParamRec* rec, uint32_t inFlagElement,
                                    uint32_t outFlagElement, bool focus, uint32_t mask) {
    // Runs in two directions: with `focus` the bit is false and protection is lifted for the kinds
    // of source in focus; without it the bit is true and those kinds are protected.
    const bool in = Get(el, inFlagElement, 0, 0) != 0;
    const bool out = Get(el, outFlagElement, 0, 0) != 0;
    const bool bit = !focus;
    if (!in && !out)
        return;
    // With both kinds of source chosen the codes do not matter, and the whole output patch gets
    // the bit.
    if (in && out) {
        for (uint32_t e : kOutPortElements)
            for (uint32_t c = 0; c < Channels(el, e); ++c)
                for (uint32_t q = 0; q < Params(el, e); ++q)
                    SetMask(el, e, c, q, bit);
        return;
    }
    const bool safeOut = Get(el, elem::kSetupRecallSafeOutputPatch, 0, 0) != 0;
    const bool safeIn = Get(el, elem::kSetupRecallSafeInputPatch, 0, 0) == 1;
    for (uint32_t e : kOutPortElements) {
        for (uint32_t q = 0; q < Params(el, e); ++q) {
            TColumn stored, current;
            // If either column cannot be read, the mask of this parameter stays as it is.
            if (!stored.ReadRecalled(el, rec, e, q) || !current.ReadCurrent(el, e, q))
                continue;
            for (uint32_t port = 0; port < current.size(); ++port) {
                // pc is the code that decides first and qc the one on the other side: with focus
                // the stored code leads, for protection the current one.
                const int32_t pc = focus ? stored[port] : current[port];
                const int32_t qc = focus ? current[port] : stored[port];
                auto set = [&] { SetMask(el, e, port, q, bit); };
                // Settles a port that changes between a bus and an input when just one kind of
                // source is protected. A protected bus keeps the port, set to 0 first if neither
                // the port nor the input patch was protected. For any other bus, a port not yet
                // protected is set to 0 and then kept.
                auto busTest = [&](int32_t b) {
                    if (BusCodeSafeNoSel(el, b)) {
                        // The mask is tested before set(), which would make the test come out
                        // true.
                        if (!Mask(el, e, port, q) && !safeIn)
                            Rel(el, e, port, q, 0, mask);
                        set();
                    } else if (!Mask(el, e, port, q)) {
                        Rel(el, e, port, q, 0, mask);
                        set();
                    }
                };
                // Without a leading code the other one decides. If only the input patch is
                // protected and a scene brings an input code to an empty port, the port is
                // protected and stays empty.
                if (pc == 0) {
                    if ((in && IsInputCode(qc)) || (out && qc != 0 && !IsInputCode(qc)))
                        set();
                } else if (IsInputCode(pc)) {
                    if (qc != 0 && !IsInputCode(qc) && !in && !focus) {
                        if (!safeOut)
                            busTest(qc);
                    } else if (in) {
                        set();
                    }
                } else if (IsInputCode(qc)) {
                    // A bus code leads and an input code is on the other side, so the port changes
                    // kind. The output flag settles it at once; otherwise a protecting pass asks
                    // busTest and a focus pass lifts the protection.
                    if (out)
                        set();
                    else if (!focus && !safeOut)
                        busTest(pc);
                    else if (in && focus)
                        set();
                } else if (out) {
                    set();
                }
            }
        }
    }
}

// ---- head amps and inserts ----

void SetDeliverMaskHASafe(CElement** el, LibParamRec* rec) {
    // `current` is the input patch as it stands, `after` the patch the recall would leave. The two
    // are equal if the input patch is protected or out of focus. If the stored patch cannot be
    // read, `after` is all 0 and marks no head amp.
    TColumn current, after;
    current.ReadCurrent(el, elem::kPatchInInput, 0);
    if (Get(el, elem::kSetupRecallSafeInputPatch, 0, 0) == 1 ||
        Get(el, elem::kSceneFocusRecallInputPatch, 0, 0) == 0)
        after.ReadCurrent(el, elem::kPatchInInput, 0);
    else if (!after.ReadRecalled(el, rec, elem::kPatchInInput, 0))
        after.Zero(current.size());

    // Turns the setup around, from slot-to-unit to unit-to-slot: unit 3 in slot 0 gives
    // slotOfUnit[2] = 0. If two slots name the same unit, the later slot wins.
    int32_t slotOfUnit[kNumConverterSlots] = {-1, -1, -1, -1, -1, -1};
    for (uint32_t s = 0; s < kNumConverterSlots; ++s) {
        const int32_t u = Get(el, elem::kSetupWK370, s, p::kSetupWK370::kWK370Port);
        if (u > 0 && u <= int32_t(kNumConverterSlots))
            slotOfUnit[u - 1] = int32_t(s);
    }

    // Scene number 0 is not compared with the converter setup.
    if (rec->number != 0) {
        TColumn stored;
        if (stored.ReadRecalled(el, rec, elem::kWK370Setup, p::kWK370Setup::kWK370Port)) {
            bool differed = false;
            for (uint32_t s = 0; s < kNumConverterSlots; ++s)
                if (stored[s] != Get(el, elem::kSetupWK370, s, p::kSetupWK370::kWK370Port)) {
                    // Another unit in the slot: its settings are not the recalled unit's.
                    SetBits(el, elem::kWK370, s, 5, 36);
                    differed = true;
                }
            // The callback is raised at most once, however many slots differ.
            CMixerMemory* memory = MemoryOf(el);
            if (differed && memory && memory->GetCallbackEnable())
                memory->RaiseCallback(kCallbackExternalConverterDiffers, 0x100, 0, rec->number, 1);
        }
    }

    TSafeChSelectorStrip inputs(El(el, elem::kSetupRecallSafeIn), S::kRecallSafeOn,
                                El(el, elem::kBackupSelPressIn), 0, 0);
    for (uint32_t j = 0; j < kNumInputs && j < inputs.GetNumChannels(); ++j) {
        if (!inputs.IsSelected(j))
            continue;
        const bool sel = Get(el, elem::kBackupSelPressIn, j, 0) != 0;
        const uint32_t mode = uint32_t(Get(el, elem::kSetupRecallSafeIn, j, S::kRecallSafeMode));
        // Being selected is not enough: without the SEL key the mode must cover everything or head
        // amps in particular.
        if (!sel && !(mode & (kModeAll | kHASafeBit)))
            continue;
        SetMask(el, elem::kInputPhase, j, 0, true);
        // The head amp to keep is the one the channel will use: the current port if its patch is
        // protected, otherwise the port after the recall.
        const int32_t port = Mask(el, elem::kPatchInInput, j, 0) ? current[j] : after[j];
        MarkHeadAmp(el, port, 1, slotOfUnit);
    }

    // Each row names the insert patch, the SEL keys and the recall-safe element, in the order in
    // which row[0], row[1] and row[2] are used.
    static const uint32_t kInsertRows[][3] = {
        {elem::kPatchInInsertInput, elem::kBackupSelPressIn, elem::kSetupRecallSafeIn},
        {elem::kPatchInInsertMix, elem::kBackupSelPressMix, elem::kSetupRecallSafeMix},
        {elem::kPatchInInsertMatrix, elem::kBackupSelPressMatrix, elem::kSetupRecallSafeMatrix},
        {elem::kPatchInInsertStereo, elem::kBackupSelPressStereo, elem::kSetupRecallSafeStereo},
    };
    // The console's own head amps 49-56 feed inserts only on the K9RX-48ES.
    const int32_t firstOwn = IsES(el) ? 49 : 57;
    // With firstOwn at 57 the console's own ports never match in MarkHeadAmp, and only converter
    // inputs are marked.
    for (const auto& row : kInsertRows) {
        TColumn ports;
        if (!ports.ReadCurrent(el, row[0], 0))
            continue;
        TSafeChSelectorStrip strip(El(el, row[2]), S::kRecallSafeOn, El(el, row[1]), 0, 0);
        for (uint32_t k = 0; k < ports.size() && k < strip.GetNumChannels(); ++k) {
            // The current port is used below, so an insert counts only if its patch is protected
            // and will keep that port.
            if (!Mask(el, row[0], k, 0) || !strip.IsSelected(k))
                continue;
            const bool sel = Get(el, row[1], k, 0) != 0;
            const uint32_t mode = uint32_t(Get(el, row[2], k, S::kRecallSafeMode));
            if (!sel && !(mode & (kModeAll | kInsertSafeBit)))
                continue;
            MarkHeadAmp(el, ports[k], firstOwn, slotOfUnit);
        }
    }
}

// ---- output ports of protected channels ----

void OutPatchSafeJob(CElement** el, LibParamRec* rec) {
    const bool safeOut = Get(el, elem::kSetupRecallSafeOutputPatch, 0, 0) == 1;
    const bool safeIn = Get(el, elem::kSetupRecallSafeInputPatch, 0, 0) == 1;
    for (uint32_t e : kOutPortElements) {
        CElement* x = El(el, e);
        if (x == nullptr)
            continue;
        for (uint32_t q = 0; q < x->GetNumParams(); ++q) {
            TColumn current, stored;
            if (!current.ReadCurrent(el, e, q) || !stored.ReadRecalled(el, rec, e, q))
                continue;
            // Empties the port by writing 0 as its source. The column `current` is a snapshot and
            // still holds the old code afterwards.
            auto clear = [&](uint32_t port) { x->SetIndParamAndDirty(port, q, 0, kAllDirty, 0); };
            // With the output patch protected, one pass decides each port from its current and
            // stored codes; the table rows are not walked one by one.
            if (safeOut) {
                for (uint32_t port = 0; port < current.size(); ++port) {
                    const int32_t c = current[port], s = stored[port];
                    // The mask is read before the lines below can set it.
                    const bool k = Mask(el, e, port, q);
                    bool inKept = safeIn;
                    if (IsInputCode(c)) {
                        if (InputCodeSafe(el, c)) {
                            SetMask(el, e, port, q, true);
                            inKept = true;
                        }
                    } else if (c != 0) {
                        // A port fed by a bus keeps its source; one fed by an input is kept only
                        // if that input channel is protected.
                        SetMask(el, e, port, q, true);
                    }
                    // Also protects the port if the scene would bring in a protected input, or
                    // would replace an existing source with a bus.
                    if ((IsInputCode(s) && InputCodeSafe(el, s)) || (!IsInputCode(s) && c != 0 && s != 0)) {
                        SetMask(el, e, port, q, true);
                        // The port is now closed to the recall, but its current input has no claim
                        // to stay either, so it is emptied. An unprotected input under a stored
                        // bus code ends at 0.
                        if (!inKept && IsInputCode(c) && !k)
                            clear(port);
                    }
                }
                continue;
            }
            // Counts, for this parameter, the ports that kept each code because its channel is
            // protected.
            uint8_t counters[kMaxOutPatchNumber + 1] = {};
            for (const OutPatchSafeJobTable& row : gOutPatchSafeJobTable) {
                for (uint32_t port = 0; port < current.size(); ++port) {
                    const int32_t c = current[port], s = stored[port];
                    // Read before the two calls below, which may set this very bit.
                    const bool k = Mask(el, e, port, q);
                    // Both results are stored first, so both calls run in full and neither is
                    // skipped by a shortened test.
                    const bool a = OutPatchSafeJob_Sub(e, el, row, c, port, q);
                    const bool b = OutPatchSafeJob_Sub(e, el, row, s, port, q);
                    const bool counted = c >= 0 && c <= kMaxOutPatchNumber && counters[c] != 0;
                    // A protected channel must not gain the port through the recall, so the port
                    // is emptied. Exceptions are a port that was already protected, an input
                    // source while the input patch is protected, and a code that was already
                    // counted.
                    if (b && !k && (!IsInputCode(c) || !safeIn) && !counted)
                        clear(port);
                    // Comes after the clearing and writes the old code back, so a port whose
                    // current channel is protected ends with its own source, even if an earlier
                    // row emptied it.
                    if (a) {
                        x->SetIndParamAndDirty(port, q, c, kAllDirty, 0);
                        // Stops at 255, because a counter that wrapped to 0 would look like a code
                        // never kept.
                        if (c > 0 && c <= kMaxOutPatchNumber && counters[c] < 0xFF)
                            ++counters[c];
                    }
                }
            }
        }
    }
}

// ---- the whole adjustment ----

void AdjustDeliverMask(CElement** el, uint32_t mask, LibParamRec* rec) {
    // Nothing is done without elements or a record. `mask` is only handed on for writing values;
    // it is not the deliver mask that the steps below change.
    if (el == nullptr || rec == nullptr)
        return;
    // c is the even channel of each pair and c + 1 its partner, so 56 inputs make 28 passes.
    for (uint32_t c = 0; c + 1 < kNumInputs; c += 2) {
        InputPanPair(el, c, mask, rec);
        SetPairedDeliverMasks(el, c, kRecallInputPairs, kRecallInputPairCount);
        SetDynamicsGEQDeliverMask(el, elem::kInputDyna1Pair, 0, c, mask);
        SetDynamicsGEQDeliverMask(el, elem::kInputDyna2Pair, 0, c, mask);
        SetDelayAttDeliverMask(el, elem::kInputAttenuator, 0, c, mask, rec);
    }
    for (uint32_t c = 0; c < 16; c += 2) {
        SetPairedDeliverMasks(el, c, kRecallMixPairs, kRecallMixPairCount);
        const uint32_t m = c / 2;
        // The range covers the even mix's three send parameters: for c = 4, m = 2 and the range is
        // 15 to 17, with partners 18 to 20.
        SetInMixPairedDeliverMask(el, c,
                                  MakePairParams(elem::kInputToMix, 6 * m + 3, 6 * m + 5, elem::kMixPair));
        SetDynamicsGEQDeliverMask(el, elem::kMixDynaPair, 0, c, mask);
    }
    // Runs after the mix pairs, so a bus type protected by them is released again for the surround
    // buses.
    SurroundBuses(el, rec);
    for (uint32_t c = 0; c < 8; c += 2) {
        SetPairedDeliverMasks(el, c, kRecallMatrixPairs, kRecallMatrixPairCount);
        SetDynamicsGEQDeliverMask(el, elem::kMatrixDynaPair, 0, c, mask);
    }
    SetPairedDeliverMasks(el, 0, kRecallStereoPairs, kRecallStereoPairCount);
    SetDynamicsGEQDeliverMask(el, elem::kStereoDynaPair, 0, 0, mask);
    // The racks are linked as 0 and 1, 2 and 3, 4 and 5, 6 and 7.
    for (uint32_t rack : {0u, 2u, 4u, 6u})
        SetDynamicsGEQDeliverMask(el, elem::kGEQ, p::kGEQ::kGEQLink, rack, mask);
    // The focus pass lifts protection and the recall-safe pass then sets it, so protection wins.
    // The reverse order would let focus undo it.
    SetDeliverMaskOutPatchBySource(el, rec, elem::kSceneFocusRecallInputPatch,
                                   elem::kSceneFocusRecallOutputPatch, true, mask);
    SetDeliverMaskOutPatchBySource(el, rec, elem::kSetupRecallSafeInputPatch,
                                   elem::kSetupRecallSafeOutputPatch, false, mask);
    SetDeliverMaskHASafe(el, rec);
    // Comes last because it reads the port masks left by both passes above to tell which ports
    // were already protected.
    OutPatchSafeJob(el, rec);
}
