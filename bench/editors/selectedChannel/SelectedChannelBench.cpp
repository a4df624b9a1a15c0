// Opening the Selected Channel window offscreen: building the form and the generated send cells
// and binding them to channel 0, against a 300 ms budget; and how many distinct image strips one
// window decodes. Following the channel: one rebinding per kind (40 ms budget in release), a burst
// of 200 selections (one or two rebindings) and the 600-write PRE command (100 ms offline).
#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "EditorsFixture.h"
#include "MemIds.h"
#include "selectedChannelAddOn.h"
#include "selectedChannelIEditorExtensions.h"

#include <QPixmapCache>
#include <QSignalSpy>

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
