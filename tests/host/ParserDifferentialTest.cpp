// Random byte streams decoded by our parser and by the ALSA library's own MIDI byte decoder, then
// compared message by message. The two differ on purpose in a few documented ways, which the
// reference side is normalised for:
// - running status: the decoder completes data bytes that follow a message as another message of
//   the same kind; we drop them;
// - system common and real-time messages: the decoder passes them on, we do not;
// - an interrupted system-exclusive message: the decoder drops it, we close it with an F7 (the
//   reference is fed that F7 before the interrupting status byte);
// - long system-exclusive messages: the decoder hands them on in pieces of its buffer size, we
//   deliver one message (the pieces are joined); we discard messages over our limit;
// - a lone F7: the decoder ignores it and its data bytes, we open a continuation, which is left
//   out of the comparison.
#include "CapturingParser.h"
#include "ChannelMessageTypes.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace DW2Host;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Messages = std::vector<Bytes>;

constexpr std::size_t kSysExLimit = 200;   // our parser's limit here, so that streams reach it
constexpr std::size_t kDecoderBuffer = 32; // the reference hands on longer messages in pieces
constexpr std::uint32_t kSeed = 20261212;
constexpr int kStreams = 3000;

bool isStatus(std::uint8_t b) {
    return b >= 0x80;
}
bool isRealTime(std::uint8_t b) {
    return b >= 0xF8;
}

std::string hexText(const Bytes& bytes) {
    std::ostringstream out;
    out << std::hex;
    for (std::uint8_t b : bytes)
        out << (b < 0x10 ? "0" : "") << static_cast<int>(b) << ' ';
    return out.str();
}

std::string listText(const Messages& messages) {
    std::string text;
    for (const Bytes& m : messages)
        text += "  " + hexText(m) + "\n";
    return text;
}

// One piece of a generated stream. Packets may be cut before a piece that starts a message and
// inside system-exclusive pieces, never inside a channel message (which the MIDI system always
// delivers whole).
struct Piece {
    Bytes bytes;
    bool mayBeCutInside = false;
};

class StreamGenerator {
public:
    explicit StreamGenerator(std::uint32_t seed) : m_rng(seed) {}

    std::vector<Piece> stream() {
        std::vector<Piece> pieces(uniform(1, 24));
        for (Piece& piece : pieces) {
            const int choice = uniform(0, 99);
            if (choice < 30)
                piece.bytes = channelMessage();
            else if (choice < 52)
                piece = {systemExclusive(0xF0), true};
            else if (choice < 62)
                piece.bytes = {static_cast<std::uint8_t>(uniform(0xF8, 0xFF))};
            else if (choice < 74)
                piece.bytes = data(uniform(1, 3));
            else if (choice < 88)
                piece.bytes = systemCommon();
            else
                piece = {systemExclusive(0xF7), true}; // a lone F7 and what follows it
            if (chance(15))                            // real time anywhere inside a message
                piece.bytes.insert(piece.bytes.begin() + uniform(1, static_cast<int>(piece.bytes.size())),
                                   static_cast<std::uint8_t>(uniform(0xF8, 0xFF)));
        }
        return pieces;
    }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(int percent) { return uniform(0, 99) < percent; }

private:
    Bytes data(int count) {
        Bytes bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<std::uint8_t>(uniform(0, 0x7F)));
        return bytes;
    }

    // Truncated now and then: a message that lost its last bytes.
    void maybeTruncate(Bytes& bytes, int percent) {
        if (bytes.size() > 1 && chance(percent))
            bytes.resize(static_cast<std::size_t>(uniform(1, static_cast<int>(bytes.size()) - 1)));
    }

    Bytes channelMessage() {
        const auto status = static_cast<std::uint8_t>(uniform(0x80, 0xEF));
        Bytes bytes{status};
        const Bytes body = data(channelTypeForStatus(status)->dataBytes);
        bytes.insert(bytes.end(), body.begin(), body.end());
        maybeTruncate(bytes, 15);
        return bytes;
    }

    Bytes systemExclusive(std::uint8_t first) {
        int length;
        const int range = uniform(0, 99);
        if (range < 55)
            length = uniform(0, 12);
        else if (range < 75)
            length = uniform(13, static_cast<int>(kSysExLimit));
        else if (range < 90) // around the limit
            length = uniform(static_cast<int>(kSysExLimit) - 5, static_cast<int>(kSysExLimit) + 2);
        else
            length = uniform(static_cast<int>(kSysExLimit), 3 * static_cast<int>(kSysExLimit));
        Bytes bytes{first};
        const Bytes body = data(length);
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.push_back(0xF7);
        maybeTruncate(bytes, 20);
        return bytes;
    }

    Bytes systemCommon() {
        static const int kDataBytes[] = {1, 2, 1, 0, 0, 0}; // F1 to F6
        const int status = uniform(0xF1, 0xF6);
        Bytes bytes{static_cast<std::uint8_t>(status)};
        const Bytes body = data(kDataBytes[status - 0xF1]);
        bytes.insert(bytes.end(), body.begin(), body.end());
        maybeTruncate(bytes, 15);
        return bytes;
    }

    std::mt19937 m_rng;
};

