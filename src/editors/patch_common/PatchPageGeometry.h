// The grids of the output patch, insert and direct out pages by console model: rows, columns, the
// output port a column of an output-port grid stands for, and the value a row writes there. Plain
// functions of the model, so that each page's shape can be checked without widgets.
#pragma once

#include "PatchConfirmLookups.h"

class IMemAPI;
class QString;

namespace NSPatchPages {

using NSPatchCommon::kModel32;
using NSPatchCommon::kModel48;
using NSPatchCommon::kModelStageBox;

// The grids whose columns are output ports and whose rows are sources.
enum class OutGrid { OutputPatch, InputInsertOut, OutputInsertOut, DirectOut };

// Sources a row writes, counted from row 0: buses (mix 1 on), channel insert outs, bus insert outs,
// channel direct outs.
constexpr int kOutputPatchOffset = 1;
constexpr int kInputInsertOffset = 79;
constexpr int kOutputInsertOffset = 127;
constexpr int kDirectOutOffset = 31;

// Bus rows: mixes, matrices, stereo L, R and mono, then on the output patch the monitor outputs.
constexpr int kBusRows = 27;
constexpr int kOutputPatchRows = 30;
constexpr int kChannelRows32 = 32;
constexpr int kChannelRows48 = 48;

// Input-port values the first insert-in column writes: slot 1 input 1, or omni input 1 (stage box).
constexpr int kInsertInFirstValue = 57;
constexpr int kInsertInFirstValueStageBox = 49;
// The fields the insert-in grid skips before its first column.
int insertInSkippedFields(int model);

// A model the pages do not know is built as the 48-channel one; the direct out page has no grid
// for it.
bool knownModel(int model);

// The offset of the value a row writes.
int valueOffset(OutGrid grid);
int rowCount(OutGrid grid, int model);
int columnCount(OutGrid grid, int model);
// The output port (display table 152: omni and stage-box 1-32, slot outputs 33-80, rack inputs 81-96,
// 2TR 97-98) a column stands for; 0 outside the grid.
int outputPortOfColumn(OutGrid grid, int model, int column);
// Rack inputs 1A to 8B in the output-port numbering.
constexpr int kFirstRackInputPort = 81;
// Whether an output port is a rack input.
bool isRackInputPort(int port);

// The name of the source a row writes ("MIX 1", "INS CH1", "INS MIX1", "DIR CH1" ...); empty
// outside the grid.
QString rowSourceName(IMemAPI& memAPI, OutGrid grid, int row);

} // namespace NSPatchPages
