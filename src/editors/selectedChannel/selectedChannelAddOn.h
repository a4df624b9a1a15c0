// The add-on of the Selected Channel window: the main view (sub-id 1), which follows the console's
// selection, and the additional view (sub-id 2), locked on a channel of its own.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class selectedChannelAddOn final : public CAddOnBase {
public:
    static constexpr int kMainView = 1;
    static constexpr int kAdditionalView = 2;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit selectedChannelAddOn(IUnknown* outer = nullptr);

    HRESULT Init_selectedChannelAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
