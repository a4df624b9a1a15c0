/*
 * Answers whether a user of level 1 to 3 may change a parameter or run an action. A change is
 * looked up by element and parameter in a sorted table that yields up to two key elements, while
 * an action picks its key by kind. check_isPermitted then works out which channel of each key to
 * read, KeyGranted reads the stored flag there, and a change that needs two keys must hold both. A
 * change without a row is permitted, but a key that can't be read is refused. The table is built
 * once and shared, while keys are read from the mixer memory at each question.
 */
#include "TUserLevelsBroker.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "RuleAccess.h"

#include <algorithm>

namespace {

using Row = TUserLevelsBroker::MappingRow;

// Stands for all parameters of an element. It must stay below the parameter numbers listed in the
// table, because FindMapping counts on it sorting ahead of them.
constexpr int16_t kAll = -1;

// The send parameters of `buses` buses from parameter 3: On, Pos and Level of each.
std::vector<int16_t> SendParams(int buses, bool pos) {
    // With pos set this gives one parameter per bus, otherwise two. The two lists for the same bus
    // count never overlap, so an element can be split between two rights without a pair appearing
    // twice.
    std::vector<int16_t> params;
    for (int bus = 0; bus < buses; ++bus) {
        // Each bus takes three consecutive parameters after the first three: bus 2 has On at 9,
        // Pos at 10 and Level at 11. check_isPermitted reverses this sum to find the bus, so the
        // two must change together.
        const int16_t on = static_cast<int16_t>(3 + bus * 3);
        if (pos) {
            params.push_back(static_cast<int16_t>(on + 1));
        } else {
            params.push_back(on);
            params.push_back(static_cast<int16_t>(on + 2));
        }
    }
    return params;
}

// One line of the readable table: an element, the parameters it lists (none: all of them) and the
// keys a change needs.
struct Entry {
    // The id is unsigned and takes part in the sort as such.
    uint16_t element;
    std::vector<int16_t> params;
    // Both keys are ids of elements that hold the stored grants. A secondKey of 0 means the first
    // key is enough.
    uint16_t firstKey;
    uint16_t secondKey;
};

// Expands the readable entries into one row per element and parameter, then sorts them for the
// binary search in FindMapping. The entries may therefore be listed in whatever order reads best.
std::vector<Row> BuildMappingTable() {
    using namespace elem;
    // For 16 buses the send parameters run from 3 to 50, for 8 buses from 3 to 26.
    const std::vector<int16_t> kSendPos16 = SendParams(16, true);
    const std::vector<int16_t> kSendOnLevel16 = SendParams(16, false);
    const std::vector<int16_t> kSendPos8 = SendParams(8, true);
    const std::vector<int16_t> kSendOnLevel8 = SendParams(8, false);
    // An element may appear in several entries as long as their parameters differ: kInputToMix
    // puts Pos under kUK_Input_Processing, On and Level under kUK_Input_On_Fad, and parameters 0
    // to 2 under kUK_Mix_Processing. An element with an empty list must not appear again with
    // listed parameters, since its row for all parameters would hide them. An element left out
    // altogether is unrestricted. The keys given for the four kPatchOut sources are replaced in
    // check_isPermitted by keys taken from the old and new source, but their rows are still
    // needed, because without one the change is permitted straight away.
    const Entry entries[] = {
        {kSetupNetwork, {}, kUK_Admin_Power_Users, 0},
        {kInputPair, {}, kUK_Input_Processing, 0},
        {kInputMS, {}, kUK_Input_Processing, 0},
        {kInputStMonoLCR, {0}, kUK_Input_Processing, 0},
        {kInputLCR, {}, kUK_Input_Processing, 0},
        {kInputInsert, {0, 1}, kUK_Input_Processing, 0},
        {kInputDirectOut, {}, kUK_Input_Processing, 0},
        {kInputAttenuator, {1}, kUK_Input_Processing, 0},
        {kInputDynamics1, {}, kUK_Input_Processing, 0},
        {kInputDynamics2, {}, kUK_Input_Processing, 0},
        {kInputHPF, {}, kUK_Input_Processing, 0},
        {kInputEQ, {}, kUK_Input_Processing, 0},
        {kInputToStereo, {0}, kUK_Input_Processing, 0},
        {kInputToMono, {0}, kUK_Input_Processing, 0},
        {kGroupID_Input, {0}, kUK_Input_Processing, 0},
        {kInputToMix, kSendPos16, kUK_Input_Processing, kUK_With_Mix_Send},
        {kInputToMatrix, kSendPos8, kUK_Input_Processing, kUK_With_Matrix_Send},
        {kInputOn, {0}, kUK_Input_On_Fad, 0},
        {kInputPan, {1}, kUK_Input_On_Fad, 0},
        {kInputFader, {0}, kUK_Input_On_Fad, 0},
        {kRP_Input_Fader, {}, kUK_Input_On_Fad, 0},
        {kBackupInputFader, {0}, kUK_Input_On_Fad, 0},
        {kBackupInputPan, {1}, kUK_Input_On_Fad, 0},
        {kInputToMix, kSendOnLevel16, kUK_Input_On_Fad, kUK_With_Mix_Send},
        {kInputToMixPan, {}, kUK_Input_On_Fad, kUK_With_Mix_Send},
        {kInputToMatrix, kSendOnLevel8, kUK_Input_On_Fad, kUK_With_Matrix_Send},
        {kInputToMatrixPan, {}, kUK_Input_On_Fad, kUK_With_Matrix_Send},
        {kInputToMix, {0, 1, 2}, kUK_Mix_Processing, 0},
        {kMixStMonoLCR, {0}, kUK_Mix_Processing, 0},
        {kMixLCR, {}, kUK_Mix_Processing, 0},
        {kMixInsert, {}, kUK_Mix_Processing, 0},
        {kMixAttenuator, {1}, kUK_Mix_Processing, 0},
        {kMixDynamics, {}, kUK_Mix_Processing, 0},
        {kMixEQ, {}, kUK_Mix_Processing, 0},
        {kMixToStereo, {0, 1}, kUK_Mix_Processing, 0},
        {kMixToMono, {}, kUK_Mix_Processing, 0},
        {kMixToMatrix, kSendPos8, kUK_Mix_Processing, kUK_With_Matrix_Send},
        {kMixOn, {}, kUK_Mix_On_Fad, 0},
        {kMixBalance, {0}, kUK_Mix_On_Fad, 0},
        {kMixFader, {0}, kUK_Mix_On_Fad, 0},
        {kMixToStereo, {2}, kUK_Mix_On_Fad, 0},
        {kRP_Mix_Fader, {}, kUK_Mix_On_Fad, 0},
        {kGroupID_Mix, {}, kUK_Mix_On_Fad, 0},
        {kBackupMixFader, {0}, kUK_Mix_On_Fad, 0},
        {kMixToMatrix, kSendOnLevel8, kUK_Mix_On_Fad, kUK_With_Matrix_Send},
        {kMixToMatrixPan, {}, kUK_Mix_On_Fad, kUK_With_Matrix_Send},
        {kMatrixInsert, {}, kUK_Matrix_Processing, 0},
        {kMatrixAttenuator, {1}, kUK_Matrix_Processing, 0},
        {kMatrixDynamics, {}, kUK_Matrix_Processing, 0},
        {kMatrixEQ, {}, kUK_Matrix_Processing, 0},
        {kMatrixOn, {}, kUK_Matrix_On_Fad, 0},
        {kMatrixBalance, {0}, kUK_Matrix_On_Fad, 0},
        {kMatrixFader, {}, kUK_Matrix_On_Fad, 0},
        {kRP_Matrix_Fader, {}, kUK_Matrix_On_Fad, 0},
        {kGroupID_Matrix, {}, kUK_Matrix_On_Fad, 0},
        {kBackupMatrixFader, {}, kUK_Matrix_On_Fad, 0},
        {kStereoPair, {}, kUK_St_Mono_Processing, 0},
        {kStereoInsert, {}, kUK_St_Mono_Processing, 0},
        {kStereoAttenuator, {1}, kUK_St_Mono_Processing, 0},
        {kStereoDynamics, {}, kUK_St_Mono_Processing, 0},
        {kStereoEQ, {}, kUK_St_Mono_Processing, 0},
        {kStereoToMatrix, kSendPos8, kUK_St_Mono_Processing, kUK_With_Matrix_Send},
        {kStereoOn, {}, kUK_St_Mono_On_Fad, 0},
        {kStereoBalance, {0}, kUK_St_Mono_On_Fad, 0},
        {kStereoFader, {}, kUK_St_Mono_On_Fad, 0},
        {kRP_Stereo_Fader, {}, kUK_St_Mono_On_Fad, 0},
        {kGroupID_Stereo, {}, kUK_St_Mono_On_Fad, 0},
        {kBackupStereoFader, {}, kUK_St_Mono_On_Fad, 0},
        {kStereoToMatrix, kSendOnLevel8, kUK_St_Mono_On_Fad, kUK_With_Matrix_Send},
        {kStereoToMatrixPan, {}, kUK_St_Mono_On_Fad, kUK_With_Matrix_Send},
        {kSceneSurroundMode, {}, kUK_Bus_Setup, 0},
        {kMixPair, {0}, kUK_Bus_Setup, 0},
        {kMixBusType, {}, kUK_Bus_Setup, 0},
        {kMixFromInPanLink, {0}, kUK_Bus_Setup, 0},
        {kMatrixPair, {}, kUK_Bus_Setup, 0},
        {kMatrixBusType, {}, kUK_Bus_Setup, 0},
        {kMatrixFromInPanLink, {0}, kUK_Bus_Setup, 0},
        {kInputMute, {}, kUK_Mute_Assign, 0},
        {kMixGroup, {}, kUK_Mute_Assign, 0},
        {kMatrixGroup, {}, kUK_Mute_Assign, 0},
        {kStereoGroup, {}, kUK_Mute_Assign, 0},
        {kInputDCA, {}, kUK_DCA_Assign, 0},
        {kMixDCA, {}, kUK_DCA_Assign, 0},
        {kMatrixDCA, {}, kUK_DCA_Assign, 0},
        {kStereoDCA, {}, kUK_DCA_Assign, 0},
        {kRackMount, {}, kUK_Rack1_8, 0},
        {kGEQ, {}, kUK_Rack1_8, 0},
        {kEffect, {}, kUK_Rack1_8, 0},
        {kPEQ, {}, kUK_Rack1_8, 0},
        {kDCAMute, {}, kUK_DCA1_8, 0},
        {kDCAFader, {}, kUK_DCA1_8, 0},
        {kDCAName, {}, kUK_DCA1_8, 0},
        {kIconDCA, {}, kUK_DCA1_8, 0},
        {kBackupDCAFader, {}, kUK_DCA1_8, 0},
        {kSceneMuteMaster, {}, kUK_Mute1_8, 0},
        {kInputPhase, {0}, kUK_HA, 0},
        {kBackupInputHA, {0, 1, 2, 3}, kUK_HA, 0},
        {kPatchInInput, {}, kUK_Input_Module_Patch, 0},
        {kPatchInInsertInput, {}, kUK_Input_Module_Patch, 0},
        {kPatchOutOmniOutSrc, {}, kUK_Input_Module_Patch, kUK_Output_Module_Patch},
        {kPatchOutSlotOutSrc, {}, kUK_Input_Module_Patch, kUK_Output_Module_Patch},
        {kPatchOutRackSrc, {}, kUK_Input_Module_Patch, kUK_Output_Module_Patch},
        {kPatchOutD2trSrc, {}, kUK_Input_Module_Patch, kUK_Output_Module_Patch},
        {kPatchInInsertMix, {}, kUK_Output_Module_Patch, 0},
        {kPatchInInsertMatrix, {}, kUK_Output_Module_Patch, 0},
        {kPatchInInsertStereo, {}, kUK_Output_Module_Patch, 0},
        {kPatchInCascadeMix, {}, kUK_Output_Module_Patch, 0},
        {kPatchInCascadeMatrix, {}, kUK_Output_Module_Patch, 0},
        {kPatchInCascadeStereo, {}, kUK_Output_Module_Patch, 0},
        {kPatchInCascadeCue, {}, kUK_Output_Module_Patch, 0},
        {kSetupDelayFunc, {}, kUK_Outport, 0},
        {kSetupOutPortAttLevel, {}, kUK_Outport, 0},
        {kSetupSlotDelay, {}, kUK_Outport, 0},
        {kSetupOmniDelay, {}, kUK_Outport, 0},
        {kSetupD2TrOutDelay, {}, kUK_Outport, 0},
        {kSetupMonitorDelay, {}, kUK_Outport, 0},
        {kSetupCueDelay, {}, kUK_Outport, 0},
        {kSetupSlotOutPhase, {}, kUK_Outport, 0},
        {kSetupOmniOutPhase, {}, kUK_Outport, 0},
        {kSetupD2TrOutPhase, {}, kUK_Outport, 0},
        {kNameInputChannel, {}, kUK_Input_Name, 0},
        {kIconInputChannel, {}, kUK_Input_Name, 0},
        {kSetupNameAutoCopy, {0, 2}, kUK_Input_Name, 0},
        {kNameMixModule, {}, kUK_Output_Name, 0},
        {kNameMatrixModule, {}, kUK_Output_Name, 0},
        {kNameStereoOutModule, {}, kUK_Output_Name, 0},
        {kIconMixChannel, {}, kUK_Output_Name, 0},
        {kIconMatrixChannel, {}, kUK_Output_Name, 0},
        {kIconStereoChannel, {}, kUK_Output_Name, 0},
        {kSetupNameAutoCopy, {1, 3}, kUK_Output_Name, 0},
        {kSceneComment, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFadeTimeEnable, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallMaster, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallIn, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallMix, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallMatrix, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallStereo, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallRack, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallDCA, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallDCAAll, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallMuteMaster, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallInputName, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallOutputName, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallInputPatch, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneFocusRecallOutputPatch, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneMIDITx, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneMIDIMessage, {}, kUK_SceneList_Store_Sort, 0},
        {kSceneRemoteTransport, {}, kUK_SceneList_Store_Sort, 0},
        {kInputFadeTime, {}, kUK_SceneList_Store_Sort, 0},
        {kMixFadeTime, {}, kUK_SceneList_Store_Sort, 0},
        {kMatrixFadeTime, {}, kUK_SceneList_Store_Sort, 0},
        {kStereoFadeTime, {}, kUK_SceneList_Store_Sort, 0},
        {kDCAFadeTime, {}, kUK_SceneList_Store_Sort, 0},
        {kSetupGlobalPasteFilterIn, {}, kUK_SceneList_Store_Sort, 0},
        {kSetupGlobalPasteFilterOut, {}, kUK_SceneList_Store_Sort, 0},
        {kSetupGlobalPasteChSelOthers, {}, kUK_SceneList_Store_Sort, 0},
        {kSetupPreference, {}, kUK_Preference, 0},
        {kSetupPreferenceByte, {}, kUK_Preference, 0},
        {kSetupRemoteFormatEncoder, {}, kUK_User_Setup, 0},
        {kWK370Host, {1, 2, 3, 4}, kUK_Mixer_Setup, 0},
        {kSetupPanNominal, {}, kUK_Mixer_Setup, 0},
        {kSetupWK370, {}, kUK_Mixer_Setup, 0},
        {kSetupDIOParam, {0}, kUK_Mixer_Setup, 0},
        {kSetupSlotParam, {}, kUK_Mixer_Setup, 0},
        {kSetupDIODitherSlot, {}, kUK_Mixer_Setup, 0},
        {kSetupDIODitherD2Tr, {}, kUK_Mixer_Setup, 0},
        {kSetupDIOCascadeLink, {}, kUK_Mixer_Setup, 0},
        {kSetupDIOCascade, {}, kUK_Mixer_Setup, 0},
        {kSetupDIOCascadeIO, {}, kUK_Mixer_Setup, 0},
        {kSetupSurrBusGroup, {}, kUK_Mixer_Setup, 0},
        {kSetupSurrBusAssign, {}, kUK_Mixer_Setup, 0},
        {kSetupTalkback, {1, 2, 3, 4, 5}, kUK_Talkback, 0},
        {kSetupTalkbackDimmer, {}, kUK_Talkback, 0},
        {kSetupTBAssign, {}, kUK_Talkback, 0},
        {kSetupOscAssign, {}, kUK_Oscillator, 0},
        {kSetupOscSetting, {1, 4, 5, 6, 7, 8, 9, 10, 11}, kUK_Oscillator, 0},
        {kSetupMIDIRx, {}, kUK_Midi_Setup, 0},
        {kSetupMIDITx, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIThruPort, {}, kUK_Midi_Setup, 0},
        {kSetupDewardenPort, {}, kUK_Midi_Setup, 0},
        {kSetupMIDITxEnable, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIRxEnable, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIOmniEnable, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIEchoEnable, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIProgram, {}, kUK_Midi_Setup, 0},
        {kSetupMIDIControl, {}, kUK_Midi_Setup, 0},
        {kSetupPGMChangeTable, {}, kUK_Pgm_Table, 0},
        {kSetupCntrlChangeTable, {}, kUK_Ctrl_Table, 0},
        {kSetupTCEventParams, {}, kUK_Event_List, 0},
        {kSetupTCEventSetting, {}, kUK_Event_List, 0},
        {kSetupTCEventValid, {}, kUK_Event_List, 0},
        {kSetupTCEvent, {}, kUK_Event_List, 0},
        {kSetupFaderStart, {}, kUK_Remote, 0},
        {kSetupRemoteFunc, {}, kUK_Remote, 0},
        {kSetupLocTimeMMC, {}, kUK_Remote, 0},
        {kSetupLocTime422, {}, kUK_Remote, 0},
        {kSetupMachineConfig, {}, kUK_Remote, 0},
        {kSetupRemoteLayer, {}, kUK_Remote, 0},
        {kSetupRemote, {}, kUK_Remote, 0},
        {kSetupRemoteTitle, {}, kUK_Remote, 0},
        {kSetupRemoteChannelName, {}, kUK_Remote, 0},
        {kSetupRemoteFormatOn, {}, kUK_Remote, 0},
        {kSetupRemoteFormatFader, {}, kUK_Remote, 0},
        {kSetupRemoteFormatEncoderOn, {}, kUK_Remote, 0},
        {kSetupUserDefineBank, {}, kUK_UDEF_Keys, 0},
        {kSetupUserDefine, {}, kUK_UDEF_Keys, 0},

    };
    // The rows hold plain values, so nothing refers back to the local entries once this returns.
    std::vector<Row> rows;
    // An entry with an empty list gives one row for all parameters; the inner loop then adds
    // nothing. {0, 1} gives two rows with the same keys.
    for (const Entry& e : entries) {
        if (e.params.empty())
            rows.push_back({e.element, kAll, e.firstKey, e.secondKey});
        for (int16_t p : e.params)
            rows.push_back({e.element, p, e.firstKey, e.secondKey});
    }
    // std::sort doesn't keep equal rows in their listed order, so if a pair were listed twice with
    // different keys, which one governs would be unspecified. FindMapping's comparison must follow
    // this same order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.element != b.element ? a.element < b.element : a.param < b.param;
    });
    return rows;
}

