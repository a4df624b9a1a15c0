/*
 * Offers the patch list page as an add-on with one editor, chosen by the sub-id kPage.
 * registerInternal() hands the archiver a factory, and the add-on it makes then describes and
 * creates pages on request. For another sub-id, both requests answer null and report kE_FAIL if a
 * result pointer was given.
 */
#include "PatchListAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "PatchListIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

// The value passes through unchanged and ok alone sets the code, so a failing caller must pass
// null and false together.
template <class T> T* patchListAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid PatchListAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("PatchListAddOn");
    return id;
}

PatchListAddOn::PatchListAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT PatchListAddOn::Init_PatchListAddOn() {
    return kS_OK;
}

int PatchListAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* PatchListAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kPage)
        return patchListAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("PatchListAddOn", "PatchList Editor");
    TGP_Information* info = newGPInformation(classId(), &title, nullptr);
    // Never brought forward: every Patch Editor opens a page of its own.
    info->flags = 0;
    return patchListAnswer(info, result, true);
}

QWidget* PatchListAddOn::GP_create(int subId, int* result) {
    if (subId != kPage)
        return patchListAnswer<QWidget>(nullptr, result, false);
    // The page starts without a parent, so whoever asked for it must place it. With the
    // delete-on-close attribute, a plain pointer to it must not be used after it closes.
    return patchListAnswer<QWidget>(
        new PatchListIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose), result, true);
}

IEditorExtensions* PatchListAddOn::GP_extension(QWidget* editor, int* result) {
    // The cast checks the object's real type, so a null editor or a widget without the interface
    // gives null.
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}

void PatchListAddOn::registerInternal() {
    // The lambda captures nothing and can be run at any later time; each run makes and initialises
    // a new add-on.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("PatchListAddOn"), [] {
        auto* addOn = new PatchListAddOn;
        addOn->Init_PatchListAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
