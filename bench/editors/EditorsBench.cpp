// The Master window's channel refresh under a burst of selections and its opening time, progress
// reports of a synchronisation while the GUI thread is held, and the caption filters of the Sends
// On Fader window under many pair and name changes.
#include "AskUser2SyncIEditorExtensions.h"
#include "CMarshallDispatcher.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "FakeMemAPI.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MasterAddOn.h"
#include "MasterIEditorExtensions.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "SendsOnFaderAddOn.h"
#include "SendsOnFaderIEditorExtensions.h"
#include "TNameObserver.h"
#include "VirtualMidiSystem.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// The first call builds the application and later calls return the same object. The argument
// variables are static because QApplication keeps references to them for its whole life. It is
// never deleted here, so it outlives every Scene.
QApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // Qt picks its platform plugin while QApplication is constructed, so the variable has to
        // be set first; offscreen lets widgets paint without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        MemAPIWidgetSide::install();
        new CMarshallDispatcher(a);
        return a;
    }();
    return instance;
}

// The component offline with the Master and Sends On Fader add-ons, in a main window.
struct Scene {
    Scene() {
        app();
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{}, std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        // Each add-on has its own Init call run before it is appended under its class id, the same
        // id that open() later asks the server for.
        options.fillRegistry = [](AddOnArchiver& registry) {
            auto* master = new MasterAddOn;
            master->Init_MasterAddOn();
            registry.appendAddOn(master, MasterAddOn::classId());
            auto* sends = new SendsOnFaderAddOn;
            sends->Init_SendsOnFaderAddOn();
            registry.appendAddOn(sends, SendsOnFaderAddOn::classId());
        };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        window.resize(1000, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(&window));
        // The window takes ownership of the area here, which is why the destructor has to detach
        // it before deleting it.
        window.setCentralWidget(area);
        component->server()->UI_assignContext(nullptr, area);
        window.show();
        // Drains the events of the first show, so they are not charged to the first timed
        // iteration.
        QCoreApplication::processEvents();
    }
    ~Scene() {
        closeAll();
        // The window is a member and is destroyed only after this body ends. If the area were
        // still its central widget, it would live on past the release of the component below.
        area->setParent(nullptr);
        delete area;
        component->MPDisconnect();
        client->Release();
        component->Release();
        DW2Host::m_client.reset();
    }
    QWidget* open(const QUuid& clsid) {
        QWidget* editor = nullptr;
        component->server()->CS_openEditor(clsid, 1, &editor, nullptr, true);
        return editor;
    }
    void closeAll() {
        component->server()->CS_closeEditor(nullptr);
        // Objects given to deleteLater stay alive until their DeferredDelete event is delivered,
        // which a bare processEvents outside an event loop may not do. Asking for that event type
        // frees them before the caller goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void set(short element, short param, short channel, int value) {
        IMemAPI* api = component->memAPI();
        api->MAPI_setIndParam(element, param, channel, value, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
    }

    // Members are initialised in declaration order, so this must stay above window: Qt aborts when
    // a widget is constructed without an application.
    const bool appReady = (app(), true); // before the window below
    DW2Host::ClientIUnknown* client = nullptr;
    CompIMPInitialise* component = nullptr;
    QMainWindow window;
    EditorMdiArea* area = nullptr;
};

void BM_FiftySelectionChangesInOneTurn(benchmark::State& state) {
    Scene scene;
    auto* master = dynamic_cast<MasterIEditorExtensions*>(scene.open(MasterAddOn::classId()));
    QCoreApplication::processEvents();
    // Baseline taken after the opening has settled, so refreshes caused by opening are left out of
    // the counter.
    const int before = master->channelRefreshes();
    int round = 0;
    for (auto _ : state) {
        // Values stay within 0 to 82 and each write differs from the one before it, also across
        // bursts: round 0 ends on 49 and round 1 starts on 1. No write is a repeat that could be
        // skipped.
        for (int i = 0; i < 50; ++i)
            scene.set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, (round + i) % 83);
        QCoreApplication::processEvents();
        ++round;
    }
    // Averages over all bursts: 1 means the 50 changes were merged into one refresh, 50 means one
    // refresh per change.
    state.counters["refreshes_per_burst"] = double(master->channelRefreshes() - before) / double(round);
}
BENCHMARK(BM_FiftySelectionChangesInOneTurn)->Unit(benchmark::kMicrosecond);

