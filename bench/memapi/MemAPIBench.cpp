// Binding a window of about 800 widgets, the longest wait of a second thread for the memory lock
// while the background task flushes 10,000 marked parameters, and an online Undo's model of the console.

#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "MemAPITask.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "TMemProxy.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        MemAPIWidgetSide::install();
        return new QApplication(argc, argv);
    }();
    return instance;
}

// A bound widget that only reads its value, as a knob or fader would on a refresh.
class BenchWidget : public QWidget, public TMemProxy {
    Q_OBJECT
public:
    BenchWidget(QWidget* parent, const QString& address) : QWidget(parent) {
        TMemProxy::setNamedAddress(address);
    }
    void connectMemAPI() override {
        if (memAPIReady() && mMemAPI)
            mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    }
    int value = 0;
public slots:
    void process(const quint8*, int, quint32) override {
        if (memAPIReady() && mMemAPI)
            value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    }
};

const char* const kAddresses[] = {
    "FEkInputFader/kFader",
    "FEkInputOn/kChannelOn",
    "FEkInputEQ/kEQ1G",
    "FEkInputEQ/kEQ2F",
    "FEkInputDynamics1/kDynaThreshold",
    "FEkInputToMix/@kMix1Level",
    "FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair",
    "00kSetupMeterSetup/kMeterSetupPeakHold",
};
constexpr int kWidgets = 800;

// Strips of widgets, as a strip window lays them out.
std::unique_ptr<QWidget> makeWindow() {
    auto window = std::make_unique<QWidget>();
    const int strips = kWidgets / 16;
    for (int s = 0; s < strips; ++s) {
        auto* strip = new QWidget(window.get());
        for (int w = 0; w < 16; ++w)
            new BenchWidget(strip,
                            QString::fromLatin1(kAddresses[w % (sizeof kAddresses / sizeof *kAddresses)]));
    }
    return window;
}

void BM_BindWindowFirstTime(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = makeWindow();
        state.ResumeTiming();
        api.MAPI_assignServer(window.get(), 3);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["widgets"] = kWidgets;
}
BENCHMARK(BM_BindWindowFirstTime)->Unit(benchmark::kMillisecond);

void BM_RebindWindowToAnotherChannel(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    auto window = makeWindow();
    api.MAPI_assignServer(window.get(), 0);
    int channel = 0;
    for (auto _ : state)
        api.MAPI_assignServer(window.get(), channel = (channel + 1) % 48);
    state.counters["widgets"] = kWidgets;
}
BENCHMARK(BM_RebindWindowToAnotherChannel)->Unit(benchmark::kMillisecond);

class CountingMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override {
        ++sent;
        return 0;
    }
    std::atomic<int> sent{0};
};

void BM_FlushTenThousandWhileLocking(benchmark::State& state) {
    app();
    constexpr int kMarked = 10000;
    double worstUs = 0;
    double flushMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CountingMemAPI api;
        api.MAPI_setOnline(3);
        MemAPITask* task = api.MAPI_memApiTaskObject(nullptr);
        // Mark parameters in the send and display planes as a scene recall does.
        api.MAPI_lock(true);
        int marked = 0;
        const unsigned planes = ToralIMemAPI::kSendPlane | ToralIMemAPI::kDisplayPlane;
        for (int e = 1; e < 532 && marked < kMarked; ++e) {
            CElement* element = api.memory()->GetElement(static_cast<uint32_t>(e));
            if (!element || !(element->GetPlaneMask() & planes) ||
                (element->GetPlaneMask() & planes) != planes)
                continue;
            for (uint32_t p = 0; p < element->GetNumParams() && marked < kMarked; ++p)
                for (uint32_t c = 0; c < element->GetNumChannels() && marked < kMarked; ++c)
                    if (element->SetIndParamDirty(c, p, planes) == 0)
                        ++marked;
        }
        api.MAPI_lock(false);
        std::atomic<bool> done{false};
        std::vector<double> waits;
        std::thread gui([&] {
            while (!done.load()) {
                const auto start = std::chrono::steady_clock::now();
                api.MAPI_lock(true);
                const auto got = std::chrono::steady_clock::now();
                api.MAPI_lock(false);
                waits.push_back(std::chrono::duration<double, std::micro>(got - start).count());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        task->alert();
        while (api.sent.load() < marked)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        flushMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        done.store(true);
        gui.join();
        for (double w : waits)
            worstUs = std::max(worstUs, w);
        state.counters["marked"] = marked;
        state.ResumeTiming();
    }
    state.counters["flush_ms"] = flushMs;
    state.counters["max_lock_wait_us"] = worstUs;
}
BENCHMARK(BM_FlushTenThousandWhileLocking)->Unit(benchmark::kMillisecond)->Iterations(3);

// One pass of the send task over every element online, with nothing marked: what each write costs
// twice over (a write wakes the task for two passes), and so what a drag's stream of steps costs.
void BM_IdleSendPass(benchmark::State& state) {
    app();
    CountingMemAPI api;
    api.MAPI_setOnline(3);
    MemAPITask* task = api.MAPI_memApiTaskObject(nullptr);
    const int count = api.MAPI_getNumElements(nullptr);
    for (auto _ : state)
        for (int element = 0; element < count; ++element)
            task->processSingleElement(element);
    state.counters["elements"] = count;
}
BENCHMARK(BM_IdleSendPass)->Unit(benchmark::kMicrosecond);

// What an online Undo adds to follow its sends at the console: the editor's whole memory copied into
// the console's, one fader sent through its rules, and the two memories compared.
void BM_UndoConsoleProjection(benchmark::State& state) {
    app();
    CountingMemAPI api;
    TConsoleProjection& projection = api.consoleProjection();
    projection.begin(*api.memory()); // (built once, as in the editor)
    projection.end(*api.memory());
    for (auto _ : state) {
        projection.begin(*api.memory());
        projection.sent(elem::kInputFader, 0, 3, 500);
        benchmark::DoNotOptimize(projection.end(*api.memory()));
    }
}
BENCHMARK(BM_UndoConsoleProjection)->Unit(benchmark::kMillisecond);

} // namespace

#include "MemAPIBench.moc"
