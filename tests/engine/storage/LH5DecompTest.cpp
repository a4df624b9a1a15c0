/*
 * Runs the LH5 decoder over pairs of files, a plain ".bin" and its packed ".lh5" form, read from
 * the directory that K9RX_LH5_VECTORS names. The parameterised cases require byte-exact output;
 * the others give the decoder a zero size, too little room, and cut or altered streams. Output
 * buffers are prefilled with a pattern, so a stray write shows up as a changed byte.
 */
#include "CLH5Decomp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const std::string& name) {
    // A file that cannot be opened gives an empty vector, not an error, so the caller has to check
    // for it.
    std::ifstream in(std::string(K9RX_LH5_VECTORS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LH5VectorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LH5VectorTest, DecodesExactly) {
    const std::vector<uint8_t> plain = ReadFile(std::string(GetParam()) + ".bin");
    const std::vector<uint8_t> packed = ReadFile(std::string(GetParam()) + ".lh5");
    ASSERT_FALSE(plain.empty());
    ASSERT_GE(packed.size(), 8u);
    // One guard byte after the capacity shows nothing is written past it.
    std::vector<uint8_t> out(plain.size() + 1, 0xA5);
    CLH5Decomp decoder;
    // The capacity passed is plain.size(), one less than the buffer, which keeps the guard byte
    // out of the decoder's allowance.
    EXPECT_EQ(decoder.Lh5Decomp(packed.data(), packed.size(), out.data(), plain.size()),
              static_cast<int32_t>(plain.size()));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    EXPECT_EQ(out.back(), 0xA5);
}

INSTANTIATE_TEST_SUITE_P(Vectors, LH5VectorTest,
                         ::testing::Values("single_byte", "one_symbol_run", "text", "random", "mixed",
                                           "long_matches", "many_blocks"));

TEST(LH5DecompTest, SizeZeroGivesNothing) {
    // The result 0 counts as success without output, so the one byte offered must keep its 0x5A.
    const uint8_t source[8] = {0, 0, 0, 0, 1, 2, 3, 4};
    uint8_t out = 0x5A;
    CLH5Decomp decoder;
    EXPECT_EQ(decoder.Lh5Decomp(source, sizeof source, &out, 1), 0);
    EXPECT_EQ(out, 0x5A);
}

TEST(LH5DecompTest, RefusesWhatDoesNotFit) {
    const std::vector<uint8_t> packed = ReadFile("text.lh5");
    const std::vector<uint8_t> plain = ReadFile("text.bin");
    std::vector<uint8_t> out(plain.size(), 0xA5);
    CLH5Decomp decoder;
    // A declared size above the capacity is refused before anything is written.
    EXPECT_EQ(decoder.Lh5Decomp(packed.data(), packed.size(), out.data(), plain.size() - 1),
              CLH5Decomp::kBadSize);
    EXPECT_EQ(out, std::vector<uint8_t>(plain.size(), 0xA5));
    // A source shorter than its header.
    EXPECT_EQ(decoder.Lh5Decomp(packed.data(), 7, out.data(), out.size()), CLH5Decomp::kBadSize);
}

TEST(LH5DecompTest, TruncatedOrDamagedStreamsAreRefusedWithinTheCapacity) {
    CLH5Decomp decoder;
    for (const char* name : {"text", "random", "mixed", "many_blocks"}) {
        const std::vector<uint8_t> packed = ReadFile(std::string(name) + ".lh5");
        const std::vector<uint8_t> plain = ReadFile(std::string(name) + ".bin");
        std::vector<uint8_t> out(plain.size() + 16, 0xA5);
        // Cut 8 leaves the header alone, cut 9 adds a single byte of stream, and the last cut
        // drops three bytes from the end.
        for (size_t cut : {size_t(8), size_t(9), packed.size() / 2, packed.size() - 3}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            const int32_t r = decoder.Lh5Decomp(packed.data(), cut, out.data(), plain.size());
            EXPECT_TRUE(r == CLH5Decomp::kTruncated || r == CLH5Decomp::kBadStream) << r;
            EXPECT_EQ(out[plain.size()], 0xA5);
        }
        // A code-length table that is no prefix code.
        std::vector<uint8_t> damaged = packed;
        damaged[10] ^= 0xFF;
        damaged[11] ^= 0x3C;
        const int32_t r = decoder.Lh5Decomp(damaged.data(), damaged.size(), out.data(), plain.size());
        // No exact result is required of an altered stream, only that no count above the capacity
        // comes back.
        EXPECT_LE(r, static_cast<int32_t>(plain.size()));
        EXPECT_EQ(out[plain.size()], 0xA5);
    }
}

} // namespace
