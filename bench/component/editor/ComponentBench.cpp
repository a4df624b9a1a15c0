// The component's event path under a steady stream of console events, and the window state of
// 30 open editor windows written and reopened.
#include "AddOnArchiver.h"
#include "CAddOnBase.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPEventFilter.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IEditorExtensions.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MPEventBuffer.h"
#include "MemAPIWidgetSide.h"
#include "TGP_Information.h"
#include "TInputOutput_Editor.h"
#include "ToralMemAPIFactory.h"
#include "VirtualMidiSystem.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QMainWindow>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {

// Allocations through operator new on the thread that counts them.
thread_local bool t_counting = false;
// Each thread has its own copy starting at zero. Nothing resets it, and nothing needs to: the
// producer is a new thread in each iteration.
thread_local long t_allocations = 0;

} // namespace

// Counts only while the calling thread has t_counting set, so work on the pusher thread stays out
// of the figure. Memory taken directly from malloc is not seen.
void* operator new(std::size_t size) {
    if (t_counting)
        ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// QApplication keeps references to argc and argv for its whole life, which is why they are static.
// The instance is made on the first call and is not deleted.
QApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // Must come before the constructor, which picks the platform plugin from this variable.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        MemAPIWidgetSide::install();
        return a;
    }();
    return instance;
}

// The steady clock does not run backwards, so the unsigned difference of an earlier and a later
// stamp cannot wrap. Arrival and delivery must both be taken from here.
std::uint64_t nowNs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

// A host queue of one event, as the host hands them to its filters.
class OneEventQueue : public DW2Host::IMPEventQueue {
public:
    DW2Host::tagMPEVENT event;
    // Set by the caller after filling event and cleared by MPQGetFirstEvent, so one event is
    // handed out once and the next read reports a count of zero.
    bool full = false;
    HRESULT QueryInterface(const K_GUID&, void**) override { return kE_NOINTERFACE; }
    // The queue lives on the stack of its user, so reference counts are not kept and Release
    // deletes nothing.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT MPQSetFilter(const DW2Host::tagMPIDLIST*, const DW2Host::tagMPIDLIST*) override { return 0; }
    // Returns success for an empty queue too: the caller learns from count whether out was filled,
    // and more is zero in both cases.
    HRESULT MPQGetFirstEvent(std::uint32_t* count, DW2Host::tagMPEVENT* out, std::uint32_t* more,
                             std::uint32_t) override {
        *count = full ? 1 : 0;
        *more = 0;
        if (full)
            *out = event;
        full = false;
        return 0;
    }
    HRESULT MPQGetNextEvent(std::uint32_t* count, DW2Host::tagMPEVENT*, std::uint32_t* more,
                            std::uint32_t) override {
        *count = 0;
        *more = 0;
        return 0;
    }
    HRESULT MPQGetPrevEvent(std::uint32_t*, DW2Host::tagMPEVENT*, std::uint32_t*, std::uint32_t) override {
        return kE_FAIL;
    }
    HRESULT MPQGetEvent(std::uint32_t, DW2Host::tagMPEVENT*, std::uint32_t) override { return kE_FAIL; }
    HRESULT MPQSetEvent(std::uint32_t, const DW2Host::tagMPEVENT*) override { return kE_FAIL; }
    HRESULT MPQInsertEvent(std::uint32_t, const DW2Host::tagMPEVENT*) override { return kE_FAIL; }
    HRESULT MPQDeleteEvent(std::uint32_t) override { return kE_FAIL; }
};

// Records, for every delivered event, the time from its arrival at the filter to its delivery.
class TimedFilter : public CompIMPEventFilter {
public:
    explicit TimedFilter(IMemAPI* api, std::size_t capacity) : CompIMPEventFilter(api) {
        // Room for the expected number of events up front, so that push_back does not reallocate
        // and disturb the latencies being measured.
        latencies.reserve(capacity);
    }
    void pushEvent(const DW2Host::tagMPEVENT& event) override {
        // The base class goes first, so the recorded latency includes its handling of the event.
        CompIMPEventFilter::pushEvent(event);
        // The sequence field carries the arrival stamp written by faderEvent. Nanoseconds are
        // divided by 1e6, so a difference of 250,000 is stored as 0.25 ms.
        latencies.push_back(static_cast<double>(nowNs() - event.sequence) / 1e6);
    }
    std::vector<double> latencies; // milliseconds; filled on the pusher thread only
};

// A parameter change of input fader 1, as the console sends it (bytes after F0).
const std::uint8_t kFaderChange[] = {0x7D, 0x10, 0x5A, 0x27, 0x01, 0x00, 0x32, 0x00, 0x00,
                                     0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x44, 0xF7};

DW2Host::tagMPEVENT faderEvent() {
    DW2Host::tagMPEVENT event;
    event.kind = DW2Host::kMPEventSysEx;
    event.portId = 0;
    event.length = sizeof(kFaderChange);
    // The host's queue hands every event with a fresh copy of its data.
    event.data = static_cast<std::uint8_t*>(std::malloc(sizeof(kFaderChange)));
    std::memcpy(event.data, kFaderChange, sizeof(kFaderChange));
    // Stamped last, so that allocating and filling the data does not count as latency. TimedFilter
    // reads this field back as a time, not as a running number.
    event.sequence = nowNs();
    return event;
}

