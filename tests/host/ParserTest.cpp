/*
 * Feeds hand-written MIDI packets to the parser and compares the records that come out, in order
 * and byte by byte. A table of short cases runs as one parameterised test: each string is turned
 * into bytes and fed as a packet of its own, then the captured records are matched against the
 * expected ones. The tests after the table cover what does not fit a line of hex: the size limit
 * for system-exclusive messages and a long message in many pieces. Every test builds its own
 * parser, so no open message carries over from one to the next.
 */
#include "CapturingParser.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::CapturingParser;
using hosttest::hex;

namespace {

// One record that a case must give. A channel message is written with its unused bytes as zeros,
// so CB 09 is expected as "09 00 00 00" on channel 11. System-exclusive data leaves out the
// opening F0 or F7 and includes the closing F7.
struct Expected {
    std::uint32_t kind;
    std::uint32_t channel;
    const char* bytesOrData; // the four bytes of a channel message, or the system-exclusive data
};

// The packet boundaries are part of a case: a channel message left incomplete at the end of a
// packet is lost, while an open system-exclusive message goes on in the next packet.
struct ParserCase {
    const char* name;
    std::vector<const char*> packets;
    std::vector<Expected> expected;
};

// GoogleTest finds this through the namespace of ParserCase and prints a case by its name instead
// of dumping its bytes.
void PrintTo(const ParserCase& c, std::ostream* os) {
    *os << c.name;
}

class ParserCases : public ::testing::TestWithParam<ParserCase> {};

TEST_P(ParserCases, GiveTheirRecords) {
    const ParserCase& c = GetParam();
    CapturingParser parser;
    for (const char* packet : c.packets)
        parser.feed(hex(packet));
    // Stops here when the counts differ, because the loop below indexes the records by the
    // expected count.
    ASSERT_EQ(parser.records.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const hosttest::RecordedEvent& got = parser.records[i];
        const Expected& want = c.expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.channel, want.channel);
        // The expected kind picks the comparison, since a wrong kind above does not stop the test.
        // Both sides are compared as hex text, which keeps a failure readable.
        if (isLongKind(want.kind)) {
            EXPECT_EQ(got.data.toHex(' '), hex(want.bytesOrData).toHex(' '));
            // The length leaves out the opening byte but counts the closing one: F0 7D 10 F7 has
            // length 3.
            EXPECT_EQ(got.length, static_cast<std::uint32_t>(hex(want.bytesOrData).size()));
        } else {
            EXPECT_EQ(got.bytes.toHex(' '), hex(want.bytesOrData).toHex(' '));
            EXPECT_EQ(got.length, 0u);
        }
    }
}

