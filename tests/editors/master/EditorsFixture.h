// The real component and memory interface over the virtual MIDI backend, with the program's own
// add-ons that a test names (the Master and Sends On Fader unless it names others), optionally the
// codec add-on and test add-ons; a main window with the workspace; and a simulated console on the
// selected port pair.
//
//     start(Options{{"SendsOnFaderAddOn"}});
//     auto* w = openEditor<SendsOnFaderIEditorExtensions>("SendsOnFaderAddOn", 1);
//
// An editor subsystem's add-on is there once the program registers it (src/app/EditorAddOns.cpp).
//
// A fixture that sets keepSession lets the program keep its session (host, component, main window
// and console) from one test to the next that starts with the same options; the next test finds
// it reset to what a fresh start holds. A test with test add-ons, one that asks for Options::fresh
// and one that failed get and leave a fresh one.
#pragma once

#include "CMarshallDispatcher.h"
#include "CUserInterfaceServer.h"
#include "ComponentFixture.h"
#include "EditorMdiArea.h"
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "InputPatchAddOn.h"
#include "KGuidConversion.h"
#include "LayerAddOn.h"
#include "MasterAddOn.h"
#include "MasterStereoAddOn.h"
#include "MemIds.h"
#include "MemNames.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "ProgramSettings.h"
#include "RealAddOns.h"
#include "SendsOnFaderAddOn.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"
#include "UndoEdit.h"
#include "selectedChannelAddOn.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <memory>
#include <utility>

// Present in the sanitizer builds only.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace editorstest {

using componenttest::waitUntil;

// What a kept session holds between tests, and what it held right after its start.
struct EditorsSession {
    QString key; // the options it was started with
    std::unique_ptr<QTemporaryDir> settingsDir;
    std::shared_ptr<k9::platform::VirtualMidiSystem> system;
    std::shared_ptr<hosttest::FakePacingClock> clock;
    DW2Host::ClientIUnknown* client = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> accessor;
    CompIMPInitialise* component = nullptr;
    componenttest::MapPrefs* prefs = nullptr;
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    std::unique_ptr<QMainWindow> window;
    EditorMdiArea* area = nullptr;
    CUserInterfaceServer* server = nullptr;
    std::unique_ptr<k9::console::SimulatedConsole> console;
    bool hasConsole = false;
    QMap<int, QVariant> freshPrefs;
    bool freshSelChLink = false;
    quint32 freshOnline = 0;
    StdIMemAPI::Associations freshAssociations;
    QSize freshWindowSize;

    QString settingsPath() const { return settingsDir->filePath(QStringLiteral("ports.ini")); }
    // Points the process's host globals at this session's.
    void install() const {
        const QString path = settingsPath();
        DW2Host::setPortSettingsFactory([path] { return openSettingsFile(path); });
        DW2Host::setPacingClock(clock);
        DW2Host::m_client = system;
    }
    // Takes everything down in the order a fixture's teardown does.
    void release() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (server)
            server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (area) {
            area->setParent(nullptr);
            delete area;
            area = nullptr;
        }
        server = nullptr;
        window.reset();
        console.reset();
        if (component)
            component->MPDisconnect();
        if (client)
            client->Release();
        client = nullptr;
        if (component)
            component->Release();
        component = nullptr;
        prefs = nullptr;
        accessor.reset();
        DW2Host::m_client.reset();
        DW2Host::setPortSettingsFactory({});
        DW2Host::setPacingClock(nullptr);
        system.reset();
        clock.reset();
        dispatcher.reset();
    }
};

// The program's kept session; taken down at the end of each run of the tests, before the
// application object and before the leak check.
inline std::unique_ptr<EditorsSession>& keptSession() {
    static std::unique_ptr<EditorsSession> session;
    return session;
}

inline void dropKeptSession() {
    if (std::unique_ptr<EditorsSession> session = std::move(keptSession()))
        session->release();
}