// The key element of each action kind, from kind 3 on.
constexpr uint16_t kActionKeys[] = {
    elem::kUK_UserSetup_Load,          elem::kUK_SystemSetup_Load, elem::kUK_MIDITable_Load,
    elem::kUK_CurrentScene_Load,       elem::kUK_SceneList_Load,   elem::kUK_SceneList_Recall,
    elem::kUK_SceneList_Store_Sort,    elem::kUK_LibraryList_Load, elem::kUK_LibraryList_Recall,
    elem::kUK_LibraryList_Store_Clear, elem::kUK_Rack1_8,
};
// Kinds 3 to 13 need eleven keys, and the kind minus 3 is the index: kind 3 takes the first key,
// kind 9 takes kUK_SceneList_Store_Sort and kind 13 takes kUK_Rack1_8. A new kind must be added at
// the matching position.
static_assert(sizeof(kActionKeys) / sizeof(kActionKeys[0]) ==
                  TUserLevelsBroker::kKindLastAction - TUserLevelsBroker::kKindFirstAction + 1,
              "one key per action kind");

// Patch sources 31 to 126 are input-module ports; every other nonzero source is an output-module port.
uint16_t PatchSourceKey(int32_t source) {
    // Source 0 needs no key of its own, so patching from or to it is decided by the other source
    // alone.
    if (source == 0)
        return 0;
    // Both ends count as input ports: 30 gives the output key, 31 and 126 the input key, 127 the
    // output key again.
    return (source >= 31 && source <= 126) ? elem::kUK_Input_Module_Patch : elem::kUK_Output_Module_Patch;
}

