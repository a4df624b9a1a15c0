/*
 * Maps rows and columns of the output-port grids to the numbers and names the console uses for
 * them. The counts are also the guards: columnCount bounds outputPortOfColumn and rowCount bounds
 * rowSourceName, so changing a count changes what those two accept. Nothing is stored between
 * calls, and only rowSourceName reads the console memory, for the model and the names.
 */
#include "PatchPageGeometry.h"

#include "PatchConfirmFrame.h"

#include <QString>

namespace NSPatchPages {

namespace {

constexpr int kOutputPatchColumns = 82;
constexpr int kOutputPatchColumnsStageBox = 98;
constexpr int kInsertColumns = 64;
constexpr int kInsertColumnsStageBox = 72;
constexpr int kDirectOutColumns = 64;
constexpr int kDirectOutColumnsStageBox = 80;
// The 16 omni ports of the smaller models are followed by 16 port numbers without a port.
constexpr int kOmniColumnsOfSmallModels = 16;
constexpr int kMissingPorts = 16;
// The insert sends start at the stage box's omni outputs 1-8 (ports 25-32) or at slot 1 output 1.
constexpr int kFirstInsertPortStageBox = 25;
constexpr int kFirstInsertPort = 33;
// The bus row of mix 1 in the channel table, and the direct out of channel 1 in table 17.
constexpr int kFirstBusChannel = 56;
constexpr int kFirstDirectOutName = 37;
constexpr int kDirectOutTable = 17;
constexpr int kInsertOutTable = 18;

bool inRange(int value, int count) {
    return value >= 0 && value < count;
}

} // namespace

bool knownModel(int model) {
    return model == kModel32 || model == kModel48 || model == kModelStageBox;
}

// The values below the first one written are skipped: 57 - 1 = 56 fields, or 49 - 1 = 48 with the
// stage box. An unknown model gets 56.
int insertInSkippedFields(int model) {
    return (model == kModelStageBox ? kInsertInFirstValueStageBox : kInsertInFirstValue) - 1;
}

// With the largest row counts the ranges of the four grids adjoin without overlapping: buses write
// 1 to 30, direct outs 31 to 78, channel inserts 79 to 126 and bus inserts 127 to 153. A grid with
// more rows would run into the next range.
int valueOffset(OutGrid grid) {
    switch (grid) {
    case OutGrid::OutputPatch:
        return kOutputPatchOffset;
    case OutGrid::InputInsertOut:
        return kInputInsertOffset;
    case OutGrid::OutputInsertOut:
        return kOutputInsertOffset;
    case OutGrid::DirectOut:
        return kDirectOutOffset;
    }
    return 0;
}

int rowCount(OutGrid grid, int model) {
    switch (grid) {
    case OutGrid::OutputPatch:
        return kOutputPatchRows;
    case OutGrid::OutputInsertOut:
        return kBusRows;
    case OutGrid::InputInsertOut:
        return model == kModel32 ? kChannelRows32 : kChannelRows48;
    case OutGrid::DirectOut:
        // An unknown model gets no rows, which also makes rowSourceName return an empty name for
        // every direct out row.
        return !knownModel(model) ? 0 : model == kModel32 ? kChannelRows32 : kChannelRows48;
    }
    return 0;
}

int columnCount(OutGrid grid, int model) {
    const bool stageBox = model == kModelStageBox;
    switch (grid) {
    case OutGrid::OutputPatch:
        return stageBox ? kOutputPatchColumnsStageBox : kOutputPatchColumns;
    case OutGrid::InputInsertOut:
    case OutGrid::OutputInsertOut:
        return stageBox ? kInsertColumnsStageBox : kInsertColumns;
    case OutGrid::DirectOut:
        return !knownModel(model) ? 0 : stageBox ? kDirectOutColumnsStageBox : kDirectOutColumns;
    }
    return 0;
}

int outputPortOfColumn(OutGrid grid, int model, int column) {
    if (!inRange(column, columnCount(grid, model)))
        return 0;
    const bool stageBox = model == kModelStageBox;
    // Insert columns have no gap: 33 to 96 over 64 columns, or 25 to 96 over 72 with the stage
    // box.
    if (grid == OutGrid::InputInsertOut || grid == OutGrid::OutputInsertOut)
        return column + (stageBox ? kFirstInsertPortStageBox : kFirstInsertPort);
    // Without the stage box, column 15 is port 16 but column 16 is port 33, because ports 17 to 32
    // are missing. The last output patch column, 81, then gives port 98, the same end as column 97
    // with the stage box.
    if (stageBox || column < kOmniColumnsOfSmallModels)
        return column + 1;
    return column + 1 + kMissingPorts;
}

bool isRackInputPort(int port) {
    return port >= kFirstRackInputPort && port < kFirstRackInputPort + NSPatchCommon::kRackInputCount;
}

// The row is checked against the current console model first, since each table below has its own
// start: row 0 is bus channel 56, entry 1 of table 18, source 127 or entry 37 of table 17.
QString rowSourceName(IMemAPI& memAPI, OutGrid grid, int row) {
    if (!inRange(row, rowCount(grid, NSPatchCommon::consoleModel(memAPI))))
        return QString();
    switch (grid) {
    case OutGrid::OutputPatch:
        return NSPatchCommon::outputChannelName(memAPI, row + kFirstBusChannel);
    case OutGrid::InputInsertOut:
        return NSPatchCommon::patchValueName(memAPI, kInsertOutTable, row + 1);
    case OutGrid::OutputInsertOut:
        return NSPatchCommon::patchValueName(memAPI, NSPatchCommon::kOutputSourceTable,
                                             row + kOutputInsertOffset);
    case OutGrid::DirectOut:
        return NSPatchCommon::patchValueName(memAPI, kDirectOutTable, row + kFirstDirectOutName);
    }
    return QString();
}

} // namespace NSPatchPages
