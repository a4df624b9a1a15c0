#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "LegalAddOn.h"
#include "MasterAddOn.h"
#include "OutputPortAddOn.h"
#include "SaveLoadAddOn.h"
#include "SendsOnFaderAddOn.h"

void registerEditorAddOns() {
    SaveLoadAddOn::registerInternal();
    AboutAddOn::registerInternal();
    LegalAddOn::registerInternal();
    MasterAddOn::registerInternal();
    SendsOnFaderAddOn::registerInternal();
    OutputPortAddOn::registerInternal();
}
