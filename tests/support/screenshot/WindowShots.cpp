/*
 * Builds pictures of the editor's windows for a person to look through, each shot taken in a
 * freshly built editor component that has no MIDI ports. A table entry names an add-on, an editor
 * of it and the parameter writes that set the stage; the shot routine applies them, opens the
 * window, brings it into the wanted state and grabs it. Modal dialogs and pop-ups are caught while
 * their own event loop runs, so they can't block the run. Two further scenes are composed by hand,
 * because they join two separate top-level windows in one picture. The batch routine numbers all
 * shots in one sequence and takes those that fall to the requested part, so several processes can
 * share the work. A shot that can't be made comes back as an entry with a note and doesn't stop
 * the others.
 */
#include "WindowShots.h"

#include "AddOnArchiver.h"
#include "CMarshallDispatcher.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "ComponentTestSupport.h"
#include "ConsoleVersionInfo.h"
#include "EditorAddOns.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MemIds.h"
#include "Screenshot.h"
#include "TNameObserver.h"
#include "TVirtualMIDIPortAccessor.h"
#include "ToralIMemAPI.h"
#include "VirtualMidiSystem.h"
#include "layerBase.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

namespace K9WindowShots {

namespace {

using k9::platform::VirtualEndpointSpec;
using k9::platform::VirtualMidiSystem;

// Long enough for a window's 100 ms coalesced re-binding and the refreshes it starts.
constexpr int kCoalescedRefreshesMs = 350;

// Online both ways with the console's version taken as answered: going online asks for it, and
// without an answer a box comes up after the console's three seconds of real time, which a loaded
// machine reaches while the window is still being pictured.
void goOnlineAnswered(IMemAPI* memAPI) {
    // The question to the console starts here, so the answer is filled in right after it, before
    // take reaches its next event pass.
    memAPI->MAPI_setOnline(IMemAPI::kOnlineBoth);
    // The version record is reached through the concrete class. For another implementation of the
    // interface the cast gives null, and the lines below then leave the version alone and only the
    // online state has changed.
    auto* toral = dynamic_cast<ToralIMemAPI*>(memAPI);
    if (MemVersionInfo* version = toral ? toral->memVersionInfo() : nullptr) {
        version->setVersion(MemVersionInfo::kAcceptedVersion);
        version->setReceived(true);
    }
}

// The listed windows. An editor subsystem adds a line per window (see ListedEditor for the fields);
// the writes come before the window opens, so it shows what it reads when it is built.
const std::vector<ListedEditor>& listedEditors() {
    // Built once, on the first call, and then shared, so references to entries stay valid until
    // the program ends. Fields are filled by position: name, add-on, editor number, model, writes,
    // tab, click, prepare, fold mask, adjust, settle time. An entry that needs a late field must
    // spell out those before it, which is why rack_module_31band lists three nullptr, 0xFFFFFFFFu
    // and another nullptr ahead of its wait. A write is element, parameter, channel, value, and
    // selections count from zero: the MIX 10 entry writes 9. A five-letter name takes two words,
    // packed with 0 and then 4.
    static const std::vector<ListedEditor> kListedEditors = {
        {"master_window", "MasterAddOn", 1},
        {"master_window_model2_stored_selection",
         "MasterAddOn",
         1,
         2,
         {{elem::kNameInputChannel, 0, 4, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)},
          {elem::kNameInputChannel, 1, 4, TNameObserver::packWord(QStringLiteral("In"), 0, false)},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 4},
          {elem::kBackupLibrary, param::kBackupLibrary::kLibLast, 0, 12}}},
        {"master_resync_form", "MasterAddOn", 1, 1, {}, nullptr, "resync_btn", goOnlineAnswered},
        // The channel's icon between its label and its name: Kick on an input, on an output the blue kind.
        {"master_window_icon_kick", "MasterAddOn", 1, 1, {{elem::kIconInputChannel, 0, 0, 0}}},
        {"master_window_icon_output",
         "MasterAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 56}}},
        // The widest channel caption, whole.
        {"master_window_mono_selected",
         "MasterAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 82}}},
        {"sends_on_fader_window", "SendsOnFaderAddOn", 1},
        {"sends_on_fader_mode_on_paired",
         "SendsOnFaderAddOn",
         1,
         0,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEncMix, 0, 5},
          {elem::kMixPair, param::kMixPair::kPair, 4, 1},
          {elem::kMixPair, param::kMixPair::kPair, 5, 1}}},
        {"patch_editor_input_model0",
         "PatchAddOn",
         1,
         0,
         {{elem::kPatchInInput, param::kPatchInInput::kPatchIn, 0, 1},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 1, 2},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 2, 57},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 48, 49},
          {elem::kNameInputChannel, 0, 0, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)}}},
        {"patch_editor_input_model2",
         "PatchAddOn",
         1,
         2,
         {{elem::kPatchInInput, param::kPatchInInput::kPatchIn, 0, 1},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 1, 2},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 2, 49},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 3, 106},
          {elem::kNameInputChannel, 0, 0, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)}}},
        {"patch_editor_output_model1",
         "PatchAddOn",
         2,
         1,
         {{elem::kPatchOutOmniOutSrc, 0, 0, 1},
          {elem::kPatchOutOmniOutSrc, 0, 1, 28},
          {elem::kPatchOutSlotOutSrc, 0, 0, 17},
          {elem::kPatchOutRackSrc, 0, 0, 25},
          {elem::kNameMixModule, 0, 0, TNameObserver::packWord(QStringLiteral("Band"), 0, false)}}},
        {"patch_editor_input_insert_model1",
         "PatchAddOn",
         3,
         1,
         {{elem::kPatchOutSlotOutSrc, 0, 0, 79},
          {elem::kPatchInInsertInput, 0, 0, 57},
          {elem::kPatchInInsertInput, 0, 1, 105},
          {elem::kNameInputChannel, 0, 0, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)}}},
        {"patch_editor_output_insert_model1",
         "PatchAddOn",
         4,
         1,
         {{elem::kPatchOutSlotOutSrc, 1, 0, 127}, {elem::kPatchInInsertMix, 0, 0, 58}}},
        {"patch_editor_direct_out_model1",
         "PatchAddOn",
         5,
         1,
         {{elem::kPatchOutOmniOutSrc, 0, 0, 31}, {elem::kPatchOutSlotOutSrc, 2, 0, 35}}},
        {"mixer_setup_dialog",
         "MixerSetupAddOn",
         1,
         -1,
         {{elem::kMixPair, param::kMixPair::kPair, 2, 1},
          {elem::kMixFromInPanLink, param::kMixFromInPanLink::kVariPanLink, 2, 1},
          {elem::kMixPair, param::kMixPair::kPair, 4, 1},
          {elem::kMixBusType, param::kMixBusType::kBusType, 4, 2},
          {elem::kMixBusType, param::kMixBusType::kBusType, 10, 1},
          {elem::kMatrixPair, param::kMatrixPair::kPair, 2, 1},
          {elem::kMatrixBusType, param::kMatrixBusType::kBusType, 6, 1}}},
        {"output_port_model1_omni",
         "OutputPortAddOn",
         1,
         1,
         {{elem::kPatchOutOmniOutSrc, 0, 0, 1},
          {elem::kPatchOutOmniOutSrc, 0, 1, 28},
          {elem::kSetupOmniDelay, param::kSetupOmniDelay::kDelayTime, 0, 100},
          {elem::kSetupDelayFunc, param::kSetupDelayFunc::kDelayFuncUnit, 0, 2}},
         "OMNI 1-8"},
        {"output_port_model2_omni", "OutputPortAddOn", 1, 2, {}, "OMNI 1-8"},
        {"output_port_model2_2tr", "OutputPortAddOn", 1, 2, {}, "2TR OUT"},
        {"meter_input_page", "MeterAddOn", 1, 1},
        {"meter_output_page", "MeterAddOn", 2, 1},
        {"meter_input_page_32ch", "MeterAddOn", 1, 0},
        {"system_setup_window", "SystemSetupAddOn", 1},
        {"create_user_key_window",
         "SystemSetupAddOn",
         2,
         -1,
         {{elem::kUK_Input_Processing, 2, 0, 1}, {elem::kUK_Talkback, 2, 0, 1}}},
        {"library_dynamics_page", "CLibraryAddOn", 1},
        {"library_effect_page", "CLibraryAddOn", 1, -1, {}, "EFFECT"},
        {"library_input_ch_page", "CLibraryAddOn", 1, -1, {}, "INPUT CH"},
        {"about_window", "AboutAddOn", 1},
        {"legal_missing_notices_box", "LegalAddOn", 1}, // the notices do not ship beside this program
        {"selected_channel_main_view", "selectedChannelAddOn", 1},
        {"patch_editor_patch_list",
         "PatchAddOn",
         6,
         1,
         {{elem::kPatchInInput, param::kPatchInInput::kPatchIn, 0, 1},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 48, 49},
          {elem::kPatchOutOmniOutSrc, 0, 0, 1},
          {elem::kPatchOutOmniOutSrc, 0, 1, 1},
          {elem::kNameInputChannel, 0, 0, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)}}},
        {"rack_geq_effect_model1",
         "RackAddOn",
         1,
         1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 0, 0},
          {elem::kRackMount, param::kRackMount::kRackMountType, 1, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 1, 1},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 4, 1, 90},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 12, 1, -120},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 20, 1, 150},
          {elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 1, 80},
          {elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 1,
           TNameObserver::packWord(QStringLiteral("Kick"), 0, false)},
          {elem::kPatchInInsertInput, param::kPatchInInsertInput::kPatchIn, 1, 107},
          {elem::kRackMount, param::kRackMount::kRackMountType, 2, 2},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 2, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnR, 2, 0},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 8, 2, 120},
          {elem::kGEQ, param::kGEQ::kGEQGainR1 + 16, 2, -150},
          {elem::kRackMount, param::kRackMount::kRackMountType, 3, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 3, 0},
          {elem::kRackMount, param::kRackMount::kRackMountType, 4, 3},
          {elem::kRackMount, param::kRackMount::kRackMountType, 5, 3},
          {elem::kEffect, param::kEffect::kEffectBypass, 1, 1},
          {elem::kPatchInInput, param::kPatchInInput::kPatchIn, 2, 113},
          {elem::kPatchInInsertMix, param::kPatchInInsertMix::kPatchIn, 1, 113},
          {elem::kRackMount, param::kRackMount::kRackMountType, 6, 0},
          {elem::kRackMount, param::kRackMount::kRackMountType, 7, 2}}},
        {"rack_ext_es_ha_model2",
         "RackAddOn",
         1,
         2,
         {{elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 6, 1},
          {elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster, 6, 1}},
         "EXT-ES HA"},
        {"rack_external_ha_model2",
         "RackAddOn",
         1,
         2,
         {{elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 0, 1},
          {elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 1, 2},
          {elem::kSetupWK370, param::kSetupWK370::kWK370Port, 0, 3}},
         "EXTERNAL HA"},
        {"rack_external_ha_model1",
         "RackAddOn",
         1,
         1,
         {{elem::kSetupWK370Type, param::kSetupWK370Type::kWK370Type, 0, 1},
          {elem::kBackupPhantomMaster, param::kBackupPhantomMaster::kPhantomMaster, 0, 1}},
         "EXTERNAL HA"},
        {"effect_editor_window",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 1, 0}}},
        {"effect_editor_type_popup",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0}},
         nullptr,
         "effect_type"},
        {"effect_editor_input_patch_popup",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0}},
         nullptr,
         "leftInputChMenu"},
        {"effect_editor_knee43",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 54}}},
        {"effect_editor_knee43s",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 55}}},
        {"effect_editor_knee41",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 52}}},
        {"effect_editor_knee41s",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 53}}},
        {"effect_editor_tone9",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 56},
          {elem::kEffect, param::kEffect::kEffectParam1, 0, 2}}},
        {"effect_editor_reelpair",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 57},
          {elem::kEffect, param::kEffect::kEffectParam1, 0, 3}}},
        {"effect_editor_reelpair_record",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 57},
          {elem::kBackupEffect, param::kBackupEffect::kEffectVUType, 0, 1}}},
        {"effect_editor_halo7_hall",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 58}}},
        {"effect_editor_halo7_room",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 59}}},
        {"effect_editor_halo7_plate",
         "EFFECTAddOn",
         9,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 0},
          {elem::kEffect, param::kEffect::kEffectUtility, 0, 1},
          {elem::kEffect, param::kEffect::kEffectType, 0, 60}}},
        {"group_link_dca_page",
         "DcaMuteAddOn",
         1,
         1,
         {{elem::kInputDCA, 0, 0, 1},
          {elem::kInputDCA, 0, 1, 1},
          {elem::kInputDCA, 2, 1, 1},
          {elem::kInputDCA, 3, 9, 1},
          {elem::kInputDCA, 7, 40, 1},
          {elem::kDCAName, 0, 0, TNameObserver::packWord(QStringLiteral("DRUMS"), 0, false)},
          {elem::kDCAName, 1, 0, TNameObserver::packWord(QStringLiteral("DRUMS"), 4, false)},
          {elem::kDCAName, 0, 3, TNameObserver::packWord(QStringLiteral("VOX"), 0, false)}}},
        {"group_link_dca_page_32ch",
         "DcaMuteAddOn",
         1,
         0,
         {{elem::kInputDCA, 1, 3, 1}, {elem::kInputDCA, 4, 50, 1}}},
        {"group_link_mute_page",
         "DcaMuteAddOn",
         2,
         1,
         {{elem::kInputMute, 0, 2, 1},
          {elem::kInputMute, 4, 12, 1},
          {elem::kMixGroup, 1, 3, 1},
          {elem::kStereoGroup, 6, 0, 1},
          {elem::kSceneMuteMaster, 0, 1, 1},
          {elem::kMuteSafeInput, 0, 5, 1},
          {elem::kMuteSafeMix, 0, 2, 1}}},
        {"group_link_channel_link_page",
         "DcaMuteAddOn",
         3,
         1,
         {{elem::kGroupID_Input, 0, 0, 1},
          {elem::kGroupID_Input, 0, 1, 1},
          {elem::kGroupID_Input, 0, 20, 2},
          {elem::kGroupID_Input, 0, 48, 3},
          {elem::kGroupSelectorMask, 0, 0, 0x128},
          {elem::kGroupSelectorMask, 1, 0, 0x08000011}}},
        {"user_defined_keys_setup_window", "UserDefinedKeysSetupAddOn", 1},
        {"user_defined_keys_setup_guest_set_phi_bookmark",
         "UserDefinedKeysSetupAddOn",
         1,
         2,
         {{elem::kUK_UserLevel, 0, 0, 1},
          {elem::kSetupUserDefine, 0, 0, 14},
          {elem::kSetupUserDefine, 1, 0, 1},
          {elem::kSetupUserDefine, 0, 1, 11},
          {elem::kSetupUserDefine, 1, 1, 0},
          {elem::kSetupUserDefine, 2, 1, 0x4D524841}}},
        {"user_defined_keys_parameter_list_set_phi",
         "UserDefinedKeysSetupAddOn",
         1,
         1,
         {{elem::kSetupUserDefine, 0, 0, 14}, {elem::kSetupUserDefine, 1, 0, 1}},
         nullptr,
         "btnOpenParameterListDlg"},
        {"scene_memory_tab", "SceneAddOn", 1},
        {"selected_channel_main_input",
         "selectedChannelAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 4},
          {elem::kInputOn, param::kInputOn::kChannelOn, 4, 1},
          {elem::kNameInputChannel, 0, 4, TNameObserver::packWord(QStringLiteral("Kick"), 0, false)},
          {elem::kNameInputChannel, 1, 4, TNameObserver::packWord(QStringLiteral("In"), 0, false)},
          {elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 4, 1},
          {elem::kMixPair, param::kMixPair::kPair, 2, 1},
          {elem::kMixPair, param::kMixPair::kPair, 3, 1}}},
        // DYNAMICS 1 as a compressor: its knee and release dials captioned as DYNAMICS 2's.
        {"selected_channel_main_input_compressor",
         "selectedChannelAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 4},
          {elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 4, 1},
          {elem::kInputDynamics1, param::kInputDynamics1::kDynaType, 4, 2}}},
        {"selected_channel_main_paired_mix",
         "selectedChannelAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 56},
          {elem::kMixOn, param::kMixOn::kChannelOn, 0, 1},
          {elem::kMixPair, param::kMixPair::kPair, 0, 1},
          {elem::kMixPair, param::kMixPair::kPair, 1, 1},
          {elem::kMixDynamics, param::kMixDynamics::kDynaType, 0, 2}}},
        {"selected_channel_main_matrix",
         "selectedChannelAddOn",
         1,
         1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 73},
          {elem::kMatrixOn, param::kMatrixOn::kChannelOn, 1, 1}}},
        {"selected_channel_additional_view", "selectedChannelAddOn", 2, 1},
        {"overview_ch1_16", "LayerAddOn", 1},
        {"overview_ch1_16_hide_all", "LayerAddOn", 1, -1, {}, nullptr, nullptr, nullptr, 0u},
        {"overview_ch1_16_sends_on_fader_mix3",
         "LayerAddOn",
         1,
         -1,
         {{elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 0},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEncMix, 0, 2},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1},
          {elem::kInputOn, param::kInputOn::kChannelOn, 0, 1},
          {elem::kInputToMix, param::kInputToMix::kMix3On, 0, 1},
          {elem::kInputToMix, param::kInputToMix::kMix3Level, 0, 600}}},
        // The MATRIX window with the sends from the mixes, and with those from CH17-32 chosen on
        // the third strip; matrix 2 is off (grey cap), matrix 1 has a name and sends.
        {"overview_matrix_mix",
         "MatrixAddOn",
         1,
         1,
         {{elem::kMatrixOn, param::kMatrixOn::kChannelOn, 0, 1},
          {elem::kMatrixOn, param::kMatrixOn::kChannelOn, 1, 0},
          {elem::kMatrixFader, param::kMatrixFader::kFader, 0, 823},
          {elem::kMixToMatrix, param::kMixToMatrix::kMatrix1On, 2, 1},
          {elem::kMixToMatrix, param::kMixToMatrix::kMatrix1Level, 2, 700},
          {elem::kMatrixEQ, param::kMatrixEQ::kEQOn, 0, 1},
          {elem::kNameMatrixModule, param::kNameMatrixModule::kNameShort1, 0,
           TNameObserver::packWord(QStringLiteral("Zone"), 0, false)}}},
        {"overview_matrix_ch17_32",
         "MatrixAddOn",
         1,
         1,
         {{elem::kMatrixOn, param::kMatrixOn::kChannelOn, 0, 1},
          {elem::kInputToMatrix, param::kInputToMatrix::kMatrix1On, 17, 1},
          {elem::kInputToMatrix, param::kInputToMatrix::kMatrix1Level, 17, 650}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         [](QWidget* window) {
             // Runs on the open window after it has settled. The search goes through all
             // descendants, so the strips' pop-ups are found however deeply they are nested. Index
             // 2 is the third one; a window with fewer than three is pictured without the choice,
             // as nothing here reports a failure.
             const QList<CPopup*> popups = window->findChildren<CPopup*>(QStringLiteral("sendStatePopup"));
             if (popups.size() > 2)
                 popups.at(2)->setSelection(2);
         }},
        // The DCA window: DCA 5 muted (grey cap, ON off), DCA 1 at the nominal level, DCA ALL recall
        // safe on DCA 3.
        {"overview_dca",
         "MasterDCAAddOn",
         1,
         1,
         {{elem::kDCAFader, param::kDCAFader::kFader, 0, 823},
          {elem::kDCAFader, param::kDCAFader::kFader, 1, 600},
          {elem::kDCAMute, param::kDCAMute::kDCAMuteOn, 4, 1},
          {elem::kSetupRecallSafeDCAAll, param::kSetupRecallSafeDCAAll::kRecallSafeOn, 2, 1},
          {elem::kDCAName, param::kDCAName::kNameShort1, 0,
           TNameObserver::packWord(QStringLiteral("Drums"), 0, false)},
          {elem::kDCAName, param::kDCAName::kNameShort2, 0,
           TNameObserver::packWord(QStringLiteral("Drums"), 4, false)}}},
        // ST IN: as it opens, and with sends on fader to MIX 10, a 5.1 block in the upper group
        // and a head amp on ST IN 1's left channel only.
        {"overview_st_in", "StereoAddOn", 1},
        {"overview_st_in_sends_on_fader_mix10",
         "StereoAddOn",
         1,
         -1,
         {{elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode, 0, 2},
          {elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0, 1},
          {elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 48, 1},
          {elem::kBackupInputHA, param::kBackupInputHA::kHAConnected, 49, 0},
          {elem::kInputOn, param::kInputOn::kChannelOn, 48, 1},
          {elem::kInputToMix, param::kInputToMix::kMix10On, 48, 1},
          {elem::kInputToMix, param::kInputToMix::kMix10Level, 48, 600},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 0},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEncMix, 0, 9},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1}}},
        {"overview_st_mono",
         "MasterStereoAddOn",
         1,
         -1,
         {{elem::kStereoOn, param::kStereoOn::kChannelOn, 0, 1},
          {elem::kStereoOn, param::kStereoOn::kChannelOn, 1, 1},
          {elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix2On, 0, 1},
          {elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix2Level, 0, 700},
          {elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix5On, 2, 1},
          {elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix5Level, 2, 500},
          {elem::kStereoFader, param::kStereoFader::kFader, 0, 800},
          {elem::kStereoFader, param::kStereoFader::kFader, 2, 600},
          {elem::kStereoGroup, param::kStereoGroup::kMuteAssign2, 0, 1}}},
        // The Rack Module window that follows the console: a 31-band equaliser with its partner
        // mounted (the link frame shows), then an effect rack, then the link dialog.
        {"rack_module_31band",
         "RackModuleAddOn",
         9,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 2, 1},
          {elem::kRackMount, param::kRackMount::kRackMountType, 3, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 2, 1},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 3, 2, 90},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 10, 2, -120},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 22, 2, 150},
          {elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1, 2, 80},
          {elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 1,
           TNameObserver::packWord(QStringLiteral("Kick"), 0, false)},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 5}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         nullptr,
         kCoalescedRefreshesMs},
        {"rack_module_effect",
         "RackModuleAddOn",
         9,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 5, 3},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 0},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEff, 0, 1}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         nullptr,
         kCoalescedRefreshesMs},
        {"geq_link_dialog",
         "RackModuleAddOn",
         9,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 4, 1},
          {elem::kRackMount, param::kRackMount::kRackMountType, 5, 1},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 9}},
         nullptr,
         "link_button"},
        {"rack_module_flex15",
         "RackModuleAddOn",
         9,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 6, 2},
          {elem::kGEQ, param::kGEQ::kGEQFlatL, 6, 1},
          {elem::kGEQ, param::kGEQ::kGEQFlatR, 6, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 6, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnR, 6, 0},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 5, 6, 60},
          {elem::kGEQ, param::kGEQ::kGEQGainR1 + 20, 6, -90},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 13}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         nullptr,
         kCoalescedRefreshesMs},
        {"flex15_link_dialog",
         "RackModuleAddOn",
         9,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 7, 2},
          {elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, 15}},
         nullptr,
         "link_button"},
        // The stand-alone equaliser windows (locked 1: rack 1), with a boost, a cut and a side off.
        {"geq_window",
         "GEQAddOn",
         1,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 0, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 0, 1},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 2, 0, 60},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 14, 0, -95},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 15, 0, -40},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 27, 0, 120}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         nullptr,
         kCoalescedRefreshesMs},
        {"flex15geq_window",
         "Flex15GEQAddOn",
         1,
         -1,
         {{elem::kRackMount, param::kRackMount::kRackMountType, 0, 2},
          {elem::kGEQ, param::kGEQ::kGEQOnL, 0, 1},
          {elem::kGEQ, param::kGEQ::kGEQOnR, 0, 0},
          {elem::kGEQ, param::kGEQ::kGEQGainL1 + 9, 0, 45},
          {elem::kGEQ, param::kGEQ::kGEQGainR1 + 22, 0, -150}},
         nullptr,
         nullptr,
         nullptr,
         0xFFFFFFFFu,
         nullptr,
         kCoalescedRefreshesMs},
        // The MIX window on models 1 and 2 in 5.1 surround on mixes 9 to 14, with MIX 1 and 2 paired
        // and MIX 3 and 4 fixed.
        {"overview_mix_model1_surround51",
         "MixerAddOn",
         1,
         1,
         {{elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode, 0, 2},
          {elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0, 1},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 0, 0},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 1, 1},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 2, 2},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 3, 3},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 4, 4},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 5, 5},
          {elem::kMixBusType, param::kMixBusType::kBusType, 2, 2},
          {elem::kMixPair, param::kMixPair::kPair, 0, 1},
          {elem::kMixOn, param::kMixOn::kChannelOn, 0, 1},
          {elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut, 2, 1}}},
        {"overview_mix_model2_surround51",
         "MixerAddOn",
         1,
         2,
         {{elem::kSceneSurroundMode, param::kSceneSurroundMode::kSurroundMode, 0, 2},
          {elem::kSetupSurrBusGroup, param::kSetupSurrBusGroup::kSurrBusGroup, 0, 1},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 0, 0},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 1, 1},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 2, 2},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 3, 3},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 4, 4},
          {elem::kSetupSurrBusAssign, param::kSetupSurrBusAssign::kSurr51BusAssign, 5, 5},
          {elem::kMixBusType, param::kMixBusType::kBusType, 2, 2},
          {elem::kMixPair, param::kMixPair::kPair, 0, 1},
          {elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut, 0, 1}}},
    };
    return kListedEditors;
}

