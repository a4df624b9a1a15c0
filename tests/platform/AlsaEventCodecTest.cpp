/*
 * Checks the conversion between raw MIDI bytes and ALSA sequencer events in both directions.
 * encode() turns a packet into events in a vector, and decode() answers a pointer and a length for
 * a single event. Channel messages are compared by content after the round trip, system exclusive
 * data by address as well, because its events point into the caller's buffer. The remaining tests
 * cover the size limit, refused arguments and an event that carries no MIDI.
 */
#include "AlsaEventCodec.h"
#include "MidiSystem.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace k9::platform;

namespace {

QByteArray hexBytes(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
const std::uint8_t* raw(const QByteArray& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

class ChannelRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ChannelRoundTrip, ChannelMessagesBecomeEventsAndBack) {
    AlsaEventCodec codec;
    ASSERT_TRUE(codec.isValid());
    const QByteArray message = hexBytes(GetParam());
    std::vector<snd_seq_event_t> events;
    ASSERT_TRUE(codec.encode(raw(message), static_cast<std::size_t>(message.size()), events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].type, SND_SEQ_EVENT_SYSEX);
    std::size_t length = 0;
    const std::uint8_t* bytes = codec.decode(events[0], length);
    ASSERT_NE(bytes, nullptr);
    // The length counts too: a two-byte message such as C5 09 must come back as two bytes, without
    // a padding byte.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<int>(length)).toHex(' '),
              message.toHex(' '));
}

// One message for each channel status from 8 to E, each on a different channel; C and D carry one
// data byte, the others two.
INSTANTIATE_TEST_SUITE_P(AlsaEventCodec, ChannelRoundTrip,
                         ::testing::Values("80 40 10", "9F 40 7F", "A3 40 20", "B2 07 64", "C5 09", "D6 33",
                                           "E7 00 40"));

TEST(AlsaEventCodec, SeveralChannelMessagesInOnePacket) {
    AlsaEventCodec codec;
    // Two complete control changes, B0 63 01 and B0 62 02, so one event for each.
    const QByteArray packet = hexBytes("B0 63 01 B0 62 02");
    std::vector<snd_seq_event_t> events;
    ASSERT_TRUE(codec.encode(raw(packet), static_cast<std::size_t>(packet.size()), events));
    EXPECT_EQ(events.size(), 2u);
}

TEST(AlsaEventCodec, SystemExclusiveDataTravelsChunkByChunk) {
    AlsaEventCodec codec;
    // Only the first chunk starts with F0. The other two begin with plain data bytes, and the
    // codec must still make system exclusive events of them.
    for (const char* chunk : {"F0 7D 10 5A 27 7F F7", "01 02 03", "04 F7"}) {
        const QByteArray bytes = hexBytes(chunk);
        std::vector<snd_seq_event_t> events;
        ASSERT_TRUE(codec.encode(raw(bytes), static_cast<std::size_t>(bytes.size()), events));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, SND_SEQ_EVENT_SYSEX);
        EXPECT_EQ(events[0].data.ext.len, static_cast<unsigned>(bytes.size()));
        // The event record is packed: its pointer is read into a variable, never referenced in place.
        const void* data = events[0].data.ext.ptr;
        // The same address means that nothing was copied: the packet's bytes must stay alive and
        // unchanged for as long as the event is used.
        EXPECT_EQ(data, bytes.constData());
        std::size_t length = 0;
        EXPECT_EQ(codec.decode(events[0], length), raw(bytes));
        EXPECT_EQ(length, static_cast<std::size_t>(bytes.size()));
    }
}

TEST(AlsaEventCodec, PacketsOfAtMost4096Bytes) {
    AlsaEventCodec codec;
    QByteArray full(static_cast<int>(kMaxMidiPacket), '\x01');
    full[0] = '\xF0';
    std::vector<snd_seq_event_t> events;
    EXPECT_TRUE(codec.encode(raw(full), kMaxMidiPacket, events));
    // One byte over the limit is refused, even though F7 now completes the message.
    full.append('\xF7');
    EXPECT_FALSE(codec.encode(raw(full), kMaxMidiPacket + 1, events));
    EXPECT_FALSE(codec.encode(raw(full), 0, events));
    EXPECT_FALSE(codec.encode(nullptr, 3, events));
}

TEST(AlsaEventCodec, EventsWithoutMidiBytesDecodeToNothing) {
    AlsaEventCodec codec;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    ev.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    // Starting at 7 shows that decode() itself sets the length to 0.
    std::size_t length = 7;
    EXPECT_EQ(codec.decode(ev, length), nullptr);
    EXPECT_EQ(length, 0u);
}

} // namespace
