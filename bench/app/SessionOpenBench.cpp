// Opening a full session in the program offscreen: every scene stored, every library entry filled,
// every channel and bus named, and every window of the Windows menu open and tiled. The same data
// opened as an editor file (which reopens each window at its place, in its state) and as a console
// file (which leaves the default windows), each from that full workspace, as File > Open runs it:
// to a settled screen. Offscreen by default; under an X server with QT_QPA_PLATFORM=xcb.
#include "CForeignWindowWrapper.h"
#include "CUserInterfaceServer.h"
#include "CompIMPInitialise.h"
#include "EditorAddOns.h"
#include "EditorIPrefsQuery.h"
#include "EditorProgram.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MemIds.h"
#include "MemorySecretStore.h"
#include "PlatformUi.h"
#include "PortSettings.h"
#include "ProgramSettings.h"
#include "SyncTables.h"
#include "TDocuSaveLoad.h"
#include "TLibData.h"
#include "TNameObserver.h"
#include "ToralIMemAPI.h"
#include "VirtualMidiSystem.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The offscreen platform warns once for every window whose size limits change.
QtMessageHandler defaultOpenHandler = nullptr;

void quietOpenHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints()")))
        return;
    defaultOpenHandler(type, context, message);
}

void openApp() {
    static int argc = 1;
    static char name[] = "bench_session_open";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // Offscreen unless a platform is named: under an X server (QT_QPA_PLATFORM=xcb) the
        // reopened windows' layout and paint are measured as a user meets them.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultOpenHandler = qInstallMessageHandler(quietOpenHandler);
        QStandardPaths::setTestModeEnabled(true);
        auto* a = new QApplication(argc, argv);
        registerEditorAddOns();
        return a;
    }();
    (void)instance;
}

// Every dialog answered with one path, every box with its default.
class OpenUi : public PlatformUi {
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

// Stores the current scene as every scene the memory holds; the number stored.
int storeEveryScene(IMemAPI& api) {
    IMemAPI::TLibData info;
    if (api.MAPI_getLibInfo(0, 1, nullptr, &info, false, 0) != 0)
        return 0;
    std::vector<std::uint8_t> image(info.dataSize);
    if (api.MAPI_getLibData(false, 0, 512, 0, image.data(), int(image.size()), nullptr) != 0)
        return 0;
    int stored = 0;
    for (int n = 1; n <= info.lastEntry; ++n)
        stored += api.MAPI_setLibData(0, short(n), 0, image.data(), int(image.size()), true) == 0;
    return stored;
}

// Fills every writable entry of every library the files hold with a copy of its first entry.
int fillEveryLibrary(IMemAPI& api) {
    constexpr std::uint32_t kEntriesFlag = 0x2;
    int stored = 0;
    for (const TCAT_ID_Plus_LibKind* row = SyncLibMappings::LibMappings(1);
         row->category != NS_SyncTables::kEndCategory; ++row) {
        if (!(row->flags & kEntriesFlag) || row->libKind <= 0)
            continue;
        IMemAPI::TLibData info;
        if (api.MAPI_getLibInfo(row->libKind, 0, nullptr, &info, false, quint8(row->category)) != 0)
            continue;
        QObject* first = nullptr;
        if (api.MAPI_getLibInfo(row->libKind, short(row->entryOffset), &first, nullptr, false,
                                quint8(row->category)) != 0 ||
            !first)
            continue;
        const QByteArray image = first->property("lib_buffer").toByteArray();
        const int start = info.lastReadOnly + info.firstEntry + (info.firstEntry == 0 ? 1 : 0);
        for (int p = start; p <= info.lastEntry; ++p) {
            const int entry = p + row->entryOffset - info.firstEntry;
            stored += api.MAPI_setLibData(row->libKind, short(entry), 0, image.constData(), image.size(),
                                          true) == 0;
        }
    }
    return stored;
}

// A name in every input channel and bus name field.
void nameEverything(IMemAPI& api) {
    const struct {
        short element, param;
        int channels;
    } fields[] = {{elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 56},
                  {elem::kNameMixModule, param::kNameMixModule::kNameShort1, 16},
                  {elem::kNameMatrixModule, param::kNameMatrixModule::kNameShort1, 8}};
    for (const auto& f : fields)
        for (int ch = 0; ch < f.channels; ++ch)
            api.MAPI_setIndParam(f.element, f.param, short(ch),
                                 TNameObserver::packWord(QStringLiteral("N%1").arg(ch + 1), 0, true),
                                 api.MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
}

// Counts what still changes the screen: paints, layouts and the window system's exposures.
class ScreenWork : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::LayoutRequest:
        case QEvent::Expose:
        case QEvent::Resize:
        case QEvent::Move:
            ++seen;
            break;
        default:
            break;
        }
        return false;
    }
};

