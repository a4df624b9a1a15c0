// The User Defined Keys Setup window over the real memory interface: a user-level change, which
// re-binds the twelve frames' 36 notifiers and rebuilds their labels (budget 20 ms), and the
// Parameter List opened on SCENE / DIRECT RECALL with its 301 entries up to its first paint
// (budget 50 ms).
#include "../../widgets/BenchApplication.h"
#include "CMarshallDispatcher.h"
#include "CPopup.h"
#include "MemIds.h"
#include "ParameterList.h"
#include "ToralIMemAPI.h"
#include "UserDefinedKeysSetupIEditorExtensions.h"

#include <QCoreApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

void BM_UserLevelChangeRebindsTwelveKeys(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    auto* window = new UserDefinedKeysSetupIEditorExtensions(nullptr, nullptr, nullptr, Qt::WA_DeleteOnClose);
    window->EX_postInitialize(&api);
    QCoreApplication::processEvents();
    int level = 0;
    for (auto _ : state) {
        level = level == 0 ? 1 : 0;
        window->userLevelChanged(level);
    }
    state.counters["budget_ms"] = 20;
    delete window;
}
BENCHMARK(BM_UserLevelChangeRebindsTwelveKeys)->Unit(benchmark::kMillisecond);

void BM_ParameterListFirstPaintOnDirectRecall(benchmark::State& state) {
    benchApplication();
    for (auto _ : state) {
        ParameterList dialog(nullptr, nullptr, false, Qt::WindowFlags());
        dialog.postInitialize(1, 0, 1, 2, 150);
        QPixmap picture(dialog.size());
        dialog.render(&picture);
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_ParameterListFirstPaintOnDirectRecall)->Unit(benchmark::kMillisecond);

} // namespace
