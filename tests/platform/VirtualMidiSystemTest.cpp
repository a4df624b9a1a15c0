/*
 * Drives a simulated MIDI system through its sources, destinations and the inputs and outputs
 * opened on them. Packets injected into a source reach the input's handler on another thread, so a
 * test injects, waits until delivery is done and only then compares what the handler recorded.
 * Faults, holds and bursts are set on the source and change what arrives or when. Sends go the
 * other way, straight from an opened output into the destination's record.
 */
#include "VirtualMidiSystem.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace k9::platform;

namespace {

// Collects what a handler receives. The handler runs on the delivering thread while the test reads
// from its own, so the mutex guards both lists.
class PacketLog {
public:
    // The handler keeps a pointer to this log, so the log must outlive the input it is given to.
    // The tests declare the log first, which makes the input go first. The bytes are copied, so
    // the record does not depend on the packet's memory after the call.
    MidiPacketHandler handler() {
        return [this](const std::uint8_t* bytes, std::size_t length, std::uint64_t) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_packets.append(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(length)));
            m_threads.push_back(std::this_thread::get_id());
        };
    }
    // Returns a copy made under the lock, so the caller can compare it while later packets are
    // still coming in.
    QList<QByteArray> packets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    QList<QByteArray> m_packets;
    std::vector<std::thread::id> m_threads;
};

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

TEST(VirtualMidiSystem, DeliversInjectedPacketsInOrderOnItsOwnThread) {
    VirtualMidiSystem system({{"Console", "Out"}}, {});
    PacketLog log;
    auto input = system.openInput(0, log.handler());
    ASSERT_TRUE(input);
    system.source(0).inject(hex("90 40 7F"));
    // The seven bytes are cut into 2 and 3, and the remaining 2 form a last packet of their own.
    system.source(0).injectSplit(hex("F0 7D 10 5A 27 01 F7"), {2, 3});
    // Two complete messages of 3 bytes arrive as one packet of 6, so a handler cannot take a
    // packet for a single message.
    system.source(0).injectMerged({hex("F0 01 F7"), hex("F0 02 F7")});
    // Without this wait the log could be read before the other thread has delivered everything.
    ASSERT_TRUE(system.source(0).waitUntilDelivered());
    EXPECT_EQ(log.packets(), (QList<QByteArray>{hex("90 40 7F"), hex("F0 7D"), hex("10 5A 27"), hex("01 F7"),
                                                hex("F0 01 F7 F0 02 F7")}));
    for (std::thread::id id : log.threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

// A handler reads the order of arrival: each packet's place, and how many had arrived by then. A burst
// arrives whole before its first packet is delivered.
TEST(VirtualMidiSystem, CountsArrivalsAndDeliversABurstOnceWhole) {
    VirtualMidiSystem system({{"Console", "Out"}}, {});
    VirtualMidiSource& source = system.source(0);
    // The mutex and the list are declared before the input, so the input is closed before they are
    // destroyed.
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen; // (in hand, arrived) per packet
    auto input = system.openInput(0, [&](const std::uint8_t*, std::size_t, std::uint64_t packet) {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(packet, source.packetInHand());
        seen.emplace_back(packet, source.arrivedPackets());
    });
    source.inject(hex("90 01 01"));
    ASSERT_TRUE(source.waitUntilDelivered());
    source.beginBurst();
    source.inject(hex("90 02 02"));
    source.beginBurst(); // nested: the outer one decides
    source.inject(hex("90 03 03"));
    source.endBurst();
    // Ending the inner burst releases nothing, so the wait has to run out.
    ASSERT_FALSE(source.waitUntilDelivered(50));
    EXPECT_EQ(input->arrivedPackets(), 3u) << "packets held back have come in";
    source.endBurst();
    ASSERT_TRUE(source.waitUntilDelivered());
    std::lock_guard<std::mutex> lock(mutex);
    // Packet 1 came alone and saw 1 arrival. Packets 2 and 3 were held together, so packet 2
    // already sees 3 arrivals when it is handled.
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 1}, {2, 3}, {3, 3}}));
}

