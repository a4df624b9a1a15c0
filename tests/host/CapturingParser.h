// A MIDI byte parser whose finished records are collected, as the push thread would hand them on
// (a system-exclusive record's data from the byte after the message's first one).
#pragma once

#include "HostTestSupport.h"
#include "MIDIByteParser.h"

#include <QByteArray>

#include <cstdlib>
#include <vector>

namespace hosttest {

class CapturingParser : private DW2Host::MIDIRecordSink {
public:
    explicit CapturingParser(std::size_t sysExLimit = DW2Host::MIDIByteParser::kSysExLimit)
        : m_parser(*this, sysExLimit) {}

    void feed(const QByteArray& packet) {
        m_parser.parse(static_cast<std::size_t>(packet.size()),
                       reinterpret_cast<const std::uint8_t*>(packet.constData()));
    }
    void feed(const std::vector<std::uint8_t>& packet) { m_parser.parse(packet.size(), packet.data()); }

    std::uint64_t discardedMessages() const { return m_parser.discardedMessages(); }
    const DW2Host::MIDIByteParser& parser() const { return m_parser; }

    std::vector<RecordedEvent> records;

private:
    void takeRecord(const DW2Host::tagMPEVENT& record) override {
        DW2Host::tagMPEVENT copy = record;
        std::uint8_t* block = DW2Host::isLongKind(copy.kind) ? copy.data : nullptr;
        if (block)
            copy.data = block + 1;
        records.push_back(RecordedEvent::from(copy));
        std::free(block);
    }

    DW2Host::MIDIByteParser m_parser;
};

} // namespace hosttest
