/*
 * Places meter values in one flat run of slots and builds the messages that start and stop the
 * console's meter and time-code streams. The group shapes become, at compile time, a table in
 * which each group has its first slot, and the slot lookups and request keys read that table. An
 * address goes through groupOf to its group and from there to a slot, point by point with the
 * channels side by side. Nothing here changes at run time, so the calls need no order.
 */
#include "MeterLayout.h"

#include "MemIds.h"
#include "NS_SyncUtil.h"

#include <array>

namespace MeterLayout {

namespace {

// A group before its first slot is known; buildGroups adds that from the sizes of the groups ahead
// of it.
struct GroupShape {
    int element;
    int channels;
    int points;
};

// Channels by points of each group, in group order; the sigma group holds its rows of bits.
// The points of each group are its element's parameters.
constexpr GroupShape kShapes[kGroups] = {
    {elem::kMeterInput, 56, param::kMeterInput::kCount},
    {elem::kMeterMix, 16, param::kMeterMix::kCount},
    {elem::kMeterMatrix, 8, param::kMeterMatrix::kCount},
    {elem::kMeterStereo, 3, param::kMeterStereo::kCount},
    {elem::kMeterMonitor, 3, param::kMeterMonitor::kCount},
    {elem::kMeterCue, 2, param::kMeterCue::kCount},
    {elem::kMeterOsc, 2, param::kMeterOsc::kCount},
    {elem::kMeterTB, 1, param::kMeterTB::kCount},
    {elem::kMeterHaIn, 56, param::kMeterHaIn::kCount},
    {elem::kMeterMSIn, 56, param::kMeterMSIn::kCount},
    {elem::kMeterSlotIn, 3, param::kMeterSlotIn::kCount},
    {elem::kMeterSlotOut, 3, param::kMeterSlotOut::kCount},
    {elem::kMeterOmniOut, 1, param::kMeterOmniOut::kCount},
    {elem::kMeterD2TrOut, 2, param::kMeterD2TrOut::kCount},
    {elem::kMeterRack, 8, param::kMeterRack::kCount},
    {elem::kMeterEffect, 4, param::kMeterEffect::kCount},
    {elem::kMeterInputSigma, kSigmaBits, kSigmaRows},
};

// Each group starts where the one before it ends: the first takes 56 channels by 9 points, 504
// slots, so the second starts at 504.
constexpr std::array<Group, kGroups> buildGroups() {
    std::array<Group, kGroups> groups{};
    int first = 0;
    for (int g = 0; g < kGroups; ++g) {
        groups[g] = Group{kShapes[g].element, kShapes[g].channels, kShapes[g].points, first};
        first += kShapes[g].channels * kShapes[g].points;
    }
    return groups;
}

constexpr std::array<Group, kGroups> kGroupTable = buildGroups();
// A point count that changes among the ids moves every later group; these checks then stop the
// build instead of letting slots run past kSlots.
static_assert(kGroupTable[kSigmaGroup].firstSlot + kSigmaRows * kSigmaBits == kSlots, "meter slots");
static_assert(kGroupTable[1].firstSlot == 504 && kGroupTable[kSigmaGroup].firstSlot == 1012, "meter groups");

constexpr quint8 kManufacturer = 0x7D;
constexpr quint8 kGroupId = 0x5A;
constexpr quint8 kModel = 0x27;
constexpr quint8 kKindRequest = 0x30;

// Writes the six bytes the messages share and answers where the next one goes. Only the low four
// bits of device fit beside the kind: device 3 gives 0x33.
int header(quint8* out, quint8 device, quint8 function) {
    out[0] = 0xF0;
    out[1] = kManufacturer;
    out[2] = static_cast<quint8>(kKindRequest | (device & 0x0F));
    out[3] = kGroupId;
    out[4] = kModel;
    out[5] = function;
    return 6;
}

} // namespace

// The subtraction holds only while the ids from kMeterInput to kMeterEffect are consecutive and in
// the order of kShapes.
int groupOf(int element) {
    if (element >= elem::kMeterInput && element <= elem::kMeterEffect)
        return element - elem::kMeterInput;
    if (element >= elem::kMeterInputSigma && element <= elem::kMeterStereoSigma)
        return kSigmaGroup;
    return 0;
}

const Group& group(int index) {
    return kGroupTable[static_cast<std::size_t>(index)];
}

// Point 2, channel 5 of the input group is 0 + 2 * 56 + 5, slot 117.
int slotOf(int element, int param, int channel) {
    if (param < 0 || channel < 0)
        return -1;
    const int g = groupOf(element);
    const Group& grp = group(g);
    int slot = -1;
    // Sigma elements address bits, so param plays no part in the slot. Inputs fill rows 0 to 2:
    // channel 30 is row 1, bit 6, slot 1012 + 24 + 6 = 1042.
    if (g == kSigmaGroup) {
        int row = 0;
        int bit = channel;
        switch (element) {
        case elem::kMeterInputSigma:
            row = channel / kSigmaBits;
            bit = channel % kSigmaBits;
            if (row > 2)
                return -1;
            break;
        case elem::kMeterMixSigma:
            row = 3;
            break;
        case elem::kMeterMatrixSigma:
            row = 4;
            break;
        // Stereo shares row 4 with the matrices, from bit 8 on: channel 0 is slot 1012 + 96 + 8 =
        // 1116.
        default:
            row = 4;
            bit = channel + 8;
            break;
        }
        if (bit >= kSigmaBits)
            return -1;
        slot = grp.firstSlot + row * kSigmaBits + bit;
    } else {
        // A point or channel beyond its group would land in another meter's slot.
        if (element == grp.element && (param >= grp.points || channel >= grp.channels))
            return -1;
        slot = grp.firstSlot + param * grp.channels + channel;
    }
    return slot < kSlots ? slot : -1;
}

// Searched from the last group down, so the first start not above the slot is its group: 503 gives
// 0, 504 gives 1.
int groupOfSlot(int slot) {
    for (int g = kGroups - 1; g >= 0; --g)
        if (slot >= kGroupTable[static_cast<std::size_t>(g)].firstSlot)
            return g;
    return 0;
}

// Group in the top byte, kAll below it, the channel count at the bottom: group 1 gives 0x017F0010.
// The sigma group counts as 1.
quint32 groupKey(int g) {
    const quint32 n = g == kSigmaGroup ? 1u : static_cast<quint32>(group(g).channels);
    return (static_cast<quint32>(g) << 24) | (static_cast<quint32>(kAll) << 16) | n;
}

int groupOfKey(quint32 key) {
    return static_cast<int>(key >> 24);
}

bool isInverted(int element, int param) {
    switch (element) {
    case elem::kMeterInput:
        return param == param::kMeterInput::kMeterInDYN1GR || param == param::kMeterInput::kMeterInDYN2GR;
    case elem::kMeterMix:
    case elem::kMeterMatrix:
    case elem::kMeterStereo:
        // One constant serves three elements, so the matrix and stereo points must keep the mix's
        // number.
        return param == param::kMeterMix::kMeterOutDYNGR;
    case elem::kMeterEffect:
        return param >= param::kMeterEffect::kMeterGR1 && param <= param::kMeterEffect::kMeterGR8;
    default:
        return false;
    }
}

Position positionOf(int element) {
    switch (element) {
    case elem::kMeterInput:
        return Position::Input;
    case elem::kMeterMix:
    case elem::kMeterMatrix:
    case elem::kMeterStereo:
        return Position::Output;
    default:
        return Position::None;
    }
}

// out needs room for kRequestLength bytes. The count is cut to seven bits because a byte of 0x80
// or more cannot stand inside the message.
int requestMessage(quint8* out, quint8 device, int g) {
    int n = header(out, device, NS_SyncUtil::kFnMeter);
    out[n++] = static_cast<quint8>(g);
    out[n++] = kAll;
    out[n++] = 0;
    out[n++] = 0;
    out[n++] = static_cast<quint8>(groupKey(g) & 0x7F);
    out[n++] = 0xF7;
    return n;
}

// As long as a request, with kAll in the place of the group number and zeros after it.
int stopMessage(quint8* out, quint8 device) {
    int n = header(out, device, NS_SyncUtil::kFnMeter);
    out[n++] = kAll;
    for (int i = 0; i < 4; ++i)
        out[n++] = 0;
    out[n++] = 0xF7;
    return n;
}

int timeCodeMessage(quint8* out, quint8 device, bool on) {
    int n = header(out, device, NS_SyncUtil::kFnTimeCode);
    out[n++] = on ? 0 : kAll;
    out[n++] = 0xF7;
    return n;
}

// Reading stops at the end or at the first byte of 0x80 or more, and the fields left stay 0: 1, 2,
// 3, 0xF7 reads 01:02:03.00. Null data gives all zeros.
QString timeCodeText(const quint8* data, int length) {
    int fields[4] = {0, 0, 0, 0};
    for (int i = 0; data && i < 4 && i < length && data[i] < 0x80; ++i)
        fields[i] = data[i];
    return QString::asprintf("%02d:%02d:%02d.%02d", fields[0], fields[1], fields[2], fields[3]);
}

} // namespace MeterLayout