TEST(VirtualMidiSystem, FaultsDropCorruptAndHoldPackets) {
    VirtualMidiSystem system({{"Console", "Out"}}, {});
    PacketLog log;
    auto input = system.openInput(0, log.handler());
    VirtualMidiSource& source = system.source(0);
    source.dropNext(1);
    source.inject(hex("90 01 01"));
    // Only the middle byte of the next packet changes: 02 becomes 82, while 90 and the last 02
    // stay as they were.
    source.corruptNext(1, 0x80);
    source.inject(hex("90 02 02"));
    ASSERT_TRUE(source.waitUntilDelivered());
    source.hold();
    source.inject(hex("90 03 03"));
    ASSERT_FALSE(source.waitUntilDelivered(50)); // held back
    // The dropped packet is missing, the corrupted one is there, and the held one has not been
    // delivered yet.
    EXPECT_EQ(log.packets(), QList<QByteArray>{hex("90 82 02")});
    source.release();
    ASSERT_TRUE(source.waitUntilDelivered());
    EXPECT_EQ(log.packets(), (QList<QByteArray>{hex("90 82 02"), hex("90 03 03")}));
}

TEST(VirtualMidiSystem, ClosedInputReceivesNothing) {
    VirtualMidiSystem system({{"Console", "Out"}}, {});
    PacketLog log;
    auto input = system.openInput(0, log.handler());
    EXPECT_TRUE(system.source(0).isConnected());
    EXPECT_FALSE(system.openInput(0, log.handler())) << "a source feeds one input";
    // Destroying the input is what disconnects it from the source.
    input.reset();
    EXPECT_FALSE(system.source(0).isConnected());
    system.source(0).inject(hex("90 40 7F"));
    // With no input connected the wait still succeeds, so the packet does not stay pending.
    ASSERT_TRUE(system.source(0).waitUntilDelivered());
    EXPECT_TRUE(log.packets().isEmpty());
}

TEST(VirtualMidiSystem, OpenFailsForMissingOrRefusingEndpoints) {
    VirtualMidiSystem system({{"Console", "Out"}}, {{"Console", "In"}});
    PacketLog log;
    // Each list has one endpoint, so index 1 is just past the end.
    EXPECT_FALSE(system.openInput(1, log.handler()));
    EXPECT_FALSE(system.openOutput(1));
    // Index 0 exists, so the refusals below come from this setting and not from the index.
    system.source(0).setOpenFails(true);
    system.destination(0).setOpenFails(true);
    EXPECT_FALSE(system.openInput(0, log.handler()));
    EXPECT_FALSE(system.openOutput(0));
}

TEST(VirtualMidiSystem, DestinationRecordsAndRefusesSends) {
    VirtualMidiSystem system({}, {{"Console", "In"}});
    auto output = system.openOutput(0);
    ASSERT_TRUE(output);
    EXPECT_TRUE(system.destination(0).isConnected());
    const QByteArray note = hex("90 40 7F");
    EXPECT_TRUE(output->send(reinterpret_cast<const std::uint8_t*>(note.constData()), 3));
    EXPECT_FALSE(output->send(reinterpret_cast<const std::uint8_t*>(note.constData()), 0));
    // One byte over the limit, to catch a check that is off by one.
    QByteArray tooLong(static_cast<int>(kMaxMidiPacket) + 1, '\x01');
    EXPECT_FALSE(
        output->send(reinterpret_cast<const std::uint8_t*>(tooLong.constData()), kMaxMidiPacket + 1));
    system.destination(0).failSendsFrom(0);
    EXPECT_FALSE(output->send(reinterpret_cast<const std::uint8_t*>(note.constData()), 3));
    // Of the four sends only the first was accepted, and only that one is recorded.
    EXPECT_EQ(system.destination(0).packets(), QList<QByteArray>{note});
}
