/*
 * Works out the lower or upper limit of a parameter whose range depends on other stored settings.
 * The table procedures share one signature: the record names the element, channel and parameter,
 * and wantMax picks which limit is returned. The governing setting is read through Own from the
 * record's own element and channel, or through Stored from another element, while the library
 * procedures ask a CLibraryBase object. Where no special limit applies, the result is either 0 or
 * rec->value unchanged, depending on the case. No procedure assigns to the record or keeps state
 * between calls, so a limit has to be asked for again once its governing setting changes.
 */
#include "MinMaxProcs.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "DefaultProcs.h"
#include "EffectLimits.h"
#include "MemIds.h"
#include "RuleAccess.h"

#include <array>

using namespace rules;

namespace {

// An entry of a table indexed by a stored value, or `fallback` outside it.
template <std::size_t N>
int32_t Lookup(const std::array<int32_t, N>& table, int32_t index, int32_t fallback) {
    // The index comes from stored data or a channel number, so both ends are tested before the
    // array is touched; -1 and N both give the fallback.
    return (index >= 0 && static_cast<std::size_t>(index) < N) ? table[static_cast<std::size_t>(index)]
                                                               : fallback;
}

// Reads a sibling parameter on the record's own element and channel, so each channel's limits
// follow that channel's settings and not those of channel 0.
int32_t Own(CElement** elements, const ElemParamRec* rec, uint32_t param) {
    return Stored(elements, rec->element, rec->channel, param);
}

constexpr int32_t kAllOnes = -1; // 0xFFFFFFFF in an unsigned 32-bit parameter

} // namespace

// The two limits are chosen separately and must stay paired: source 0 gives 0 to 4, source 3 gives
// 2 to 4, source 4 gives 1 to 1, and any other source gives 0 to 0.
int32_t CascadeInPortSelMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    const int32_t from = Own(elements, rec, param::kSetupDIOCascade::kDIOCascadeFrom);
    if (!wantMax)
        return from == 4 ? 1 : from == 3 ? 2 : 0;
    static constexpr std::array<int32_t, 5> kMaxByFrom = {4, 0, 0, 4, 1};
    return Lookup(kMaxByFrom, from, 0);
}

int32_t CascadeToMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    return Own(elements, rec, param::kSetupDIOCascade::kDIOCascadeOutSrcSel) == 0 ? 1 : 0;
}

// Shared by the four undo procedures, which differ only in the status bit they pass; the record's
// channel serves as the library kind. When the bit is clear the maximum falls back to the
// library's minimum, so the range shrinks to a single entry number.
int32_t UndoMinMaxProc(CElement** elements, uint16_t statusMask, uint32_t libraryKind, bool wantMax) {
    if (libraryKind >= kNumLibKinds)
        return 0;
    CLibraryBase* lib = Library(elements, libraryKind);
    if (lib == nullptr)
        return 0;
    if (wantMax && (lib->GetUndoStatus() & statusMask) != 0)
        return lib->GetLibNumMax();
    return lib->GetLibNumMin();
}

int32_t ClearUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    return UndoMinMaxProc(elements, kUndoStatusClear, rec->channel, wantMax);
}

int32_t EditUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    return UndoMinMaxProc(elements, kUndoStatusEdit, rec->channel, wantMax);
}

int32_t RecallUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    return UndoMinMaxProc(elements, kUndoStatusRecall, rec->channel, wantMax);
}

int32_t StoreUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    return UndoMinMaxProc(elements, kUndoStatusStore, rec->channel, wantMax);
}

// The wantMax argument is ignored, so both limits are equal and the parameter is pinned to one
// value: a fixed offset for the scene library, the static default for other kinds.
int32_t CompStartOffsetMinMaxProc(CElement** elements, ElemParamRec* rec, bool) {
    return rec->channel == kLibScene ? kSceneCompressStartOffset
                                     : StaticDefault(elements, rec->element, rec->param);
}

// Months and days both count from 0, so the table holds the last day's index and not the length of
// the month. For February 2024, month 1 gives 27 plus 1 for the leap year, which is 28, the 29th.
// The year must be the full one for the century rule to work.
int32_t LastDayOfMonth(uint32_t year, uint32_t month) {
    static constexpr std::array<int32_t, 12> kLastDay = {30, 27, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30};
    if (month >= kLastDay.size())
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kLastDay[month] + ((month == 1 && leap) ? 1 : 0);
}

