// The graphic equaliser and Rack Module windows over the real memory interface: a second of
// flex 15 gain changes (each side's faders refresh coalesced, at most once per 100 ms), re-binding a
// window to another rack, a burst of rack, mount and selection changes in the Rack Module
// window (one editor swap per burst) and the Windows > Rack entries rewritten at an opening.
// Work is measured as the GUI thread's CPU time: the 100 ms coalescing waits are idle.
#include "Flex15GEQAddOn.h"
#include "Flex15GEQIEditorExtensions.h"
#include "GEQWindowFixture.h"
#include "RackModuleAddOn.h"
#include "RackModuleEditorExtensions.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QThread>

#include <time.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBands = 31;
constexpr int kRounds = 100;
constexpr int kRoundMs = 10; // 100 rounds of 31 changes spread over one second
// Racks a burst ends on, each holding another kind than the last: flex 15, an effect, 31-band.
constexpr int kBurstTargets[3] = {1, 4, 0};

qint64 geqThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class GEQScene : public geqtest::GEQWindowFixture {
public:
    explicit GEQScene(bool rackModule) {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("GEQAddOn")};
        if (rackModule)
            options.addOns << QStringLiteral("RackAddOn") << QStringLiteral("RackModuleAddOn")
                           << QStringLiteral("Flex15GEQAddOn") << QStringLiteral("EFFECTAddOn");
        start(options);
        geqAddOn = addOn<GEQAddOn>(QStringLiteral("GEQAddOn"));
        moduleAddOn = addOn<RackModuleAddOn>(QStringLiteral("RackModuleAddOn"));
    }
    ~GEQScene() override { TearDown(); }
    void TestBody() override {}

    using GEQWindowFixture::deliverAlerts;
    using GEQWindowFixture::openGEQ;
    using GEQWindowFixture::set;
    using GEQWindowFixture::setGain;
    using GEQWindowFixture::setMount;
    using GEQWindowFixture::settle;

    RackModuleEditorExtensions* openModule(int subId) {
        auto* w = openEditor<RackModuleEditorExtensions>(RackModuleAddOn::classId(), subId);
        settleModule(w);
        return w;
    }
    static bool settleModule(RackModule* window) {
        QPointer<RackModule> w(window);
        deliverAlerts();
        const bool done = editorstest::waitUntil([w] { return !w || w->pendingUpdates() == 0; }) && w;
        deliverAlerts();
        return done;
    }
    Flex15GEQIEditorExtensions* openFlex(int rack) {
        auto* w = openEditor<Flex15GEQIEditorExtensions>(Flex15GEQAddOn::classId(), 1);
        if (w) {
            w->setChannel(rack);
            settleFlex(w);
        }
        return w;
    }
    static bool settleFlex(flex15GEQ* window) {
        QPointer<flex15GEQ> w(window);
        deliverAlerts();
        const bool done = editorstest::waitUntil([w] {
                              return !w || (w->pendingUnitChanges() == 0 && w->pendingRefreshes() == 0);
                          }) &&
                          w;
        deliverAlerts();
        return done;
    }
    void select(short param, int value) {
        set(elem::kBackupKeySelect, param, 0, value);
        deliverAlerts();
    }
    // The program's menus, built as at start-up.
    QMenu* rackMenu() {
        component->createUIElements(server);
        QMenu* menu = nullptr;
        server->CS_menuObject(QStringLiteral("Rack"), &menu);
        return menu;
    }

    RackModuleAddOn* moduleAddOn = nullptr;
};

