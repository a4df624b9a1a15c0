// Paints of the graph widgets bound to the memory, the repaints a burst of changes costs, and an
// equaliser handle dragged at 120 moves per second for two seconds.
#include "AllocationCounter.h"
#include "CEqCurve.h"
#include "CGrid.h"
#include "CMarshallDispatcher.h"
#include "CReverbGraph.h"
#include "CVEQGraph.h"
#include "EqCurveGeometry.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

namespace eqp = param::kInputEQ;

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

// Every band boosted or cut, so the curve has work everywhere.
void shapeEq(ToralIMemAPI& api, int channel) {
    const int freqs[4] = {30, 55, 80, 110};
    const int gains[4] = {60, -90, 45, 120};
    for (int b = 0; b < 4; ++b) {
        api.MAPI_setIndParam(elem::kInputEQ, short(eqp::kEQ1F + 4 * b), short(channel), freqs[b], 2047,
                             IMemAPI::eNoPostAction);
        api.MAPI_setIndParam(elem::kInputEQ, short(eqp::kEQ1G + 4 * b), short(channel), gains[b], 2047,
                             IMemAPI::eNoPostAction);
    }
}

// Online without a console: the opening synchronisation is left out and what would go to the console is
// counted instead.
class SendingMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override {
        ++sent;
        return 0;
    }
    int sent = 0;

protected:
    void initialSync() override {}
};

struct EqFixture {
    EqFixture(int width, int height) {
        shapeEq(api, 0);
        graph = new CEqCurve(&window);
        graph->setGeometry(0, 0, width, height);
        graph->setNamedAddress(QStringLiteral("FEkInputEQ"));
        window.resize(width, height);
        api.MAPI_assignServer(&window, 0);
        QCoreApplication::sendPostedEvents();
    }
    QApplication* application = app(); // before any widget
    CMarshallDispatcher dispatcher;
    SendingMemAPI api;
    QWidget window;
    CEqCurve* graph = nullptr;
};

// A 571-point curve (a 572-pixel graph): band records, the response and the drawing.
void BM_EqCurvePaint571(benchmark::State& state) {
    EqFixture f(572, 178);
    QImage target(572, 178, QImage::Format_ARGB32_Premultiplied);
    f.graph->render(&target);
    const long before = allocationCount();
    long iterations = 0;
    for (auto _ : state) {
        f.graph->render(&target);
        ++iterations;
    }
    state.counters["allocs_per_paint"] = double(allocationCount() - before) / double(iterations);
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_EqCurvePaint571)->Unit(benchmark::kMillisecond);

