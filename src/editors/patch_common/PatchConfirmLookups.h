// The names and the stored patches the patch-change questions are made of. Every lookup computes
// its address from the value's own numbering and reads nothing for a value outside it: such a value
// has no source (0) and, where a table names it, the memory interface's empty name.
#pragma once

#include <QString>

class IMemAPI;

namespace NSPatchCommon {

struct ConfirmDecision;
struct PatchConfirmPrefs;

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
// The question of a change of one patch, the old and new value named by valueTable.
QString changeQuestion(IMemAPI& memAPI, const QString& unitName, int valueTable, int oldValue, int newValue);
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

// A change among several ports of one channel or unit: own is the unit's own source (or port), count
// how many ports it holds now, held what the new port carries now. The unit's name leads the
// question; valueTable names the old and new value and heldTable what the new one carries.
struct MultiPatchSide {
    QString unitName;
    int valueTable = 0;
    int heldTable = 0;
    int own = 0;
    int count = 0;
    int held = 0;
    // The destinations are channels, whose names the input ports that feed them share.
    bool destinationsAreChannels = false;
};
// Asks under "Steal Patch Confirmation" when the new port carries another source, which the change
// takes away; the question counts the unit's patches before and after.
ConfirmDecision decideMultiPatch(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const MultiPatchSide& side,
                                 int oldValue, int newValue);

} // namespace NSPatchCommon
