#include "EditorAddOns.h"

#include "AboutAddOn.h"
#include "LegalAddOn.h"
#include "SaveLoadAddOn.h"

void registerEditorAddOns() {
    SaveLoadAddOn::registerInternal();
    AboutAddOn::registerInternal();
    LegalAddOn::registerInternal();
}