// Ties two places together: tiledWorkspace registers its test add-on under this identifier and
// opens the editors by it, so no lookup by class name is needed there.
const QUuid kTestEditors("{0A000000-0000-0000-0000-000000000001}");

// The component on a host without ports, connected offline, in a main window of the program's size:
// the program's add-ons (when asked for) and then the test add-ons, each known by its class identifier.
class Scene {
public:
    // Brings the program up in dependency order: dispatcher, MIDI system, client, component,
    // connection, workspace, menus and last the visible window. The destructor undoes it roughly
    // backwards, so a step added here usually needs its counterpart there. With programAddOns
    // false the registry holds the passed add-ons alone.
    Scene(std::vector<componenttest::TestAddOn*> addOns, bool programAddOns) {
        // Marshalled calls (a tab dialog's deferred page change, refreshes) need the program's dispatcher.
        if (!CMarshallDispatcher::instance())
            m_dispatcher = std::make_unique<CMarshallDispatcher>();
        // Two empty endpoint lists stand for a machine without MIDI inputs or outputs, so the
        // pictures don't depend on the devices of the host. The pointer lives outside the Scene
        // and the destructor clears it, so only one Scene may exist at a time: a second would
        // replace the first one's system, and whichever ended first would take it from the other.
        DW2Host::m_client = std::make_shared<VirtualMidiSystem>(std::vector<VirtualEndpointSpec>{},
                                                                std::vector<VirtualEndpointSpec>{});
        // Reference counted: the destructor gives it back with Release, so it must not be deleted
        // or put into a smart pointer that deletes.
        m_client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        // The editor's preferences without the keyring: nothing here keeps a password.
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        // Done before the component is built, and so before fillRegistry below can run and
        // enumerate the add-ons.
        if (programAddOns)
            registerEditorAddOns();
        // Captures the list by value, so it stays usable whenever the component calls it, even
        // after the constructor's argument is gone. Only the pointers are copied: the test add-ons
        // themselves must still be alive at that moment.
        options.fillRegistry = [addOns, programAddOns](AddOnArchiver& registry) {
            if (programAddOns)
                registry.enumerate();
            // A test add-on has no class name of its own here, so the text of its identifier
            // serves as its registry name. That text begins with a brace, the form classIdOf
            // recognises.
            for (componenttest::TestAddOn* addOn : addOns)
                registry.appendAddOn(addOn, addOn->clsid(), addOn->clsid().toString());
        };
        m_component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        m_component->MPConnect(m_client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        m_window.setWindowTitle(QStringLiteral("K9RX V3"));
        // A fixed size keeps pictures of the whole window comparable from run to run: 1020 by 700
        // is the inner area, without the window manager's frame, unless the layout's minimum size
        // asks for more.
        m_window.setGeometry(20, 20, 1020, 700);
        // The cast is not checked at run time, so the workspace must really be an EditorMdiArea.
        // If the component is ever given another kind of workspace, this line has to change with
        // it.
        m_area = static_cast<EditorMdiArea*>(m_component->workspace(&m_window));
        // The main window becomes the area's parent here and would delete it along with itself.
        // The destructor therefore takes the area out again and deletes it earlier, while the
        // component is still connected.
        m_window.setCentralWidget(m_area);
        // Must come before the default menus are set up: that call takes no arguments, so the menu
        // bar and the area have to be known to the server by then.
        server()->UI_assignContext(m_window.menuBar(), m_area);
        server()->UI_setupDefaultMenus();
        // Shown before any editor opens, and followed by an event pass, so that the window has its
        // layout and the menu bar has positions that can be mapped to the screen.
        m_window.show();
        QCoreApplication::processEvents();
    }
    // The order matters. Editors close first, while the server and the parameter memory they may
    // use still exist; then the workspace goes, then the connection, then the two counted
    // references, and the MIDI system last. The main window and the dispatcher are members, so
    // they are destroyed only after this body has finished.
    ~Scene() {
        server()->CS_closeEditor(nullptr);
        // Closed widgets may have been queued with deleteLater, and processEvents called outside
        // an event loop doesn't deliver such deletions. Sending them explicitly destroys the
        // widgets now instead of after the component they belong to has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Detached from the main window first, so that the window has no claim on it when its own
        // destructor runs.
        m_area->setParent(nullptr);
        delete m_area;
        m_component->MPDisconnect();
        m_client->Release();
        m_component->Release();
        // Left until the client and the component have been released, so the MIDI system is there
        // for as long as they may call it.
        DW2Host::m_client.reset();
    }
    // A copy would hold the same raw pointers, and its destructor would release the client and the
    // component and delete the area a second time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // This and the accessors below lend pointers or references that are valid only while the Scene
    // lives; callers must not release or delete them.
    CUserInterfaceServer* server() const { return m_component->server(); }
    IMemAPI* memAPI() const { return m_component->memAPI(); }
    QMainWindow& window() { return m_window; }
    EditorMdiArea* area() const { return m_area; }
    // The class identifier of a registered add-on's editors, by class name or in its own text form.
    QUuid classIdOf(const QString& addOn) const {
        // Text such as "{0A000000-...}" is parsed directly and not looked up, so a well-formed
        // identifier comes back even when no add-on is registered under it. Malformed text gives a
        // null identifier.
        if (addOn.startsWith(QLatin1Char('{')))
            return QUuid(addOn);
        // The comparison is exact and case sensitive, and the first match wins. When nothing
        // matches, the null identifier below is the signal that take turns into its "no add-on"
        // note.
        for (const TAddOnDescriptor* descriptor : m_component->modules())
            if (descriptor->name == addOn)
                return descriptor->clsid;
        return QUuid();
    }

private:
    // Declared ahead of the window on purpose or not, the position counts: members are destroyed
    // in reverse order, so the dispatcher outlives the main window. It stays empty when a
    // dispatcher already existed, and that one is then left alone at the end.
    std::unique_ptr<CMarshallDispatcher> m_dispatcher;
    DW2Host::ClientIUnknown* m_client = nullptr;
    CompIMPInitialise* m_component = nullptr;
    QMainWindow m_window;
    EditorMdiArea* m_area = nullptr;
};

// Several passes, because handling one event often posts others: a show leads to a layout, and the
// layout to a repaint. It doesn't wait, so a timer that isn't due yet won't fire here; windows
// that refresh on a timer need the settleMs wait in take.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// An empty path is how save reports a failure, and it becomes the note "not saved"; an empty note
// therefore means that the file was written. The size is that of the grabbed picture, and it is
// recorded even when saving failed.
Shot write(const QPixmap& picture, const QString& name) {
    const QString path = K9Screenshot::save(picture, name);
    return Shot{name, path, picture.size(), path.isEmpty() ? QStringLiteral("not saved") : QString()};
}

// Has the same shape as a successful shot, but with an empty path and an invalid size, so callers
// can collect both kinds in one list and tell them apart by the note.
Shot failed(const QString& name, const QString& note) {
    return Shot{name, QString(), QSize(), note};
}

// Three test editors tiled in the workspace with the "&Windows" menu open over them.
Shot tiledWorkspace() {
    // Three default-made editor descriptions, which the loop below opens by the numbers 1 to 3.
    // The program's own add-ons are left out of this scene.
    auto* addOn = new componenttest::TestAddOn(kTestEditors, {{}, {}, {}});
    Scene scene({addOn}, false);
    for (int subId = 1; subId <= 3; ++subId) {
        QWidget* editor = nullptr;
        scene.server()->CS_openEditor(kTestEditors, subId, &editor, nullptr, true);
    }
    // Tiling comes after all three are open, as it can arrange only the windows that exist by
    // then; settling lets the new sizes reach their contents before the grab.
    scene.server()->doTileWindows();
    settle();
    // Stays null if the server knows no such menu. The picture is then saved without it.
    QMenu* menu = nullptr;
    scene.server()->CS_menuObjectFromID(CUserInterfaceServer::kWindowsMenuId, &menu);
    // Grabbed before the menu opens. A menu is a top-level window of its own and would not show in
    // a grab of the main window, so it is painted in afterwards.
    QPixmap picture = scene.window().grab();
    if (menu) {
        // The entry's rectangle is in menu bar coordinates and is converted twice from the same
        // corner: to screen coordinates to place the real menu, and to window coordinates to paint
        // its picture. That keeps the menu right under its title in the result.
        const QRect entry = scene.window().menuBar()->actionGeometry(menu->menuAction());
        // popup returns at once, unlike exec, so the code can go on to settle and grab the open
        // menu.
        menu->popup(scene.window().menuBar()->mapToGlobal(entry.bottomLeft()));
        settle();
        // Lives only inside this block, so painting on the picture has ended by the time it is
        // saved below.
        QPainter painter(&picture);
        painter.drawPixmap(scene.window().menuBar()->mapTo(&scene.window(), entry.bottomLeft()),
                           menu->grab());
        menu->hide();
    }
    return write(picture, QStringLiteral("workspace_tiled_windows_menu"));
}

// The master window with its channel select key pressed: the grid of channel names over it.
Shot masterChannelSelectGrid() {
    const QString name = QStringLiteral("master_channel_select_grid");
    // Doesn't go through take, which saves either the editor or the pop-up that came up; here both
    // belong in one picture, with the grid at its true place over the window.
    Scene scene({}, true);
    QWidget* editor = nullptr;
    scene.server()->CS_openEditor(scene.classIdOf(QStringLiteral("MasterAddOn")), 1, &editor, nullptr, true);
    settle();
    // Null both when the window didn't open and when it has no child of that object name; the two
    // cases share one note.
    auto* key = editor ? editor->findChild<CPopup*>(QStringLiteral("channelSelectPopup")) : nullptr;
    if (!key)
        return Shot{name, QString(), QSize(), QStringLiteral("the master window has no channel select key")};
    // The parent is the frame around the editor in the workspace, so grabbing it includes the
    // frame's decoration. An editor without a parent is grabbed as it is.
    QWidget* frame = editor->parentWidget() ? editor->parentWidget() : editor;
    // Both positions name the same spot, 5 pixels in from the key's corner, once in its own and
    // once in screen coordinates. Only a press is sent and no release follows; sendEvent handles
    // it before returning, and the grid is expected to be open after the settling.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(key->mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(key, &press);
    settle();
    CPopupItem* grid = key->PopupItem();
    if (!grid)
        return Shot{name, QString(), QSize(), QStringLiteral("the channel select grid did not open")};
    // The grid is a window of its own: compose it over the editor where it stands, with a margin.
    const QRect gridRect(grid->pos() - frame->mapToGlobal(QPoint(0, 0)), grid->size());
    // Covers the frame and the grid, even where the grid sticks out, plus 12 pixels at the right
    // and bottom. With a frame of 400 by 300 and a grid of 200 by 150 at (350, -20), the union
    // starts at (0, -20) and measures 550 by 320, or 562 by 332 with the margin. Subtracting its
    // corner then puts the frame at (0, 20) and the grid at (350, 0), so nothing is drawn at a
    // negative position.
    const QRect all = QRect(QPoint(0, 0), frame->size()).united(gridRect).adjusted(0, 0, 12, 12);
    QPixmap picture(all.size());
    // A new pixmap has undefined contents, and the margin and the corners beside the grid are
    // covered by neither drawing.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawPixmap(-all.topLeft(), frame->grab());
    painter.drawPixmap(gridRect.topLeft() - all.topLeft(), grid->grab());
    // Ended by hand because the painter is still in scope when the picture is saved, and a pixmap
    // should not be in use by a painter then.
    painter.end();
    // Closes the grid while its window still exists, so no open pop-up is left when the Scene is
    // taken down.
    key->cancel();
    settle();
    return write(picture, name);
}

} // namespace

