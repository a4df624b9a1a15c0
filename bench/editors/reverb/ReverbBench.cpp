// The HALO-7 editors: opening each as the Effect Editor does (construct, post-initialise, select
// the sub-id, move into the page, bind to the unit), one 20 ms step of the sliding panel, and a
// second editor of one type opened beside the first, which takes the first one's strips.
#include "AddOnEffectFixture.h"
#include "CAnimMenu.h"
#include "CPixmapSwitcher.h"
#include "ReverbEffects.h"

#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class ReverbScene : public addoneffecttest::AddOnEffectFixture {
public:
    ReverbScene() {
        SetUp();
        startBare();
        reverb = makeAddOn<REVERB_AddOn>();
        page = std::make_unique<QWidget>();
        page->resize(546, 468);
        page->show();
    }
    ~ReverbScene() override {
        editors.clear();
        page.reset();
        TearDown();
    }
    void TestBody() override {}

    // An editor of the sub-id, opened and bound as the Effect Editor does it.
    QWidget* open(int subId, int code) {
        holdType(0, code);
        QWidget* editor = openEditorOf(reverb, subId);
        editor->setParent(page.get());
        editor->move((page->width() - editor->width()) / 2, (page->height() - editor->height()) / 2);
        editor->show();
        api->MAPI_assignServer(editor, 0);
        return editor;
    }

    REVERB_AddOn* reverb = nullptr;
    // The Effect Editor's add-on page, 546 by 468.
    std::unique_ptr<QWidget> page;
    std::vector<std::unique_ptr<QWidget>> editors;
};

// Arguments: the add-on's first sub-id of the type and the type code (hall, room, plate).
void BM_OpenAReverbEditor(benchmark::State& state) {
    ReverbScene scene;
    for (auto _ : state)
        delete scene.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OpenAReverbEditor)
    ->Args({1, 58})
    ->Args({10, 59})
    ->Args({19, 60})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One step of the panel's slide, painted: 46 make a whole slide.
void BM_PanelSlideStep(benchmark::State& state) {
    ReverbScene scene;
    scene.editors.emplace_back(scene.open(1, 58));
    auto* editor = dynamic_cast<ReverbEffectForm*>(scene.editors.back().get());
    CAnimMenu* cover = editor->form().panelCover;
    // Shown on screen, so that each step paints.
    if (!QTest::qWaitForWindowExposed(scene.page.get())) {
        state.SkipWithError("the page was not shown");
        return;
    }
    cover->startAnimation();
    for (auto _ : state) {
        if (!cover->animationTimer()->isActive())
            cover->startAnimation();
        cover->animProc();
    }
}
BENCHMARK(BM_PanelSlideStep)->Unit(benchmark::kMicrosecond);

// A second hall editor while the first is open: it shares the first one's strips (the zoom grid
// alone is 6.4 MiB decoded); "grid copies" counts the distinct grids the two hold.
void BM_SecondEditorOfOneType(benchmark::State& state) {
    ReverbScene scene;
    scene.editors.emplace_back(scene.open(1, 58));
    auto* first = dynamic_cast<ReverbEffectForm*>(scene.editors.back().get());
    int copies = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> second(scene.open(2, 58));
        auto* form = dynamic_cast<ReverbEffectForm*>(second.get());
        copies = form->form().graphFrame->combinedImage().cacheKey() ==
                         first->form().graphFrame->combinedImage().cacheKey()
                     ? 1
                     : 2;
    }
    state.counters["grid copies"] = copies;
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SecondEditorOfOneType)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
