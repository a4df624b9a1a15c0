/*
 * Pins down the stream format, the error answers and the memory handling of the codec from
 * Default_Codec_Factory. A stream consists of groups: a 16-bit control word, low byte first, then
 * up to 16 items, where a clear bit means a literal byte and a set bit a two-byte copy from
 * earlier output. Hand-written streams fix the format in each direction, and round trips then join
 * cd_pack and cd_unpack over many lengths. The fixture's pack and unpack carry most of this,
 * sizing the buffers and cutting them to the reported length.
 */
#include "KCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// One codec per test, released through its count as callers do.
class CodecTest : public ::testing::Test {
protected:
    void SetUp() override { codec = Default_Codec_Factory(nullptr); }
    // The answer 0 shows that no test has left an extra reference behind.
    void TearDown() override { EXPECT_EQ(codec->Release(), 0u); }

    // Asks the codec for the worst-case room first, then cuts the buffer to the length reported. A
    // block that is not packed therefore comes back empty, without any of the 0xEE filling.
    HRESULT pack(const Bytes& input, Bytes& packed) {
        unsigned room = 0;
        EXPECT_EQ(codec->cd_maxOutLen(static_cast<unsigned>(input.size()), room), kS_OK);
        packed.assign(room, 0xEE);
        unsigned length = 0;
        const HRESULT result =
            codec->cd_pack(input.data(), static_cast<unsigned>(input.size()), packed.data(), length);
        packed.resize(length);
        return result;
    }

    // Unpacks into exactly capacity bytes followed by guard bytes that must stay untouched.
    HRESULT unpack(const Bytes& packed, std::size_t capacity, Bytes& output) {
        Bytes buffer(capacity + 64, 0xA5);
        // Goes in as the capacity and comes out as the number of bytes written, so it has to be
        // set anew before every call.
        unsigned length = static_cast<unsigned>(capacity);
        const HRESULT result =
            codec->cd_unpack(packed.data(), static_cast<unsigned>(packed.size()), buffer.data(), length);
        for (std::size_t i = capacity; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xA5) << "written past the capacity at " << i;
        // On damage the codec reports length 0, which leaves the output empty even if some bytes
        // had been written before the fault was found.
        output.assign(buffer.begin(), buffer.begin() + length);
        return result;
    }

    KICodec* codec = nullptr;
};

TEST_F(CodecTest, IdentityReserveAndCounting) {
    unsigned value = 0;
    EXPECT_EQ(codec->cd_maxOutLen(100, value), kS_OK);
    // The reserve is a fixed 1024 bytes: 100 + 1024 = 1124.
    EXPECT_EQ(value, 1124u);
    // Adding the reserve to this length would wrap around in 32 bits and give a far too small
    // buffer size, so the call refuses and clears the result.
    EXPECT_EQ(codec->cd_maxOutLen(0xFFFFFFFFu, value), kE_INVALIDARG);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(codec->cd_info(value), kS_OK);
    EXPECT_EQ(value, 0x56656E6Eu);

    // Starts as a non-null pointer, so that the check below proves the refused query has cleared
    // it.
    void* other = &value;
    EXPECT_EQ(codec->QueryInterface(KICodec::guid, &other), static_cast<HRESULT>(0x80004005u));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(codec->QueryInterface(IID_IUnknown(), nullptr), static_cast<HRESULT>(0x80004005u));

    EXPECT_EQ(codec->AddRef(), 2u);
    EXPECT_EQ(codec->Release(), 1u);
    EXPECT_EQ(KICodec::guid,
              K_GUID(0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D));
}

TEST_F(CodecTest, BlocksThatAreNotPacked) {
    struct Case {
        const char* name;
        Bytes input;
        HRESULT result;
    };
    const Case cases[] = {
        {"empty", {}, kS_OK},
        {"one byte", {0x61}, kCodecNotPacked},
        {"two bytes", {0x61, 0x61}, kCodecNotPacked},
        {"abc", bytesOf("abc"), kCodecNotPacked},
        {"seventeen distinct", bytesOf("abcdefghijklmnopq"), kCodecNotPacked},
    };
    // Not packed is a result of its own: the caller has to keep the original bytes. Empty input is
    // different, since it succeeds with an empty stream.
    for (const Case& c : cases) {
        Bytes packed;
        EXPECT_EQ(pack(c.input, packed), c.result) << c.name;
        EXPECT_TRUE(packed.empty()) << c.name;
    }
}

