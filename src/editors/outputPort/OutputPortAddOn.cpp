/*
 * Offers one window to the host under sub-id 1: the same id yields its menu entry from
 * GP_inforamtion and a new window from GP_create. Any other id gets a null pointer and a failure
 * code. registerInternal hands the archiver a factory, so an add-on object is built only when that
 * factory is called.
 */
#include "OutputPortAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "OutputPortIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

constexpr int kOutputPortWindow = 1;
constexpr std::uint16_t kOutputPortGroup = 300;
constexpr std::uint16_t kOutputPortOrder = 1200;

// Passes the value through and reports the status beside it; result may be null when the caller
// wants no status.
template <class T> T* outputPortAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid OutputPortAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("OutputPortAddOn");
    return id;
}

OutputPortAddOn::OutputPortAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT OutputPortAddOn::Init_OutputPortAddOn() {
    return kS_OK;
}

int OutputPortAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* OutputPortAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kOutputPortWindow)
        return outputPortAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("OutputPortAddOn", "Output Port");
    const QString path = QCoreApplication::translate("OutputPortAddOn", "&Windows[/]Output Port");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->menuGroup = kOutputPortGroup;
    info->menuOrder = kOutputPortOrder;
    return outputPortAnswer(info, result, true);
}

// Each call makes a separate, parentless window that Qt deletes when it is closed. The window
// takes its own reference on this add-on.
QWidget* OutputPortAddOn::GP_create(int subId, int* result) {
    if (subId != kOutputPortWindow)
        return outputPortAnswer<QWidget>(nullptr, result, false);
    return outputPortAnswer<QWidget>(new OutputPortIEditorExtensions(this, nullptr, Qt::WA_DeleteOnClose),
                                     result, true);
}

void OutputPortAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("OutputPortAddOn"), [] {
        auto* addOn = new OutputPortAddOn;
        addOn->Init_OutputPortAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
