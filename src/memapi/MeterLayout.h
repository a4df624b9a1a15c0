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

// The time display's text of the first four time-code bytes: hours, minutes, seconds, frames.
QString timeCodeText(const quint8* data, int length);

} // namespace MeterLayout
