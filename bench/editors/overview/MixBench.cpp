// The MIX window offscreen: opening it to its first paint (16 strips with about 1,500 port-rule
// notifiers; budget 400 ms in release), the 16 port pop-up scans after one output-port source
// change (budget 5 ms), and a burst of 100 surround and bus-type changes, which relabels once.
#include "CSearchablePopup.h"
#include "EditorsFixture.h"
#include "MixerAddOn.h"
#include "MixerIEditorExtensions.h"

#include <QPixmapCache>

#include <benchmark/benchmark.h>

namespace {

// Times the MIX window inside an editors fixture that is driven by hand instead of by a test
// runner. Each benchmark builds its own scene; the constructor starts the fixture with the mixer
// add-on and no console, and the destructor tears it down. openMix yields the window, or null if
// it is of another type, and the benchmarks then read its strips and counters directly. Parameter
// changes go in through write, while closeAll separates one opening from the next.
class MixScene : public editorstest::EditorsFixture {
public:
    MixScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MixerAddOn")};
        options.console = false;
        start(options);
    }
    ~MixScene() override { TearDown(); }
    void TestBody() override {}

    MixerIEditorExtensions* openMix() {
        return dynamic_cast<MixerIEditorExtensions*>(open(MixerAddOn::classId(), 1));
    }
    void write(short element, short param, short channel, int value) { set(element, param, channel, value); }
    void closeAll() {
        server->CS_closeEditor(nullptr);
        // Qt does not deliver deferred deletions from a plain processEvents call outside a running
        // event loop, so they are sent explicitly; otherwise closed windows could pile up between
        // iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

void BM_OpenMixToFirstPaint(benchmark::State& state) {
    MixScene scene;
    int cached = 0;
    int notifiers = 0;
    for (auto _ : state) {
        // The pixmap cache is shared by the whole process and outlives the window, so without this
        // later openings could reuse images cached by the first.
        QPixmapCache::clear();
        MixerIEditorExtensions* w = scene.openMix();
        if (!w) {
            state.SkipWithError("no MIX window");
            return;
        }
        // grab renders the window synchronously, which puts the first paint inside the timed
        // section without waiting for a paint event.
        benchmark::DoNotOptimize(w->grab());
        state.PauseTiming();
        cached = static_cast<TCacheServer*>(w)->size();
        // Reset for each opening, so the counter gives the notifiers of one window and not the sum
        // over five.
        notifiers = 0;
        for (MixerChannelStrip* strip : w->stripList())
            notifiers += strip->searchablePopup()->notifiers().size();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["shared_images"] = cached;
    state.counters["port_notifiers"] = notifiers;
    state.counters["budget_ms"] = 400;
}
BENCHMARK(BM_OpenMixToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SyncPopupsOnOnePortSourceChange(benchmark::State& state) {
    MixScene scene;
    MixerIEditorExtensions* w = scene.openMix();
    if (!w) {
        state.SkipWithError("no MIX window");
        return;
    }
    const QList<MixerChannelStrip*> strips = w->stripList();
    int source = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Steps through 1 to 16, then 17 % 17 = 0, so each write differs from the one before. It
        // happens with the clock paused, leaving only the pop-up scans timed.
        source = (source + 1) % 17;
        scene.write(elem::kPatchOutOmniOutSrc, param::kPatchOutOmniOutSrc::kOmniOut, 3, source);
        state.ResumeTiming();
        for (MixerChannelStrip* strip : strips)
            strip->searchablePopup()->syncPopup(strip->searchablePopup()->currentChannel());
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_SyncPopupsOnOnePortSourceChange)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_HundredSurroundChangesRelabelOnce(benchmark::State& state) {
    MixScene scene;
    MixerIEditorExtensions* w = scene.openMix();
    if (!w) {
        state.SkipWithError("no MIX window");
        return;
    }
    // Changes still pending from the opening are drained first, so that their relabel is not
    // counted in the first burst.
    editorstest::waitUntil([&] { return w->pendingSurroundChanges() == 0; }, 2000);
    int relabels = 0;
    for (auto _ : state) {
        // The bus type cycles by 3 and the channel by 16, so successive writes to a channel within
        // a burst differ: channel 0 gets 0 at i = 0, 1 at i = 16 and 2 at i = 32.
        const int before = w->relabels();
        // Written back to back, as a recalled scene does: well within the 50 ms.
        for (int i = 0; i < 100; ++i)
            scene.write(elem::kMixBusType, param::kMixBusType::kBusType, short(i % 16), i % 3);
        QCoreApplication::processEvents();
        // This wait is timed as well, so the reported time includes the delay before the relabel,
        // not just its cost.
        editorstest::waitUntil([&] { return w->pendingSurroundChanges() == 0; }, 2000);
        relabels = w->relabels() - before;
    }
    state.counters["relabels_per_burst"] = relabels;
}
BENCHMARK(BM_HundredSurroundChangesRelabelOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
