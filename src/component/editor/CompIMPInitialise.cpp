/*
 * Connects the editor's parts to the host and takes them down again. Construction makes the
 * preferences, window server, registry and services; MPConnect then obtains the memory interface
 * and builds the filter and port objects on it. MPDisconnect drops the host and the ports but
 * keeps the memory interface for a reconnection. The last Release disconnects and runs the
 * teardown on the GUI thread, which posts itself again while cancelled dialogs still have event
 * loops on the stack. The connection, port, add-on and document methods share the recursive
 * m_lock, because some call others while holding it.
 */
#include "CompIMPInitialise.h"

#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPEventFilter.h"
#include "CompIMPServices.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "Interlocked.h"
#include "K9Version.h"
#include "KeychainSecretStore.h"
#include "MainThread.h"
#include "ObjectWrapper.h"
#include "PlugInRegistry.h"
#include "TDocuSaveLoad.h"
#include "TInputOutput_Editor.h"
#include "TMarshallEvent.h"
#include "TModalDialogObserver.h"
#include "TeardownLatch.h"
#include "ToralMemAPIFactory.h"
#include "UIElementsBuilder.h"

#include <QApplication>
#include <QDialog>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>

namespace {

// MPConnect masks the caller's flags with this: 0x43 comes back as 0x40, and 0x3 as 0.
constexpr std::uint32_t kKeptConnectFlags = 0x40;
// More modal widgets than this open at once is no real window stack.
constexpr int kMaxModalWidgets = 64;

// Raised at the end of a successful construction and lowered in the destructor, so a constructor
// that throws leaves it unchanged.
std::atomic<int> gLiveComponents{0};

QUuid rememberedPort(IPrefsQuery* prefs, bool output) {
    return prefs ? prefs->getGUID(output) : QUuid();
}

// Null without a memory interface, or when the object behind it is no document; callers must test
// the result.
NS_Utilities::TDocuSaveLoad* documentOf(IMemAPI* memAPI) {
    return memAPI ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memAPI->MAPI_qself()) : nullptr;
}

} // namespace

CompIMPInitialise::CompIMPInitialise(IUnknown* outer) : CompIMPInitialise(outer, Options()) {}

CompIMPInitialise::CompIMPInitialise(IUnknown* outer, Options options)
    : m_outer(outer), m_plugInFactory(options.plugInFactory) {
    m_registry = new AddOnArchiver;
    if (m_plugInFactory)
        PlugInRegistry::addInstanceForFactory(*m_plugInFactory);
    // No destructor runs for an object whose constructor throws, so the raw registry and services
    // pointers and the plug-in factory's count are undone by hand here.
    try {
        Init_CompIMPInitialise(options);
    } catch (...) {
        delete m_registry;
        if (m_services)
            m_services->NonDelegatingRelease();
        if (m_plugInFactory)
            PlugInRegistry::removeInstanceForFactory(*m_plugInFactory);
        throw;
    }
    ++gLiveComponents;
}

int CompIMPInitialise::liveComponents() {
    return gLiveComponents.load();
}

void CompIMPInitialise::Init_CompIMPInitialise(const Options& options) {
    m_teardownDone = std::make_shared<TeardownLatch>();
    m_teardownClock = options.teardownClock ? options.teardownClock : std::make_shared<TeardownClock>();
    m_lock = std::make_unique<QRecursiveMutex>();
    m_reloadPending = true;
    m_tornDown = false;
    if (options.makePreferences)
        m_prefs.reset(options.makePreferences());
    else
        m_prefs = std::make_unique<EditorIPrefsQuery>(
            std::make_unique<KeychainSecretStore>(QStringLiteral("k9rx")));
    m_server = new CUserInterfaceServer(this);
    if (options.fillRegistry)
        options.fillRegistry(*m_registry);
    else
        m_registry->enumerate();
    if (!options.withoutMemAPIFactory)
        m_factory = MemAPI_Factory();
    // Stored in the member before its own initialisation runs, so that the constructor's catch
    // block can release it if that throws.
    m_services = new CompIMPServices(this);
    m_services->Init_CompIMPServices();
}

