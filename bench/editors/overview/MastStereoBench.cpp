// The ST/MONO window offscreen: one parameter change that its strip follows (a mono send to a
// matrix switched) reaches the fader section as one refresh (budget 2 ms).
#include "CMastStereo.h"
#include "EditorsFixture.h"
#include "MasterStereoAddOn.h"
#include "MasterStereoIEditorExtensions.h"

#include <benchmark/benchmark.h>

namespace {

// Runs the editors' fixture outside a test runner: the constructor does the set-up and start, the
// destructor the tear-down, and the empty TestBody only makes the class concrete.
class StereoMonoScene : public editorstest::EditorsFixture {
public:
    StereoMonoScene() {
        SetUp();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterStereoAddOn")};
        options.console = false;
        start(options);
    }
    ~StereoMonoScene() override { TearDown(); }
    void TestBody() override {}

    MasterStereoIEditorExtensions* openStereoMono() {
        // The cast gives null when the opened window is of another type, so callers must check the
        // result.
        auto* w = dynamic_cast<MasterStereoIEditorExtensions*>(open(MasterStereoAddOn::classId(), 1));
        QCoreApplication::processEvents();
        return w;
    }
    void write(short element, short param, short channel, int value) { set(element, param, channel, value); }
};

void BM_OneChangeOneRefresh(benchmark::State& state) {
    StereoMonoScene scene;
    MasterStereoIEditorExtensions* w = scene.openStereoMono();
    if (!w || w->stripList().isEmpty()) {
        state.SkipWithError("no ST/MONO window");
        return;
    }
    CMastStereo* strip = w->stripList().first();
    // Sends on fader to matrix 3: the strip's faders serve the sends.
    scene.write(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlipSel, 0, 1);
    // The matrix index counts from zero: 2 is matrix 3, the one whose kMatrix3On switch the loop
    // writes.
    scene.write(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEncMatrix, 0, 2);
    scene.write(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1);
    QCoreApplication::processEvents();
    int value = 0;
    int changes = 0;
    // Read after the events above have run, so refreshes already handled during set-up stay out of
    // the ratio.
    const int before = strip->refreshes();
    for (auto _ : state) {
        // Alternates 1, 0, 1, so that successive writes always carry different values.
        value = 1 - value;
        const int refreshes = strip->refreshes();
        scene.write(elem::kStereoToMatrix, param::kStereoToMatrix::kMatrix3On, 2, value);
        // Only a refresh ends this wait, so the parameter written must be one the strip follows.
        while (strip->refreshes() == refreshes)
            QCoreApplication::processEvents();
        ++changes;
    }
    // 50 refreshes over 50 changes give 1.0; 100 would give 2.0.
    state.counters["refreshes_per_change"] = double(strip->refreshes() - before) / std::max(1, changes);
    state.counters["budget_ms"] = 2;
}
BENCHMARK(BM_OneChangeOneRefresh)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
