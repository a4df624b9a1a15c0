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

    // One frame: a few input channels change their level, then the observer's 100 ms update runs.
    void frame(int n) {
        for (int k = 0; k < kChangedPerFrame; ++k) {
            const int channel = (n * kChangedPerFrame + k) % kInputChannels;
            console->sendRaw(k9::console::SimulatedConsole::meterData(
                console->device(), 0, param::kMeterInput::kMeterInPreHpf, channel,
                QByteArray(1, char(0x20 + (n % 2) * 0x40))));
        }
        // The last one has arrived when the observer holds it; a frame that does not arrive in time
        // is counted, not waited for.
        const int last = ((n + 1) * kChangedPerFrame - 1) % kInputChannels;
        const int slot = MeterLayout::slotOf(elem::kMeterInput, param::kMeterInput::kMeterInPreHpf, last);
        const int level = 0x20 + (n % 2) * 0x40;
        CMeterObserverElement* element = memory()->meterObserver()->element(slot);
        if (!element || !waitUntil([&] { return element->value() == level; }, kArrivalMs))
            ++lateFrames;
        if (QTimer* timer = memory()->meterObserver()->updateTimer())
            timer->start(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    ToralIMemAPI* memory() const { return dynamic_cast<ToralIMemAPI*>(api); }

    MeterIEditorExtensions* meter = nullptr;
    int lateFrames = 0;
};

void BM_MeterFramesBothPagesOpen(benchmark::State& state) {
    MeterScene scene;
    if (!scene.meter) {
        state.SkipWithError("no Meter window");
        return;
    }
    QList<CMeter*> meters = scene.meter->findChildren<CMeter*>();
    PaintCounter counter;
    for (CMeter* m : meters)
        m->installEventFilter(&counter);
    long requestsBefore = 0;
    for (CMeter* m : meters)
        requestsBefore += m->repaintRequests();
    // Paints with no meter data at all: what the frames' paints are measured against.
    waitUntil([] { return false; }, kArrivalMs);
    const long idlePaints = counter.paints;
    counter.paints = 0;
    int n = 0;
    for (auto _ : state)
        scene.frame(n++);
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
    state.counters["idle_paints"] = idlePaints;
}
BENCHMARK(BM_MeterFramesBothPagesOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
