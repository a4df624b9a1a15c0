// The add-on of the DCA window (one editor, Ctrl+Alt+8). It keeps neither service: the window
// needs only the memory interface its binding brings.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MasterDCAAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit MasterDCAAddOn(IUnknown* outer = nullptr);

    HRESULT Init_MasterDCAAddOn();

    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A window for any sub-id: saved window states may name another.
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
