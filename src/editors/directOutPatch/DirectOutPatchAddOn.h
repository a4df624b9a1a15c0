// The add-on of the direct out patch page, the Patch Editor's fifth tab.
#pragma once

#include "PatchPageAddOn.h"

class DirectOutPatchAddOn final : public PatchPageAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit DirectOutPatchAddOn(IUnknown* outer = nullptr);
    HRESULT Init_DirectOutPatchAddOn();

protected:
    QWidget* createPage() override;
};
