/*
 * Offers the setup window and the Parameter List to the host as an add-on. The host asks for a
 * description by sub-id and can have the window created by the same sub-id. registerInternal hands
 * over a factory, so no add-on exists until that is called.
 */
#include "UserDefinedKeysSetupAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "TGP_Information.h"
#include "UserDefinedKeysSetupIEditorExtensions.h"

#include <QCoreApplication>

QUuid UserDefinedKeysSetupAddOn::classId() {
    // Worked out at the first call and kept, so each description carries the same id.
    static const QUuid id = NS_AddOnClassId::classIdOf("UserDefinedKeysSetupAddOn");
    return id;
}

UserDefinedKeysSetupAddOn::UserDefinedKeysSetupAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT UserDefinedKeysSetupAddOn::Init_UserDefinedKeysSetupAddOn() {
    return kS_OK;
}

int UserDefinedKeysSetupAddOn::GP_editorCount(int* result) {
    // The result pointer is optional here and in the calls below, so it is checked before each
    // write.
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

TGP_Information* UserDefinedKeysSetupAddOn::GP_inforamtion(int subId, int* result) {
    TGP_Information* info = nullptr;
    if (subId == kWindow) {
        const QString title =
            QCoreApplication::translate("UserDefinedKeysSetupAddOn", "User Defined Keys Setup");
        const QString path =
            QCoreApplication::translate("UserDefinedKeysSetupAddOn", "&Windows[/]User Defined Keys Setup");
        info = newGPInformation(classId(), &title, &path);
        info->menuGroup = kMenuGroup;
        info->menuOrder = kMenuOrder;
        info->flags = TGP_Information::kSingleWindow | TGP_Information::kSeparatorBefore;
    } else if (subId == kParameterList) {
        const QString title = QCoreApplication::translate("UserDefinedKeysSetupAddOn", "PARAMETER LIST");
        info = newGPInformation(classId(), &title, nullptr);
        info->flags = TGP_Information::kSingleWindow | TGP_Information::kModalDialog |
                      TGP_Information::kReturnUnexecuted;
    } else {
        // An unknown sub-id still gets a description, without title or path, and the result
        // reports success.
        info = newGPInformation(classId(), nullptr, nullptr);
    }
    if (result)
        *result = kS_OK;
    return info;
}

QWidget* UserDefinedKeysSetupAddOn::GP_create(int subId, int* result) {
    // The Parameter List has a description but is not created here: its sub-id fails with null,
    // like an unknown one.
    if (subId != kWindow) {
        if (result)
            *result = kE_FAIL;
        return nullptr;
    }
    if (result)
        *result = kS_OK;
    // With WA_DeleteOnClose Qt deletes the window once it is closed, so a pointer to it must not
    // be used after that.
    return new UserDefinedKeysSetupIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void UserDefinedKeysSetupAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("UserDefinedKeysSetupAddOn"), [] {
        auto* addOn = new UserDefinedKeysSetupAddOn;
        addOn->Init_UserDefinedKeysSetupAddOn();
        // The cast is made while the full class is known, since the interface part may lie at
        // another address than the object itself.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
