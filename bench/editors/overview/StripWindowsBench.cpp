// The CH windows online with the simulated console: a scene recall arriving from the console with
// the three CH windows open (time from the last message until every strip shows its new values,
// budget 100 ms, and paints per changed widget, budget one); their 96 dynamics lamps at the
// console's 10 Hz meter rate (GUI-thread share of one core, budget 15 %); Hide All and Show All
// (paints of the row per change, budget one); sends on fader switched from the console with two CH
// windows open (budget 150 ms).
#include "CDial.h"
#include "CFader.h"
#include "CLabelDisplay.h"
#include "CLayerHandler.h"
#include "CMeterObserverElement.h"
#include "COnOffButton.h"
#include "CThresholdMeter.h"
#include "ConsoleModel.h"
#include "EditorsFixture.h"
#include "LayerAddOn.h"
#include "LayerIEditorExtensions.h"
#include "MemIds.h"
#include "MeterLayout.h"
#include "PreferenceIds.h"
#include "SimulatedConsole.h"
#include "TMeterObserverProxy.h"
#include "ToralIMemAPI.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace {

using editorstest::waitUntil;

constexpr int kMeterPeriodMs = 100;
constexpr int kSettleMs = 60;
constexpr int kRecallBudgetMs = 100;
constexpr int kSendsOnFaderBudgetMs = 150;
constexpr int kWindowRows = 3;
// The widgets a recall changes in each strip: fader, its read-out, pan, its read-out, on, EQ on.
constexpr int kWatchedPerStrip = 6;
constexpr int kRowHeight = 700;

// Counts paint events per watched widget.
class StripPaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return QObject::eventFilter(watched, event);
    }
    std::map<QObject*, int> paints;
};

qint64 guiThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The editors' fixture outside a test: the CH windows' add-on on a 48-channel console, online.
class StripWindowsScene : public editorstest::EditorsFixture {
public:
    explicit StripWindowsScene(int windows) {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn"),
                                     QStringLiteral("LayerAddOn")};
        options.model = 1;
        start(options);
        // The console is of the same model: another would close the windows once online.
        console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                          static_cast<int>(ConsoleModel::modelTypeToModelName(1)));
        goOnline();
        // A model change closes and reopens the windows: open them once the console's model is in.
        const short name = elem::kBackupModelName;
        const short second = param::kBackupModelName::kModelName2;
        waitUntil(
            [&] { return get(name, second, 0) == console->value(name, second, 0) && console->quiet(); });
        settle(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Room for every window without overlap, so that each strip is painted.
        window->resize(900, kWindowRows * kRowHeight + 100);
        for (int subId = 1; subId <= windows; ++subId) {
            auto* w = dynamic_cast<LayerIEditorExtensions*>(open(LayerAddOn::classId(), subId));
            if (!w)
                continue;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                sub->move(0, (subId - 1) * kRowHeight);
            chWindows.append(w);
        }
        settle(20);
    }
    ~StripWindowsScene() override { TearDown(); }
    void TestBody() override {}

    using editorstest::EditorsFixture::console;
    using editorstest::EditorsFixture::get;
    using editorstest::EditorsFixture::prefs;
    using editorstest::EditorsFixture::set;

    void settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Handles events for the given time, as the running program does.
    static void runFor(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QList<CLayerChannel*> strips() const {
        QList<CLayerChannel*> all;
        for (const QPointer<LayerIEditorExtensions>& w : chWindows)
            if (w)
                all += w->stripList();
        return all;
    }
    bool complete(int windows) const {
        if (chWindows.size() != windows)
            return false;
        for (const QPointer<LayerIEditorExtensions>& w : chWindows)
            if (!w)
                return false;
        return true;
    }
    ToralIMemAPI* memory() const { return dynamic_cast<ToralIMemAPI*>(api); }

    QList<QPointer<LayerIEditorExtensions>> chWindows;
};

// ---- Scene recall ----------------------------------------------------------------------------