struct MemAPIHandle {
    MemAPIHandle() {
        app();
        factory = MemAPI_Factory();
        void* p = nullptr;
        factory->QueryInterface(IMemAPI::kIID, &p);
        api = static_cast<IMemAPI*>(p);
    }
    // The interface is released before the factory that handed it out, the reverse of the order in
    // which they were obtained.
    ~MemAPIHandle() {
        api->Release();
        factory->Release();
    }
    ToralMemAPIFactory* factory;
    IMemAPI* api;
};

// A producer on its own thread at 5,000 events per second, as the host's push thread delivers them.
void BM_EventPathAt5000PerSecond(benchmark::State& state) {
    MemAPIHandle handle;
    const int events = 5000;
    for (auto _ : state) {
        TInputOutput_Editor port(nullptr, nullptr, nullptr, 0);
        port.connect(*handle.api);
        // Declared after port and therefore destroyed before it, which matters because the filter
        // is given a pointer to the port.
        TimedFilter filter(handle.api, events);
        // The slot is made before setPort fills it. Its index, 0, is the portId that faderEvent
        // puts into every event.
        filter.resizePorts(1);
        filter.setPort(0, &port);
        filter.setEnable(true);
        filter.prepare();
        long allocations = 0;
        std::thread producer([&] {
            OneEventQueue queue;
            const DW2Host::tagMPQSTATUS status{0, 0, 1, DW2Host::kMPQStatusNewEvents};
            auto next = Clock::now();
            for (int i = 0; i < events; ++i) {
                // Each deadline is computed from the previous deadline and not from the current
                // time, so a late wake-up does not slow the stream. 5,000 steps of 200
                // microseconds make one second.
                next += std::chrono::microseconds(200);
                std::this_thread::sleep_until(next);
                queue.event = faderEvent();
                queue.full = true;
                // Counting covers just the filter's entry point. Building the event and sleeping
                // lie outside it.
                t_counting = true;
                filter.MPOnEvents(&queue, &status);
                t_counting = false;
            }
            // Must be read on this thread, since the counter is thread-local and the main thread
            // would see its own copy. The join below makes the result available to the main
            // thread.
            allocations = t_allocations;
        });
        producer.join();
        // An empty buffer is not enough, as the last event may have been taken out but not yet
        // recorded. Dropped events will not arrive and are subtracted: with 3 dropped, 4,997
        // latencies are awaited.
        while (!filter.buffer()->isEmpty() ||
               filter.latencies.size() < static_cast<std::size_t>(events) - filter.buffer()->droppedCount())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        filter.setEnable(false);
        std::vector<double> sorted = filter.latencies;
        std::sort(sorted.begin(), sorted.end());
        // With all 5,000 events delivered this takes index 2,500, and the next line index 4,950.
        // The test for empty covers a run in which every event was dropped.
        state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
        state.counters["dropped"] = static_cast<double>(filter.buffer()->droppedCount());
        state.counters["allocs_per_event"] = static_cast<double>(allocations) / events;
    }
}
// One iteration already holds 5,000 samples and lasts about a second. Real time is reported
// because the main thread mostly waits, so its CPU time would say little.
BENCHMARK(BM_EventPathAt5000PerSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 1,000 events queued while the pusher waits for the memory lock: none is dropped.
void BM_ThousandQueuedEvents(benchmark::State& state) {
    MemAPIHandle handle;
    for (auto _ : state) {
        TInputOutput_Editor port(nullptr, nullptr, nullptr, 0);
        port.connect(*handle.api);
        CompIMPEventFilter filter(handle.api);
        filter.resizePorts(1);
        filter.setPort(0, &port);
        filter.setEnable(true);
        filter.prepare();
        OneEventQueue queue;
        const DW2Host::tagMPQSTATUS status{0, 0, 1, DW2Host::kMPQStatusNewEvents};
        // Taken before the first event, so that deliveries needing the memory wait and the events
        // pile up in the buffer.
        handle.api->MAPI_lock(true);
        for (int i = 0; i < 1000; ++i) {
            queue.event = faderEvent();
            queue.full = true;
            filter.MPOnEvents(&queue, &status);
        }
        // Read while the lock is still held, so the figure shows how the buffer copes with the
        // whole burst without being drained.
        state.counters["dropped"] = static_cast<double>(filter.buffer()->droppedCount());
        handle.api->MAPI_lock(false);
        // The drain runs inside the timed loop, so the result covers both queueing the burst and
        // emptying the buffer.
        while (!filter.buffer()->isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
BENCHMARK(BM_ThousandQueuedEvents)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- window state ------------------------------------------------------------------------------

const QUuid kBenchEditors("{0C000000-0000-0000-0000-000000000003}");
// Shared by the add-on's editor count, its range of sub-IDs, openAll and the check after
// reopening, which all have to agree.
constexpr int kWindows = 30;

// An editor whose entire state is one integer, so that the window benchmarks measure the server's
// handling and hardly any work of the editor. The state starts as the sub-ID, which gives every
// window a different value to save.
class BenchEditor : public QWidget, public IEditorExtensions {
public:
    BenchEditor(IGenericEditorPluginInterface* addOn, int subId) : m_addOn(addOn), m_state(subId) {
        resize(160, 90);
    }
    HRESULT ppd_save(QVariant* state) override {
        *state = m_state;
        return 0;
    }
    HRESULT ppd_load(const QVariant* state) override {
        m_state = state->toInt();
        return 0;
    }
    HRESULT EX_postInitialize(IMemAPI*) override { return 0; }
    HRESULT EX_execute() override { return 0; }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        *module = m_addOn;
        return 0;
    }

private:
    IGenericEditorPluginInterface* m_addOn;
    int m_state;
};

class BenchAddOn : public CAddOnBase {
public:
    int GP_editorCount(int* result) override {
        if (result)
            *result = 0;
        return kWindows;
    }
    // Sub-IDs run from 1 to kWindows: 1 and 30 get an information object, while 0 and 31 get null.
    // The result pointer is optional and is set to success in either case.
    TGP_Information* GP_inforamtion(int subId, int* result) override {
        if (result)
            *result = 0;
        return subId >= 1 && subId <= kWindows ? newGPInformation(kBenchEditors) : nullptr;
    }
    QWidget* GP_create(int subId, int*) override { return new BenchEditor(this, subId); }
};

// Sets up a connected component with a shown main window for the window state benchmarks, and
// takes it down again. Both do this outside their timed loops.
struct WindowScene {
    WindowScene() {
        app();
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{},
            std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        // The editor's preferences without the keyring: nothing here keeps a password.
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        // Registers the add-on under the same class ID that openAll passes to CS_openEditor.
        options.fillRegistry = [](AddOnArchiver& registry) {
            registry.appendAddOn(new BenchAddOn, kBenchEditors);
        };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        window.resize(1400, 1000);
        area = static_cast<EditorMdiArea*>(component->workspace(&window));
        window.setCentralWidget(area);
        // There is no menu bar in this scene, so null is passed for it and only the area is given.
        component->server()->UI_assignContext(nullptr, area);
        window.show();
        // Handles the events raised by showing the window now, so that they do not fall into the
        // first timed pass.
        QCoreApplication::processEvents();
    }
    // The order matters. The editors are closed while the server still exists, and the area is
    // deleted before the component is released. Because window is a member, it is destroyed only
    // after this body, and an area left inside it would outlive the component.
    ~WindowScene() {
        closeAll();
        area->setParent(nullptr);
        delete area;
        component->MPDisconnect();
        client->Release();
        component->Release();
        DW2Host::m_client.reset();
    }
    void openAll() {
        for (int subId = 1; subId <= kWindows; ++subId) {
            QWidget* editor = nullptr;
            component->server()->CS_openEditor(kBenchEditors, subId, &editor, nullptr, true);
        }
    }
    void closeAll() {
        component->server()->CS_closeEditor(nullptr);
        // No event loop runs here, so objects passed to deleteLater would stay alive. Sending the
        // deferred deletes explicitly removes them before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QByteArray save() {
        QByteArray bytes;
        // Neither this stream nor the one that reads the bytes back sets a version, so both use
        // the default of the running Qt and match.
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        component->server()->CS_saveViaStream(stream);
        return bytes;
    }

    DW2Host::ClientIUnknown* client = nullptr;
    CompIMPInitialise* component = nullptr;
    QMainWindow window;
    EditorMdiArea* area = nullptr;
};

void BM_WriteStateOf30Windows(benchmark::State& state) {
    WindowScene scene;
    // The windows are opened once, before timing. Each pass then writes the same unchanged set
    // into a new byte array.
    scene.openAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.save());
}
BENCHMARK(BM_WriteStateOf30Windows)->Unit(benchmark::kMillisecond);

void BM_Reopen30Windows(benchmark::State& state) {
    WindowScene scene;
    scene.openAll();
    const QByteArray bytes = scene.save();
    // The saved bytes outlive the windows. Closing them here lets the first pass start from an
    // empty area, like the later ones.
    scene.closeAll();
    for (auto _ : state) {
        // A new stream for each pass, so that reading starts again at the first byte.
        QDataStream stream(bytes);
        scene.component->server()->CS_loadViaStream(stream);
        scene.component->server()->UI_triggerSavedUILoading(false);
        state.PauseTiming();
        // Checked with the clock stopped. A pass that restored fewer windows would look faster
        // than it is, so it is reported as an error.
        if (scene.area->subWindowList().size() != kWindows)
            state.SkipWithError("not every window reopened");
        // Without this the next pass would begin with 30 windows already open, and the count would
        // no longer prove that the load had opened them.
        scene.closeAll();
        state.ResumeTiming();
    }
}
// The count is fixed because closing happens while paused and adds nothing to the measured time,
// so an automatic count could run far longer than the figures suggest.
BENCHMARK(BM_Reopen30Windows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
