// The Effect Editor's refresh (performUnitChange): for a generic type, which names, binds and shows
// the 32 knobs and the groups of the 92 display items; and for an add-on type, which also opens
// (or is handed again) and embeds a 40-widget add-on editor and binds it.
#include "CDial.h"
#include "EffectWindowFixture.h"

#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStubWidgets = 40;

class EffectScene : public effecttest::EffectWindowFixture {
public:
    EffectScene() {
        SetUp();
        startEffect();
        fileStubFor(effecttest::kTone9Index);
        window = openEffect(1, 0);
    }
    ~EffectScene() override { TearDown(); }
    void TestBody() override {}

    using EffectWindowFixture::setType;

    // One refresh as the 100 ms timer would run it, without waiting for the timer.
    void refresh() {
        window->updateUnitChange(-1);
        window->performUnitChange();
    }

    EFFECTIEditorExtensions* window = nullptr;
};

void BM_RefreshGenericType(benchmark::State& state) {
    EffectScene scene;
    if (!scene.window) {
        state.SkipWithError("no Effect Editor window");
        return;
    }
    scene.setType(0, effecttest::kReverbHallCode);
    scene.refresh();
    for (auto _ : state)
        scene.refresh();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RefreshGenericType)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RefreshEmbeddingAnAddOnEditor(benchmark::State& state) {
    EffectScene scene;
    if (!scene.window) {
        state.SkipWithError("no Effect Editor window");
        return;
    }
    scene.setType(0, effecttest::kTone9Code);
    scene.refresh();
    QWidget* editor = scene.window->embeddedEditor();
    if (!editor) {
        state.SkipWithError("no embedded editor");
        return;
    }
    // Half knobs bound to the unit's parameters, half labels.
    for (int i = 0; i < kStubWidgets; ++i) {
        if (i % 2 == 0) {
            auto* knob = new CDial(editor, nullptr);
            knob->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(i / 2 + 1));
            knob->setGeometry((i % 10) * 28, (i / 10) * 40, 25, 25);
        } else {
            auto* label = new QLabel(QStringLiteral("P%1").arg(i), editor);
            label->setGeometry((i % 10) * 28, (i / 10) * 40 + 26, 25, 11);
        }
    }
    for (auto _ : state) {
        // Away from the type and back: the editor is closed, opened again and embedded.
        scene.setType(0, effecttest::kReverbHallCode);
        scene.refresh();
        scene.setType(0, effecttest::kTone9Code);
        scene.refresh();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RefreshEmbeddingAnAddOnEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
