/*
 * Configures the shared insert patch page with the sites, initial size, addresses and image of the
 * input insert page.
 */
#include "II_Patch.h"

II_Patch::II_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : InsertPatchPageBase(addOn, parent, name, attribute, kChannelLook,
                          FormSpec{"patch_l_Site", "patch_r_Site", kInitialWidth, kInitialHeight, true},
                          PageSpec{NSPatchPages::OutGrid::InputInsertOut, false,
                                   "FEkPatchInInsertInput/kPatchIn", "inputinsert",
                                   ":/img/k9rx_ptch_bal_blue.png"}) {
    // The title is set here in the constructor, so the page has it before any grid is built.
    languageChange();
}

void II_Patch::languageChange() {
    setWindowTitle(tr("Input Insert Patch"));
}