TEST_F(CodecTest, NullPointersAreRefused) {
    const Bytes input(40, 0x61);
    Bytes room(2048);
    // A leftover value that the failing call must replace by 0.
    unsigned length = 77;
    EXPECT_EQ(codec->cd_pack(nullptr, 40, room.data(), length), kCodecFail);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(codec->cd_pack(input.data(), 40, nullptr, length), kCodecFail);
    // With no bytes to read, null pointers are accepted. The same holds for unpacking below.
    EXPECT_EQ(codec->cd_pack(nullptr, 0, nullptr, length), kS_OK);

    length = 100;
    EXPECT_EQ(codec->cd_unpack(nullptr, 4, room.data(), length), kCodecDamaged);
    length = 100;
    EXPECT_EQ(codec->cd_unpack(input.data(), 4, nullptr, length), kCodecDamaged);
    length = 100;
    EXPECT_EQ(codec->cd_unpack(nullptr, 0, nullptr, length), kS_OK);
    EXPECT_EQ(length, 0u);
}

// The stream of 300 equal bytes, item by item.
Bytes threeHundredStream() {
    // The first group yields 1 literal and 15 copies of 18 bytes, 271 in all, and takes 2 + 1 + 30
    // = 33 bytes. In a copy, the low four bits of the first byte give the length less 3, so 0x0F
    // means 18. Its high four bits stand above the second byte in the offset. An offset smaller
    // than the length is allowed: the copy then reads bytes it has just written.
    Bytes s = {0xFE, 0xFF, 0x61, 0x0F, 0x01}; // control: bit 0 literal, 1..15 copies; offset 1, 18 bytes
    for (int i = 0; i < 14; ++i) {
        s.push_back(0x0F); // 18 bytes ...
        s.push_back(0x12); // ... from 18 back
    }
    // The word is 0xF001: bit 0 is the copy, bits 1 to 11 are the literals, and bits 12 to 15 have
    // no item. After the copy 289 bytes are done, and the last 11 are expected as literals
    // although they would match too. The group takes 15 bytes, which makes 48 in total.
    s.push_back(0x01); // second group: one copy, eleven literals, unused bits set
    s.push_back(0xF0);
    s.push_back(0x0F);
    s.push_back(0x12);
    s.insert(s.end(), 11, 0x61);
    return s;
}

TEST_F(CodecTest, ThreeHundredEqualBytes) {
    const Bytes input(300, 0x61);
    Bytes packed;
    ASSERT_EQ(pack(input, packed), kS_OK);
    ASSERT_EQ(packed.size(), 48u);
    EXPECT_EQ(packed, threeHundredStream());

    Bytes output;
    EXPECT_EQ(unpack(packed, 300, output), kS_OK);
    EXPECT_EQ(output, input);
}

