// The add-on of the library list pages: sub-id s builds the page of library kind s - 1. No menu
// entries; the Library window opens its pages through the window server.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class IClientServices;
class IEditorExtensions;

class LibTemplateAddOn final : public CAddOnBase {
public:
    static constexpr int kLastSubId = 11;
    static QUuid classId();
    static void registerInternal();

    explicit LibTemplateAddOn(IUnknown* outer = nullptr);
    HRESULT Init_LibTemplateAddOn();

    int GP_editorCount(int* result) override;
    // Sub-ids 1 to 11: a description without menu entry; null and kE_FAIL otherwise.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // Sub-ids 2 to 11: the library page of kind sub-id - 1, named "Library list window".
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    // The scene memory page of sub-id 1 is built by the scene editors, which build on this
    // library: they hand in its maker and the way to its editor interface.
    using ScenePageMaker = QWidget* (*)(LibTemplateAddOn* addOn, IClientServices* services, IMemAPI* memAPI);
    using ScenePageExtension = IEditorExtensions* (*)(QWidget* page);
    static void setScenePage(ScenePageMaker maker, ScenePageExtension extension);
};
