/*
 * Offers eight menu entries numbered from 1 and performs the chosen one. GP_inforamtion turns the
 * table row of a number into the entry's description, and GP_create later gets the same number and
 * acts on it, so the table's order, SubId and the command numbers of SaveLoadHelper have to agree.
 * New, Open, Save and Save As go to a helper object that runs after this code has returned; Help,
 * Undo and Redo run at once. Describing View, Undo or Redo also connects the menu concerned to an
 * object that is made on first need and owned here.
 */
#include "SaveLoadAddOn.h"

#include "AddOnArchiver.h"
#include "ComTypes.h"
#include "EditMenuState.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "SaveLoadHelper.h"
#include "SaveLoadQObject.h"
#include "TDocuSaveLoad.h"
#include "TGP_Information.h"

#include <QKeySequence>
#include <QMenu>

const QUuid SaveLoadAddOn::guid(QStringLiteral("{9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF}"));

namespace {

struct Entry {
    const char* path;
    const char* keys; // null: no key sequence
    std::uint16_t group;
    std::uint16_t order;
};

// Row n describes sub-id n + 1: Undo is row 5 and sub-id 6. A row put in between shifts the ids
// after it, and SubId must follow.
const Entry kEntryTable[SaveLoadAddOn::kEntries] = {
    {"&File[/]New Session", "Ctrl+N", 100, 100},
    {"&File[/]Open Session...", "Ctrl+O", 100, 200},
    {"&File[/]Save Session...", "Ctrl+S", 100, 300},
    {"&File[/]Save Session As...", nullptr, 100, 400},
    {"&Help[/]Help", "F1", 600, 100},
    {"&Edit[/]Undo", "Ctrl+Z", 200, 100},
    {"&Edit[/]Redo", "Ctrl+Y", 200, 200},
    {"&View[/]N/A", nullptr, 500, 100},
};

enum SubId { kLastDocumentCommand = 4, kHelp = 5, kUndo = 6, kRedo = 7, kView = 8 };

// Lets a caller pass no result pointer, and returns the value so that a result and its code leave
// in one statement.
template <class T> T* answer(T* value, int* result, HRESULT code) {
    if (result)
        *result = code;
    return value;
}
} // namespace

const QString& SaveLoadAddOn::helpName() {
    static const QString name = QStringLiteral("DW_K9RX_V3");
    return name;
}

SaveLoadAddOn::SaveLoadAddOn() = default;
SaveLoadAddOn::~SaveLoadAddOn() = default;

// Destroying the two objects also ends their menu connections; the next description of View, Undo
// or Redo makes them anew.
HRESULT SaveLoadAddOn::Init_SaveLoadAddOn() {
    m_view.reset();
    m_edit.reset();
    return 0;
}

void SaveLoadAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SaveLoadAddOn"), [] {
        auto* addOn = new SaveLoadAddOn;
        addOn->Init_SaveLoadAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}

int SaveLoadAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return kEntries;
}

TGP_Information* SaveLoadAddOn::GP_inforamtion(int subId, int* result) {
    // Ids start at 1, so 0 and 9 both fail here, before the table is read.
    if (subId < 1 || subId > kEntries)
        return answer<TGP_Information>(nullptr, result, kE_FAIL);
    const Entry& entry = kEntryTable[subId - 1];
    const QString title = subId == kHelp ? QStringLiteral("Help") : QStringLiteral("SaveLoad Actions");
    const QString path = QString::fromLatin1(entry.path);
    TGP_Information* info = newGPInformation(guid, &title, &path);
    if (entry.keys)
        info->shortcut = new QKeySequence(QString::fromLatin1(entry.keys), QKeySequence::NativeText);
    info->menuGroup = entry.group;
    info->menuOrder = entry.order;
    info->flags = TGP_Information::kSingleWindow | TGP_Information::kNoMemoryLock;
    // A description asked for again repeats the wiring, which gives a menu that was not found the
    // first time another chance.
    if (subId == kView)
        wireViewMenu();
    else if (subId == kUndo || subId == kRedo)
        wireEditMenu();
    return answer(info, result, 0);
}

void SaveLoadAddOn::wireEditMenu() {
    IClientServices* services = clientServices();
    // The lambda asks for the memory interface when the menu opens, so a change of interface after
    // this point is followed.
    if (!m_edit && services)
        m_edit = std::make_unique<EditMenuState>(services, [this] { return memAPI(); });
    if (m_edit)
        m_edit->wire();
}

void SaveLoadAddOn::wireViewMenu() {
    IClientServices* services = clientServices();
    if (!m_view && services)
        m_view = std::make_unique<SaveLoadQObject>(services);
    QMenu* menu = nullptr;
    if (!services || services->CS_menuObject(SaveLoadQObject::viewMenuTitle(), &menu) != 0 || !menu ||
        !m_view)
        return;
    // Described more than once (menus, saved window state): one connection is enough.
    QObject::connect(menu, &QMenu::aboutToShow, m_view.get(), &SaveLoadQObject::layerMenuAboutToShow,
                     Qt::UniqueConnection);
}

QWidget* SaveLoadAddOn::GP_create(int subId, int* result) {
    IMemAPI* api = memAPI();
    IClientServices* services = clientServices();
    // Help and the View entry need a document too: without one they end in kE_FAIL like the rest.
    auto* document = api ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()) : nullptr;
    if (!document || !services)
        return answer<QWidget>(nullptr, result, kE_FAIL);
    QWidget* main = nullptr;
    services->CS_mainWidget(&main);
    QWidget* parent = main ? main->parentWidget() : nullptr;
    HRESULT code = 0;
    // The code stays 0 here, which says that the command was started; how it ended is told by the
    // helper itself.
    if (subId >= 1 && subId <= kLastDocumentCommand)
        new SaveLoadHelper(api, services, parent, subId); // deletes itself
    else if (subId == kHelp)
        code = services->CS_showHelp(helpName());
    else if (subId == kUndo || subId == kRedo)
        code = api->MAPI_performUndoRedo(subId == kUndo);
    else if (subId != kView)
        code = kE_FAIL;
    // The window is null on success as well, so a caller can tell failure by the code alone.
    return answer<QWidget>(nullptr, result, code);
}

HRESULT SaveLoadAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}