int32_t DateTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    // Channels: year - 2000, month 0..11, day from 0, hour, minute, second.
    switch (rec->channel) {
    case 0:
        return 255;
    case 1:
        return 11;
    case 2: {
        // Year and month are channels 0 and 1 of the same parameter, so the day's limit follows
        // the date stored there; 2000 is added back because the stored year is an offset.
        const int32_t year = Stored(elements, rec->element, 0, rec->param);
        const int32_t month = Stored(elements, rec->element, 1, rec->param);
        if (month < 0 || month > 11)
            return rec->value;
        return LastDayOfMonth(static_cast<uint32_t>(year) + 2000, static_cast<uint32_t>(month));
    }
    case 3:
        return 23;
    case 4:
    case 5:
        return 59;
    default:
        return 0;
    }
}

// The dynamics type narrows only certain parameters: with type 6, release runs from 72 to 116.
// Pairs of type and parameter not listed keep rec->value.
int32_t DynaMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    namespace dp = param::kMixDynamics;
    // The mix constants are used below whichever dynamics element the record names, which works
    // only while the input element numbers these parameters the same way.
    static_assert(int(dp::kDynaRelease) == int(param::kInputDynamics1::kDynaDecay) &&
                      int(dp::kDynaThreshold) == int(param::kInputDynamics1::kDynaThreshold) &&
                      int(dp::kDynaType) == int(param::kInputDynamics1::kDynaType),
                  "dynamics elements share their parameter order");
    const int32_t type = Own(elements, rec, dp::kDynaType);
    if (wantMax) {
        if (rec->param == dp::kDynaRelease && type == 6)
            return 116;
        if (rec->param == dp::kDynaRatio && (type == 4 || type == 5))
            return 14;
        if (rec->param == dp::kDynaKnee && (type == 2 || type == 3 || type == 6))
            return 5;
        return rec->value;
    }
    if (rec->param == dp::kDynaRelease && type == 6)
        return 72;
    if (rec->param == dp::kDynaThreshold && type != 0)
        return -540;
    return rec->value;
}

int32_t DynaTypeMinMaxProc(CElement**, ElemParamRec*, bool wantMax) {
    return wantMax ? 3 : 0;
}

int32_t EffParamMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    const int32_t type = Stored(elements, elem::kEffect, rec->channel, param::kEffect::kEffectType);
    // For a parameter below the first effect parameter this unsigned subtraction wraps; the test
    // that follows rejects such a record before the index is used.
    const uint32_t index = rec->param - param::kEffect::kEffectParam1;
    if (type < 0 || static_cast<uint32_t>(type) >= kNumEffectTypes ||
        rec->param < param::kEffect::kEffectParam1 || index >= kNumEffectParams)
        return rec->value;
    return static_cast<int32_t>(EffectParamMaximum(static_cast<uint32_t>(type), index));
}

int32_t ExcludeMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    static constexpr std::array<uint32_t, 4> kTriggerElements = {
        elem::kSetupGPIOutput, elem::kSetupGPIOutput, elem::kSetupFaderStart, elem::kSetupUserDefine};
    if (rec->channel >= kTriggerElements.size())
        return 0;
    // The limit is the channel count itself, not the last index, so with a minimum of 0 there is
    // one more value than there are channels.
    return static_cast<int32_t>(ChannelCount(elements, kTriggerElements[rec->channel]));
}

int32_t FaderStartMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return rec->value;
    // The type decides both parameters. Type 1 allows 12 for either, while types 2 and 3 affect
    // only the first and leave the maximum of the other at 0.
    const int32_t type = Own(elements, rec, param::kSetupFaderStart::kFaderStartType);
    if (rec->param == param::kSetupFaderStart::kFaderStartParam1) {
        switch (type) {
        case 1:
            return 12;
        case 2:
            return rec->value;
        case 3:
            return 1;
        default:
            return 0;
        }
    }
    return type == 1 ? 12 : 0;
}

