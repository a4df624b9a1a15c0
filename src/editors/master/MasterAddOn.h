// The add-on of the Master window and the Synchronization menu: sub-id 1 the Master window, 2 the
// "Offline Edit" entry (flips the user's online bit, no window), 3 the Re-Synchronize dialog,
// which exists only while the editor is online.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

#include <memory>

class MasterQObject;

class MasterAddOn final : public CAddOnBase {
public:
    enum SubId { kMasterWindow = 1, kOfflineEdit = 2, kReSynchronize = 3 };
    static constexpr int kEditorCount = 3;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit MasterAddOn(IUnknown* outer = nullptr);
    ~MasterAddOn() override;

    // Clears the menu-state object; 0.
    HRESULT Init_MasterAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    // Null until the first description of "Offline Edit" with both services known.
    MasterQObject* menuState() const { return m_menuState.get(); }

private:
    void connectMenuRefresh();
    QWidget* createReSynchronize();

    std::unique_ptr<MasterQObject> m_menuState;
};