// To a settled screen: events are handled until two rounds in a row bring no paint, layout or
// exposure (the window system's answers take a moment to come in).
void settle() {
    ScreenWork work;
    QCoreApplication::instance()->installEventFilter(&work);
    int quiet = 0;
    for (int round = 0; round < 200 && quiet < 2; ++round) {
        work.seen = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = work.seen == 0 ? quiet + 1 : 0;
        if (quiet > 0)
            QThread::msleep(2);
    }
    QCoreApplication::instance()->removeEventFilter(&work);
}

void leaves(QMenu* menu, QList<QAction*>& out) {
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            leaves(action->menu(), out);
        else
            out.append(action);
    }
}

// Opens every window of the Windows menu and tiles them; the number open.
int openEveryWindow(QMainWindow& main, QMdiArea& area) {
    QMenu* windows = nullptr;
    for (QAction* action : main.menuBar()->actions())
        if (action->menu() && action->menu()->title() == QLatin1String("&Windows"))
            windows = action->menu();
    QList<QAction*> entries;
    leaves(windows, entries);
    const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("Tile"),
                              QStringLiteral("Cascade")};
    QAction* tile = nullptr;
    for (QAction* entry : entries) {
        if (entry->text() == QLatin1String("Tile"))
            tile = entry;
        if (arrange.contains(entry->text()))
            continue;
        entry->trigger();
        settle();
    }
    if (tile)
        tile->trigger();
    settle();
    return area.subWindowList().size();
}

// File > Open as the menu entry runs it, to a settled screen.
void open(NS_Utilities::TDocuSaveLoad& document, CUserInterfaceServer& server) {
    document.DSL_setDocumentDirty(false);
    document.DSL_load(nullptr, 0);
    server.CS_reopenDefaultEditors(true);
    settle();
}

// Arg 0: the console file, 1: the editor file; both opened from the full workspace.
void BM_OpenFullSession(benchmark::State& state) {
    openApp();
    QTemporaryDir dir;
    const QString ports = dir.filePath("ports.ini");
    DW2Host::setPortSettingsFactory([ports] { return openSettingsFile(ports); });
    DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
        std::vector<k9::platform::VirtualEndpointSpec>{{"K9RX", "K9RX Port1"}},
        std::vector<k9::platform::VirtualEndpointSpec>{{"K9RX", "K9RX Port1"}});
    OpenUi ui;
    ScopedPlatformUi seam(&ui);
    {
        EditorProgram::Options options;
        options.createMidiClient = false;
        options.component.makePreferences = [] {
            return new EditorIPrefsQuery(std::make_unique<MemorySecretStore>());
        };
        EditorProgram program(options);
        program.start();
        CUserInterfaceServer* server = program.component()->server();
        IMemAPI* api = program.component()->memAPI();
        auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself());
        auto* area = qobject_cast<QMdiArea*>(program.mainWindow()->centralWidget());
        if (!document || !area) {
            state.SkipWithError("no session document or workspace");
        } else {
            settle();
            const int scenes = storeEveryScene(*api);
            const int entries = fillEveryLibrary(*api);
            nameEverything(*api);
            const int windows = openEveryWindow(*program.mainWindow(), *area);
            const QString editorFile = dir.filePath("full.TKD");
            const QString consoleFile = dir.filePath("full.K9R");
            for (const QString& path : {consoleFile, editorFile}) {
                ui.path = path;
                document->DSL_saveAs(nullptr, 0);
            }
            if (!QFile::exists(editorFile) || !QFile::exists(consoleFile)) {
                state.SkipWithError("the session was not saved");
            } else {
                const bool editor = state.range(0) == 1;
                for (auto _ : state) {
                    // From the full workspace each time: the editor file brings it back.
                    state.PauseTiming();
                    ui.path = editorFile;
                    open(*document, *server);
                    state.ResumeTiming();
                    ui.path = editor ? editorFile : consoleFile;
                    open(*document, *server);
                }
                state.counters["windows"] = windows;
                state.counters["reopened"] = area->subWindowList().size();
                state.counters["scenes"] = scenes;
                state.counters["entries"] = entries;
            }
        }
        program.shutdown();
    }
    DW2Host::m_client.reset();
    DW2Host::setPortSettingsFactory({});
}
BENCHMARK(BM_OpenFullSession)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"editorFile"})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
