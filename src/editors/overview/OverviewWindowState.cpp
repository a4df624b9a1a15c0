/*
 * Builds the description that puts an overview window into the Windows menu from the Entry its
 * add-on supplies, and hands back the add-on behind a window.
 */
#include "OverviewWindowState.h"

#include "TGP_Information.h"
#include "TLayerWindow.h"

#include <QKeySequence>
#include <QVariant>

namespace NSOverviewWindow {

TGP_Information* describe(const Entry& entry, int subId, int* result) {
    // Only sub-id 1 is described; result may be null throughout, so the null return alone also
    // tells the caller of the refusal.
    if (subId != 1) {
        if (result)
            *result = kE_FAIL;
        return nullptr;
    }
    const QString path = QStringLiteral("&Windows[/]Overview[/]%1").arg(entry.title);
    TGP_Information* info = newGPInformation(entry.clsid, &entry.title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(entry.key));
    info->menuGroup = kMenuGroup;
    // Key 4 gives menu order 304 and the shortcut Ctrl+Alt+4; actionData below repeats the order.
    info->menuOrder = std::uint16_t(kMenuGroup + entry.key);
    info->flags = entry.flags;
    info->setControlName(kControlName);
    info->controlExtra = entry.controlNumber;
    info->controlIndex = 0;
    info->actionData = info->menuOrder;
    if (result)
        *result = kS_OK;
    return info;
}

HRESULT answerModule(IGenericEditorPluginInterface* addOn, IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = addOn;
    return addOn ? kS_OK : kE_FAIL;
}

} // namespace NSOverviewWindow
