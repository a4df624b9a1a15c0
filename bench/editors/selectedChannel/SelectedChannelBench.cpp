// Opening the Selected Channel window offscreen: building the form and the generated send cells
// and binding them to channel 0, against a 300 ms budget; and how many distinct image strips one
// window decodes. Following the channel: one rebinding per kind (40 ms budget in release), a burst
// of 200 selections (one or two rebindings) and the 600-write PRE command (100 ms offline; online,
// the time until the simulated console holds all 600 values, one undo step).
#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "EditorsFixture.h"
#include "MemIds.h"
#include "selectedChannelAddOn.h"
#include "selectedChannelIEditorExtensions.h"

#include <QPixmapCache>
#include <QSignalSpy>

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

class SelectedChannelScene : public editorstest::EditorsFixture {
public:
    SelectedChannelScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("selectedChannelAddOn")};
        options.console = false;
        start(options);
    }
    ~SelectedChannelScene() override { TearDown(); }
    void TestBody() override {}

    selectedChannelIEditorExtensions* openMainView() {
        return dynamic_cast<selectedChannelIEditorExtensions*>(
            open(selectedChannelAddOn::classId(), selectedChannelAddOn::kMainView));
    }
    selectedChannelIEditorExtensions* openLockedView() {
        return dynamic_cast<selectedChannelIEditorExtensions*>(
            open(selectedChannelAddOn::classId(), selectedChannelAddOn::kAdditionalView));
    }
    // The console's selection, as the desk's SEL keys set it.
    void select(int channel) {
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, static_cast<short>(channel));
    }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

void BM_OpenSelectedChannelWindow(benchmark::State& state) {
    SelectedChannelScene scene;
    int widgets = 0;
    for (auto _ : state) {
        QPixmapCache::clear();
        selectedChannelIEditorExtensions* w = scene.openMainView();
        if (!w) {
            state.SkipWithError("no Selected Channel window");
            return;
        }
        widgets = w->findChildren<QWidget*>().size();
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["widgets"] = widgets;
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_OpenSelectedChannelWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void settleEvents() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void BM_PerformChannelChange(benchmark::State& state) {
    SelectedChannelScene scene;
    selectedChannelIEditorExtensions* w = scene.openLockedView();
    if (!w) {
        state.SkipWithError("no Selected Channel window");
        return;
    }
    settleEvents();
    const int channel = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w->setchannel(channel == 0 ? 1 : 0);
        settleEvents();
        w->channelNotifier()->setValue(channel);
        state.ResumeTiming();
        w->perform_channelChange();
    }
    state.counters["budget_ms"] = 40;
}
// Input, mix, matrix and stereo.
BENCHMARK(BM_PerformChannelChange)->Arg(0)->Arg(56)->Arg(72)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_SelectionBurst(benchmark::State& state) {
    SelectedChannelScene scene;
    selectedChannelIEditorExtensions* w = scene.openMainView();
    if (!w) {
        state.SkipWithError("no Selected Channel window");
        return;
    }
    settleEvents();
    int rebindings = 0;
    for (auto _ : state) {
        QSignalSpy rebound(w, &selectedChannel::channelRebound);
        for (int i = 0; i < 200; ++i)
            scene.select(i % 83);
        settleEvents();
        rebindings = rebound.count();
    }
    state.counters["rebindings"] = rebindings;
}
BENCHMARK(BM_SelectionBurst)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreCommandAllChannelsAllMatrices(benchmark::State& state) {
    SelectedChannelScene scene;
    selectedChannelIEditorExtensions* w = scene.openMainView();
    if (!w || w->matrixCells().isEmpty()) {
        state.SkipWithError("no Selected Channel window");
        return;
    }
    settleEvents();
    COnOffButton* pre = nullptr;
    for (COnOffButton* b : w->matrixCells().first()->findChildren<COnOffButton*>())
        if (b->objectName().startsWith(QLatin1String("preButton")))
            pre = b;
    int id = 4;
    for (auto _ : state) {
        w->preButtonMenuItemSelected(id, pre); // 8 x (56 + 16 + 3) writes, one undo step
        id = id == 4 ? 5 : 4;
    }
    state.counters["writes"] = 600;
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_PreCommandAllChannelsAllMatrices)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same command online: every one of the 600 writes reaches the simulated console, paced by the
// memory interface's send throttle, and the whole command stays one undo step.
class SelectedChannelOnlineScene : public editorstest::EditorsFixture {
public:
    SelectedChannelOnlineScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("selectedChannelAddOn")};
        start(options);
        goOnline();
        // A model change closes and reopens the windows: open once the console's model is in.
        const short name = elem::kBackupModelName;
        editorstest::waitUntil(
            [&] { return get(name, 1, 0) == console->value(name, 1, 0) && console->quiet(); });
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view = dynamic_cast<selectedChannelIEditorExtensions*>(
            open(selectedChannelAddOn::classId(), selectedChannelAddOn::kMainView));
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    ~SelectedChannelOnlineScene() override { TearDown(); }
    void TestBody() override {}

    struct Address {
        short element;
        short channel;
        short param;
    };
    // The 600 send points of "ALL x ALL" on a matrix send.
    static std::vector<Address> matrixSendPoints() {
        std::vector<Address> all;
        for (const auto& scope :
             {std::make_pair(elem::kInputToMatrix, 56), std::make_pair(elem::kMixToMatrix, 16),
              std::make_pair(elem::kStereoToMatrix, 3)})
            for (int ch = 0; ch < scope.second; ++ch)
                for (int k = 0; k < 8; ++k)
                    all.push_back({short(scope.first), short(ch), short(4 + 3 * k)});
        return all;
    }
    int consoleHolding(const std::vector<Address>& points, int value) const {
        int n = 0;
        for (const Address& a : points)
            n += console->value(a.element, a.param, a.channel) == value ? 1 : 0;
        return n;
    }
    int editorHolding(const std::vector<Address>& points, int value) {
        int n = 0;
        for (const Address& a : points)
            n += get(a.element, a.param, a.channel) == value ? 1 : 0;
        return n;
    }
    using editorstest::EditorsFixture::api;

    selectedChannelIEditorExtensions* view = nullptr;
};

