/*
 * Describes and creates the DCA window for the host. The description comes from the shared
 * NSOverviewWindow helper, filled with this window's title, key and control number. The window is
 * created unbound, and GP_extension() later gives the host the interface for binding it.
 */
#include "MasterDCAAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MasterDCAIEditorExtensions.h"
#include "OverviewWindowState.h"
#include "TGP_Information.h"

namespace {

constexpr int kDcaKey = 8;
constexpr std::uint16_t kDcaControlNumber = 7;

} // namespace

// The id is worked out on the first call and kept, so later calls return the same value.
QUuid MasterDCAAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MasterDCAAddOn");
    return id;
}

MasterDCAAddOn::MasterDCAAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MasterDCAAddOn::Init_MasterDCAAddOn() {
    return kS_OK;
}

HRESULT MasterDCAAddOn::GP_initialize(IMemAPI*, IClientServices*) {
    return kS_OK;
}

int MasterDCAAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MasterDCAAddOn::GP_inforamtion(int subId, int* result) {
    const NSOverviewWindow::Entry entry{classId(), QStringLiteral("DCA"), kDcaKey,
                                        TGP_Information::kSingleWindow, kDcaControlNumber};
    return NSOverviewWindow::describe(entry, subId, result);
}

QWidget* MasterDCAAddOn::GP_create(int, int* result) {
    if (result)
        *result = kS_OK;
    return new MasterDCAIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose,
                                          MasterDCAIEditorExtensions::kStrips, QStringLiteral("DCA"), 1);
}

// The cast gives null for a widget that is not a DCA window, and that null is what
// extensionAnswer() then receives.
IEditorExtensions* MasterDCAAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<MasterDCAIEditorExtensions*>(editor), result);
}

void MasterDCAAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MasterDCAAddOn"), [] {
        // The add-on is initialised before it is handed out as its interface.
        auto* addOn = new MasterDCAAddOn;
        addOn->Init_MasterDCAAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
