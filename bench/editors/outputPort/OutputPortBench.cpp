// The Output Port window's tab change: eight strips rebound to the ports of another tab (pop-up
// choices, notifiers, names, confirmations), on the stage-box model.
#include "../../widgets/BenchApplication.h"
#include "CDWTabWidget.h"
#include "CMarshallDispatcher.h"
#include "OutputPort.h"
#include "ToralIMemAPI.h"

#include <benchmark/benchmark.h>

namespace {

class BenchOutputPort : public OutputPort {
public:
    explicit BenchOutputPort(IMemAPI* memAPI)
        : OutputPort(nullptr, nullptr, Qt::WA_DeleteOnClose), mMemAPI(memAPI) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        memAPI->MAPI_assignServer(this, 0);
        postInitialize();
    }
    IMemAPI* memapi() const override { return mMemAPI; }
    IGenericEditorPluginInterface* owningModule() const override { return nullptr; }

private:
    IMemAPI* mMemAPI;
};

void BM_OutputPortTabChange(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    api.MAPI_setModelType(2);
    BenchOutputPort window(&api);
    CDWTabWidget* tabs = window.form().m_tabWidget;
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 10; // the eight-strip tabs
        tabs->changeTab(tab);
        benchmark::DoNotOptimize(window.strips().size());
    }
    state.counters["budget_ms"] = 20;
}
BENCHMARK(BM_OutputPortTabChange)->Unit(benchmark::kMillisecond);

} // namespace
