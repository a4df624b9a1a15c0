// The binding steps that every parameter-bound widget shares: the off-thread re-post, the value of
// a refresh, default, paste, copy or alternative default, the write that shows the value read
// back, numeric entry and the display text. Widgets call these instead of keeping a copy each.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QString>

#include <atomic>
#include <optional>

class QWidget;

namespace TBoundValue {

enum Operation { kRefresh = 0, kDefault = 1, kPaste = 2, kCopy = 3, kAltDefault = 4 };

// Off the GUI thread: counts a refresh with extra 1 in *pendingEmits (when given), posts one
// marshalled refresh and answers true; the caller returns. On the GUI thread: false.
bool repostOffGuiThread(TMemProxy& proxy, int operation, quint32 extra, std::atomic<int>* pendingEmits);
// Off the GUI thread: posts one marshalled refresh and answers true. On the GUI thread: false.
bool repostOffGuiThread(TMemProxyBasic& proxy);

// The value the operation shows: the memory's, the copied record's when it is of the same
// parameter (paste), the default or the alternative default (the default when there is none).
// A copy writes the widget's record to the stream. The proxy must be ready and assigned.
int valueForOperation(TMemProxy& proxy, const quint8* data, int operation);

// The value a list or radio refresh shows: default, paste and copy as valueForOperation gives it
// (a copy also writes the record); anything else, the alternative default included, the memory's.
int shownValue(TMemProxy& proxy, const quint8* data, int operation);

// Writes value with every dirty flag and post action 1; answers the value memory then holds.
int writeAndReadBack(TMemProxy& proxy, int value);

// The value index of a typed number in the display table; pushes one undo snapshot first when the
// proxy allows undo. -1 when the table has no such number.
int indexForNumber(TMemProxy& proxy, int tableId, double number);

// The value that a number typed over the widget's readout sets (the number in the base of the
// readout's unit, as the inline numeric entry proposes it): among low..high, the value whose display
// text in table tableId (of value - offset, in variant) reads nearest. A number beyond the lowest
// or highest text is refused in a box over owner, and none is answered. When no text reads as a
// number (names, positions) the table's physical values decide, as indexForNumber, plus offset.
// With snapshot, one undo snapshot is pushed first when the proxy allows undo. With a grid above 1
// only the multiples of grid are taken, the values the memory holds.
std::optional<int> typedValue(TMemProxy& proxy, QWidget* owner, int tableId, double number, int low, int high,
                              int offset, int variant, bool snapshot, int grid = 1);

// The display text (or image) of value for the proxy's address in table tableId.
QString displayText(TMemProxy& proxy, int tableId, int value, int variant, QPixmap* image);

// Runs the memory's read of minimum and maximum; answers false when the address is not ready.
bool readRange(TMemProxy& proxy, int* minimum, int* maximum);

// True when the shown numbers fall as the stored value rises ("10 − v dB", a Q table running from
// 16 down to 0.1): such a control turns up by lowering the stored value. Effect parameters are read
// through the texts the effect engine gives the ends of minimum..maximum. False without numbers.
bool runsDownward(TMemProxy& proxy, int tableId, int minimum, int maximum);

// Narrows [*minimum, *maximum] to the values whose entry in string table tableId has a text (a
// negative stored minimum is the index offset); unchanged for formats (ids below 0), effect
// parameters, tables the memory does not have, and when no value of the range has a text.
void narrowToTexts(TMemProxy& proxy, int tableId, int* minimum, int* maximum);

// A double as an int without undefined behaviour: non-finite values give fallback, others clamp.
int toIntSafe(double value, int fallback = 0);

} // namespace TBoundValue
