// Cuts the bytes of received MIDI packets into event records: one record per channel message and
// one per system-exclusive message, however the messages are spread over packets.
#pragma once

#include "MPEvent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace DW2Host {

// Takes the parser's finished records. A system-exclusive record's `data` is a block from malloc
// holding the whole message, its first byte included; the sink owns it from then on.
class MIDIRecordSink {
public:
    virtual void takeRecord(const tagMPEVENT& record) = 0;

protected:
    ~MIDIRecordSink() = default;
};

// One parser serves one input and is fed from one thread at a time. There is no running status:
// data bytes without a status byte of their own are dropped, and so is a channel message that does
// not end in the packet it began in (the MIDI system delivers whole channel messages). Real-time
// bytes are skipped wherever they stand. A system-exclusive message ends at its F7, or at any other
// status byte, which closes it with an appended F7 and then starts the next message. System common
// messages are not passed on.
class MIDIByteParser {
public:
    // A system-exclusive message longer than this (its first byte included) is discarded; the
    // longest message the console sends is a bulk block of a little over 4 KiB.
    static constexpr std::size_t kSysExLimit = 64 * 1024;

    // A smaller limit serves tests and the fuzzer, which reach it with short inputs.
    explicit MIDIByteParser(MIDIRecordSink& sink, std::size_t sysExLimit = kSysExLimit);

    MIDIByteParser(const MIDIByteParser&) = delete;
    MIDIByteParser& operator=(const MIDIByteParser&) = delete;

    // Parses the bytes of one received packet.
    void parse(std::size_t length, const std::uint8_t* bytes);

    // A system-exclusive message is open and waits for more bytes.
    bool collecting() const { return m_openKind != kMPEventNone; }

    // Oversize system-exclusive messages thrown away, and finished messages lost for want of memory.
    std::uint64_t discardedMessages() const { return m_discarded.load(std::memory_order_relaxed); }
    std::uint64_t unallocatedRecords() const { return m_unallocated.load(std::memory_order_relaxed); }

private:
    std::size_t skipStrayData(std::size_t remaining, const std::uint8_t* p) const;
    std::size_t readChannelMessage(std::size_t remaining, const std::uint8_t* p);
    std::size_t collectDataBytes(std::size_t remaining, const std::uint8_t* p);
    std::size_t skipDiscarded(std::size_t remaining, const std::uint8_t* p);
    void openMessage(std::uint8_t first);
    void appendToMessage(const std::uint8_t* p, std::size_t n);
    void closeMessage(std::uint8_t end);
    void finishMessage();

    MIDIRecordSink& m_sink;
    std::size_t m_sysExLimit;
    std::uint32_t m_openKind = kMPEventNone; // the kind of the open system-exclusive message
    std::vector<std::uint8_t> m_collected;   // the open message, its first byte included
    bool m_discarding = false;               // inside an oversize message, until its end
    std::atomic<std::uint64_t> m_discarded{0};
    std::atomic<std::uint64_t> m_unallocated{0};
};

} // namespace DW2Host
