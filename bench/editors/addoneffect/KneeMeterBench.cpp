// Two KNEE43 editors (eight meters: a gain-reduction and a level meter per channel) bound to
// units 0 and 1 while the simulated console streams effect meter frames. Each turn is one frame
// of the 100 ms meter stream: the GUI thread's time per frame against the 100 ms between frames,
// and the paints, which only a meter whose shown frame changes should cause. Every other frame
// repeats the previous readings, which must paint nothing.
#include "AddOnEffectFixture.h"
#include "CMeterObserverElement.h"
#include "CPixmapMeter.h"
#include "MemIds.h"
#include "MeterLayout.h"
#include "SimulatedConsole.h"
#include "TMeterObserverProxy.h"
#include "ToralIMemAPI.h"

#include <QTimer>

#include <memory>
#include <vector>

#include <time.h>

#include <benchmark/benchmark.h>

namespace {

using editorstest::waitUntil;

constexpr int kFramePeriodMs = 100;
constexpr int kArrivalMs = 500;
constexpr int kUnits = 2;

class KneePaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

class KneeMeterScene : public addoneffecttest::AddOnEffectFixture {
public:
    KneeMeterScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn")};
        start(options);
        goOnline();
        auto* addOn = makeAddOn<DBX_AddOn>();
        page = std::make_unique<QWidget>();
        page->resize(546 * kUnits, 468);
        for (int unit = 0; unit < kUnits; ++unit) {
            holdType(unit, addoneffecttest::kKnee43Code);
            QWidget* editor = openEditorOf(addOn, 1);
            if (!editor)
                continue;
            editor->setParent(page.get());
            editor->move(546 * unit, 0);
            api->MAPI_assignServer(editor, unit);
            for (CPixmapMeter* m : editor->findChildren<CPixmapMeter*>())
                meters.append(m);
        }
        page->show();
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    ~KneeMeterScene() override {
        meters.clear();
        page.reset();
        TearDown();
    }
    void TestBody() override {}

    // One frame: every bound meter's reading arrives (not timed: the reading thread's work); then
    // the GUI thread's update runs and the meters repaint (timed). The observer's own timer is held
    // so that its tick cannot hand a sample on between arrival and the timed update.
    void frame(int n, benchmark::State& state) {
        state.PauseTiming();
        TMeterObserverProxy* observer = memory()->meterObserver();
        observer->updateTimer()->stop();
        // Readings change on even frames only; odd frames repeat them.
        const int level = 0x10 + ((n / 2) % 2) * 0x50;
        const int group = MeterLayout::groupOf(elem::kMeterEffect);
        const int points[] = {param::kMeterEffect::kMeterGR1, param::kMeterEffect::kMeterGR2,
                              param::kMeterEffect::kMeterVU1, param::kMeterEffect::kMeterVU2};
        for (int unit = 0; unit < kUnits; ++unit)
            for (int point : points)
                console->sendRaw(k9::console::SimulatedConsole::meterData(console->device(), group, point,
                                                                          unit, QByteArray(1, char(level))));
        const int slot = MeterLayout::slotOf(elem::kMeterEffect, param::kMeterEffect::kMeterVU2, kUnits - 1);
        CMeterObserverElement* element = observer->element(slot);
        if (!element || !waitUntil([&] { return element->value() == level; }, kArrivalMs))
            ++lateFrames;
        state.ResumeTiming();
        const qint64 started = threadCpuNs();
        observer->updateMeter();
        observer->updateTimer()->stop();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        guiNs += threadCpuNs() - started;
    }
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    ToralIMemAPI* memory() const { return dynamic_cast<ToralIMemAPI*>(api); }

    std::unique_ptr<QWidget> page; // made once the fixture has made the application
    QList<CPixmapMeter*> meters;
    int lateFrames = 0;
    qint64 guiNs = 0;
};

void BM_EightKneeMetersAtMeterRate(benchmark::State& state) {
    KneeMeterScene scene;
    if (scene.meters.size() != 4 * kUnits) {
        state.SkipWithError("the two KNEE43 editors do not hold eight meters");
        return;
    }
    waitUntil([] { return false; }, kArrivalMs);
    KneePaintCounter counter;
    for (CPixmapMeter* m : scene.meters)
        m->installEventFilter(&counter);
    int n = 0;
    long frameChanges = 0; // meters whose shown frame changed, over every frame
    std::vector<int> shown(static_cast<size_t>(scene.meters.size()), -1);
    for (auto _ : state) {
        scene.frame(n++, state);
        for (int i = 0; i < scene.meters.size(); ++i) {
            const int now = scene.meters[i]->shownFrame();
            if (now != shown[static_cast<size_t>(i)])
                ++frameChanges;
            shown[static_cast<size_t>(i)] = now;
        }
    }
    const double frames = n > 0 ? n : 1;
    state.counters["meters"] = scene.meters.size();
    state.counters["paints_per_frame"] = counter.paints / frames;
    // What the meters owe if each repaints only when its shown frame changes.
    state.counters["frame_changes_per_frame"] = frameChanges / frames;
    state.counters["late_frames"] = scene.lateFrames;
    state.counters["gui_share_of_core_pct"] = 100.0 * scene.guiNs / frames / (kFramePeriodMs * 1e6);
}
BENCHMARK(BM_EightKneeMetersAtMeterRate)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
