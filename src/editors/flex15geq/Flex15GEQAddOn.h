// The add-on of the flex 15 graphic equaliser editors: sub-ids 1 to 8 are locked windows that a
// container or a saved state gives a rack, sub-id 9 follows the console's selected equaliser, and
// sub-id 10 is the side link dialog that a window's link button runs. No menu entries: the Rack
// Module window opens the windows.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class Flex15GEQAddOn final : public CAddOnBase {
public:
    static constexpr int kLockedWindows = 8;
    static constexpr int kFollowingSubId = 9;
    static constexpr int kLinkingSubId = 10;

    static QUuid classId();
    static void registerInternal();

    explicit Flex15GEQAddOn(IUnknown* outer = nullptr);

    HRESULT Init_Flex15GEQAddOn();

    int GP_editorCount(int* result) override;
    // "GEQ Editor - n" for sub-ids 1 to 9, "GEQ LINKING" for 10 (low 14 bits).
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    TGP_Information* GP_menuInformation(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
