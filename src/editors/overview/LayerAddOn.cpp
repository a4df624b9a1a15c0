/*
 * Offers the three channel windows to the host and keeps the menu entry of the third in step with
 * the console model. The host gets a description or a window by sub-id, and both calls refuse one
 * outside 1 to 3. Menu events arrive in GP_uiEvent(), which ties a LayerMenuHelper to the Overview
 * menu and drops it when the menus go. The watcher list is the state those events share.
 */
#include "LayerAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "LayerIEditorExtensions.h"
#include "LayerMenuHelper.h"
#include "MainThread.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace {

constexpr std::uint16_t kOverviewGroup = 300;
constexpr std::uint16_t kDefaultOnOpen = TGP_Information::kDefaultEditor;
constexpr std::uint16_t kOverviewFlags = TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled;
const char* const kControlName = "OVERVIEW";

enum UiEvent : std::uint32_t { kMenusBuilt = 0, kMenusGone = 1, kWindowsRestored = 2 };

// Passes the value through and writes the matching result code, so that each exit is one
// statement. The caller may leave result null.
template <class T> T* answerLayer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid LayerAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("LayerAddOn");
    return id;
}

QString LayerAddOn::titleOf(int subId) {
    switch (subId) {
    case 1:
        return QStringLiteral("CH 1-16");
    case 2:
        return QStringLiteral("CH17-32");
    case 3:
        return QStringLiteral("CH33-48");
    default:
        return QString();
    }
}

LayerAddOn::LayerAddOn(IUnknown* outer) : CAddOnBase(outer) {}

// A watcher whose menu has already died reads as null through its QPointer, and deleting null does
// nothing.
void LayerAddOn::forgetWatchers() {
    // A watcher belongs to its menu; one the add-on forgets has no further use.
    for (const QPointer<LayerMenuHelper>& watcher : m_watchers)
        delete watcher.data();
    m_watchers.clear();
}

LayerAddOn::~LayerAddOn() {
    forgetWatchers();
}

HRESULT LayerAddOn::Init_LayerAddOn() {
    forgetWatchers();
    return kS_OK;
}

HRESULT LayerAddOn::GP_uiEvent(std::uint32_t event) {
    switch (event) {
    case kMenusBuilt: {
        // The old watcher goes before the checks below, so it is gone even when they stop the case
        // early. The list therefore holds one watcher at most.
        forgetWatchers();
        if (!NS_Utilities::mainThreadRunning() || !clientServices() || !memAPI())
            break;
        QMenu* menu = nullptr;
        if (clientServices()->CS_menuObject(QStringLiteral("Overview"), &menu) != kS_OK || !menu)
            break;
        auto* helper = new LayerMenuHelper(memAPI(), menu, clientServices());
        QObject::connect(menu, SIGNAL(aboutToShow()), helper, SLOT(layerMenuActivated()));
        // Sets the entry once right away, as aboutToShow() has not fired yet for this menu.
        helper->layerMenuActivated();
        m_watchers.emplace_back(helper);
        break;
    }
    case kMenusGone:
        forgetWatchers();
        break;
    // The watcher may have died with its menu, which leaves a null entry in the list, so both the
    // list and the entry are checked.
    case kWindowsRestored:
        if (!m_watchers.empty() && m_watchers.back())
            m_watchers.back()->layerMenuActivated();
        break;
    default:
        break;
    }
    return kS_OK;
}

int LayerAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

TGP_Information* LayerAddOn::GP_inforamtion(int subId, int* result) {
    if (subId < 1 || subId > kEditorCount)
        return answerLayer<TGP_Information>(nullptr, result, false);
    const QString title = titleOf(subId);
    const QString path = QStringLiteral("&Windows[/]Overview[/]%1").arg(title);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->shortcut = new QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(subId));
    info->menuGroup = kOverviewGroup;
    info->menuOrder = std::uint16_t(kOverviewGroup + subId);
    info->flags = std::uint16_t(kOverviewFlags | (subId == 1 ? kDefaultOnOpen : 0));
    info->setControlName(kControlName);
    info->controlExtra = std::uint16_t(subId - 1);
    info->controlIndex = subId - 1;
    // Sub-id 3 gets 303 here, the value by which LayerMenuHelper finds the entry to hide; the two
    // must change together.
    info->actionData = kOverviewGroup + subId;
    return answerLayer(info, result, true);
}

QWidget* LayerAddOn::GP_create(int subId, int* result) {
    if (!memAPI() || subId < 1 || subId > kEditorCount)
        return answerLayer<QWidget>(nullptr, result, false);
    IMemAPIxtnd* extended = memAPI()->MAPI_xtndInterface(nullptr);
    // The last window is refused only if the console's own interface is there and denies 48
    // channels. If the model is unknown the window opens, by the same rule that keeps its menu
    // entry visible.
    if (subId == kEditorCount && extended && !extended->MAPI_is48Model(nullptr))
        return answerLayer<QWidget>(nullptr, result, false);
    // The last argument is the window's first channel, counted from 1: sub-id 2 gives 16 * 2 - 15
    // = 17.
    auto* window =
        new LayerIEditorExtensions(this, nullptr, nullptr, Qt::WA_DeleteOnClose, kStripsPerWindow,
                                   titleOf(subId), kStripsPerWindow * subId - (kStripsPerWindow - 1));
    return answerLayer<QWidget>(window, result, true);
}

void LayerAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("LayerAddOn"), [] {
        auto* addOn = new LayerAddOn;
        addOn->Init_LayerAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
