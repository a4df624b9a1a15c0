/*
 * Judges single parameter writes: each rule lets the record pass, rewrites its element, parameter
 * or value in place, or refuses it with a code. The rules keep no state of their own; they compare
 * the record with what the elements hold at that moment, so the order of writes matters, as when a
 * channel pair must be off before its dynamics pair can be. Rules built from others run them in
 * sequence and stop at the first refusal, and a later step sees the record as the earlier one left
 * it. Several rules relax or change while a library or memory recall is running.
 */
#include "ExceptionProcs.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "GEQGainStep.h"
#include "MemIds.h"
#include "MemResult.h"
#include "RuleAccess.h"

using namespace rules;

namespace {

// Pair switches and key elements hold their flag in parameter 0.
static_assert(param::kInputPair::kPair == 0 && param::kMixPair::kPair == 0 &&
                  param::kMatrixPair::kPair == 0 && param::kStereoPair::kPair == 0,
              "pair switches are parameter 0");

// The stereo elements' channels: the stereo bus's left and right, then the mono bus.
constexpr uint32_t kStereoLeft = 0;
constexpr uint32_t kStereoRight = 1;

// Reads parameter 0 of whichever pair element it is given, which the assertion above holds to be
// the switch. Only a stored 1 counts as paired.
bool Paired(CElement** elements, uint32_t pairElement, uint32_t channel) {
    return Stored(elements, pairElement, channel, 0) == 1;
}

// The caller may pass null when it does not need the entry number. Without a head amp library the
// answer is false and the number 0.
bool HeadAmpLibraryRecalling(CElement** elements, uint16_t* number) {
    CLibraryBase* lib = Library(elements, kLibHeadAmp);
    uint16_t n = 0;
    const bool recalling = lib && lib->GetLibRecalling(&n);
    if (number)
        *number = n;
    return recalling;
}

// A write that turns a channel's dynamics pair off while the channel pair is on.
int16_t CompPairRule(CElement** elements, const ElemParamRec* rec, uint32_t pairElement) {
    // Only switching off is restricted. The channel pair is read from the same channel as the
    // write, so it has to be released first.
    if (rec->value == 0 && Paired(elements, pairElement, rec->channel))
        return kMemNotAvailable;
    return kMemOk;
}

// The odd bus of a pair takes its sends from the even bus before it.
void SendToPairLeader(CElement** elements, ElemParamRec* rec, uint32_t pairElement) {
    // Parameters 0 to 2 come before the sends and belong to no bus; without this return the
    // subtraction below would wrap around.
    if (rec->param < 3)
        return;
    // Each bus owns three consecutive parameters from 3 on. Parameter 7 is bus 1, second field; if
    // bus 1 is paired it becomes 4, the same field of bus 0.
    const uint32_t bus = (rec->param - 3) / 3;
    if (bus % 2 == 1 && Paired(elements, pairElement, bus))
        rec->param -= 3;
}

// Channels below the limit pass on every console; from the limit on, the model decides.
int16_t ChannelsOnlyOnES(CElement** elements, const ElemParamRec* rec, uint32_t firstESChannel) {
    if (rec->channel >= firstESChannel && !IsK9RX48ES(elements))
        return kMemNotAvailable;
    return kMemOk;
}

// Never refuses: the unwanted bits are dropped and the rest of the value is written. The unsigned
// detour keeps the masking independent of the sign.
int16_t ClearBits(ElemParamRec* rec, uint32_t bits) {
    rec->value = static_cast<int32_t>(static_cast<uint32_t>(rec->value) & ~bits);
    return kMemOk;
}

int32_t UserLevel(CElement** elements) {
    return Stored(elements, elem::kUK_UserLevel, 0, param::kUK_UserLevel::kUserLevel);
}

} // namespace

// Acts only while the head amp library recalls an entry other than 0. A unit whose two port
// settings then disagree does not take the write; in any other situation the write passes.
int16_t WK370ExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    uint16_t number = 0;
    if (HeadAmpLibraryRecalling(elements, &number) && number != 0 &&
        Stored(elements, elem::kWK370Setup, rec->channel, param::kWK370Setup::kWK370Port) !=
            Stored(elements, elem::kSetupWK370, rec->channel, param::kSetupWK370::kWK370Port))
        return kMemSameParam;
    return kMemOk;
}