TEST_F(CodecTest, ShortStreams) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes stream;
    };
    const Case cases[] = {
        {"nineteen x", Bytes(19, 'x'), {0xFE, 0xFF, 0x78, 0x0F, 0x01}},
        // Five items in the last group: literal, copy, three literals; bits 5 to 15 stay set.
        {"last group of five",
         bytesOf(std::string(19, 'x') + "abc"),
         {0xE2, 0xFF, 0x78, 0x0F, 0x01, 'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        Bytes packed;
        ASSERT_EQ(pack(c.input, packed), kS_OK) << c.name;
        EXPECT_EQ(packed, c.stream) << c.name;
        Bytes output;
        EXPECT_EQ(unpack(packed, c.input.size(), output), kS_OK) << c.name;
        EXPECT_EQ(output, c.input) << c.name;
    }
    Bytes packed;
    ASSERT_EQ(pack(bytesOf(std::string(19, 'x') + "abc"), packed), kS_OK);
    // Puts the word together with the low byte first. The mask 0xFFE0 selects bits 5 to 15, which
    // belong to no item here.
    const unsigned control = packed[0] | (packed[1] << 8);
    EXPECT_EQ(control & 0xFFE0u, 0xFFE0u);
}

TEST_F(CodecTest, DamagedStreamsAreRefusedWithinCapacity) {
    const Bytes good = threeHundredStream();
    struct Case {
        const char* name;
        Bytes stream;
        std::size_t capacity;
    };
    // Some numbers behind the cases: the first 34 bytes of the long stream are its 33-byte first
    // group and half a control word. With room for 299, the second group's copy ends at 289 and
    // ten literals fit, but the eleventh does not. The short stream of 1 + 18 = 19 bytes fails at
    // a capacity of 18, on the copy.
    const Case cases[] = {
        {"copy before the start", {0x01, 0x00, 0x00, 0x01}, 100},
        {"copy reaching one byte too far back", {0xFD, 0xFF, 'a', 'b', 0x00, 0x03}, 100},
        {"offset zero", {0xFE, 0xFF, 'a', 0x00, 0x00}, 100},
        {"copy cut short", {0xFE, 0xFF, 0x78, 0x0F}, 100},
        {"control word cut short", Bytes(good.begin(), good.begin() + 34), 300},
        {"one byte", {0x00}, 100},
        {"output one byte past the capacity", good, 299},
        {"copy past the capacity", {0xFE, 0xFF, 0x78, 0x0F, 0x01}, 18},
        {"literal into no room", {0x00, 0x00, 'a'}, 0},
    };
    for (const Case& c : cases) {
        Bytes output;
        EXPECT_EQ(unpack(c.stream, c.capacity, output), kCodecDamaged) << c.name;
        EXPECT_TRUE(output.empty()) << c.name;
    }
}

TEST_F(CodecTest, StreamEdgesThatStillDecode) {
    struct Case {
        const char* name;
        Bytes stream;
        std::size_t capacity;
        Bytes expected;
    };
    // The input may end wherever a new item would begin, even if the control word announces more.
    // In the third case bit 1 promises a copy, but the stream stops after the literal and still
    // decodes. Only an item or control word that is itself cut in half counts as damage.
    const Case cases[] = {
        {"exact capacity", threeHundredStream(), 300, Bytes(300, 0x61)},
        {"spare capacity", threeHundredStream(), 4096, Bytes(300, 0x61)},
        {"ends inside a group", {0x02, 0x00, 'a'}, 10, {'a'}},
        {"control word with no item", {0xFE, 0xFF, 0x78, 0x0F, 0x01}, 19, Bytes(19, 'x')},
        {"a last control word alone", {0x00, 0x00}, 10, {}},
    };
    for (const Case& c : cases) {
        Bytes output;
        EXPECT_EQ(unpack(c.stream, c.capacity, output), kS_OK) << c.name;
        EXPECT_EQ(output, c.expected) << c.name;
    }

    // A copy from 4095 bytes back, the furthest the format reaches.
    Bytes input(4095 + 18);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < 4095; ++i)
        input[i] = static_cast<std::uint8_t>(random());
    // The last 18 bytes repeat the first 18, so one copy at position 4095 can produce them all.
    for (std::size_t i = 4095; i < input.size(); ++i)
        input[i] = input[i - 4095];
    Bytes stream;
    // The 4095 literals fill 255 whole groups and 15 places of the last one, which begins at 4080.
    for (std::size_t group = 0; group < 4095 / 16 + 1; ++group) {
        const std::size_t begin = group * 16;
        const std::size_t end = std::min<std::size_t>(begin + 16, 4095);
        if (begin >= 4095)
            break;
        std::uint32_t control = 0;
        // Shifting by the 15 literals leaves 0x8000: bits 0 to 14 are clear for the literals, and
        // bit 15 announces the copy. The shift binds tighter than the mask.
        if (end == 4095)
            control = 0xFFFFu << (end - begin) & 0xFFFFu; // the copy follows the last literals
        stream.push_back(static_cast<std::uint8_t>(control & 0xFF));
        stream.push_back(static_cast<std::uint8_t>(control >> 8));
        stream.insert(stream.end(), input.begin() + begin, input.begin() + end);
    }
    stream.push_back(0xFF); // offset 0xFFF, 18 bytes
    stream.push_back(0xFF);
    Bytes output;
    EXPECT_EQ(unpack(stream, input.size(), output), kS_OK);
    EXPECT_EQ(output, input);
}

enum class Kind { Random, Repetitive, Text };

// The generator is passed by reference and runs on, so two calls with the same kind and length
// still give different random or text data.
Bytes makeData(Kind kind, std::size_t length, std::mt19937& random) {
    Bytes data(length);
    switch (kind) {
    case Kind::Random:
        for (auto& b : data)
            b = static_cast<std::uint8_t>(random());
        break;
    case Kind::Repetitive:
        // A pattern of ten characters, raised by 0, 1 or 2 in turn for every stretch of 997 bytes.
        // At index 997 the pattern gives 'E' and the raise makes it 'F'. Long matches thus break
        // off from time to time.
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>("K9RX-48ES "[i % 10] + (i / 997) % 3);
        break;
    case Kind::Text: {
        static const char words[][8] = {"fader", "gate", "eq", "scene", " ", " ", "mix", "01", "\n"};
        std::size_t i = 0;
        // The length is checked within a word as well, so the last word may be cut short.
        while (i < length) {
            const char* word = words[random() % 9];
            for (const char* c = word; *c && i < length; ++c)
                data[i++] = static_cast<std::uint8_t>(*c);
        }
        break;
    }
    }
    return data;
}