// Works through the entry in a fixed order: model, prepare, writes, open, tab, fold, adjust,
// click, wait, grab. The first group must precede the opening, since a window shows what it reads
// while it is built; the second needs the open window. Events are run between the steps so that
// each one meets the result of the one before. Any step that can't be carried out ends the shot
// with a note rather than saving a picture of the wrong state.
Shot take(const ListedEditor& listed, const std::vector<componenttest::TestAddOn*>& testAddOns) {
    const QString name = QString::fromLatin1(listed.name);
    // A new component for each picture, so the model, the writes and the online state of one entry
    // don't carry over into the next.
    Scene scene(testAddOns, true);
    const QUuid clsid = scene.classIdOf(QString::fromLatin1(listed.addOn));
    if (clsid.isNull())
        return failed(name, QStringLiteral("no add-on %1").arg(QString::fromLatin1(listed.addOn)));
    IMemAPI* memAPI = scene.memAPI();
    // A negative model, such as the -1 in many entries, leaves the one the component starts with.
    // Zero is a real model and is set.
    if (listed.model >= 0)
        memAPI->MAPI_xtndInterface(nullptr)->MAPI_setModelType(listed.model);
    // Comes after the model and before the writes, so the entry's own writes have the last word
    // over what the callback stored.
    if (listed.prepare)
        listed.prepare(memAPI);
    // Fetched once and passed with each write. The writes go in list order, so a later one to the
    // same place wins. As an example, the write {kBackupKeySelect, kKeySelectSelCh, 0, 56} stores
    // 56 as the selected channel.
    const unsigned flags = memAPI->MAPI_dirtyAllFlags(nullptr);
    for (const Write& w : listed.writes)
        memAPI->MAPI_setIndParam(w.element, w.param, w.channel, w.value, flags, IMemAPI::eNoPostAction);
    settle();
    // Turns null by itself when the window is destroyed. Events run between the steps below and
    // may close it, which a plain pointer would not show.
    QPointer<QWidget> editor;
    // The opening is wrapped because an editor may be a modal dialog, and the call would then not
    // return until someone closed it. For an ordinary window no dialog comes up and the picture
    // stays null.
    QPixmap picture = K9Screenshot::grabModal([&] {
        QWidget* opened = nullptr;
        scene.server()->CS_openEditor(clsid, listed.subId, &opened, nullptr, true);
        editor = opened;
    });
    settle();
    // The dialog has been closed by now, so the shot ends here: tab, foldMask, adjust, click and
    // settleMs have no effect on an editor that is a dialog.
    if (!picture.isNull()) // a dialog editor, pictured while it ran
        return write(picture, name);
    if (!editor)
        return failed(name, QStringLiteral("the window server opened nothing"));
    // Takes a tab caption such as "OMNI 1-8" or the object name of a stacked page. It precedes the
    // click, so a button on that page is in front when it is pressed.
    if (listed.tab) {
        if (!K9Screenshot::showTab(editor, QString::fromLatin1(listed.tab)))
            return failed(name, QStringLiteral("no tab or page %1").arg(QString::fromLatin1(listed.tab)));
        settle();
    }
    // All bits set means that the entry leaves the folding alone. Any other mask is applied, zero
    // included: overview_ch1_16_hide_all passes 0u for exactly that.
    if (listed.foldMask != 0xFFFFFFFFu) {
        // Only windows derived from layerBase take a mask. For others the shot fails, as a picture
        // without the folding would not match its name.
        auto* layer = dynamic_cast<layerBase*>(editor.data());
        if (!layer)
            return failed(name, QStringLiteral("not a strip window"));
        layer->setBitMask(listed.foldMask);
        settle();
    }
    // For changes that no other field can express, such as choosing an entry on one strip's
    // pop-up.
    if (listed.adjust) {
        listed.adjust(editor.data());
        settle();
    }
    if (listed.click) {
        // Looked up by object name as a plain QWidget, so custom controls such as the effect type
        // selector can be clicked as well as real buttons.
        auto* button = editor->findChild<QWidget*>(QString::fromLatin1(listed.click));
        if (!button)
            return failed(name, QStringLiteral("no button %1").arg(QString::fromLatin1(listed.click)));
        // Clicks in the middle of the widget. Whatever dialog or pop-up this raises becomes the
        // picture and is closed again; if none comes up the picture stays null, and the window
        // itself is grabbed below as the click left it.
        picture = K9Screenshot::grabModal([&] { QTest::mouseClick(button, Qt::LeftButton); });
        settle();
        // The click may have closed the window, and the steps below would then have nothing to
        // work on. This counts as a failure even if a dialog was pictured.
        if (!editor)
            return failed(name, QStringLiteral("the window closed on the click"));
    }
    // Waits real time, which settle doesn't, so that timers can fire. With kCoalescedRefreshesMs,
    // 350 ms leave room for the 100 ms timer and for what it sets off. Each pass handles events
    // for at most 10 ms, and the loop ends early if the window goes away.
    if (listed.settleMs > 0) {
        QDeadlineTimer deadline(listed.settleMs);
        while (!deadline.hasExpired() && editor)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!editor)
            return failed(name, QStringLiteral("the window closed while it settled"));
    }
    // A picture from the click is kept. Otherwise the window is grabbed now, after all the steps,
    // together with its workspace frame if it has one.
    if (picture.isNull()) {
        QWidget* frame = editor->parentWidget() ? editor->parentWidget() : editor.data();
        picture = frame->grab();
    }
    return write(picture, name);
}

