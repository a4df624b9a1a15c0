// The host's MIDI transport: cuts the bytes of received packets into event records, queues them in
// the ring of its push thread, and is the base of the operating-system binding that opens ports
// and sends bytes.
#pragma once

#include "MPEvent.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

class TMIDITransport : public QObject {
public:
    // A system-exclusive message longer than this (its first byte included) is discarded; the
    // longest message the console sends is a bulk block of a little over 4 KiB.
    static constexpr std::size_t kSysExLimit = 64 * 1024;

    // A smaller limit serves tests and the fuzzer, which reach it with short inputs.
    explicit TMIDITransport(std::size_t sysExLimit = kSysExLimit);
    ~TMIDITransport() override;

    virtual bool openInput(std::uint32_t portId, TMIDIReaderRefConInterface* reader) = 0;
    virtual void closeInput() = 0;
    virtual bool openOutput(std::uint32_t portId) = 0;
    virtual void closeOutput() = 0;
    virtual bool outputData(std::uint32_t length, const std::uint8_t* bytes, std::uint8_t status) = 0;

    // Fills an empty port list from the accessor's ports of a direction, ordered by their encoded
    // names as text; a list that already holds an array is left alone. The receiver frees it.
    static void MIDIPorts(const IMIDIPortAccessor* accessor, bool output, tagMPPORTDATA* list);

    // Parses the bytes of one received packet; answers 0.
    virtual int read(std::size_t length, const std::uint8_t* bytes);

    // Records that found the ring full, and oversize system-exclusive messages thrown away.
    std::uint64_t droppedRecords() const { return m_dropped.load(std::memory_order_relaxed); }
    std::uint64_t discardedMessages() const { return m_discarded.load(std::memory_order_relaxed); }

    // Hands one record to the reader; a system-exclusive record's bytes are freed afterwards.
    // With keepData the record's data pointer is passed as it was queued (at the message's first byte).
    void doEvent(tagMPEVENT* record, bool keepData = false);

protected:
    bool startPusherThread();
    void stopPusherThread();

    std::size_t readShort(std::size_t remaining, const std::uint8_t* p);
    std::size_t readLong(std::size_t remaining, const std::uint8_t* p);

    // Queues a finished record, or drops it (and frees what it holds) when the ring is full or no
    // input is open.
    virtual void queueRecord(const tagMPEVENT& record);

    TMIDIReaderRefConInterface* m_reader = nullptr;
    std::unique_ptr<TMIDIEventPushThread> m_pusher;

private:
    bool collecting() const { return m_current.kind != kMPEventNone; }
    void openMessage(std::uint8_t first);
    void appendToMessage(const std::uint8_t* p, std::size_t n);
    void finishMessage();
    std::size_t skipDiscarded(std::size_t remaining, const std::uint8_t* p);

    tagMPEVENT m_current;
    std::vector<std::uint8_t> m_collected; // the message being collected, its first byte included
    std::size_t m_sysExLimit;
    bool m_discarding = false; // inside an oversize message, until its end
    std::atomic<std::uint64_t> m_dropped{0};
    std::atomic<std::uint64_t> m_discarded{0};
};

} // namespace DW2Host
