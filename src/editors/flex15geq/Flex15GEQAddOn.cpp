#include "Flex15GEQAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "COnOffButton.h"
#include "Flex15GEQIEditorExtensions.h"
#include "Flex15GEQLinkingIEditorExtensions.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QCoreApplication>

namespace {

// The window server may set bits above the sub-id.
constexpr int kF15SubIdMask = 0x3FFF;
constexpr std::uint16_t kF15MenuGroup = 2900;
constexpr std::uint16_t kF15MenuOrder = 2900;

template <class T> T* f15Answer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid Flex15GEQAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("Flex15GEQAddOn");
    return id;
}

Flex15GEQAddOn::Flex15GEQAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT Flex15GEQAddOn::Init_Flex15GEQAddOn() {
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

int Flex15GEQAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kLinkingSubId;
}

TGP_Information* Flex15GEQAddOn::GP_inforamtion(int subId, int* result) {
    const int id = subId & kF15SubIdMask;
    if (id < 1 || id > kLinkingSubId)
        return f15Answer<TGP_Information>(nullptr, result, false);
    const QString title = id == kLinkingSubId
                              ? QStringLiteral("GEQ LINKING")
                              : QCoreApplication::translate("Flex15GEQAddOn", "GEQ Editor - %1").arg(id);
    TGP_Information* info = newGPInformation(classId(), &title);
    info->menuGroup = kF15MenuGroup;
    info->menuOrder = kF15MenuOrder;
    info->flags = id == kLinkingSubId ? TGP_Information::kSingleWindow | TGP_Information::kModalDialog |
                                            TGP_Information::kReturnUnexecuted
                                      : TGP_Information::kSingleWindow;
    return f15Answer(info, result, true);
}

TGP_Information* Flex15GEQAddOn::GP_menuInformation(int subId, int* result) {
    return GP_inforamtion(subId, result);
}

QWidget* Flex15GEQAddOn::GP_create(int subId, int* result) {
    const int id = subId & kF15SubIdMask;
    if (id == kLinkingSubId)
        return f15Answer<QWidget>(new Flex15GEQLinkingIEditorExtensions(nullptr, nullptr), result, true);
    if (id < 1 || id > kFollowingSubId)
        return f15Answer<QWidget>(nullptr, result, false);
    auto* window =
        new Flex15GEQIEditorExtensions(id != kFollowingSubId, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
    QObject::connect(window->linkButton(), &QAbstractButton::clicked, window,
                     &Flex15GEQIEditorExtensions::invokePairingDialog);
    NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->libraryButton(),
                                                 NSLibraryCommon::libHelper::kGEQ);
    return f15Answer<QWidget>(window, result, true);
}

IEditorExtensions* Flex15GEQAddOn::GP_extension(QWidget* editor, int* result) {
    IEditorExtensions* extensions = dynamic_cast<Flex15GEQIEditorExtensions*>(editor);
    if (!extensions)
        extensions = dynamic_cast<Flex15GEQLinkingIEditorExtensions*>(editor);
    if (result)
        *result = extensions ? kS_OK : kE_FAIL;
    return extensions;
}

void Flex15GEQAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("Flex15GEQAddOn"), [] {
        auto* addOn = new Flex15GEQAddOn;
        addOn->Init_Flex15GEQAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