// Twenty parameter changes in a row, then the event loop: the repaints they cost.
void BM_EqCurveTwentyChangesOneRepaint(benchmark::State& state) {
    EqFixture f(572, 178);
    f.window.show();
    QCoreApplication::processEvents();
    int repaints = 0;
    int value = 0;
    for (auto _ : state) {
        const int before = f.graph->paintCount();
        for (int i = 0; i < 20; ++i)
            f.api.MAPI_setIndParam(elem::kInputEQ, short(eqp::kEQ1G + 4 * (i % 4)), 0, (value++ % 300) - 150,
                                   2047, IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
        repaints = f.graph->paintCount() - before;
    }
    state.counters["repaints_per_20_changes"] = repaints;
}
BENCHMARK(BM_EqCurveTwentyChangesOneRepaint)->Unit(benchmark::kMillisecond);

// A handle dragged at 120 moves per second for two seconds (240 moves, each written and repainted):
// the time of the whole drag and whether the memory ends where the pointer did.
void BM_EqHandleDrag240Moves(benchmark::State& state) {
    EqFixture f(192, 178);
    f.api.MAPI_setOnline(3);
    QImage target(192, 178, QImage::Format_ARGB32_Premultiplied);
    const EqCurveGeometry geometry(192, 178);
    bool endsAtPointer = true;
    int sentPerDrag = 0;
    for (auto _ : state) {
        const int sentBefore = f.api.sent;
        shapeEq(f.api, 0);
        QCoreApplication::sendPostedEvents();
        const QPoint start = geometry.handle(2 * 55, -900);
        QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.graph, &press);
        QPoint at = start;
        for (int i = 0; i < 240; ++i) {
            at = QPoint(10 + (i * 7) % 170, 10 + (i * 13) % 158);
            QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.graph, &move);
            QCoreApplication::sendPostedEvents();
            f.graph->render(&target);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.graph, &release);
        const int frequency = f.api.MAPI_getIndParam(elem::kInputEQ, eqp::kEQ2F, 0, false, nullptr);
        const int gain = f.api.MAPI_getIndParam(elem::kInputEQ, eqp::kEQ2G, 0, false, nullptr);
        sentPerDrag = f.api.sent - sentBefore;
        // Gains move in the console's 0.5 dB steps, rounded the way the value moved.
        endsAtPointer = endsAtPointer && frequency == geometry.XPosToFreqMem(at.x()) / 2 &&
                        std::abs(gain - geometry.YPosToGain(at.y()) / 10) < 5;
    }
    state.counters["ends_at_pointer"] = endsAtPointer ? 1 : 0;
    state.counters["sent_per_drag"] = sentPerDrag;
    state.counters["budget_ms"] = 2000;
}
BENCHMARK(BM_EqHandleDrag240Moves)->Unit(benchmark::kMillisecond);

// A 56 by 32 grid of bit-mask cells: the parameters are read once per channel, not once per cell.
void BM_GridPaint56x32(benchmark::State& state) {
    app();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    for (int c = 0; c < 56; ++c)
        api.MAPI_setIndParam(elem::kSetupTCEvent, param::kSetupTCEvent::kTCEventTime, short(c),
                             int(0x9249249u << (c % 3)), 2047, IMemAPI::eNoPostAction);
    QWidget window;
    auto* grid = new CGrid(&window);
    grid->setVerCount(56);
    grid->setHorCount(32);
    QPixmap ball(9, 9);
    ball.fill(Qt::darkGreen);
    grid->setBallImg(ball);
    grid->setNamedAddress(QStringLiteral("00kSetupTCEvent/kTCEventTime"));
    api.MAPI_assignServer(&window, 0);
    QCoreApplication::sendPostedEvents();
    QImage target(grid->size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&target);
    const long before = allocationCount();
    long iterations = 0;
    for (auto _ : state) {
        grid->render(&target);
        ++iterations;
    }
    state.counters["reads_per_paint"] = grid->readsOfLastPaint();
    state.counters["allocs_per_paint"] = double(allocationCount() - before) / double(iterations);
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_GridPaint56x32)->Unit(benchmark::kMillisecond);

// The vintage equaliser graph: scales, seven curves of 473 columns and the six points.
void BM_VeqGraphPaint(benchmark::State& state) {
    app();
    CVEQGraph graph;
    graph.resize(530, 180);
    QImage target(530, 180, QImage::Format_ARGB32_Premultiplied);
    graph.render(&target);
    for (auto _ : state)
        graph.render(&target);
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_VeqGraphPaint)->Unit(benchmark::kMillisecond);

// The reverb graph with every layer dirty: three envelopes, the reverb-time and filter curves, the handles.
void BM_ReverbGraphPaintAllLayersDirty(benchmark::State& state) {
    app();
    CReverbGraph graph;
    QPalette pal = graph.palette();
    pal.setBrush(QPalette::All, graph.backgroundRole(),
                 QBrush(QPixmap(QStringLiteral(":/img/k9rx_revb_graph_bg.png"))));
    graph.setPalette(pal);
    graph.resize(480, 372);
    QImage target(480, 372, QImage::Format_ARGB32_Premultiplied);
    graph.render(&target);
    for (auto _ : state) {
        graph.markAll();
        graph.render(&target);
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ReverbGraphPaintAllLayersDirty)->Unit(benchmark::kMillisecond);

} // namespace
