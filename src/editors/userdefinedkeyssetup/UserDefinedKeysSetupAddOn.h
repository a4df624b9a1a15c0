// The add-on of the User Defined Keys Setup window: sub-id 1 the window, from the Windows menu;
// sub-id 2 names the Parameter List dialog, which the key frames open themselves.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class UserDefinedKeysSetupAddOn final : public CAddOnBase {
public:
    enum SubId { kWindow = 1, kParameterList = 2 };
    static constexpr int kEditorCount = 2;
    static constexpr std::uint16_t kMenuGroup = 300;
    static constexpr std::uint16_t kMenuOrder = 1100;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit UserDefinedKeysSetupAddOn(IUnknown* outer = nullptr);

    HRESULT Init_UserDefinedKeysSetupAddOn();

    int GP_editorCount(int* result) override;
    // A description for every sub-id: the window's, the dialog's (no menu entry) or a bare one.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // Sub-id 1: a new window that closing deletes; any other: null with kE_FAIL.
    QWidget* GP_create(int subId, int* result) override;
};
