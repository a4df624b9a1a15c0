/*
 * Offers the pages of the patch editor window as separate entries, one for each sub-id from 1. The
 * entries share one window type: GP_create opens it on the entry's page, and GP_selectSubId turns
 * a window already open to another page. Sub-ids count from 1 and pages from 0, so each step
 * between them subtracts 1. A sub-id out of range is refused before it is used.
 */
#include "PatchAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "PatchIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr std::uint16_t kPatchMenuGroup = 300;
constexpr std::uint16_t kPatchMenuOrderBase = 600;
const char* const kPatchControlName = "PTCHEDIT";
const char* const kPatchShortcut = "Ctrl+5";

// The page names of the entries, by sub-id from 1.
const char* const kPageNames[PatchAddOn::kEditorCount] = {
    QT_TRANSLATE_NOOP("PatchAddOn", "Input Patch"),
    QT_TRANSLATE_NOOP("PatchAddOn", "Output Patch"),
    QT_TRANSLATE_NOOP("PatchAddOn", "Input Insert Patch"),
    QT_TRANSLATE_NOOP("PatchAddOn", "Output Insert Patch"),
    QT_TRANSLATE_NOOP("PatchAddOn", "Direct Out Patch"),
    QT_TRANSLATE_NOOP("PatchAddOn", "Patch List"),
};

// Guards the index into kPageNames as well: sub-id 0 would read before the array.
bool validSubId(int subId) {
    return subId >= 1 && subId <= PatchAddOn::kEditorCount;
}

template <class T> T* patchEditorAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid PatchAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("PatchAddOn");
    return id;
}

PatchAddOn::PatchAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT PatchAddOn::Init_PatchAddOn() {
    return kS_OK;
}

int PatchAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

// Sub-id 3 is named Input Insert Patch, gets menu order 603 and control index 2.
TGP_Information* PatchAddOn::GP_inforamtion(int subId, int* result) {
    if (!validSubId(subId))
        return patchEditorAnswer<TGP_Information>(nullptr, result, false);
    const QString page = QCoreApplication::translate("PatchAddOn", kPageNames[subId - 1]);
    const QString title = QCoreApplication::translate("PatchAddOn", "Patch Editor -%1").arg(page);
    // The lone %2 is filled by a single arg call, since arg replaces the lowest-numbered marker
    // present.
    const QString path = QCoreApplication::translate("PatchAddOn", "&Windows[/]Patch Editor[/]%2").arg(page);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    if (subId == 1)
        info->shortcut = new QKeySequence(QString::fromLatin1(kPatchShortcut));
    info->menuGroup = kPatchMenuGroup;
    info->menuOrder = static_cast<std::uint16_t>(kPatchMenuOrderBase + subId);
    // An open Patch Editor is brought forward and shows the entry's tab.
    info->flags = TGP_Information::kSingleWindow;
    info->setControlName(kPatchControlName);
    info->controlExtra = static_cast<std::uint16_t>(subId - 1);
    info->controlIndex = subId - 1;
    // The same number for every entry, as they all stand for one window.
    info->instanceSubId = kWindowNumber;
    return patchEditorAnswer(info, result, true);
}

QWidget* PatchAddOn::GP_create(int subId, int* result) {
    if (!validSubId(subId))
        return patchEditorAnswer<QWidget>(nullptr, result, false);
    auto* window = new PatchIEditorExtensions(this, clientServices(), nullptr, nullptr, Qt::WA_DeleteOnClose);
    // The page is chosen before the window is handed over, so it first appears on the right tab.
    window->showPage(subId - 1);
    return patchEditorAnswer<QWidget>(window, result, true);
}

// The cast is to this add-on's own window class, so another editor yields null even if it has the
// same interface.
IEditorExtensions* PatchAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<PatchIEditorExtensions*>(editor), result);
}

// Works on an existing window and creates none; a null or foreign editor, or a bad sub-id, fails
// and changes nothing.
HRESULT PatchAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<PatchIEditorExtensions*>(editor);
    if (!window || !validSubId(subId))
        return kE_FAIL;
    window->showPage(subId - 1);
    return kS_OK;
}

void PatchAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("PatchAddOn"), [] {
        auto* addOn = new PatchAddOn;
        addOn->Init_PatchAddOn();
        // The cast fixes the factory's return type to the interface instead of the concrete class.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
