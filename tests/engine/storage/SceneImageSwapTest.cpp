/*
 * Tests the swap of head amp settings and input and output patches inside a raw scene image, and
 * the SwapParams routine that exchanges runs of bits or bytes. The image tests start from the
 * current scene of a fresh factory memory, set single bytes at fixed positions, call
 * mem_SwapHAParamsAndIOPatch and look at both partners. A successful call also leaves a checksum
 * that fits the new contents, while a refused one returns -1 and changes nothing.
 */
#include "SceneImageSwap.h"
#include "CLibraryBase.h"
#include "FactoryMemory.h"
#include "MemChecksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class SceneImageSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLibraryBase* scenes = factory->memory().GetLibrary(0);
        image.resize(scenes->GetDataSize());
        ASSERT_EQ(scenes->GetCurrentData(0, 0, image.data(), uint32_t(image.size()), false), 0);
        // The image may be larger than the swap needs and is then cut to the exact size; a smaller
        // one stops the setup, as resizing would pad it with zeros.
        ASSERT_GE(image.size(), kSwapSceneImageSize);
        image.resize(kSwapSceneImageSize);
    }
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    std::vector<uint8_t> image;
    uint8_t& At(uint32_t position) { return image[position]; }
};

TEST_F(SceneImageSwapTest, InputPatchesTradeBetweenADAndSlots) {
    // Sources that trade are 56 apart: 5 becomes 61, 61 becomes 5, and 104 becomes 48. The values
    // 52 and 110 stay as they are while the two-slot flag is false.
    At(13697 + 0) = 5;
    At(13697 + 1) = 61;
    At(13697 + 2) = 52;
    At(13863 + 1) = 104;
    At(13697 + 3) = 110;
    ASSERT_EQ(mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), false), 0);
    EXPECT_EQ(At(13697 + 0), 61);
    EXPECT_EQ(At(13697 + 1), 5);
    EXPECT_EQ(At(13697 + 2), 52);
    EXPECT_EQ(At(13863 + 1), 48);
    EXPECT_EQ(At(13697 + 3), 110);
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), kSwapSceneImageSize));
}

TEST_F(SceneImageSwapTest, HeadAmpsAndOutputsTradePlaces) {
    At(660 + 13) = 40; // gain of input 14: unit 1, converter channel 5
    // Six bytes per converter channel, one for each unit: channel 5 starts at 14738 + 30, and unit
    // 1 is its second byte. Input 14 has index 13 = 8 + 5, which gives unit 1, channel 5.
    At(14738 + 6 * 5 + 1) = 9;
    // Phantom power is one bit per input: index 13 is bit 5 of byte 654. On the other side there
    // is a byte per channel with a bit per unit, so it arrives as bit 1 of byte 14842 + 5.
    At(653 + 13 / 8) |= 1 << (13 % 8); // its phantom power
    At(14372 + 2) = 17;                // omni out 3
    // The slot ports lie three bytes apart, so port 3 of the first slot is at 14404 + 6.
    At(14404 + 3 * 2) = 4;             // slot 1 port 3
    At(14372 + 20) = 33;               // omni out 21 stays without the two-slot flag
    ASSERT_EQ(mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), false), 0);
    EXPECT_EQ(At(660 + 13), 9);
    EXPECT_EQ(At(14738 + 6 * 5 + 1), 40);
    EXPECT_EQ(At(653 + 1) & (1 << 5), 0);
    EXPECT_NE(At(14842 + 5) & (1 << 1), 0);
    EXPECT_EQ(At(14372 + 2), 4);
    EXPECT_EQ(At(14404 + 3 * 2), 17);
    EXPECT_EQ(At(14372 + 20), 33);
}

TEST_F(SceneImageSwapTest, OwnInverseWithTwoSlots) {
    // The filling starts behind the version bytes at 16 and 17, which must keep their values for
    // the swap to accept the image.
    for (uint32_t i = 600; i < 14852; ++i)
        image[i] = uint8_t(i * 7 + 3);
    // The swap stores a checksum of its own, so the starting image needs a fitting one too, or the
    // final comparison would fail on those bytes alone.
    mem_StoreCheckSumLong(image.data(), kSwapSceneImageSize);
    const std::vector<uint8_t> before = image;
    ASSERT_EQ(mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), true), 0);
    // Without this check, a swap that did nothing would pass as its own inverse.
    EXPECT_NE(image, before);
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), kSwapSceneImageSize));
    ASSERT_EQ(mem_SwapHAParamsAndIOPatch(image.data(), uint32_t(image.size()), true), 0);
    EXPECT_EQ(image, before);
}

TEST_F(SceneImageSwapTest, RefusedWithoutChange) {
    struct Case {
        uint8_t versionHigh, versionLow;
        uint32_t length;
    };
    // Three versions are refused at full length. The last case pairs 0.4 with a length one byte
    // short, so there the length is what is being tested.
    for (const Case& c : {Case{0, 3, kSwapSceneImageSize}, Case{0, 0, kSwapSceneImageSize},
                          Case{1, 4, kSwapSceneImageSize}, Case{0, 4, kSwapSceneImageSize - 1}}) {
        At(16) = c.versionHigh;
        At(17) = c.versionLow;
        // The copy is taken after the version bytes are set, so the comparison covers just what
        // the call does.
        const std::vector<uint8_t> before = image;
        EXPECT_EQ(mem_SwapHAParamsAndIOPatch(image.data(), c.length, false), -1);
        EXPECT_EQ(image, before);
    }
    EXPECT_EQ(mem_SwapHAParamsAndIOPatch(nullptr, kSwapSceneImageSize, false), -1);
}

