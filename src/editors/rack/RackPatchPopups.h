// The rules of a rack strip's ten patch pop-ups: which choices each offers on which console, how
// they are grouped, which rack output each side stands for, and which channel name a chosen value
// shows under the pop-up.
#pragma once

#include "DisplayTables.h"

#include <QString>
#include <QVector>

class CSearchablePopup;

namespace NSRackPatch {

enum IODirection { kInputSide = 0, kOutputSide = 1 };
enum PatchType { k31GEQ = 0, kFlex15A = 1, kFlex15B = 2, kEffectL = 3, kEffectR = 4 };
constexpr int kPatchTypes = 5;
constexpr int kDirections = 2;

// String tables of the input choices (output-port sources) and output choices (rack destinations).
constexpr int kInputTable = NS_DisplayTables::kOutputSourceTable;
constexpr int kOutputTable = NS_DisplayTables::kRackDestinationTable;
// A destination fed by rack output k holds this plus k.
constexpr int kRackSourceBase = 105;

struct RawRange {
    int first;
    int last;
    bool operator==(const RawRange& other) const { return first == other.first && last == other.last; }
};

// Choices removed from a pop-up, by raw value, both ends included.
QVector<RawRange> removedRanges(IODirection direction, PatchType type, bool is48Model);
// The group sizes of a pop-up's choice grid after the removals; empty keeps the form's.
QString groupOverride(IODirection direction, PatchType type, bool is48Model);
// The form's group sizes, before preparePopupMenus.
QString formGroupOverride(IODirection direction);

// The rack output a side stands for: 2 x rack, plus 1 for side B or R.
int rackOutput(PatchType type, int rack);
// The patch types whose output pop-ups a mount type uses.
QVector<PatchType> outputTypesOfMount(int mountType);

// The channel-name address of a chosen value, with its channel in the two leading digits; empty
// (and channel -1) when the value names no channel.
QString inputNameAddress(int raw, int* channel);
QString outputNameAddress(int raw, int* channel);

// A press at y in a two-half patch box opens the lower pop-up when y is below the middle.
bool pressOpensLower(double y, int boxHeight);

// The searched destination blocks of an output pop-up, in the order of string table 151.
struct SearchRule {
    int element;
    int channels;
    const char* address;
};
const QVector<SearchRule>& outputSearchRules();
// Lets an output pop-up's search find the input patches that take the rack output it stands for.
void appendOutputSearchRules(CSearchablePopup& search);

} // namespace NSRackPatch