class KeptSessionEnvironment : public ::testing::Environment {
public:
    void TearDown() override { dropKeptSession(); }
    static void ensure() {
        static bool added = false;
        if (!added)
            ::testing::AddGlobalTestEnvironment(new KeptSessionEnvironment);
        added = true;
    }
};

// The program writing the memory with no undo step and without saying that the change is one of
// those that take none fails the test that made it, whatever handed control to the code that wrote
// (the user's input, a queued call, a timer, a window built, shown or closing); and a window that
// writes while it is told of a change (a rebinding, a table change) fails it even inside a change
// declared to take no step. Only what the test's own code writes outside every event is no
// control's.
inline void reportStrayWrite(int element, int param, int channel) {
    // A window's reaction to a change is the program's, whoever made the change.
    if (eventDepth() == 0 && !ObserversTold::open())
        return;
    using NS_LookupUtility::gNameTable;
    std::string name = std::to_string(element) + "/" + std::to_string(param);
    if (element >= 0 && element < NS_LookupUtility::kNameTableCount && gNameTable[element].name) {
        name = std::string(gNameTable[element].name) + "/" + std::to_string(param);
        for (const auto* p = gNameTable[element].params; p && p->name; ++p)
            if (p->param == param)
                name = std::string(gNameTable[element].name) + "/" + p->name;
    }
    // K9_STRAY_STACK set: where it was written, in a sanitizer build.
    if (qEnvironmentVariableIsSet("K9_STRAY_STACK") && __sanitizer_print_stack_trace)
        __sanitizer_print_stack_trace();
    ADD_FAILURE() << "the program wrote " << name << " ch " << channel
                  << (ObserversTold::open()  ? " reacting to a change"
                      : userInputDepth() > 0 ? " handling the user's input"
                                             : " handling an event")
                  << " with no undo step (make it one, or a NoUndoStep named among what is not undone)";
}

class EditorsFixture : public componenttest::ComponentFixture {
protected:
    struct Options {
        // The program's add-ons by class name (as in the add-on table), registered in its order.
        QStringList addOns{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn")};
        bool codec = true; // the codec add-on as well
        bool console = true;
        std::vector<componenttest::TestAddOn*> extra; // after the program's add-ons
        int model = -1;                               // a console model (0, 1, 2); -1 keeps the default
        bool fresh = false; // a new component even where the fixture keeps its session
    };

    void SetUp() override {
        UndoEdit::setStrayWriteObserver(&reportStrayWrite);
        if (!keepSession || !keptSession()) {
            ComponentFixture::SetUp();
            return;
        }
        // The kept session's host stands in for a new one; start() takes the rest or drops it all.
        testApp();
        EditorsSession& session = *keptSession();
        session.install();
        system = session.system;
        clock = session.clock;
        client = session.client;
        session.client = nullptr;
        accessor = std::move(session.accessor);
        m_hostKept = true;
    }

    void start(Options options) {
        if (m_hostKept) {
            m_hostKept = false;
            if (canKeep(options) && keptSession()->key == keyOf(options)) {
                takeSession();
                resetSession(options);
                return;
            }
            // Another set-up: the kept session goes and this test starts from nothing.
            giveHostBack();
            dropKeptSession();
            ComponentFixture::SetUp();
        }
        m_keep = canKeep(options);
        startFresh(options);
    }

