/*
 * Hands the Effect Editor windows to the window server. The registered factory makes and
 * initialises the add-on, the information calls describe a sub-id, and GP_create builds the window
 * for it. Both paths mask the sub-id and check its range before they allocate, so a wrong one
 * costs nothing and answers null with kE_FAIL. Each window receives the add-on as its owner, which
 * is how the windows reach the shared page choices.
 */
#include "EFFECTAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "EFFECTIEditorExtensions.h"
#include "TGP_Information.h"
#include "libHelper.h"

#include <QCoreApplication>

namespace {

// The window server may set bits above the sub-id.
constexpr int kSubIdMask = 0x3FFF;
constexpr std::uint16_t kEffectMenuGroup = 2900;
constexpr std::uint16_t kEffectMenuOrder = 2900;

bool effectSubId(int subId) {
    return subId >= 1 && subId <= EFFECTAddOn::kFollowingSubId;
}

// Passes the answer through and reports its status in one step; callers may give a null result
// pointer.
template <class T> T* effectAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid EFFECTAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("EFFECTAddOn");
    return id;
}

EFFECTAddOn::EFFECTAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT EFFECTAddOn::Init_EFFECTAddOn() {
    // The qualified call skips this class's override, which would answer kE_FAIL for null client
    // services.
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

HRESULT EFFECTAddOn::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    // The base keeps both pointers even when the answer is kE_FAIL; a null memory interface alone
    // does not fail the call.
    CAddOnBase::GP_initialize(memAPI, clientServices);
    return clientServices ? kS_OK : kE_FAIL;
}

HRESULT EFFECTAddOn::GP_uiEvent(std::uint32_t) {
    return kE_NOTIMPL;
}

int EFFECTAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    // Sub-ids start at 1, so the highest one is also the number of windows.
    return kFollowingSubId;
}

TGP_Information* EFFECTAddOn::doGP_inforamtion(bool, int subId, int* result) {
    // Keeps the low 14 bits: 0x4003 becomes 3 and is titled as window 3.
    const int id = subId & kSubIdMask;
    if (!effectSubId(id))
        return effectAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("EFFECTAddOn", "Effect Editor - %1").arg(id);
    TGP_Information* info = newGPInformation(classId(), &title);
    info->menuGroup = kEffectMenuGroup;
    info->menuOrder = kEffectMenuOrder;
    info->flags = TGP_Information::kSingleWindow;
    return effectAnswer(info, result, true);
}

TGP_Information* EFFECTAddOn::GP_inforamtion(int subId, int* result) {
    return doGP_inforamtion(false, subId, result);
}

TGP_Information* EFFECTAddOn::GP_menuInformation(int subId, int* result) {
    return doGP_inforamtion(false, subId, result);
}

QWidget* EFFECTAddOn::GP_create(int subId, int* result) {
    const int id = subId & kSubIdMask;
    if (!effectSubId(id))
        return effectAnswer<QWidget>(nullptr, result, false);
    const bool locked = id != kFollowingSubId;
    // A locked window lives inside a container, which needs both pointers to give it a unit.
    if (locked && (!memAPI() || !clientServices()))
        return effectAnswer<QWidget>(nullptr, result, false);
    // The window has no parent and deletes itself on close, so a caller must not keep the plain
    // pointer beyond that.
    auto* window = new EFFECTIEditorExtensions(locked, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
    if (!locked)
        NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->libraryButton(),
                                                     NSLibraryCommon::libHelper::kEffect);
    return effectAnswer<QWidget>(window, result, true);
}

IEditorExtensions* EFFECTAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<EFFECTIEditorExtensions*>(editor), result);
}

HRESULT EFFECTAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<EFFECTIEditorExtensions*>(editor);
    // The limit is 8, not 9: no window can be turned into the following one here.
    if (!window || subId < 1 || subId > kLockedWindows)
        return kE_FAIL;
    window->setSubId(subId);
    return kS_OK;
}

void EFFECTAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("EFFECTAddOn"), [] {
        auto* addOn = new EFFECTAddOn;
        addOn->Init_EFFECTAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
