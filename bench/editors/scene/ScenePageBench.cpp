// The Scene window, offline: opening it (the scene memory page's four lists, about 9,000 cells),
// repainting the page with every scene holding data, and a fade time set all of the inputs.
#include "EditorsFixture.h"
#include "FadeTimePage.h"
#include "LibraryFunctions.h"
#include "SceneAddOn.h"
#include "SceneIEditorExtensions.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace NSLibrary;

class SceneBenchScene : public editorstest::EditorsFixture {
public:
    SceneBenchScene() {
        SetUp();
        SceneAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("SceneAddOn")};
        options.console = false;
        start(options);
        QObject* initial = getLibInfo(*api, kLibScene, 0, false);
        const QByteArray data = initial ? initial->property("lib_buffer").toByteArray() : QByteArray();
        for (bool fileSide : {true, false})
            for (int n = 1; n <= 300; ++n)
                if (QObject* info = getLibInfo(*api, kLibScene, n, fileSide))
                    info->setProperty("lib_buffer", data);
    }
    ~SceneBenchScene() override { TearDown(); }
    void TestBody() override {}

    SceneIEditorExtensions* openScene(int subId) {
        QWidget* editor = nullptr;
        server->CS_openEditor(SceneAddOn::classId(), subId, &editor, nullptr, true);
        QCoreApplication::processEvents();
        return dynamic_cast<SceneIEditorExtensions*>(editor);
    }
    void closeScene() {
        server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_SceneWindowOpen(benchmark::State& state) {
    SceneBenchScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.openScene(1));
        state.PauseTiming();
        scene.closeScene();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_SceneWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScenePageRepaint(benchmark::State& state) {
    SceneBenchScene scene;
    SceneIEditorExtensions* w = scene.openScene(1);
    QWidget* page = w ? w->page(SceneIEditorExtensions::kSceneMemoryTab) : nullptr;
    if (!page) {
        state.SkipWithError("no scene memory page");
        return;
    }
    QPixmap target(page->size());
    for (auto _ : state)
        page->render(&target);
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_ScenePageRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FadeTimeSetAllInputs(benchmark::State& state) {
    SceneBenchScene scene;
    SceneIEditorExtensions* w = scene.openScene(3);
    FadeTimePage* page = w ? w->fadeTimePage() : nullptr;
    if (!page) {
        state.SkipWithError("no fade time page");
        return;
    }
    for (auto _ : state) {
        page->setAllInput();
        state.PauseTiming();
        page->clearAllInput();
        state.ResumeTiming();
    }
    state.counters["switches"] = 64;
}
BENCHMARK(BM_FadeTimeSetAllInputs)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
