// The form of the output patch page: the one-grid layout, titled "Output Patch".
#pragma once

#include "SingleGridPatchForm.h"

class O_Patch : public SingleGridPatchForm {
    Q_OBJECT
public:
    O_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

protected:
    void languageChange();
};