    void startFresh(const Options& options) {
        ASSERT_FALSE(QDir(QStringLiteral(":/img")).isEmpty()) << "the image strips are not linked in";
        // Marshalled calls (observer alerts from other threads, coalesced refreshes) need it.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        CompIMPInitialise::Options componentOptions;
        componentOptions.makePreferences = [this] {
            prefs = new componenttest::MapPrefs;
            return prefs;
        };
        QStringList names = options.addOns;
        if (options.codec && !names.contains(QStringLiteral("CodecAddOn")))
            names.append(QStringLiteral("CodecAddOn"));
        QStringList unknown;
        componentOptions.fillRegistry = [&unknown, names, options](AddOnArchiver& registry) {
            unknown = appendRealAddOns(registry, names);
            for (componenttest::TestAddOn* addOn : options.extra)
                registry.appendAddOn(addOn, addOn->clsid());
        };
        component = new CompIMPInitialise(nullptr, componentOptions);
        EXPECT_TRUE(unknown.isEmpty())
            << "not add-ons of the program: " << unknown.join(QLatin1Char(' ')).toStdString();
        findAddOns();
        ASSERT_EQ(connect(), 0);
        api = component->memAPI();
        window = std::make_unique<QMainWindow>();
        window->resize(1000, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(window.get()));
        window->setCentralWidget(area);
        server = component->server();
        server->UI_assignContext(window->menuBar(), area);
        server->UI_setupDefaultMenus();
        window->show();
        QCoreApplication::processEvents();
        if (options.console) {
            TInputOutput_Editor* port = component->inputOutput(0);
            const QUuid pair[2] = {port->plugs(false).firstKey(), port->plugs(true).firstKey()};
            port->selectPorts(pair, 0);
            console =
                std::make_unique<k9::console::SimulatedConsole>(system->source(0), system->destination(0));
            // The selection and the sends-on-fader keys travel only while the selection is linked.
            api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
        }
        if (m_keep)
            recordFresh(options);
        if (options.model >= 0)
            api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(options.model);
    }

    void TearDown() override {
        // Alerts still marshalled reach their proxies before the windows go.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (server)
            server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_hostKept) {
            // The test never started: the host goes back to the session untouched otherwise.
            m_hostKept = false;
            giveHostBack();
            return;
        }
        if (m_keep && m_pending && !HasFailure() && component && !component->tornDown()) {
            keepSessionForNextTest();
            return;
        }
        if (area) {
            area->setParent(nullptr);
            delete area;
        }
        window.reset();
        console.reset();
        ComponentFixture::TearDown();
        dispatcher.reset();
    }

    // Takes this test's session down to what a fresh start holds and keeps it for the next test,
    // as between two tests; then takes it back as a test that starts with these options does.
    void restartKeptSession(const Options& options) {
        ASSERT_TRUE(m_keep) << "the session is not kept";
        TearDown();
        SetUp();
        start(options);
    }

    // Keeps the session after a test that passed; a fixture that sets it from its constructor.
    bool keepSession = false;

    // Online with the console, once the initial requests have been answered and handled.
    // The console's model is the last answer to come in, and a model other than the editor's closes
    // every window: a window opened before it is in may be gone a moment later on a busy machine.
    void goOnline() {
        api->MAPI_setOnline(3);
        if (console) {
            console->waitUntilIdle();
            if (!console->silent()) {
                constexpr short kModel = elem::kBackupModelName;
                waitUntil(
                    [&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); });
            }
        }
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A registered add-on by class name, as its own class; null when it is not registered as one.
    template <class AddOn = IGenericEditorPluginInterface> AddOn* addOn(const QString& name) const {
        for (const TAddOnDescriptor* descriptor : component->modules())
            if (descriptor->name == name)
                return dynamic_cast<AddOn*>(descriptor->addOn);
        return nullptr;
    }
    // The class identifier a registered add-on's editors open by; null when it is not registered.
    QUuid classIdOf(const QString& name) const {
        for (const TAddOnDescriptor* descriptor : component->modules())
            if (descriptor->name == name)
                return descriptor->clsid;
        return QUuid();
    }

