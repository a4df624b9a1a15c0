// An in-process MIDI system with named fake devices. Each source has a peer side that injects
// packets, delivered on the source's own thread as a real system would, and can split, merge,
// hold back, drop or corrupt them; each destination records the packets sent to it and can be
// made to refuse sends. With no devices it is the system of a machine without MIDI.
#pragma once

#include "MidiSystem.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace k9::platform {

struct VirtualEndpointSpec {
    QString device; // null: no device name
    QString name;   // null: no endpoint name
};

class VirtualMidiSource {
public:
    VirtualMidiSource();
    ~VirtualMidiSource();
    VirtualMidiSource(const VirtualMidiSource&) = delete;
    VirtualMidiSource& operator=(const VirtualMidiSource&) = delete;

    // Queues one packet for delivery; packets reach a connected input in the order injected.
    void inject(const QByteArray& packet);
    // Cuts bytes into packets of the given sizes; what is left over goes as a last packet.
    void injectSplit(const QByteArray& bytes, const std::vector<int>& sizes);
    // Sends several messages as one packet.
    void injectMerged(const QList<QByteArray>& messages);

    // While held, packets wait in the queue (a delayed delivery); release lets them go.
    void hold();
    void release();
    // The packets injected from beginBurst to its endBurst reach the input together, as one burst
    // on the wire: none is delivered before the last has arrived. Bursts may nest.
    void beginBurst();
    void endBurst();
    // The next count packets are lost.
    void dropNext(int count);
    // The next packet has the byte at byteIndex XORed with mask (when it is that long).
    void corruptNext(int byteIndex, std::uint8_t mask);
    void setOpenFails(bool fails);

    // Blocks until every queued packet was handled (false after the timeout, a safety net only).
    bool waitUntilDelivered(int timeoutMs = 10000);
    bool isConnected() const;
    // Packets injected so far, and the place in that count of the one delivered last (or now).
    std::uint64_t arrivedPackets() const;
    std::uint64_t packetInHand() const;
    int deliveredPackets() const;

private:
    friend class VirtualMidiSystem;
    friend class VirtualInputConnection;
    bool connect(MidiPacketHandler handler);
    void disconnect();
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    MidiPacketHandler m_handler;
    bool m_held = false;
    int m_bursts = 0;
    bool m_delivering = false;
    bool m_stopping = false;
    bool m_openFails = false;
    int m_dropCount = 0;
    int m_corruptIndex = -1;
    std::uint8_t m_corruptMask = 0;
    int m_delivered = 0;
    std::uint64_t m_arrived = 0;
    std::uint64_t m_taken = 0;
    std::thread m_thread;
};

class VirtualMidiDestination {
public:
    QList<QByteArray> packets() const;
    void clear();
    // Blocks until at least count packets were sent (false after the timeout, a safety net only).
    bool waitForPackets(int count, int timeoutMs = 10000) const;
    // Sends from the given one on (0 the next) are refused; -1 accepts all.
    void failSendsFrom(int sendIndex);
    void setOpenFails(bool fails);
    bool isConnected() const;

private:
    friend class VirtualMidiSystem;
    friend class VirtualOutputConnection;
    bool send(const std::uint8_t* bytes, std::size_t length);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<QByteArray> m_packets;
    int m_failFrom = -1;
    int m_sendCount = 0;
    bool m_openFails = false;
    int m_connections = 0;
};

class VirtualMidiSystem : public MidiSystem {
public:
    VirtualMidiSystem(std::vector<VirtualEndpointSpec> sources,
                      std::vector<VirtualEndpointSpec> destinations);
    ~VirtualMidiSystem() override;

    int endpointCount(MidiDirection direction) const override;
    QString deviceName(MidiDirection direction, int index) const override;
    QString endpointName(MidiDirection direction, int index) const override;
    std::unique_ptr<MidiInputConnection> openInput(int index, MidiPacketHandler handler) override;
    std::unique_ptr<MidiOutputConnection> openOutput(int index) override;

    VirtualMidiSource& source(int index) { return *m_sources.at(static_cast<std::size_t>(index)); }
    const VirtualMidiSource& source(int index) const {
        return *m_sources.at(static_cast<std::size_t>(index));
    }
    VirtualMidiDestination& destination(int index) {
        return *m_destinations.at(static_cast<std::size_t>(index));
    }

private:
    const VirtualEndpointSpec* endpointSpec(MidiDirection direction, int index) const;

    std::vector<VirtualEndpointSpec> m_sourceSpecs;
    std::vector<VirtualEndpointSpec> m_destinationSpecs;
    std::vector<std::unique_ptr<VirtualMidiSource>> m_sources;
    std::vector<std::unique_ptr<VirtualMidiDestination>> m_destinations;
};

} // namespace k9::platform
