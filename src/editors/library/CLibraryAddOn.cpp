/*
 * Turns a 1-based sub-id into a menu description or a window, subtracting one wherever a table
 * index or tab number is needed. A window from GP_create carries the chosen tab as its start page,
 * and GP_selectSubId can move that window to another tab later. Both GP_inforamtion and GP_create
 * check the sub-id first and answer through one helper that fills the optional result code.
 * registerInternal hands AddOnArchiver a factory that constructs the add-on and runs its Init
 * step.
 */
#include "CLibraryAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "CLibraryIEditorExtensions.h"
#include "ComTypes.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr std::uint16_t kLibraryGroup = 300;
constexpr std::uint16_t kFirstLibraryOrder = 501;
constexpr int kLibraryWindowKey = 1;
const char* const kLibraryEntryNames[CLibraryAddOn::kEntries] = {
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Dynamics Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Input EQ Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Output EQ Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Effect Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "GEQ Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Input CH Library"),
    QT_TRANSLATE_NOOP("CLibraryAddOn", "Output CH Library")};

// Must hold before subId - 1 is used as an index into kLibraryEntryNames, which has kEntries
// elements.
bool librarySubId(int subId) {
    return subId >= 1 && subId <= CLibraryAddOn::kEntries;
}

// Lets a method set its result code and return its value in one statement; callers may pass a null
// result.
template <class T> T* libraryAnswer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}

} // namespace

QUuid CLibraryAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("CLibraryAddOn");
    return id;
}

CLibraryAddOn::CLibraryAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT CLibraryAddOn::Init_CLibraryAddOn() {
    return 0;
}

int CLibraryAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return kEntries;
}

TGP_Information* CLibraryAddOn::GP_inforamtion(int subId, int* result) {
    if (!librarySubId(subId))
        return libraryAnswer<TGP_Information>(nullptr, result, kE_FAIL);
    const QString title = QCoreApplication::translate("CLibraryAddOn", "Library");
    // The table holds source text that is merely marked for translation, so the lookup happens
    // here, at each call, in the same context name.
    const QString path = QStringLiteral("&Windows[/]Library[/]") +
                         QCoreApplication::translate("CLibraryAddOn", kLibraryEntryNames[subId - 1]);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    if (subId == 1)
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+4"));
    info->menuGroup = kLibraryGroup;
    // Sub-id 1 gives order 501 and sub-id 7 gives 507, so the menu keeps the order of the name
    // table.
    info->menuOrder = static_cast<std::uint16_t>(kFirstLibraryOrder + subId - 1);
    info->flags = TGP_Information::kSingleWindow;
    if (subId == 1)
        info->flags |= TGP_Information::kSeparatorBefore;
    info->setControlName("LIBRARY_");
    info->controlIndex = subId - 1;
    info->controlExtra = static_cast<std::uint16_t>(subId - 1);
    info->instanceSubId = kLibraryWindowKey;
    return libraryAnswer(info, result, 0);
}

QWidget* CLibraryAddOn::GP_create(int subId, int* result) {
    if (!librarySubId(subId))
        return libraryAnswer<QWidget>(nullptr, result, kE_FAIL);
    auto* window =
        new CLibraryIEditorExtensions(this, clientServices(), nullptr, "Library Window", subId - 1);
    // Once a close is accepted Qt deletes the window, and its destructor then gives back the
    // reference it took on this add-on.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return libraryAnswer<QWidget>(window, result, 0);
}

IEditorExtensions* CLibraryAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<CLibraryIEditorExtensions*>(editor), result);
}

// A widget of another class fails, but a sub-id out of range still returns 0 and leaves the
// current tab in front.
HRESULT CLibraryAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<CLibraryIEditorExtensions*>(editor);
    if (!window)
        return kE_FAIL;
    if (librarySubId(subId))
        window->showPage(subId - 1);
    return 0;
}

void CLibraryAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("CLibraryAddOn"), [] {
        auto* addOn = new CLibraryAddOn;
        addOn->Init_CLibraryAddOn();
        // The cast sets the lambda's deduced return type to the plug-in interface instead of the
        // concrete class.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
