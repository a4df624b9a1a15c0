// Whole synchronisations with the simulated console: 300 used scenes and full libraries, both
// directions on a link without latency (the editor's own time), and a download over a DIN link on
// the injected clock, whose duration is set against the wire time of the bytes exchanged.
#include "CMarshallDispatcher.h"
#include "CodecStandIn.h"
#include "IClientServices.h"
#include "IMPClientProgressHandler.h"
#include "IPrefsQuery.h"
#include "MemAPILibraries.h"
#include "PreferenceIds.h"
#include "SimulatedLink.h"
#include "SyncTables.h"
#include "TLibData.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using k9::console::SimulatedLink;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_sync";
    static char* argv[] = {name, nullptr};
    // Has to come before the construction below, because QApplication picks its platform plugin in
    // its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

class Prefs : public IPrefsQuery {
public:
    // A number that was not set answers an invalid QVariant, as QMap::value does for a missing
    // key.
    QVariant getProperty(int number) override { return values.value(number); }
    void setProperty(int number, const QVariant& value) override { values.insert(number, value); }
    QMap<int, QVariant> values;
};

class Services : public IClientServices {
public:
    std::int32_t CS_openEditor(const QUuid&, int, QWidget**, const QRect*, bool) override { return kE_FAIL; }
    std::int32_t CS_closeEditor(QWidget*) override { return 0; }
    std::int32_t CS_reopenDefaultEditors(bool) override { return 0; }
    void* CS_queryInterface(const QUuid& iid) override {
        if (iid != QUuid(QString::fromLatin1(IBlockCodec::kServiceId)))
            return nullptr;
        // The inner cast comes first so that the void pointer holds the address of the IBlockCodec
        // part, which is what a caller casting it back to IBlockCodec needs. A new codec is made
        // for each matching query and no pointer to it is kept here.
        return static_cast<void*>(static_cast<IBlockCodec*>(new CodecStandIn));
    }
};

class QuietHandler : public IMPClientProgressHandler {
public:
    std::int32_t MPProgress(IUnknown*, int, int, const unsigned short* text) override {
        last = QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
        return 0;
    }
    std::int32_t MPAbort(IUnknown*, int code) override {
        aborted = code;
        return 0;
    }
    QString last;
    // Stays 0 unless MPAbort is called with another code; runWhole reports it as the "aborted"
    // counter.
    int aborted = 0;
};

// The memory interface without its requests of going online.
class BenchMemAPI : public ToralIMemAPI {
protected:
    void initialSync() override {}
};

// The library kinds to fill, in table order. Several rows may name the same kind, so a kind
// already listed is skipped; rows with a negative kind or without flag 0x2 are left out.
QList<int> libraryKinds() {
    QList<int> kinds;
    for (const auto* row = NS_SyncTables::libInfoTable(); row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->libKind >= 0 && (row->flags & 0x2) && !kinds.contains(row->libKind))
            kinds << row->libKind;
    return kinds;
}

// Every writable entry of every library holds a copy of the library's first valid entry; answers
// the number of used entries and of them scenes.
std::pair<int, int> fill(ToralIMemAPI& memory) {
    int used = 0, scenes = 0;
    for (int kind : libraryKinds()) {
        IMemAPI::TLibData data;
        memory.MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        QByteArray image;
        // Stops at the first valid entry, as image is then no longer empty. The buffer is given
        // its full dataSize beforehand because MAPI_getLibData writes into it.
        for (int e = data.firstEntry; e <= data.lastEntry && image.isEmpty(); ++e)
            if (memory.libraries()->hasValidData(kind, static_cast<std::uint16_t>(e))) {
                image = QByteArray(static_cast<int>(data.dataSize), '\0');
                memory.MAPI_getLibData(false, kind, static_cast<short>(e), 0, image.data(), image.size(),
                                       nullptr);
            }
        // A library without any valid entry has nothing to copy and stays as it is.
        if (image.isEmpty())
            continue;
        // Steps over the read-only entries at the start. With firstEntry 1 and lastReadOnly 3 the
        // first writable entry is 1 + 3 = 4; with firstEntry 0 and lastReadOnly 0 the extra 1
        // skips entry 0 itself.
        const int first = data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0);
        for (int e = first; e <= data.lastEntry; ++e)
            if (memory.MAPI_setLibData(kind, static_cast<short>(e), 0, image.constData(), image.size(),
                                       true) == 0) {
                // Counts accepted writes alone: an entry for which MAPI_setLibData answers
                // anything but 0 is in neither total. Kind 0 is the scene library.
                ++used;
                scenes += kind == 0 ? 1 : 0;
            }
    }
    return {used, scenes};
}

