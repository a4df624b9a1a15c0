// The form of the output insert patch page: the two-grid layout, titled "Output Insert Patch".
#pragma once

#include "InsertPatchPageBase.h"

class OI_Patch : public InsertPatchPageBase {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 685;
    static constexpr int kInitialHeight = 521;

    OI_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

protected:
    void languageChange();
};
