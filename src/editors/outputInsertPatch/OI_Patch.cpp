/*
 * Configures the shared insert patch form for the output buses: the constructor hands the base its
 * look, size, grid kind, images and the mix, matrix and stereo addresses, then sets the title.
 * languageChange holds only the title, so calling it again renews the translation.
 */
#include "OI_Patch.h"

OI_Patch::OI_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : InsertPatchPageBase(addOn, parent, name, attribute, kBusLook,
                          FormSpec{"patch_l_site", "patch_r_site", kInitialWidth, kInitialHeight, false},
                          PageSpec{NSPatchPages::OutGrid::OutputInsertOut, true,
                                   "FEkPatchInInsertMix/kPatchIn;08FEkPatchInInsertMatrix/"
                                   "kPatchIn;03FEkPatchInInsertStereo/kPatchIn",
                                   "outputinsert", ":/img/k9rx_ptch_bal_orange.png"}) {
    languageChange();
}

void OI_Patch::languageChange() {
    setWindowTitle(tr("Output Insert Patch"));
}
