/*
 * Supplies the flex 15 windows and link dialog to the shared equaliser add-on base, and registers
 * a factory for itself.
 */
#include "Flex15GEQAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "Flex15GEQIEditorExtensions.h"
#include "Flex15GEQLinkingIEditorExtensions.h"

QUuid Flex15GEQAddOn::classId() {
    // Computed on the first call and then reused.
    static const QUuid id = NS_AddOnClassId::classIdOf("Flex15GEQAddOn");
    return id;
}

Flex15GEQAddOn::Flex15GEQAddOn(IUnknown* outer) : GEQAddOnBase(outer) {}

HRESULT Flex15GEQAddOn::Init_Flex15GEQAddOn() {
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

GEQWindowBase* Flex15GEQAddOn::createWindow(bool locked) {
    // The window deletes itself when closed, so pointers to it don't outlive that.
    return new Flex15GEQIEditorExtensions(locked, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

QWidget* Flex15GEQAddOn::createLinking() {
    return new Flex15GEQLinkingIEditorExtensions(nullptr, nullptr);
}

void Flex15GEQAddOn::registerInternal() {
    // Each call of the factory returns a new, initialised add-on.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("Flex15GEQAddOn"), [] {
        auto* addOn = new Flex15GEQAddOn;
        addOn->Init_Flex15GEQAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
