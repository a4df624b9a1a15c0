/*
 * Decouples the receiving side from the reader with a ring of fixed-size records. queue copies a
 * record in and run takes it out and passes it to the transport, with one condition signalling
 * records and the other free space. A record of kind kMPEventNone ends the thread, so stop lets
 * everything queued earlier be delivered first.
 */
#include "TMIDIEventPushThread.h"

#include "TMIDITransport.h"

#include <QMutexLocker>

#include <cstdlib>

namespace DW2Host {

// On a 64-bit host the ring takes 960 * 72 = 69120 bytes.
TMIDIEventPushThread::TMIDIEventPushThread(TMIDITransport& transport)
    : m_transport(transport), m_ring(kRingRecords * kMPEventRecordSize, false) {}

TMIDIEventPushThread::~TMIDIEventPushThread() {
    // Only reached after the thread ended; anything still waiting holds bytes of its own.
    QMutexLocker lock(&m_ring.lock());
    tagMPEVENT record;
    while (m_ring.avail() >= kMPEventRecordSize) {
        m_ring.read(&record, kMPEventRecordSize);
        if (isLongKind(record.kind))
            std::free(record.data);
    }
}

bool TMIDIEventPushThread::queue(const tagMPEVENT& record) {
    bool stored = false;
    {
        QMutexLocker lock(&m_ring.lock());
        // With 72-byte records at least 144 bytes must be free, so an ordinary record cannot use
        // up the last place.
        if (m_ring.space() >= 2 * kMPEventRecordSize)
            stored = m_ring.write(&record, kMPEventRecordSize) == kMPEventRecordSize;
    }
    m_recordsAvailable.wakeAll();
    return stored;
}

void TMIDIEventPushThread::stop() {
    // A finished thread would no longer take out the stop record, so there is nothing to queue or
    // wait for.
    if (!isRunning() && isFinished())
        return;
    const tagMPEVENT stopRecord;
    {
        QMutexLocker lock(&m_ring.lock());
        // Waiting releases the ring's lock, which run needs in order to make space.
        while (m_ring.space() < kMPEventRecordSize)
            m_spaceAvailable.wait(&m_ring.lock());
        m_ring.write(&stopRecord, kMPEventRecordSize);
    }
    m_recordsAvailable.wakeAll();
    wait();
}

std::size_t TMIDIEventPushThread::waitingRecords() {
    QMutexLocker lock(&m_ring.lock());
    return m_ring.avail() / kMPEventRecordSize;
}

void TMIDIEventPushThread::run() {
    for (;;) {
        tagMPEVENT record;
        {
            QMutexLocker lock(&m_ring.lock());
            // Checked in a loop because a wait can end without a whole record being there.
            while (m_ring.avail() < kMPEventRecordSize)
                m_recordsAvailable.wait(&m_ring.lock());
            m_ring.read(&record, kMPEventRecordSize);
        }
        m_spaceAvailable.wakeAll();
        if (record.kind == kMPEventNone)
            return;
        m_transport.doEvent(&record);
    }
}

} // namespace DW2Host
