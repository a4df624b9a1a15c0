/*
 * Offers the Group/Link window to the host as three entries, sub-ids 1 to 3, which differ in text,
 * shortcut, menu order and index. A host reads the entries through GP_editorCount and
 * GP_inforamtion, has GP_create build a window, and uses GP_selectSubId to change the page of a
 * window it already has. Sub-ids count from 1 and pages from 0, so each method checks the range
 * and then subtracts 1.
 */
#include "DcaMuteAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "DcaMuteIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

// The count follows the window's page count. A page added there needs a name in the table below
// too, or its entry would be a null pointer.
constexpr int kGroupLinkEntries = DcaMuteIEditorExtensions::kPages;
constexpr std::uint16_t kGroupLinkMenuGroup = 300;
constexpr std::uint16_t kFirstGroupLinkOrder = 901;
constexpr int kGroupLinkWindowKey = 1;
const char* const kGroupLinkEntryNames[kGroupLinkEntries] = {
    QT_TRANSLATE_NOOP("DcaMuteAddOn", "DCA Group"), QT_TRANSLATE_NOOP("DcaMuteAddOn", "Mute Group"),
    QT_TRANSLATE_NOOP("DcaMuteAddOn", "Channel Link")};

bool groupLinkSubId(int subId) {
    return subId >= 1 && subId <= kGroupLinkEntries;
}

// Fills the optional status and passes the value through, so that a method can report both in one
// return statement.
template <class T> T* groupLinkAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid DcaMuteAddOn::classId() {
    // The id is looked up on the first call and shared from then on.
    static const QUuid id = NS_AddOnClassId::classIdOf("DcaMuteAddOn");
    return id;
}

DcaMuteAddOn::DcaMuteAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT DcaMuteAddOn::Init_DcaMuteAddOn() {
    return kS_OK;
}

int DcaMuteAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kGroupLinkEntries;
}

TGP_Information* DcaMuteAddOn::GP_inforamtion(int subId, int* result) {
    if (!groupLinkSubId(subId))
        return groupLinkAnswer<TGP_Information>(nullptr, result, false);
    // The table holds untranslated text that is only marked for translation. The lookup is made on
    // each call, so sub-id 2 gives "Mute Group" in the language then installed.
    const QString entry = QCoreApplication::translate("DcaMuteAddOn", kGroupLinkEntryNames[subId - 1]);
    const QString title = QCoreApplication::translate("DcaMuteAddOn", "DCA/Mute Group -%1").arg(entry);
    // arg() fills the lowest-numbered marker, so the lone %2 takes the entry name.
    const QString path = QCoreApplication::translate("DcaMuteAddOn", "&Windows[/]Group/Link[/]%2").arg(entry);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    if (subId == 1)
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+8"));
    info->menuGroup = kGroupLinkMenuGroup;
    // Sub-ids 1 to 3 get orders 901 to 903, which keeps the entries in page order.
    info->menuOrder = static_cast<std::uint16_t>(kFirstGroupLinkOrder + subId - 1);
    info->setControlName("GR_LINK_");
    info->controlIndex = subId - 1;
    info->controlExtra = static_cast<std::uint16_t>(subId - 1);
    info->instanceSubId = kGroupLinkWindowKey;
    return groupLinkAnswer(info, result, true);
}

QWidget* DcaMuteAddOn::GP_create(int subId, int* result) {
    if (!groupLinkSubId(subId))
        return groupLinkAnswer<QWidget>(nullptr, result, false);
    // The window has no parent and deletes itself when it is closed.
    auto* window = new DcaMuteIEditorExtensions(this, clientServices(), nullptr, "DCAMuteGroupAssign",
                                                Qt::WA_DeleteOnClose);
    window->showPage(subId - 1);
    return groupLinkAnswer<QWidget>(window, result, true);
}

IEditorExtensions* DcaMuteAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<DcaMuteIEditorExtensions*>(editor), result);
}

HRESULT DcaMuteAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<DcaMuteIEditorExtensions*>(editor);
    if (!window)
        return kE_FAIL;
    // A page the window does not have is not asked for: -1 would switch to the first page at once.
    if (groupLinkSubId(subId))
        window->showPage(subId - 1);
    // A sub-id out of range still answers kS_OK and leaves the page in front as it was.
    return kS_OK;
}

void DcaMuteAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("DcaMuteAddOn"), [] {
        auto* addOn = new DcaMuteAddOn;
        addOn->Init_DcaMuteAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
