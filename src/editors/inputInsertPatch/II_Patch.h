// The form of the input insert patch page: the two-grid layout, titled "Input Insert Patch", whose
// grid sites keep a minimum size.
#pragma once

#include "InsertPatchPageBase.h"

class II_Patch : public InsertPatchPageBase {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 692;
    static constexpr int kInitialHeight = 538;

    II_Patch(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

protected:
    void languageChange();
};
