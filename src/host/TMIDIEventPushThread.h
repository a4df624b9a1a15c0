// The thread that takes an input's records out of its ring and hands them to the transport's
// reader, one at a time, outside the ring's lock.
#pragma once

#include "CircularBuffer.h"
#include "MPEvent.h"

#include <QThread>
#include <QWaitCondition>

namespace DW2Host {

class TMIDITransport;

class TMIDIEventPushThread : public QThread {
public:
    static constexpr std::size_t kRingRecords = 960;

    explicit TMIDIEventPushThread(TMIDITransport& transport);
    ~TMIDIEventPushThread() override;

    // Stores the record when the ring has room for two records (one stays free for the stop
    // record); answers false when it was dropped. Never waits for the consumer.
    bool queue(const tagMPEVENT& record);
    // Queues the stop record behind every waiting record and waits until the thread ends.
    void stop();

    std::size_t waitingRecords();

protected:
    void run() override;

private:
    TMIDITransport& m_transport;
    CircularBuffer m_ring;
    QWaitCondition m_recordsAvailable;
    QWaitCondition m_spaceAvailable;
};

} // namespace DW2Host