// This tests a range of ids, so it relies on the patch output elements being numbered together
// between these two. Another element numbered inside the range would also have its table keys
// replaced by source keys, if it had a row.
bool IsPatchOutput(uint32_t element) {
    return element >= elem::kPatchOutOmniOutSrc && element <= elem::kPatchOutD2trSrc;
}

} // namespace

// The pointer is kept but not owned. It may be null, in which case questions are answered as
// permitted.
TUserLevelsBroker::TUserLevelsBroker(CMixerMemory* memory) : mMemory(memory) {
    MappingTable(); // sorted once, when the first broker is built
}

// The static local is initialized on first use, and C++ makes that initialization safe when
// threads arrive together. The vector never changes afterwards, so row pointers handed out by
// FindMapping stay valid.
const std::vector<TUserLevelsBroker::MappingRow>& TUserLevelsBroker::MappingTable() {
    static const std::vector<MappingRow> table = BuildMappingTable();
    return table;
}

// Finds the start of the element's rows first and the exact parameter second. kInputOn lists only
// parameter 0, so asking for parameter 1 gives null, while kGEQ has a row for all parameters and
// gives that row whatever is asked. Asking for kAll on kInputToMix gives the row of parameter 0,
// whose key is kUK_Mix_Processing.
const TUserLevelsBroker::MappingRow* TUserLevelsBroker::FindMapping(uint16_t element, int16_t param) {
    const std::vector<MappingRow>& table = MappingTable();
    // Compares a row with a bare pair, element before parameter, as lower_bound requires of a
    // table sorted that way.
    auto less = [](const MappingRow& row, std::pair<uint16_t, int16_t> key) {
        return row.element != key.first ? row.element < key.first : row.param < key.second;
    };
    // kAll sorts first among an element's rows.
    auto first = std::lower_bound(table.begin(), table.end(), std::make_pair(element, kAll), less);
    // When the element has no rows, lower_bound stops at the next higher element or at the end, so
    // both cases have to be tested before first is used.
    if (first == table.end() || first->element != element)
        return nullptr;
    // A row for every parameter, or a question about the whole element, takes the element's first row.
    if (first->param == kAll || param == kAll)
        return &*first;
    // The search can start at first because the earlier rows belong to lower elements.
    auto exact = std::lower_bound(first, table.end(), std::make_pair(element, param), less);
    // For a parameter that isn't listed, exact is the next listed one or a row of another element:
    // asking kInputInsert for parameter 5 passes its rows 0 and 1.
    if (exact != table.end() && exact->element == element && exact->param == param)
        return &*exact;
    // The element is known but this parameter isn't restricted.
    return nullptr;
}

