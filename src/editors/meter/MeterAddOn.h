// The add-on of the Meter window: two menu entries, "Input Meter" and "Output Meter", that lead to
// the one window (window key 1) with the chosen page in front.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MeterAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit MeterAddOn(IUnknown* outer = nullptr);

    HRESULT Init_MeterAddOn();

    int GP_editorCount(int* result) override;
    // Sub-ids 1 and 2; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A Meter window with page sub-id - 1 asked for in front.
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
