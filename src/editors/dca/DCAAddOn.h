// The add-on of the DCA group assign page: one editor and no menu entry; the Group/Link window opens
// the page by this add-on's class identifier and lays it into its first tab.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class DCAAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit DCAAddOn(IUnknown* outer = nullptr);
    HRESULT Init_DCAAddOn();

    int GP_editorCount(int* result) override;
    // Sub-id 1 only; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
