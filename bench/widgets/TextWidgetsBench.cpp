// 160 level meters fed ten times a second in a shown window, a send column whose sends change in a
// burst, and a time display fed time code faster than it may draw.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CMarshallDispatcher.h"
#include "CMeter.h"
#include "CTimeDisplay.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        MemAPIWidgetSide::install();
        NS_LookupUtility::AddRef();
        return new QApplication(argc, argv);
    }();
    return instance;
}

constexpr int kMeters = 160;
constexpr double kUpdatePeriodMs = 100.0;

void runEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One round of the meter observer's 100 ms update: every meter gets a reading (falling and rising
// like programme material) and a held peak, then the window paints what changed. The time of a
// round against the 100 ms period is the share of one core the meters take.
void BM_160MetersAt10Hz(benchmark::State& state) {
    app();
    QWidget window;
    const QPixmap strip(QStringLiteral(":/img/k9rx_slch_lmt_fader_103.png"));
    const QPixmap unlit = strip.copy(0, 0, 6, 103), lit = strip.copy(0, 34 * 103, 6, 103);
    std::vector<CMeter*> meters;
    for (int i = 0; i < kMeters; ++i) {
        auto* m = new CMeter(&window);
        m->setMeterSelector(CMeter::eSelectedChannel);
        m->setMeterBgndImage(unlit);
        m->setMeterImage(lit);
        m->move((i % 40) * 8, (i / 40) * 106);
        meters.push_back(m);
    }
    window.resize(40 * 8, 4 * 106);
    window.show();
    runEvents();
    long round = 0, repaints = 0, before = 0;
    for (CMeter* m : meters)
        before += m->repaintRequests();
    double busy = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ++round;
        for (int i = 0; i < kMeters; ++i) {
            const int reading = 60 + int((round * 7 + i * 13) % 68);
            const quint8 data[4] = {0, quint8(reading), 0, 127};
            meters[std::size_t(i)]->process(data, 0, 0);
        }
        runEvents();
        busy += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    for (CMeter* m : meters)
        repaints += m->repaintRequests();
    state.counters["meters"] = kMeters;
    state.counters["repaints_per_round"] = double(repaints - before) / double(std::max<long>(1, round));
    // The share of one core that ten rounds a second take.
    state.counters["core_share_at_10Hz"] = busy / double(std::max<long>(1, round)) / kUpdatePeriodMs;
}
BENCHMARK(BM_160MetersAt10Hz)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same readings again: one bisection per meter and no repaint.
void BM_160MetersUnchangedReading(benchmark::State& state) {
    app();
    QWidget window;
    std::vector<CMeter*> meters;
    QPixmap lit(6, 103);
    lit.fill(Qt::green);
    for (int i = 0; i < kMeters; ++i) {
        auto* m = new CMeter(&window);
        m->setMeterSelector(CMeter::eSelectedChannel);
        m->setMeterImage(lit);
        meters.push_back(m);
    }
    const quint8 data[4] = {0, 100, 0, 120};
    for (CMeter* m : meters)
        m->process(data, 0, 0);
    long before = 0, after = 0;
    for (CMeter* m : meters)
        before += m->repaintRequests();
    for (auto _ : state)
        for (CMeter* m : meters)
            m->process(data, 0, 0);
    for (CMeter* m : meters)
        after += m->repaintRequests();
    state.counters["repaints"] = double(after - before);
}
BENCHMARK(BM_160MetersUnchangedReading)->Unit(benchmark::kMicrosecond);

// 16 sends change 100 times within one 10 ms repaint window: one rebuild and repaint follows.
void BM_SendColumnBurstRepaintsOnce(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    QWidget window;
    auto* column = new CCompositeAux(&window);
    QPixmap bar(60, 5), background(74, 175);
    bar.fill(Qt::green);
    background.fill(Qt::darkGray);
    column->setThumbImage(bar);
    column->setPixmap(background);
    column->setHeaderHeight(14);
    column->setHeaderList(QStringLiteral("4;4;4;4"));
    column->setLayerList(QStringLiteral("40;40;40;41"));
    column->setSeparation(9);
    column->setNumChildren(16);
    column->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
    column->setFixedSize(74, 175);
    window.show();
    api.MAPI_assignServer(&window, 0);
    column->ylayout();
    runEvents();
    long bursts = 0, updates = 0;
    for (auto _ : state) {
        const int before = column->forcedUpdates();
        for (int i = 0; i < 100; ++i)
            api.MAPI_setIndParam(elem::kInputToMix, short(param::kInputToMix::kMix1Level + 3 * (i % 16)), 0,
                                 int(200 + (bursts * 100 + i) % 700), 2047, IMemAPI::eNoPostAction);
        runEvents();
        // The 10 ms timer's turn, taken now.
        if (auto* timer = column->findChild<QTimer*>(QStringLiteral("repaint"))) {
            timer->start(0);
            runEvents();
        }
        updates += column->forcedUpdates() - before;
        ++bursts;
    }
    state.counters["repaints_per_burst"] = double(updates) / double(std::max<long>(1, bursts));
}
BENCHMARK(BM_SendColumnBurstRepaintsOnce)->Unit(benchmark::kMicrosecond);

// The same 100 writes with nothing bound to them: what the memory interface itself costs.
void BM_SendColumnBurstWritesAlone(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    long bursts = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            api.MAPI_setIndParam(elem::kInputToMix, short(param::kInputToMix::kMix1Level + 3 * (i % 16)), 0,
                                 int(200 + (bursts * 100 + i) % 700), 2047, IMemAPI::eNoPostAction);
        runEvents();
        ++bursts;
    }
}
BENCHMARK(BM_SendColumnBurstWritesAlone)->Unit(benchmark::kMicrosecond);

// Time code arriving every 5 ms for one simulated second: at most 20 drawings.
void BM_TimeCodeDrawsAtMost20PerSecond(benchmark::State& state) {
    app();
    QWidget window;
    auto* display = new CTimeDisplay(&window);
    qint64 now = 0;
    display->setClock([&now] { return now; });
    display->resize(display->sizeHint());
    window.show();
    runEvents();
    long seconds = 0, drawings = 0;
    for (auto _ : state) {
        const int before = display->drawings();
        for (int step = 0; step < 200; ++step) {
            now += 5;
            const quint8 code[4] = {1, 2, quint8(step / 25), quint8(step % 25)};
            display->process(code, 0, 0);
        }
        drawings += display->drawings() - before;
        ++seconds;
    }
    state.counters["drawings_per_second"] = double(drawings) / double(std::max<long>(1, seconds));
}
BENCHMARK(BM_TimeCodeDrawsAtMost20PerSecond)->Unit(benchmark::kMicrosecond);

} // namespace
