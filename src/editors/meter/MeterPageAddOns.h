// The add-ons of the Meter window's two pages: no menu entries; the tab window opens them through
// the window server when a page is first shown.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class inputMeterAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit inputMeterAddOn(IUnknown* outer = nullptr);
    HRESULT Init_inputMeterAddOn();

    int GP_editorCount(int* result) override;
    // Every sub-id alike: the page has no variants.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // A page has no sub-ids to switch between: kE_NOTIMPL.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};

class outputMeterAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit outputMeterAddOn(IUnknown* outer = nullptr);
    HRESULT Init_outputMeterAddOn();

    int GP_editorCount(int* result) override;
    // Sub-id 1 only; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // A page has no sub-ids to switch between: kE_NOTIMPL.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
};
