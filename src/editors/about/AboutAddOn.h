// The add-on of the About window, the single editor of its class, reached from the Help menu.
#pragma once

#include "CAddOnBase.h"

class AboutAddOn : public CAddOnBase {
public:
    // {918AE6B7-0813-40F8-A182-1B9DA8F14BD8}
    static const QUuid guid;

    HRESULT Init_AboutAddOn() { return 0; }
    // Makes the registry create this add-on in place of its stand-in.
    static void registerInternal();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
};
