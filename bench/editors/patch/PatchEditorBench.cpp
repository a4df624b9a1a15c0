// The Patch Editor opened on its input patch page (6,720 cells with 56 named rows) through the
// window server, and Clear All offline on the 48-channel model with its question answered at once.
#include "../../widgets/BenchApplication.h"
#include "CGrid.h"
#include "CMarshallDispatcher.h"
#include "COnOffButton.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IMemAPI.h"
#include "InputPatchAddOn.h"
#include "InputPatchIEditorExtensions.h"
#include "MIDIClient.h"
#include "MemIds.h"
#include "PatchAddOn.h"
#include "PatchIEditorExtensions.h"
#include "PlatformUi.h"
#include "VirtualMidiSystem.h"

#include <QMainWindow>

#include <benchmark/benchmark.h>

namespace {

// Times the patch editor against a real component that runs without any MIDI endpoint. PatchScene
// connects the component, puts its workspace into a main window and opens editors through the
// component's server. One benchmark opens and closes the input patch page repeatedly; the other
// keeps a page open, patches its channels through the memory API and clicks Clear All. The scene
// must exist before any page is requested, and its destructor takes everything down in a fixed
// order.
constexpr int kInputChannels = 56;

// Every question is answered Yes at once.
class YesPlatformUi : public PlatformUi {
public:
    // Returns without showing a dialog, since a modal question would stall the benchmark until
    // somebody answered it.
    QMessageBox::StandardButton messageBox(QMessageBox::Icon, QWidget*, const QString&, const QString&,
                                           QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                           QMessageBox::StandardButton) override {
        return QMessageBox::Yes;
    }
};

// The component offline with the two patch add-ons, in a main window.
struct PatchScene {
    PatchScene() {
        // A dispatcher is created only when none exists yet, so the scene owns, and later
        // destroys, only one it made itself.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        // Both endpoint lists are empty, so no MIDI ports are offered. The system is installed
        // before the component connects and is reset last in the destructor.
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{},
            std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        // Only these two add-ons are registered: the editor itself and the input patch page that
        // openInputPage looks for inside it.
        options.fillRegistry = [](AddOnArchiver& registry) {
            auto* patch = new PatchAddOn;
            patch->Init_PatchAddOn();
            registry.appendAddOn(patch, PatchAddOn::classId());
            auto* input = new InputPatchAddOn;
            input->Init_InputPatchAddOn();
            registry.appendAddOn(input, InputPatchAddOn::classId());
        };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        window.resize(1020, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(&window));
        window.setCentralWidget(area);
        // The server is given the workspace area before any editor is opened.
        component->server()->UI_assignContext(nullptr, area);
        window.show();
        QCoreApplication::processEvents();
    }
    ~PatchScene() {
        // Windows are closed while the component and its server still exist. The area is then
        // detached from the main window and deleted before the component disconnects, instead of
        // being left to the window's own destruction, which comes after this body.
        closeAll();
        area->setParent(nullptr);
        delete area;
        component->MPDisconnect();
        client->Release();
        component->Release();
        DW2Host::m_client.reset();
    }
    // The scene holds raw pointers that its destructor releases, so a copy would release them
    // twice.
    PatchScene(const PatchScene&) = delete;
    PatchScene& operator=(const PatchScene&) = delete;

    // The window on its input patch page, once the page is built; null when it did not come.
    InputPatchIEditorExtensions* openInputPage() {
        QWidget* opened = nullptr;
        component->server()->CS_openEditor(PatchAddOn::classId(), 1, &opened, nullptr, true);
        auto* editor = dynamic_cast<PatchIEditorExtensions*>(opened);
        // The page may be created only after the open call returns, so events are run until it is
        // there, for at most 20 rounds. A failed cast skips the loop and leads to a null result.
        for (int i = 0; editor && !editor->pageCreated(0) && i < 20; ++i)
            QCoreApplication::processEvents();
        QWidget* page = editor ? editor->pageContainer(0) : nullptr;
        return page ? page->findChild<InputPatchIEditorExtensions*>() : nullptr;
    }
    void closeAll() {
        component->server()->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    IMemAPI* memAPI() const { return component->memAPI(); }

    // Members are initialised in the order of declaration, and Qt needs an application object
    // before any widget is constructed. The comma expression makes the call and stores true;
    // moving this member below window would break the start-up.
    const bool appReady = (benchApplication(), true); // before the window below
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    CompIMPInitialise* component = nullptr;
    QMainWindow window;
    EditorMdiArea* area = nullptr;
};

void BM_OpenPatchEditorOnInputPatch(benchmark::State& state) {
    PatchScene scene;
    for (auto _ : state) {
        InputPatchIEditorExtensions* page = scene.openInputPage();
        if (!page) {
            state.SkipWithError("the input patch page did not open");
            break;
        }
        benchmark::DoNotOptimize(page->grid());
        state.PauseTiming();
        scene.closeAll();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_OpenPatchEditorOnInputPatch)->Unit(benchmark::kMillisecond);

// Every channel patched before each run; the counter says how often the grid was painted for one
// Clear All once the event loop has run.
void BM_ClearAllOffline(benchmark::State& state) {
    PatchScene scene;
    YesPlatformUi yes;
    // Declared after yes, so it is destroyed first and never outlasts the object it points to.
    ScopedPlatformUi scoped(&yes);
    InputPatchIEditorExtensions* page = scene.openInputPage();
    if (!page || !page->grid()) {
        state.SkipWithError("the input patch page did not open");
        return;
    }
    IMemAPI* api = scene.memAPI();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    int paints = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Channels 0 to 55 get the values 1 to 56, so every channel has a patch to clear again in
        // each run.
        for (int ch = 0; ch < kInputChannels; ++ch)
            api->MAPI_setIndParam(elem::kPatchInInput, param::kPatchInInput::kPatchIn, short(ch), ch + 1,
                                  flags, IMemAPI::eNoPostAction);
        // Repaints caused by the patching are worked off before the count is read, so that they
        // are not charged to Clear All.
        QCoreApplication::processEvents();
        const int before = page->grid()->paintCount();
        state.ResumeTiming();
        page->clearAllButton->click();
        // Runs the repaints that the click asked for while the clock is still going, so they count
        // in both the time and the paint difference.
        QCoreApplication::processEvents();
        state.PauseTiming();
        paints += page->grid()->paintCount() - before;
        ++runs;
        state.ResumeTiming();
    }
    // The number of iterations is left to the library, so the paints are averaged: 6 paints over 3
    // runs would give 2.0. With no runs the result is 0 instead of a division by zero.
    state.counters["repaints_per_clear"] = runs ? double(paints) / runs : 0.0;
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_ClearAllOffline)->Unit(benchmark::kMillisecond);

} // namespace
