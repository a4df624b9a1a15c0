/*
 * Puts the direct out patch page behind the shared patch page add-on: the base class gets the
 * class id, name and title, and createPage() supplies the widget.
 */
#include "DirectOutPatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "DirectOutPatchIEditorExtensions.h"

QUuid DirectOutPatchAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("DirectOutPatchAddOn");
    return id;
}

// The title is only marked for translation here; the base class receives the untranslated text.
DirectOutPatchAddOn::DirectOutPatchAddOn(IUnknown* outer)
    : PatchPageAddOn(outer, classId(), "DirectOutPatchAddOn",
                     QT_TRANSLATE_NOOP("DirectOutPatchAddOn", "DirectOutPatch Editor")) {}

HRESULT DirectOutPatchAddOn::Init_DirectOutPatchAddOn() {
    return kS_OK;
}

QWidget* DirectOutPatchAddOn::createPage() {
    // Without a parent, the page deletes itself when closed.
    return new DirectOutPatchIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void DirectOutPatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("DirectOutPatchAddOn"), [] {
        auto* addOn = new DirectOutPatchAddOn;
        addOn->Init_DirectOutPatchAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
