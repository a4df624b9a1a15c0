// Throughput of the receive path: parser, ring and push thread, with a reader that touches every
// byte. Drops are reported as a counter; allocations on the read path are counted for channel
// messages.
#include "MIDIClient.h"
#include "SysExMessage.h"
#include "TSystemMIDI.h"
#include "VirtualMidiSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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

using namespace DW2Host;

class CountingReader : public TMIDIReaderRefConInterface {
public:
    void midiIn(tagMPEVENT* event) override {
        unsigned sum = event->bytes[0];
        if (isLongKind(event->kind))
            for (std::uint32_t i = 0; i < event->length; ++i)
                sum += event->data[i];
        benchmark::DoNotOptimize(sum);
        delivered.fetch_add(1, std::memory_order_release);
    }
    std::atomic<std::uint64_t> delivered{0};
};

// Feeds the message `perBurst` times per iteration, as fast as the read thread can, or at a given
// rate (messages per second, 0 for as fast as possible), and waits until the push thread has
// delivered what was stored.
void runReceive(benchmark::State& state, const std::vector<std::uint8_t>& message, double rate) {
    m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
        std::vector<k9::platform::VirtualEndpointSpec>{{"Console", "Out"}},
        std::vector<k9::platform::VirtualEndpointSpec>{});
    CountingReader reader;
    TSystemMIDI transport;
    if (!transport.openInput(1, &reader)) {
        state.SkipWithError("cannot open the input");
        return;
    }
    const std::size_t perBurst = 4096;
    std::uint64_t fed = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t allocBefore = g_allocations.load();
        for (std::size_t i = 0; i < perBurst; ++i) {
            if (rate > 0) {
                const auto due = start + std::chrono::duration<double>(static_cast<double>(i) / rate);
                while (std::chrono::steady_clock::now() < due)
                    std::this_thread::yield();
            }
            transport.read(message.size(), message.data());
        }
        allocations += g_allocations.load() - allocBefore;
        fed += perBurst;
        while (reader.delivered.load(std::memory_order_acquire) + transport.droppedRecords() < fed)
            std::this_thread::yield();
    }
    transport.closeInput();
    // Items are the messages that reached the reader; the fed ones that did not are the drops.
    const std::uint64_t delivered = reader.delivered.load();
    state.SetItemsProcessed(static_cast<std::int64_t>(delivered));
    state.SetBytesProcessed(static_cast<std::int64_t>(delivered * message.size()));
    state.counters["fed"] = static_cast<double>(fed);
    state.counters["dropped"] = static_cast<double>(transport.droppedRecords());
    state.counters["new_per_msg"] = static_cast<double>(allocations) / static_cast<double>(fed);
    m_client.reset();
}

void BM_ChannelMessages(benchmark::State& state) {
    runReceive(state, {0xB0, 0x07, 0x64}, 0);
}
void BM_ShortSysExMaxRate(benchmark::State& state) {
    runReceive(state, sysex(20), 0);
}
void BM_MeterMessagesMaxRate(benchmark::State& state) {
    runReceive(state, sysex(515), 0);
}
// Rates well above what a console sends: 50,000 short messages and 5,000 meter messages a second.
void BM_ShortSysExAt50k(benchmark::State& state) {
    runReceive(state, sysex(20), 50000);
}
void BM_MeterMessagesAt5k(benchmark::State& state) {
    runReceive(state, sysex(515), 5000);
}

BENCHMARK(BM_ChannelMessages)->UseRealTime();
BENCHMARK(BM_ShortSysExMaxRate)->UseRealTime();
BENCHMARK(BM_MeterMessagesMaxRate)->UseRealTime();
BENCHMARK(BM_ShortSysExAt50k)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MeterMessagesAt5k)->UseRealTime()->Iterations(2);

} // namespace