// An element that can't be found reads as 0, which PatchSourceKey treats as no source and so as no
// key.
int32_t TUserLevelsBroker::Stored(uint32_t element, uint32_t channel, uint32_t param) const {
    CElement* e = mMemory ? mMemory->GetElement(element) : nullptr;
    return e ? e->GetIndParamCore(channel, param) : 0;
}

// Reads the grant flag of one key channel for the given level; a nonzero value grants it. A
// missing or empty key element refuses, which also keeps the modulo below from dividing by zero.
bool TUserLevelsBroker::KeyGranted(int level, uint16_t keyElement, uint32_t keyChannel) const {
    CElement* key = mMemory ? mMemory->GetElement(keyElement) : nullptr;
    if (key == nullptr || key->GetNumChannels() == 0)
        return false;
    // Level 1 reads the guest key, levels 2 and 3 the current key. The parameter numbers come from
    // kUK_Admin_Power_Users but are applied to whichever key element is passed, so the key
    // elements must share that layout.
    const uint32_t param =
        level == 1 ? param::kUK_Admin_Power_Users::kGuestKey : param::kUK_Admin_Power_Users::kCurrentKey;
    // The channel wraps at the number of key channels. A key with one channel thus covers all
    // channels of the changed element, and with 8 key channels, channel 10 would read key 2.
    return key->GetIndParamCore(keyChannel % key->GetNumChannels(), param) != 0;
}

