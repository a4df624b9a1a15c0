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
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace NSLibrary;

// Fixture shared by the benchmarks below. The constructor and destructor call SetUp and TearDown
// themselves, as no test runner does it here, so each benchmark that declares one gets its own
// started server with scene data in place before its timed loop begins.
class SceneBenchScene : public editorstest::EditorsFixture {
public:
    SceneBenchScene() {
        SetUp();
        // Both add-ons are registered before start, whose options name them.
        SceneAddOn::registerInternal();
        RecallSafeAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("SceneAddOn"), QStringLiteral("RecallSafeAddOn")};
        options.console = false;
        start(options);
        // Entry 0 on the memory side is the template: its buffer is copied into entries 1 to 300
        // on the file side and the memory side. Without entry 0 the copied data is empty, and
        // entries that have no info object are skipped.
        QObject* initial = getLibInfo(*api, kLibScene, 0, false);
        const QByteArray data = initial ? initial->property("lib_buffer").toByteArray() : QByteArray();
        for (bool fileSide : {true, false})
            for (int n = 1; n <= 300; ++n)
                if (QObject* info = getLibInfo(*api, kLibScene, n, fileSide))
                    info->setProperty("lib_buffer", data);
    }
    ~SceneBenchScene() override { TearDown(); }
    // The test base class leaves this pure virtual, so it needs a body before the fixture can be
    // created as a plain object.
    void TestBody() override {}

    // The benchmarks pass sub-id 1 for the scene memory page, 2 for recall safe and 3 for fade
    // time. The result is null when no editor was opened or it has another type, so callers that
    // use the window test it first.
    SceneIEditorExtensions* openScene(int subId) {
        QWidget* editor = nullptr;
        server->CS_openEditor(SceneAddOn::classId(), subId, &editor, nullptr, true);
        QCoreApplication::processEvents();
        return dynamic_cast<SceneIEditorExtensions*>(editor);
    }
    // Queues the path for a later save, so it has to be called before the save starts; answerOpen
    // does the same for loading.
    void answerSave(const QString& path) { ui.saveAnswers.push_back({path, QString()}); }
    void answerOpen(const QString& path) { ui.openAnswers.push_back({path, QString()}); }
    void closeScene() {
        server->CS_closeEditor(nullptr);
        // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
        // hand. Otherwise closed windows would pile up from one iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_SceneWindowOpen(benchmark::State& state) {
    SceneBenchScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.openScene(1));
        // Closing is left out of the time, yet must happen in each iteration so that the next one
        // opens the window afresh.
        state.PauseTiming();
        scene.closeScene();
        state.ResumeTiming();
    }
    // The budget is only reported next to the measured time; nothing here compares the two.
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
    // One pixmap of the page's size serves all iterations, so its allocation is not timed.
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
        // The inputs are cleared off the clock, so that the next timed call has them all to set
        // again.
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
        // A new buffer for each iteration keeps the size to that of a single save.
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QDataStream out(&buffer);
        page->fileSide().DSL_saveViaStream(out, 0);
        bytes = buffer.size();
        // Saving leaves the position at the end of the data; reading has to begin at the start.
        buffer.seek(0);
        QDataStream in(&buffer);
        page->fileSide().DSL_loadViaStream(in, 0);
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["budget_ms"] = 500;
}
BENCHMARK(BM_SceneFileSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it can't be read.
long statusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    // The colon test demands the whole field name, not just a prefix. For "VmHWM:   12345 kB" the
    // number is parsed from just after the colon, past the blanks, and stops before the unit,
    // giving 12345.
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kb = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    std::fclose(status);
    return kb;
}

// Starts a new resident peak from the present size, with freed heap given back first so that
// reused memory does not hide what the load takes; false when the kernel can't reset it.
bool resetResidentPeak() {
    malloc_trim(0);
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    // The text is buffered, so a refusal by the kernel may show only when the file is closed.
    // Closing comes first in the condition so that it happens even after a failed write.
    return std::fclose(refs) == 0 && written;
}

// Opening a full scene file (300 scenes) through the file side as the Open button does: the
// resident memory the load adds at its peak, against the file's size.
void BM_SceneFileLoadPeakMemory(benchmark::State& state) {
    SceneBenchScene scene;
    SceneIEditorExtensions* w = scene.openScene(1);
    auto* page = w ? dynamic_cast<CLibTemplate2*>(w->page(SceneIEditorExtensions::kSceneMemoryTab)) : nullptr;
    QTemporaryDir dir;
    if (!page || !dir.isValid()) {
        state.SkipWithError("no scene memory page");
        return;
    }
    const QString path = dir.filePath(QStringLiteral("scenes.K9R"));
    // The answer must be queued before doSaveAs asks for a path.
    scene.answerSave(path);
    page->fileSide().doSaveAs();
    const double fileBytes = double(QFile(path).size());
    // A missing file has size 0; stopping here also keeps the ratio below from dividing by zero.
    if (fileBytes <= 0) {
        state.SkipWithError("the scene file was not written");
        return;
    }
    // Large blocks stay mapped, so that each load's buffers show in the resident size.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    double worst = 0;
    bool measured = true;
    for (auto _ : state) {
        state.PauseTiming();
        page->fileSide().DSL_setDocumentDirty(false);
        scene.answerOpen(path);
        // The peak is reset after the other preparations and just before the baseline is read, so
        // that their memory does not count towards the load.
        const bool reset = resetResidentPeak();
        const long before = statusKb("VmRSS");
        state.ResumeTiming();
        page->fileSide().doLoad();
        state.PauseTiming();
        const long peak = statusKb("VmHWM");
        // Both readings are in kB, hence the 1024: a rise of 2000 kB over a file of 1,000,000
        // bytes gives 2.048. An unreadable field is -1 and fails this test, and a single failed
        // iteration turns the reported ratio into -1 for the whole run.
        if (reset && before >= 0 && peak >= before)
            worst = std::max(worst, double(peak - before) * 1024.0 / fileBytes);
        else
            measured = false;
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = fileBytes;
    state.counters["peak_over_file"] = measured ? worst : -1;
    state.counters["peak_budget"] = 3;
    state.counters["budget_ms"] = 500;
}
BENCHMARK(BM_SceneFileLoadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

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
        // Handling the queued events inside the timed part lets repaints they trigger count in
        // both the time and the notices.
        QCoreApplication::processEvents();
        repaints = editor->gridRepaints() - before;
        state.PauseTiming();
        editor->inputGrid()->setAllChannelsForField(kFaderColumn, false);
        // Events from clearing are drained here, before the next iteration takes its starting
        // count.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["channels"] = 56;
    // This is the count of the last iteration, not a sum over the run.
    state.counters["grid_repaint_notices"] = repaints;
}
BENCHMARK(BM_RecallSafeSetAllFader)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