// What a strip shows of the recalled parameters.
struct StripLook {
    int fader = 0;
    QString faderText;
    int pan = 0;
    QString panText;
    bool on = false;
    bool eq = false;
    bool operator==(const StripLook& o) const {
        return fader == o.fader && faderText == o.faderText && pan == o.pan && panText == o.panText &&
               on == o.on && eq == o.eq;
    }
};

StripLook lookOf(const CLayerChannel* s) {
    return {s->fadFader->value(), s->labelSliderValue->text(), s->dialPan->value(),
            s->lblPan->text(),    s->onofOn->isChecked(),      s->onofEQ->isChecked()};
}

// The console recalls a scene: for each of the 48 channels its fader, pan, channel on and
// equaliser on change, one message each, as the console reports the recalled values.
void sendRecall(k9::console::SimulatedConsole& console, int scene) {
    for (int ch = 0; ch < 48; ++ch) {
        console.sendParamChange(elem::kInputFader, param::kInputFader::kFader, ch,
                                scene ? 823 - ch : 400 + ch);
        console.sendParamChange(elem::kInputPan, param::kInputPan::kChannelPan, ch, scene ? -20 : 20);
        console.sendParamChange(elem::kInputOn, param::kInputOn::kChannelOn, ch, scene);
        console.sendParamChange(elem::kInputEQ, param::kInputEQ::kEQOn, ch, 1 - scene);
    }
}

