// Binding and first paint of a window of knobs, a burst of changes from a worker thread reaching
// many bound widgets, and a fader dragged at 60 moves per second.
#include "BenchApplication.h"
#include "CDial.h"
#include "CFader.h"
#include "CMarshallDispatcher.h"
#include "MainThread.h"
#include "MemAPIWidgetSide.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Times knobs and a fader bound to the memory interface, from the write or binding to the finished
// picture. Each benchmark makes the application, the dispatcher and the interface before its
// widgets, then sends posted events by hand, since no event loop runs; that call is where
// refreshes queued for the GUI thread are carried out. Windows are not shown but rendered into an
// image where painting is part of the measurement. These addresses are dealt out in turn to the
// knobs of makeWindow.
const char* const kAddresses[] = {
    "FEkInputFader/kFader",
    "FEkInputPan/kChannelPan",
    "FEkInputHA/kHAGain",
    "FEkInputDirectOut/kDirectOutLevel",
    "FEkInputEQ/kEQ1G",
    "FEkInputEQ/kEQ2F",
    "FEkInputDynamics1/kDynaThreshold",
    "FEkInputToMix/@kMix1Level",
};
constexpr int kKnobs = 1000;

// Counts the refreshes that reach the GUI thread.
class CountingDial : public CDial {
public:
    using CDial::CDial;
    // One count for all dials, reset before each burst; atomic because process may also be entered
    // from the worker thread.
    static inline std::atomic<int> refreshes{0};
    void process(const quint8* data, int operation, quint32 extra) override {
        if (NS_Utilities::mainThreadRunning())
            ++refreshes;
        CDial::process(data, operation, extra);
    }
};

// The caller owns the window, and the window its dials. Knobs stand 40 to a row at a pitch of 25
// pixels: knob 999 is in column 39, row 24, at (975, 600), inside the 1000 by 625 window. With 8
// addresses, each one serves 125 knobs.
std::unique_ptr<QWidget> makeWindow(const QPixmap& strip, bool counting = false) {
    auto window = std::make_unique<QWidget>();
    for (int i = 0; i < kKnobs; ++i) {
        CDial* d = counting ? new CountingDial(window.get()) : new CDial(window.get());
        d->setCombinedImage(strip);
        d->setnSubImages(61);
        d->setNamedAddress(QString::fromLatin1(kAddresses[i % (sizeof kAddresses / sizeof *kAddresses)]));
        d->polish();
        d->move((i % 40) * 25, (i / 40) * 25);
    }
    window->resize(1000, 25 * (kKnobs / 40));
    return window;
}

