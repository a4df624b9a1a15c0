/*
 * Keeps the editor windows of the workspace: builds the menus, opens, reuses, places and closes
 * editors, and leaves saving and loading of the layout to CWindowStateKeeper. Opening runs through
 * editor_helper, which reads the add-on's description, finds or creates the window and enters it
 * in m_openEditors under a key of sub-id and class identifier. eventFilter and the destroyed
 * handler keep that table, the remembered geometry and the memory lock in step with closing
 * windows. Keeping windows across a load has a fixed order: CS_holdEditorsForReopening,
 * settleHeldEditors, the reopening, then dropHeldEditors for what is left.
 */
#include "CUserInterfaceServer.h"

#include "AddOnArchiver.h"
#include "CAppServer.h"
#include "CLayerHandler.h"
#include "CWindowStateKeeper.h"
#include "CompIMPInitialise.h"
#include "EditorMdiArea.h"
#include "EditorMdiSubWindow.h"
#include "IEditorExtensions.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "K9Version.h"
#include "PlatformUi.h"
#include "TGP_Information.h"
#include "TModalDialogObserver.h"
#include "Utilities.h"
#include "WidgetBinder.h"
#include "layerBase.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

constexpr std::int32_t kOk = 0;

// Sub-ids beyond 14 bits carry flags of the requester.
constexpr std::uint32_t kSubIdMask = 0x3FFF;

// Action data of the "&Windows" entries.
constexpr int kCloseData = 82;
constexpr int kCloseAllData = 81;
constexpr int kTileData = 84;
constexpr int kCascadeData = 83;

// Creation with a font at this size, enlarged afterwards like every form's font.
constexpr int kEditorFontPoints = 8;

// A description asked with the operation that the request calls for; released by its creator.
TGP_Information* describe(IGenericEditorPluginInterface* addOn, int subId, bool forReopening) {
    if (!addOn)
        return nullptr;
    // Either call may give null, which the callers take as "no such editor" and skip.
    return forReopening ? addOn->GP_menuInformation(subId, nullptr) : addOn->GP_inforamtion(subId, nullptr);
}

// The console variant the windows' layout follows; -1 when the memory interface does not tell.
int consoleVariant(IMemAPI* api) {
    IMemAPIxtnd* extended = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    // Model type and the 48 flag share one number, so both must agree for two variants to be
    // equal: type 3 gives 6, or 7 for a 48 model.
    return extended ? extended->MAPI_getModelType(nullptr) * 2 + (extended->MAPI_is48Model(nullptr) ? 1 : 0)
                    : -1;
}

} // namespace

QString CUserInterfaceServer::manualPath() {
    // cleanPath folds the "..": a program folder /opt/app/bin gives /opt/app/Help/index.html.
    return QDir::cleanPath(PlatformUi::current().programFolder() + QStringLiteral("/../Help/index.html"));
}

CUserInterfaceServer::CUserInterfaceServer(CompIMPInitialise* component)
    : m_component(component), m_state(std::make_unique<CWindowStateKeeper>(*this)),
      m_observer(new TModalDialogObserver(this)) {}

CUserInterfaceServer::~CUserInterfaceServer() {
    // Drops the menu records and, unless the program is closing down, deletes hidden editors while
    // the state keeper still exists.
    UI_assignContext(nullptr, nullptr);
    m_state.reset();
    delete m_stepParent;
}

IMemAPI* CUserInterfaceServer::memAPI() const {
    return m_component ? m_component->memAPI() : nullptr;
}

IPrefsQuery* CUserInterfaceServer::preferences() const {
    return m_component ? m_component->preferences() : nullptr;
}

TInputOutput_Editor* CUserInterfaceServer::inputOutput() const {
    return m_component ? m_component->inputOutput(0) : nullptr;
}

bool CUserInterfaceServer::restoring() const {
    return m_state->restoring();
}

QWidget* CUserInterfaceServer::openEditor(const QString& key) const {
    // Null both for an unknown key and for one whose window is gone: the guarded pointer empties
    // itself, and its entry may stay in the table after that.
    return qobject_cast<QWidget*>(m_openEditors.value(key).data());
}

QList<QAction*> CUserInterfaceServer::windowsActions() const {
    QList<QAction*> actions;
    for (QAction* action : m_actions)
        if (action)
            actions.append(action);
    return actions;
}

// User input stays queued, so no click or key press starts another action in the middle of the one
// under way. Callers must still expect windows, and even this server, to be gone afterwards.
void CUserInterfaceServer::processPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- context and menus ---------------------------------------------------------------------

void CUserInterfaceServer::UI_assignContext(QMenuBar* bar, QMdiArea* workspace) {
    m_workspace = workspace;
    m_menuBar = bar;
    // The records were made for the previous workspace; UI_menuObjectFromID makes new ones on
    // demand.
    qDeleteAll(m_menus);
    m_menus.clear();
    if (!NS_Utilities::mainThreadRunning())
        return;
    IMemAPI* api = memAPI();
    // Hidden editors are left alone once the memory interface reports that the program is closing
    // down.
    if (!api || api->MAPI_closingDown(false) == 0)
        destroyHiddenWindows();
}

// The title identifies a menu and the id is a second handle to it. An existing record takes on the
// id of the latest request, so asking by title alone through UI_menuObject puts it back to -1.
CUserInterfaceServer::MenuRecord* CUserInterfaceServer::UI_menuObjectFromID(const QString& title, int id) {
    MenuRecord* record = m_menus.value(title, nullptr);
    if (!record) {
        record = new MenuRecord;
        record->menu = new QMenu(title, m_workspace.data());
        m_menus.insert(title, record);
    }
    record->id = id;
    return record;
}

