// The add-on of the ST IN window: one editor, no menu of its own, nothing kept at initialisation.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class StereoAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit StereoAddOn(IUnknown* outer = nullptr);

    // The registry's hook: nothing to prepare; 0.
    HRESULT Init_StereoAddOn();

    // Keeps neither service: the window receives the memory interface when it is bound.
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
