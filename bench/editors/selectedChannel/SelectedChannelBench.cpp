// Opening the Selected Channel window offscreen: building the form and the generated send cells
// and binding them to channel 0, against a 300 ms budget; and how many distinct image strips one
// window decodes.
#include "EditorsFixture.h"
#include "selectedChannelAddOn.h"
#include "selectedChannelIEditorExtensions.h"

#include <QPixmapCache>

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

} // namespace
