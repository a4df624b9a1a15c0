// The Patch Editor's grid pages on the stage-box model: opening the output patch page (30 by 98
// cells), painting its whole grid, a recall of every output patch at once, and the two ganged input
// insert grids (48 by 72) scrolled one step.
#include "../../widgets/BenchApplication.h"
#include "CGrid.h"
#include "CMarshallDispatcher.h"
#include "CPatchEditor.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IMemAPI.h"
#include "InputInsertPatchAddOn.h"
#include "InputInsertPatchIEditorExtensions.h"
#include "MIDIClient.h"
#include "MemIds.h"
#include "OutputPatchAddOn.h"
#include "OutputPatchIEditorExtensions.h"
#include "PatchAddOn.h"
#include "PatchIEditorExtensions.h"
#include "VirtualMidiSystem.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// Times the patch pages inside a complete but offline component, with each benchmark building its
// own PagesScene. The scene connects the component, selects the model and shows a main window;
// openPage then has the server open the editor and runs the event loop until the wanted tab is
// built. The open benchmark times that step itself, while the others do it once beforehand and
// time painting, parameter writes or scrolling.
constexpr int kStageBox = 2;
// Tabs count from 0 here, as pageCreated and pageContainer take them; openPage adds 1 for
// CS_openEditor, so tab 1 is requested as 2.
constexpr int kOutputTab = 1;
constexpr int kInsertTab = 2;

// The component offline with the Patch Editor and two of its pages, in a main window.
struct PagesScene {
    explicit PagesScene(int model) {
        // A dispatcher is made only when none exists, so the scene owns, and later destroys, just
        // the one it created itself.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{},
            std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        options.fillRegistry = [](AddOnArchiver& registry) {
            auto* patch = new PatchAddOn;
            patch->Init_PatchAddOn();
            registry.appendAddOn(patch, PatchAddOn::classId());
            auto* output = new OutputPatchAddOn;
            output->Init_OutputPatchAddOn();
            registry.appendAddOn(output, OutputPatchAddOn::classId());
            auto* insert = new InputInsertPatchAddOn;
            insert->Init_InputInsertPatchAddOn();
            registry.appendAddOn(insert, InputInsertPatchAddOn::classId());
        };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        // The model is set before any page is opened, so the pages are built with it already in
        // force.
        component->memAPI()->MAPI_xtndInterface(nullptr)->MAPI_setModelType(model);
        window.resize(1020, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(&window));
        window.setCentralWidget(area);
        component->server()->UI_assignContext(nullptr, area);
        window.show();
        QCoreApplication::processEvents();
    }
    // The order matters: editors close while their server still exists, and the area is deleted
    // before the component goes. The window is a member, destroyed only after this body, and would
    // otherwise delete the area once the component had been released.
    ~PagesScene() {
        closeAll();
        area->setParent(nullptr);
        delete area;
        component->MPDisconnect();
        client->Release();
        component->Release();
        DW2Host::m_client.reset();
    }
    PagesScene(const PagesScene&) = delete;
    PagesScene& operator=(const PagesScene&) = delete;

