// The add-on of the Group/Link window: three menu entries, "DCA Group", "Mute Group" and
// "Channel Link", that lead to the one window (window key 1) with the chosen page in front.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class DcaMuteAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit DcaMuteAddOn(IUnknown* outer = nullptr);

    HRESULT Init_DcaMuteAddOn();

    int GP_editorCount(int* result) override;
    // Sub-ids 1 to 3; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A Group/Link window with page sub-id - 1 asked for in front.
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Asks for page sub-id - 1; kE_FAIL for a widget that is no Group/Link window.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
