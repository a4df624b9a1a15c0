// The input patch grid by console model: which channel each row shows, which port each column
// stands for and the pictures of the headers. The 32-channel model has no rows for its missing
// channels 33 to 48 and no columns for the inputs 33 to 48: its rows after the 32 mono channels are
// the stereo inputs, and its columns after input 32 go on with the stereo inputs (port 49).
#pragma once

#include "PatchCommonFunctions.h"
#include "PatchConfirmLookups.h"

#include <QString>

namespace NSInputPatch {

// The console models as the memory interface reports them; any other number reads as 48-channel.
using NSPatchCommon::kModel32;
using NSPatchCommon::kModel48;
using NSPatchCommon::kModelStageBox;

// The input channels the patch is stored for: 48 mono channels, then 8 stereo-input halves.
constexpr int kPatchChannels = NSPatchCommon::kInputNameChannels;
constexpr int kMonoChannels = 48;
// The factory preset: channel n fed by input n, the stereo inputs fed by the last rack outputs.
constexpr int kPresetMonoOffset = 1;
constexpr int kPresetStereoOffset = 65;

// On the 32-channel model rows and columns from 32 on skip 16 channels and 16 inputs.
constexpr int kFirstShiftedIndex = NSPatchCommon::kRowsBeforeStereoOn32;
constexpr int kShift = NSPatchCommon::kStereoShiftOn32;
// A column stands for its port minus this offset (plus the shift from column 32 on, 32-channel).
constexpr int kPortOffset = 1;
constexpr int kShiftedPortOffset = kPortOffset + kShift;

// The number of grid rows and columns.
int rowCount(int model);
int columnCount(int model);
// The channel index (0 to 55) a row shows; -1 for a row the model does not have.
int channelOfRow(int model, int row);
// The input port (1 to 120) a column stands for; -1 for a column the model does not have.
int portOfColumn(int model, int column);
// Whether the model's grid has a column for the port (0, no port, has none either): a patch kept
// from a larger model may name an input this one lacks.
bool portShown(int model, int port);

struct Pictures {
    QString corner;
    QString columnHeader;
    QString rowHeader;
    QString cell;
    QString portsOff;
    QString portsOn;
};
Pictures picturesFor(int model);

} // namespace NSInputPatch