namespace {

struct Range {
    int32_t min;
    int32_t max;
};

// The format limits of a slot by the card in it; the word-clock master matters for some cards.
void SlotFormatLimits(CElement** elements, uint32_t slot, Range* in, Range* out) {
    const int32_t card = Stored(elements, elem::kBackupDIOSlot, slot, param::kBackupDIOSlot::kSlotCardID);
    // Only the low byte of the word-clock setting counts. From 9 upward, each slot owns eight
    // consecutive values: 9 to 16 belong to slot 0 and 17 to 24 to slot 1. The w >= 9 test keeps
    // the unsigned subtraction from wrapping.
    const uint32_t w = static_cast<uint32_t>(
                           Stored(elements, elem::kSetupDIOParam, 0, param::kSetupDIOParam::kDIOWcMaster)) &
                       0xffu;
    const bool masterHere = w >= 9 && (w - 9) / 8 == slot;
    switch (card) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 14:
    case 15:
        *in = {1, 2};
        *out = {1, 2};
        break;
    case 3:
        *in = {0, 2};
        *out = {2, 2};
        break;
    case 4:
    case 6:
        *in = {2, 2};
        *out = {0, 2};
        break;
    case 10:
        *in = {0, 0};
        *out = {0, 2};
        break;
    case 11:
        *in = {0, 2};
        *out = {0, 0};
        break;
    case 12:
    case 13:
    case 18:
        *in = {0, 1};
        *out = {0, 1};
        break;
    case 16:
    case 17:
        *in = masterHere ? Range{0, 2} : Range{1, 2};
        *out = {1, 2};
        break;
    case 19:
        *in = (w >= 9 && masterHere) ? Range{0, 1} : Range{1, 1};
        *out = *in;
        break;
    default: // 7, 8, 9 and 20 onward
        *in = {0, 2};
        *out = {0, 2};
        break;
    }
}

} // namespace

// Both directions are worked out together and one is discarded; the record's channel is the slot
// number.
int32_t FormInMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    Range in{}, out{};
    SlotFormatLimits(elements, rec->channel, &in, &out);
    return wantMax ? in.max : in.min;
}

int32_t FormOutMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    Range in{}, out{};
    SlotFormatLimits(elements, rec->channel, &in, &out);
    return wantMax ? out.max : out.min;
}

int32_t GPIInputMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return rec->value;
    // Indexed by the function stored for this input: function 1 allows up to 10, functions 3 to 5
    // up to 97, and a function outside the table gives 0.
    static constexpr std::array<int32_t, 12> kMaxByFunc = {0, 10, 1, 97, 97, 97, 5, 99, 99, 0, 0, 0};
    return Lookup(kMaxByFunc, Own(elements, rec, param::kSetupGPIInput::kGPIFunc), 0);
}

int32_t LibNumMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    // The channel is the library kind; its entry range is the library's own.
    if (rec->channel >= kNumLibKinds)
        return 0;
    CLibraryBase* lib = Library(elements, rec->channel);
    if (lib == nullptr)
        return 0;
    return wantMax ? lib->GetLibNumMax() : lib->GetLibNumMin();
}

int32_t LibVariantMinMaxProc(CElement**, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    static constexpr std::array<int32_t, 4> kMaxFromChannel4 = {2, 0, 2, 4};
    // Tested before the subtraction below, which would wrap for channels 0 to 3. Channel 7, for
    // example, reads index 3 and gives 4.
    if (rec->channel < 4)
        return 0;
    return Lookup(kMaxFromChannel4, static_cast<int32_t>(rec->channel - 4), 0);
}

int32_t LocTime422MinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    // With remote function 0 both limits stay at rec->value; the wider ranges apply only when
    // another function is selected.
    if (Stored(elements, elem::kSetupRemoteFunc, 0, param::kSetupRemoteFunc::kRemoteFunction) == 0)
        return rec->value;
    if (!wantMax)
        return 0;
    if (rec->param == param::kSetupLocTime422::kMachineLocTimeFrame)
        return 74;
    if (rec->param == param::kSetupLocTime422::kMachineLocTimeHour ||
        rec->param == param::kSetupLocTime422::kMachineLocTimeMin)
        return 99;
    return rec->value;
}

int32_t PrefByteMinMaxProc(CElement**, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return rec->value;
    static constexpr std::array<int32_t, 8> kMaxByChannel = {2, 2, 7, 2, 2, 2, 3, 1};
    // Here the fallback is rec->value and not 0, so channels from 8 upward keep their limit.
    return Lookup(kMaxByChannel, static_cast<int32_t>(rec->channel), rec->value);
}

int32_t PrefMinMaxProc(CElement**, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    // Channel 22 is held at 0, while the other channels are on/off values.
    return rec->channel == 22 ? 0 : 1;
}

