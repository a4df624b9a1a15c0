// The host's MIDI transport: hands the bytes of received packets to its parser, queues the records
// in the ring of its push thread, and is the base of the operating-system binding that opens ports
// and sends bytes.
#pragma once

#include "MIDIByteParser.h"
#include "MPEvent.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace DW2Host {

class IMIDIPortAccessor;
class TMIDIEventPushThread;
struct tagMPPORTDATA;

// Receives the records of an open input on the transport's push thread.
class TMIDIReaderRefConInterface {
public:
    virtual void midiIn(tagMPEVENT* event) = 0;

protected:
    virtual ~TMIDIReaderRefConInterface() = default;
};

class TMIDITransport : public QObject, private MIDIRecordSink {
public:
    TMIDITransport();
    ~TMIDITransport() override;

    virtual bool openInput(std::uint32_t portId, TMIDIReaderRefConInterface* reader) = 0;
    virtual void closeInput() = 0;
    virtual bool openOutput(std::uint32_t portId) = 0;
    virtual void closeOutput() = 0;
    virtual bool outputData(std::uint32_t length, const std::uint8_t* bytes, std::uint8_t status) = 0;

    // Fills an empty port list from the accessor's ports of a direction, ordered by their encoded
    // names as text; a list that already holds an array is left alone. The receiver frees it.
    static void MIDIPorts(const IMIDIPortAccessor* accessor, bool output, tagMPPORTDATA* list);

    // Hands the bytes of one received packet to the parser; answers 0. The messages it completes
    // carry packet, its place in the order packets came in (0 where the system does not count).
    virtual int read(std::size_t length, const std::uint8_t* bytes, std::uint64_t packet = 0);
    // Packets come in at the open input, handed on or still waiting at the system; 0 where the
    // system does not count.
    virtual std::uint64_t packetsArrived() const { return 0; }

    // Records that found the ring full (or no memory), and oversize system-exclusive messages
    // thrown away.
    std::uint64_t droppedRecords() const {
        return m_dropped.load(std::memory_order_relaxed) + m_parser.unallocatedRecords();
    }
    std::uint64_t discardedMessages() const { return m_parser.discardedMessages(); }

    // Hands one record to the reader; a system-exclusive record's bytes are freed afterwards.
    // With keepData the record's data pointer is passed as it was queued (at the message's first byte).
    void doEvent(tagMPEVENT* record, bool keepData = false);

protected:
    bool startPusherThread();
    void stopPusherThread();

    TMIDIReaderRefConInterface* m_reader = nullptr;
    std::unique_ptr<TMIDIEventPushThread> m_pusher;

private:
    // Queues a finished record, or drops it (and frees what it holds) when the ring is full or no
    // input is open.
    void takeRecord(const tagMPEVENT& record) override;

    MIDIByteParser m_parser;
    std::uint64_t m_packet = 0; // the packet being parsed
    std::atomic<std::uint64_t> m_dropped{0};
};

} // namespace DW2Host
