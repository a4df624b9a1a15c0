// The add-on of the Rack window and of everything the window embeds: the GEQ / EFFECT page and its
// eight rack strips, the head-amp pages and their units. Only the window has a menu entry; the rest
// are opened by their containers through the window server.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class RackAddOn final : public CAddOnBase {
public:
    // The editors by sub-id.
    enum SubId {
        kRackWindow = 1,
        kGEQEffectPage = 2,
        kRackStrip = 3,
        kExternalHAPage = 4,
        kKV6TBUnitPortRoute = 5,
        kKV6TBPagePortRoute = 6,
        kKV6TBPageESRoute = 7,
        kNV27ESPage = 8,
        kKV6TBUnitESRoute = 9,
        kNV27ESUnit = 10,
    };
    static constexpr int kEditorCount = 10;

    static QUuid classId();
    // The Rack Module window, which a strip's double-click opens.
    static QUuid rackModuleClassId();
    static void registerInternal();

    explicit RackAddOn(IUnknown* outer = nullptr);
    HRESULT Init_RackAddOn();

    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    int GP_editorCount(int* result) override;
    // Every sub-id gets a description; only sub-id 1 has a menu entry.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    // The view of the external head-amp switching page: 0 NV27-ES, 1 KV6TB. Kept for the run only.
    int externalHAView = 0;
};
