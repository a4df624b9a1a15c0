// The Rack window: opening it on the GEQ / EFFECT page (eight strips, each with its gain
// notifiers and patch pop-ups) up to its first paint, a head-amp tab's first show, and a recall
// that changes every gain of eight equalisers, whose miniatures must be drawn once per event-loop
// pass rather than once per band.
#include "EditorsFixture.h"
#include "MemIds.h"
#include "RackAddOn.h"
#include "RackIEditorExtensions.h"
#include "StdIMemAPI.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRackCount = 8;
constexpr int kBandCount = 31;
constexpr int kFlexBands = 15;
constexpr int kMountFlex = 2;
constexpr int kRecallGain = 60;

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
    using EditorsFixture::get;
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
    // A first window makes the memory interface's meter observer, whose notifiers stay with it.
    scene.close(scene.openRack());
    auto* registry = dynamic_cast<StdIMemAPI*>(scene.api);
    const int observersBefore = registry ? registry->connectedObserverCount() : 0;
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
    // Each closed window must have let go of all its observers.
    state.counters["observers_left"] = registry ? registry->connectedObserverCount() - observersBefore : -1;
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

// A recall across eight flex 15 racks. A side lets at most 15 of its 31 bands leave 0 dB, so the
// recall alternates two settings that between them move 30 bands of each side: bands 1 to 15 raised,
// or bands 16 to 30 lowered. The bands that give up their place go first, so that every write
// takes. Each band feeds a miniature: every strip is asked for 60 redraws and should draw once.
void BM_RecallEveryGain(benchmark::State& state) {
    RackScene scene;
    for (int r = 0; r < kRackCount; ++r) {
        scene.set(elem::kRackMount, param::kRackMount::kRackMountType, static_cast<short>(r), kMountFlex);
        scene.set(elem::kGEQ, param::kGEQ::kGEQOnL, static_cast<short>(r), 1);
        scene.set(elem::kGEQ, param::kGEQ::kGEQOnR, static_cast<short>(r), 1);
    }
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
        drawsBefore += s->drawsFlex();
    // The gain of a band (0 to 30) in the setting: raised low half or lowered high half.
    auto gainOf = [](bool lowHalf, int band) {
        if (lowHalf)
            return band < kFlexBands ? kRecallGain : 0;
        return band >= kFlexBands && band < 2 * kFlexBands ? -kRecallGain : 0;
    };
    auto writeSide = [&](short rack, short firstGain, bool lowHalf, bool freeing) {
        for (int band = 0; band < kBandCount; ++band) {
            const int gain = gainOf(lowHalf, band);
            if ((gain == 0) == freeing)
                scene.set(elem::kGEQ, static_cast<short>(firstGain + band), rack, gain);
        }
    };
    bool lowHalf = false;
    long passes = 0;
    for (auto _ : state) {
        lowHalf = !lowHalf;
        for (short r = 0; r < kRackCount; ++r)
            for (short firstGain : {param::kGEQ::kGEQGainL1, param::kGEQ::kGEQGainR1}) {
                writeSide(r, firstGain, lowHalf, true);
                writeSide(r, firstGain, lowHalf, false);
            }
        // The changes reach the strips as posted alerts; the redraws they ask for follow them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ++passes;
    }
    long draws = -drawsBefore;
    for (GEQEffectRack* s : strips)
        draws += s->drawsFlex();
    int gainsHeld = 0;
    for (short r = 0; r < kRackCount; ++r)
        for (short firstGain : {param::kGEQ::kGEQGainL1, param::kGEQ::kGEQGainR1})
            for (int band = 0; band < kBandCount; ++band)
                gainsHeld +=
                    scene.get(elem::kGEQ, static_cast<short>(firstGain + band), r) == gainOf(lowHalf, band);
    if (gainsHeld != kRackCount * 2 * kBandCount)
        state.SkipWithError("a flex 15 gain write did not take");
    state.counters["strips"] = strips.size();
    state.counters["gains_held"] = gainsHeld;
    state.counters["flex_draws_per_strip_per_recall"] =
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
