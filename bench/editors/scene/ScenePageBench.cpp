// The Scene window, offline: opening it (the scene memory page's four lists, about 9,000 cells),
// repainting the page with every scene holding data, and a fade time set all of the inputs.
#include "CGrid.h"
#include "CLibTemplate2.h"
#include "EditorsFixture.h"
#include "FadeTimePage.h"
#include "LibraryFunctions.h"
#include "RecallSafeAddOn.h"
#include "RecallSafeIEditorExtensions.h"
#include "SceneAddOn.h"
#include "SceneIEditorExtensions.h"

#include <QBuffer>
#include <QDataStream>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace NSLibrary;

class SceneBenchScene : public editorstest::EditorsFixture {
public:
    SceneBenchScene() {
        SetUp();
        SceneAddOn::registerInternal();
        RecallSafeAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("SceneAddOn"), QStringLiteral("RecallSafeAddOn")};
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

void BM_SceneFileSaveAndLoad(benchmark::State& state) {
    SceneBenchScene scene;
    SceneIEditorExtensions* w = scene.openScene(1);
    auto* page = w ? dynamic_cast<CLibTemplate2*>(w->page(SceneIEditorExtensions::kSceneMemoryTab)) : nullptr;
    if (!page) {
        state.SkipWithError("no scene memory page");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QDataStream out(&buffer);
        page->fileSide().DSL_saveViaStream(out, 0);
        bytes = buffer.size();
        buffer.seek(0);
        QDataStream in(&buffer);
        page->fileSide().DSL_loadViaStream(in, 0);
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["budget_ms"] = 500;
}
BENCHMARK(BM_SceneFileSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecallSafeSetAllFader(benchmark::State& state) {
    SceneBenchScene scene;
    SceneIEditorExtensions* w = scene.openScene(2);
    auto* editor =
        w ? dynamic_cast<RecallSafeIEditorExtensions*>(w->page(SceneIEditorExtensions::kRecallSafeTab))
          : nullptr;
    if (!editor) {
        state.SkipWithError("no recall safe editor");
        return;
    }
    constexpr int kFaderColumn = 14;
    int repaints = 0;
    for (auto _ : state) {
        const int before = editor->gridRepaints();
        editor->inputGrid()->setAllChannelsForField(kFaderColumn, true);
        QCoreApplication::processEvents();
        repaints = editor->gridRepaints() - before;
        state.PauseTiming();
        editor->inputGrid()->setAllChannelsForField(kFaderColumn, false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["channels"] = 56;
    state.counters["grid_repaint_notices"] = repaints;
}
BENCHMARK(BM_RecallSafeSetAllFader)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
