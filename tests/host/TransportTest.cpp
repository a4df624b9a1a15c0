/*
 * Runs TSystemMIDI against a virtual MIDI system with one source and one destination. Input goes
 * from packets through a ring to a push thread, which calls the reader; output goes from one
 * message to packets with pauses between them. Tests inject at the source or call read directly
 * through feed, and a fake clock records the pauses instead of waiting. Since closeInput delivers
 * what is still queued, a test can count events right after it.
 */
#include "HostTestSupport.h"
#include "MIDIClient.h"
#include "TMIDIEventPushThread.h"
#include "TSystemMIDI.h"
#include "VirtualMidiSystem.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::hex;
using k9::platform::VirtualMidiSystem;

namespace {

class LoggingReader : public TMIDIReaderRefConInterface {
public:
    void midiIn(tagMPEVENT* event) override { log.add(*event); }
    hosttest::EventLog log;
};

// A reader that blocks inside its first delivery until released, so records pile up in the ring.
class BlockingReader : public TMIDIReaderRefConInterface {
public:
    void midiIn(tagMPEVENT* event) override {
        if (!m_blockedOnce) {
            m_blockedOnce = true;
            // Opening this gate tells the test that the first record has left the ring; only then
            // is the number of free records known.
            entered.open();
            release.wait();
        }
        log.add(*event);
    }
    hosttest::Gate entered;
    hosttest::Gate release;
    hosttest::EventLog log;

private:
    bool m_blockedOnce = false;
};

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        system = std::make_shared<VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{{"Console", "Console Out"}},
            std::vector<k9::platform::VirtualEndpointSpec>{{"Console", "Console In"}});
        // The transport opens ports through this shared client, which outlives the test and is
        // therefore reset in TearDown, as is the pacing clock.
        m_client = system;
        clock = std::make_shared<hosttest::FakePacingClock>();
        setPacingClock(clock);
    }
    void TearDown() override {
        m_client.reset();
        setPacingClock(nullptr);
    }
    // Hands the packet over on the test's own thread, so when it returns the record has been
    // stored or dropped and droppedRecords can be checked at once.
    void feed(TSystemMIDI& transport, const QByteArray& packet) {
        transport.read(static_cast<std::size_t>(packet.size()),
                       reinterpret_cast<const std::uint8_t*>(packet.constData()));
    }
    std::shared_ptr<VirtualMidiSystem> system;
    std::shared_ptr<hosttest::FakePacingClock> clock;
};

TEST_F(TransportTest, ReceivedPacketsReachTheReaderOnThePushThread) {
    LoggingReader reader;
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openInput(1, &reader));
    // The split after three bytes leaves the system exclusive message unfinished in the first
    // packet; the second completes it and also carries a note.
    system->source(0).injectSplit(hex("F0 7D 10 5A 27 01 F7 90 40 7F"), {3});
    ASSERT_TRUE(reader.log.waitFor(2));
    const auto events = reader.log.events();
    EXPECT_EQ(events[0].kind, kMPEventSysEx);
    EXPECT_EQ(events[0].data, hex("7D 10 5A 27 01 F7"));
    EXPECT_EQ(events[1].kind, kMPEventNoteOn);
    transport.closeInput();
}

// Each message carries the place of the packet that completed it, and packets still waiting at the
// system count as come in: a question sent now is answered by nothing numbered so far.
TEST_F(TransportTest, MessagesCarryThePlaceOfThePacketThatCompletedThem) {
    LoggingReader reader;
    TSystemMIDI transport;
    EXPECT_EQ(transport.packetsArrived(), 0u) << "no input open";
    ASSERT_TRUE(transport.openInput(1, &reader));
    auto& source = system->source(0);
    source.inject(hex("90 01 01"));
    ASSERT_TRUE(source.waitUntilDelivered());
    // While the source is held, packets 2 to 4 wait at the system: two from the split and one with
    // two notes. The count of 4 includes them before any is read.
    source.hold();
    source.injectSplit(hex("F0 7D 10 5A 27 01 F7 90 40 7F"), {3});
    source.inject(hex("90 41 7F 90 42 7F"));
    EXPECT_EQ(transport.packetsArrived(), 4u);
    source.release();
    ASSERT_TRUE(reader.log.waitFor(5));
    std::vector<std::uint64_t> places;
    for (const auto& event : reader.log.events())
        places.push_back(event.arrival);
    // The first note is in packet 1. The system exclusive message starts in packet 2 but ends in
    // packet 3, so it shares place 3 with the note behind it; the last two notes share place 4.
    EXPECT_EQ(places, (std::vector<std::uint64_t>{1, 3, 3, 4, 4}));
    EXPECT_EQ(transport.packetsArrived(), 4u);
    transport.closeInput();
}

