// The add-on of the input insert patch page, the Patch Editor's third tab.
#pragma once

#include "PatchPageAddOn.h"

class InputInsertPatchAddOn final : public PatchPageAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit InputInsertPatchAddOn(IUnknown* outer = nullptr);
    HRESULT Init_InputInsertPatchAddOn();

protected:
    QWidget* createPage() override;
};