TEST(SwapStrategyTest, RunsOfBitsAndBytes) {
    uint8_t a[4] = {0x0f, 0x00, 0x12, 0x34};
    uint8_t b[4] = {0xff, 0xff, 0x56, 0x78};
    // Bits count from the lowest of each byte. Bits 2 to 5 of 0x0f are 1, 1, 0, 0 and trade with
    // four ones, giving 0x3f; the low half of b[1] becomes 0x3, giving 0xf3.
    EXPECT_EQ(SwapParams(0, a, b, 4, 2, 8), 0); // bits 2..5 of a with bits 8..11 of b
    EXPECT_EQ(a[0], 0x3f);
    EXPECT_EQ(b[1], 0xf3);
    EXPECT_EQ(SwapParams(1, a, b, 2, 2, 2), 0);
    EXPECT_EQ(a[2], 0x56);
    EXPECT_EQ(b[3], 0x34);
    // An unknown strategy and a null buffer both yield -1, while swapping a run with itself is
    // allowed.
    EXPECT_EQ(SwapParams(2, a, b, 1, 0, 0), -1);
    EXPECT_EQ(SwapParams(1, nullptr, b, 1, 0, 0), -1);
    EXPECT_EQ(SwapParams(0, a, a, 3, 1, 1), 0);
}

// Runs past the stack scratch and runs that overlap in one buffer give what they always gave: the
// first run kept aside, the second copied over it (bytes as a whole, bits one by one from the live
// buffer), then the kept run written over the second.
TEST(SwapStrategyTest, LongAndOverlappingRunsMatchACopyThrough) {
    struct Case {
        uint32_t strategy, count, positionP, positionQ;
        bool sameBuffer;
    };
    // The cases with one buffer come in both directions, with the second run starting inside the
    // first and the other way round. The longest runs still end within the 400 bytes.
    const Case cases[] = {
        {1, 300, 0, 10, false}, {1, 64, 3, 1, false},  {1, 40, 0, 20, true}, {1, 40, 20, 0, true},
        {0, 700, 5, 3, false},  {0, 512, 0, 9, false}, {0, 30, 0, 11, true}, {0, 30, 11, 0, true},
    };
    auto bit = [](const std::vector<uint8_t>& v, uint32_t n) { return (v[n / 8] >> (n % 8)) & 1; };
    auto setBit = [](std::vector<uint8_t>& v, uint32_t n, int on) {
        v[n / 8] = uint8_t((v[n / 8] & ~(1u << (n % 8))) | (uint32_t(on) << (n % 8)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strategy << " " << c.count << " " << c.positionP << " "
                                        << c.positionQ << " " << c.sameBuffer);
        std::vector<uint8_t> p(400), q(400);
        for (std::size_t i = 0; i < p.size(); ++i) {
            p[i] = uint8_t(i * 37 + 1);
            q[i] = uint8_t(i * 11 + 200);
        }
        std::vector<uint8_t>& second = c.sameBuffer ? p : q;
        std::vector<uint8_t> wantP = p, wantQ = q;
        // The expected second buffer must alias the first whenever the real one does, otherwise
        // the overlap would not be reproduced.
        std::vector<uint8_t>& wantSecond = c.sameBuffer ? wantP : wantQ;
        if (c.strategy == 1) {
            const std::vector<uint8_t> copy(p.begin() + c.positionP, p.begin() + c.positionP + c.count);
            // The source is copied because the runs may overlap. With 40 bytes at 0 and 20, bytes
            // 0 to 19 end up with the old 20 to 39, bytes 20 to 59 with the old 0 to 39, and the
            // old 40 to 59 are lost.
            const std::vector<uint8_t> from = second;
            std::copy_n(from.begin() + c.positionQ, c.count, wantP.begin() + c.positionP);
            std::copy(copy.begin(), copy.end(), wantSecond.begin() + c.positionQ);
        } else {
            const std::vector<uint8_t> first = p;
            // Reading from the live buffer matters when the runs overlap. With P at 11 and Q at 0,
            // bit 30 takes bit 19, which already holds the old bit 8, so a snapshot would give
            // another result.
            for (uint32_t i = 0; i < c.count; ++i)
                setBit(wantP, c.positionP + i, bit(wantSecond, c.positionQ + i));
            for (uint32_t i = 0; i < c.count; ++i)
                setBit(wantSecond, c.positionQ + i, bit(first, c.positionP + i));
        }
        EXPECT_EQ(SwapParams(c.strategy, p.data(), second.data(), c.count, c.positionP, c.positionQ), 0);
        EXPECT_EQ(p, wantP);
        // When both runs lie in p, this shows that q was not touched.
        EXPECT_EQ(q, wantQ);
    }
}

} // namespace
