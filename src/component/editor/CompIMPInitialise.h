// The editor component that the host connects: it owns the preferences, the window server, the
// add-on registry, the memory interface, the event filter, the port objects and the workspace, and
// creates editor windows by class identifier.
#pragma once

#include "AddOnArchiver.h"
#include "HostInterfaces.h"
#include "KGuid.h"

#include <QPointer>
#include <QRecursiveMutex>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CompIMPEventFilter;
class CompIMPServices;
class CUserInterfaceServer;
class EditorMdiArea;
class IMemAPI;
class IPrefsQuery;
class QRect;
class QWidget;
class TInputOutput_Editor;
class TeardownClock;
class TeardownLatch;
class ToralMemAPIFactory;

class CompIMPInitialise : public DW2Host::IMPInitialise {
public:
    static constexpr HRESULT kUnexpected = kE_UNEXPECTED;
    // How long a thread other than the GUI thread waits for the teardown it asked for.
    static constexpr std::int64_t kTeardownWaitMs = 4000;

    // What the program (or a test) hands the component at construction.
    struct Options {
        // The preferences object; unset: the editor's preferences with the user's keyring.
        std::function<IPrefsQuery*()> makePreferences;
        // Fills the registry; unset: the internal add-ons.
        std::function<void(AddOnArchiver&)> fillRegistry;
        // A component without a memory interface factory answers MPConnect with kE_UNEXPECTED.
        bool withoutMemAPIFactory = false;
        // Set: the component counts as an instance of that plug-in factory while it lives.
        std::optional<K_GUID> plugInFactory;
        // Measures the bounded wait for the teardown off the GUI thread; unset: the real clock.
        std::shared_ptr<TeardownClock> teardownClock;
    };

    // The outer object is the host client that aggregates the component, or null.
    explicit CompIMPInitialise(IUnknown* outer = nullptr);
    CompIMPInitialise(IUnknown* outer, Options options);
    CompIMPInitialise(const CompIMPInitialise&) = delete;
    CompIMPInitialise& operator=(const CompIMPInitialise&) = delete;

    HRESULT QueryInterface(const K_GUID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT NonDelegatingQueryInterface(const K_GUID& iid, void** out);
    HRESULT AggrQueryInterface(const K_GUID& iid, void** out);

    HRESULT MPConnect(IUnknown* host, DW2Host::IMPAsyncOutput* output, DW2Host::_MPINITIALISE_MODE mode,
                      std::uint32_t reserved, std::uint32_t* flags) override;
    HRESULT MPDisconnect() override;

    // Creates the workspace on the first call and re-parents it later; GUI thread only.
    QWidget* workspace(QWidget* parent);
    EditorMdiArea* currentWorkspace() const;

    // Asks every add-on registered under the class identifier (every add-on for a null one, then
    // with sub-id 0) to open the editor through the window server. Add-ons whose editors perform a
    // command are only reached through their menus.
    void createEditorByCLSID(std::uint32_t modifiers, bool wrap, const QUuid& clsid, int subId, QWidget** out,
                             CUserInterfaceServer* server, const QRect* rect);
    bool initializeAddOnModules(CUserInterfaceServer* server);
    // Builds the menu bar from the add-ons' descriptions once the server has it; GUI thread.
    void createUIElements(CUserInterfaceServer* server);
    // Takes down a component that an outer object aggregates, at the very end of the program,
    // after the host has gone: the window server, the event filter with its pusher, the port
    // objects, the preferences and the memory interface, then the component itself. The last
    // release of a component that nothing aggregates does the same. On the GUI thread it is done
    // on return unless a modal dialog's event loop is running: the dialogs are cancelled and the
    // teardown runs again once their loops have returned. Any other thread hands the teardown to
    // the GUI thread and waits for it at most kTeardownWaitMs.
    void Destroy_CompIMPInitialise();
    // The GUI thread's part of the teardown; run again through an ObjectWrapper while dialogs close.
    void tearDownOnGuiThread();
    // Destroys the component and wakes every thread that waits for that; GUI thread only.
    void deleteSelf();
    bool tornDown() const { return m_tornDown.load(); }
    // Components of the process not yet destroyed.
    static int liveComponents();
    void doNotifyAboutUIEvent(std::uint32_t code);
    const QList<TAddOnDescriptor*>& modules() const { return m_registry->modules(); }
    AddOnArchiver& registry() { return *m_registry; }
    void forceUpdatePortInformationForAll();
    TInputOutput_Editor* inputOutput(int index);
    void setDocumentDirty(bool dirty);
    bool documentDirty();

    IMemAPI* memAPI() const { return m_memAPI; }
    IPrefsQuery* preferences() const { return m_prefs.get(); }
    CUserInterfaceServer* server() const;
    CompIMPEventFilter* eventFilter() const { return m_filter.get(); }
    std::uint32_t notificationCookie() const { return m_cookie; }
    IUnknown* host() const { return m_host; }

    // Set at construction; cleared the first time saved editor windows are reopened.
    bool reloadPending() const { return m_reloadPending; }
    void setReloadPending(bool pending) { m_reloadPending = pending; }

protected:
    virtual ~CompIMPInitialise();

private:
    void Init_CompIMPInitialise(const Options& options);
    void connectPorts();
    void advise();
    void unadvise();
    void releasePorts();
    // Posts the GUI thread's part of the teardown as a marshalled call; any thread.
    void postTeardown();
    void closeModalWidgetsNow();
    static int openModalWidgets();

    std::int32_t m_refCount = 1;
    IUnknown* m_outer;
    std::unique_ptr<QRecursiveMutex> m_lock;
    AddOnArchiver* m_registry = nullptr; // owned
    ToralMemAPIFactory* m_factory = nullptr;
    IMemAPI* m_memAPI = nullptr;
    std::unique_ptr<CompIMPEventFilter> m_filter;
    CompIMPServices* m_services = nullptr;
    std::vector<TInputOutput_Editor*> m_ports;
    IUnknown* m_host = nullptr;
    DW2Host::IMPAsyncOutput* m_output = nullptr;
    std::uint32_t m_cookie = 0;
    std::unique_ptr<IPrefsQuery> m_prefs;
    QPointer<CUserInterfaceServer> m_server;
    QPointer<EditorMdiArea> m_workspace;
    bool m_reloadPending = true;
    std::atomic<bool> m_tornDown{false};
    // The event loop level of the outermost modal dialog that the teardown cancelled.
    int m_dialogLoopLevel = 0;
    std::optional<K_GUID> m_plugInFactory;
    std::shared_ptr<TeardownLatch> m_teardownDone;
    std::shared_ptr<TeardownClock> m_teardownClock;
};
