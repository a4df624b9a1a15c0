/*
 * Gives the one-grid patch form its channel look and sets its translated title through
 * languageChange().
 */
#include "D_Patch.h"

D_Patch::D_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : SingleGridPatchForm(addOn, parent, name, attribute, kChannelLook) {
    languageChange();
}

void D_Patch::languageChange() {
    setWindowTitle(tr("Direct Out Patch"));
}
