#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "LegalAddOn.h"
#include "MasterAddOn.h"
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "SaveLoadAddOn.h"
#include "SendsOnFaderAddOn.h"

void registerEditorAddOns() {
    SaveLoadAddOn::registerInternal();
    AboutAddOn::registerInternal();
    LegalAddOn::registerInternal();
    MasterAddOn::registerInternal();
    SendsOnFaderAddOn::registerInternal();
    MeterAddOn::registerInternal();
    inputMeterAddOn::registerInternal();
    outputMeterAddOn::registerInternal();
}
