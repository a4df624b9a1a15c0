// The ST IN window offscreen: opening it to its first paint (budget 300 ms in release); the heap
// one of its strips holds against one strip of CH 1-16 (its strips keep their own images, by
// design); and sends on fader switched with CH 1-16 and ST IN open, until both have restyled
// (budget 100 ms).
#include "EditorsFixture.h"
#include "LayerAddOn.h"
#include "LayerIEditorExtensions.h"
#include "StereoAddOn.h"
#include "StereoIEditorExtensions.h"

#include <QPixmapCache>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

class StereoInScene : public editorstest::EditorsFixture {
public:
    StereoInScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("LayerAddOn"), QStringLiteral("StereoAddOn")};
        options.console = false;
        start(options);
    }
    ~StereoInScene() override { TearDown(); }
    void TestBody() override {}

    StereoIEditorExtensions* openStIn() {
        return dynamic_cast<StereoIEditorExtensions*>(open(StereoAddOn::classId(), 1));
    }
    LayerIEditorExtensions* openCh1() {
        return dynamic_cast<LayerIEditorExtensions*>(open(LayerAddOn::classId(), 1));
    }
    void setFaderFlip(int on) {
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, on);
    }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The heap an opened and painted window holds, per strip.
    template <class Open> double heldPerStrip(Open openWindow, int strips) {
        QPixmapCache::clear();
        const std::size_t before = mallinfo2().uordblks;
        QWidget* w = openWindow();
        if (!w)
            return 0.0;
        benchmark::DoNotOptimize(w->grab());
        const std::size_t after = mallinfo2().uordblks;
        closeAll();
        return after > before ? static_cast<double>(after - before) / 1024.0 / strips : 0.0;
    }
};

void BM_OpenStInToFirstPaint(benchmark::State& state) {
    StereoInScene scene;
    for (auto _ : state) {
        QPixmapCache::clear();
        StereoIEditorExtensions* w = scene.openStIn();
        if (!w) {
            state.SkipWithError("no ST IN window");
            return;
        }
        benchmark::DoNotOptimize(w->grab());
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 300;
    state.counters["st_in_strip_kb"] =
        scene.heldPerStrip([&] { return scene.openStIn(); }, StereoIEditorExtensions::kStrips);
    state.counters["ch_strip_kb"] =
        scene.heldPerStrip([&] { return scene.openCh1(); }, LayerIEditorExtensions::kStrips);
}
BENCHMARK(BM_OpenStInToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SendsOnFaderSwitchedWithChAndStInOpen(benchmark::State& state) {
    StereoInScene scene;
    LayerIEditorExtensions* ch = scene.openCh1();
    StereoIEditorExtensions* stIn = scene.openStIn();
    if (!ch || !stIn) {
        state.SkipWithError("the windows did not open");
        return;
    }
    int flip = 0;
    for (auto _ : state) {
        flip = 1 - flip;
        scene.setFaderFlip(flip);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(stIn->grab());
        benchmark::DoNotOptimize(ch->grab());
    }
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_SendsOnFaderSwitchedWithChAndStInOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