// One iteration: 3,100 gain changes over a second on a flex 15 window (15 bands of side A and 16
// of side B a round), then the window settles. Counters: each side's fader refreshes per second
// (the coalescing allows at most ten), refreshes still pending once settled (none), and the GUI
// thread's CPU time.
void BM_Flex15GainChangesOverOneSecond(benchmark::State& state) {
    GEQScene scene(true);
    const int rack = 2;
    scene.setMount(rack, 2);
    auto* w = scene.openFlex(rack);
    if (!w) {
        state.SkipWithError("no flex 15 window");
        return;
    }
    w->show();
    GEQScene::settleFlex(w);
    long refreshesA = 0;
    long refreshesB = 0;
    long pendingAfter = 0;
    qint64 cpuNs = 0;
    qint64 wallMs = 0;
    int round = 0;
    for (auto _ : state) {
        const int beforeA = w->sideA().refreshes;
        const int beforeB = w->sideB().refreshes;
        const qint64 started = geqThreadCpuNs();
        QElapsedTimer wall;
        wall.start();
        for (int r = 0; r < kRounds; ++r, ++round) {
            for (int band = 0; band < kBands; ++band) {
                // Side A's first 15 bands, side B's last 16, each at a value of its own each round.
                const short param = static_cast<short>(band < 15 ? param::kGEQ::kGEQGainL1 + band
                                                                 : param::kGEQ::kGEQGainR1 + band);
                scene.set(elem::kGEQ, param, rack, (round + band) % 2 ? 3 : 0);
            }
            QCoreApplication::processEvents();
            QThread::msleep(kRoundMs);
        }
        wallMs += wall.elapsed();
        GEQScene::settleFlex(w);
        cpuNs += geqThreadCpuNs() - started;
        refreshesA += w->sideA().refreshes - beforeA;
        refreshesB += w->sideB().refreshes - beforeB;
        pendingAfter += w->pendingRefreshes();
    }
    const double n = double(state.iterations());
    // The rounds take longer than their second when the machine is slow: per second of changes.
    const double seconds = wallMs > 0 ? wallMs / 1000.0 : 1.0;
    state.counters["side_a_refreshes_per_second"] = refreshesA / seconds;
    state.counters["side_b_refreshes_per_second"] = refreshesB / seconds;
    state.counters["pending_after_settle"] = double(pendingAfter);
    state.counters["gui_cpu_ms_per_second"] = cpuNs / n / 1e6;
}
BENCHMARK(BM_Flex15GainChangesOverOneSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// Re-binding a 31-band window to another rack: the GUI thread's CPU time from the change until
// the coalesced re-binding is done (the 100 ms wait itself is idle).
void BM_GEQRebindToAnotherRack(benchmark::State& state) {
    GEQScene scene(false);
    scene.setMount(0, 1);
    scene.setMount(1, 1);
    GEQIEditorExtensions* w = scene.openGEQ(1, 0);
    if (!w) {
        state.SkipWithError("no GEQ window");
        return;
    }
    w->show();
    qint64 cpuNs = 0;
    int rack = 0;
    for (auto _ : state) {
        rack = 1 - rack;
        const qint64 started = geqThreadCpuNs();
        w->setChannel(rack);
        GEQScene::settle(w);
        cpuNs += geqThreadCpuNs() - started;
    }
    state.counters["rebind_cpu_ms"] = cpuNs / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_GEQRebindToAnotherRack)->Unit(benchmark::kMillisecond)->Iterations(10);

// The following Rack Module window under a burst of rack, mount and selection changes: one swap
// per burst, and the GUI thread's CPU time of a burst with its swap (31-band <-> flex 15 <->
// effect).
void BM_RackModuleBurstOfChanges(benchmark::State& state) {
    GEQScene scene(true);
    if (!scene.moduleAddOn) {
        state.SkipWithError("no Rack Module add-on");
        return;
    }
    scene.setMount(0, 1);
    scene.setMount(1, 2);
    scene.setMount(4, 3);
    RackModuleEditorExtensions* w = scene.openModule(1);
    if (!w) {
        state.SkipWithError("no Rack Module window");
        return;
    }
    w->show();
    long swaps = 0;
    qint64 cpuNs = 0;
    int turn = 0;
    for (auto _ : state) {
        const int before = w->swaps();
        const qint64 started = geqThreadCpuNs();
        // Several changes inside one coalescing period, ending on a rack of another kind.
        const int target = kBurstTargets[turn++ % 3];
        for (int r : {1, 0, 4, 1})
            w->setChannel(r);
        scene.setMount(1, 2);
        scene.setMount(0, 1);
        w->setChannel(target);
        GEQScene::settleModule(w);
        cpuNs += geqThreadCpuNs() - started;
        swaps += w->swaps() - before;
    }
    const double n = double(state.iterations());
    state.counters["swaps_per_burst"] = swaps / n;
    state.counters["burst_and_swap_cpu_ms"] = cpuNs / n / 1e6;
}
BENCHMARK(BM_RackModuleBurstOfChanges)->Unit(benchmark::kMillisecond)->Iterations(9);

// The eight Windows > Rack entries rewritten as the menu opens.
void BM_RackMenuTextsRewritten(benchmark::State& state) {
    GEQScene scene(true);
    QMenu* menu = scene.rackMenu();
    if (!menu) {
        state.SkipWithError("no Rack menu");
        return;
    }
    for (int rack = 0; rack < 8; ++rack)
        scene.setMount(rack, rack % 4);
    for (auto _ : state)
        emit menu->aboutToShow();
}
BENCHMARK(BM_RackMenuTextsRewritten)->Unit(benchmark::kMicrosecond);

} // namespace