CUserInterfaceServer::MenuRecord* CUserInterfaceServer::UI_menuObject(const QString& title) {
    return UI_menuObjectFromID(title, -1);
}

void CUserInterfaceServer::UI_setupDefaultMenus() {
    MenuRecord* record = UI_menuObjectFromID(tr("&Windows"), kWindowsMenuId);
    QMenu* menu = record->menu;
    // The flag keeps a record's menu from entering the bar twice; without a bar the menu is still
    // built and stays unplaced.
    if (m_menuBar && !record->placed) {
        m_menuBar->addMenu(menu);
        record->placed = true;
    }
    struct Entry {
        const char* text;
        const char* keys;
        void (CUserInterfaceServer::*slot)();
        int data;
    };
    const Entry entries[] = {
        // Ctrl+F4 as well: the frames leave their own close keys to this entry, which closes the
        // active window wherever the keyboard focus is.
        {QT_TR_NOOP("Close"), "Ctrl+W; Ctrl+F4", &CUserInterfaceServer::doCloseWindow, kCloseData},
        {QT_TR_NOOP("Close All"), "Ctrl+Alt+W", &CUserInterfaceServer::doCloseAllWindows, kCloseAllData},
        {QT_TR_NOOP("Tile"), "Ctrl+T", &CUserInterfaceServer::doTileWindows, kTileData},
        {QT_TR_NOOP("Cascade"), "Ctrl+Alt+T", &CUserInterfaceServer::doCascadeWindows, kCascadeData}};
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            menu->addSeparator();
        QAction* action = menu->addAction(tr(entries[i].text));
        // The list form splits at the semicolon: "Ctrl+W; Ctrl+F4" becomes two shortcuts, "Ctrl+T"
        // a single one.
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(entries[i].keys)));
        action->setData(entries[i].data);
        connect(action, &QAction::triggered, this, entries[i].slot);
        m_actions[i] = action;
    }
    connect(menu, &QMenu::aboutToShow, this, &CUserInterfaceServer::windowsMenuAboutToShow);
}

// Enables the four entries while at least one frame is not hidden. Disabled actions ignore their
// shortcuts as well, so editor_helper calls this after opening windows instead of waiting for the
// menu to be shown.
void CUserInterfaceServer::windowsMenuAboutToShow() {
    // Sets the id again, which a request by title alone has put back to -1.
    UI_menuObjectFromID(tr("&Windows"), kWindowsMenuId);
    bool anyShown = false;
    if (m_workspace)
        for (QMdiSubWindow* sub : m_workspace->subWindowList())
            if (!sub->isHidden())
                anyShown = true;
    for (QAction* action : m_actions)
        if (action)
            action->setEnabled(anyShown);
}

// ---- client services -----------------------------------------------------------------------

