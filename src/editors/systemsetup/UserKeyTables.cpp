/*
 * Holds the constant data that ties the dialog's buttons to user-key elements, and hands out
 * pointers into it. UserKeyGen::init() walks the permission table by index to give each button its
 * element, channel and parameter, while the row handlers use runOf() to find the elements behind a
 * channel row. The tables last for the whole run of the program, so the pointers stay valid and
 * must not be freed.
 */
#include "UserKeyTables.h"

#include "MemIds.h"

namespace UserKeyTables {

namespace {

constexpr short kCreate = 2; // the create-key column of every permission element

using P = Parent;

// The position in this table is the link to permissionButtons, so an entry moved here must move
// there too. Buttons may share an element and differ by channel: RACK 3 is channel 2 of
// kUK_Rack1_8. The power-user entry has to stay at index 29, which kPowerUserRow names. A new
// entry needs a higher kPermissionCount; with too few entries the rest would be zero-filled, with
// null names and element 0.
const Permission kPermissions[kPermissionCount] = {
    {"btn_input_patch",
     "INPUT\nPATCH",
     P::CurrentScene,
     {10, 40, 80, 40},
     elem::kUK_Input_Module_Patch,
     0,
     kCreate},
    {"btn_input_name", "INPUT\nNAME", P::CurrentScene, {100, 40, 80, 40}, elem::kUK_Input_Name, 0, kCreate},
    {"btn_output_patch",
     "OUTPUT\nPATCH",
     P::CurrentScene,
     {10, 90, 80, 40},
     elem::kUK_Output_Module_Patch,
     0,
     kCreate},
    {"btn_output_name",
     "OUTPUT\nNAME",
     P::CurrentScene,
     {100, 90, 80, 40},
     elem::kUK_Output_Name,
     0,
     kCreate},
    {"btn_bus_setup", "BUS\nSETUP", P::CurrentScene, {190, 60, 80, 60}, elem::kUK_Bus_Setup, 0, kCreate},
    {"btn_rack_1", "RACK 1", P::CurrentScene, {10, 150, 70, 35}, elem::kUK_Rack1_8, 0, kCreate},
    {"btn_rack_2", "RACK 2", P::CurrentScene, {80, 150, 70, 35}, elem::kUK_Rack1_8, 1, kCreate},
    {"btn_rack_3", "RACK 3", P::CurrentScene, {150, 150, 70, 35}, elem::kUK_Rack1_8, 2, kCreate},
    {"btn_rack_4", "RACK 4", P::CurrentScene, {220, 150, 70, 35}, elem::kUK_Rack1_8, 3, kCreate},
    {"btn_rack_5", "RACK 5", P::CurrentScene, {10, 190, 70, 35}, elem::kUK_Rack1_8, 4, kCreate},
    {"btn_rack_6", "RACK 6", P::CurrentScene, {80, 190, 70, 35}, elem::kUK_Rack1_8, 5, kCreate},
    {"btn_rack_7", "RACK 7", P::CurrentScene, {150, 190, 70, 35}, elem::kUK_Rack1_8, 6, kCreate},
    {"btn_rack_8", "RACK 8", P::CurrentScene, {220, 190, 70, 35}, elem::kUK_Rack1_8, 7, kCreate},
    {"btn_mute_group_assign",
     "MUTE GROUP\nASSIGN",
     P::CurrentScene,
     {10, 250, 120, 40},
     elem::kUK_Mute_Assign,
     -1,
     kCreate},
    {"btn_mute_group_master",
     "MUTE GROUP\nMASTER",
     P::CurrentScene,
     {140, 250, 120, 40},
     elem::kUK_Mute1_8,
     -1,
     kCreate},
    {"btn_scene_store_sort",
     "STORE\n/SORT",
     P::Dialog,
     {90, 460, 80, 40},
     elem::kUK_SceneList_Store_Sort,
     0,
     kCreate},
    {"btn_scene_recall", "RECALL", P::Dialog, {180, 460, 80, 40}, elem::kUK_SceneList_Recall, 0, kCreate},
    {"btn_lib_store_sort",
     "STORE\n/CLEAR",
     P::Dialog,
     {90, 540, 80, 40},
     elem::kUK_LibraryList_Store_Clear,
     0,
     kCreate},
    {"btn_lib_recall", "RECALL", P::Dialog, {180, 540, 80, 40}, elem::kUK_LibraryList_Recall, 0, kCreate},
    {"btn_user_setup", "USER SETUP", P::Dialog, {300, 460, 120, 40}, elem::kUK_UserSetup_Load, -1, kCreate},
    {"btn_systemsetup_monitorsetup",
     "SYSTEM SETUP\nMONITOR SETUP",
     P::Dialog,
     {440, 460, 120, 40},
     elem::kUK_SystemSetup_Load,
     -1,
     kCreate},
    {"btn_current_scene",
     "CURRENT\nSCENE",
     P::Dialog,
     {300, 540, 80, 40},
     elem::kUK_CurrentScene_Load,
     -1,
     kCreate},
    {"btn_scene_list", "SCENE\nLIST", P::Dialog, {390, 540, 80, 40}, elem::kUK_SceneList_Load, 0, kCreate},
    {"btn_library_list",
     "LIBRARY\nLIST",
     P::Dialog,
     {480, 540, 80, 40},
     elem::kUK_LibraryList_Load,
     0,
     kCreate},
    {"btn_oscillator", "OSCILLATOR", P::Dialog, {600, 460, 120, 40}, elem::kUK_Oscillator, 0, kCreate},
    {"btn_mixer_setup", "MIXER\nSETUP", P::Dialog, {600, 540, 80, 40}, elem::kUK_Mixer_Setup, 0, kCreate},
    {"btn_talkback", "TALKBACK", P::Dialog, {740, 460, 120, 40}, elem::kUK_Talkback, 0, kCreate},
    {"btn_output_setup", "OUTPORT\nSETUP", P::Dialog, {690, 540, 80, 40}, elem::kUK_Outport, 0, kCreate},
    {"btn_midi", "MIDI", P::Dialog, {780, 540, 80, 40}, elem::kUK_Midi_Setup, 0, kCreate},
    {"btn_power_user",
     "POWER USER",
     P::UserFrame,
     {820, 10, 120, 35},
     elem::kUK_UserLevel,
     0,
     param::kUK_UserLevel::kCreateKeySetting},
};

// The runs must follow each other without a gap and add up to kRowCount: 48 + 8 + 16 + 8 + 3 + 8 =
// 91. handle_chChanged() relies on this and uses the run it gets for a row in range without a null
// test. The second run keeps offset 0, so rows 48 to 55 go on as channels 48 to 55 of the first
// run's elements; the later runs start again at channel 0.
const ChannelRows kChannelRows[kRunCount] = {
    {0, 48, 0, "HA", elem::kUK_HA, "PROCESSING", elem::kUK_Input_Processing, elem::kUK_Input_On_Fad},
    {48, 8, 0, "HA", elem::kUK_HA, "PROCESSING", elem::kUK_Input_Processing, elem::kUK_Input_On_Fad},
    {56, 16, 56, "WITH SEND", elem::kUK_With_Mix_Send, "PROCESSING", elem::kUK_Mix_Processing,
     elem::kUK_Mix_On_Fad},
    {72, 8, 72, "WITH SEND", elem::kUK_With_Matrix_Send, "PROCESSING", elem::kUK_Matrix_Processing,
     elem::kUK_Matrix_On_Fad},
    {80, 3, 80, nullptr, -1, "PROCESSING", elem::kUK_St_Mono_Processing, elem::kUK_St_Mono_On_Fad},
    {83, 8, 83, "DCA MASTER\nON", elem::kUK_DCA_Assign, "DCA GROUP\nASSIGN", elem::kUK_DCA1_8, -1},
};

} // namespace

const Permission* permissions() {
    return kPermissions;
}

const ChannelRows* channelRows() {
    return kChannelRows;
}

// The end of a run is exclusive: row 80 fails the run from 72, as 72 + 8 = 80, and matches the
// next one, which starts at 80. Negative rows and rows from 91 up match no run.
const ChannelRows* runOf(int row) {
    for (const ChannelRows& run : kChannelRows)
        if (row >= run.first && row < run.first + run.count)
            return &run;
    return nullptr;
}

} // namespace UserKeyTables