// The port test above comes first, so a gain it turns away is never rounded. Only units of type 2
// have the coarser gain grid; others take the value as it is.
int16_t WK370GainExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    const int16_t r = WK370ExceptionProc(elements, rec, mask);
    if (r != kMemOk)
        return r;
    if (Stored(elements, elem::kSetupWK370Type, rec->channel, param::kSetupWK370Type::kWK370Type) != 2)
        return kMemOk;
    constexpr int32_t kGainStep = 6;
    if (HeadAmpLibraryRecalling(elements, nullptr)) {
        // During a recall the value is rounded down here and accepted: 17 becomes 12, and anything
        // below 6, negative values included, becomes 0.
        rec->value = rec->value < kGainStep ? 0 : rec->value / kGainStep * kGainStep;
        return kMemOk;
    }
    return ParameterStepProc(elements, rec, kGainStep);
}

int16_t WK370HostIDExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return kMemOk;
}

// Sends a write for a backup fader to the live fader of the same kind, with channel, parameter and
// value unchanged. An element without a counterpart is refused, since there is nowhere to redirect
// it.
int16_t BackupFaderExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    switch (rec->element) {
    case elem::kBackupInputFader:
        rec->element = elem::kInputFader;
        return kMemOk;
    case elem::kBackupMixFader:
        rec->element = elem::kMixFader;
        return kMemOk;
    case elem::kBackupMatrixFader:
        rec->element = elem::kMatrixFader;
        return kMemOk;
    case elem::kBackupStereoFader:
        rec->element = elem::kStereoFader;
        return kMemOk;
    case elem::kBackupDCAFader:
        rec->element = elem::kDCAFader;
        return kMemOk;
    default:
        return kMemOutOfRange;
    }
}

// Redirects whatever element the record names, without the check that the fader rule makes, so it
// suits only elements laid out like the input pan.
int16_t BackupPanExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    rec->element = elem::kInputPan;
    return kMemOk;
}

// Zero is accepted before the element is even looked at, so a balance can be reset after its pair
// has been released. Any other value needs a partner.
int16_t BalanceExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    if (rec->value == 0)
        return kMemOk;
    uint32_t pairElement = 0;
    switch (rec->element) {
    case elem::kMixBalance:
        pairElement = elem::kMixPair;
        break;
    case elem::kMatrixBalance:
        pairElement = elem::kMatrixPair;
        break;
    case elem::kStereoBalance:
        // Left and right of the stereo bus are a pair on the console whatever the pair switch says:
        // images stored before the factory memory paired them hold 0 there, and nothing can pair them
        // again. The mono bus has no partner to balance against.
        return rec->channel == kStereoLeft || rec->channel == kStereoRight ? kMemOk : kMemOutOfRange;
    default:
        return kMemOutOfRange;
    }
    return Paired(elements, pairElement, rec->channel) ? kMemOk : kMemOutOfRange;
}

int16_t CueExceptionCommon(CElement** elements, ElemParamRec* rec, uint32_t faderElement,
                           uint32_t backupFaderElement) {
    if (Stored(elements, elem::kSetupCue, 0, param::kSetupCue::kFaderCueRelease) == 0)
        return kMemOk;
    // The live fader is preferred; the backup fader stands in when the live element is missing or
    // has no storage. If neither can be found, the cue write is allowed.
    CElement* fader = ElementAt(elements, faderElement);
    if (fader == nullptr || !fader->HasStorage())
        fader = ElementAt(elements, backupFaderElement);
    // Any position other than 0 counts as up.
    if (fader && fader->GetIndCurrentParam(rec->channel, 0) != 0)
        return kMemNotAvailable;
    return kMemOk;
}

int16_t CueDCAExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CueExceptionCommon(elements, rec, elem::kDCAFader, elem::kBackupDCAFader);
}

int16_t CueInputExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CueExceptionCommon(elements, rec, elem::kInputFader, elem::kBackupInputFader);
}

int16_t CueKeyInExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    // The last four channels of the element skip the step rule. The test for at least 4 channels
    // keeps the unsigned subtraction from wrapping, which would send every channel of a smaller
    // element through it.
    const uint32_t channels = ChannelCount(elements, rec->element);
    if (channels >= 4 && rec->channel < channels - 4)
        return FxReturnExceptionProc(elements, rec, mask);
    return kMemOk;
}

int16_t CueMatrixExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CueExceptionCommon(elements, rec, elem::kMatrixFader, elem::kBackupMatrixFader);
}

int16_t CueMixExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CueExceptionCommon(elements, rec, elem::kMixFader, elem::kBackupMixFader);
}

int16_t CueStereoExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CueExceptionCommon(elements, rec, elem::kStereoFader, elem::kBackupStereoFader);
}

int16_t DelayExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return ParameterStepProc(elements, rec, 2);
}