TEST_F(TransportTest, OpenInputRefusesPortIdsOutsideTheSystem) {
    LoggingReader reader;
    TSystemMIDI transport;
    EXPECT_FALSE(transport.openInput(0, &reader));
    EXPECT_FALSE(transport.openInput(2, &reader));
    EXPECT_FALSE(transport.openOutput(0));
    EXPECT_FALSE(transport.openOutput(2));
    // Port 1 is valid, so the refusal that follows can come only from the absent client.
    m_client.reset();
    EXPECT_FALSE(transport.openInput(1, &reader)) << "no port opens without a MIDI client";
}

TEST_F(TransportTest, InputThatCannotConnectLeavesNothingRunning) {
    LoggingReader reader;
    TSystemMIDI transport;
    system->source(0).setOpenFails(true);
    EXPECT_FALSE(transport.openInput(1, &reader));
    feed(transport, hex("F0 01 F7")); // no ring: dropped, its bytes freed
    EXPECT_EQ(transport.droppedRecords(), 1u);
    system->source(0).setOpenFails(false);
    // The same transport opens normally afterwards, so the failed attempt left no state in the
    // way.
    EXPECT_TRUE(transport.openInput(1, &reader));
}

TEST_F(TransportTest, CloseDeliversRecordsQueuedBeforeIt) {
    BlockingReader reader;
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openInput(1, &reader));
    feed(transport, hex("90 01 01"));
    // From here the push thread is held in the first delivery, so the ten messages that follow
    // must stay queued.
    reader.entered.wait();
    for (int i = 0; i < 10; ++i)
        feed(transport, hex("F0 01 02 F7"));
    // Has to come before closeInput, which waits for the queued deliveries and could not finish
    // while the reader is blocked. The 11 events are the first note and the ten behind it.
    reader.release.open();
    transport.closeInput();
    EXPECT_EQ(reader.log.events().size(), 11u);
}

TEST_F(TransportTest, RingKeepsOneRecordFreeAndDropsWhenFull) {
    BlockingReader reader;
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openInput(1, &reader));
    feed(transport, hex("90 01 01"));
    reader.entered.wait(); // the first record is out of the ring, its delivery blocked
    const std::size_t ringRecords = TMIDIEventPushThread::kRingRecords;
    // Of n records, n - 2 are filled here, which leaves two free: one that can be used and one
    // that has to stay empty.
    for (std::size_t i = 0; i < ringRecords - 2; ++i)
        feed(transport, hex("90 02 02"));
    EXPECT_EQ(transport.droppedRecords(), 0u);
    feed(transport, hex("F0 03 F7")); // room for two remains: stored
    EXPECT_EQ(transport.droppedRecords(), 0u);
    feed(transport, hex("F0 04 F7")); // room for one: dropped, its bytes freed
    feed(transport, hex("90 05 05"));
    EXPECT_EQ(transport.droppedRecords(), 2u);
    reader.release.open();
    transport.closeInput();
    const auto events = reader.log.events();
    // One event was held in the reader, n - 2 notes were queued and one system exclusive message
    // took the last usable record, n in all.
    ASSERT_EQ(events.size(), ringRecords);
    EXPECT_EQ(events.back().data, hex("03 F7"));
}

