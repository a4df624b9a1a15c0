/*
 * Turns the value a patch pop-up shows into the memory address behind it, and builds the
 * multi-port question from what is stored there. A port, send or destination number is matched
 * against contiguous number blocks; its offset in the block gives the parameter and channel, and
 * storedPatch does the read. Omni sources pass through a limit that depends on the console model,
 * except where raw values are wanted. decideMultiPatch reads no patches itself: the caller looks
 * up own, count and held first, and it turns them into names, counts and the ask decision. Nothing
 * is cached, so each call sees the memory as it is then.
 */
#include "PatchConfirmLookups.h"

#include "IMemAPI.h"
#include "MemIds.h"
#include "PatchConfirmFrame.h"

#include <QCoreApplication>

namespace NSPatchCommon {

namespace {

// Output ports (output-port numbering) and where their sources are stored.
constexpr int kFirstOmniPort = 1;
constexpr int kFirstSlotPort = 33;
constexpr int kSlotPortCount = 48;
constexpr int kSlotsPerCard = 16;
// The blocks join without gaps: omni 1-32, slots 33-80, rack inputs 81-96, two-track 97-98.
// Changing one count means moving the first port of every block after it.
constexpr int kFirstRackInputPort = 81;
constexpr int kFirstTwoTrackPort = 97;
constexpr int kTwoTrackPortCount = 2;
constexpr int kRackSides = 2;

// Insert sends in the input-port numbering.
constexpr int kFirstOmniSend = 49;
constexpr int kOmniSendCount = 8;
constexpr int kFirstSlotSend = 57;
// On the stage-box model the omni outputs follow the 24 stage-box outputs.
constexpr int kStageBoxOutputs = 24;

// Rack destinations and the input patches behind them.
struct DestinationBlock {
    int first;
    int count;
    short element;
};
// The blocks are contiguous and do not overlap (1-56, 57-104, 105-120, 121-128, 129-131), so at
// most one matches a destination and their order does not affect the result.
constexpr DestinationBlock kDestinationBlocks[] = {
    {1, 56, elem::kPatchInInput},         {57, 48, elem::kPatchInInsertInput},
    {105, 16, elem::kPatchInInsertMix},   {121, 8, elem::kPatchInInsertMatrix},
    {129, 3, elem::kPatchInInsertStereo},
};
// Every input patch that a port can hold, by element and channel count.
struct InputPatchBlock {
    short element;
    int channels;
};
// The insert returns are counted over all 56 channels here, while the destination blocks above
// give them only 48 numbers.
constexpr InputPatchBlock kInputPatchBlocks[] = {
    {elem::kPatchInInput, 56},       {elem::kPatchInInsertInput, 56}, {elem::kPatchInInsertMix, 16},
    {elem::kPatchInInsertMatrix, 8}, {elem::kPatchInInsertStereo, 3},
};

// Rack mount types of the two equalisers.
constexpr int kMountGraphicEq = 1;
constexpr int kMountFlex15Eq = 2;

constexpr int kLastChannelOfTable = 82;
constexpr int kFirstExtraChannel = 83;
constexpr int kMonitorChannelCount = 3;
constexpr int kOmniLimit = 78;
constexpr int kOmniLimitStageBox = 153;

int storedPatch(IMemAPI& memAPI, int element, int param, int channel) {
    return memAPI.MAPI_getIndParam(static_cast<short>(element), static_cast<short>(param),
                                   static_cast<short>(channel), false, nullptr);
}

// A source equal to the limit still counts. A stored 100 is returned as 100 on the stage-box model
// (limit 153) and as 0 on the others (limit 78).
int omniSource(IMemAPI& memAPI, int channel) {
    const int stored =
        storedPatch(memAPI, elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut, channel);
    return stored > omniSourceLimit(consoleModel(memAPI)) ? 0 : stored;
}

// The slot is zero-based: the card is the channel and the position on the card picks the
// parameter. Slot 37 is read at channel 2, parameter kSlotOut1 + 5.
int slotSource(IMemAPI& memAPI, int slot) {
    return storedPatch(memAPI, elem::kPatchOutSlotOutSrc,
                       param::kPatchOutSlotOutSrc::kSlotOut1 + slot % kSlotsPerCard, slot / kSlotsPerCard);
}

// Two inputs share one rack unit: the unit is the channel and the side picks the parameter. Rack
// input 5 is read at channel 2, parameter kRackIn1 + 1.
int rackInputSource(IMemAPI& memAPI, int rackInput) {
    return storedPatch(memAPI, elem::kPatchOutRackSrc,
                       param::kPatchOutRackSrc::kRackIn1 + rackInput % kRackSides, rackInput / kRackSides);
}

bool valueInBlock(int value, int first, int count) {
    return value >= first && value < first + count;
}

} // namespace

// Without the extended interface the model counts as kModel48, which gives the lower omni limit
// and 16 omni ports.
int consoleModel(IMemAPI& memAPI) {
    IMemAPIxtnd* xtnd = memAPI.MAPI_xtndInterface(nullptr);
    return xtnd ? xtnd->MAPI_getModelType(nullptr) : kModel48;
}

int omniSourceLimit(int model) {
    return model == kModelStageBox ? kOmniLimitStageBox : kOmniLimit;
}

QString patchValueName(IMemAPI& memAPI, int table, int value) {
    QString text;
    memAPI.MAPI_getDisplayStringForValue(0, table, &text, nullptr, value, 0, 0, 0);
    return text;
}

// The inner call takes three strings and so resolves to the overload of PatchConfirmFrame.h, not
// to this one.
QString changeQuestion(IMemAPI& memAPI, const QString& unitName, int valueTable, int oldValue, int newValue) {
    return changeQuestion(unitName, patchValueName(memAPI, valueTable, oldValue),
                          patchValueName(memAPI, valueTable, newValue));
}

QString outputChannelName(IMemAPI& memAPI, int channel) {
    if (channel >= 0 && channel <= kLastChannelOfTable)
        return patchValueName(memAPI, kChannelTable, channel);
    // Channel 83 takes extraChannels[0] and 85 takes extraChannels[2]; the two later entries of
    // that array are not reached from here.
    if (valueInBlock(channel, kFirstExtraChannel, kMonitorChannelCount))
        return extraChannels[channel - kFirstExtraChannel];
    return QString();
}

// Port 50, for example, is slot 17, hence card 1, parameter kSlotOut1 + 1. Port 0 and ports above
// 98 fall through to 0 without a memory read.
int outputPortSource(IMemAPI& memAPI, int port) {
    if (valueInBlock(port, kFirstOmniPort, kOmniPortCount))
        return omniSource(memAPI, port - kFirstOmniPort);
    if (valueInBlock(port, kFirstSlotPort, kSlotPortCount))
        return slotSource(memAPI, port - kFirstSlotPort);
    if (valueInBlock(port, kFirstRackInputPort, kRackInputCount))
        return rackInputSource(memAPI, port - kFirstRackInputPort);
    if (valueInBlock(port, kFirstTwoTrackPort, kTwoTrackPortCount))
        return storedPatch(memAPI, elem::kPatchOutD2trSrc, param::kPatchOutD2trSrc::kD2trOut,
                           port - kFirstTwoTrackPort);
    return 0;
}

bool outputPortSourceWithinLimit(IMemAPI& memAPI, int port) {
    if (!valueInBlock(port, kFirstOmniPort, kOmniPortCount))
        return true;
    // Compares the raw value on purpose: omniSource has already turned a source beyond the limit
    // into 0, which would look like an unpatched port.
    return storedPatch(memAPI, elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut,
                       port - kFirstOmniPort) <= omniSourceLimit(consoleModel(memAPI));
}

int insertSendSource(IMemAPI& memAPI, int sendPort) {
    if (valueInBlock(sendPort, kFirstOmniSend, kOmniSendCount)) {
        // Send 49 is omni channel 0 on most models but channel 24 on the stage-box model, where
        // send 56 reaches channel 31, the last of the 32 omni ports.
        const int shift = consoleModel(memAPI) == kModelStageBox ? kStageBoxOutputs : 0;
        return omniSource(memAPI, sendPort - kFirstOmniSend + shift);
    }
    if (valueInBlock(sendPort, kFirstSlotSend, kSlotPortCount))
        return slotSource(memAPI, sendPort - kFirstSlotSend);
    if (valueInBlock(sendPort, kFirstRackPort, kRackInputCount))
        return rackInputSource(memAPI, sendPort - kFirstRackPort);
    return 0;
}

int rackDestinationInput(IMemAPI& memAPI, int destination, bool insertReturnForChannels) {
    for (const DestinationBlock& block : kDestinationBlocks) {
        if (!valueInBlock(destination, block.first, block.count))
            continue;
        // Only the channel block is redirected, and the offset stays the same: destination 5 is
        // read at channel 4 of the insert returns instead of the input patches.
        const short element = insertReturnForChannels && block.element == elem::kPatchInInput
                                  ? short(elem::kPatchInInsertInput)
                                  : block.element;
        return storedPatch(memAPI, element, param::kPatchInInput::kPatchIn, destination - block.first);
    }
    return 0;
}

int firstEqualiserInputFedBy(IMemAPI& memAPI, int source) {
    for (int r = 0; r < kRackInputCount; ++r) {
        const int mount =
            storedPatch(memAPI, elem::kRackMount, param::kRackMount::kRackMountType, r / kRackSides);
        // Both inputs of a unit check the same mount entry, so inputs 4 and 5 look at unit 2. The
        // source is read only for units that hold one of the two equalisers.
        if ((mount == kMountGraphicEq || mount == kMountFlex15Eq) && rackInputSource(memAPI, r) == source)
            return r;
    }
    return -1;
}

// Each comparison adds 0 or 1. Omni ports are compared by their raw value, without the limit of
// omniSource, so a source stored beyond the limit is still counted under its own number.
int countPortsFedBy(IMemAPI& memAPI, const OutputPortGroups& groups, int source) {
    int count = 0;
    if (groups.omniPorts) {
        const int ports = consoleModel(memAPI) == kModelStageBox ? kOmniPortCount : kOmniPortsOfSmallModels;
        for (int c = 0; c < ports; ++c)
            count += storedPatch(memAPI, elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut,
                                 c) == source;
    }
    if (groups.slotPorts)
        for (int s = 0; s < kSlotPortCount; ++s)
            count += slotSource(memAPI, s) == source;
    if (groups.rackInputs)
        for (int r = 0; r < kRackInputCount; ++r)
            count += rackInputSource(memAPI, r) == source;
    if (groups.twoTrackPorts)
        for (int c = 0; c < kTwoTrackPortCount; ++c)
            count +=
                storedPatch(memAPI, elem::kPatchOutD2trSrc, param::kPatchOutD2trSrc::kD2trOut, c) == source;
    return count;
}

// One call makes 139 memory reads (56 + 56 + 16 + 8 + 3). Asking for port 0 counts the patches
// that hold no port.
int countInputPatchesHolding(IMemAPI& memAPI, int port) {
    int count = 0;
    for (const InputPatchBlock& block : kInputPatchBlocks)
        for (int c = 0; c < block.channels; ++c)
            count += storedPatch(memAPI, block.element, param::kPatchInInput::kPatchIn, c) == port;
    return count;
}

QString withWordAfterFourth(const QString& name, const QString& word) {
    constexpr int kWordPosition = 4;
    // leftJustified pads but does not cut a longer name, so the insert position always exists:
    // "AB" with "x" becomes "AB  x", and "ABCDEF" becomes "ABCDxEF".
    QString result = name.leftJustified(kWordPosition, QLatin1Char(' '));
    result.insert(kWordPosition, word);
    return result;
}

namespace {

// A bus source (mixes, matrices, stereo, mono and monitor: sources 1 to 30) named as the bus itself
// is named where it leads a question ("MIX 2" beside "[MIX 1]"), so that a question spells a bus
// one way.
constexpr int kFirstBusChannel = 56;
constexpr int kLastBusSource = 30;

QString heldSourceName(IMemAPI& memAPI, int table, int value) {
    // Source 1 maps to channel 56, source 27 to 82, the last one in the channel table, and source
    // 28 to 83, the first monitor channel. Value 0 and sources above 30 keep their table name.
    if (table == kOutputSourceTable && value >= 1 && value <= kLastBusSource)
        return outputChannelName(memAPI, value + kFirstBusChannel - 1);
    return patchValueName(memAPI, table, value);
}

// A port's name and, when there is one, the count of patches after it: no blank stands for a
// missing count.
QString withCount(const QString& name, const QString& count) {
    return count.isEmpty() ? name : name + QLatin1Char(' ') + count;
}

} // namespace

ConfirmDecision decideMultiPatch(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const MultiPatchSide& side,
                                 int oldValue, int newValue) {
    // "%2 %3 -> %4 %5" of the console's question, with each name and its count as one argument.
    const QString shortForm = QCoreApplication::translate("NSPatchCommon", "Change patch?\n[%1] : %2 -> %3");
    // Where the held port and the destination can share a name (the input port STIN1L feeds the
    // channel STIN1L), the sentence names the destination first and its source as such.
    const QString longForm =
        side.destinationsAreChannels
            ? QCoreApplication::translate("NSPatchCommon",
                                          "Change patch?\n[%1] : %2 -> %3\n\n%5 already has the source %4.")
            : QCoreApplication::translate("NSPatchCommon",
                                          "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5.");
    // The word is fixed in the plural, so callers pass a count of 2 or more; a single patch is
    // shown without a count.
    const auto patches = [](int count) {
        return QCoreApplication::translate("NSPatchCommon", "[%1 patches]").arg(count);
    };
    const QString oldName = patchValueName(memAPI, side.valueTable, oldValue);
    const QString newName = patchValueName(memAPI, side.valueTable, newValue);
    const int n = side.count;
    const QString before = withCount(oldName, n >= 2 ? patches(n) : QString());
    // A port that carries nothing (held 0) or the unit's own source is not taken from anyone, so
    // "Steal Patch Confirmation" alone does not ask for it.
    const bool takesOver = side.held > 0 && side.held != side.own;
    QString text;
    // The new port already belongs to the unit, so the question shows one patch fewer afterwards:
    // with n 3, "[3 patches]" becomes "[2 patches]"; with n 2 the new name stands without a count.
    if (side.held == side.own) {
        text = shortForm.arg(side.unitName, before, withCount(newName, n >= 3 ? patches(n - 1) : QString()));
    } else {
        // A port added beside the ones the unit keeps is named with them.
        const QString shown = newValue == 0 || oldValue == 0 ? newName
                              : newName.isEmpty()            ? oldName
                                                             : oldName + QStringLiteral(" + ") + newName;
        // Adding a port to a unit that holds one gives "old -> old + new [2 patches]". A change to
        // 0 shows only the new name, without a count.
        const QString after = withCount(shown, newValue != 0 && n > 0 ? patches(n + 1) : QString());
        // Both long forms take the same argument order; only the places of %4 and %5 in the text
        // differ. Passing all arguments in one arg() call keeps a "%1" inside a user-given name
        // from being replaced in turn.
        text = newValue > 0 && side.held > 0
                   ? longForm.arg(side.unitName, before, after,
                                  heldSourceName(memAPI, side.heldTable, side.held), newName)
                   : shortForm.arg(side.unitName, before, after);
    }
    return decideByPrefs(prefs, takesOver, text);
}

} // namespace NSPatchCommon
