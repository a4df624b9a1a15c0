// The add-on of the patch list page: one editor without a menu entry, opened by the Patch Editor
// inside its sixth tab. Every request makes a new page, so that each Patch Editor has its own.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class PatchListAddOn final : public CAddOnBase {
public:
    static constexpr int kPage = 1;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit PatchListAddOn(IUnknown* outer = nullptr);

    HRESULT Init_PatchListAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    // The widget's IEditorExtensions, or null; *result 0 either way.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