TEST_F(TransportTest, ShortMessageGoesOutAsOnePacketWithoutWaiting) {
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openOutput(1));
    const QByteArray body = hex("40 7F");
    // The status byte is passed apart from the body, so a length of 2 makes a packet of three
    // bytes.
    EXPECT_TRUE(transport.outputData(2, reinterpret_cast<const std::uint8_t*>(body.constData()), 0x90));
    EXPECT_EQ(system->destination(0).packets(), QList<QByteArray>{hex("90 40 7F")});
    EXPECT_TRUE(clock->sleeps().empty());
}

TEST_F(TransportTest, EmptyMessagesAndClosedOutputs) {
    TSystemMIDI transport;
    EXPECT_FALSE(transport.outputData(1, reinterpret_cast<const std::uint8_t*>("\x01"), 0)) << "not open";
    ASSERT_TRUE(transport.openOutput(1));
    // With no body and a status of 0 there is nothing to send, which counts as failure; a status
    // such as F8 is a whole message even without a body.
    EXPECT_FALSE(transport.outputData(0, nullptr, 0));
    EXPECT_TRUE(system->destination(0).packets().isEmpty());
    EXPECT_TRUE(transport.outputData(0, nullptr, 0xF8));
    EXPECT_EQ(system->destination(0).packets(), QList<QByteArray>{hex("F8")});
    transport.closeOutput();
    EXPECT_FALSE(transport.outputData(0, nullptr, 0xF8));
}

struct PacketingCase {
    // Counts the status byte, so the body built from it is one byte shorter.
    int totalWithStatus;
    std::vector<int> packetSizes;
};

class Packeting : public TransportTest, public ::testing::WithParamInterface<PacketingCase> {};

TEST_P(Packeting, LongMessagesGoOutIn4096BytePacketsWith100msPauses) {
    const PacketingCase& c = GetParam();
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openOutput(1));
    QByteArray body(c.totalWithStatus - 1, '\0');
    // Values run from 0 to 0x7E, so no byte inside the body looks like a status. The pattern
    // repeats every 127 bytes, which does not divide 4096, so packets joined in the wrong order
    // would not match.
    for (int i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i % 0x7F);
    body[body.size() - 1] = '\xF7';
    ASSERT_TRUE(transport.outputData(static_cast<std::uint32_t>(body.size()),
                                     reinterpret_cast<const std::uint8_t*>(body.constData()), 0xF0));
    const QList<QByteArray> packets = system->destination(0).packets();
    ASSERT_EQ(packets.size(), static_cast<int>(c.packetSizes.size()));
    QByteArray joined;
    for (int i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].size(), c.packetSizes[static_cast<std::size_t>(i)]);
        joined += packets[i];
    }
    EXPECT_EQ(joined, QByteArray(1, '\xF0') + body);
    // Pauses fall only between packets: 10000 bytes make three packets and two pauses of 100,
    // while 4096 bytes make one packet and none.
    EXPECT_EQ(clock->sleeps(), std::vector<std::int64_t>(c.packetSizes.size() - 1, 100));
}

INSTANTIATE_TEST_SUITE_P(Output, Packeting,
                         ::testing::Values(PacketingCase{4096, {4096}}, PacketingCase{4097, {4096, 1}},
                                           PacketingCase{10000, {4096, 4096, 1808}}));

TEST_F(TransportTest, FailedSendStopsALongMessage) {
    TSystemMIDI transport;
    ASSERT_TRUE(transport.openOutput(1));
    // Sends are numbered from 0, so the first one passes and the second fails.
    system->destination(0).failSendsFrom(1);
    // With its status the message has 9001 bytes and would need three packets of 4096, 4096 and
    // 809 bytes.
    QByteArray body(9000, '\x01');
    EXPECT_FALSE(transport.outputData(static_cast<std::uint32_t>(body.size()),
                                      reinterpret_cast<const std::uint8_t*>(body.constData()), 0xF0));
    EXPECT_EQ(system->destination(0).packets().size(), 1);
    // The one pause came before the failed second send; the third packet is neither waited for nor
    // tried.
    EXPECT_EQ(clock->sleeps().size(), 1u);
}

} // namespace
