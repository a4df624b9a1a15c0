/*
 * Pins the 32-bit and 16-bit image checksums to known values: the NOT of the wrapping sum of the
 * big-endian words, where the last word is the slot for the checksum and is not summed.
 */
#include "MemChecksum.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChecksumTest, LongSumIgnoresTheLastWordAndStoresBigEndian) {
    uint8_t image[8] = {0, 0, 0, 1, 0xde, 0xad, 0xbe, 0xef};
    EXPECT_EQ(mem_CalcCheckSumLong(image, 8), 0xfffffffeu);
    mem_StoreCheckSumLong(image, 8);
    EXPECT_EQ((std::vector<uint8_t>(image + 4, image + 8)), (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xfe}));
    EXPECT_TRUE(mem_CheckCheckSumLong(image, 8));
    // A sum of 2 needs 0xfffffffd, but 0xfffffffe is stored.
    image[3] = 2;
    EXPECT_FALSE(mem_CheckCheckSumLong(image, 8));
}

// Length 4 holds just the checksum word, and 5 to 7 round down to it, so the sum is 0 and its NOT
// is all ones.
TEST(ChecksumTest, LongSumOfNoWordsIsAllOnes) {
    const uint8_t image[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (uint32_t length = 4; length < 8; ++length)
        EXPECT_EQ(mem_CalcCheckSumLong(image, length), 0xffffffffu) << length;
}

TEST(ChecksumTest, LongSumWrapsAndRoundsTheLengthDown) {
    std::vector<uint8_t> image(4 * 9 + 3, 0xff); // eight 0xffffffff words, the checksum word, 3 spare bytes
    // Eight times -1 is -8 modulo 2^32; its NOT is 7.
    EXPECT_EQ(mem_CalcCheckSumLong(image.data(), static_cast<uint32_t>(image.size())), 7u);
}

TEST(ChecksumTest, ShortSumIsTheSixteenBitTwin) {
    const uint8_t image[6] = {0x00, 0x01, 0x00, 0x02, 0xaa, 0xbb};
    EXPECT_EQ(mem_CalcCheckSum(image, 6), static_cast<uint16_t>(~3u));
    EXPECT_EQ(mem_CalcCheckSum(image, 7), static_cast<uint16_t>(~3u));
    EXPECT_EQ(mem_CalcCheckSum(image, 2), 0xffffu);
    EXPECT_EQ(mem_CalcCheckSum(image, 3), 0xffffu);
}

} // namespace
