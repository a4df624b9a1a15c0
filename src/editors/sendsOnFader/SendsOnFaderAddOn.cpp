/*
 * Offers the Sends On Fader window to its host as an add-on with a single editor. The factory
 * passed to the archiver constructs the add-on and runs its Init step before handing it out as a
 * plugin interface. From then on the host can ask for the editor's menu description or for the
 * window itself; both requests accept just one sub-id and answer any other with null and a failure
 * code.
 */
#include "SendsOnFaderAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "SendsOnFaderIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr int kWindow = 1;
constexpr std::uint16_t kGroup = 300;
constexpr std::uint16_t kOrder = 200;

// Passes the value through unchanged and fills in the status if the caller supplied a pointer for
// it, so refusal and success each fit in one return statement.
template <class T> T* answer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid SendsOnFaderAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("SendsOnFaderAddOn");
    return id;
}

SendsOnFaderAddOn::SendsOnFaderAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT SendsOnFaderAddOn::Init_SendsOnFaderAddOn() {
    return kS_OK;
}

HRESULT SendsOnFaderAddOn::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    m_staysOnTop = true;
    return CAddOnBase::GP_initialize(memAPI, clientServices);
}

int SendsOnFaderAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* SendsOnFaderAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kWindow)
        return answer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("SendsOnFaderAddOn", "Sends On Fader");
    const QString path = QCoreApplication::translate("SendsOnFaderAddOn", "&Windows[/]Sends On Fader");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+2"));
    info->menuGroup = kGroup;
    info->menuOrder = kOrder;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kStaysOnTop;
    info->setControlName("SENDS_ON");
    return answer(info, result, true);
}

QWidget* SendsOnFaderAddOn::GP_create(int subId, int* result) {
    if (subId != kWindow)
        return answer<QWidget>(nullptr, result, false);
    // Qt::WA_DeleteOnClose asks Qt to delete the window when it closes, so a pointer to it must
    // not be used after that.
    return answer<QWidget>(new SendsOnFaderIEditorExtensions(this, nullptr, Qt::WA_DeleteOnClose), result, true);
}

void SendsOnFaderAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SendsOnFaderAddOn"), [] {
        auto* addOn = new SendsOnFaderAddOn;
        addOn->Init_SendsOnFaderAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
