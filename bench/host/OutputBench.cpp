// Output of a long message: 4096-byte packets 100 ms apart. Real time shows the pauses, CPU time
// shows that the sender sleeps through them instead of spinning.
#include "MIDIClient.h"
#include "TSystemMIDI.h"
#include "VirtualMidiSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace DW2Host;

void BM_LongMessageOutput(benchmark::State& state) {
    auto system = std::make_shared<k9::platform::VirtualMidiSystem>(
        std::vector<k9::platform::VirtualEndpointSpec>{},
        std::vector<k9::platform::VirtualEndpointSpec>{{"Console", "In"}});
    m_client = system;
    TSystemMIDI transport;
    transport.openOutput(1);
    std::vector<std::uint8_t> body(static_cast<std::size_t>(state.range(0)) - 1, 0x11);
    body.back() = 0xF7;
    for (auto _ : state) {
        if (!transport.outputData(static_cast<std::uint32_t>(body.size()), body.data(), 0xF0))
            state.SkipWithError("send failed");
        system->destination(0).clear();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    m_client.reset();
}

BENCHMARK(BM_LongMessageOutput)
    ->Arg(4096)
    ->Arg(10000)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
