// The Mixer Setup dialog following the console: ten changes of its parameters within the reload
// delay, then the delay runs out on the event loop. The counter says how many reloads a burst
// costs (one); the time is the burst, the 100 ms wait and the reload.
#include "../../widgets/BenchApplication.h"
#include "CMarshallDispatcher.h"
#include "MemIds.h"
#include "MixerSetup.h"
#include "ToralIMemAPI.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChangesPerBurst = 10;
constexpr int kSafetyMs = 5000;

void BM_MixerSetupReloadAfterTenChanges(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    MixerSetup dialog;
    dialog.postInitialize(api);
    int reloads = 0;
    QObject::connect(&dialog, &MixerSetup::loaded, [&reloads] { ++reloads; });
    auto waitForReload = [&dialog] {
        QEventLoop loop;
        QObject::connect(&dialog, &MixerSetup::loaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(kSafetyMs, &loop, &QEventLoop::quit);
        loop.exec();
    };
    waitForReload(); // the reports of the binding
    const unsigned flags = api.MAPI_dirtyAllFlags(nullptr);
    int burst = 0;
    reloads = 0;
    for (auto _ : state) {
        const int value = (++burst) % 3;
        for (int c = 0; c < kChangesPerBurst; ++c)
            api.MAPI_setIndParam(elem::kMixBusType, param::kMixBusType::kBusType, static_cast<short>(c),
                                 value, flags, IMemAPI::eNoPostAction);
        waitForReload();
        // Whatever else is queued (a late reload would show here).
        QCoreApplication::processEvents();
    }
    state.counters["reloads_per_burst"] = benchmark::Counter(reloads, benchmark::Counter::kAvgIterations);
    state.counters["budget_ms"] = MixerSetup::kReloadDelayMs + 20;
}
BENCHMARK(BM_MixerSetupReloadAfterTenChanges)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
