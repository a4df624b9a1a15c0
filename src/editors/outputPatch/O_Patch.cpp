/*
 * Gives the single-grid patch form the output look and a title that languageChange can set again.
 */
#include "O_Patch.h"

O_Patch::O_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : SingleGridPatchForm(addOn, parent, name, attribute, kOutputPatchLook) {
    languageChange();
}

void O_Patch::languageChange() {
    setWindowTitle(tr("Output Patch"));
}
