// The add-on of the output patch page, the Patch Editor's second tab.
#pragma once

#include "PatchPageAddOn.h"

class OutputPatchAddOn final : public PatchPageAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit OutputPatchAddOn(IUnknown* outer = nullptr);
    HRESULT Init_OutputPatchAddOn();

protected:
    QWidget* createPage() override;
};