    // The window on a tab, once its page is built; null when it did not come.
    template <class Page> Page* openPage(int tab) {
        QWidget* opened = nullptr;
        component->server()->CS_openEditor(PatchAddOn::classId(), tab + 1, &opened, nullptr, true);
        auto* editor = dynamic_cast<PatchIEditorExtensions*>(opened);
        // The page may need later events to be built, so this allows up to 20 passes and stops
        // once the tab reports its page. If the opened widget is of another type, editor is null,
        // the loop is skipped and the result is null.
        for (int i = 0; editor && !editor->pageCreated(tab) && i < 20; ++i)
            QCoreApplication::processEvents();
        QWidget* page = editor ? editor->pageContainer(tab) : nullptr;
        return page ? page->findChild<Page*>() : nullptr;
    }
    void closeAll() {
        component->server()->CS_closeEditor(nullptr);
        // processEvents does not deliver deferred deletions by itself, so they are sent here;
        // otherwise closed widgets could pile up from one iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    IMemAPI* memAPI() const { return component->memAPI(); }

    // Members initialise in declaration order and Qt needs its application object before the first
    // widget, so this must stay above window.
    const bool appReady = (benchApplication(), true); // before the window below
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    CompIMPInitialise* component = nullptr;
    QMainWindow window;
    EditorMdiArea* area = nullptr;
};

void BM_OpenOutputPatchStageBox(benchmark::State& state) {
    PagesScene scene(kStageBox);
    for (auto _ : state) {
        auto* page = scene.openPage<OutputPatchIEditorExtensions>(kOutputTab);
        if (!page || !page->grid()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the output patch page did not open");
            break;
        }
        benchmark::DoNotOptimize(page->grid());
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    // The budget is only reported beside the measured time; nothing here compares the two.
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_OpenOutputPatchStageBox)->Unit(benchmark::kMillisecond);

void BM_PaintOutputGridStageBox(benchmark::State& state) {
    PagesScene scene(kStageBox);
    auto* page = scene.openPage<OutputPatchIEditorExtensions>(kOutputTab);
    if (!page || !page->grid()) {
        state.SkipWithError("the output patch page did not open");
        return;
    }
    CGrid* grid = page->grid();
    // Covers the whole grid, not just the part visible on screen, and is allocated once so that
    // the loop times only the drawing.
    QPixmap target(grid->size());
    for (auto _ : state)
        grid->render(&target);
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_PaintOutputGridStageBox)->Unit(benchmark::kMillisecond);

// Every output port changes its source at once, as a scene recall does; the counter says how often
// the grid was painted for it once the event loop has run.
void BM_OutputRecall(benchmark::State& state) {
    PagesScene scene(kStageBox);
    auto* page = scene.openPage<OutputPatchIEditorExtensions>(kOutputTab);
    if (!page || !page->grid()) {
        state.SkipWithError("the output patch page did not open");
        return;
    }
    IMemAPI* api = scene.memAPI();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    int paints = 0, runs = 0, round = 0;
    for (auto _ : state) {
        const int before = page->grid()->paintCount();
        // Raising round shifts every source by one, so no port gets the value it was given in the
        // previous round. Values stay within 1 to 27: in round 1, ch 0 gets 2 and ch 26 wraps to
        // 1.
        ++round;
        // 32 omni (stage-box) outputs, 48 slot outputs, 16 rack inputs and 2 2TR outputs.
        for (int ch = 0; ch < 32; ++ch)
            api->MAPI_setIndParam(elem::kPatchOutOmniOutSrc, 0, short(ch), (ch + round) % 27 + 1, flags,
                                  IMemAPI::eNoPostAction);
        // The 48 outputs are three groups of 16: k = 35 becomes index 3 of group 2.
        for (int k = 0; k < 48; ++k)
            api->MAPI_setIndParam(elem::kPatchOutSlotOutSrc, short(k % 16), short(k / 16),
                                  (k + round) % 27 + 1, flags, IMemAPI::eNoPostAction);
        for (int k = 0; k < 16; ++k)
            api->MAPI_setIndParam(elem::kPatchOutRackSrc, short(k % 2), short(k / 2), (k + round) % 27 + 1,
                                  flags, IMemAPI::eNoPostAction);
        for (int k = 0; k < 2; ++k)
            api->MAPI_setIndParam(elem::kPatchOutD2trSrc, 0, short(k), (k + round) % 27 + 1, flags,
                                  IMemAPI::eNoPostAction);
        // Events already posted by the writes are delivered first, then the event loop runs so
        // that resulting paints happen before the count is read again.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        state.PauseTiming();
        paints += page->grid()->paintCount() - before;
        ++runs;
        state.ResumeTiming();
    }
    state.counters["repaints_per_recall"] = runs ? double(paints) / runs : 0.0;
}
BENCHMARK(BM_OutputRecall)->Unit(benchmark::kMillisecond);

// One step of the right insert grid's scroll bar: both grids and the row header follow and paint.
void BM_ScrollInsertGridsStageBox(benchmark::State& state) {
    PagesScene scene(kStageBox);
    auto* page = scene.openPage<InputInsertPatchIEditorExtensions>(kInsertTab);
    if (!page || !page->insertInEditor()) {
        state.SkipWithError("the input insert page did not open");
        return;
    }
    QScrollBar* bar = page->insertInEditor()->scrollArea()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // The position wraps before reaching the maximum: with a maximum of 100 and a step of 20
        // it runs 0, 20, 40, 60, 80, 0. A bar with nothing to scroll has maximum 0, and the test
        // avoids a modulo by zero.
        bar->setValue(bar->maximum() > 0 ? (step++ * bar->singleStep()) % bar->maximum() : 0);
        // repaint draws at once, whereas update would only queue a paint that this loop, which
        // never runs the event loop, might not time.
        page->insertInGrid()->repaint();
        page->insertOutGrid()->repaint();
    }
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_ScrollInsertGridsStageBox)->Unit(benchmark::kMillisecond);

} // namespace
