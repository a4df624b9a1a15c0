/*
 * Presents the mute group page to a host as one generic editor with sub id 1. The host asks for
 * the count, then for the information or a new page by sub id, and passes the created widget back
 * to get its extension interface. A sub id other than 1 yields null and kE_FAIL.
 */
#include "MuteAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MuteIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

// Pairs the returned pointer with its status, so both exits of a caller report alike; result may
// be null when the caller wants no status.
template <class T> T* muteAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid MuteAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MuteAddOn");
    return id;
}

MuteAddOn::MuteAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MuteAddOn::Init_MuteAddOn() {
    return kS_OK;
}

int MuteAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MuteAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return muteAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("MuteAddOn", "Mute Group");
    return muteAnswer(newGPInformation(classId(), &title), result, true);
}

// The page is created without a parent and with WA_DeleteOnClose, so Qt deletes it on close and a
// kept pointer dangles from then on.
QWidget* MuteAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return muteAnswer<QWidget>(nullptr, result, false);
    return muteAnswer<QWidget>(
        new MuteIEditorExtensions(this, nullptr, "MuteGroupAssign", Qt::WA_DeleteOnClose), result, true);
}

// A widget of another class, or null, makes the cast null, and extensionAnswer is handed that
// null.
IEditorExtensions* MuteAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<MuteIEditorExtensions*>(editor), result);
}

void MuteAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MuteAddOn"), [] {
        auto* addOn = new MuteAddOn;
        addOn->Init_MuteAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
