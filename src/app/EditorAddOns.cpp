#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "CLibraryAddOn.h"
#include "InputPatchAddOn.h"
#include "LegalAddOn.h"
#include "LibTemplateAddOn.h"
#include "MasterAddOn.h"
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "MixerSetupAddOn.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "RecallSafeAddOn.h"
#include "SaveLoadAddOn.h"
#include "SceneAddOn.h"
#include "SendsOnFaderAddOn.h"
#include "SystemSetupAddOn.h"
#include "selectedChannelAddOn.h"

void registerEditorAddOns() {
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
    inputMeterAddOn::registerInternal();
    outputMeterAddOn::registerInternal();
    SystemSetupAddOn::registerInternal();
    LibTemplateAddOn::registerInternal();
    CLibraryAddOn::registerInternal();
    selectedChannelAddOn::registerInternal();
    SceneAddOn::registerInternal();
    RecallSafeAddOn::registerInternal();
}
