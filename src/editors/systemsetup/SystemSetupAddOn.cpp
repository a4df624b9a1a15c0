/*
 * Offers two dialogs to the program through one add-on object. GP_inforamtion() describes the menu
 * entry for a sub-id and GP_create() builds its dialog; both accept the same two ids and report
 * through an optional result pointer. registerInternal() supplies the factory that makes the
 * add-on.
 */
#include "SystemSetupAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "IClientServices.h"
#include "SystemSetupIEditorExtensions.h"
#include "TGP_Information.h"
#include "UserKeyGenIEditorExtensions.h"

#include <QCoreApplication>

namespace {

// Sets the result code and passes the value through, so that a return statement can do both.
// Callers may pass a null result.
template <class T> T* systemSetupAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid SystemSetupAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("SystemSetupAddOn");
    return id;
}

SystemSetupAddOn::SystemSetupAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT SystemSetupAddOn::Init_SystemSetupAddOn() {
    return kS_OK;
}

int SystemSetupAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

TGP_Information* SystemSetupAddOn::GP_inforamtion(int subId, int* result) {
    // An unknown id gives null with kE_FAIL, before anything is allocated.
    if (subId != kSystemSetup && subId != kUserKey)
        return systemSetupAnswer<TGP_Information>(nullptr, result, false);
    const bool setup = subId == kSystemSetup;
    const QString title = setup ? QCoreApplication::translate("SystemSetupAddOn", "System Setup")
                                : QCoreApplication::translate("SystemSetupAddOn", "User Key");
    const QString path = setup
                             ? QCoreApplication::translate("SystemSetupAddOn", "&File[/]System Setup...")
                             : QCoreApplication::translate("SystemSetupAddOn", "&File[/]Create User Key...");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->menuGroup = kMenuGroup;
    info->menuOrder = setup ? kSystemSetupOrder : kUserKeyOrder;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kModalDialog;
    // Only System Setup asks for a separator, and its order of 500 against 700 goes with that
    // place as the first of the pair.
    if (setup)
        info->flags |= TGP_Information::kSeparatorBefore;
    return systemSetupAnswer(info, result, true);
}

QWidget* SystemSetupAddOn::GP_create(int subId, int* result) {
    if (subId != kSystemSetup && subId != kUserKey)
        return systemSetupAnswer<QWidget>(nullptr, result, false);
    QWidget* parent = nullptr;
    QWidget* main = nullptr;
    IClientServices* services = clientServices();
    // The parent is the main widget's own parent, not the main widget. It stays null without
    // services, when the call fails, or when no widget is returned.
    if (services && services->CS_mainWidget(&main) == kS_OK && main)
        parent = main->parentWidget();
    const Qt::WindowFlags flags(kWindowFlags);
    QWidget* dialog = nullptr;
    if (subId == kSystemSetup)
        dialog = new SystemSetupIEditorExtensions(services, parent, nullptr, flags);
    else
        dialog = new UserKeyGenIEditorExtensions(services, parent, nullptr, flags);
    return systemSetupAnswer(dialog, result, true);
}

void SystemSetupAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SystemSetupAddOn"), [] {
        auto* addOn = new SystemSetupAddOn;
        addOn->Init_SystemSetupAddOn();
        // The cast fixes the lambda's return type as the interface pointer rather than the
        // concrete class.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
