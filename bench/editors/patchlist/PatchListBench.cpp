// The patch list page built over the real memory interface (about 3,000 observers), an output
// patch recall of 66 changes shown in one pass of the event loop, and the page's files offline:
// the five exported, INPATCH.CSV imported.
#include "../../widgets/BenchApplication.h"
#include "CMarshallDispatcher.h"
#include "CPopup.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MemIds.h"
#include "NameListText.h"
#include "PatchListIEditorExtensions.h"
#include "VirtualMidiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the patch list page and its name list files against an offline component, without opening
// an editor window. PatchListScene connects the component and hands out its memory interface;
// makePage creates a page without a parent and attaches it to that interface. Two benchmarks use
// such a page, one timing its construction and the other its response to a batch of parameter
// writes. The two file benchmarks need no page and convert between memory and text held in a byte
// array, so no disk access is timed.
constexpr int kOmniOutputs = 32;
constexpr int kSlotOutputs = 16;
constexpr int kSlots = 3;
constexpr int kBuses = 30;

// The component offline, without add-ons: the page is made as the Patch Editor's tab makes it.
struct PatchListScene {
    PatchListScene() {
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        // The MIDI system has no endpoints and is set before the component is created and
        // connected.
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{},
            std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
    }
    // Pages work on the component's memory interface, so they must be gone before this runs. The
    // benchmarks ensure it by declaring the page after the scene, since locals are destroyed in
    // reverse order.
    ~PatchListScene() {
        component->MPDisconnect();
        client->Release();
        component->Release();
        DW2Host::m_client.reset();
    }
    PatchListScene(const PatchListScene&) = delete;
    PatchListScene& operator=(const PatchListScene&) = delete;

    std::unique_ptr<PatchListIEditorExtensions> makePage() {
        auto page =
            std::make_unique<PatchListIEditorExtensions>(nullptr, nullptr, nullptr, Qt::WA_KeyCompression);
        // The constructor is given no memory interface, so the page has one to work with only
        // after this call. The caller owns the page.
        page->EX_postInitialize(memAPI());
        return page;
    }
    IMemAPI* memAPI() const { return component->memAPI(); }
    IMemAPIxtnd* extended() const { return memAPI()->MAPI_xtndInterface(nullptr); }

    // The default initialiser runs before the constructor body, so the application object exists
    // before the component or a page is made.
    const bool appReady = (benchApplication(), true);
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    CompIMPInitialise* component = nullptr;
};

void BM_BuildPatchListPage(benchmark::State& state) {
    PatchListScene scene;
    for (auto _ : state) {
        auto page = scene.makePage();
        benchmark::DoNotOptimize(page->outputRows().size());
        state.PauseTiming();
        // The page is destroyed with the clock stopped, and deferred deletions are sent
        // explicitly, so leftovers do not burden the next build.
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_BuildPatchListPage)->Unit(benchmark::kMillisecond);

// The 66 output ports take new buses, then one pass of the event loop shows them.
void BM_OutputPatchRecallShown(benchmark::State& state) {
    PatchListScene scene;
    auto page = scene.makePage();
    IMemAPI* api = scene.memAPI();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Gives buses 1 to 30, moved on by one each round so that a port never repeats its
        // previous bus: in round 1, port 0 gets 2 and port 29 wraps to 1.
        auto bus = [round](int port) { return (port + round) % kBuses + 1; };
        // The index runs on through all groups: 0 to 31 for the omni outputs, 32 to 79 for the
        // three slots, then 80 and 81 for the last two writes.
        int port = 0;
        for (short ch = 0; ch < kOmniOutputs; ++ch)
            api->MAPI_setIndParam(elem::kPatchOutOmniOutSrc, 0, ch, bus(port++), flags,
                                  IMemAPI::eNoPostAction);
        for (short slot = 0; slot < kSlots; ++slot)
            for (short p = 0; p < kSlotOutputs; ++p)
                api->MAPI_setIndParam(elem::kPatchOutSlotOutSrc, p, slot, bus(port++), flags,
                                      IMemAPI::eNoPostAction);
        api->MAPI_setIndParam(elem::kPatchOutD2trSrc, 0, 0, bus(port++), flags, IMemAPI::eNoPostAction);
        api->MAPI_setIndParam(elem::kPatchOutD2trSrc, 0, 1, bus(port++), flags, IMemAPI::eNoPostAction);
        // Run inside the timed part, because the measurement covers showing the new buses and not
        // just storing them.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page->outputPopup(0)->currentSelection());
    }
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_OutputPatchRecallShown)->Unit(benchmark::kMillisecond);

void BM_ExportFiveFiles(benchmark::State& state) {
    PatchListScene scene;
    QByteArray text;
    for (auto _ : state) {
        // One iteration writes every kind in the list, so the reported time is for the whole set
        // rather than a single file.
        for (int kind : NameListText::kFileKinds) {
            scene.extended()->MAPI_writeNameList(kind, &text, nullptr);
            benchmark::DoNotOptimize(text.size());
        }
    }
    state.counters["budget_ms"] = 10;
}
BENCHMARK(BM_ExportFiveFiles)->Unit(benchmark::kMillisecond);

// Every other run changes the first channel's source, so that the import has a change to apply.
void BM_ImportInputPatch(benchmark::State& state) {
    PatchListScene scene;
    QByteArray text;
    // Exported once before the loop touches the source, so the text keeps the starting patch and
    // each import puts it back.
    scene.extended()->MAPI_writeNameList(NameListText::kInputPatch, &text, nullptr);
    const unsigned flags = scene.memAPI()->MAPI_dirtyAllFlags(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        // The previous import has restored the file's value, so the source is moved to 40 again
        // before each run, with the clock stopped to leave only the import timed.
        scene.memAPI()->MAPI_setIndParam(elem::kPatchInInput, 0, 0, 40, flags, IMemAPI::eNoPostAction);
        state.ResumeTiming();
        TNameListReport report;
        scene.extended()->MAPI_readNameList(NameListText::kInputPatch, text, &report);
        benchmark::DoNotOptimize(report.changed);
    }
    state.counters["budget_ms"] = 10;
}
BENCHMARK(BM_ImportInputPatch)->Unit(benchmark::kMillisecond);

} // namespace
