// The add-on of the ST/MONO overview window (one editor, sub-id 1).
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MasterStereoAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit MasterStereoAddOn(IUnknown* outer = nullptr);

    // Keeps nothing; 0.
    HRESULT Init_MasterStereoAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A window whatever the sub-id: the add-on has one editor.
    QWidget* GP_create(int subId, int* result) override;
};
