// The add-on of the File menu's System Setup and Create User Key dialogs: two editors under one
// class identifier, each a fresh modal dialog that the window server runs and deletes.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class SystemSetupAddOn final : public CAddOnBase {
public:
    enum SubId { kSystemSetup = 1, kUserKey = 2 };
    static constexpr int kEditorCount = 2;
    static constexpr std::uint16_t kMenuGroup = 100;
    static constexpr std::uint16_t kSystemSetupOrder = 500;
    static constexpr std::uint16_t kUserKeyOrder = 700;
    // A dialog window with title and system menu and a fixed size.
    static constexpr Qt::WindowFlags::Int kWindowFlags = 0x3103;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit SystemSetupAddOn(IUnknown* outer = nullptr);

    HRESULT Init_SystemSetupAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A new dialog, a child of the main window (none without one).
    QWidget* GP_create(int subId, int* result) override;
};
