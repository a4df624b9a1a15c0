// The add-on of the output insert patch page, the Patch Editor's fourth tab.
#pragma once

#include "PatchPageAddOn.h"

class OutputInsertPatchAddOn final : public PatchPageAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit OutputInsertPatchAddOn(IUnknown* outer = nullptr);
    HRESULT Init_OutputInsertPatchAddOn();

protected:
    QWidget* createPage() override;
};
