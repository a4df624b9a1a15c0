// The add-on of the channel link page: one editor and no menu entry; the Group/Link window opens
// the page by this add-on's class identifier and lays it into its third tab.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class ChannelLinkAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit ChannelLinkAddOn(IUnknown* outer = nullptr);
    HRESULT Init_ChannelLinkAddOn();

    int GP_editorCount(int* result) override;
    // Sub-id 1 only; null and kE_FAIL for any other.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
