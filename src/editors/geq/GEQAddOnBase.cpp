/*
 * Answers the window server by sub-id: how many editors there are, their titles and flags, and the
 * widget itself. GP_inforamtion() and GP_create() mask the sub-id first and fail outside 1 to 10,
 * while createWindow() and createLinking() leave the choice of class to the derived add-on.
 */
#include "GEQAddOnBase.h"

#include "COnOffButton.h"
#include "GEQWindowBase.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QCoreApplication>

namespace {

// The window server may set bits above the sub-id.
constexpr int kGeqSubIdMask = 0x3FFF;
constexpr std::uint16_t kGeqMenuGroup = 2900;
constexpr std::uint16_t kGeqMenuOrder = 2900;

// Sets the result and passes the value through in one statement; a null result pointer is skipped.
template <class T> T* geqAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

GEQAddOnBase::GEQAddOnBase(IUnknown* outer) : CAddOnBase(outer) {}

int GEQAddOnBase::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    // Sub-ids run from 1 without gaps, so the highest one, 10, is also the count.
    return kLinkingSubId;
}

TGP_Information* GEQAddOnBase::GP_inforamtion(int subId, int* result) {
    // For example, 0x4003 becomes sub-id 3.
    const int id = subId & kGeqSubIdMask;
    if (id < 1 || id > kLinkingSubId)
        return geqAnswer<TGP_Information>(nullptr, result, false);
    const QString title = id == kLinkingSubId
                              ? QStringLiteral("GEQ LINKING")
                              : QCoreApplication::translate("GEQAddOn", "GEQ Editor - %1").arg(id);
    const QUuid classId = addOnClassId();
    TGP_Information* info = newGPInformation(classId, &title);
    info->menuGroup = kGeqMenuGroup;
    info->menuOrder = kGeqMenuOrder;
    // The dialog is returned unexecuted because GEQEditorExtensions still has to set its rack
    // before running it.
    info->flags = id == kLinkingSubId ? TGP_Information::kSingleWindow | TGP_Information::kModalDialog |
                                            TGP_Information::kReturnUnexecuted
                                      : TGP_Information::kSingleWindow;
    return geqAnswer(info, result, true);
}

TGP_Information* GEQAddOnBase::GP_menuInformation(int subId, int* result) {
    return GP_inforamtion(subId, result);
}

QWidget* GEQAddOnBase::GP_create(int subId, int* result) {
    const int id = subId & kGeqSubIdMask;
    if (id == kLinkingSubId)
        return geqAnswer(createLinking(), result, true);
    if (id < 1 || id > kFollowingSubId)
        return geqAnswer<QWidget>(nullptr, result, false);
    GEQWindowBase* window = createWindow(id != kFollowingSubId);
    // The string form looks the slot up by name on the actual window object at run time.
    QObject::connect(window->linkButton(), SIGNAL(clicked()), window, SLOT(invokePairingDialog()));
    NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->libraryButton(),
                                                 NSLibraryCommon::libHelper::kGEQ);
    return geqAnswer<QWidget>(window, result, true);
}