void BM_BindAndFirstPaintOf1000Knobs(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    const QPixmap strip(QStringLiteral(":/img/k9rx_slch_knob_pan_61.png"));
    QImage target(1000, 25 * (kKnobs / 40), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = makeWindow(strip);
        state.ResumeTiming();
        api.MAPI_assignServer(window.get(), 3);
        // Sent within the timed part, so that work posted by the binding is counted and done
        // before the render.
        QCoreApplication::sendPostedEvents();
        window->render(&target);
        state.PauseTiming();
        // Destroying 1,000 knobs, and whatever events that leaves behind, is kept out of the time.
        window.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["knobs"] = kKnobs;
}
BENCHMARK(BM_BindAndFirstPaintOf1000Knobs)->Unit(benchmark::kMillisecond)->Iterations(10);

// 1,000 knobs, each bound to its own parameter (21 equaliser parameters of 48 input channels), and
// 10,000 changes of those parameters from a worker thread: the time to settle (every knob showing
// its last value) is what is timed; the worker's time and the refreshes run are counters.
void BM_WorkerBurstReaches1000Knobs(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    auto window = std::make_unique<QWidget>();
    std::vector<CDial*> knobs;
    for (int i = 0; i < kKnobs; ++i) {
        auto* d = new CountingDial(window.get());
        // Bound by hand rather than by MAPI_assignServer, as every knob needs a parameter and
        // channel pair of its own: knob 999 gets parameter 999 % 21 = 12 of channel 999 / 21 = 47.
        // The address is set before connecting.
        d->mMemAPI = &api;
        d->setMemAPIaddress(elem::kInputEQ, short(i % 21), short(i / 21));
        d->mConnected = true;
        d->connectMemAPI();
        knobs.push_back(d);
    }
    QCoreApplication::sendPostedEvents();
    int refreshes = 0;
    double workerMs = 0;
    bool settled = true;
    for (auto _ : state) {
        CountingDial::refreshes = 0;
        const auto t0 = std::chrono::steady_clock::now();
        std::thread worker([&api] {
            for (int i = 0; i < 10000; ++i) {
                const int knob = i % kKnobs;
                const int lowest =
                    api.MAPI_getIndParamMin(elem::kInputEQ, short(knob % 21), short(knob / 21), nullptr);
                // Each pass over the knobs swaps between the lowest value and one above it, so a
                // write differs from the one before. The tenth pass ends on lowest + 1, and the
                // next burst starts again at lowest.
                api.MAPI_setIndParam(elem::kInputEQ, short(knob % 21), short(knob / 21),
                                     lowest + (i / kKnobs) % 2, 2047, IMemAPI::eNoPostAction);
            }
        });
        // Joined before t1, so all 10,000 writes are done before the GUI thread handles its first
        // posted refresh.
        worker.join();
        const auto t1 = std::chrono::steady_clock::now();
        QCoreApplication::sendPostedEvents();
        const auto t2 = std::chrono::steady_clock::now();
        // Only the settling counts as the iteration's time, given in seconds; the checks below
        // cost nothing in the result.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        // The worker time and refreshes reported are the last burst's, while settled stays false
        // once any burst fails.
        workerMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        refreshes = CountingDial::refreshes.load();
        for (CDial* d : knobs)
            settled = settled &&
                      d->value() == api.MAPI_getIndParam(d->element, d->param, d->channel, false, nullptr);
    }
    state.counters["refreshes"] = refreshes;
    state.counters["worker_ms"] = workerMs;
    state.counters["settled"] = settled ? 1 : 0;
}
BENCHMARK(BM_WorkerBurstReaches1000Knobs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One move of a fader drag (one frame at 60 moves per second): the write, the text and the paint.
void BM_FaderDragMove(benchmark::State& state) {
    benchApplication();
    CMarshallDispatcher dispatcher;
    ToralIMemAPI api;
    QWidget window;
    auto* fader = new CFader(&window);
    fader->setThumbImage(QPixmap(QStringLiteral(":/img/k9rx_slch_knob_fader.png")));
    fader->setPixmap(QPixmap(QStringLiteral(":/img/k9rx_slch_bak_fader_track.png")));
    fader->setFlipValues(true);
    fader->setTableId(3);
    fader->setFixedSize(22, 220);
    fader->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
    api.MAPI_assignServer(&window, 0);
    QCoreApplication::sendPostedEvents();
    QImage target(22, 220, QImage::Format_ARGB32_Premultiplied);
    // The drag goes on from the pressed point, so the first move is one pixel, like all later
    // ones.
    const int start = fader->handlePosition() + 5;
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(fader, &press);
    int y = start, dir = -1;
    long writesMissing = 0;
    for (auto _ : state) {
        y += dir;
        // From a start within the range, the pointer turns back at 9 and at 211, so no move leaves
        // it standing still.
        if (y < 10 || y > 210)
            dir = -dir;
        // A move event names no button of its own; the held one is given in the buttons state.
        QMouseEvent move(QEvent::MouseMove, QPoint(5, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fader, &move);
        QCoreApplication::sendPostedEvents();
        fader->render(&target);
        // Reads the parameter back after each move, within the timed part, and counts the moves
        // where it differs from the fader's value.
        if (api.MAPI_getIndParam(elem::kInputFader, 0, 0, false, nullptr) != fader->value())
            ++writesMissing;
    }
    state.counters["unwritten"] = double(writesMissing);
    // About 16.7 ms, to set beside a time reported in microseconds; nothing here enforces it.
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_FaderDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
