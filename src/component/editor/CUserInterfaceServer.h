// The window server of the editor component: the editor windows' bookkeeping, the menu registry,
// the "&Windows" menu and the window state. Add-ons, editor windows, widgets and the memory
// interface reach it only through IClientServices. All window work runs on the GUI thread.
#pragma once

#include "IClientServices.h"

#include <QAction>
#include <QHash>
#include <QMap>
#include <QMdiArea>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class CompIMPInitialise;
class CWindowStateKeeper;
class IMemAPI;
class IPrefsQuery;
class QMenu;
class QMenuBar;
class TInputOutput_Editor;
class TModalDialogObserver;
struct TAddOnDescriptor;

class CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT
public:
    // The "&Windows" menu's identifier.
    static constexpr int kWindowsMenuId = 80;
    // The modifier flag with which saved windows are reopened (the control modifier).
    static constexpr std::uint32_t kReopenModifier = 0x04000000;
    // The user guide that help opens: a page shipped in the Help folder beside the program's folder.
    static QString manualPath();

    struct MenuRecord {
        QMenu* menu = nullptr;
        int id = -1;
        bool placed = false;
    };

    explicit CUserInterfaceServer(CompIMPInitialise* component);
    ~CUserInterfaceServer() override;

    // IClientServices
    std::int32_t CS_mainWidget(QWidget** workspace) override;
    std::int32_t CS_modulePath(IUnknown* addOn, QString& path) override;
    std::int32_t CS_iUnk(const QUuid& clsid, IUnknown** addOn) override;
    std::int32_t CS_isEditorOpened(const QUuid& clsid, int subId, QWidget** window) override;
    std::int32_t CS_reparent(QWidget* editor, QWidget* newParent, const QPoint& pos, bool unused) override;
    std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect* rect,
                               bool wrap) override;
    std::int32_t CS_closeEditor(QWidget* window) override;
    std::int32_t CS_reopenDefaultEditors(bool fromSnapshot) override;
    std::int32_t CS_menuObject(const QString& title, QMenu** menu) override;
    std::int32_t CS_menuObjectFromID(int id, QMenu** menu) override;
    std::int32_t CS_activeWindow(QWidget** subWindow) override;
    std::int32_t CS_updatePortInformation() override;
    std::int32_t CS_closeParent() override;
    std::int32_t CS_showHelp(const QString& name) override;
    std::int32_t CS_saveViaStream(QDataStream& stream) override;
    std::int32_t CS_loadViaStream(QDataStream& stream) override;
    std::int32_t CS_testViaStream(QDataStream& stream) override;
    CompIMPInitialise* CS_compInitialize() override;
    void* CS_queryInterface(const QUuid& iid) override;
    std::int32_t CS_executeEditor(QWidget* window) override;
    std::int32_t CS_holdEditorsForReopening() override;

    // Window state (kept by a collaborator).
    virtual std::int32_t UI_saveLoadUIstate(bool load, QDataStream& stream);
    virtual std::int32_t UI_saveUIState();
    virtual std::int32_t UI_loadUIState();
    virtual bool UI_triggerSavedUILoading(bool force);
    // Forgets the saved window list and the last places of closed windows, as a new component
    // has them; the open windows stay.
    void UI_forgetWindowState();

    virtual void UI_assignContext(QMenuBar* bar, QMdiArea* workspace);
    virtual void UI_setupDefaultMenus();
    virtual MenuRecord* UI_menuObject(const QString& title);
    virtual MenuRecord* UI_menuObjectFromID(const QString& title, int id);

    // Before the reopening of a window list: closes the held windows the list does not name (all
    // of them when the console model changed since they were held, as their layout follows it) and
    // notes whether the ones it names stand in its order. The keys listed minimised are those whose
    // bars the workspace lays out in the order the windows came.
    void settleHeldEditors(const QStringList& keys, const QSet<QString>& minimised = {});
    // Closes the held windows that no reopening took.
    void dropHeldEditors();
    int heldEditorCount() const { return m_held.size(); }

    // Opens the editor(s) of one add-on: sub-id 0 means its default editors.
    void editor_helper(bool wrap, std::uint32_t subId, TAddOnDescriptor* descriptor, QWidget** out,
                       const QRect* rect, std::uint32_t modifierFlags);
    // Opens the window of a window-state key; the caller holds the memory lock.
    QObject* open_any_editor(const QString& key, const QRect* rect, std::uint32_t modifierFlags);
    // Fits the editor's workspace sub-window around it; false when it has none.
    static bool resizeSubWindow(QWidget* editor);
    QWidget* stepParent(bool create);
    bool checkSystemResources() const { return true; }

    IMemAPI* memAPI() const;
    IPrefsQuery* preferences() const;
    TInputOutput_Editor* inputOutput() const;
    CompIMPInitialise* component() const { return m_component; }
    QMdiArea* workspace() const { return m_workspace.data(); }
    QMenuBar* menuBar() const { return m_menuBar; }

    // Bookkeeping, read by the window state and by tests.
    QWidget* openEditor(const QString& key) const;
    int subIdNumber(QObject* editor) const { return m_subIds.value(editor, 0); }
    QRect lastGeometry(const QString& key) const { return m_geometry.value(key, QRect(0, 0, -1, -1)); }
    QList<QAction*> windowsActions() const;
    bool restoring() const;
    TModalDialogObserver* modalDialogObserver() const { return m_observer; }

public slots:
    void editor_helper(uint id, TAddOnDescriptor* desc, uint modifierFlags);
    void doCloseWindow();
    void window_close(int);
    void doCloseAllWindows();
    void window_closeAll(int notUsed);
    void layerMenuAboutToShow();
    void createdEditorsDestroyedHandler(QObject* object);
    void doCascadeWindows();
    void doTileWindows();
    bool UI_reopenSavedEditorWindows();
    void windowsMenuAboutToShow();
    void destroyHiddenWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a window action under the memory lock with the busy cursor, when no pop-up objects.
    template <class Action> void guardedWindowAction(Action action);
    void processPendingEvents();
    // Moves the window's frame to the rectangle's corner and sizes the window to it, as a window
    // reopened at a saved place.
    void placeEditor(QWidget* window, const QRect& rect);
    // Whether the held window can stand for a new one at the rectangle (not when a new one keeps
    // its own size instead).
    bool reusableAt(QWidget* window, const QRect* rect) const;
    // Makes a held window what a new one would be: normal, bound to the loaded data, at its place.
    void reuseHeldEditor(QWidget* window, const QRect* rect);

    CompIMPInitialise* m_component;
    QPointer<QMdiArea> m_workspace;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_stepParent = nullptr;
    std::unique_ptr<CWindowStateKeeper> m_state;
    QHash<QString, QPointer<QObject>> m_openEditors;
    QHash<QString, QRect> m_geometry;
    QHash<QObject*, int> m_subIds;
    QMap<QString, MenuRecord*> m_menus;
    TModalDialogObserver* m_observer;
    QAction* m_actions[4] = {nullptr, nullptr, nullptr, nullptr};
    // Objects whose deletion holds the memory lock: taken once on the deferred delete, released
    // once when the object is destroyed.
    QSet<QObject*> m_deletionLocked;
    // The windows kept open across a load for the reopening, by key; the console model they were
    // built for; whether the reopening puts them back in the list's order.
    QHash<QString, QPointer<QWidget>> m_held;
    int m_heldModel = -1;
    bool m_reorderHeld = false;
};
