// The add-on of the Library window: seven Windows menu entries, one per library, that all lead to
// the one window (window key 1) with the chosen tab in front.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class CLibraryAddOn final : public CAddOnBase {
public:
    static constexpr int kEntries = 7;
    static QUuid classId();
    static void registerInternal();

    explicit CLibraryAddOn(IUnknown* outer = nullptr);
    HRESULT Init_CLibraryAddOn();

    int GP_editorCount(int* result) override;
    // Sub-ids 1 to 7; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Brings tab sub-id - 1 to the front.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