void BM_SceneRecallThreeChWindows(benchmark::State& state) {
    StripWindowsScene scene(3);
    if (!scene.complete(3)) {
        state.SkipWithError("the CH windows did not open");
        return;
    }
    const QList<CLayerChannel*> strips = scene.strips();
    // What each scene looks like on every strip, taken once without a clock.
    QList<StripLook> looks[2];
    for (int s : {0, 1}) {
        sendRecall(*scene.console, s);
        waitUntil([&] { return scene.console->quiet(); });
        StripWindowsScene::runFor(300);
        for (const CLayerChannel* strip : strips)
            looks[s].append(lookOf(strip));
    }
    StripPaintCounter counter;
    QList<QWidget*> watched;
    for (CLayerChannel* s : strips)
        watched << s->fadFader << s->labelSliderValue << s->dialPan << s->lblPan << s->onofOn << s->onofEQ;
    for (QWidget* w : watched)
        w->installEventFilter(&counter);
    int next = 0;
    int late = 0;
    double worstMs = 0;
    long changedPaints = 0;
    int changedWidgets = 0;
    int unpainted = 0;
    int unpaintedByKind[kWatchedPerStrip] = {};
    int maxPaints = 0;
    for (auto _ : state) {
        counter.paints.clear();
        sendRecall(*scene.console, next);
        // Timed from the last message on, until every strip shows the scene.
        const auto started = std::chrono::steady_clock::now();
        const QList<StripLook>& wanted = looks[next];
        const auto current = [&] {
            for (int i = 0; i < strips.size(); ++i)
                if (!(lookOf(strips.at(i)) == wanted.at(i)))
                    return false;
            return true;
        };
        while (!current() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The repaint the new values asked for is part of showing them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
        if (ms > kRecallBudgetMs)
            ++late;
        // Late repaints of the same change count as well.
        StripWindowsScene::runFor(kSettleMs);
        for (int i = 0; i < watched.size(); ++i) {
            QWidget* w = watched.at(i);
            const int n = counter.paints.count(w) ? counter.paints[w] : 0;
            changedPaints += n;
            maxPaints = std::max(maxPaints, n);
            unpainted += n == 0 ? 1 : 0;
            unpaintedByKind[i % kWatchedPerStrip] += n == 0 ? 1 : 0;
        }
        changedWidgets += watched.size();
        next = 1 - next;
    }
    state.counters["strips"] = strips.size();
    state.counters["messages"] = 48 * 4;
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = late;
    state.counters["budget_ms"] = kRecallBudgetMs;
    state.counters["paints_per_changed_widget"] = changedWidgets ? double(changedPaints) / changedWidgets : 0;
    state.counters["max_paints_of_a_widget"] = maxPaints;
    state.counters["changed_widgets_unpainted"] = unpainted;
    const char* const kinds[kWatchedPerStrip] = {"fader", "fader_label", "pan", "pan_label", "on", "eq_on"};
    for (int k = 0; k < kWatchedPerStrip; ++k)
        if (unpaintedByKind[k] != 0)
            state.counters[std::string("unpainted_") + kinds[k]] = unpaintedByKind[k];
}
BENCHMARK(BM_SceneRecallThreeChWindows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- Dynamics lamps --------------------------------------------------------------------------

void BM_DynamicsLampsThreeChWindows(benchmark::State& state) {
    StripWindowsScene scene(3);
    if (!scene.complete(3) || !scene.memory()) {
        state.SkipWithError("the CH windows did not open");
        return;
    }
    // Lit lamps: the level meters on, both processors on in every channel.
    scene.prefs->setProperty(NS_Prefs::kLevelMeterMode, true);
    for (short ch = 0; ch < 48; ++ch) {
        scene.set(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, ch, 1);
        scene.set(elem::kInputDynamics2, param::kInputDynamics2::kDynaOn, ch, 1);
    }
    scene.settle(10);
    QList<CThresholdMeter*> lamps;
    for (CLayerChannel* s : scene.strips())
        lamps << s->gate_meter << s->comp_meter_gr;
    for (CThresholdMeter* lamp : lamps)
        lamp->onlineChange(true);
    StripPaintCounter counter;
    for (CThresholdMeter* lamp : lamps)
        lamp->installEventFilter(&counter);
    TMeterObserverProxy* observer = scene.memory()->meterObserver();
    const int firstSlot = MeterLayout::slotOf(elem::kMeterInput, param::kMeterInput::kMeterInDYN1GR, 47);
    int n = 0;
    int lateFrames = 0;
    qint64 guiNs = 0;
    long frameChanges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        observer->updateTimer()->stop();
        // One console frame: every channel's gain reduction of both processors, alternating.
        const char level = char(n % 2 ? 0x10 : 0x70);
        for (int point : {int(param::kMeterInput::kMeterInDYN1GR), int(param::kMeterInput::kMeterInDYN2GR)})
            scene.console->sendRaw(k9::console::SimulatedConsole::meterData(scene.console->device(), 0, point,
                                                                            0, QByteArray(48, level)));
        CMeterObserverElement* element = observer->element(firstSlot);
        if (!element || !waitUntil([&] { return element->value() == level; }, 500))
            ++lateFrames;
        QList<int> before;
        for (CThresholdMeter* lamp : lamps)
            before << lamp->shownFrame();
        state.ResumeTiming();
        const qint64 started = guiThreadCpuNs();
        observer->updateMeter();
        observer->updateTimer()->stop();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        guiNs += guiThreadCpuNs() - started;
        state.PauseTiming();
        for (int i = 0; i < lamps.size(); ++i)
            frameChanges += lamps.at(i)->shownFrame() != before.at(i) ? 1 : 0;
        state.ResumeTiming();
        ++n;
    }
    long paints = 0;
    for (const auto& p : counter.paints)
        paints += p.second;
    const double frames = n > 0 ? n : 1;
    state.counters["lamps"] = lamps.size();
    state.counters["lamp_changes_per_frame"] = frameChanges / frames;
    state.counters["lamp_paints_per_frame"] = paints / frames;
    state.counters["late_frames"] = lateFrames;
    state.counters["gui_share_of_core_pct"] = 100.0 * guiNs / frames / (kMeterPeriodMs * 1e6);
    state.counters["budget_pct"] = 15;
}
BENCHMARK(BM_DynamicsLampsThreeChWindows)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Hide All, Show All ----------------------------------------------------------------------

// Counts the window's repaint passes: each update request repaints what is dirty in one go.
class RepaintPassCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            ++passes;
        return QObject::eventFilter(watched, event);
    }
    int passes = 0;
};

