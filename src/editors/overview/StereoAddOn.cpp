/*
 * Describes and creates the ST IN window for the host and registers the add-on under its name. The
 * registry runs the factory from registerInternal, which makes the add-on and calls its init hook
 * before handing it out. GP_inforamtion then supplies the menu entry, GP_create the window and
 * GP_extension the window's extension interface. The one editor has sub-id 1; both methods that
 * take a sub-id answer null and kE_FAIL for any other.
 */
#include "StereoAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "StereoIEditorExtensions.h"
#include "TGP_Information.h"

#include <QKeySequence>

// Named, not anonymous: the other overview add-ons are compiled beside this one.
namespace NSStereoAddOn {

const char* const kTitle = "ST IN";
constexpr std::uint16_t kMenuGroup = 300;
// The group number plus 4, the digit of the Ctrl+Alt+4 shortcut set in GP_inforamtion; the two
// should change together.
constexpr std::uint16_t kMenuOrder = 304;
// The ST IN entry of the console's OVERVIEW window keys.
constexpr std::uint16_t kControlValue = 3;

// Stores the status when the caller passed a place for it and returns the value unchanged, so a
// method can answer both in one return statement.
template <class T> T* answered(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace NSStereoAddOn

QUuid StereoAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("StereoAddOn");
    return id;
}

StereoAddOn::StereoAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT StereoAddOn::Init_StereoAddOn() {
    return kS_OK;
}

HRESULT StereoAddOn::GP_initialize(IMemAPI*, IClientServices*) {
    return kS_OK;
}

int StereoAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* StereoAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return NSStereoAddOn::answered<TGP_Information>(nullptr, result, false);
    const QString title = QString::fromLatin1(NSStereoAddOn::kTitle);
    const QString path = QStringLiteral("&Windows[/]Overview[/]") + title;
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+Alt+4"));
    info->menuGroup = NSStereoAddOn::kMenuGroup;
    info->menuOrder = NSStereoAddOn::kMenuOrder;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled;
    info->setControlName("OVERVIEW");
    info->controlExtra = NSStereoAddOn::kControlValue;
    info->controlIndex = 0;
    return NSStereoAddOn::answered(info, result, true);
}

// The window starts without a parent and is passed WA_DeleteOnClose, with which Qt deletes a
// widget once it closes. The strip count comes from the window class, so it is stated in one
// place.
QWidget* StereoAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return NSStereoAddOn::answered<QWidget>(nullptr, result, false);
    auto* window = new StereoIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose,
                                               StereoIEditorExtensions::kStrips,
                                               QString::fromLatin1(NSStereoAddOn::kTitle), 1);
    return NSStereoAddOn::answered<QWidget>(window, result, true);
}

IEditorExtensions* StereoAddOn::GP_extension(QWidget* editor, int* result) {
    // The cast yields null for a null editor or one of another class, so extensionAnswer receives
    // null instead of a wrongly typed pointer.
    return extensionAnswer(dynamic_cast<StereoIEditorExtensions*>(editor), result);
}

void StereoAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("StereoAddOn"), [] {
        auto* addOn = new StereoAddOn;
        addOn->Init_StereoAddOn();
        // The cast fixes the lambda's return type to the interface pointer, adjusted to that base
        // of the add-on.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
