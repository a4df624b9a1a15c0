/*
 * Turns a port, given by model, type and zero-based index, into the set of addresses and numbers a
 * strip needs to show it. The main work is offset arithmetic, because each parameter family lays
 * the ports out in its own order. Two further lookups start from the patch source instead: one
 * finds a monitor output's delay, which replaces the port's own, and the other finds where the
 * source's short name is stored. The functions keep no state, and each reports failure through its
 * return value or the valid flag.
 */
#include "OutputPortBinding.h"

namespace NSOutputPort {

namespace {

constexpr int kEsPorts = 24;
constexpr int kOmniPortsEs = 8;
constexpr int kOmniPorts = 16;
constexpr int kSlotPorts = 16;
constexpr int k2trPorts = 2;
// Channels of the attenuation parameter: the upper ES ports and the stage-box model's OMNI ports
// lie after the 2TR outputs.
constexpr int kEsUpperAttOffset = 50;
constexpr int kOmniEsAttOffset = 74;
constexpr int kSlotAttBase = 16;
constexpr int k2trAttBase = 64;
// Values of the output-port display table.
constexpr int kSlotNameBase = 33;
constexpr int k2trNameBase = 97;
// Numbers of the patch confirmation.
constexpr int kSlotConfirm = 16;
constexpr int kSlotConfirmEs = 32;
constexpr int k2trConfirm = 80;
constexpr int k2trConfirmEs = 96;

// Writes the channel into the address as two hex digits and keeps the number beside it, so channel
// 26 gives an address starting with "1a" and channel 26.
AddressAt at(const char* format, int channel) {
    return {QString::asprintf(format, channel), channel};
}

} // namespace

// Anything but the stage-box model counts as a plain console here; portBinding checks the model's
// range itself.
int portCount(int model, int type) {
    const bool es = model == kModelStageBox;
    switch (type) {
    case kEsOutput:
        return es ? kEsPorts : 0;
    case kOmniOutput:
        return es ? kOmniPortsEs : kOmniPorts;
    case kSlot1Output:
    case kSlot2Output:
    case kSlot3Output:
        return kSlotPorts;
    case k2trOutput:
        return k2trPorts;
    default:
        return 0;
    }
}

PortBinding portBinding(int model, int type, int i) {
    PortBinding b;
    // Leaving early returns the default binding, whose valid flag is false and whose addresses are
    // empty.
    if (model < kModel32 || model > kModelStageBox || i < 0 || i >= portCount(model, type))
        return b;
    const bool es = model == kModelStageBox;
    b.valid = true;
    switch (type) {
    case kEsOutput:
    case kOmniOutput: {
        const bool omni = type == kOmniOutput;
        // On the stage-box model the OMNI ports follow the 24 ES ports, so OMNI index 0 becomes
        // channel 24 and index 7 channel 31.
        const int ch = omni && es ? i + kEsPorts : i;
        b.patchSource = at("%02xkPatchOutOmniOutSrc/kOmniOut", ch);
        // The removed range starts after the last input channel the model offers: channels begin
        // at source 31, so 48 of them end at 78 and removal starts at 79, while 32 end at 62 and
        // removal starts at 63.
        if (!omni || model == kModel48) {
            b.grouping = QStringLiteral("1;16;8;3;3;48");
            b.removed = {{79, 182}};
        } else if (es) {
            b.grouping = QStringLiteral("1;16;8;3;3;48;48;16;8;3");
            b.removed = {{154, 182}};
        } else {
            b.grouping = QStringLiteral("1;16;8;3;3;32");
            b.removed = {{63, 182}};
        }
        // The first 16 ports use their index. ES index 16 becomes 66, just after the 2TR channels
        // 64 and 65, and index 23 becomes 73; the stage-box OMNI ports then run from 74 to 81.
        int att = i;
        if (!omni && i >= kOmniPorts)
            att = i + kEsUpperAttOffset;
        else if (omni && es)
            att = i + kOmniEsAttOffset;
        b.attenuation = at("%02xkSetupOutPortAttLevel/kOutPortLevel", att);
        b.delayTime = at("%02xkSetupOmniDelay/kDelayTime", ch);
        b.delayOn = at("%02xkSetupOmniDelay/kDelayOn", ch);
        b.phase = at("%02xkSetupOmniOutPhase/kPhase", ch);
        // The stage-box model's OMNI ports have meters of their own after the ES ports'.
        b.meter = {QStringLiteral("00kMeterOmniOut/kMeterOmni%1").arg(ch + 1), 0};
        b.portNameValue = ch + 1;
        b.confirmationPort = ch;
        break;
    }
    case kSlot1Output:
    case kSlot2Output:
    case kSlot3Output: {
        // Slot and port are folded into one running channel: index 3 of the second slot has s = 1
        // and ch = 19, which gives attenuation channel 35 and name value 52. The patch source and
        // the meter are instead addressed by slot, with the port number in the parameter name,
        // here kSlotOut4.
        const int s = type - kSlot1Output;
        const int ch = kSlotPorts * s + i;
        b.patchSource = {QString::asprintf("%02xkPatchOutSlotOutSrc/kSlotOut%d", s, i + 1), s};
        if (model == kModel32) {
            b.grouping = QStringLiteral("1;16;8;3;3;32;32;16;8;3;16;8;3;2");
            // Sources 31 to 78 and 79 to 126 are two runs of 48 input channels; each loses its
            // last 16 on the 32-channel model.
            b.removed = {{111, 126}, {63, 78}};
        } else {
            b.grouping = QStringLiteral("1;16;8;3;3;48;48;16;8;3;16;8;3;2");
        }
        b.attenuation = at("%02xkSetupOutPortAttLevel/kOutPortLevel", kSlotAttBase + ch);
        b.delayTime = at("%02xkSetupSlotDelay/kDelayTime", ch);
        b.delayOn = at("%02xkSetupSlotDelay/kDelayOn", ch);
        b.phase = at("%02xkSetupSlotOutPhase/kPhase", ch);
        b.meter = {QString::asprintf("%02xkMeterSlotOut/kMeterSlot%d", s, i + 1), s};
        b.portNameValue = kSlotNameBase + ch;
        b.confirmationPort = (es ? kSlotConfirmEs : kSlotConfirm) + ch;
        break;
    }
    case k2trOutput:
        b.patchSource = at("%02xkPatchOutD2trSrc/kD2trOut", i);
        b.grouping = QStringLiteral("1;16;8;3;3");
        b.removed = {{31, 182}};
        b.attenuation = at("%02xkSetupOutPortAttLevel/kOutPortLevel", k2trAttBase + i);
        b.delayTime = at("%02xkSetupD2TrOutDelay/kDelayTime", i);
        b.delayOn = at("%02xkSetupD2TrOutDelay/kDelayOn", i);
        b.phase = at("%02xkSetupD2TrOutPhase/kPhase", i);
        b.meter = at("%02xkMeterD2TrOut/kMeter", i);
        b.portNameValue = k2trNameBase + i;
        b.confirmationPort = (es ? k2trConfirmEs : k2trConfirm) + i;
        break;
    default:
        b.valid = false;
        break;
    }
    return b;
}

// Sources 28, 29 and 30 map to delay channels 0, 1 and 2. For other sources both outputs stay
// untouched, and the strip relies on that by passing in the port's own delay first.
bool monitorDelay(int source, AddressAt& time, AddressAt& on) {
    if (source < kSourceMonitorL || source > kSourceMonitorC)
        return false;
    time = at("%02xkSetupMonitorDelay/kDelayTime", source - kSourceMonitorL);
    on = at("%02xkSetupMonitorDelay/kDelayOn", source - kSourceMonitorL);
    return true;
}

bool sourceName(int source, AddressAt& name) {
    struct Run {
        int first;
        int last;
        const char* format;
    };
    static const Run kRuns[] = {
        {1, 16, "%02xkNameMixModule/kNameShort1"},
        {127, 142, "%02xkNameMixModule/kNameShort1"},
        {154, 169, "%02xkNameMixModule/kNameShort1"},
        {17, 24, "%02xkNameMatrixModule/kNameShort1"},
        {143, 150, "%02xkNameMatrixModule/kNameShort1"},
        {170, 177, "%02xkNameMatrixModule/kNameShort1"},
        {25, 27, "%02xkNameStereoOutModule/kNameShort1"},
        {151, 153, "%02xkNameStereoOutModule/kNameShort1"},
        {178, 180, "%02xkNameStereoOutModule/kNameShort1"},
        {31, 78, "%02xkNameInputChannel/kNameShort1"},
        {79, 126, "%02xkNameInputChannel/kNameShort1"},
    };
    // The runs do not overlap, and the offset within a run is the name's channel: source 130 lies
    // in 127 to 142 and gives mix channel 3, the same name as source 4. When no run matches, name
    // is left as it was.
    for (const Run& run : kRuns) {
        if (source >= run.first && source <= run.last) {
            name = at(run.format, source - run.first);
            return true;
        }
    }
    return false;
}

} // namespace NSOutputPort