// Looks through the four insert patches for returns fed by this head amp and asks, for each match,
// whether the user may change that channel's insert. One refusal is enough to refuse the head amp
// change. It uses mMemory without a test, so it must be called after check_isPermitted has ruled
// out null.
bool TUserLevelsBroker::HeadAmpInsertsPermitted(int level, uint32_t channel, int value) {
    // An external head amp patched into an insert return belongs to that insert's channel too.
    struct InsertPatch {
        uint16_t patchElement;
        uint16_t insertElement;
    };
    // Pairs each insert return patch with the insert element on the same channels, so that index i
    // means the same channel in both.
    static constexpr InsertPatch kInserts[] = {
        {elem::kPatchInInsertInput, elem::kInputInsert},
        {elem::kPatchInInsertMix, elem::kMixInsert},
        {elem::kPatchInInsertMatrix, elem::kMatrixInsert},
        {elem::kPatchInInsertStereo, elem::kStereoInsert},
    };
    for (const InsertPatch& ins : kInserts) {
        CElement* patch = mMemory->GetElement(ins.patchElement);
        if (patch == nullptr)
            continue;
        for (uint32_t i = 0; i < patch->GetNumChannels(); ++i) {
            // The patch stores the source as head amp channel plus one, so channel 48 is looked
            // for as 49. The parameter number of the input patch is used for all four patch
            // elements.
            if (patch->GetIndParamCore(i, param::kPatchInInsertInput::kPatchIn) !=
                static_cast<int32_t>(channel + 1))
                continue;
            // Asks about the insert as a whole on channel i, the channel that owns the insert
            // rather than the head amp. The nested call can't come back here, because the insert
            // elements are not kInputHA.
            const TParamChngMappings insertChange{ins.insertElement, kAll, 0};
            if (!check_isPermitted(level, kKindParamChange, insertChange, i, value))
                return false;
        }
    }
    return true;
}