int16_t EffectTypeExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // The gaps matter: 42 and 49 are accepted between refused types. The upper bound of 67 matches
    // the effect maxima table, whose 68 types run from 0 to 67.
    const int32_t type = rec->value;
    // The surround types and three others are not available in this console's effect units.
    if ((type >= 43 && type <= 48) || type == 50 || type == 51 || (type >= 62 && type <= 64) || type > 67)
        return kMemEffectNotAvailable;
    // "HQ.PITCH" and "FREEZE" need a unit of their own: not in units 1 and 3.
    if ((type == 18 || type == 41) && (rec->channel == 1 || rec->channel == 3))
        return kMemEffectNotAvailable;
    return kMemOk;
}

int16_t FxReturnExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    // The parameter is recognised by its lower limit, read from channel 0 whichever channel is
    // written. Only minima of -540 and -720 get the step of 10, so changing such a limit also
    // switches this rule on or off.
    const int32_t min = CurrentMin(elements, rec->element, 0, rec->param);
    if (min == -540 || min == -720)
        return ParameterStepProc(elements, rec, 10);
    return kMemOk;
}

int16_t GEQAvailableExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return kMemNotAvailable;
}

// Open only while the rack holds mount type 2, the type GEQGainExceptionProc treats as the flex
// equaliser.
int16_t GEQFlexExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return Stored(elements, elem::kRackMount, rec->channel, param::kRackMount::kRackMountType) == 2
               ? kMemOk
               : kMemNotAvailable;
}

int16_t GEQGainExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    const int32_t mount = Stored(elements, elem::kRackMount, rec->channel, param::kRackMount::kRackMountType);
    // With no equaliser mounted a gain may still be set to 0, but to nothing else.
    if (mount != 1 && mount != 2)
        return rec->value == 0 ? kMemOk : kMemNotAvailable;
    if (mount == 2) {
        // The flex graphic equaliser has a limited number of bands per side.
        const uint32_t freeParam = rec->param < param::kGEQ::kGEQGainR1 ? param::kGEQ::kAvailableBandsL
                                                                        : param::kGEQ::kAvailableBandsR;
        // Only a band leaving 0 needs a free one. A band already in use can still be changed, or
        // returned to 0, when the count for its side is exhausted.
        if (Stored(elements, elem::kGEQ, rec->channel, freeParam) == 0 && rec->value != 0 &&
            StoredAt(elements, *rec) == 0)
            return kMemNotAvailable;
    }
    return ParameterStepProc(elements, rec, geq::kGainStep);
}

// The value is a unit number plus one, with 0 for no link. For channel 4, value 6 gives 5 / 2 = 2,
// equal to 4 / 2, and passes; value 7 gives 3 and is refused. A negative value turns into a huge
// unsigned number and is refused too.
int16_t GEQLinkExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    if (rec->value == 0)
        return kMemOk;
    // A unit links only with the other unit of its pair.
    return static_cast<uint32_t>(rec->value - 1) / 2 == rec->channel / 2 ? kMemOk : kMemOutOfRange;
}

int16_t GPICalibSelExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return Stored(elements, elem::kSetupGPICalibration, rec->channel,
                  param::kSetupGPICalibration::kGPICalibOn) == 1
               ? kMemNotAvailable
               : kMemOk;
}

int16_t GainExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return ParameterStepProc(elements, rec, 5);
}

int16_t GroupID_InputExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    // Each pair of the last eight inputs keeps its own group, 27 to 30.
    if (rec->channel >= 48 && rec->value == 0 &&
        StoredAt(elements, *rec) == static_cast<int32_t>((rec->channel - 48) / 2 + 27))
        return kMemSameParam;
    return kMemOk;
}

int16_t InhibitExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return kMemNotAvailable;
}

int16_t InputCompPairExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    // The step rule runs first, so the pair rule judges the value it leaves behind.
    const int16_t r = FxReturnExceptionProc(elements, rec, mask);
    if (r != kMemOk)
        return r;
    return CompPairRule(elements, rec, elem::kInputPair);
}

int16_t InputHAExceptionProc(CElement** elements, ElemParamRec*, uint32_t) {
    return IsK9RX48ES(elements) ? kMemOk : kMemNotAvailable;
}

// Channels 0 to 47 may be paired and released freely.
int16_t InputPairExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // The stereo returns are always paired.
    return (rec->channel >= 48 && rec->value == 0) ? kMemOutOfRange : kMemOk;
}

int16_t MIDIMessageExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    return (rec->value == 256 || rec->value == 257) ? kMemOutOfRange : kMemOk;
}

int16_t MatrixCompPairExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CompPairRule(elements, rec, elem::kMatrixPair);
}

