// The add-on of the Output Port window: one editor in the Windows menu.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class OutputPortAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit OutputPortAddOn(IUnknown* outer = nullptr);

    HRESULT Init_OutputPortAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
};