TEST_F(CodecTest, EveryLengthRoundTrips) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (std::size_t n = 301; n <= 70000; n += 1733)
        lengths.push_back(n);
    // Lengths around the places where a format or a counter could tip over: the furthest offset is
    // 4095, 4113 is that plus the longest copy of 18, and 65536 is the limit of 16 bits.
    for (std::size_t n : {4095u, 4096u, 4097u, 4113u, 65535u, 65536u, 65537u, 70000u})
        lengths.push_back(n);

    std::mt19937 random(13);
    Bytes packed;
    Bytes output;
    for (Kind kind : {Kind::Random, Kind::Repetitive, Kind::Text}) {
        for (std::size_t length : lengths) {
            const Bytes input = makeData(kind, length, random);
            const HRESULT result = pack(input, packed);
            // A legitimate answer for data that does not shrink, as with random bytes. There is no
            // stream to unpack then, only the promise that none was written.
            if (result == kCodecNotPacked) {
                EXPECT_TRUE(packed.empty());
                continue;
            }
            ASSERT_EQ(result, kS_OK) << length;
            // Packing may use the reserve while it runs, but a successful result must not be
            // longer than its input.
            ASSERT_LE(packed.size(), input.size()) << length;
            ASSERT_EQ(unpack(packed, input.size(), output), kS_OK) << length;
            ASSERT_EQ(output, input) << "kind " << static_cast<int>(kind) << ", length " << length;
        }
    }
    // Equal data of any length above 20 bytes always packs.
    for (std::size_t length : {21u, 288u, 289u, 70000u}) {
        ASSERT_EQ(pack(Bytes(length, 0), packed), kS_OK) << length;
        ASSERT_EQ(unpack(packed, length, output), kS_OK);
        EXPECT_EQ(output, Bytes(length, 0));
    }
}

TEST_F(CodecTest, PackingIsDeterministicWhateverCameBefore) {
    std::mt19937 random(5);
    const Bytes first = makeData(Kind::Text, 9000, random);
    const Bytes between = makeData(Kind::Text, 9000, random);
    Bytes once;
    Bytes again;
    ASSERT_EQ(pack(first, once), kS_OK);
    // Packs other data in between, so that anything this leaves in the working memory could
    // influence the next call. The result itself is overwritten at once.
    ASSERT_EQ(pack(between, again), kS_OK);
    ASSERT_EQ(pack(first, again), kS_OK);
    EXPECT_EQ(again, once);

    // A codec that has never packed must give the same bytes as the one already used. The extra
    // 1024 bytes are the reserve that cd_maxOutLen asks for.
    KICodec* fresh = Default_Codec_Factory(nullptr);
    Bytes room(first.size() + 1024);
    unsigned length = 0;
    ASSERT_EQ(fresh->cd_pack(first.data(), static_cast<unsigned>(first.size()), room.data(), length), kS_OK);
    room.resize(length);
    EXPECT_EQ(room, once);
    EXPECT_EQ(fresh->Release(), 0u);
}

TEST(CodecWorkingMemory, AllocatedByTheFirstPackAndKept) {
    KCodec* codec = static_cast<KCodec*>(Default_Codec_Factory(nullptr));
    EXPECT_EQ(codec->workingMemory(), nullptr);
    Bytes input(500, 'q');
    Bytes room(1524);
    unsigned length = 0;
    // An empty block is answered before any working memory is needed, so nothing is allocated yet.
    ASSERT_EQ(codec->cd_pack(input.data(), 0, room.data(), length), kS_OK);
    EXPECT_EQ(codec->workingMemory(), nullptr);
    ASSERT_EQ(codec->cd_pack(input.data(), 500, room.data(), length), kS_OK);
    const void* work = codec->workingMemory();
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(codec->cd_pack(input.data(), 500, room.data(), length), kS_OK);
    EXPECT_EQ(codec->workingMemory(), work);
    EXPECT_EQ(codec->cd_releaseBuffers(), kS_OK);
    EXPECT_EQ(codec->workingMemory(), nullptr);
    ASSERT_EQ(codec->cd_pack(input.data(), 500, room.data(), length), kS_OK);
    // Only checks that there is memory again: the allocator is free to return the same address as
    // before.
    EXPECT_NE(codec->workingMemory(), nullptr);

    // Raises the count to 2 so that the reset can be seen. Without it, the last Release would
    // answer 1 instead of 0.
    codec->AddRef();
    codec->_com_initialize(); // back to one reference and no working memory
    EXPECT_EQ(codec->workingMemory(), nullptr);
    EXPECT_EQ(codec->Release(), 0u);
}

} // namespace