int16_t MatrixSendExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    SendToPairLeader(elements, rec, elem::kMatrixPair);
    return kMemOk;
}

int16_t MixCompPairExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CompPairRule(elements, rec, elem::kMixPair);
}

int16_t MixSendExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    if (rec->param >= 3) {
        // Parameter 8 is mix 1, field 2, so on a type 2 bus it takes only 823. The On field stays
        // free.
        const uint32_t mix = (rec->param - 3) / 3;
        // A mix of bus type 2 takes its sends at unity and centre only.
        if (Stored(elements, elem::kMixBusType, mix, param::kMixBusType::kBusType) == 2) {
            const uint32_t field = (rec->param - 3) % 3; // 0 On, 1 Pos, 2 Level
            if (field == 2 && rec->value != kFaderUnity)
                return kMemOutOfRange;
            if (field == 1 && rec->value != 0)
                return kMemOutOfRange;
        }
    }
    // The redirect comes last, so the bus type above is that of the bus the write named, not of
    // the even bus that receives it.
    SendToPairLeader(elements, rec, elem::kMixPair);
    return kMemOk;
}

// A paired mix has no pan of its own to set; its position is governed by BalanceExceptionProc
// instead.
int16_t MixToStereoPanExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return Paired(elements, elem::kMixPair, rec->channel) ? kMemNotAvailable : kMemOk;
}

int16_t MonitorDefineExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    constexpr uint32_t kMaxAssigned = 8;
    // Only a write of 1 uses up a place, so clearing an assignment is always possible.
    if (rec->value != 1)
        return kMemOk;
    uint32_t assigned = 0;
    const uint32_t channels = ChannelCount(elements, rec->element);
    // Counts the channels that hold 1 in this same parameter, so each parameter has its own limit
    // of eight: with seven set the write passes, with eight it is refused.
    for (uint32_t ch = 0; ch < channels; ++ch)
        if (Stored(elements, rec->element, ch, rec->param) == 1)
            ++assigned;
    return assigned >= kMaxAssigned ? kMemNotAvailable : kMemOk;
}

int16_t Mul10ExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return ParameterStepProc(elements, rec, 10);
}

int16_t OutEQExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // The link numbers are split between the elements: the matrix may use 0 or values from 7 on,
    // every other element using this rule only values up to 6.
    if (rec->element == elem::kMatrixEQLink)
        return (rec->value >= 1 && rec->value <= 6) ? kMemOutOfRange : kMemOk;
    return rec->value > 6 ? kMemOutOfRange : kMemOk;
}

// Channels 0 to 65 exist on every console; those from 66 on need the ES model.
int16_t ChTable33ExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return ChannelsOnlyOnES(elements, rec, 66);
}

int16_t ChTable48ExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return ChannelsOnlyOnES(elements, rec, 16);
}

int16_t OutPortAttLevelExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    return ChTable33ExceptionProc(elements, rec, mask);
}

int16_t OutRackSrcExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    return (rec->value >= 28 && rec->value <= 78) ? kMemOutOfRange : kMemOk;
}

int16_t OutTrimLevelExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    return ChTable33ExceptionProc(elements, rec, mask);
}

int16_t PanModeExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // Each channel has exactly one permitted mode, 0 below channel 48 and 3 from there on, so this
    // rule in effect fixes the pan mode.
    const int32_t only = rec->channel < 48 ? 0 : 3;
    return rec->value == only ? kMemOk : kMemOutOfRange;
}

int16_t PasteFilterExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    const uint32_t ch = rec->channel;
    // These channels can only be written with 0; the others take any value.
    const bool fixed = ch == 3 || ch == 10 || ch == 11 || ch == 16 || (ch >= 18 && ch <= 33);
    return (fixed && rec->value != 0) ? kMemOutOfRange : kMemOk;
}

int16_t PatchInInsertExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    // An insert return cannot come from an input port.
    const int32_t lastInput = IsK9RX48ES(elements) ? 48 : 56;
    return (rec->value >= 1 && rec->value <= lastInput) ? kMemOutOfRange : kMemOk;
}

int16_t PreviewExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return kMemNotAvailable;
}

int16_t RackMountExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // Mount type 3 is kept out of the first four racks, channels 0 to 3.
    return (rec->channel < 4 && rec->value == 3) ? kMemNotAvailable : kMemOk;
}

int16_t RecallSafeInExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // Bits 10 and 17 are removed, so 0x20401 is written as 1.
    return ClearBits(rec, 0x20400);
}

