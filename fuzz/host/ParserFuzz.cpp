// Feeds arbitrary packets to the MIDI parser. The input is a run of packets, each a length byte
// followed by up to that many bytes; every record is delivered and its bytes read in full. The
// system-exclusive limit is small so that short inputs reach the oversize paths too.
#include "TMIDITransport.h"

#include <cstddef>
#include <cstdint>

namespace {

class Reader : public DW2Host::TMIDIReaderRefConInterface {
public:
    void midiIn(DW2Host::tagMPEVENT* event) override {
        if (DW2Host::isLongKind(event->kind))
            for (std::uint32_t i = 0; i < event->length; ++i)
                checksum += event->data[i];
        checksum += event->bytes[0] + event->bytes[1];
    }
    unsigned checksum = 0;
};

class FuzzTransport : public DW2Host::TMIDITransport {
public:
    explicit FuzzTransport(Reader* reader) : TMIDITransport(kFuzzSysExLimit) { m_reader = reader; }
    static constexpr std::size_t kFuzzSysExLimit = 48;
    bool openInput(std::uint32_t, DW2Host::TMIDIReaderRefConInterface*) override { return false; }
    void closeInput() override {}
    bool openOutput(std::uint32_t) override { return false; }
    void closeOutput() override {}
    bool outputData(std::uint32_t, const std::uint8_t*, std::uint8_t) override { return false; }

protected:
    void queueRecord(const DW2Host::tagMPEVENT& record) override {
        DW2Host::tagMPEVENT copy = record;
        doEvent(&copy);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader reader;
    FuzzTransport transport(&reader);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t length = data[pos++];
        const std::size_t available = size - pos < length ? size - pos : length;
        transport.read(available, data + pos);
        pos += available;
    }
    return 0;
}