// Reads "index/count" with the index counted from zero: "1/4" is the second of four parts, and
// "3/4" the last. Anything that doesn't fit gives a default-made Part and no error.
Part partFromEnvironment() {
    const QByteArray text = qgetenv("K9RX_SHOT_PART");
    const int slash = text.indexOf('/');
    bool indexRead = false;
    bool countRead = false;
    const int index = text.left(slash).toInt(&indexRead);
    const int count = text.mid(slash + 1).toInt(&countRead);
    // Checked only after both numbers have been parsed; without a slash the pieces are meaningless
    // but are thrown away here. "4/4" is refused because the highest index is 3, "2" for its
    // missing slash, and "1/4/2" because "4/2" is not a number. Refusing a count below 1 also
    // keeps takeAll from dividing by zero.
    if (slash < 0 || !indexRead || !countRead || count < 1 || index < 0 || index >= count)
        return Part{};
    return Part{index, count};
}

// Expects part.count to be at least 1, because it is used as a divisor. The result holds failed
// shots too, with their notes, so its length is the number of shots dealt to this part.
QVector<Shot> takeAll(Part part) {
    QVector<Shot> shots;
    // The scenes and the listed windows in one sequence, dealt out in turn to the parts.
    int number = 0;
    // Moves the counter on whether or not the shot is taken, so it must be called exactly once for
    // each candidate and in the same order in every process; otherwise parts would overlap or
    // leave gaps. For part 1 of 3 it accepts the numbers 1, 4, 7 and so on: the tiled workspace is
    // number 0 and is skipped, and the first and fourth listed windows are taken.
    const auto mine = [&number, part] { return number++ % part.count == part.index; };
    if (mine())
        shots.append(tiledWorkspace());
    // An entry inserted into the table shifts those after it by one number, and so usually into
    // another part. Names, not positions, identify the pictures.
    for (const ListedEditor& listed : listedEditors())
        if (mine())
            shots.append(take(listed));
    // Comes last in the sequence, so its number, and with it the part that takes it, depends on
    // the length of the table.
    if (mine())
        shots.append(masterChannelSelectGrid());
    return shots;
}

} // namespace K9WindowShots