void BM_OpenMaster(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.open(MasterAddOn::classId()));
        // Kept inside the timing so that work the opening posts to the event loop counts as
        // opening time.
        QCoreApplication::processEvents();
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMaster)->Unit(benchmark::kMillisecond);

// A run whose synchronisation thread reports 1,000 times while the GUI thread waits for it.
class ReportingMemAPI : public FakeMemAPI {
public:
    int32_t MAPI_totalRecallEx(void*, bool, unsigned, IMPClientProgressHandler*, int*, QProgressDialog* dialog) override {
        // The join below blocks the calling thread until all reports are made, so MPProgress must
        // not wait for that thread or both would hang. The total of 1001 is one above the last
        // report, so no report reaches the end.
        std::thread reporter([this] {
            for (int i = 1; i <= 1000; ++i)
                editor->MPProgress(nullptr, i, 1000 + 1, nullptr);
        });
        reporter.join();
        // The first chance for updates queued during the join to run; the dialog's value is read
        // only after it.
        QCoreApplication::processEvents();
        lastValue = dialog->value();
        return 0;
    }
    AskUser2SyncIEditorExtensions* editor = nullptr;
    int lastValue = 0;
};

class CountingEditor : public AskUser2SyncIEditorExtensions {
public:
    using AskUser2SyncIEditorExtensions::AskUser2SyncIEditorExtensions;
    // Counts, then forwards to the base class, so the dialog is still updated as usual.
    void handle_MPProgress() override {
        ++updates;
        AskUser2SyncIEditorExtensions::handle_MPProgress();
    }
    int updates = 0;
};

void BM_ThousandProgressReportsWhileTheGuiWaits(benchmark::State& state) {
    app();
    ReportingMemAPI api;
    int updates = 0;
    int last = 0;
    for (auto _ : state) {
        auto* editor = new CountingEditor(nullptr, nullptr, Qt::Dialog);
        editor->EX_postInitialize(&api);
        editor->setrecall_selective(1);
        // The reporter thread calls through this pointer, so it must name the current editor
        // before EX_execute starts.
        api.editor = editor;
        // The run itself, without the editor's closing wait.
        QPointer<CountingEditor> guard(editor);
        state.PauseTiming();
        state.ResumeTiming();
        editor->EX_execute();
        // Copied before the deferred deletes below are delivered, since those may destroy the
        // editor. The value is overwritten each time, so the counter shows the last run and not a
        // sum.
        updates = editor->updates;
        last = api.lastValue;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["updates"] = updates;
    state.counters["last_value"] = last;
}
BENCHMARK(BM_ThousandProgressReportsWhileTheGuiWaits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThousandPairAndNameChanges(benchmark::State& state) {
    Scene scene;
    auto* sends = dynamic_cast<SendsOnFaderIEditorExtensions*>(scene.open(SendsOnFaderAddOn::classId()));
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        // round runs on across iterations. Channels go through the pairs 0/1 to 14/15, and the
        // pair value flips after every eight rounds. Round 11 gives first = 6, writes 1 to
        // channels 6 and 7, and sends the name M11 to channel 3. One iteration makes 1,000 pair
        // writes and 500 name writes.
        for (int i = 0; i < 500; ++i, ++round) {
            const short first = static_cast<short>(2 * (round % 8));
            scene.set(elem::kMixPair, param::kMixPair::kPair, first, (round / 8) % 2);
            scene.set(elem::kMixPair, param::kMixPair::kPair, static_cast<short>(first + 1), (round / 8) % 2);
            scene.set(elem::kNameMatrixModule, 0, static_cast<short>(round % 8),
                      TNameObserver::packWord(QStringLiteral("M%1").arg(round), 0, false));
        }
        QCoreApplication::processEvents();
    }
    // Read once after all iterations, so filters that pile up with the changes would show as a
    // count that grows with the run length.
    state.counters["filters_alive"] = sends->captionFilterCount();
}
BENCHMARK(BM_ThousandPairAndNameChanges)->Unit(benchmark::kMillisecond);

} // namespace
