/*
 * Publishes the DCA group page through the add-on interface: sub-id 1 yields a title record or a
 * new editor, and GP_extension turns such an editor back into its extension interface.
 * registerInternal hands over a factory, so an add-on exists only once that factory runs.
 */
#include "DCAAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "DCAIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

template <class T> T* dcaAnswer(T* value, int* result, bool ok) {
    // result is optional; a caller that passes null just gets the value.
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid DCAAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("DCAAddOn");
    return id;
}

DCAAddOn::DCAAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT DCAAddOn::Init_DCAAddOn() {
    return kS_OK;
}

int DCAAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* DCAAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return dcaAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("DCAAddOn", "DCA Group");
    return dcaAnswer(newGPInformation(classId(), &title), result, true);
}

QWidget* DCAAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return dcaAnswer<QWidget>(nullptr, result, false);
    // The editor has no parent here and deletes itself on close.
    return dcaAnswer<QWidget>(
        new DCAIEditorExtensions(this, nullptr, "DCAMuteGroupAssign", Qt::WA_DeleteOnClose), result, true);
}

IEditorExtensions* DCAAddOn::GP_extension(QWidget* editor, int* result) {
    // A null editor and a widget of another type both arrive in extensionAnswer as null.
    return extensionAnswer(dynamic_cast<DCAIEditorExtensions*>(editor), result);
}

void DCAAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("DCAAddOn"), [] {
        auto* addOn = new DCAAddOn;
        addOn->Init_DCAAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
