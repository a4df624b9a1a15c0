// What the add-ons of the 31-band and the flex 15 graphic equaliser editors share: sub-ids 1 to 8
// are locked windows that a container or a saved state gives a rack, sub-id 9 follows the
// console's selected equaliser, and sub-id 10 is the link dialog that a window's link button runs.
// No menu entries: the Rack Module window opens the windows. An add-on names its class and makes
// its window and its dialog.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class GEQWindowBase;

class GEQAddOnBase : public CAddOnBase {
public:
    static constexpr int kLockedWindows = 8;
    static constexpr int kFollowingSubId = 9;
    static constexpr int kLinkingSubId = 10;

    int GP_editorCount(int* result) override;
    // "GEQ Editor - n" for sub-ids 1 to 9, "GEQ LINKING" for 10 (low 14 bits).
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    TGP_Information* GP_menuInformation(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;

    // The class its windows open their link dialog under.
    virtual QUuid addOnClassId() const = 0;

protected:
    explicit GEQAddOnBase(IUnknown* outer);

    // A window, owned by this add-on and deleted on close, and the link dialog.
    virtual GEQWindowBase* createWindow(bool locked) = 0;
    virtual QWidget* createLinking() = 0;
};
