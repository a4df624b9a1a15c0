/*
 * Registers a factory for the output insert patch page's add-on and creates the page when the base
 * asks for it. Class id and title go to the base constructor, which supplies the rest of the
 * add-on's behaviour.
 */
#include "OutputInsertPatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "OutputInsertPatchIEditorExtensions.h"

// Static, so the constructor can call it before its base exists; the id is worked out on the first
// call and kept.
QUuid OutputInsertPatchAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("OutputInsertPatchAddOn");
    return id;
}

// QT_TRANSLATE_NOOP only marks the title for the translation files; the base receives the
// untranslated text.
OutputInsertPatchAddOn::OutputInsertPatchAddOn(IUnknown* outer)
    : PatchPageAddOn(outer, classId(), "OutputInsertPatchAddOn",
                     QT_TRANSLATE_NOOP("OutputInsertPatchAddOn", "OutputInsert Editor")) {}

HRESULT OutputInsertPatchAddOn::Init_OutputInsertPatchAddOn() {
    return kS_OK;
}

QWidget* OutputInsertPatchAddOn::createPage() {
    return new OutputInsertPatchIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void OutputInsertPatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("OutputInsertPatchAddOn"), [] {
        auto* addOn = new OutputInsertPatchAddOn;
        addOn->Init_OutputInsertPatchAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
