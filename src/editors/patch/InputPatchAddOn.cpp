/*
 * Offers the input patch page to the host as an add-on with a single editor, reached by the sub-id
 * kPage. The factory passed to AddOnArchiver makes the add-on, which then describes the page,
 * creates it and hands out its extension interface. A wrong sub-id gives a null pointer, and the
 * optional result tells success from failure.
 */
#include "InputPatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "InputPatchIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

template <class T> T* inputPageAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid InputPatchAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("InputPatchAddOn");
    return id;
}

InputPatchAddOn::InputPatchAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT InputPatchAddOn::Init_InputPatchAddOn() {
    return kS_OK;
}

int InputPatchAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* InputPatchAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kPage)
        return inputPageAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("InputPatchAddOn", "InputPatch Editor");
    // No path is given, while the title alone names the page.
    TGP_Information* info = newGPInformation(classId(), &title, nullptr);
    // Never brought forward: every Patch Editor opens a page of its own.
    info->flags = 0;
    return inputPageAnswer(info, result, true);
}

QWidget* InputPatchAddOn::GP_create(int subId, int* result) {
    if (subId != kPage)
        return inputPageAnswer<QWidget>(nullptr, result, false);
    // The page has no parent and deletes itself when closed, so a pointer kept to it is dead after
    // that. It receives this add-on so that EX_module can answer with it.
    return inputPageAnswer<QWidget>(
        new InputPatchIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose), result, true);
}

IEditorExtensions* InputPatchAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}

void InputPatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("InputPatchAddOn"), [] {
        auto* addOn = new InputPatchAddOn;
        addOn->Init_InputPatchAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
