/*
 * Offers the channel link page to its host as an add-on with one editor, sub-id 1. The registered
 * factory builds the add-on, GP_inforamtion and GP_create answer with the description and a new
 * page, and GP_extension casts a widget back to the editor class to reach its extension interface.
 */
#include "ChannelLinkAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "ChannelLinkIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

// Passes value through unchanged and reports ok beside it. A caller may give a null result
// pointer, and then only the returned pointer tells success from failure.
template <class T> T* linkAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid ChannelLinkAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("ChannelLinkAddOn");
    return id;
}

ChannelLinkAddOn::ChannelLinkAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT ChannelLinkAddOn::Init_ChannelLinkAddOn() {
    return kS_OK;
}

int ChannelLinkAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* ChannelLinkAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != 1)
        return linkAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("ChannelLinkAddOn", "Channel Link");
    return linkAnswer(newGPInformation(classId(), &title), result, true);
}

QWidget* ChannelLinkAddOn::GP_create(int subId, int* result) {
    if (subId != 1)
        return linkAnswer<QWidget>(nullptr, result, false);
    // The page is made without a parent and with WA_DeleteOnClose, so closing it as a window
    // destroys it.
    return linkAnswer<QWidget>(
        new ChannelLinkIEditorExtensions(this, nullptr, "ChannelLink", Qt::WA_DeleteOnClose), result, true);
}

IEditorExtensions* ChannelLinkAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<ChannelLinkIEditorExtensions*>(editor), result);
}

void ChannelLinkAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("ChannelLinkAddOn"), [] {
        auto* addOn = new ChannelLinkAddOn;
        addOn->Init_ChannelLinkAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