// The closing F7 in an expected record may come from the parser and not from the packets. With "F0
// 7D 10" and then "90 40 7F", the status byte 90 ends the open message, which is delivered as 7D
// 10 F7, and then starts a note-on of its own. Real-time bytes (F8 to FF) are the exception: they
// are skipped and end nothing, so F0 7D 10 F8 01 F7 gives 7D 10 01 F7. Data bytes with no message
// open are dropped, also right after a complete message.
const ParserCase kParserCases[] = {
    {"note_on", {"90 40 7F"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"running_status_dropped", {"90 40 7F 40 00"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"incomplete_message_lost", {"90 40", "91 41 7F"}, {{kMPEventNoteOn, 1, "41 7F 00 00"}}},
    {"incomplete_after_complete", {"90 40 7F B0 07"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"clock_skipped", {"F8 90 40 7F"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"stray_data_dropped", {"01 02 03 90 40 7F"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"system_common_and_its_data_dropped", {"F2 01 02 90 40 7F"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"every_channel_kind",
     {"8F 01 02 9E 03 04 AD 05 06 BC 07 08 CB 09 DA 0A E9 0B 0C"},
     {{kMPEventNoteOff, 15, "01 02 00 00"},
      {kMPEventNoteOn, 14, "03 04 00 00"},
      {kMPEventPolyPressure, 13, "05 06 00 00"},
      {kMPEventControlChange, 12, "07 08 00 00"},
      {kMPEventProgramChange, 11, "09 00 00 00"},
      {kMPEventChannelPressure, 10, "0A 00 00 00"},
      {kMPEventPitchBend, 9, "0B 0C 00 00"}}},
    // A status byte among a channel message's data bytes cuts it short; real time may come between.
    {"status_byte_cuts_channel_message_short",
     {"90 40 F0 01 F7 B0 C0 05"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventProgramChange, 0, "05 00 00 00"}}},
    {"real_time_inside_channel_message", {"90 40 F8 7F"}, {{kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"channel_message_cut_at_packet_end_after_real_time", {"90 40 FE", "7F"}, {}},
    {"sysex_whole", {"F0 7D 10 5A 27 01 F7"}, {{kMPEventSysEx, 0, "7D 10 5A 27 01 F7"}}},
    // Real time is skipped wherever it stands, also inside a message in the same packet.
    {"real_time_inside_sysex_packet_skipped", {"F0 7D 10 F8 01 F7"}, {{kMPEventSysEx, 0, "7D 10 01 F7"}}},
    {"real_time_around_and_inside_sysex", {"F8 F0 FE 01 FF 02 F8 F7 FA"}, {{kMPEventSysEx, 0, "01 02 F7"}}},
    {"sysex_across_packets", {"F0 7D 10", "5A 27 01 F7"}, {{kMPEventSysEx, 0, "7D 10 5A 27 01 F7"}}},
    {"sysex_across_three_packets", {"F0", "7D 10", "F7"}, {{kMPEventSysEx, 0, "7D 10 F7"}}},
    {"real_time_between_sysex_packets_skipped", {"F0 01", "F8 02 F7"}, {{kMPEventSysEx, 0, "01 02 F7"}}},
    {"sysex_interrupted_by_channel_message",
     {"F0 7D 10", "90 40 7F"},
     {{kMPEventSysEx, 0, "7D 10 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"sysex_interrupted_by_new_sysex",
     {"F0 01", "F0 02 F7"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventSysEx, 0, "02 F7"}}},
    {"sysex_interrupted_by_system_common",
     {"F0 01", "F1 02 90 40 7F"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}}},
    // One packet with several messages gives one record per message.
    {"two_sysex_in_one_packet",
     {"F0 7D 10 5A 27 7F F7 F0 7D 10 5A 27 01 F7"},
     {{kMPEventSysEx, 0, "7D 10 5A 27 7F F7"}, {kMPEventSysEx, 0, "7D 10 5A 27 01 F7"}}},
    {"sysex_then_channel_message_in_one_packet",
     {"F0 01 F7 90 40 7F"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"sysex_end_and_next_start_in_one_packet",
     {"F0 01", "02 F7 F0 03", "F7"},
     {{kMPEventSysEx, 0, "01 02 F7"}, {kMPEventSysEx, 0, "03 F7"}}},
    {"continuation_opened_by_lone_f7",
     {"F7", "01 02", "03 F7"},
     {{kMPEventSysExContinuation, 0, "01 02 03 F7"}}},
    {"continuation_in_one_packet", {"F7 01 F7"}, {{kMPEventSysExContinuation, 0, "01 F7"}}},
    {"empty_sysex", {"F0 F7"}, {{kMPEventSysEx, 0, "F7"}}},
    {"nothing_but_noise", {"01 02 F8 FE F4 F5 F6 7F"}, {}},
    // A status byte other than real time ends an open message wherever it stands in the packet.
    {"status_byte_inside_sysex_ends_it",
     {"F0 EB 74 14"},
     {{kMPEventSysEx, 0, "F7"}, {kMPEventPitchBend, 11, "74 14 00 00"}}},
    {"sysex_missing_its_end_then_a_complete_one",
     {"F0 7D 01 02 F0 7D 03 F7"},
     {{kMPEventSysEx, 0, "7D 01 02 F7"}, {kMPEventSysEx, 0, "7D 03 F7"}}},
    {"sysex_missing_its_end_then_channel_message_then_sysex",
     {"F0 7D 10 90 40 7F F0 7D 01 F7"},
     {{kMPEventSysEx, 0, "7D 10 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}, {kMPEventSysEx, 0, "7D 01 F7"}}},
    {"sysex_across_packets_ended_by_status_byte_inside_the_second",
     {"F0 01", "02 B0 07 64"},
     {{kMPEventSysEx, 0, "01 02 F7"}, {kMPEventControlChange, 0, "07 64 00 00"}}},
    {"sysex_ended_by_system_common_inside_packet",
     {"F0 01 F6 90 40 7F"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"sysex_open_at_packet_end_after_real_time",
     {"F0 01 F8", "90 40 7F"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventNoteOn, 0, "40 7F 00 00"}}},
    {"lone_start_byte_then_start_byte",
     {"F0 F0 01 F7"},
     {{kMPEventSysEx, 0, "F7"}, {kMPEventSysEx, 0, "01 F7"}}},
    {"no_running_status_after_sysex", {"F0 01 F7 40 7F"}, {{kMPEventSysEx, 0, "01 F7"}}},
    // A continuation opened by a lone F7 ends at the next status byte as well.
    {"continuation_ends_at_channel_message",
     {"F7 8A 36 06"},
     {{kMPEventSysExContinuation, 0, "F7"}, {kMPEventNoteOff, 10, "36 06 00 00"}}},
    {"continuation_ends_at_sysex",
     {"F7 01 02 F0 03 F7"},
     {{kMPEventSysExContinuation, 0, "01 02 F7"}, {kMPEventSysEx, 0, "03 F7"}}},
    {"sysex_then_continuation_in_one_packet",
     {"F0 01 F7 F7 02 F7"},
     {{kMPEventSysEx, 0, "01 F7"}, {kMPEventSysExContinuation, 0, "02 F7"}}},
};

// GoogleTest makes these names part of the test names, so they must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parser, ParserCases, ::testing::ValuesIn(kParserCases),
                         [](const ::testing::TestParamInfo<ParserCase>& info) { return info.param.name; });

// F0 and as many data bytes as the limit make one byte too many, so the message is already over
// when the first packet ends.
TEST(Parser, OversizeSysExIsDiscardedAndParsingResumes) {
    CapturingParser parser;
    QByteArray big = hex("F0");
    big += QByteArray(static_cast<int>(MIDIByteParser::kSysExLimit), '\x01');
    // The message goes over the limit in the first packet; its end and a following message arrive later.
    parser.feed(big);
    // The parser has to stay in its discarding state across the packet boundary: 02 03 is
    // swallowed, F8 does not end it, and F7 does. The message F0 04 F7 behind it is then the one
    // record.
    parser.feed(hex("02 03 F8 F7 F0 04 F7"));
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].data, hex("04 F7"));
    EXPECT_EQ(parser.discardedMessages(), 1u);
}

// No F7 comes at all here. The 05 still belongs to the discarded message, and 90 both ends it and
// starts the note-on that must be kept.
TEST(Parser, OversizeSysExEndsAtTheNextStatusByte) {
    CapturingParser parser;
    QByteArray packet = hex("F0");
    packet += QByteArray(static_cast<int>(MIDIByteParser::kSysExLimit) + 10, '\x01');
    parser.feed(packet);
    parser.feed(hex("05 90 40 7F"));
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].kind, kMPEventNoteOn);
}

// The same end without a packet boundary to help: F8 must not end the discarding, so 05 is still
// dropped, and 90 then ends it.
TEST(Parser, OversizeSysExEndsAtAStatusByteInTheSamePacket) {
    CapturingParser parser;
    QByteArray packet = hex("F0");
    packet += QByteArray(static_cast<int>(MIDIByteParser::kSysExLimit) + 10, '\x01');
    packet += hex("F8 05 90 40 7F");
    parser.feed(packet);
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].kind, kMPEventNoteOn);
    EXPECT_EQ(parser.discardedMessages(), 1u);
    // Neither the discarded message nor the note-on may leave a system-exclusive message open.
    EXPECT_FALSE(parser.parser().collecting());
}

// The limit also holds for the F7 that the parser adds itself. F0 and limit - 1 data bytes just
// fit, but the status byte 90 forces a closing F7, which makes limit + 1 bytes. The message is
// discarded and counted, and the note-on that interrupted it still comes through.
TEST(Parser, InterruptedMessageThatTheClosingByteMakesOversizeIsDiscarded) {
    CapturingParser parser;
    QByteArray packet = hex("F0");
    packet += QByteArray(static_cast<int>(MIDIByteParser::kSysExLimit) - 1, '\x01');
    parser.feed(packet); // exactly at the limit, still open
    parser.feed(hex("90 40 7F"));
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].kind, kMPEventNoteOn);
    EXPECT_EQ(parser.discardedMessages(), 1u);
}

// The limit counts the whole message with F0 and F7: 1 + (limit - 2) + 1 is exactly the limit,
// which is still allowed. The record's length is one less because it leaves out the F0.
TEST(Parser, MessageOfExactlyTheLimitIsKept) {
    CapturingParser parser;
    QByteArray packet = hex("F0");
    packet += QByteArray(static_cast<int>(MIDIByteParser::kSysExLimit) - 2, '\x01');
    packet += hex("F7");
    parser.feed(packet);
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].length, MIDIByteParser::kSysExLimit - 1);
}

TEST(Parser, LongBulkBlockInPieces) {
    // A bulk block of 4095 bytes arriving in 100-byte packets is one record.
    CapturingParser parser;
    // Four bytes here, 4090 of filling and the closing F7 make 4095.
    QByteArray message = hex("F0 7D 00 5A");
    message += QByteArray(4095 - 5, '\x11');
    message += hex("F7");
    // This gives 41 packets, the last of 95 bytes, as mid() stops at the end of the message. Only
    // the first starts with a status byte, so the others must be joined to the open message.
    for (int pos = 0; pos < message.size(); pos += 100)
        parser.feed(message.mid(pos, 100));
    ASSERT_EQ(parser.records.size(), 1u);
    EXPECT_EQ(parser.records[0].data, message.mid(1));
}

} // namespace
