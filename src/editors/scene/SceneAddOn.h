// The add-on of the Scene window: three Windows menu entries (Scene Memory, Recall Safe, Fade
// Time) that all lead to the one window (window key 1) with the chosen tab in front.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class SceneAddOn final : public CAddOnBase {
public:
    static constexpr int kEntries = 3;
    static QUuid classId();
    static void registerInternal();

    explicit SceneAddOn(IUnknown* outer = nullptr);
    HRESULT Init_SceneAddOn();

    int GP_editorCount(int* result) override;
    // Sub-ids 1 to 3; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Brings tab sub-id - 1 to the front.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
