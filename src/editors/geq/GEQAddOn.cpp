/*
 * Makes the 31-band windows and their link dialog for the shared add-on base, and registers a
 * factory for the add-on under its name.
 */
#include "GEQAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "GEQIEditorExtensions.h"
#include "LinkingIEditorExtensions.h"

QUuid GEQAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("GEQAddOn");
    return id;
}

GEQAddOn::GEQAddOn(IUnknown* outer) : GEQAddOnBase(outer) {}

HRESULT GEQAddOn::Init_GEQAddOn() {
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

GEQWindowBase* GEQAddOn::createWindow(bool locked) {
    return new GEQIEditorExtensions(locked, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

QWidget* GEQAddOn::createLinking() {
    return new LinkingIEditorExtensions(nullptr, nullptr);
}

void GEQAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("GEQAddOn"), [] {
        auto* addOn = new GEQAddOn;
        addOn->Init_GEQAddOn();
        // The cast fixes the lambda's return type, so the factory hands out the interface and not
        // the class.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