    // Opens an editor window through the window server, as a menu entry does, and lets it settle;
    // the editor widget as Window, or null.
    template <class Window = QWidget> Window* openEditor(const QUuid& clsid, int subId = 1) {
        QWidget* editor = open(clsid, subId);
        QCoreApplication::processEvents();
        return dynamic_cast<Window*>(editor);
    }
    template <class Window = QWidget> Window* openEditor(const QString& addOnName, int subId = 1) {
        const QUuid clsid = classIdOf(addOnName);
        EXPECT_FALSE(clsid.isNull()) << addOnName.toStdString() << " is not registered";
        return clsid.isNull() ? nullptr : openEditor<Window>(clsid, subId);
    }
    QWidget* open(const QUuid& clsid, int subId) {
        QWidget* editor = nullptr;
        server->CS_openEditor(clsid, subId, &editor, nullptr, true);
        return editor;
    }

    void set(short element, short param, short channel, int value) {
        // The test's own write, even while a control holds the user's input (a question box open):
        // it stands for a change the console or another window makes.
        const int input = std::exchange(userInputDepth(), 0);
        const int events = std::exchange(eventDepth(), 0);
        api->MAPI_setIndParam(element, param, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::eNoPostAction);
        eventDepth() = events;
        userInputDepth() = input;
    }
    int get(short element, short param, short channel) {
        return api->MAPI_getIndParam(element, param, channel, false, nullptr);
    }

    // The console's copy of a parameter reaches value before the safety deadline.
    bool consoleHolds(int element, int param, int channel, int value) {
        return waitUntil([&] { return console->value(element, param, channel) == value; });
    }

private:
    // K9_TEST_FRESH_SESSIONS set: every test starts a fresh session, to compare against.
    static bool canKeep(const Options& options) {
        static const bool freshOnly = qEnvironmentVariableIsSet("K9_TEST_FRESH_SESSIONS");
        return options.extra.empty() && !options.fresh && !freshOnly;
    }
    static QString keyOf(const Options& options) {
        return QStringLiteral("%1|%2|%3")
            .arg(options.addOns.join(QLatin1Char(',')))
            .arg(options.codec)
            .arg(options.console);
    }

    void findAddOns() {
        master = addOn<MasterAddOn>(QStringLiteral("MasterAddOn"));
        sends = addOn<SendsOnFaderAddOn>(QStringLiteral("SendsOnFaderAddOn"));
        patchAddOn = addOn<PatchAddOn>(QStringLiteral("PatchAddOn"));
        inputPatchAddOn = addOn<InputPatchAddOn>(QStringLiteral("InputPatchAddOn"));
        outputPort = addOn<OutputPortAddOn>(QStringLiteral("OutputPortAddOn"));
        selChannel = addOn<selectedChannelAddOn>(QStringLiteral("selectedChannelAddOn"));
        layer = addOn<LayerAddOn>(QStringLiteral("LayerAddOn"));
        masterStereo = addOn<MasterStereoAddOn>(QStringLiteral("MasterStereoAddOn"));
    }

    // What the reset brings back, read right after a fresh start (before the test's own model).
    void recordFresh(const Options& options) {
        auto session = std::make_unique<EditorsSession>();
        session->key = keyOf(options);
        session->hasConsole = options.console;
        session->freshPrefs = prefs->values();
        IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
        session->freshSelChLink = xtnd->MAPI_isSelChLink(nullptr);
        session->freshOnline = api->MAPI_online();
        if (auto* std = dynamic_cast<StdIMemAPI*>(api))
            session->freshAssociations = std->associations();
        session->freshWindowSize = window->size();
        m_pending = std::move(session);
    }

    void keepSessionForNextTest() {
        std::unique_ptr<EditorsSession> session = std::move(m_pending);
        dropKeptSession();
        if (!session->settingsDir) {
            // The port identities move out of this test's folder, which goes with the test.
            session->settingsDir = std::make_unique<QTemporaryDir>();
            if (QFile::exists(settingsPath()))
                QFile::copy(settingsPath(), session->settingsPath());
        }
        session->system = std::move(system);
        session->clock = std::move(clock);
        session->client = client;
        client = nullptr;
        session->accessor = std::move(accessor);
        session->component = component;
        component = nullptr;
        session->prefs = prefs;
        prefs = nullptr;
        session->dispatcher = std::move(dispatcher);
        session->window = std::move(window);
        session->area = area;
        area = nullptr;
        session->server = server;
        server = nullptr;
        session->console = std::move(console);
        session->install();
        keptSession() = std::move(session);
        KeptSessionEnvironment::ensure();
    }