std::int32_t CUserInterfaceServer::CS_mainWidget(QWidget** workspace) {
    if (!workspace)
        return kE_FAIL;
    *workspace = m_workspace.data();
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_modulePath(IUnknown* addOn, QString& path) {
    if (!addOn || !m_component)
        return kE_FAIL;
    // The comparison is by the IUnknown base of the stored pointer, without QueryInterface: the
    // caller has to pass that same base for the add-on to be found.
    for (TAddOnDescriptor* descriptor : m_component->modules())
        if (descriptor && static_cast<IUnknown*>(descriptor->addOn) == addOn) {
            path = descriptor->folder.path();
            return kOk;
        }
    return kE_FAIL;
}

// The pointer is handed out without AddRef; the descriptor keeps its reference. When nothing
// matches, *addOn stays as the caller set it and a non-null value there counts as success, so it
// must be null on entry for the result to tell a find.
std::int32_t CUserInterfaceServer::CS_iUnk(const QUuid& clsid, IUnknown** addOn) {
    if (!addOn)
        return kE_FAIL;
    if (!m_component)
        return *addOn ? kOk : kE_FAIL;
    for (TAddOnDescriptor* descriptor : m_component->modules())
        if (descriptor && descriptor->addOn && descriptor->clsid == clsid) {
            *addOn = descriptor->addOn;
            break;
        }
    return *addOn ? kOk : kE_FAIL;
}

// Success means only that the question was valid: an editor that is not open is reported by a null
// *window. Sub-ids count from 1, so 0 and below are refused.
std::int32_t CUserInterfaceServer::CS_isEditorOpened(const QUuid& clsid, int subId, QWidget** window) {
    if (!window || subId < 1)
        return kE_FAIL;
    *window = openEditor(WindowStateRecords::key(subId, clsid));
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_reparent(QWidget* editor, QWidget* newParent, const QPoint& pos, bool) {
    if (!editor)
        return kE_FAIL;
    editor->setParent(newParent);
    editor->move(pos);
    // The sign of the stored sub-id tells where an editor stands: 5 becomes -5 under a parent
    // given here and 5 again without one. Taking the magnitude first keeps repeated calls from
    // flipping it. Editors with a negative sub-id are not held for reopening and take no lock at
    // their deletion.
    const int magnitude = std::abs(m_subIds.value(editor, 0));
    m_subIds.insert(editor, newParent ? -magnitude : magnitude);
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_openEditor(const QUuid& clsid, int subId, QWidget** window,
                                                 const QRect* rect, bool wrap) {
    if (!window || !m_component)
        return kE_FAIL;
    *window = nullptr;
    // With the workspace absent or hidden nothing is created, and the null window makes the call
    // fail.
    if (m_workspace && m_workspace->isVisible())
        m_component->createEditorByCLSID(0, wrap, clsid, subId, window, this, rect);
    return *window ? kOk : kE_FAIL;
}

// Runs a window action under the memory lock, after open popups were cancelled; if they could not
// be, the action is skipped and the lock still given back. The interface is fetched once into a
// local, so the unlocking goes to the same object and touches no member, even if the action has
// destroyed this server.
template <class Action> void CUserInterfaceServer::guardedWindowAction(Action action) {
    IMemAPI* api = memAPI();
    if (api)
        api->MAPI_lock(true);
    if (NS_Utilities::cancelPopupWidgets()) {
        CAppServer::PrepareForBusyAction();
        action();
    }
    if (api)
        api->MAPI_lock(false);
}

std::int32_t CUserInterfaceServer::CS_closeEditor(QWidget* window) {
    if (!NS_Utilities::mainThreadRunning())
        return kE_FAIL;
    // Closing windows and processing events can end in this server's own destruction, which the
    // guard makes visible.
    QPointer<CUserInterfaceServer> guard(this);
    if (window) {
        // An editor in a workspace frame closes with its frame, which then deletes itself.
        QPointer<QWidget> target(window);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            target = sub;
        guardedWindowAction([&] {
            // Tested only here, because cancelling the popups or preparing for the action may
            // already have taken the window along.
            if (target)
                target->close();
        });
        processPendingEvents();
        return kOk;
    }
    // No window given means all of them: the frames close, held windows are forgotten, and editors
    // that merely became hidden are deleted at the end.
    guardedWindowAction([&] {
        if (m_workspace)
            m_workspace->closeAllSubWindows();
    });
    // The held windows have been closed with the rest; left in the list, a later reopening could
    // take one of them for reusable.
    m_held.clear();
    processPendingEvents();
    if (guard)
        destroyHiddenWindows();
    return kOk;
}

// First step of reopening a session without rebuilding each window: open editors of the server
// stay up and are noted in m_held, the other frames close. Without a workspace or memory interface
// nothing can be held, so everything closes instead.
std::int32_t CUserInterfaceServer::CS_holdEditorsForReopening() {
    if (!NS_Utilities::mainThreadRunning())
        return kE_FAIL;
    IMemAPI* api = memAPI();
    if (!m_workspace || !api)
        return CS_closeEditor(nullptr);
    QPointer<CUserInterfaceServer> guard(this);
    guardedWindowAction([&] {
        m_held.clear();
        // The variant at the time of holding. settleHeldEditors compares it with the one after the
        // load, since a window laid out for another model cannot be reused.
        m_heldModel = consoleVariant(api);
        // The table of open editors turned round, from window to key. A widget that is not in it
        // gives an empty key, and its frame is closed.
        QHash<QObject*, QString> keys;
        for (auto it = m_openEditors.cbegin(); it != m_openEditors.cend(); ++it)
            if (it.value())
                keys.insert(it.value().data(), it.key());
        for (QMdiSubWindow* sub : m_workspace->subWindowList()) {
            QWidget* widget = sub->widget();
            const QString key = keys.value(widget);
            // Only the server's own windows that are open (a minimised one is), one per key.
            const bool open = widget && (!widget->isHidden() || sub->isMinimized()) &&
                              !widget->property(kEditorBuiltAnewOnOpen).toBool();
            // A stored sub-id above 0 leaves out widgets the server did not create (0) and those
            // moved to another parent (negative). Of two windows with the same key the first in
            // the list is held and the second closes.
            if (open && !key.isEmpty() && m_subIds.value(widget, 0) > 0 && !m_held.contains(key))
                m_held.insert(key, widget);
            else
                sub->close();
        }
    });
    processPendingEvents();
    if (guard)
        destroyHiddenWindows();
    return kOk;
}

// Sorts the held windows against the keys about to be reopened. Those not listed, or all of them
// after a change of model, are closed; the rest stay in m_held until editor_helper takes them. An
// empty key list, as dropHeldEditors passes, closes whatever is left.
void CUserInterfaceServer::settleHeldEditors(const QStringList& keys, const QSet<QString>& minimised) {
    IMemAPI* api = memAPI();
    // A variant of -1 means it was unknown when the windows were held, and does not count as the
    // same.
    const bool sameModel = api && m_heldModel >= 0 && consoleVariant(api) == m_heldModel;
    // Gathered first and closed after the loop, because closing runs other handlers, which must
    // not meet m_held half walked. The guarded pointers cover a window that goes along with an
    // earlier one.
    QList<QPointer<QWidget>> closing;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it.value() && sameModel && keys.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value()) {
            // Emptied before the window closes, so the key reads as closed at once and not only
            // when the window is finally deleted. eventFilter then finds no key for the window and
            // does not remember its geometry.
            if (openEditor(it.key()) == it.value())
                m_openEditors.insert(it.key(), QPointer<QObject>());
            closing.append(it.value());
        }
        it = m_held.erase(it);
    }
    for (const QPointer<QWidget>& window : closing)
        if (window)
            (window->parentWidget() ? window->parentWidget() : window.data())->close();
    // Reused windows keep their place in the workspace's order, new ones come after them: the
    // order is put right only when that is not already the list's. Putting it right takes every
    // reused window out of the workspace and back, the larger part of reopening a session on an X
    // server: a new window that stands normal before reused ones changes nothing a user sees (it
    // is placed and stacked as the list says) and leaves the order alone; a new minimised one
    // would put its bar out of turn.
    QHash<QObject*, QString> heldKeys;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        heldKeys.insert(it.value().data(), it.key());
    QStringList current;
    if (m_workspace)
        for (QMdiSubWindow* sub : m_workspace->subWindowList(QMdiArea::CreationOrder))
            if (heldKeys.contains(sub->widget()))
                current.append(heldKeys.value(sub->widget()));
    QStringList listed;
    bool newBefore = false;
    bool inFront = true;
    // Take the keys A, B, C with A and C held. If B is new and minimised, it sets newBefore, so C
    // makes inFront false and the windows are put in order again. If B is new but not minimised,
    // only a difference between A, C and the current order of the held windows does that. A key
    // listed twice counts once.
    for (const QString& key : keys) {
        if (m_held.contains(key) && !listed.contains(key)) {
            inFront = inFront && !newBefore;
            listed.append(key);
        } else if (minimised.contains(key)) {
            newBefore = true;
        }
    }
    m_reorderHeld = !inFront || listed != current;
}

void CUserInterfaceServer::dropHeldEditors() {
    settleHeldEditors(QStringList());
}

std::int32_t CUserInterfaceServer::CS_reopenDefaultEditors(bool fromSnapshot) {
    // What the loading itself returns is not passed on; the caller gets success either way.
    if (fromSnapshot)
        UI_loadUIState();
    else
        UI_triggerSavedUILoading(true);
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_menuObject(const QString& title, QMenu** menu) {
    if (!menu)
        return kE_FAIL;
    *menu = UI_menuObject(title)->menu;
    return *menu ? kOk : kE_FAIL;
}

std::int32_t CUserInterfaceServer::CS_menuObjectFromID(int id, QMenu** menu) {
    if (!menu)
        return kE_FAIL;
    // An id that is not found leaves *menu as the caller set it, and that value decides the
    // result, so it should be null on entry.
    for (MenuRecord* record : m_menus)
        if (record && record->id == id) {
            *menu = record->menu;
            return record->menu ? kOk : kE_FAIL;
        }
    return *menu ? kOk : kE_FAIL;
}

// Hands out the frame and not the editor inside it. No active window is a success with null.
std::int32_t CUserInterfaceServer::CS_activeWindow(QWidget** subWindow) {
    if (!subWindow)
        return kE_FAIL;
    *subWindow = m_workspace ? m_workspace->activeSubWindow() : nullptr;
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_updatePortInformation() {
    if (!m_component)
        return kE_FAIL;
    m_component->forceUpdatePortInformationForAll();
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_closeParent() {
    if (!m_workspace)
        return kE_FAIL;
    // Climbs to the object without a parent, the outermost window around the workspace, and closes
    // that one.
    QObject* top = m_workspace.data();
    while (top->parent())
        top = top->parent();
    if (auto* window = qobject_cast<QWidget*>(top))
        window->close();
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_showHelp(const QString&) {
    // The name does not select a page: the guide's start page is opened. A guide that is not there
    // is said as such, rather than handing the desktop an address that shows nothing.
    const QString path = manualPath();
    QString problem;
    if (!QFileInfo(path).isFile())
        problem =
            QStringLiteral("Failed to load \"%1\"\n\nThe user guide is not installed beside the program.\n")
                .arg(path);
    else if (!PlatformUi::current().openUrl(QUrl::fromLocalFile(path)))
        // The guide is a file any browser opens: named, so the user can open it by hand.
        problem = QStringLiteral("Failed to open a web browser.\n\nThe user guide is the file\n%1\n")
                      .arg(QDir::toNativeSeparators(path));
    if (!problem.isEmpty())
        PlatformUi::current().messageBox(QMessageBox::Warning, m_workspace.data(),
                                         QStringLiteral(K9RX_PROGRAM_TITLE), problem, QMessageBox::Ok,
                                         QMessageBox::Ok, QMessageBox::Ok);
    return kOk;
}

std::int32_t CUserInterfaceServer::CS_saveViaStream(QDataStream& stream) {
    return UI_saveLoadUIstate(false, stream);
}

std::int32_t CUserInterfaceServer::CS_loadViaStream(QDataStream& stream) {
    return UI_saveLoadUIstate(true, stream);
}

std::int32_t CUserInterfaceServer::CS_testViaStream(QDataStream& stream) {
    // The records are read and dropped: the stream's status alone gives the answer and no window
    // changes. The stream is left behind what was read, so a caller that wants to load from it has
    // to go back first.
    WindowStateRecords::read(stream);
    return stream.status() == QDataStream::Ok ? kOk : kE_FAIL;
}

CompIMPInitialise* CUserInterfaceServer::CS_compInitialize() {
    return m_component;
}

void* CUserInterfaceServer::CS_queryInterface(const QUuid& iid) {
    if (!m_component)
        return nullptr;
    // Add-ons are asked in the order of the list, and the first one to return a pointer ends the
    // search.
    for (TAddOnDescriptor* descriptor : m_component->modules())
        if (descriptor && descriptor->addOn)
            if (void* service = descriptor->addOn->GP_queryInterface(iid))
                return service;
    return nullptr;
}

std::int32_t CUserInterfaceServer::CS_executeEditor(QWidget* window) {
    // A null window and an editor without the extension interface both make the cast null, and so
    // the call fails.
    auto* editor = dynamic_cast<IEditorExtensions*>(window);
    return editor ? editor->EX_execute() : kE_FAIL;
}

// ---- window state --------------------------------------------------------------------------

std::int32_t CUserInterfaceServer::UI_saveLoadUIstate(bool load, QDataStream& stream) {
    return load ? m_state->read(stream) : m_state->write(stream);
}

void CUserInterfaceServer::UI_forgetWindowState() {
    // The keeper is replaced as a whole, with what it had gathered. The geometry that eventFilter
    // stored at closing is cleared with it, since the server keeps that itself.
    m_state = std::make_unique<CWindowStateKeeper>(*this);
    m_geometry.clear();
}

std::int32_t CUserInterfaceServer::UI_saveUIState() {
    return m_state->saveSnapshot();
}

std::int32_t CUserInterfaceServer::UI_loadUIState() {
    return m_state->loadSnapshot();
}

bool CUserInterfaceServer::UI_triggerSavedUILoading(bool force) {
    return m_state->triggerReopening(force);
}

bool CUserInterfaceServer::UI_reopenSavedEditorWindows() {
    return m_state->reopen();
}

// ---- editor windows ------------------------------------------------------------------------

QWidget* CUserInterfaceServer::stepParent(bool create) {
    // Created at the first request that asks for it, and not off the main thread, where Qt allows
    // no widgets; callers have to expect null. The destructor deletes it.
    if (!m_stepParent && create && NS_Utilities::mainThreadRunning()) {
        m_stepParent = new QWidget;
        m_stepParent->hide();
    }
    return m_stepParent;
}

void CUserInterfaceServer::editor_helper(uint id, TAddOnDescriptor* desc, uint modifierFlags) {
    editor_helper(true, id, desc, nullptr, nullptr, modifierFlags);
}

// Opens one editor, or with sub-id 0 those of the add-on that are marked as default editors. For
// each it reads the description, takes the memory lock unless the description opts out, closes
// siblings if told to, and then settles on a held window, the one already open or a new one, which
// is finally selected, shown and focused. A modal dialog is run right here and ends the call,
// unless it is to be handed back unexecuted.
void CUserInterfaceServer::editor_helper(bool wrap, std::uint32_t subId, TAddOnDescriptor* descriptor,
                                         QWidget** out, const QRect* rect, std::uint32_t modifierFlags) {
    if (out)
        *out = nullptr;
    IMemAPI* api = memAPI();
    if (!descriptor || !descriptor->addOn || !api)
        return;
    IGenericEditorPluginInterface* addOn = descriptor->addOn;
    const bool forReopening = (modifierFlags & kReopenModifier) != 0;
    int first = static_cast<int>(subId);
    int last = first;
    // Editors are numbered from 1: a count of 3 runs the loop from 1 to 3, a count of 0 not at
    // all.
    if (subId == 0) {
        first = 1;
        last = addOn->GP_editorCount(nullptr);
    }
    QPointer<CUserInterfaceServer> guard(this);
    for (int n = first; n <= last; ++n) {
        TGP_Information* info = describe(addOn, n, forReopening);
        if (!info)
            continue;
        // The description may name another object as creator. That object then releases the
        // description, creates the window and supplies its extension.
        IGenericEditorPluginInterface* creator = info->creator ? info->creator : addOn;
        // Copied out, like the identifiers further down, because info is released before the
        // window is created.
        const std::uint16_t flags = info->flags;
        if (subId == 0 && !(flags & TGP_Information::kDefaultEditor)) {
            creator->GP_releaseInformation(info);
            continue;
        }
        const bool locks = !(flags & TGP_Information::kNoMemoryLock);
        if (locks)
            api->MAPI_lock(true);
        // A sub-id given by the description wins. Otherwise the requester's flags are masked off
        // the requested one: 0x4003 becomes 3.
        const int instanceSubId = info->instanceSubId >= 1
                                      ? info->instanceSubId
                                      : static_cast<int>(static_cast<std::uint32_t>(n) & kSubIdMask);
        const QUuid clsid = info->clsid;
        const int selectSubId = info->selectSubId != 0
                                    ? info->selectSubId
                                    : static_cast<int>(static_cast<std::uint32_t>(n) & kSubIdMask);
        // Built from the instance sub-id, so several requested sub-ids with the same instance
        // share one entry; selectSubId tells the window later which of them was meant.
        const QString key = WindowStateRecords::key(instanceSubId, clsid);

        // Editors that exclude each other: the creator's other open ones are closed before this
        // one appears. The descriptions fetched for the purpose are released one by one.
        if (flags & TGP_Information::kClosesSiblings) {
            const int count = creator->GP_editorCount(nullptr);
            for (int i = 1; i <= count; ++i) {
                if (i == n)
                    continue;
                TGP_Information* sibling = describe(creator, i, forReopening);
                if (!sibling)
                    continue;
                QWidget* open = nullptr;
                if (CS_isEditorOpened(sibling->clsid, i, &open) == kOk && open)
                    CS_closeEditor(open);
                creator->GP_releaseInformation(sibling);
            }
        }
        creator->GP_releaseInformation(info);

        // Looked up only now, because closing siblings processes events and may have changed the
        // table.
        QWidget* existing = openEditor(key);
        // A window held across a load stands for the one the reopening asks for.
        QWidget* held = nullptr;
        if (forReopening && restoring()) {
            // take() removes the window from m_held, so it is reused at most once and
            // dropHeldEditors does not close it later.
            if (QWidget* kept = m_held.take(key).data()) {
                if (kept == existing && reusableAt(kept, rect)) {
                    held = kept;
                } else {
                    // A held window that does not fit gives up its key first, so the steps below
                    // see the key as closed and enter a new window under it.
                    if (kept == existing) {
                        m_openEditors.insert(key, QPointer<QObject>());
                        existing = nullptr;
                    }
                    (kept->parentWidget() ? kept->parentWidget() : kept)->close();
                }
            }
        }
        // Noted before anything is created: it decides whether an open window is used again,
        // whether a new one takes the key and whether a minimised one is restored.
        const bool keyOpen = existing != nullptr;
        if (!m_openEditors.contains(key))
            m_openEditors.insert(key, QPointer<QObject>());
        if (!(flags & (TGP_Information::kModalDialog | TGP_Information::kNoMemoryLock)))
            CAppServer::PrepareForBusyAction();

        QWidget* window = nullptr;
        bool created = false;
        if (held) {
            window = held;
            reuseHeldEditor(held, (flags & TGP_Information::kModalDialog) ? nullptr : rect);
        } else if ((flags & TGP_Information::kSingleWindow) && keyOpen) {
            // A single-window editor that is open is brought forward. Without that flag a further
            // window is created, while the key stays with the first.
            window = existing;
        } else if (m_workspace) {
            window = creator->GP_create(instanceSubId, nullptr);
            created = window != nullptr;
        }
        if (created) {
            if ((flags & TGP_Information::kStaysOnTop) && !(flags & TGP_Information::kModalDialog))
                window->setWindowFlags(Qt::WindowStaysOnTopHint);
            QFont font = window->font();
            font.setPointSize(kEditorFontPoints);
            window->setFont(font);
            NS_Utilities::changeFontPointSize(window);
            if (!keyOpen) {
                // Sets the attribute alone, without the change events that setEnabled(false) would
                // send to the window and its children.
                if (flags & TGP_Information::kCreatedDisabled)
                    window->setAttribute(Qt::WA_Disabled, true);
                m_openEditors.insert(key, window);
            }
            m_subIds.insert(window, instanceSubId);
            // From here the server follows the window to its end: the filter sees it being closed
            // and deleted, the handler clears it from the tables.
            connect(window, &QObject::destroyed, this, &CUserInterfaceServer::createdEditorsDestroyedHandler);
            window->installEventFilter(this);
            // Done before the frame is fitted, so size limits the editor sets here are taken into
            // account.
            if (IEditorExtensions* extension = creator->GP_extension(window, nullptr))
                extension->EX_postInitialize(api);

            if (flags & TGP_Information::kModalDialog) {
                // The flag alone is not enough: without an out pointer nobody could receive the
                // dialog, so it runs here.
                const bool handBack = out && (flags & TGP_Information::kReturnUnexecuted);
                if (!handBack) {
                    // Given back now because the return below bypasses the unlocking further down,
                    // and so that the memory is not locked while the dialog runs.
                    if (locks)
                        api->MAPI_lock(false);
                    // The run may end with the dialog already gone (every editor closed while it ran).
                    const QPointer<QWidget> running(window);
                    if (IEditorExtensions* extension = creator->GP_extension(window, nullptr))
                        extension->EX_execute();
                    if (running)
                        window->deleteLater();
                    // *out is not set for a dialog that is about to be deleted.
                    return;
                }
            } else if (!window->parentWidget() && m_workspace) {
                // Equal minimum and maximum sizes mark an editor of fixed size, which has no use
                // for a maximise button.
                if (window->minimumSize() == window->maximumSize())
                    window->setWindowFlags(window->windowFlags() & ~Qt::WindowMaximizeButtonHint);
                if (wrap) {
                    auto* sub = new EditorMdiSubWindow(m_workspace.data());
                    sub->setAttribute(Qt::WA_DeleteOnClose);
                    // The editor's own flags, such as staying on top, are merged into the frame's
                    // before setWidget makes the editor a child of the frame.
                    Qt::WindowFlags frameFlags = sub->windowFlags() | window->windowFlags();
                    if (window->minimumSize() == window->maximumSize())
                        frameFlags &= ~Qt::WindowMaximizeButtonHint;
                    sub->setWindowFlags(frameFlags);
                    sub->setWidget(window);
                    m_workspace->addSubWindow(sub, sub->windowFlags());
                    resizeSubWindow(window);
                    sub->show();
                }
            }
            // Only new windows are placed here. A held one was placed by reuseHeldEditor, and one
            // found open keeps the position it has.
            if (rect && !(flags & TGP_Information::kModalDialog))
                placeEditor(window, *rect);
        }
        if (locks)
            api->MAPI_lock(false);

        if (window) {
            if (out)
                *out = window;
            // Runs for windows found open as well, so an editor shared by several sub-ids turns to
            // the one asked for.
            creator->GP_selectSubId(window, selectSubId);
            if (wrap) {
                const QRect saved = lastGeometry(key);
                // A window still hidden takes up its remembered geometry: the size goes to the
                // editor, the position to its frame, just as eventFilter stored them. One already
                // visible is not moved.
                if (window->isHidden() && !saved.isNull()) {
                    window->resize(saved.size());
                    if (window->parentWidget())
                        window->parentWidget()->move(saved.topLeft());
                }
                window->show();
                if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
                    // Asked for again, a minimised window comes back restored.
                    if (keyOpen && sub->isMinimized() && !restoring())
                        sub->showNormal();
                    sub->show();
                    sub->raise();
                    if (m_workspace)
                        m_workspace->setActiveSubWindow(sub);
                    sub->setFocus(Qt::OtherFocusReason);
                    // Windows reopened together are fitted once all of them stand at their places.
                    auto* area = qobject_cast<EditorMdiArea*>(m_workspace.data());
                    if (area && !restoring())
                        area->fitSubWindow(sub);
                }
            }
        }
        // Creating, running or showing an editor may have destroyed the server, and both the next
        // round and the menu update use its members.
        if (!guard)
            return;
    }
    windowsMenuAboutToShow();
}

QObject* CUserInterfaceServer::open_any_editor(const QString& key, const QRect* rect,
                                               std::uint32_t modifierFlags) {
    // The key is sub-id and class identifier with a semicolon between them; fewer than two parts
    // open nothing. A first part that is no number becomes 0, which editor_helper takes as a
    // request for the default editors.
    const QStringList parts = key.split(QLatin1Char(';'));
    if (parts.size() < 2 || !m_component)
        return nullptr;
    const QUuid clsid(parts.at(1));
    bool ok = false;
    int subId = parts.at(0).toInt(&ok);
    if (!ok)
        subId = 0;
    QWidget* window = nullptr;
    QPointer<CUserInterfaceServer> guard(this);
    m_component->createEditorByCLSID(modifierFlags, true, clsid, subId, &window, this, rect);
    // The events processed below may delete the window; the guarded pointer then makes the result
    // null.
    QPointer<QWidget> opened(window);
    if (guard && QCoreApplication::instance()) {
        IMemAPI* api = memAPI();
        // Meant to be called with the memory lock held: it is let go while the pending events run
        // and taken again afterwards.
        if (api)
            api->MAPI_lock(false);
        processPendingEvents();
        if (api && guard)
            api->MAPI_lock(true);
    }
    return opened.data();
}

void CUserInterfaceServer::placeEditor(QWidget* window, const QRect& rect) {
    QWidget* frame = window->parentWidget();
    const QSize size(rect.width(), rect.height());
    if (!frame) {
        window->resize(size);
        return;
    }
    frame->setProperty(kEditorFramePlaced, true);
    // A stored rectangle joins two widgets, the frame's position and the editor's size, so the
    // border has to be added for a comparison with the workspace. A frame of 408 x 330 around an
    // editor of 400 x 300 gives a border of 8 x 30; a saved 400 x 300 at (0, 0) therefore fills a
    // viewport of 408 x 330.
    const QSize border = frame->size() - window->size();
    QWidget* viewport = frame->parentWidget();
    if (rect.topLeft() == QPoint(0, 0) && viewport && size + border == viewport->size()) {
        // A window saved filling the workspace keeps its own size; the workspace takes its largest
        // size instead.
        if (m_workspace)
            m_workspace->resize(m_workspace->maximumSize());
    } else {
        frame->move(rect.topLeft());
        window->resize(size);
        // The frame does not take its size from the saved rectangle, so it is fitted again to the
        // editor's new size.
        resizeSubWindow(window);
    }
}

// False only for a rectangle at (0, 0) that fills the viewport including the frame's border. This
// is the test by which placeEditor leaves a window at its own size, so the two have to change
// together.
bool CUserInterfaceServer::reusableAt(QWidget* window, const QRect* rect) const {
    QWidget* frame = window->parentWidget();
    QWidget* viewport = frame ? frame->parentWidget() : nullptr;
    if (!rect || !viewport || rect->topLeft() != QPoint(0, 0))
        return true;
    // Such a window keeps the size it is built with, which a window already open no longer tells.
    return QSize(rect->width(), rect->height()) + (frame->size() - window->size()) != viewport->size();
}

// Brings a held window to the state a newly created one would have: normal, in its turn in the
// workspace, showing the loaded data, and then placed. Leaving the minimised or maximised state
// comes first, because placeEditor measures the border from the current sizes of frame and editor.
void CUserInterfaceServer::reuseHeldEditor(QWidget* window, const QRect* rect) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A new window starts normal, and where the list places it.
    if (sub && (sub->isMinimized() || sub->isMaximized())) {
        if (auto* own = qobject_cast<EditorMdiSubWindow*>(sub))
            own->showNormalUnfitted();
        else
            sub->showNormal();
    }
    if (sub && m_reorderHeld && m_workspace) {
        // The workspace lays out bars and tiles in the order its windows came: the list's.
        m_workspace->removeSubWindow(sub);
        // Adding puts the frame at the end. As each reused window does this in its turn, they end
        // up in the order in which they are reopened.
        m_workspace->addSubWindow(sub, sub->windowFlags());
    }
    // Everything it shows is read again from the loaded data; reading writes nothing.
    if (IMemAPI* api = memAPI())
        WidgetBinder::refresh(*api, window);
    if (rect)
        placeEditor(window, *rect);
}

// Fits the frame to the editor, not the other way round, and returns false for an editor that
// stands in no sub-window. It has to run again whenever the editor's size was set from outside.
bool CUserInterfaceServer::resizeSubWindow(QWidget* editor) {
    auto* sub = editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
    if (!sub)
        return false;
    const QMargins m = sub->contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    // An editor fixed at 300 x 200, with margins of 4 at the sides and the bottom and 26 at the
    // top, gets a frame fixed at 308 x 230.
    if (editor->minimumSize() == editor->maximumSize()) {
        sub->setFixedSize(editor->minimumSize() + margins);
    } else {
        sub->setMinimumSize(editor->minimumSize() + margins);
        // An editor without a limit already has QWIDGETSIZE_MAX as its maximum; with the margins
        // added it would exceed what Qt accepts, hence the bound.
        sub->setMaximumSize(
            (editor->maximumSize() + margins).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
        sub->resize(editor->size() + margins);
        // A window created disabled is enabled once it stands in its frame. Enabling it alone leaves
        // what turning it off and on again left, without sending every control of the window two
        // changes of state to repaint for (a tenth of reopening a session's windows).
        editor->setEnabled(true);
    }
    return true;
}

void CUserInterfaceServer::doCloseWindow() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    QPointer<CUserInterfaceServer> guard(this);
    guardedWindowAction([&] {
        // Asked inside the action, after the popups are gone, so it is the window active at that
        // moment that closes.
        QWidget* active = nullptr;
        CS_activeWindow(&active);
        if (active)
            active->close();
    });
    if (guard)
        processPendingEvents();
}

void CUserInterfaceServer::window_close(int) {
    doCloseWindow();
}

// Closes the frames and no more: unlike CS_closeEditor without a window, it neither clears m_held
// nor deletes hidden editors.
void CUserInterfaceServer::doCloseAllWindows() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    guardedWindowAction([&] {
        if (m_workspace)
            m_workspace->closeAllSubWindows();
    });
}

void CUserInterfaceServer::window_closeAll(int) {
    doCloseAllWindows();
}

void CUserInterfaceServer::doTileWindows() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    guardedWindowAction([&] {
        // This tiling belongs to EditorMdiArea; with any other workspace the command does nothing.
        if (auto* area = qobject_cast<EditorMdiArea*>(m_workspace.data()))
            area->specificTileSubWindows();
    });
}

void CUserInterfaceServer::doCascadeWindows() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    guardedWindowAction([&] {
        if (m_workspace)
            m_workspace->cascadeSubWindows();
    });
}

