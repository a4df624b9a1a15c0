// The add-on of the Recall Safe editor: one editor without menu entry, opened by the Scene window
// for its RECALL SAFE tab.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class RecallSafeAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit RecallSafeAddOn(IUnknown* outer = nullptr);
    HRESULT Init_RecallSafeAddOn();

    int GP_editorCount(int* result) override;
    // Sub-id 1 only: a description without menu entry.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
