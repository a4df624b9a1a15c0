// The console protocol's per-message work: building and reading a parameter change, the reader's
// dispatch of a change into the memory and of a message it drops, and the send path. Each
// benchmark reports the heap allocations it made per message, which must stay 0.

#include "CMarshallDispatcher.h"
#include "IPrefsQuery.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "TMIDIProxyInOut.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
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

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

class NullPort : public TMIDIProxyInOut {
public:
    bool write(int length, const unsigned char* bytes) override {
        benchmark::DoNotOptimize(bytes[length - 1]);
        return true;
    }
};

class NoPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int) override { return QVariant(); }
    void setProperty(int, const QVariant&) override {}
};

// Time that moves 100 ms per look, so the throttle never pauses.
class RunningClock : public ProtocolClock {
public:
    std::int64_t nowMs() override { return mNow += 100; }
    void sleepMs(int) override {}
    bool wait(QWaitCondition&, QMutex&, int, const std::function<bool()>& done) override { return done(); }

private:
    std::int64_t mNow = 0;
};

struct Session {
    Session() {
        app();
        api = std::make_unique<ToralIMemAPI>();
        api->setProtocolClock(std::make_shared<RunningClock>());
        api->MAPI_associate(&port, &prefs, 0, nullptr);
        api->MAPI_setOnline(3);
        QCoreApplication::sendPostedEvents();
    }
    CMarshallDispatcher dispatcher;
    NullPort port;
    NoPrefs prefs;
    std::unique_ptr<ToralIMemAPI> api;
};

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

void BM_EncodeParamChange(benchmark::State& state) {
    std::uint8_t buffer[NS_SyncUtil::kParamChangeSize];
    int value = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        NS_SyncUtil::buildParamChange(buffer, 0, elem::kInputFader, 0, 3, ++value);
        benchmark::DoNotOptimize(buffer);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_EncodeParamChange);

void BM_DecodeParamChange(benchmark::State& state) {
    std::uint8_t buffer[NS_SyncUtil::kParamChangeSize];
    NS_SyncUtil::buildParamChange(buffer, 0, elem::kInputFader, 0, 3, -2);
    const long before = g_allocations.load();
    for (auto _ : state) {
        int e = 0, p = 0, c = 0;
        const std::uint8_t* values = NS_SyncUtil::read(buffer + 6, &e, &p, &c);
        benchmark::DoNotOptimize(NS_SyncUtil::read32(values) + e + p + c);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_DecodeParamChange);

// A console change read, checked, stored, marked and observed.
void BM_ReaderParamChange(benchmark::State& state) {
    Session session;
    std::uint8_t messages[2][NS_SyncUtil::kParamChangeSize];
    NS_SyncUtil::buildParamChange(messages[0], 0, elem::kInputFader, 0, 3, 100);
    NS_SyncUtil::buildParamChange(messages[1], 0, elem::kInputFader, 0, 3, 200);
    session.api->MAPI_readMIDI(messages[0], sizeof messages[0], false, false); // the task exists from here
    int i = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
        session.api->MAPI_readMIDI(messages[++i & 1], NS_SyncUtil::kParamChangeSize, false, false);
    reportAllocations(state, before);
}
BENCHMARK(BM_ReaderParamChange);

// A message of another device: dropped after the checks.
void BM_ReaderDropped(benchmark::State& state) {
    Session session;
    std::uint8_t message[NS_SyncUtil::kParamChangeSize];
    NS_SyncUtil::buildParamChange(message, 5, elem::kInputFader, 0, 3, 100);
    const long before = g_allocations.load();
    for (auto _ : state)
        session.api->MAPI_readMIDI(message, sizeof message, false, false);
    reportAllocations(state, before);
}
BENCHMARK(BM_ReaderDropped);

// One parameter change built and handed to the port object.
void BM_SendParamChange(benchmark::State& state) {
    Session session;
    int value = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
        session.api->MAPI_postParamChangeMIDImsg(elem::kInputFader, 0, 3, ++value & 0x3FF);
    reportAllocations(state, before);
}
BENCHMARK(BM_SendParamChange);

// A user's write online, as a control makes it: stored through the rules, what the rules moved beside
// it recorded for the crossing watch, and marked for sending. The stereo fader's rule moves its
// partner too.
void BM_UserWriteOnline(benchmark::State& state) {
    Session session;
    const short element = static_cast<short>(state.range(0));
    const unsigned flags = session.api->MAPI_dirtyAllFlags(nullptr);
    int value = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
        session.api->MAPI_setIndParam(element, 0, 0, 100 + (++value & 0x1FF), flags, IMemAPI::ePostToConsole);
    reportAllocations(state, before);
}
BENCHMARK(BM_UserWriteOnline)->Arg(elem::kInputFader)->Arg(elem::kStereoFader);

} // namespace
