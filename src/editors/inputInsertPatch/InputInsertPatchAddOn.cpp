/*
 * Supplies the input insert patch page to the editor framework: a registered factory makes the
 * add-on, which in turn creates the page widget.
 */
#include "InputInsertPatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "InputInsertPatchIEditorExtensions.h"

QUuid InputInsertPatchAddOn::classId() {
    // Computed on the first call and kept, so later calls return the same id.
    static const QUuid id = NS_AddOnClassId::classIdOf("InputInsertPatchAddOn");
    return id;
}

InputInsertPatchAddOn::InputInsertPatchAddOn(IUnknown* outer)
    : PatchPageAddOn(outer, classId(), "InputInsertPatchAddOn",
                     QT_TRANSLATE_NOOP("InputInsertPatchAddOn", "InputInsert Editor")) {}

HRESULT InputInsertPatchAddOn::Init_InputInsertPatchAddOn() {
    return kS_OK;
}

QWidget* InputInsertPatchAddOn::createPage() {
    // The page has no parent and deletes itself when closed, so no pointer to it may be used after
    // that.
    return new InputInsertPatchIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void InputInsertPatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("InputInsertPatchAddOn"), [] {
        auto* addOn = new InputInsertPatchAddOn;
        addOn->Init_InputInsertPatchAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
