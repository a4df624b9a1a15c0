/*
 * Registers a factory for the output patch page's add-on and creates the page on request. The
 * shared patch page base gets the class id and title from the constructor and calls back through
 * createPage.
 */
#include "OutputPatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "OutputPatchIEditorExtensions.h"

QUuid OutputPatchAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("OutputPatchAddOn");
    return id;
}

OutputPatchAddOn::OutputPatchAddOn(IUnknown* outer)
    : PatchPageAddOn(outer, classId(), "OutputPatchAddOn",
                     QT_TRANSLATE_NOOP("OutputPatchAddOn", "OutputPatch Editor")) {}

HRESULT OutputPatchAddOn::Init_OutputPatchAddOn() {
    return kS_OK;
}

// The page has no parent and deletes itself on close, so its pointer is good only until then.
QWidget* OutputPatchAddOn::createPage() {
    return new OutputPatchIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void OutputPatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("OutputPatchAddOn"), [] {
        auto* addOn = new OutputPatchAddOn;
        addOn->Init_OutputPatchAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
