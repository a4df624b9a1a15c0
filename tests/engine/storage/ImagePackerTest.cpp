/*
 * Builds image plans from small hand-made descriptor tables and checks where each value lands. A
 * plan goes through the layout rows in order, gives each parameter its offset and size, and then
 * answers questions about parts, row windows and single values. The first three numbers of a row
 * are the channel count, the element, and the last parameter, counted from 0.
 */
#include "ImagePacker.h"
#include "MemResult.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ParamDesc Param(uint8_t kind) {
    return ParamDesc{0, 1, 0, kind, 0, 0, 0, 0, 0, 0, 3};
}

// Descriptor rows of a few elements: element e has the given channels and parameter rows.
struct MiniTables {
    // Word 0 counts the elements and their records follow without gaps, three words and then one
    // per parameter, so element 0 with seven parameters takes 10 words.
    std::vector<uint32_t> words{0};
    // Elements name their parameters by index into this list, so its order must stay: 0 bit, 1
    // word, 2 long, 3 byte.
    std::vector<ParamDesc> params{Param(kKindBit), Param(kKindWord), Param(kKindLong), Param(kKindByte)};
    void Add(uint32_t channels, std::vector<uint32_t> paramRows) {
        ++words[0];
        words.push_back(0x50000000u | 0x63e);
        words.push_back(channels);
        words.push_back(static_cast<uint32_t>(paramRows.size()) | (1u << 16));
        for (uint32_t r : paramRows)
            words.push_back(r);
    }
};

constexpr uint16_t kAll =
    kLayoutFlagDeliver | kLayoutFlagAlwaysCurrent | (kLayoutModeAll << kLayoutModeShift);
constexpr uint16_t kSplit =
    kLayoutFlagDeliver | kLayoutFlagAlwaysCurrent | (kLayoutModeSplit << kLayoutModeShift);
constexpr uint16_t kPart =
    kLayoutFlagDeliver | kLayoutFlagAlwaysCurrent | (kLayoutModePart << kLayoutModeShift);

class ImagePackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Add(4, {3, 3, 3, 3, 3, 3, 3}); // element 0: seven byte parameters
        t.Add(10, {0, 1});               // element 1: bits then 16-bit
        t.Add(9, {0, 2});                // element 2: bits then 32-bit
        t.Add(3, {0, 0});                // element 3: two bit parameters
        t.Add(48, {1});                  // element 4: 48 channels of 16-bit
    }
    MiniTables t;
};

TEST_F(ImagePackerTest, BitsCloseTheirByteBeforeWiderValuesWhichAlignFromTheImageStart) {
    TImageShapes shapes(t.words.data(), t.params.data());
    // A 28-byte stand-in header: seven one-byte parameters of four channels.
    const LayoutRow rows[] = {{4, 0, 6, 0, kAll, 0}, {10, 1, 1, 0, kAll, 0}};
    Layout layout{2, rows};
    // Seven parameters of four bytes end at 28. Ten bits take 2 bytes, 30 is already even, and ten
    // 16-bit values bring the image to 50.
    TImagePlan plan;
    ASSERT_TRUE(plan.Build(shapes, &layout, 1, false));
    EXPECT_EQ(plan.Params()[7].offset, 28u);
    EXPECT_EQ(plan.Params()[7].bytes, 2u);
    EXPECT_EQ(plan.Params()[8].offset, 30u);
    EXPECT_EQ(plan.DataSize(), 50u);

    const LayoutRow rows9[] = {{4, 0, 6, 0, kAll, 0}, {9, 2, 1, 0, kAll, 0}};
    Layout layout9{2, rows9};
    ASSERT_TRUE(plan.Build(shapes, &layout9, 1, false));
    EXPECT_EQ(plan.Params()[7].offset, 28u);
    EXPECT_EQ(plan.Params()[8].offset, 32u); // bytes 30 and 31 pad
}

TEST_F(ImagePackerTest, UnknownElementsParametersAndKindsCannotBePacked) {
    TImageShapes shapes(t.words.data(), t.params.data());
    const LayoutRow beyond[] = {{1, 9, 0, 0, kAll, 0}};
    const LayoutRow param[] = {{1, 1, 2, 0, kAll, 0}};
    Layout a{1, beyond}, b{1, param};
    TImagePlan plan;
    EXPECT_FALSE(plan.Build(shapes, &a, 1, false));
    EXPECT_FALSE(plan.Build(shapes, &b, 1, false));
    EXPECT_FALSE(plan.Build(shapes, nullptr, 1, false));
    t.params[3].kind = 3;
    TImageShapes odd(t.words.data(), t.params.data());
    const LayoutRow bytes[] = {{4, 0, 0, 0, kAll, 0}};
    Layout c{1, bytes};
    EXPECT_FALSE(plan.Build(odd, &c, 1, false));
}