// An editor and a simulated console joined by a link. The interface runs on the link's clock, so
// protocol waits and the simulated duration share one time base, and both fast sync preferences
// are set before the interface is associated and goes online.
struct Session {
    explicit Session(bool fastSync) {
        app();
        link = std::make_unique<SimulatedLink>();
        api = std::make_unique<BenchMemAPI>();
        api->setProtocolClock(link->clock);
        prefs.setProperty(NS_Prefs::kFastSyncAllowed, fastSync ? 1 : 0);
        prefs.setProperty(NS_Prefs::kFastSyncChosen, fastSync ? 1 : 0);
        api->MAPI_associate(link.get(), &prefs, 0, &services);
        link->connect(api.get());
        api->MAPI_setOnline(3);
        link->console->enableFullMemory();
    }
    // The interface was given raw pointers to the link, the preferences and the services, so it
    // goes before them. Posted events are delivered once while it still exists and once more after
    // it is gone, and the link is released last.
    ~Session() {
        link->disconnect();
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
        link.reset();
    }
    CMarshallDispatcher dispatcher;
    Prefs prefs;
    Services services;
    std::unique_ptr<SimulatedLink> link;
    std::unique_ptr<BenchMemAPI> api;
    QuietHandler handler;
};

// One whole synchronisation per iteration, each with a new session so that nothing synchronised
// earlier shortens it. The side that sends is the one filled: the editor's memory for an upload,
// the console's for a download.
void runWhole(benchmark::State& state, bool upload, bool fastSync, bool din) {
    for (auto _ : state) {
        state.PauseTiming();
        Session s(fastSync);
        const auto filled =
            fill(upload ? static_cast<ToralIMemAPI&>(*s.api) : *s.link->console->fullMemory());
        // The traffic caused by filling must end before the byte count is cleared, or it would be
        // charged to the synchronisation. DIN mode is switched on after that, and the simulated
        // start time is read last.
        s.link->console->waitUntilIdle();
        s.link->console->resetWireBytes();
        s.link->setDinMode(din);
        const std::int64_t start = s.link->clock->nowMicros();
        state.ResumeTiming();
        // Real time around MAPI_totalRecall alone, kept apart from the link's simulated clock.
        const auto wallStart = std::chrono::steady_clock::now();
        const std::int32_t result = s.api->MAPI_totalRecall(nullptr, upload, 0, &s.handler, nullptr);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.PauseTiming();
        // Lets the console finish what is still under way before the clock and the byte count are
        // read.
        s.link->console->waitUntilIdle();
        const double simulated = static_cast<double>(s.link->clock->nowMicros() - start) / 1e6;
        // DIN MIDI runs at 31,250 bits per second with 10 bits per byte, so 3,125 bytes per
        // second: 31,250 bytes give 10 s. A simulated time of 10.5 s would then be an overhead of
        // 5 percent.
        const double wire = static_cast<double>(s.link->console->wireBytes()) / 3125.0;
        state.counters["result"] = result;
        state.counters["entries"] = filled.first;
        state.counters["scenes"] = filled.second;
        state.counters["aborted"] = s.handler.aborted;
        state.counters["editor_s"] = wall;
        state.counters["wire_bytes"] = static_cast<double>(s.link->console->wireBytes());
        if (din) {
            state.counters["simulated_s"] = simulated;
            state.counters["wire_s"] = wire;
            state.counters["overhead_pct"] = wire > 0 ? (simulated - wire) / wire * 100.0 : 0;
        }
        state.ResumeTiming();
    }
}

void BM_WholeDownload(benchmark::State& state) {
    runWhole(state, false, state.range(0) != 0, false);
}
void BM_WholeUpload(benchmark::State& state) {
    runWhole(state, true, state.range(0) != 0, false);
}
void BM_DinDownload(benchmark::State& state) {
    runWhole(state, false, state.range(0) != 0, true);
}

// Arg 0 runs without fast sync and Arg 1 with it. One iteration is a complete synchronisation, and
// real time is reported because CPU time would leave out waits.
BENCHMARK(BM_WholeDownload)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_WholeUpload)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DinDownload)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
