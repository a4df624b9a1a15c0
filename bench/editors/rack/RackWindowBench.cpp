// The Rack window: opening it on the GEQ / EFFECT page (eight strips, each with its gain
// notifiers and patch pop-ups) up to its first paint, a head-amp tab's first show, and a recall
// that changes every gain of eight equalisers, whose miniatures must be drawn once per event-loop
// pass rather than once per band.
#include "EditorsFixture.h"
#include "MemIds.h"
#include "RackAddOn.h"
#include "RackIEditorExtensions.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRackCount = 8;
constexpr int kBandCount = 31;

class RackScene : public editorstest::EditorsFixture {
public:
    RackScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("RackAddOn")};
        options.model = 1;
        start(options);
    }
    ~RackScene() override { TearDown(); }
    void TestBody() override {}
    using EditorsFixture::api;
    using EditorsFixture::set;

    RackIEditorExtensions* openRack() {
        QWidget* w = open(RackAddOn::classId(), 1);
        return dynamic_cast<RackIEditorExtensions*>(w);
    }
    void close(QWidget* w) {
        server->CS_closeEditor(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

void BM_RackOpenToFirstPaint(benchmark::State& state) {
    RackScene scene;
    for (int r = 0; r < kRackCount; ++r)
        scene.set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(r), r < 4 ? 2 : 3);
    for (auto _ : state) {
        RackIEditorExtensions* rack = scene.openRack();
        if (!rack) {
            state.SkipWithError("no Rack window");
            return;
        }
        rack->repaint();
        state.PauseTiming();
        scene.close(rack);
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 500;
}
BENCHMARK(BM_RackOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeadAmpTabFirstShow(benchmark::State& state) {
    RackScene scene;
    scene.api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(2);
    for (auto _ : state) {
        state.PauseTiming();
        RackIEditorExtensions* rack = scene.openRack();
        if (!rack) {
            state.SkipWithError("no Rack window");
            return;
        }
        scene.settle();
        state.ResumeTiming();
        emit rack->tabChanged(static_cast<int>(state.range(0)));
        rack->repaint();
        state.PauseTiming();
        scene.close(rack);
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 200;
}
BENCHMARK(BM_HeadAmpTabFirstShow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// A recall of every L gain of eight racks: each L band feeds both miniatures, so every strip is
// asked for 62 redraws and should draw each miniature once.
void BM_RecallEveryGain(benchmark::State& state) {
    RackScene scene;
    for (int r = 0; r < kRackCount; ++r)
        scene.set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(r), 1);
    RackIEditorExtensions* rack = scene.openRack();
    if (!rack) {
        state.SkipWithError("no Rack window");
        return;
    }
    scene.settle();
    auto* page = dynamic_cast<GEQEffect*>(rack->pageOf(0));
    QVector<GEQEffectRack*> strips;
    for (int r = 0; r < kRackCount; ++r)
        if (auto* s = dynamic_cast<GEQEffectRack*>(page ? page->strip(r) : nullptr))
            strips.append(s);
    long drawsBefore = 0;
    for (GEQEffectRack* s : strips)
        drawsBefore += s->draws31() + s->drawsFlex();
    int pass = 0;
    long passes = 0;
    for (auto _ : state) {
        const int gain = (pass++ % 2) ? 60 : -60;
        for (int r = 0; r < kRackCount; ++r)
            for (int band = 0; band < kBandCount; ++band)
                scene.set(elem::kGEQ, static_cast<short>(param::kGEQ::kGEQGainL1 + band),
                          static_cast<short>(r), gain);
        // The changes reach the strips as posted alerts; the redraws they ask for follow them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ++passes;
    }
    long draws = -drawsBefore;
    for (GEQEffectRack* s : strips)
        draws += s->draws31() + s->drawsFlex();
    state.counters["strips"] = strips.size();
    state.counters["draws_per_strip_per_recall"] =
        strips.isEmpty() || passes == 0 ? 0.0 : double(draws) / double(strips.size() * passes);
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_RecallEveryGain)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OneFlexMiniatureDraw(benchmark::State& state) {
    RackScene scene;
    scene.set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 2);
    RackIEditorExtensions* rack = scene.openRack();
    auto* page = rack ? dynamic_cast<GEQEffect*>(rack->pageOf(0)) : nullptr;
    auto* strip = page ? dynamic_cast<GEQEffectRack*>(page->strip(0)) : nullptr;
    if (!strip) {
        state.SkipWithError("no rack strip");
        return;
    }
    for (auto _ : state)
        strip->drawFlex15GEQKnobs();
    state.counters["budget_ms"] = 2;
}
BENCHMARK(BM_OneFlexMiniatureDraw)->Unit(benchmark::kMicrosecond);

} // namespace