void BM_HideAllShowAllRowPaints(benchmark::State& state) {
    StripWindowsScene scene(1);
    if (!scene.complete(1)) {
        state.SkipWithError("no CH 1-16 window");
        return;
    }
    LayerIEditorExtensions* w = scene.chWindows.first();
    // The strips' sections cover the row and paint it: the fader section, shown in every mask,
    // stands for its strip.
    StripPaintCounter counter;
    const QList<CLayerChannel*> strips = w->stripList();
    for (CLayerChannel* s : strips)
        s->Fader->installEventFilter(&counter);
    RepaintPassCounter passes;
    w->window()->installEventFilter(&passes);
    int changes = 0;
    int maxSectionPaints = 0;
    int unpainted = 0;
    long sectionPaints = 0;
    int maxPasses = 0;
    long allPasses = 0;
    long idlePasses = 0;
    for (auto _ : state) {
        for (std::uint32_t mask : {0u, 0xFFFFFFFFu}) {
            counter.paints.clear();
            passes.passes = 0;
            w->layerHandler()->setBitMask(w, mask);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            state.PauseTiming();
            StripWindowsScene::runFor(20);
            for (CLayerChannel* s : strips) {
                const int n = counter.paints.count(s->Fader) ? counter.paints[s->Fader] : 0;
                sectionPaints += n;
                maxSectionPaints = std::max(maxSectionPaints, n);
                unpainted += n == 0 ? 1 : 0;
            }
            allPasses += passes.passes;
            maxPasses = std::max(maxPasses, passes.passes);
            // Nothing goes on repainting once the change is shown.
            passes.passes = 0;
            StripWindowsScene::runFor(200);
            idlePasses += passes.passes;
            ++changes;
            state.ResumeTiming();
        }
    }
    state.counters["repaint_passes_per_change"] = changes ? double(allPasses) / changes : 0;
    state.counters["max_repaint_passes"] = maxPasses;
    state.counters["repaint_passes_200ms_later"] = changes ? double(idlePasses) / changes : 0;
    state.counters["fader_section_paints_per_change"] =
        changes ? double(sectionPaints) / changes / strips.size() : 0;
    state.counters["max_paints_of_a_section"] = maxSectionPaints;
    state.counters["sections_unpainted"] = unpainted;
    state.counters["budget_paints"] = 1;
}
BENCHMARK(BM_HideAllShowAllRowPaints)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- Sends on fader --------------------------------------------------------------------------

void BM_SendsOnFaderTwoChWindows(benchmark::State& state) {
    StripWindowsScene scene(2);
    if (!scene.complete(2)) {
        state.SkipWithError("the CH windows did not open");
        return;
    }
    const QList<CLayerChannel*> strips = scene.strips();
    constexpr short kKeys = elem::kBackupKeySelect;
    const auto allOn = [&](short element, short param) {
        for (const CLayerChannel* s : strips)
            if (s->fadFader->element != element || s->fadFader->param != param)
                return false;
        return true;
    };
    int mix = 0;
    double worstMs = 0;
    int late = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.console->sendParamChange(kKeys, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 0);
        scene.console->sendParamChange(kKeys, param::kBackupKeySelect::kKeySelectEncMix, 0, mix);
        waitUntil([&] { return scene.get(kKeys, param::kBackupKeySelect::kKeySelectEncMix, 0) == mix; });
        scene.settle(5);
        state.ResumeTiming();
        // Timed from the console's switch until both windows show the sends and have painted.
        const auto started = std::chrono::steady_clock::now();
        scene.console->sendParamChange(kKeys, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
        const short level = short(param::kInputToMix::kMix1Level + 3 * mix);
        while (!allOn(elem::kInputToMix, level) &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
        late += ms > kSendsOnFaderBudgetMs ? 1 : 0;
        state.PauseTiming();
        scene.console->sendParamChange(kKeys, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 0);
        waitUntil([&] { return allOn(elem::kInputFader, param::kInputFader::kFader); }, 5000);
        mix = (mix + 1) % 16;
        state.ResumeTiming();
    }
    state.counters["strips"] = strips.size();
    state.counters["worst_ms"] = worstMs;
    state.counters["over_budget"] = late;
    state.counters["budget_ms"] = kSendsOnFaderBudgetMs;
}
BENCHMARK(BM_SendsOnFaderTwoChWindows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
