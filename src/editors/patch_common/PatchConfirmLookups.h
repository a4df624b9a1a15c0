// The names and the stored patches the patch-change questions are made of. Every lookup computes
// its address from the value's own numbering and reads nothing for a value outside it: such a value
// has no source (0) and, where a table names it, the memory interface's empty name.
#pragma once

#include <QString>

class IMemAPI;

namespace NSPatchCommon {

// The console models as the memory interface reports them.
constexpr int kModel32 = 0;
constexpr int kModel48 = 1;
constexpr int kModelStageBox = 2;

// The output ports 1 to 32 are omni (and stage-box) ports; the 48-channel models have only the
// first 16.
constexpr int kOmniPortCount = 32;
constexpr int kOmniPortsOfSmallModels = 16;

// Input-port values of the rack outputs (the rack inputs seen from the input side) and the number
// of rack inputs.
constexpr int kRackInputCount = 16;
constexpr int kFirstRackPort = 105;
// Output-source values of the insert sends, which equaliser inputs take.
constexpr int kFirstInsertSource = 79;
constexpr int kLastInsertSource = 153;

int consoleModel(IMemAPI& memAPI);
// A stored omni source above this counts as none.
int omniSourceLimit(int model);

// The display string of value in table (empty outside the table).
QString patchValueName(IMemAPI& memAPI, int table, int value);
// A channel of the output-patch numbering: the channel table up to 82, the monitor channels 83 to
// 85, empty otherwise.
QString outputChannelName(IMemAPI& memAPI, int channel);

// The source stored for an output port (1-98 of the output-port numbering).
int outputPortSource(IMemAPI& memAPI, int port);
// Whether the raw source stored for an output port is one the port may carry (only omni ports can
// hold one beyond the model's limit).
bool outputPortSourceWithinLimit(IMemAPI& memAPI, int port);
// The source stored for an insert send chosen in the input-port numbering (omni outputs 49-56, slot
// outputs 57-104, rack inputs 105-120).
int insertSendSource(IMemAPI& memAPI, int sendPort);
// The input port stored for rack destination (1-131); with insertReturnForChannels the channels 1-56
// are read at their insert return instead of their input patch.
int rackDestinationInput(IMemAPI& memAPI, int destination, bool insertReturnForChannels = false);

// The first rack input (0-15) of a unit holding an equaliser that source feeds; -1 when none.
int firstEqualiserInputFedBy(IMemAPI& memAPI, int source);

// How many output ports hold source, by the groups of ports a member counts (raw stored values).
struct OutputPortGroups {
    bool omniPorts = false;
    bool slotPorts = false;
    bool rackInputs = false;
    bool twoTrackPorts = false;
};
int countPortsFedBy(IMemAPI& memAPI, const OutputPortGroups& groups, int source);
// How many input patches (channel inputs, insert returns of channels, mixes, matrices and stereo)
// hold port.
int countInputPatchesHolding(IMemAPI& memAPI, int port);

// name with word after its fourth character, blanks filling a shorter name to four characters.
QString withWordAfterFourth(const QString& name, const QString& word);

// The question of a change among several ports of one channel or unit, where held is what the new
// port carries now and own the channel's own source (or port); count is how many it holds now.
struct MultiPatchForms {
    QString shortForm; // "…[%1] : %2 %3 -> %4 %5"
    QString longForm;  // the short form with "%6 is already patched to %7."
    QString patches;   // "[%1 patches]"
};
struct MultiPatchChange {
    QString unitName;
    QString oldName;
    QString newName;
    QString heldName;
    int oldValue = 0;
    int newValue = 0;
    int own = 0;
    int count = 0;
    int held = 0;
};
QString multiPatchText(const MultiPatchForms& forms, const MultiPatchChange& change);
// The new port carries another source, which the change takes away.
inline bool multiPatchTakesOver(const MultiPatchChange& change) {
    return change.held > 0 && change.held != change.own;
}

} // namespace NSPatchCommon
