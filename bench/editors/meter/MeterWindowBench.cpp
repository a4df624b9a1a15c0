// The Meter window with both pages open while the simulated console streams meter frames, one
// frame a turn as its 100 ms stream delivers them: the GUI thread's time per frame (against the
// 100 ms between frames) and the paint events per frame, which only the meters whose reading
// changed should cause.
#include "CMeter.h"
#include "CMeterObserverElement.h"
#include "EditorsFixture.h"
#include "InputMeter.h"
#include "MemIds.h"
#include "MeterAddOn.h"
#include "MeterIEditorExtensions.h"
#include "MeterLayout.h"
#include "OutputMeter.h"
#include "SimulatedConsole.h"
#include "TMeterObserverProxy.h"
#include "ToralIMemAPI.h"

#include <QTimer>

#include <time.h>

#include <benchmark/benchmark.h>

namespace {

using editorstest::waitUntil;

constexpr int kFramePeriodMs = 100;
constexpr int kChangedPerFrame = 4;
constexpr int kInputChannels = 56;
constexpr int kArrivalMs = 500;

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

// The editors' fixture outside a test: the program's Meter add-ons, a simulated console, online.
class MeterScene : public editorstest::EditorsFixture {
public:
    MeterScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn"),
                                     QStringLiteral("MeterAddOn"), QStringLiteral("inputMeterAddOn"),
                                     QStringLiteral("outputMeterAddOn")};
        options.model = 1;
        start(options);
        goOnline();
        // A model change closes and reopens the windows: open once the console's model is in.
        const short name = elem::kBackupModelName;
        const short second = param::kBackupModelName::kModelName2;
        waitUntil([&] { return get(name, second, 0) == console->value(name, second, 0); });
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupInpPoint, 0, 0);
        // Held peaks would keep a falling level from showing.
        set(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupPeakHold, 0, 0);
        // Opened on the output page, which makes the input page first; then the input page in front.
        meter = dynamic_cast<MeterIEditorExtensions*>(open(MeterAddOn::classId(), 2));
        if (meter)
            meter->showPage(0);
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    ~MeterScene() override { TearDown(); }
    void TestBody() override {}

    // One frame: a few input channels change their level and arrive (not timed: that is the
    // reading thread's work), then the GUI thread's 100 ms update runs and the meters repaint
    // (timed). The observer's own update timer is held, as its tick between a sample's arrival and
    // the check would hand the sample on and put the element back to rest.
    void frame(int n, benchmark::State& state) {
        state.PauseTiming();
        TMeterObserverProxy* observer = memory()->meterObserver();
        observer->updateTimer()->stop();
        for (int k = 0; k < kChangedPerFrame; ++k) {
            const int channel = (n * kChangedPerFrame + k) % kInputChannels;
            console->sendRaw(k9::console::SimulatedConsole::meterData(
                console->device(), 0, param::kMeterInput::kMeterInPreHpf, channel,
                QByteArray(1, char(0x20 + (n % 2) * 0x40))));
        }
        // The last one has arrived when its element holds it; a frame that does not arrive in
        // time is counted, not waited for.
        const int last = ((n + 1) * kChangedPerFrame - 1) % kInputChannels;
        const int slot = MeterLayout::slotOf(elem::kMeterInput, param::kMeterInput::kMeterInPreHpf, last);
        const int level = 0x20 + (n % 2) * 0x40;
        CMeterObserverElement* element = observer->element(slot);
        if (!element || !waitUntil([&] { return element->value() == level; }, kArrivalMs))
            ++lateFrames;
        state.ResumeTiming();
        const qint64 started = threadCpuNs();
        observer->updateMeter();
        observer->updateTimer()->stop();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        guiNs += threadCpuNs() - started;
    }
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    ToralIMemAPI* memory() const { return dynamic_cast<ToralIMemAPI*>(api); }

    MeterIEditorExtensions* meter = nullptr;
    int lateFrames = 0;
    qint64 guiNs = 0; // the GUI thread's CPU time over the timed part of every frame
};

void BM_MeterFramesBothPagesOpen(benchmark::State& state) {
    MeterScene scene;
    if (!scene.meter) {
        state.SkipWithError("no Meter window");
        return;
    }
    QList<CMeter*> meters = scene.meter->findChildren<CMeter*>();
    // The window's first paints and the going-online reset of every meter are over first.
    waitUntil([] { return false; }, kArrivalMs);
    PaintCounter counter;
    for (CMeter* m : meters)
        m->installEventFilter(&counter);
    // Paints with no meter data at all: what the frames' paints are measured against.
    waitUntil([] { return false; }, kArrivalMs);
    const long idlePaints = counter.paints;
    counter.paints = 0;
    long requestsBefore = 0;
    for (CMeter* m : meters)
        requestsBefore += m->repaintRequests();
    int n = 0;
    for (auto _ : state)
        scene.frame(n++, state);
    long requests = -requestsBefore;
    for (CMeter* m : meters)
        requests += m->repaintRequests();
    const double frames = n > 0 ? n : 1;
    state.counters["meters"] = meters.size();
    state.counters["paints_per_frame"] = counter.paints / frames;
    state.counters["repaint_requests_per_frame"] = requests / frames;
    state.counters["changed_channels_per_frame"] = kChangedPerFrame;
    state.counters["frame_budget_ms"] = kFramePeriodMs;
    state.counters["late_frames"] = scene.lateFrames;
    // The GUI thread's share of one core at one frame every 100 ms.
    state.counters["gui_share_of_core_pct"] = 100.0 * scene.guiNs / frames / (kFramePeriodMs * 1e6);
    state.counters["idle_paints"] = idlePaints;
}
BENCHMARK(BM_MeterFramesBothPagesOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