void BM_PreCommandOnlineEveryMessageArrives(benchmark::State& state) {
    SelectedChannelOnlineScene scene;
    selectedChannelIEditorExtensions* w = scene.view;
    if (!w || w->matrixCells().isEmpty()) {
        state.SkipWithError("no Selected Channel window");
        return;
    }
    COnOffButton* pre = nullptr;
    for (COnOffButton* b : w->matrixCells().first()->findChildren<COnOffButton*>())
        if (b->objectName().startsWith(QLatin1String("preButton")))
            pre = b;
    const std::vector<SelectedChannelOnlineScene::Address> points =
        SelectedChannelOnlineScene::matrixSendPoints();
    int id = 5;
    int arrived = 0;
    double commandMs = 0;
    int iterations = 0;
    for (auto _ : state) {
        const int value = id == 5 ? 1 : 0;
        const auto started = std::chrono::steady_clock::now();
        w->preButtonMenuItemSelected(id, pre);
        commandMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Until the console holds every value (the writes leave through the throttle).
        editorstest::waitUntil([&] { return scene.consoleHolding(points, value) == int(points.size()); },
                               20000);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(ms / 1000.0);
        arrived = scene.consoleHolding(points, value);
        ++iterations;
        id = id == 5 ? 4 : 5;
    }
    // One undo takes the last command back whole, on the console too.
    const int last = id == 5 ? 0 : 1;
    scene.api->MAPI_performUndoRedo(true);
    const bool restored = editorstest::waitUntil(
        [&] { return scene.consoleHolding(points, 1 - last) == int(points.size()); }, 20000);
    state.counters["writes"] = double(points.size());
    state.counters["arrived_last"] = arrived;
    state.counters["command_ms"] = iterations ? commandMs / iterations : 0;
    state.counters["one_undo_restores_all"] =
        restored && scene.editorHolding(points, 1 - last) == int(points.size());
}
BENCHMARK(BM_PreCommandOnlineEveryMessageArrives)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
