/*
 * Describes, creates and addresses the Rack Module windows by sub-id. GP_inforamtion supplies the
 * title and menu data, GP_create builds the window, and GP_selectSubId afterwards gives a locked
 * window its rack. GP_initialize has to deliver both interfaces before a locked window or a menu
 * helper can be made. The helpers in m_helpers live from one menu build to the next, or until the
 * menus or the add-on go.
 */
#include "RackModuleAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "CValueRangeProxy.h"
#include "IClientServices.h"
#include "MainThread.h"
#include "RackModuleEditorExtensions.h"
#include "RackModuleMenuHelper.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

constexpr int kRmSubIdMask = 0x3FFF;
constexpr int kRmHighSubIds = 0x4000;
constexpr std::uint16_t kRmMenuGroup = 300;
constexpr std::uint16_t kRmMenuOrderBase = 700;
constexpr std::uint16_t kRmUnlistedKey = 2900;

// The result pointer is optional. Callers passing nullptr must name T, as it cannot be deduced
// from that.
template <class T> T* rmAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid RackModuleAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("RackModuleAddOn");
    return id;
}

RackModuleAddOn::RackModuleAddOn(IUnknown* outer) : CAddOnBase(outer) {}

RackModuleAddOn::~RackModuleAddOn() = default;

HRESULT RackModuleAddOn::Init_RackModuleAddOn() {
    // The base version is called by name, since this class's own would answer failure for null
    // client services.
    CAddOnBase::GP_initialize(nullptr, nullptr);
    return kS_OK;
}

HRESULT RackModuleAddOn::GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) {
    CAddOnBase::GP_initialize(memAPI, clientServices);
    return clientServices ? kS_OK : kE_FAIL;
}

HRESULT RackModuleAddOn::GP_terminate() {
    m_helpers.clear();
    return kS_OK;
}

// When the menu or an interface is not available the event still succeeds, just without a helper.
// The order of the tests matters: client services are checked before they are asked for the menu.
HRESULT RackModuleAddOn::GP_uiEvent(std::uint32_t event) {
    if (event == 1) {
        m_helpers.clear();
        return kS_OK;
    }
    if (event != 0)
        return kS_OK;
    // A rebuilt menu gets a new helper; the old ones go with their (old) menus' connections.
    m_helpers.clear();
    QMenu* menu = nullptr;
    if (!NS_Utilities::mainThreadRunning() || !clientServices() ||
        clientServices()->CS_menuObject(QCoreApplication::translate("RackModuleAddOn", "Rack"), &menu) != 0 ||
        !menu || !memAPI())
        return kS_OK;
    auto helper = std::make_unique<RackModuleMenuHelper>(memAPI(), menu);
    QObject::connect(menu, &QMenu::aboutToShow, helper.get(), &RackModuleMenuHelper::rackmoduleMenuActivated);
    // Run once now, so the entries are already current before the menu is first opened.
    helper->rackmoduleMenuActivated();
    m_helpers.push_back(std::move(helper));
    return kS_OK;
}

int RackModuleAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    // The highest sub-id doubles as the count: eight locked windows and the following one.
    return kFollowingSubId;
}

// Only the low 14 bits choose the window, but the high form is accepted for the following window
// alone: 0x4009 is answered as 9, 0x4003 is refused.
TGP_Information* RackModuleAddOn::GP_inforamtion(int subId, int* result) {
    const int c = subId & kRmSubIdMask;
    if (c < 1 || c > kFollowingSubId || (c <= kLockedWindows && subId >= kRmHighSubIds))
        return rmAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("RackModuleAddOn", "Rack Module - %1").arg(c);
    // The following window gets no menu path, unlike the locked ones.
    if (c == kFollowingSubId) {
        TGP_Information* info = newGPInformation(classId(), &title);
        info->menuGroup = kRmUnlistedKey;
        info->menuOrder = kRmUnlistedKey;
        info->flags = TGP_Information::kSingleWindow;
        return rmAnswer(info, result, true);
    }
    // The entry's text is rewritten by the menu helper before the menu is shown.
    const QString path =
        QCoreApplication::translate("RackModuleAddOn", "&Windows[/]Rack[/]%1 - Venn Orrick").arg(c);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->menuGroup = kRmMenuGroup;
    // For sub-id 3 the order is 703, the control index 3 and the zero-based controlExtra 2.
    info->menuOrder = static_cast<std::uint16_t>(kRmMenuOrderBase + c);
    // Only the first entry carries a separator, which sets the rack entries off as a block.
    info->flags = c == 1 ? TGP_Information::kSingleWindow | TGP_Information::kSeparatorBefore
                         : TGP_Information::kSingleWindow;
    info->setControlName("RACKEDIT");
    info->controlIndex = c;
    info->controlExtra = static_cast<std::uint16_t>(c - 1);
    info->actionData = c;
    return rmAnswer(info, result, true);
}

TGP_Information* RackModuleAddOn::GP_menuInformation(int subId, int* result) {
    return GP_inforamtion(subId, result);
}

QWidget* RackModuleAddOn::GP_create(int subId, int* result) {
    const int c = subId & kRmSubIdMask;
    if (c < 1 || c > kFollowingSubId)
        return rmAnswer<QWidget>(nullptr, result, false);
    // A locked window needs both interfaces from the start; the following window can be made
    // without them.
    const bool locked = c != kFollowingSubId;
    if (locked && (!memAPI() || !clientServices()))
        return rmAnswer<QWidget>(nullptr, result, false);
    // The window has no parent and deletes itself on closing, so a holder of the pointer must not
    // use it after that.
    auto* window = new RackModuleEditorExtensions(locked, this, nullptr, nullptr, Qt::WA_DeleteOnClose);
    return rmAnswer<QWidget>(window, result, true);
}

IEditorExtensions* RackModuleAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<RackModuleEditorExtensions*>(editor), result);
}

// The sub-id is taken unmasked, so 9 and the high forms fail.
HRESULT RackModuleAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<RackModuleEditorExtensions*>(editor);
    if (!window || subId < 1 || subId > kLockedWindows)
        return kE_FAIL;
    // Set before the selector moves, because the update that follows opens the embedded editor
    // under this sub-id. Without a selector yet, only the sub-id is kept.
    window->setSubId(subId);
    if (window->rackSelector())
        window->rackSelector()->setValue(subId - 1);
    return kS_OK;
}

// Each call of the factory makes a new add-on with both interfaces still null, to be supplied
// later through GP_initialize.
void RackModuleAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("RackModuleAddOn"), [] {
        auto* addOn = new RackModuleAddOn;
        addOn->Init_RackModuleAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
