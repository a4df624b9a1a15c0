#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// Where every meter value of the console lives: 17 groups streamed by the console, each a block of
// slots (point by channel), the last one rows of flag bits; and the messages that ask for them.
namespace MeterLayout {

constexpr int kGroups = 17;
constexpr int kSigmaGroup = 16;
constexpr int kSlots = 1132;
constexpr int kSigmaRows = 5;
constexpr int kSigmaBits = 24;
constexpr int kAll = 0x7F;
constexpr int kRequestLength = 12;
constexpr int kTimeCodeLength = 8;

struct Group {
    int element;
    int channels;
    int points;
    int firstSlot;
};

// The group of a meter element: its own, 16 for the sigma elements, 0 for every other element.
int groupOf(int element);
const Group& group(int index);
// The slot of a meter value, or -1 when the address has none.
int slotOf(int element, int param, int channel);
// The group a slot belongs to.
int groupOfSlot(int slot);
// Names a group in usage counts and requests.
quint32 groupKey(int group);
int groupOfKey(quint32 key);

// Gain-reduction meters fall as reduction grows and rest at full scale.
bool isInverted(int element, int param);
// Which metering point a meter value follows.
enum class Position { None, Input, Output };
Position positionOf(int element);

// The messages; each writes its bytes and answers their number.
int requestMessage(quint8* out, quint8 device, int group);
int stopMessage(quint8* out, quint8 device);
int timeCodeMessage(quint8* out, quint8 device, bool on);

// Spreads meter data over the slots: d is the message from the manufacturer byte on, length its
// bytes; sink(slot, value) gets every value present, slot always 0 to kSlots - 1. Nothing past
// length or the first byte that is not a data byte is read; a group above 16 is ignored.
template <typename Sink> void spreadData(const quint8* d, int length, Sink&& sink);

// The time display's text of the first four time-code bytes: hours, minutes, seconds, frames.
QString timeCodeText(const quint8* data, int length);

// Bytes before the data: manufacturer, device, group id, model, function, group, point, channel.
constexpr int kDataStart = 8;

template <typename Sink> void spreadData(const quint8* d, int length, Sink&& sink) {
    if (!d || length <= kDataStart)
        return;
    for (int i = 0; i < kDataStart; ++i)
        if (d[i] >= 0x80)
            return;
    // The data ends at F7 or at the end of the message, whichever comes first.
    int end = kDataStart;
    while (end < length && d[end] < 0x80)
        ++end;
    const int g = d[5];
    const int point = d[6];
    const int channel = d[7];
    if (g >= kGroups)
        return;
    const Group& grp = group(g);
    int at = kDataStart;
    if (g == kSigmaGroup) {
        const int firstRow = point == kAll ? 0 : point;
        const int lastRow = point == kAll ? kSigmaRows - 1 : point;
        for (int row = firstRow; row <= lastRow && row < kSigmaRows && at + 4 <= end; ++row, at += 4) {
            const quint32 bits = (static_cast<quint32>(d[at]) << 21) |
                                 (static_cast<quint32>(d[at + 1]) << 14) |
                                 (static_cast<quint32>(d[at + 2]) << 7) | d[at + 3];
            for (int bit = 0; bit < kSigmaBits; ++bit)
                sink(grp.firstSlot + row * kSigmaBits + bit,
                     static_cast<quint8>((bits >> bit) & 1 ? 127 : 0));
        }
        return;
    }
    const int firstPoint = point == kAll ? 0 : point;
    const int lastPoint = point == kAll ? grp.points - 1 : point;
    const int firstChannel = channel == kAll ? 0 : channel;
    if (firstPoint >= grp.points || firstChannel >= grp.channels)
        return;
    for (int c = firstChannel; c < grp.channels; ++c) {
        for (int p = firstPoint; p <= lastPoint; ++p) {
            if (at >= end)
                return;
            sink(grp.firstSlot + p * grp.channels + c, d[at++]);
        }
    }
}

} // namespace MeterLayout
