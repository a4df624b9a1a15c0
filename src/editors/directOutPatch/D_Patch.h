// The form of the direct out patch page: the one-grid layout, titled "Direct Out Patch".
#pragma once

#include "SingleGridPatchForm.h"

class D_Patch : public SingleGridPatchForm {
    Q_OBJECT
public:
    D_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

protected:
    void languageChange();
};