// Gives back what is still held. After MPDisconnect and the teardown, the host, output and port
// pointers are already null and those steps do nothing.
CompIMPInitialise::~CompIMPInitialise() {
    if (m_services)
        m_services->NonDelegatingRelease();
    for (TInputOutput_Editor*& port : m_ports) {
        if (port)
            port->Release();
        port = nullptr;
    }
    if (m_output)
        m_output->Release();
    if (m_host)
        m_host->Release();
    delete m_registry;
    if (m_plugInFactory)
        PlugInRegistry::removeInstanceForFactory(*m_plugInFactory);
    --gLiveComponents;
}

// An aggregated component has no identity of its own: the outer object answers for it, here and in
// AddRef and Release. The outer object reaches the component's own interfaces through the
// non-delegating variants.
HRESULT CompIMPInitialise::QueryInterface(const K_GUID& iid, void** out) {
    return m_outer ? m_outer->QueryInterface(iid, out) : NonDelegatingQueryInterface(iid, out);
}

std::uint32_t CompIMPInitialise::AddRef() {
    if (m_outer)
        return m_outer->AddRef();
    return static_cast<std::uint32_t>(InterlockedAdd(&m_refCount, 1));
}

std::uint32_t CompIMPInitialise::Release() {
    if (m_outer)
        return m_outer->Release();
    // The count starts at 1 for the creator, so a Release without any AddRef gives 0 and begins
    // the teardown.
    const std::int32_t count = InterlockedAdd(&m_refCount, -1);
    if (count != 0)
        return static_cast<std::uint32_t>(count);
    // The last reference of a component that nothing aggregates: it goes, on the GUI thread.
    Destroy_CompIMPInitialise();
    // A constant, because the component may already be destroyed and no member can be read.
    return 0;
}

void CompIMPInitialise::Destroy_CompIMPInitialise() {
    // Comes first, while the memory interface that MPDisconnect needs for unbinding the ports
    // still exists.
    if (m_host)
        MPDisconnect();
    if (m_memAPI)
        m_memAPI->MAPI_closingDown(true);
    if (NS_Utilities::mainThreadRunning()) {
        tearDownOnGuiThread();
        return;
    }
    // Widgets and the window server belong to the GUI thread: it takes the component down. The
    // latch and the clock are held here, since the component may be gone before the wait ends.
    const std::shared_ptr<TeardownLatch> done = m_teardownDone;
    const std::shared_ptr<TeardownClock> clock = m_teardownClock;
    // A teardown that has already begun is not posted twice; this thread then only waits for the
    // latch.
    if (!m_tornDown.load())
        postTeardown();
    // After 4000 ms the caller goes on even if the GUI thread has not finished, so a return from
    // here does not prove that the component is gone.
    done->waitOpen(*clock, kTeardownWaitMs);
}

// Serves other threads, and also tearDownOnGuiThread itself, which uses it to try again from a
// later event once the current call has returned.
void CompIMPInitialise::postTeardown() {
    auto* wrapper = new ObjectWrapper(this);
    if (!TMarshallEvent::post(new TMarshallEvent(wrapper, &ObjectWrapper::releaseBridge)))
        delete wrapper; // no GUI thread runs marshalled calls: nothing can take it down
}

// Hidden and non-modal windows do not count. tearDownOnGuiThread takes the result as the number of
// dialog event loops on the stack.
int CompIMPInitialise::openModalWidgets() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isModal())
            ++count;
    return count;
}

