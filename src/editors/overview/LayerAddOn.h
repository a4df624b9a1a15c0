// The add-on of the three CH windows, CH 1-16, CH17-32 and CH33-48 (sub-ids 1 to 3), and of the
// Overview menu's watcher that hides CH33-48 on a 32-channel console.
#pragma once

#include "CAddOnBase.h"

#include <QPointer>
#include <QUuid>

#include <vector>

class LayerMenuHelper;

class LayerAddOn final : public CAddOnBase {
public:
    static constexpr int kEditorCount = 3;
    static constexpr int kStripsPerWindow = 16;

    static QUuid classId();
    static void registerInternal();
    // "CH 1-16", "CH17-32" or "CH33-48"; empty outside 1 to 3.
    static QString titleOf(int subId);

    explicit LayerAddOn(IUnknown* outer = nullptr);
    ~LayerAddOn() override;

    // Forgets both services; 0.
    HRESULT Init_LayerAddOn();

    HRESULT GP_uiEvent(std::uint32_t event) override;
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;

    // The watchers of the menus built so far (they belong to their menus).
    const std::vector<QPointer<LayerMenuHelper>>& menuWatchers() const { return m_watchers; }

private:
    void forgetWatchers();

    std::vector<QPointer<LayerMenuHelper>> m_watchers;
};
