// The CH 1-16 window offscreen: opening it to its first paint (budget 400 ms in release), and Hide
// All then Show All on its sixteen strips.
#include "EditorsFixture.h"
#include "LayerAddOn.h"
#include "LayerIEditorExtensions.h"

#include <QPixmapCache>

#include <benchmark/benchmark.h>

namespace {

// Times the CH 1-16 window, both its opening and the switching of its strip mask, in a hand-driven
// editors fixture with the layer add-on and no console. Each benchmark owns one scene, which must
// outlive the window it opens. The opening benchmark closes the window after each pass, while the
// mask benchmark keeps one window throughout.
class OverviewScene : public editorstest::EditorsFixture {
public:
    OverviewScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("LayerAddOn")};
        options.console = false;
        start(options);
    }
    ~OverviewScene() override { TearDown(); }
    void TestBody() override {}

    LayerIEditorExtensions* openCh1() {
        return dynamic_cast<LayerIEditorExtensions*>(open(LayerAddOn::classId(), 1));
    }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

void BM_OpenCh1To16ToFirstPaint(benchmark::State& state) {
    OverviewScene scene;
    int cached = 0;
    for (auto _ : state) {
        // Empties the process-wide pixmap cache so that every opening starts without images left
        // there by the previous one.
        QPixmapCache::clear();
        LayerIEditorExtensions* w = scene.openCh1();
        if (!w) {
            state.SkipWithError("no CH 1-16 window");
            return;
        }
        benchmark::DoNotOptimize(w->grab());
        cached = static_cast<TCacheServer*>(w)->size();
        // Closing is kept off the clock, but it has to finish here, deferred deletions included,
        // before the next opening is timed.
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["shared_images"] = cached;
    state.counters["budget_ms"] = 400;
}
BENCHMARK(BM_OpenCh1To16ToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HideAllShowAll(benchmark::State& state) {
    OverviewScene scene;
    LayerIEditorExtensions* w = scene.openCh1();
    if (!w) {
        state.SkipWithError("no CH 1-16 window");
        return;
    }
    for (auto _ : state) {
        // Both masks are set before events run, so whatever the two calls post is handled
        // together; the time is for the pair, not for one change.
        w->setBitMask(0u);
        w->setBitMask(0xFFFFFFFFu);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HideAllShowAll)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
