// The add-on of the MATRIX window (one editor, Ctrl+Alt+6).
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MatrixAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit MatrixAddOn(IUnknown* outer = nullptr);

    HRESULT Init_MatrixAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A window for any sub-id: saved window states may name another.
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
