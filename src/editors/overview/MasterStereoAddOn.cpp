/*
 * Describes and creates the STEREO/MONO window for the host. A description is given for the one
 * valid sub-id and carries the menu path, shortcut and control key; creation does not look at the
 * sub-id. The add-on keeps no state of its own, so its calls need no particular order among
 * themselves.
 */
#include "MasterStereoAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MasterStereoIEditorExtensions.h"
#include "TGP_Information.h"

#include <QKeySequence>

namespace {

constexpr int kMasterStereoWindow = 1;
constexpr std::uint16_t kMasterStereoGroup = 300;
// Sorts by the same scheme as the channel windows, whose orders are 301 to 303, so this entry has
// a higher order than theirs.
constexpr std::uint16_t kMasterStereoOrder = 307;
// "OVERVIEW" 6: the console's editor-control key of this window.
constexpr std::uint16_t kMasterStereoControl = 6;

} // namespace

QUuid MasterStereoAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MasterStereoAddOn");
    return id;
}

MasterStereoAddOn::MasterStereoAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MasterStereoAddOn::Init_MasterStereoAddOn() {
    return kS_OK;
}

int MasterStereoAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MasterStereoAddOn::GP_inforamtion(int subId, int* result) {
    // Any other sub-id gets null and kE_FAIL, before a description is allocated.
    if (subId != kMasterStereoWindow) {
        if (result)
            *result = kE_FAIL;
        return nullptr;
    }
    const QString title = QStringLiteral("STEREO/MONO");
    const QString path = QStringLiteral("&Windows[/]Overview[/]STEREO/MONO");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+Alt+7"));
    info->menuGroup = kMasterStereoGroup;
    info->menuOrder = kMasterStereoOrder;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled;
    info->setControlName("OVERVIEW");
    info->controlExtra = kMasterStereoControl;
    info->controlIndex = 0;
    if (result)
        *result = kS_OK;
    return info;
}

QWidget* MasterStereoAddOn::GP_create(int, int* result) {
    if (result)
        *result = kS_OK;
    // The window deletes itself when closed, so a pointer kept to it does not outlive the close.
    return new MasterStereoIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose);
}

void MasterStereoAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MasterStereoAddOn"), [] {
        auto* addOn = new MasterStereoAddOn;
        addOn->Init_MasterStereoAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
