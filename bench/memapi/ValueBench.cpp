// What every label and meter costs: building every value table's strings, one display lookup, and
// one group-0 meter message (504 values) read, checked and spread over its elements. Each reports
// the heap allocations it made per operation.

#include "CMarshallDispatcher.h"
#include "IPrefsQuery.h"
#include "MemIds.h"
#include "MeterLayout.h"
#include "ProtocolClock.h"
#include "TMIDIProxyInOut.h"
#include "TMemProxy.h"
#include "ToralIMemAPI.h"
#include "ValueTables.h"

#include <QCoreApplication>
#include <QStringList>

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
    // malloc may answer null for a size of 0, which operator new must not return, so at least 1
    // byte is asked for.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc and so has to go back through free, in
// the sized form below as well.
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
    // Made on the first call and then kept to the end of the process, so the sessions of all
    // benchmarks here share it.
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

class NullPort : public TMIDIProxyInOut {
public:
    bool write(int length, const unsigned char* bytes) override {
        // Reads the last byte so that the message counts as used; length must be at least 1.
        benchmark::DoNotOptimize(bytes[length - 1]);
        return true;
    }
};

class NoPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int) override { return QVariant(); }
    void setProperty(int, const QVariant&) override {}
};

// Each look at the time adds 100 ms, so 100, 200, 300 and so on. Sleeping returns at once, and a
// wait answers whether its condition holds now instead of blocking.
class RunningClock : public ProtocolClock {
public:
    std::int64_t nowMs() override { return mNow += 100; }
    void sleepMs(int) override {}
    bool wait(QWaitCondition&, QMutex&, int, const std::function<bool()>& done) override { return done(); }

private:
    std::int64_t mNow = 0;
};

class MeterSink : public QObject, public TMemProxyBasic {
    Q_OBJECT
public slots:
    // Touches one byte of the data, so the benchmark measures the spreading of the values and
    // hardly any work of the receiver.
    void process(const quint8* data, int, quint32) override { benchmark::DoNotOptimize(data[1]); }
};

struct Session {
    Session() {
        app();
        api = std::make_unique<ToralIMemAPI>();
        api->setProtocolClock(std::make_shared<RunningClock>());
        api->MAPI_associate(&port, &prefs, 0, nullptr);
        api->MAPI_setOnline(3);
        // Delivers what going online has posted, so that it does not run within a measurement.
        QCoreApplication::sendPostedEvents();
    }
    CMarshallDispatcher dispatcher;
    NullPort port;
    NoPrefs prefs;
    // Declared last and so destroyed first, while the port and the preferences it points to still
    // exist.
    std::unique_ptr<ToralIMemAPI> api;
};

// Averages the allocations since "before" over the iterations. "before" must be read after the
// setup, or the setup's allocations are counted as well.
void report(benchmark::State& state, long before, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                              static_cast<double>(state.iterations()));
}

// Every table and every variant it has, turned into the lists the pop-ups show.
void BM_BuildEveryValueTable(benchmark::State& state) {
    long strings = 0;
    for (auto _ : state) {
        // Started again in each pass, so the counter tells the strings of one pass and not their
        // sum.
        strings = 0;
        for (int row = 0; row < ValueTables::kStringRowCount; ++row) {
            const ValueTables::StringRow& r = ValueTables::kStringRows[row];
            for (int s = 0; s < 4; ++s) {
                const TValueTable* t = r.variants[s];
                // An empty slot has no table, and a later slot that points to the table of slot 0
                // would build the same list twice.
                if (!t || (s > 0 && t == r.variants[0]))
                    continue;
                QStringList list;
                list.reserve(t->count);
                for (int i = 0; i < t->count; ++i)
                    list.append(QString::fromLatin1(t->strings[i]));
                strings += list.size();
                benchmark::DoNotOptimize(list);
            }
        }
    }
    state.counters["strings"] = static_cast<double>(strings);
}
BENCHMARK(BM_BuildEveryValueTable)->Unit(benchmark::kMillisecond);

// A fader level's text; the returned text is the one allocation.
void BM_DisplayLookup(benchmark::State& state) {
    Session session;
    QString text;
    int value = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        // The mask keeps the value within 0 to 1023: 1023 is followed by 1024 & 0x3FF = 0.
        session.api->MAPI_getDisplayStringForValue(0, 3, &text, nullptr, ++value & 0x3FF, 0,
                                                   elem::kInputFader, 0);
        benchmark::DoNotOptimize(text);
    }
    report(state, before, "allocs/lookup");
}
BENCHMARK(BM_DisplayLookup);

// A number format's text.
void BM_DisplayFormat(benchmark::State& state) {
    Session session;
    QString text;
    int value = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        // The same call as in BM_DisplayLookup but for the second argument, -5 in place of 3,
        // which asks for a number format instead of a table's text.
        session.api->MAPI_getDisplayStringForValue(0, -5, &text, nullptr, ++value & 0x3FF, 0,
                                                   elem::kInputFader, 0);
        benchmark::DoNotOptimize(text);
    }
    report(state, before, "allocs/lookup");
}
BENCHMARK(BM_DisplayFormat);

// One group-0 message with every input meter asked for: read, checked and spread.
void BM_MeterGroup0Message(benchmark::State& state) {
    Session session;
    MeterSink sink;
    // 9 points of 56 channels make 504 requests, all to the same sink. They are made before the
    // allocation count is read.
    for (int p = 0; p < 9; ++p)
        for (int c = 0; c < 56; ++c)
            session.api->MAPI_reqMeterData(true, &sink, elem::kMeterInput, p, c);
    QByteArray message = QByteArray::fromHex("F07D105A2721007F7F");
    // Adds 504 values after the 9 header bytes. The mask keeps the top bit clear, as MIDI requires
    // of data bytes: 127 stays 127 and 128 becomes 0. With the closing F7 the message has 514
    // bytes.
    for (int i = 0; i < 56 * 9; ++i)
        message.append(static_cast<char>(i & 0x7F));
    message.append(static_cast<char>(0xF7));
    const long before = g_allocations.load();
    for (auto _ : state)
        session.api->MAPI_readMIDI(message.constData(), message.size(), false, false);
    report(state, before, "allocs/msg");
    state.counters["values"] = MeterLayout::group(0).channels * MeterLayout::group(0).points;
}
BENCHMARK(BM_MeterGroup0Message)->Unit(benchmark::kMicrosecond);

} // namespace

#include "ValueBench.moc"
