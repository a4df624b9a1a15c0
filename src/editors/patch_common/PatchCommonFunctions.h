// What every patch page and row-header builder shares: binding a row's name editor to the console's
// name, the text and colours of a row's channel label, and connecting a grid to many addresses at
// once from compact tables. No state of their own; GUI thread only.
#pragma once

#include "IMemAPI.h"

#include <QString>
#include <QtGlobal>

class CGrid;
class CNameEditor;
class QColor;
class QWidget;

namespace NSPatchCommon {

// One record per symbol handed to connectMultiAddressGrid: that many channels, counted from 0, each
// with that many consecutive parameters from the symbol's parameter on, and the grid's offsets.
struct TSymbolInfo {
    quint16 channels;
    quint16 params;
    qint16 offset;
    qint16 altOffset;
};

// The same, with channels counted from firstChannel.
struct TSymbolInfoEx {
    quint16 channels;
    quint16 params;
    qint16 offset;
    qint16 altOffset;
    quint16 firstChannel;
};

// Name numbers of name_edit_helper.
constexpr int kFirstInputNameNumber = 0;
constexpr int kLastInputNameNumber = 63;
constexpr int kFirstMixNameNumber = 64;
constexpr int kFirstMatrixNameNumber = 80;
constexpr int kFirstStereoNameNumber = 88;
constexpr int kLastBusNameNumber = 90;
constexpr int kFirstReadOnlyNameNumber = 91;
constexpr int kLastReadOnlyNameNumber = 93;
// The input-channel names the console stores: 48 mono channels and 8 stereo-input halves.
constexpr int kInputNameChannels = 56;
// On the 32-channel model the rows after its 32 mono channels name the stereo inputs (index 48 on).
constexpr int kRowsBeforeStereoOn32 = 32;
constexpr int kStereoShiftOn32 = 16;
// Characters of a channel's short name: two parameters of four.
constexpr int kPatchNameCharacters = 8;
constexpr int kPatchNameWords = 2;

// Binds the editor to the name that the number picks: input channel (0 to 63, those without a
// stored name read-only), mix (64 to 79), matrix (80 to 87), stereo output (88 to 90); 91 to 93 make
// the editor read-only, other numbers leave it alone. A later binding replaces an earlier one.
void name_edit_helper(CNameEditor* editor, int number, IMemAPI* memAPI);

// A row label: for an input row (number counted from 1) the channel's display name, empty without
// a memory interface; for an output row the bus's fixed label ("MIX 1" ... "MONITOR C"), empty for a
// number outside 1 to 30. The pair flag does not change the text.
QString setChannelLabel(IMemAPI* memAPI, bool input, signed char number, bool pair);

// Colours the widget, or with descendants every label and name editor inside it.
void setRowHeaderColour(QWidget* widget, const QColor& labelText, const QColor& labelBackground,
                        const QColor& editorText, const QColor& editorBackground, bool descendants);

// Gives every label inside the widget the input label of row (counted from 0).
void updateChLabels(IMemAPI* memAPI, QWidget& widget, int row, bool pair);

// Appends to the grid, entry by entry, channel by channel, parameter by parameter, the addresses
// that the tables describe; answers how many (0 for a missing grid or table).
int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* symbols, TSymbolInfo* info, int entries);
int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* symbols, TSymbolInfoEx* info, int entries);

} // namespace NSPatchCommon
