#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "ChannelLinkAddOn.h"
#include "DCAAddOn.h"
#include "DcaMuteAddOn.h"
#include "InputPatchAddOn.h"
#include "LegalAddOn.h"
#include "MasterAddOn.h"
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "MixerSetupAddOn.h"
#include "MuteAddOn.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "SaveLoadAddOn.h"
#include "SendsOnFaderAddOn.h"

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
    DcaMuteAddOn::registerInternal();
    DCAAddOn::registerInternal();
    MuteAddOn::registerInternal();
    ChannelLinkAddOn::registerInternal();
}
