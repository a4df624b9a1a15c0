// Feeds arbitrary packets to the MIDI parser. The input is a run of packets, each a length byte
// followed by up to that many bytes; every record's bytes are read in full and checked: a channel
// message carries data bytes only, and a system-exclusive message is data bytes that end in one F7
// and fit the limit. The limit is small so that short inputs reach the oversize paths too.
#include "MIDIByteParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kFuzzSysExLimit = 48;

class CheckingSink : public DW2Host::MIDIRecordSink {
public:
    void takeRecord(const DW2Host::tagMPEVENT& record) override {
        if (DW2Host::isLongKind(record.kind)) {
            const std::uint8_t* message = record.data;
            const std::size_t total = std::size_t{record.length} + 1;
            if (!message || total < 2 || total > kFuzzSysExLimit || message[total - 1] != 0xF7)
                std::abort();
            for (std::size_t i = 1; i + 1 < total; ++i)
                if (message[i] >= 0x80)
                    std::abort();
            std::free(record.data);
            return;
        }
        if (record.length != 0 || record.bytes[0] >= 0x80 || record.bytes[1] >= 0x80)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingSink sink;
    DW2Host::MIDIByteParser parser(sink, kFuzzSysExLimit);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t length = data[pos++];
        const std::size_t available = size - pos < length ? size - pos : length;
        parser.parse(available, data + pos);
        pos += available;
    }
    return 0;
}
