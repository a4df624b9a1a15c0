#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "InputPatchAddOn.h"
#include "LegalAddOn.h"
#include "MasterAddOn.h"
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "MixerSetupAddOn.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "SaveLoadAddOn.h"
#include "SendsOnFaderAddOn.h"
#include "SystemSetupAddOn.h"
#include "UserDefinedKeysSetupAddOn.h"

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
    UserDefinedKeysSetupAddOn::registerInternal();
}