int16_t RecallSafeMixExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    return ClearBits(rec, 0x128C8);
}

int16_t RecallSafeMtxExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // The same bits as for a mix, plus 8 and 9.
    return ClearBits(rec, 0x12BC8);
}

int16_t RecallSafeStExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    return ClearBits(rec, 0x10CC8);
}

int16_t SetupWK370ExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    // Writing 0 gives up the port and cannot clash. A recall skips the test because a port moving
    // between units would otherwise be refused whenever its old holder had not been rewritten yet.
    if (MemoryRecalling(elements) || rec->value == 0)
        return kMemOk;
    // Two head-amp units cannot share a port.
    constexpr uint32_t kUnits = 6;
    for (uint32_t ch = 0; ch < kUnits; ++ch)
        if (Stored(elements, rec->element, ch, rec->param) == rec->value)
            return kMemNotAvailable;
    return kMemOk;
}

int16_t SetupOmniDelayExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    // Only the delay time has a step. The other parameters go straight to the channel test, which
    // applies to them all.
    if (rec->element == elem::kSetupOmniDelay && rec->param == param::kSetupOmniDelay::kDelayTime) {
        const int16_t r = ParameterStepProc(elements, rec, 2);
        if (r != kMemOk)
            return r;
    }
    return ChTable48ExceptionProc(elements, rec, mask);
}

int16_t SetupOmniOutPhaseExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t mask) {
    return ChTable48ExceptionProc(elements, rec, mask);
}

int16_t StInExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // The stereo returns have no insert and no direct out.
    return rec->channel >= 48 ? kMemNotAvailable : kMemOk;
}

int16_t StereoCompPairExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    return CompPairRule(elements, rec, elem::kStereoPair);
}

int16_t SurrBusAssignExceptionProc(CElement**, ElemParamRec* rec, uint32_t) {
    // Highest channel that the chosen format uses, counted from 0: 3 means four channels, 6 means
    // seven. Parameters for no such format pass unchecked.
    uint32_t lastChannel = 0;
    switch (rec->param) {
    case param::kSetupSurrBusAssign::kSurr31BusAssign:
        lastChannel = 3;
        break;
    case param::kSetupSurrBusAssign::kSurr51BusAssign:
        lastChannel = 5;
        break;
    case param::kSetupSurrBusAssign::kSurr61BusAssign:
        lastChannel = 6;
        break;
    default:
        return kMemOk;
    }
    return rec->channel > lastChannel ? kMemOutOfRange : kMemOk;
}

int16_t TimeCodeExceptionProc(CElement** elements, ElemParamRec* rec, uint32_t) {
    static constexpr int32_t kFramesByRate[] = {30, 30, 29, 29, 25, 24};
    const int32_t rate = Stored(elements, elem::kSetupTCEventParams, rec->channel,
                                param::kSetupTCEventParams::kTCEventFrameRate);
    // Must precede the lookup, since the stored rate indexes the array directly. An unknown rate
    // leaves the time code unchanged.
    if (rate < 0 || rate >= static_cast<int32_t>(sizeof(kFramesByRate) / sizeof(kFramesByRate[0])))
        return kMemOk;
    const int32_t frames = kFramesByRate[rate];
    const uint32_t v = static_cast<uint32_t>(rec->value);
    // The frame count is the low byte of the packed value. At rate 5, with 24 frames, 0x0102031C
    // has frame 28 and becomes 0x01020317, frame 23; the upper bytes are kept.
    if (static_cast<int32_t>(v & 0xffu) > frames)
        rec->value = static_cast<int32_t>((v & ~0xffu) | static_cast<uint32_t>(frames - 1));
    return kMemOk;
}

int16_t UK_CurrentExceptionProc(CElement** elements, ElemParamRec*, uint32_t) {
    // Levels 1 and 2 may change these parameters only through a recall. An unknown level stays
    // locked even then.
    switch (UserLevel(elements)) {
    case 0:
    case 3:
        return kMemOk;
    case 1:
    case 2:
        return MemoryRecalling(elements) ? kMemOk : kMemParamLocked;
    default:
        return kMemParamLocked;
    }
}

int16_t UK_GuestExceptionProc(CElement** elements, ElemParamRec*, uint32_t) {
    // Stricter than the rule above for level 3, which needs a recall here, but a recall opens this
    // one at every level.
    if (UserLevel(elements) == 0 || MemoryRecalling(elements))
        return kMemOk;
    return kMemParamLocked;
}

// Locked at every user level, with no exemption for recalls.
int16_t UserNameExceptionProc(CElement**, ElemParamRec*, uint32_t) {
    return kMemParamLocked;
}