void CompIMPInitialise::closeModalWidgetsNow() {
    for (int i = 0; i < kMaxModalWidgets; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A widget that refuses to close is hidden, so that the next round meets the one beneath
        // it instead of spending the remaining rounds on the same widget.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

void CompIMPInitialise::tearDownOnGuiThread() {
    // A posted call that arrives after the teardown has begun ends here.
    if (m_tornDown.load())
        return;
    TModalDialogObserver* observer = m_server ? m_server->modalDialogObserver() : nullptr;
    const int level = QThread::currentThread()->loopLevel();
    // Three outcomes: with dialogs open and no event loop running, they are closed on the spot;
    // with loops running, they are cancelled and the teardown is posted again; with the dialogs
    // closed but their loops not yet returned, it is only posted again. Otherwise the teardown
    // goes ahead.
    if (observer && observer->moreProcessingNeeded()) {
        if (level == 0) {
            // No dialog's event loop is on the stack: nothing returns into a closed dialog.
            closeModalWidgetsNow();
        } else {
            // Each open modal dialog runs an event loop of its own, the innermost on top: the
            // outermost one's loop is no deeper than this.
            const int outermost = std::max(1, level - openModalWidgets() + 1);
            // With loop level 3 and two modal widgets, the outermost dialog loop is at 3 - 2 + 1 =
            // 2, above the main loop at 1. Later rounds at level 2 or deeper post again, and one
            // at level 1 goes ahead. The smallest level seen is kept, so a later round cannot
            // raise the limit and let the teardown run inside a dialog's loop.
            m_dialogLoopLevel = m_dialogLoopLevel > 0 ? std::min(m_dialogLoopLevel, outermost) : outermost;
            observer->cancelAllDialogs();
            postTeardown();
            return;
        }
    } else if (m_dialogLoopLevel > 0 && level >= m_dialogLoopLevel) {
        // The cancelled dialogs have closed, but their event loops have not all returned to the
        // code that opened them, which may still use what the teardown destroys.
        postTeardown();
        return;
    }
    // Set before anything is destroyed, so that a nested or repeated call returns at the top.
    m_tornDown = true;
    {
        // The inner block frees the mutex before the component that owns it is disposed of below.
        // Inside, order matters: the filter's destructor stops the pusher, which uses the port
        // objects and the memory interface, so both are released after it. The preferences outlive
        // the ports, which were given a pointer to them.
        QMutexLocker locker(m_lock.get());
        delete m_server.data();
        m_filter.reset();
        releasePorts();
        m_prefs.reset();
        if (m_memAPI)
            m_memAPI->Release();
        m_memAPI = nullptr;
        if (m_factory)
            m_factory->Release();
        m_factory = nullptr;
    }
    ObjectWrapper(this).doDiposeSelfAndFramework();
}

void CompIMPInitialise::deleteSelf() {
    // Waits for no one: whoever still held the lock has let go by now on this thread.
    if (m_lock && m_lock->tryLock(0))
        m_lock->unlock();
    // The local copy keeps the latch alive past the deletion. Opening it afterwards means that a
    // woken thread finds the destructor finished.
    const std::shared_ptr<TeardownLatch> done = m_teardownDone;
    delete this;
    done->open();
}

// The component's own interfaces are tried first, then those of the services. A failed query
// leaves null in out, so a caller never keeps a stale pointer.
HRESULT CompIMPInitialise::NonDelegatingQueryInterface(const K_GUID& iid, void** out) {
    if (!out)
        return kE_POINTER;
    if (iid == IID_IUnknown() || iid == DW2Host::IID_IMPInitialise()) {
        *out = static_cast<DW2Host::IMPInitialise*>(this);
        AddRef();
        return kS_OK;
    }
    if (AggrQueryInterface(iid, out) == kS_OK)
        return kS_OK;
    *out = nullptr;
    return kE_NOINTERFACE;
}

HRESULT CompIMPInitialise::AggrQueryInterface(const K_GUID& iid, void** out) {
    if (m_services && m_services->NonDelegatingQueryInterface(iid, out) == kS_OK)
        return kS_OK;
    return kE_NOINTERFACE;
}

CUserInterfaceServer* CompIMPInitialise::server() const {
    return m_server.data();
}

// The slots become null but the vector keeps its length, so inputOutput answers null for a valid
// index after a disconnection.
void CompIMPInitialise::releasePorts() {
    for (TInputOutput_Editor*& port : m_ports) {
        if (port)
            port->Release();
        port = nullptr;
    }
}

HRESULT CompIMPInitialise::MPConnect(IUnknown* host, DW2Host::IMPAsyncOutput* output,
                                     DW2Host::_MPINITIALISE_MODE, std::uint32_t, std::uint32_t* flags) {
    HRESULT result = kE_FAIL;
    {
        QMutexLocker locker(m_lock.get());
        // Checked before any state changes: a call with a null host or null flags leaves an
        // existing connection as it was.
        if (!host || !flags)
            return kE_INVALIDARG;
        *flags &= kKeptConnectFlags;
        // A second connection without a disconnection in between first undoes the old one,
        // including its notification cookie and port objects.
        if (m_host)
            MPDisconnect();
        host->AddRef();
        if (m_host)
            m_host->Release();
        m_host = host;
        if (output)
            output->AddRef();
        if (m_output)
            m_output->Release();
        m_output = output;

        if (m_memAPI) {
            // Connected before: the memory interface, the preferences and the add-ons stay; the
            // port objects that the disconnection released are made again, so that the console
            // link works after a reconnection too.
            connectPorts();
            result = kS_OK;
        } else if (!m_factory) {
            result = kUnexpected;
        } else {
            void* api = nullptr;
            const HRESULT answer = m_factory->QueryInterface(IMemAPI::kIID, &api);
            m_memAPI = static_cast<IMemAPI*>(api);
            if (!m_memAPI) {
                result = answer;
            } else {
                // The filter must exist before connectPorts, which sizes its port list and enters
                // each port object.
                m_filter = std::make_unique<CompIMPEventFilter>(m_memAPI);
                connectPorts();
                setDocumentDirty(false);
                // Takes m_lock again on the same thread, as setDocumentDirty does; this works only
                // because the mutex is recursive.
                initializeAddOnModules(server());
                m_memAPI->MAPI_postInitialize();
                result = kS_OK;
            }
        }
    }
    // m_lock is free by now, so the host code that advise calls does not run under it.
    advise();
    if (result != kS_OK) {
        releasePorts();
        if (m_filter)
            for (std::size_t i = 0; i < m_filter->portCount(); ++i)
                m_filter->setPort(i, nullptr);
    }
    // The filter starts disabled and is switched on only here, so events that arrive while the
    // ports are being set up are ignored.
    if (m_filter)
        m_filter->setEnable(result == kS_OK);
    return result;
}

// Needs m_memAPI and m_filter to exist and m_lock to be held. Makes one port object for each proxy
// that the memory interface asks for; a negative number counts as none.
void CompIMPInitialise::connectPorts() {
    const int needed = m_memAPI->MAPI_proxiesNeeded();
    const std::size_t count = needed > 0 ? static_cast<std::size_t>(needed) : 0;
    // The vector holds plain pointers, so the old objects must be released before assign
    // overwrites them.
    releasePorts();
    m_ports.assign(count, nullptr);
    m_filter->resizePorts(count);
    // The client is looked for in the outer object first and in the connected host second. It
    // stays null when neither is one; the ports are then made without a client and no filter is
    // attached.
    auto* client = dynamic_cast<DW2Host::ClientIUnknown*>(m_outer);
    if (!client)
        client = dynamic_cast<DW2Host::ClientIUnknown*>(m_host);
    for (std::size_t i = 0; i < count; ++i) {
        auto* port = new TInputOutput_Editor(this, m_output, client, static_cast<int>(i), m_prefs.get());
        m_ports[i] = port;
        // Each port object is bound to the memory interface and connected before the filter learns
        // of it, so no event reaches a half-connected one.
        m_memAPI->MAPI_associate(port, m_prefs.get(), static_cast<int>(i), server());
        port->connect(*m_memAPI);
        m_filter->setPort(i, port);
        if (client)
            client->attachEventFilter(m_filter.get());
    }
    if (m_memAPI->MAPI_ioProxy(0) && !m_ports.empty() && m_ports[0]) {
        if (m_prefs) {
            // The user's stored preferences name the remembered ports.
            const std::unique_ptr<QSettings> settings = EditorIPrefsQuery::openUserSettings();
            m_prefs->getDefaultPreferences(*settings);
        }
        // Input first, output second. Without preferences both are null identifiers.
        const QUuid pair[2] = {rememberedPort(m_prefs.get(), false), rememberedPort(m_prefs.get(), true)};
        m_ports[0]->selectPorts(pair, 0);
    }
}

void CompIMPInitialise::advise() {
    if (!m_host)
        return;
    void* found = nullptr;
    if (m_host->QueryInterface(DW2Host::IID_IConnectionPointContainer(), &found) != kS_OK || !found)
        return;
    auto* container = static_cast<DW2Host::IConnectionPointContainer*>(found);
    DW2Host::IConnectionPoint* point = nullptr;
    if (container->FindConnectionPoint(DW2Host::IID_IMPNotify(), &point) == kS_OK && point) {
        std::uint32_t cookie = 0;
        // The cookie is stored only on success; 0 stands for no subscription, which is what
        // unadvise tests.
        if (point->Advise(static_cast<DW2Host::IMPInitialise*>(this), &cookie) == kS_OK)
            m_cookie = cookie;
        point->Release();
    }
    container->Release();
}

// Needs m_host, so MPDisconnect calls it before letting the host go. The cookie is cleared even
// when the host no longer offers the connection point, which makes a second call do nothing.
void CompIMPInitialise::unadvise() {
    if (!m_host || m_cookie == 0)
        return;
    void* found = nullptr;
    if (m_host->QueryInterface(DW2Host::IID_IConnectionPointContainer(), &found) == kS_OK && found) {
        auto* container = static_cast<DW2Host::IConnectionPointContainer*>(found);
        DW2Host::IConnectionPoint* point = nullptr;
        if (container->FindConnectionPoint(DW2Host::IID_IMPNotify(), &point) == kS_OK && point) {
            point->Unadvise(m_cookie);
            point->Release();
        }
        container->Release();
    }
    m_cookie = 0;
}

// Can be called without a connection, since each step tests its pointer. Disabling the filter
// early empties the buffer and cuts a running delivery short, so the memory lock below is soon
// free.
HRESULT CompIMPInitialise::MPDisconnect() {
    unadvise();
    if (m_filter)
        m_filter->setEnable(false);
    if (m_memAPI)
        for (int i = 0; i < m_memAPI->MAPI_proxiesNeeded(); ++i)
            m_memAPI->MAPI_associate(nullptr, nullptr, i, nullptr);
    // The pusher delivers under the memory lock: once the filter lets go of the port objects
    // under it, no delivery can still be reading from one.
    if (m_memAPI)
        m_memAPI->MAPI_lock(true);
    if (m_filter)
        for (std::size_t i = 0; i < m_filter->portCount(); ++i)
            m_filter->setPort(i, nullptr);
    if (m_memAPI)
        m_memAPI->MAPI_lock(false);
    releasePorts();
    if (m_output)
        m_output->Release();
    m_output = nullptr;
    if (m_host)
        m_host->Release();
    m_host = nullptr;
    return kS_OK;
}

QWidget* CompIMPInitialise::workspace(QWidget* parent) {
    // Widgets may be created and re-parented only on the GUI thread; any other thread gets the
    // present workspace, which may be null.
    if (!NS_Utilities::mainThreadRunning())
        return m_workspace.data();
    // The QPointer also turns null when Qt deletes the area together with its parent, and a new
    // one is then made.
    if (!m_workspace) {
        auto* area = new EditorMdiArea(parent);
        area->setObjectName(QStringLiteral(K9RX_PROGRAM_TITLE));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_workspace = area;
        if (m_memAPI)
            m_memAPI->MAPI_setWorkspace(area);
        return area;
    }
    if (!parent && m_server && !(m_memAPI && m_memAPI->MAPI_closingDown(false) == 0))
        parent = m_server->stepParent(true);
    // QWidget::setParent hides the widget, so the caller has to show it again. The move puts it in
    // the new parent's top left corner.
    m_workspace->setParent(parent);
    m_workspace->move(0, 0);
    return m_workspace.data();
}

EditorMdiArea* CompIMPInitialise::currentWorkspace() const {
    return m_workspace.data();
}

void CompIMPInitialise::createEditorByCLSID(std::uint32_t modifiers, bool wrap, const QUuid& clsid, int subId,
                                            QWidget** out, CUserInterfaceServer* server, const QRect* rect) {
    if (!server)
        return;
    // Opening an editor can run code that deletes the window server; the guard then turns null and
    // the loop ends before using it again.
    QPointer<CUserInterfaceServer> guard(server);
    const int passedSubId = clsid.isNull() ? 0 : subId;
    // A copy of the list, so the loop keeps its own sequence if an add-on changes the registry
    // meanwhile. Qt shares the data until then, which keeps the copy cheap.
    const QList<TAddOnDescriptor*> descriptors = m_registry->modules();
    for (TAddOnDescriptor* descriptor : descriptors) {
        if (!descriptor)
            continue;
        if (descriptor->role == AddOnRole::kCommand)
            continue; // opening an editor never performs a command
        if (!clsid.isNull() && descriptor->clsid != clsid)
            continue;
        server->editor_helper(wrap, static_cast<std::uint32_t>(passedSubId), descriptor, out, rect,
                              modifiers);
        if (!guard)
            return;
    }
}

void CompIMPInitialise::createUIElements(CUserInterfaceServer* server) {
    if (!server)
        return;
    QMutexLocker locker(m_lock.get());
    server->UI_setupDefaultMenus();
    // The add-ons must be initialised before the builder uses their registry. After a successful
    // MPConnect this has usually been done; otherwise it happens here.
    if (!m_registry->initialized())
        m_registry->initializeAddOnModules(m_memAPI, server);
    UIElementsBuilder(*m_registry, m_memAPI, *server).build();
    // Sent last, so that add-ons hear event 0 only when the menus have been built.
    doNotifyAboutUIEvent(0);
}

bool CompIMPInitialise::initializeAddOnModules(CUserInterfaceServer* server) {
    QMutexLocker locker(m_lock.get());
    return m_registry->initializeAddOnModules(m_memAPI, server);
}

void CompIMPInitialise::doNotifyAboutUIEvent(std::uint32_t code) {
    QMutexLocker locker(m_lock.get());
    // Runs with m_lock held: an add-on may call back into the component on this thread, but other
    // threads wait until every add-on has answered. Descriptors without a loaded add-on are
    // skipped.
    for (TAddOnDescriptor* descriptor : m_registry->modules())
        if (descriptor && descriptor->addOn)
            descriptor->addOn->GP_uiEvent(code);
}

void CompIMPInitialise::forceUpdatePortInformationForAll() {
    QMutexLocker locker(m_lock.get());
    for (auto it = m_ports.rbegin(); it != m_ports.rend(); ++it)
        if (*it)
            (*it)->updatePortInformation();
}

// The pointer is returned without an added reference, and a disconnection or reconnection releases
// the object behind it. With two ports, indexes 0 and 1 are valid, while -1 and 2 give null.
TInputOutput_Editor* CompIMPInitialise::inputOutput(int index) {
    QMutexLocker locker(m_lock.get());
    if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size())
        return nullptr;
    return m_ports[static_cast<std::size_t>(index)];
}

// Has no effect before the first connection, when there is no memory interface to hold a document;
// documentDirty then answers false.
void CompIMPInitialise::setDocumentDirty(bool dirty) {
    QMutexLocker locker(m_lock.get());
    if (NS_Utilities::TDocuSaveLoad* document = documentOf(m_memAPI))
        document->DSL_setDocumentDirty(dirty);
}

bool CompIMPInitialise::documentDirty() {
    QMutexLocker locker(m_lock.get());
    NS_Utilities::TDocuSaveLoad* document = documentOf(m_memAPI);
    return document && document->DSL_documentDirty();
}
