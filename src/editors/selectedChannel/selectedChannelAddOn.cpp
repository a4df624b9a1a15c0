/*
 * Presents the Selected Channel window to the plug-in host as two views told apart by sub-id.
 * GP_inforamtion describes a view for the menu and GP_create builds its window and wires the
 * library buttons; both refuse an unknown sub-id before they allocate anything. GP_extension takes
 * such a window back and answers with its editor interface. registerInternal stores a factory, so
 * the add-on object is made when that factory runs and not at registration.
 */
#include "selectedChannelAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "TGP_Information.h"
#include "libHelper_setProp.h"
#include "selectedChannelIEditorExtensions.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr std::uint16_t kSelectedChannelGroup = 300;
constexpr std::uint16_t kMainViewOrder = 400;
constexpr std::uint16_t kAdditionalViewOrder = 401;

bool selectedChannelSubId(int subId) {
    return subId == selectedChannelAddOn::kMainView || subId == selectedChannelAddOn::kAdditionalView;
}

// Writes the status through the optional result pointer and passes the value on, so a caller that
// gives no pointer still gets its answer and each return stays one statement.
template <class T> T* selectedChannelAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid selectedChannelAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("selectedChannelAddOn");
    return id;
}

selectedChannelAddOn::selectedChannelAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT selectedChannelAddOn::Init_selectedChannelAddOn() {
    return kS_OK;
}

int selectedChannelAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return 2;
}

// The caller gets a newly made description. Sub-id 1 alone carries a shortcut, the control name
// and the single-window flag; sub-id 2 sorts directly after it, 401 against 400 in the same menu
// group.
TGP_Information* selectedChannelAddOn::GP_inforamtion(int subId, int* result) {
    if (!selectedChannelSubId(subId))
        return selectedChannelAnswer<TGP_Information>(nullptr, result, false);
    const QString title = QCoreApplication::translate("selectedChannelAddOn", "Selected Channel");
    const QString path =
        subId == kMainView
            ? QCoreApplication::translate("selectedChannelAddOn", "&Windows[/]Selected Channel[/]Main View")
            : QCoreApplication::translate("selectedChannelAddOn",
                                          "&Windows[/]Selected Channel[/]Additional View");
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    info->menuGroup = kSelectedChannelGroup;
    if (subId == kMainView) {
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+3"));
        info->menuOrder = kMainViewOrder;
        info->flags = TGP_Information::kSingleWindow | TGP_Information::kCreatedDisabled;
        info->setControlName("SEL_CH__");
        info->controlIndex = 0;
        info->controlExtra = 0;
    } else {
        info->menuOrder = kAdditionalViewOrder;
        info->flags = TGP_Information::kSeparatorBefore;
    }
    return selectedChannelAnswer(info, result, true);
}

QWidget* selectedChannelAddOn::GP_create(int subId, int* result) {
    // Another sub-id is refused rather than answered with success and no window.
    if (!selectedChannelSubId(subId))
        return selectedChannelAnswer<QWidget>(nullptr, result, false);
    // The first argument is what makes the view a locked one: sub-id 2 passes true. With
    // WA_DeleteOnClose Qt destroys the window when it closes, so a pointer kept elsewhere does not
    // outlive that.
    auto* window = new selectedChannelIEditorExtensions(subId == kAdditionalView, this, nullptr, nullptr,
                                                        Qt::WA_DeleteOnClose);
    IClientServices* services = clientServices();
    auto* channelLibrary = NSLibraryCommon::libHelper::createAndConnect(
        window, services, window->csLibraryButton, NSLibraryCommon::libHelper::kInputCH);
    const QString dynamicsPage = QStringLiteral("page_Dynamics/Library list window");
    const QString dynamicsId = QStringLiteral("dynamicsId");
    // The two dynamics buttons share page and id and differ in the last argument, 0 for the gate
    // and 1 for the compressor, the same numbers recallDynamicsLibrary receives as extId.
    libHelper_setProp::createAndConnect(window, services, window->gateLibraryButton,
                                        NSLibraryCommon::libHelper::kDynamics, dynamicsPage, dynamicsId, 0);
    libHelper_setProp::createAndConnect(window, services, window->compLibraryButton,
                                        NSLibraryCommon::libHelper::kDynamics, dynamicsPage, dynamicsId, 1);
    auto* eqLibrary = NSLibraryCommon::libHelper::createAndConnect(window, services, window->eqLibraryButton,
                                                                   NSLibraryCommon::libHelper::kInputEQ);
    window->setChLibHelper(channelLibrary);
    window->setEqLibHelper(eqLibrary);
    return selectedChannelAnswer<QWidget>(window, result, true);
}

// A widget of another class, or a null one, makes the cast yield null, and extensionAnswer
// receives that null.
IEditorExtensions* selectedChannelAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<selectedChannelIEditorExtensions*>(editor), result);
}

void selectedChannelAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("selectedChannelAddOn"), [] {
        auto* addOn = new selectedChannelAddOn;
        addOn->Init_selectedChannelAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
