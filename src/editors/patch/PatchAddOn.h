// The add-on of the Patch Editor: six entries in the Windows menu's "Patch Editor" submenu, one
// per tab, all leading to the one window, which then shows the entry's tab.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class PatchAddOn final : public CAddOnBase {
public:
    static constexpr int kEditorCount = 6;
    // Every entry opens this window.
    static constexpr int kWindowNumber = 1;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit PatchAddOn(IUnknown* outer = nullptr);

    HRESULT Init_PatchAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    // The Patch Editor's IEditorExtensions, or null for any other widget; *result 0 either way.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Shows tab subId - 1 of the Patch Editor: 0; kE_FAIL for another widget or a sub-id
    // outside 1 to 6.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
