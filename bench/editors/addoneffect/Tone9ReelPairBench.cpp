// The TONE9 and ReelPair editors: built and bound as the Effect Editor does, a burst of the 27
// TONE9 parameters from the console until labels and graph are current, and a hidden ReelPair
// (its reels paused, its meters unshown) across event-loop passes.
#include "AddOnEffectFixture.h"
#include "CVEQGraph.h"
#include "ReelPair.h"
#include "TONE9.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBenchTone9Code = 56;
constexpr int kBenchReelPairCode = 57;

class Tone9ReelPairScene : public addoneffecttest::AddOnEffectFixture {
public:
    Tone9ReelPairScene() {
        SetUp();
        startBare();
        tone9 = makeAddOn<TONE9_AddOn>();
        reelPair = makeAddOn<ReelPair_AddOn>();
        // Made once the fixture has the application object.
        page = std::make_unique<QWidget>();
        page->resize(546, 468);
        page->show();
    }
    ~Tone9ReelPairScene() override { TearDown(); }
    void TestBody() override {}

    // Construct, post-initialise, select the sub-id, move into the page, bind to the unit.
    QWidget* open(AddOnEffectAddOn* addOn, int code) {
        holdType(0, code);
        QWidget* editor = openEditorOf(addOn, 1);
        editor->setParent(page.get());
        editor->move((page->width() - editor->width()) / 2, (page->height() - editor->height()) / 2);
        editor->show();
        api->MAPI_assignServer(editor, 0);
        return editor;
    }
    void setParam(int n, int v) {
        set(elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), 0, v);
    }
    int maxOf(int n) {
        return api->MAPI_getIndParamMax(
            elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), 0, nullptr);
    }
    int minOf(int n) {
        return api->MAPI_getIndParamMin(
            elem::kEffect, static_cast<short>(param::kEffect::kEffectParam1 + n - 1), 0, nullptr);
    }

    AddOnEffectAddOn* tone9 = nullptr;
    AddOnEffectAddOn* reelPair = nullptr;
    std::unique_ptr<QWidget> page;
};

// Argument: 0 TONE9, 1 ReelPair.
void BM_OpenTone9OrReelPair(benchmark::State& state) {
    Tone9ReelPairScene scene;
    const bool reel = state.range(0) == 1;
    for (auto _ : state) {
        QWidget* editor =
            scene.open(reel ? scene.reelPair : scene.tone9, reel ? kBenchReelPairCode : kBenchTone9Code);
        delete editor;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OpenTone9OrReelPair)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The console changes all 27 parameters; then one event-loop pass paints what changed.
void BM_Tone9BurstOf27Changes(benchmark::State& state) {
    Tone9ReelPairScene scene;
    std::unique_ptr<QWidget> editor(scene.open(scene.tone9, kBenchTone9Code));
    QCoreApplication::processEvents();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        for (int n = 1; n <= NS_Tone9::kParameters; ++n)
            scene.setParam(n, high ? scene.maxOf(n) : scene.minOf(n));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Tone9BurstOf27Changes)->Unit(benchmark::kMillisecond)->Iterations(30);

// A hidden ReelPair across event-loop passes: the reels paused, so the passes find no work.
void BM_HiddenReelPairIdle(benchmark::State& state) {
    Tone9ReelPairScene scene;
    std::unique_ptr<QWidget> editor(scene.open(scene.reelPair, kBenchReelPairCode));
    editor->hide();
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(BM_HiddenReelPairIdle)->Unit(benchmark::kMicrosecond);

} // namespace
