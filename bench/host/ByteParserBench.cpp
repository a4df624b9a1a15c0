// The MIDI byte parser alone, without ring or push thread: what the read thread spends per packet.
#include "MIDIByteParser.h"
#include "SysExMessage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace DW2Host;

class CountingSink : public MIDIRecordSink {
public:
    // A long record arrives with a heap buffer that the sink has to release; without the free,
    // each long message parsed would leak one. Other kinds are only counted.
    void takeRecord(const tagMPEVENT& record) override {
        ++records;
        if (isLongKind(record.kind))
            std::free(record.data);
    }
    std::uint64_t records = 0;
};

// Parses the bytes in packets of `packetSize` bytes per iteration.
void parseInPackets(benchmark::State& state, const std::vector<std::uint8_t>& bytes, std::size_t packetSize) {
    // One parser serves all packets and iterations, so a message cut by a packet boundary
    // continues in the next parse call. The last packet may be short: 4095 bytes in packets of 100
    // make 40 full ones and one of 95.
    CountingSink sink;
    MIDIByteParser parser(sink);
    for (auto _ : state)
        for (std::size_t pos = 0; pos < bytes.size(); pos += packetSize)
            parser.parse(std::min(packetSize, bytes.size() - pos), bytes.data() + pos);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    // kIsRate divides the total by the elapsed time, so the counter shows records per second.
    state.counters["records"] =
        benchmark::Counter(static_cast<double>(sink.records), benchmark::Counter::kIsRate);
}

// Puts 64 three-byte messages, each with its own status byte, into one 192-byte packet. The last
// byte runs from 0 to 63, below the 0x80 where status bytes begin.
void BM_ParseChannelPacket(benchmark::State& state) {
    std::vector<std::uint8_t> packet;
    for (int i = 0; i < 64; ++i)
        packet.insert(packet.end(), {0xB0, 0x07, static_cast<std::uint8_t>(i)});
    parseInPackets(state, packet, packet.size());
}
void BM_ParseMeterMessage(benchmark::State& state) {
    const auto message = sysex(515);
    parseInPackets(state, message, message.size());
}
void BM_ParseBulkBlockIn100BytePackets(benchmark::State& state) {
    parseInPackets(state, sysex(4095), 100);
}

BENCHMARK(BM_ParseChannelPacket);
BENCHMARK(BM_ParseMeterMessage);
BENCHMARK(BM_ParseBulkBlockIn100BytePackets);

} // namespace