// How often each normalisation applied, so that a run shows it met every difference it claims.
struct Coverage {
    int compared = 0;
    int runningStatus = 0;
    int interruptedSysEx = 0;
    int joinedPieces = 0;
    int oversize = 0;
};

struct DecoderDeleter {
    void operator()(snd_midi_event_t* d) const { snd_midi_event_free(d); }
};
using Decoder = std::unique_ptr<snd_midi_event_t, DecoderDeleter>;

Decoder newDecoder(std::size_t bufferSize) {
    snd_midi_event_t* d = nullptr;
    if (snd_midi_event_new(bufferSize, &d) < 0)
        return nullptr;
    return Decoder(d);
}

bool isChannelEvent(int type) {
    switch (type) {
    case SND_SEQ_EVENT_NOTEOFF:
    case SND_SEQ_EVENT_NOTEON:
    case SND_SEQ_EVENT_KEYPRESS:
    case SND_SEQ_EVENT_CONTROLLER:
    case SND_SEQ_EVENT_PGMCHANGE:
    case SND_SEQ_EVENT_CHANPRESS:
    case SND_SEQ_EVENT_PITCHBEND:
        return true;
    default:
        return false;
    }
}

// The reference: ALSA's byte decoder turns the stream into sequencer events, one message each,
// which its event encoder turns back into bytes; then the normalisations above.
Messages referenceMessages(const Bytes& stream, Coverage& coverage) {
    const Decoder bytesToEvents = newDecoder(kDecoderBuffer);
    const Decoder eventsToBytes = newDecoder(0);
    if (!bytesToEvents || !eventsToBytes)
        return {};
    snd_midi_event_no_status(eventsToBytes.get(), 1);

    Messages messages;
    Bytes joined;             // the pieces of a system-exclusive message so far
    bool inSysEx = false;     // the decoder is inside a system-exclusive message
    bool statusFresh = false; // a status byte came since the decoder's last message

    auto feed = [&](std::uint8_t b) {
        snd_seq_event_t event{};
        if (snd_midi_event_encode_byte(bytesToEvents.get(), b, &event) <= 0 || isRealTime(b))
            return;
        if (event.type == SND_SEQ_EVENT_SYSEX) {
            const auto* piece = static_cast<const std::uint8_t*>(event.data.ext.ptr);
            if (!joined.empty())
                ++coverage.joinedPieces;
            joined.insert(joined.end(), piece, piece + event.data.ext.len);
            if (joined.back() == 0xF7) {
                if (joined.size() <= kSysExLimit)
                    messages.push_back(joined);
                else
                    ++coverage.oversize;
                joined.clear();
                statusFresh = false;
            }
            return;
        }
        const bool fresh = statusFresh;
        statusFresh = false;
        if (!isChannelEvent(event.type))
            return; // system common
        if (!fresh) {
            ++coverage.runningStatus;
            return;
        }
        std::uint8_t bytes[8];
        const long n = snd_midi_event_decode(eventsToBytes.get(), bytes, sizeof bytes, &event);
        if (n > 0)
            messages.emplace_back(bytes, bytes + n);
    };

    for (std::uint8_t b : stream) {
        if (isStatus(b) && !isRealTime(b)) {
            if (inSysEx && b != 0xF7) {
                ++coverage.interruptedSysEx;
                feed(0xF7);
            }
            inSysEx = b == 0xF0;
            statusFresh = true;
        }
        feed(b);
    }
    return messages; // a message still open at the end is delivered by neither
}