// Works in three steps: find the keys, settle which channel of each key applies, then require the
// grants. Most of the early returns permit; a refusal comes from a key that isn't granted or from
// the head amp inserts.
bool TUserLevelsBroker::check_isPermitted(int level, int kind, const TParamChngMappings& change,
                                          uint32_t channel, int value) {
    // Levels outside 1 to 3 are not restricted, and without a memory there are no keys to consult.
    if (level < 1 || level > 3 || mMemory == nullptr)
        return true;
    // A key of 0 means none. keyChannel starts as the changed channel and is redirected below for
    // elements whose keys are arranged differently.
    uint16_t firstKey = 0;
    uint16_t secondKey = 0;
    uint32_t keyChannel = channel;
    if (kind >= kKindFirstAction && kind <= kKindLastAction) {
        // An action has a single key, read at the channel passed in.
        firstKey = kActionKeys[kind - kKindFirstAction];
    } else if (kind == kKindParamChange) {
        CElement** elements = mMemory->GetElements();
        // This is tested before the table lookup, so a refused insert settles the question
        // whatever row the head amp parameter has. It applies to parameters 0 to 3 of the eight
        // channels 48 to 55 on that model.
        if (change.element == elem::kInputHA && change.param >= 0 && change.param <= 3 && channel >= 48 &&
            channel <= 55 && rules::IsK9RX48ES(elements) && !HeadAmpInsertsPermitted(level, channel, value))
            return false;
        // Without a row the change isn't restricted and no key is read.
        const MappingRow* row = FindMapping(change.element, change.param);
        if (row == nullptr)
            return true;
        firstKey = row->firstKey;
        secondKey = row->secondKey;
        // In the mute and DCA assignments the parameter number selects the group, and the right is
        // held per group: assigning input 20 to DCA 3 reads key channel 3, not 20.
        switch (change.element) {
        case elem::kInputMute:
        case elem::kInputDCA:
        case elem::kMixDCA:
        case elem::kMatrixDCA:
        case elem::kStereoDCA:
            keyChannel = static_cast<uint32_t>(change.param); // the mute group or DCA
            break;
        case elem::kEffect:
            // Effect unit 0 reads channel 4 of the rack key, unit 3 channel 7.
            keyChannel = channel + 4; // the rack that holds the effect unit
            break;
        default:
            break;
        }
        // A patch change touches two sources, the one being replaced and the new one, and each may
        // call for its own key. Replacing source 10 with 40 needs both the output and the input
        // module key. The stored source must therefore still be the old one when this is asked.
        if (IsPatchOutput(change.element)) {
            firstKey = PatchSourceKey(Stored(change.element, channel, static_cast<uint32_t>(change.param)));
            secondKey = PatchSourceKey(value);
        }
    } else {
        // Kinds other than a parameter change or an action are not restricted.
        return true;
    }
    // Moves a lone key into first place and merges equal keys so that one isn't read twice.
    // Patching 0 to 40 leaves the input key alone, 40 to 50 merges two input keys into one, and 0
    // to 0 leaves none.
    if (firstKey == 0 || firstKey == secondKey) {
        firstKey = secondKey;
        secondKey = 0;
    }
    // No key is needed, as when a patch goes from source 0 to source 0.
    if (firstKey == 0)
        return true;
    // The first key must be granted before the second is considered.
    if (!KeyGranted(level, firstKey, keyChannel))
        return false;
    if (secondKey == 0)
        return true;
    // Patch changes read their second key at the same channel as the first; the send keys choose a
    // bus instead.
    uint32_t secondChannel = keyChannel;
    if (secondKey == elem::kUK_With_Mix_Send || secondKey == elem::kUK_With_Matrix_Send) {
        // The send keys are granted per bus.
        switch (change.element) {
        case elem::kInputToMixPan:
        case elem::kInputToMatrixPan:
        case elem::kMixToMatrixPan:
        case elem::kStereoToMatrixPan:
            // A pan parameter serves a pair of buses, so the key of the pair's first bus decides:
            // parameter 3 reads bus 6.
            secondChannel = static_cast<uint32_t>(change.param) * 2;
            break;
        default:
            // Parameters below 3 belong to no single bus, and neither does the -1 of a question
            // about the whole element, so the first key is enough.
            if (change.param < 3)
                return true;
            // Reverses the layout in SendParams: parameters 3, 4 and 5 give bus 0, and parameter
            // 10 gives (10 - 3) / 3 = 2.
            secondChannel = static_cast<uint32_t>(change.param - 3) / 3;
            break;
        }
    }
    // The first key has already been granted, so the second one decides.
    return KeyGranted(level, secondKey, secondChannel);
}

// Finds the channels of element whose parameter 0 equals value and asks about the change on each,
// stopping at the first refusal. If no channel matches, or the element can't be found, the change
// is permitted.
bool TUserLevelsBroker::check_isPermitted_sub(int level, int kind, const TParamChngMappings& change,
                                              int value, uint16_t element) {
    CElement* e = mMemory ? mMemory->GetElement(element) : nullptr;
    if (e == nullptr)
        return true;
    // The value only selects channels; the question itself is asked with 0 as the new value.
    // Because check_isPermitted is virtual, an override in a derived class is used here too.
    for (uint32_t i = 0; i < e->GetNumChannels(); ++i)
        if (e->GetIndParamCore(i, 0) == value && !check_isPermitted(level, kind, change, i, 0))
            return false;
    return true;
}
