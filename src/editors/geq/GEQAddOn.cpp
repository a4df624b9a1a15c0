#include "GEQAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "COnOffButton.h"
#include "GEQIEditorExtensions.h"
#include "LinkingIEditorExtensions.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QCoreApplication>

namespace {

// The window server may set bits above the sub-id.
constexpr int kGeqSubIdMask = 0x3FFF;
constexpr std::uint16_t kGeqMenuGroup = 2900;
constexpr std::uint16_t kGeqMenuOrder = 2900;

template <class T> T* geqAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid GEQAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("GEQAddOn");
    return id;
}

GEQAddOn::GEQAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT GEQAddOn::Init_GEQAddOn() {
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

int GEQAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kLinkingSubId;
}

TGP_Information* GEQAddOn::GP_inforamtion(int subId, int* result) {
    const int id = subId & kGeqSubIdMask;
    if (id < 1 || id > kLinkingSubId)
        return geqAnswer<TGP_Information>(nullptr, result, false);
    const QString title = id == kLinkingSubId
                              ? QStringLiteral("GEQ LINKING")
                              : QCoreApplication::translate("GEQAddOn", "GEQ Editor - %1").arg(id);
    TGP_Information* info = newGPInformation(classId(), &title);
    info->menuGroup = kGeqMenuGroup;
    info->menuOrder = kGeqMenuOrder;
    info->flags = id == kLinkingSubId ? TGP_Information::kSingleWindow | TGP_Information::kModalDialog |
                                            TGP_Information::kReturnUnexecuted
                                      : TGP_Information::kSingleWindow;
    return geqAnswer(info, result, true);
}

TGP_Information* GEQAddOn::GP_menuInformation(int subId, int* result) {
    return GP_inforamtion(subId, result);
}

QWidget* GEQAddOn::GP_create(int subId, int* result) {
    const int id = subId & kGeqSubIdMask;
    if (id == kLinkingSubId)
        return geqAnswer<QWidget>(new LinkingIEditorExtensions(nullptr, nullptr), result, true);
    if (id < 1 || id > kFollowingSubId)
        return geqAnswer<QWidget>(nullptr, result, false);
    auto* window =
        new GEQIEditorExtensions(id != kFollowingSubId, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
    QObject::connect(window->form().link_button, &QAbstractButton::clicked, window,
                     &GEQIEditorExtensions::invokePairingDialog);
    NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->form().library,
                                                 NSLibraryCommon::libHelper::kGEQ);
    return geqAnswer<QWidget>(window, result, true);
}

IEditorExtensions* GEQAddOn::GP_extension(QWidget* editor, int* result) {
    IEditorExtensions* extensions = dynamic_cast<GEQIEditorExtensions*>(editor);
    if (!extensions)
        extensions = dynamic_cast<LinkingIEditorExtensions*>(editor);
    if (result)
        *result = extensions ? kS_OK : kE_FAIL;
    return extensions;
}

void GEQAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("GEQAddOn"), [] {
        auto* addOn = new GEQAddOn;
        addOn->Init_GEQAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
