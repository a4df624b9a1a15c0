// The program offscreen on a virtual MIDI system: from start-up to the event loop, shutdown, the
// menu bar built from the 47 add-ons, and a session of ten windows saved and reopened.
#include "CForeignWindowWrapper.h"
#include "CUserInterfaceServer.h"
#include "CompIMPInitialise.h"
#include "ComponentTestSupport.h"
#include "EditorAddOns.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "EditorProgram.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "MIDIClient.h"
#include "MemorySecretStore.h"
#include "PlatformUi.h"
#include "PortSettings.h"
#include "ProgramSettings.h"
#include "TDocuSaveLoad.h"
#include "VirtualMidiSystem.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// The offscreen platform warns once for every window whose size limits change: thousands of lines
// that would drown the figures. Everything else still goes through.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints()")))
        return;
    defaultHandler(type, context, message);
}

QApplication* app() {
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(quietHandler);
        QStandardPaths::setTestModeEnabled(true);
        auto* a = new QApplication(argc, argv);
        registerEditorAddOns();
        return a;
    }();
    return instance;
}

// Answers the session's file dialogs with one fixed path and every box with its default.
class QuietUi : public PlatformUi {
public:
    QString path;
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return path;
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override {
        return path;
    }
    QMessageBox::StandardButton messageBox(QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                           QMessageBox::StandardButtons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton) override {
        return defaultButton;
    }
};

struct Environment {
    Environment() {
        app();
        const QString file = dir.filePath("ports.ini");
        DW2Host::setPortSettingsFactory(
            [file] { return openSettingsFile(file); });
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{{"K9RX", "K9RX Port1"}},
            std::vector<k9::platform::VirtualEndpointSpec>{{"K9RX", "K9RX Port1"}});
    }
    ~Environment() {
        DW2Host::m_client.reset();
        DW2Host::setPortSettingsFactory({});
    }
    QTemporaryDir dir;
};

EditorProgram::Options options(std::vector<componenttest::TestAddOn*>* extra = nullptr) {
    EditorProgram::Options o;
    o.createMidiClient = false;
    o.component.makePreferences = [] { return new EditorIPrefsQuery(std::make_unique<MemorySecretStore>()); };
    if (extra)
        o.component.fillRegistry = [extra](AddOnArchiver& registry) {
            registry.enumerate();
            for (componenttest::TestAddOn* addOn : *extra)
                registry.appendAddOn(addOn, addOn->clsid(), QStringLiteral("Bench"));
        };
    return o;
}

// From nothing to the event loop with the default windows open, and the shutdown after it.
void BM_StartUpAndShutdown(benchmark::State& state) {
    Environment env;
    const bool measureStart = state.range(0) == 0;
    for (auto _ : state) {
        std::vector<componenttest::TestAddOn*> defaults{new componenttest::TestAddOn(
            QUuid::createUuid(), {{TGP_Information::kSingleWindow | TGP_Information::kDefaultEditor},
                                  {TGP_Information::kSingleWindow | TGP_Information::kDefaultEditor}})};
        EditorProgram program(options(&defaults));
        if (!measureStart)
            state.PauseTiming();
        program.start();
        QCoreApplication::processEvents();
        if (measureStart)
            state.PauseTiming();
        else
            state.ResumeTiming();
        program.shutdown();
        if (measureStart)
            state.ResumeTiming();
    }
}
// A fixed count: the paused half of each round (the start when the shutdown is measured) is not
// counted towards the minimum time, which would otherwise run hundreds of rounds.
BENCHMARK(BM_StartUpAndShutdown)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"shutdown"})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The menu bar of the 47 internal add-ons, built again on a fresh bar each time.
void BM_BuildMenuBar(benchmark::State& state) {
    Environment env;
    EditorProgram program(options());
    program.start();
    CompIMPInitialise* component = program.component();
    CUserInterfaceServer* server = component->server();
    auto* area = qobject_cast<QMdiArea*>(program.mainWindow()->centralWidget());
    for (auto _ : state) {
        state.PauseTiming();
        auto bar = std::make_unique<QMenuBar>();
        server->UI_assignContext(bar.get(), area);
        state.ResumeTiming();
        component->createUIElements(server);
        benchmark::DoNotOptimize(bar->actions().size());
        state.PauseTiming();
        server->UI_assignContext(nullptr, area);
        bar.reset();
        state.ResumeTiming();
    }
    state.counters["addOns"] = component->modules().size();
}
BENCHMARK(BM_BuildMenuBar)->Iterations(100)->Unit(benchmark::kMillisecond);

// A session of ten open windows and the whole memory image, saved, then reopened after the
// windows are closed.
void BM_Session(benchmark::State& state) {
    Environment env;
    QuietUi ui;
    ScopedPlatformUi seam(&ui);
    ui.path = env.dir.filePath("bench.TKD");
    std::vector<componenttest::EditorSpec> specs(10);
    auto* windows = new componenttest::TestAddOn(QUuid::createUuid(), specs);
    std::vector<componenttest::TestAddOn*> extra{windows};
    EditorProgram program(options(&extra));
    program.start();
    CUserInterfaceServer* server = program.component()->server();
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(program.component()->memAPI()->MAPI_qself());
    if (!document) {
        state.SkipWithError("no session document");
        return;
    }
    for (int subId = 1; subId <= 10; ++subId) {
        QWidget* window = nullptr;
        const QRect place(20 * subId, 10 * subId, 200, 120);
        server->CS_openEditor(windows->clsid(), subId, &window, &place, true);
    }
    const bool open = state.range(0) == 1;
    if (open && document->DSL_saveAs(nullptr, 0) != 0) {
        state.SkipWithError("the session was not saved");
        return;
    }
    for (auto _ : state) {
        if (open) {
            state.PauseTiming();
            server->CS_closeEditor(nullptr);
            state.ResumeTiming();
            document->DSL_load(nullptr, 0);
            server->CS_reopenDefaultEditors(true);
            QCoreApplication::processEvents();
        } else {
            document->DSL_setDocumentDirty(true);
            benchmark::DoNotOptimize(document->DSL_saveAs(nullptr, 0));
        }
    }
}
BENCHMARK(BM_Session)->Arg(0)->Arg(1)->ArgNames({"open"})->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