// Our records as message bytes; continuations are left out (see above).
Messages parsedMessages(const std::vector<hosttest::RecordedEvent>& records) {
    Messages messages;
    for (const hosttest::RecordedEvent& r : records) {
        if (r.kind == kMPEventSysExContinuation)
            continue;
        Bytes m;
        if (r.kind == kMPEventSysEx) {
            m.push_back(0xF0);
            m.insert(m.end(), r.data.begin(), r.data.end());
        } else {
            const ChannelMessageType* type = channelTypeForKind(r.kind);
            if (!type)
                continue;
            m.push_back(static_cast<std::uint8_t>(type->status | r.channel));
            for (int i = 0; i < type->dataBytes; ++i)
                m.push_back(static_cast<std::uint8_t>(r.bytes[i]));
        }
        messages.push_back(m);
    }
    return messages;
}

enum class Packets { WholeStream, CutBetweenMessages };

class ParserDifferential : public ::testing::TestWithParam<Packets> {};

TEST_P(ParserDifferential, AgreesWithTheAlsaByteDecoder) {
    StreamGenerator generator(kSeed);
    Coverage coverage;
    for (int n = 0; n < kStreams; ++n) {
        const std::vector<Piece> pieces = generator.stream();
        Bytes stream;
        std::vector<Bytes> packets(1);
        for (const Piece& piece : pieces) {
            const std::uint8_t first = piece.bytes.front();
            if (GetParam() == Packets::CutBetweenMessages && isStatus(first) && !isRealTime(first) &&
                !packets.back().empty())
                packets.emplace_back();
            for (std::size_t i = 0; i < piece.bytes.size(); ++i) {
                if (GetParam() == Packets::CutBetweenMessages && piece.mayBeCutInside && i > 0 &&
                    generator.chance(5))
                    packets.emplace_back();
                packets.back().push_back(piece.bytes[i]);
                stream.push_back(piece.bytes[i]);
            }
        }

        hosttest::CapturingParser parser(kSysExLimit);
        for (const Bytes& packet : packets)
            parser.feed(packet);
        const Messages ours = parsedMessages(parser.records);
        const Messages reference = referenceMessages(stream, coverage);
        std::string packetText;
        for (const Bytes& packet : packets)
            packetText += "[" + hexText(packet) + "] ";
        ASSERT_EQ(listText(ours), listText(reference)) << "stream " << n << " in packets: " << packetText;
        coverage.compared += static_cast<int>(reference.size());
    }
    // The streams met every difference the comparison normalises.
    EXPECT_GT(coverage.compared, 4 * kStreams);
    EXPECT_GT(coverage.runningStatus, 100);
    EXPECT_GT(coverage.interruptedSysEx, 100);
    EXPECT_GT(coverage.joinedPieces, 100);
    EXPECT_GT(coverage.oversize, 100);
}

INSTANTIATE_TEST_SUITE_P(Parser, ParserDifferential,
                         ::testing::Values(Packets::WholeStream, Packets::CutBetweenMessages),
                         [](const ::testing::TestParamInfo<Packets>& info) {
                             return info.param == Packets::WholeStream ? "WholeStream" : "CutBetweenMessages";
                         });

} // namespace