TEST_F(ImagePackerTest, ConsecutiveBitParametersNeverShareAByte) {
    TImageShapes shapes(t.words.data(), t.params.data());
    // Three bits would leave room for three more in the byte, yet the second parameter starts a
    // new one.
    const LayoutRow rows[] = {{3, 3, 1, 0, kAll, 0}};
    Layout layout{1, rows};
    TImagePlan plan;
    ASSERT_TRUE(plan.Build(shapes, &layout, 1, false));
    EXPECT_EQ(plan.Params()[0].offset, 0u);
    EXPECT_EQ(plan.Params()[1].offset, 1u);
    EXPECT_EQ(plan.DataSize(), 2u);
}

TEST_F(ImagePackerTest, SplitRowsHoldOnePartUnlessAllPartsAreAsked) {
    TImageShapes shapes(t.words.data(), t.params.data());
    const LayoutRow rows[] = {{48, 4, 0, 0, kSplit, 0}};
    Layout layout{1, rows};
    TImagePlan one, all;
    ASSERT_TRUE(one.Build(shapes, &layout, 4, false));
    ASSERT_TRUE(all.Build(shapes, &layout, 4, true));
    // 48 channels in four parts are 12 per part, 24 bytes at 16 bits each; all parts together take
    // 96. Part 2 starts at channel 24.
    EXPECT_EQ(one.DataSize(), 24u);
    EXPECT_EQ(all.DataSize(), 96u);
    TRowWindow w;
    ASSERT_EQ(one.Window(one.Rows()[0], 2, 0, &w), kMemOk);
    EXPECT_EQ(w.first, 24u);
    EXPECT_EQ(w.count, 12u);
    EXPECT_EQ(one.Window(one.Rows()[0], 4, 0, &w), kMemOutOfRange);
    EXPECT_EQ(one.CheckPart(kAllParts, 0), kMemOutOfRange);
    ASSERT_EQ(all.Window(all.Rows()[0], kAllParts, 0, &w), kMemOk);
    EXPECT_EQ(w.count, 48u);
}

TEST_F(ImagePackerTest, APartBeyondTheElementsChannelsIsRefused) {
    TImageShapes shapes(t.words.data(), t.params.data());
    const LayoutRow rows[] = {{1, 1, 1, 0, kPart, 0}};
    Layout layout{1, rows};
    TImagePlan plan;
    ASSERT_TRUE(plan.Build(shapes, &layout, 1, false));
    // In part mode the part number picks the channel, and element 1 has channels 0 to 9.
    EXPECT_EQ(plan.CheckPart(9, 0), kMemOk);
    EXPECT_EQ(plan.CheckPart(10, 0), kMemOutOfRange);
    EXPECT_EQ(plan.CheckPart(kAllParts, 0), kMemOk); // no part: channel 0
}

TEST_F(ImagePackerTest, LocateFindsEveryValueOfARow) {
    TImageShapes shapes(t.words.data(), t.params.data());
    const LayoutRow rows[] = {{10, 1, 1, 0, kAll, 0}};
    Layout layout{1, rows};
    TImagePlan plan;
    ASSERT_TRUE(plan.Build(shapes, &layout, 1, false));
    uint32_t offset = 0, bit = 0, count = 0;
    // Channel 9 of the bits is byte 9 / 8 = 1, bit 9 % 8 = 1.
    ASSERT_EQ(plan.Locate(1, 0, 9, &offset, &bit, &count), kMemOk);
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(bit, 1u);
    EXPECT_EQ(count, 10u);
    // The bits fill bytes 0 and 1, so channel 3 of the 16-bit values is at 2 + 3 * 2 = 8.
    ASSERT_EQ(plan.Locate(1, 1, 3, &offset, &bit, &count), kMemOk);
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(plan.Locate(1, 1, 10, &offset, &bit, &count), kMemOutOfRange);
    // A refused lookup sets the offset to 0 and does not leave the earlier 8 in it.
    EXPECT_EQ(offset, 0u);
}

} // namespace