// The session add-on's View menu object is the one connected to the menu; this slot fills the
// menu the same way for a caller that asks the server.
void CUserInterfaceServer::layerMenuAboutToShow() {
    QMenu* menu = nullptr;
    if (CS_menuObject(tr("&View"), &menu) != kOk || !menu)
        return;
    // Emptied at each call, so the entries follow the window active now. The menu stays empty when
    // the active editor is not a layerBase or has no handler.
    menu->clear();
    QWidget* active = nullptr;
    CS_activeWindow(&active);
    auto* sub = qobject_cast<QMdiSubWindow*>(active);
    if (auto* layer = sub ? dynamic_cast<layerBase*>(sub->widget()) : nullptr)
        if (CLayerHandler* handler = layer->layerHandler())
            handler->populateLayerMenu(menu, layer);
}

// Deletes the registered editors that are hidden without being minimised. Pending events run first
// and may already remove some of them, or this server, so the memory interface is fetched only
// after the guard was checked.
void CUserInterfaceServer::destroyHiddenWindows() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    QPointer<CUserInterfaceServer> guard(this);
    processPendingEvents();
    IMemAPI* api = guard ? memAPI() : nullptr;
    if (!api)
        return;
    api->MAPI_lock(true);
    // Gathered before any is deleted, because each deletion runs createdEditorsDestroyedHandler,
    // which erases entries from m_openEditors. If one deletion takes another listed window along,
    // its guarded pointer is null and deleting it does nothing.
    QList<QPointer<QObject>> hidden;
    for (const QPointer<QObject>& object : qAsConst(m_openEditors)) {
        auto* widget = qobject_cast<QWidget*>(object.data());
        // A minimised sub-window hides its widget, which is still open.
        const auto* sub = widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
        if (widget && widget->testAttribute(Qt::WA_WState_Hidden) && !(sub && sub->isMinimized()))
            hidden.append(object);
    }
    for (const QPointer<QObject>& object : hidden)
        delete object.data();
    api->MAPI_lock(false);
}