    void giveHostBack() {
        EditorsSession& session = *keptSession();
        session.client = client;
        client = nullptr;
        session.accessor = std::move(accessor);
        system.reset();
        clock.reset();
    }

    void takeSession() {
        m_keep = true;
        std::unique_ptr<EditorsSession> session = std::move(keptSession());
        component = session->component;
        session->component = nullptr;
        prefs = session->prefs;
        dispatcher = std::move(session->dispatcher);
        window = std::move(session->window);
        area = session->area;
        server = session->server;
        console = std::move(session->console);
        api = component->memAPI();
        findAddOns();
        m_pending = std::move(session);
    }

    // Back to what a fresh start holds: offline with nothing in flight, no windows, the memory,
    // the document, the undo stores, the preferences and the window places as new, and a console
    // that has just been switched on.
    void resetSession(const Options& options) {
        EditorsSession& fresh = *m_pending;
        IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
        server->CS_closeEditor(nullptr);
        api->MAPI_setOnline(0);
        settleSession();
        if (console) {
            console->waitUntilIdle();
            console.reset();
        }
        settleSession();
        // A test may have taken the GUI dispatcher away, as in a bare program.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        if (auto* std = dynamic_cast<StdIMemAPI*>(api))
            std->setAssociations(fresh.freshAssociations);
        // The memory reads some of them (the device number) as it is rebuilt.
        prefs->replaceValues(fresh.freshPrefs);
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        ASSERT_NE(toral, nullptr);
        toral->reset2defaults(true);
        // Never online with a console yet, nothing in flight on the link.
        toral->stepWatch().reset();
        toral->crossings().clear();
        if (auto* document = dynamic_cast<ToralIMemAPIQObject*>(api->MAPI_qself())) {
            document->DSL_startAsNew();
            document->setNewSession(true);
        }
        // The model of the preferences, as the start reads it: without reopening the default windows.
        toral->reloadModelFromPrefs();
        xtnd->MAPI_setSelChLink(fresh.freshSelChLink);
        settleSession();
        server->CS_closeEditor(nullptr);
        settleSession();
        component->setReloadPending(true);
        server->UI_forgetWindowState();
        clock->reset();
        window->resize(fresh.freshWindowSize);
        api->MAPI_setOnline(fresh.freshOnline);
        settleSession();
        if (fresh.hasConsole) {
            console =
                std::make_unique<k9::console::SimulatedConsole>(system->source(0), system->destination(0));
            xtnd->MAPI_setSelChLink(true);
        }
        // Last: the steps above write some of them.
        prefs->replaceValues(fresh.freshPrefs);
        if (options.model >= 0)
            xtnd->MAPI_setModelType(options.model);
    }

    static void settleSession() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool m_hostKept = false;
    bool m_keep = false;
    std::unique_ptr<EditorsSession> m_pending; // this test's session, kept at its end

protected:
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    FakePlatformUi ui;
    ScopedPlatformUi scopedUi{&ui};
    IMemAPI* api = nullptr;
    MasterAddOn* master = nullptr;
    SendsOnFaderAddOn* sends = nullptr;
    PatchAddOn* patchAddOn = nullptr;
    InputPatchAddOn* inputPatchAddOn = nullptr;
    OutputPortAddOn* outputPort = nullptr;
    selectedChannelAddOn* selChannel = nullptr;
    LayerAddOn* layer = nullptr;
    MasterStereoAddOn* masterStereo = nullptr;
    std::unique_ptr<QMainWindow> window;
    EditorMdiArea* area = nullptr;
    CUserInterfaceServer* server = nullptr;
    std::unique_ptr<k9::console::SimulatedConsole> console;
};

} // namespace editorstest
