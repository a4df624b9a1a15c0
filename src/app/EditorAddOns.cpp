/*
 * Gathers the registration of the editor's add-on classes in one function, which calls the static
 * registerInternal of one class after another and keeps no state of its own. runEditorProgram
 * calls it first, before the application object and EditorProgram exist. EditorProgram::start does
 * not call it, so code that drives EditorProgram directly has to do so beforehand. A further
 * add-on needs both its header and its call here.
 */
#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "CLibraryAddOn.h"
#include "DirectOutPatchAddOn.h"
#include "InputInsertPatchAddOn.h"
#include "EFFECTAddOn.h"
#include "GEQAddOn.h"
#include "Flex15GEQAddOn.h"
#include "RackModuleAddOn.h"
#include "ChannelLinkAddOn.h"
#include "DCAAddOn.h"
#include "DcaMuteAddOn.h"
#include "InputPatchAddOn.h"
#include "LayerAddOn.h"
#include "LegalAddOn.h"
#include "LibTemplateAddOn.h"
#include "MasterAddOn.h"
#include "MasterStereoAddOn.h"
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "MixerSetupAddOn.h"
#include "MixerAddOn.h"
#include "OutputInsertPatchAddOn.h"
#include "OutputPatchAddOn.h"
#include "MuteAddOn.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "PatchListAddOn.h"
#include "RackAddOn.h"
#include "RecallSafeAddOn.h"
#include "SaveLoadAddOn.h"
#include "SceneAddOn.h"
#include "SendsOnFaderAddOn.h"
#include "SystemSetupAddOn.h"
#include "selectedChannelAddOn.h"
#include "UserDefinedKeysSetupAddOn.h"
#include "REVERB_AddOn.h"
#include "ReelPair_AddOn.h"
#include "TONE9_AddOn.h"
#include "DBXS_AddOn.h"
#include "DBX_AddOn.h"
#include "SSCompSingle_AddOn.h"
#include "SSComp_AddOn.h"
#include "MatrixAddOn.h"
#include "MasterDCAAddOn.h"
#include "StereoAddOn.h"

// Runs while there is no QApplication yet, so no registerInternal may build a widget or a pixmap:
// Qt ends the program when a QWidget is constructed without an application object. Widgets have to
// wait until an editor is really asked for.
void registerEditorAddOns() {
    // Nothing a call returns is looked at, so a registration that reports failure by its return
    // value would go unnoticed and the following ones would still run.
    SaveLoadAddOn::registerInternal();
    AboutAddOn::registerInternal();
    LegalAddOn::registerInternal();
    MasterAddOn::registerInternal();
    SendsOnFaderAddOn::registerInternal();
    PatchAddOn::registerInternal();
    InputPatchAddOn::registerInternal();
    MixerSetupAddOn::registerInternal();
    OutputPortAddOn::registerInternal();
    MeterAddOn::registerInternal();
    // The input and output meter pages register separately from MeterAddOn; its call does not
    // stand in for theirs.
    inputMeterAddOn::registerInternal();
    outputMeterAddOn::registerInternal();
    SystemSetupAddOn::registerInternal();
    LibTemplateAddOn::registerInternal();
    CLibraryAddOn::registerInternal();
    selectedChannelAddOn::registerInternal();
    OutputPatchAddOn::registerInternal();
    InputInsertPatchAddOn::registerInternal();
    OutputInsertPatchAddOn::registerInternal();
    DirectOutPatchAddOn::registerInternal();
    PatchListAddOn::registerInternal();
    RackAddOn::registerInternal();
    EFFECTAddOn::registerInternal();
    DcaMuteAddOn::registerInternal();
    DCAAddOn::registerInternal();
    MuteAddOn::registerInternal();
    ChannelLinkAddOn::registerInternal();
    UserDefinedKeysSetupAddOn::registerInternal();
    SceneAddOn::registerInternal();
    RecallSafeAddOn::registerInternal();
    ReelPair_AddOn::registerInternal();
    REVERB_AddOn::registerInternal();
    TONE9_AddOn::registerInternal();
    DBX_AddOn::registerInternal();
    DBXS_AddOn::registerInternal();
    SSComp_AddOn::registerInternal();
    SSCompSingle_AddOn::registerInternal();
    LayerAddOn::registerInternal();
    GEQAddOn::registerInternal();
    RackModuleAddOn::registerInternal();
    Flex15GEQAddOn::registerInternal();
    MixerAddOn::registerInternal();
    MatrixAddOn::registerInternal();
    MasterDCAAddOn::registerInternal();
    StereoAddOn::registerInternal();
    MasterStereoAddOn::registerInternal();
}
