// The add-on of the Rack Module windows: sub-ids 1 to 8 are locked to one rack each and listed in
// the Windows menu under "Rack", sub-id 9 follows the console's selected rack and is opened by the
// rack strips. It keeps the menu's rack entries current through a menu helper.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

#include <memory>
#include <vector>

class RackModuleMenuHelper;

class RackModuleAddOn final : public CAddOnBase {
public:
    static constexpr int kLockedWindows = 8;
    static constexpr int kFollowingSubId = 9;

    static QUuid classId();
    static void registerInternal();

    explicit RackModuleAddOn(IUnknown* outer = nullptr);
    ~RackModuleAddOn() override;

    HRESULT Init_RackModuleAddOn();

    // Answers kE_FAIL without client services (and keeps both pointers all the same).
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    HRESULT GP_terminate() override;
    // 0: the menus are built, a new helper serves the "Rack" submenu; 1: the helpers go.
    HRESULT GP_uiEvent(std::uint32_t event) override;
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    TGP_Information* GP_menuInformation(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Sub-ids 1 to 8 of a Rack Module window: the window shows rack sub-id - 1.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    const std::vector<std::unique_ptr<RackModuleMenuHelper>>& menuHelpers() const { return m_helpers; }

private:
    std::vector<std::unique_ptr<RackModuleMenuHelper>> m_helpers;
};