// Watches the created editors for the start of their end and passes each event on to the base
// class, so none is swallowed.
bool CUserInterfaceServer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        for (auto it = m_openEditors.cbegin(); it != m_openEditors.cend(); ++it) {
            if (it.value().data() != watched)
                continue;
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                // Position of the frame but size of the editor, the pair that placeEditor and the
                // showing of a hidden window expect. A window that is not entered under a key,
                // such as a second one of the same key, is not remembered.
                const QPoint at = widget->parentWidget() ? widget->parentWidget()->pos() : widget->pos();
                m_geometry.insert(it.key(), QRect(at, widget->size()));
            }
            break;
        }
    } else if (event->type() == QEvent::DeferredDelete) {
        IMemAPI* api = memAPI();
        // The lock is taken when the deferred deletion starts and given back by
        // createdEditorsDestroyedHandler. m_deletionLocked pairs the two and keeps a repeated
        // event from locking twice; an editor moved to another parent, with its negative sub-id,
        // is left out.
        if (api && m_subIds.value(watched, 0) >= 0 && !m_deletionLocked.contains(watched)) {
            api->MAPI_lock(true);
            m_deletionLocked.insert(watched);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs while the object is being destroyed, so the pointer serves only as a key for the tables and
// must not be used as a widget.
void CUserInterfaceServer::createdEditorsDestroyedHandler(QObject* object) {
    IMemAPI* api = memAPI();
    if (api)
        api->MAPI_suspendNotifications(true);
    // The guarded pointer is already cleared while the object is destroyed: drop entries that no
    // longer hold a window, so the key counts as closed.
    for (auto it = m_openEditors.begin(); it != m_openEditors.end();)
        it = it.value().isNull() ? m_openEditors.erase(it) : std::next(it);
    m_subIds.remove(object); // a later object at the same address starts afresh
    // Unlocks only for a window that eventFilter locked for. One deleted directly, as
    // destroyHiddenWindows does, had no deferred deletion and has no lock to give back.
    if (m_deletionLocked.remove(object) && api)
        api->MAPI_lock(false);
    if (api)
        api->MAPI_suspendNotifications(false);
}