// A channel can be chosen only while the library has a recall to undo. The limit is then the
// channel count of the element that the recall applied to, which for output and dynamics libraries
// depends on the stored variant.
int32_t RecallUndoChMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax || rec->channel >= kNumLibKinds)
        return 0;
    CLibraryBase* lib = Library(elements, rec->channel);
    if (lib == nullptr || (lib->GetUndoStatus() & kUndoStatusRecall) == 0)
        return 0;
    const int32_t variant =
        Stored(elements, elem::kBackupLibrary, rec->channel, param::kBackupLibrary::kLibRecallUndoVariant);
    // The variant is a position in the list, so the order of the faders matters. For dynamics,
    // variants 0 and 1 both count input faders and variant 4 counts stereo faders; a variant
    // outside the list gives 0.
    auto countByVariant = [&](std::initializer_list<uint32_t> faders) -> int32_t {
        if (variant < 0 || static_cast<std::size_t>(variant) >= faders.size())
            return 0;
        return static_cast<int32_t>(ChannelCount(elements, *(faders.begin() + variant)));
    };
    switch (rec->channel) {
    case kLibInputChannel:
    case kLibInputEQ:
        return static_cast<int32_t>(ChannelCount(elements, elem::kInputFader));
    case kLibOutputChannel:
    case kLibOutputEQ:
        return countByVariant({elem::kMixFader, elem::kMatrixFader, elem::kStereoFader});
    case kLibDynamics:
        return countByVariant(
            {elem::kInputFader, elem::kInputFader, elem::kMixFader, elem::kMatrixFader, elem::kStereoFader});
    case kLibGEQ:
        return static_cast<int32_t>(ChannelCount(elements, elem::kGEQ));
    case kLibEffect:
        return static_cast<int32_t>(ChannelCount(elements, elem::kEffect));
    default:
        return 0;
    }
}

int32_t RecallUndoVariantMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax || rec->channel >= kNumLibKinds)
        return 0;
    CLibraryBase* lib = Library(elements, rec->channel);
    if (lib == nullptr || (lib->GetUndoStatus() & kUndoStatusRecall) == 0)
        return 0;
    // These maxima are the last positions in the fader lists of RecallUndoChMinMaxProc, three for
    // output and five for dynamics, so the two procedures must change together.
    switch (rec->channel) {
    case kLibOutputChannel:
    case kLibOutputEQ:
        return 2;
    case kLibDynamics:
        return 4;
    default:
        return 0;
    }
}

int32_t TCEventTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    if (!wantMax)
        return 0;
    static constexpr std::array<int32_t, 6> kFramesByRate = {30, 30, 29, 29, 25, 24};
    const int32_t frames =
        Lookup(kFramesByRate, Own(elements, rec, param::kSetupTCEventParams::kTCEventFrameRate), 0);
    // Zero means the stored frame rate lies outside the table; stopping here keeps frames - 1 from
    // becoming -1 and setting every bit of the packed time.
    if (frames == 0)
        return rec->value;
    // One byte each: hours, minutes, seconds, frames.
    return (23 << 24) | (59 << 16) | (59 << 8) | (frames - 1);
}

// The range depends on a chain: the function limits parameter 1, and function and parameter 1
// together limit parameters 2 and 3. Changing an earlier one can therefore leave a later stored
// value outside its new range.
int32_t UserDefineMinMaxProc(CElement** elements, ElemParamRec* rec, bool wantMax) {
    namespace ud = param::kSetupUserDefine;
    const int32_t f = Own(elements, rec, ud::kUdefFunc);
    const int32_t p1 = Own(elements, rec, ud::kUdefParam1);
    // The one minimum above 0: with function 5 and parameter 1 at 2, parameter 2 runs from 1 to 8,
    // while parameter 3 still starts at 0.
    if (!wantMax)
        return (rec->param == ud::kUdefParam2 && f == 5 && p1 == 2) ? 1 : 0;
    if (rec->param == ud::kUdefParam1) {
        static constexpr std::array<int32_t, 23> kParam1MaxByFunc = {0, 4, 1, 1, 0, 4,  3, 4, 7, 0, 0, 1,
                                                                     1, 0, 7, 0, 0, 26, 9, 0, 1, 2, 1};
        return Lookup(kParam1MaxByFunc, f, rec->value);
    }
    if (rec->param != ud::kUdefParam2 && rec->param != ud::kUdefParam3)
        return rec->value;
    // Parameters 2 and 3 share these maxima. Function 1 gives 300 only when parameter 1 is 2, and
    // functions without a case here allow nothing but 0.
    switch (f) {
    case 1:
        return p1 == 2 ? 300 : 0;
    case 2:
        return p1 == 0 ? 1 : p1 == 1 ? kAllOnes : 0;
    case 3:
        return p1 == 1 ? kAllOnes : 0;
    case 5:
        return p1 == 1 ? kAllOnes : p1 == 2 ? 8 : 0;
    case 11:
        return p1 == 0 ? kAllOnes : 0;
    case 18: {
        static constexpr std::array<int32_t, 10> kMaxByParam1 = {0, 6, 0, 6, 5, 8, 1, 2, 2, 0};
        return p1 == 1 ? 7 : Lookup(kMaxByParam1, p1, 0);
    }
    case 20:
        return 1;
    default:
        return 0;
    }
}
