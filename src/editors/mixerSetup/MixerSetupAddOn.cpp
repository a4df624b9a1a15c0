#include "MixerSetupAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "IClientServices.h"
#include "MixerSetupIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>

namespace {

template <class T> T* mixerSetupAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid MixerSetupAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MixerSetupAddOn");
    return id;
}

MixerSetupAddOn::MixerSetupAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MixerSetupAddOn::Init_MixerSetupAddOn() {
    return kS_OK;
}

int MixerSetupAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 1;
}

TGP_Information* MixerSetupAddOn::GP_inforamtion(int subId, int* result) {
    if (subId != kDialog)
        return mixerSetupAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("MixerSetupAddOn", "Mixer Setup");
    const QString path = QCoreApplication::translate("MixerSetupAddOn", "&File[/]Mixer Setup...");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->menuGroup = kMenuGroup;
    info->menuOrder = kMenuOrder;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kModalDialog;
    return mixerSetupAnswer(info, result, true);
}

QWidget* MixerSetupAddOn::GP_create(int subId, int* result) {
    if (subId != kDialog)
        return mixerSetupAnswer<QWidget>(nullptr, result, false);
    QWidget* parent = nullptr;
    QWidget* main = nullptr;
    if (IClientServices* services = clientServices())
        if (services->CS_mainWidget(&main) == kS_OK && main)
            parent = main->parentWidget();
    auto* dialog = new MixerSetupIEditorExtensions(parent, Qt::WindowFlags(kWindowFlags));
    return mixerSetupAnswer<QWidget>(dialog, result, true);
}

IEditorExtensions* MixerSetupAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<IEditorExtensions*>(editor), result);
}

void MixerSetupAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MixerSetupAddOn"), [] {
        auto* addOn = new MixerSetupAddOn;
        addOn->Init_MixerSetupAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
