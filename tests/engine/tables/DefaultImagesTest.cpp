// The compiled-in factory and preset images: one per layout user, packed like every other image of
// that layout, each with the header the block or library gives it and a valid checksum; and the values
// the console reads out of them.
#include "DefaultImages.h"
#include "EffectTable.h"
#include "ImagePacker.h"
#include "MemIds.h"
#include "MemTableTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the value byte by byte, so the result is the same whatever the host's byte order. Each
// byte is widened to uint32_t before its shift, since a byte of 0x80 or more shifted by 24 would
// overflow a plain int.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t Be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

// Every user of a factory image: a library variant (with its presets) or a stored block.
struct ImageUser {
    const CollectionDesc* row;
    // How many images are expected back to back under the index: readOnlyMax + 1 for a library, 1
    // for a block.
    uint32_t presets;
    uint32_t variant;
    bool block;
};

// Libraries come first, then blocks. A factoryImage of 0 means the row has no image and is
// skipped, so several rows may repeat an index but 0 is not listed. The effect library, with a
// readOnlyMax of 57, is listed with 58 presets.
std::vector<ImageUser> Users() {
    std::vector<ImageUser> users;
    for (uint32_t l = 0; l < gLibraryDesc.count; ++l) {
        const LibraryDesc& lib = gLibraryDesc.libraries[l];
        for (uint32_t v = 0; v < lib.numVariant; ++v)
            if (lib.variants[v].factoryImage)
                users.push_back({&lib.variants[v], uint32_t(lib.readOnlyMax) + 1, v, false});
    }
    for (uint32_t b = 0; b < gCollectionDesc.count; ++b)
        if (gCollectionDesc.rows[b].factoryImage)
            users.push_back({&gCollectionDesc.rows[b], 1, 0, true});
    return users;
}

// currentVersion is used directly as an index into the version entries, so it must be below the
// table's count; nothing here checks that.
const Layout* CurrentLayout(const CollectionDesc& row) {
    const VerTable* vt = gVersionTable[row.verTable];
    return vt->entries[row.currentVersion].layout;
}

// Images shared by a library and a stored block carry the block's header (variant 0).
bool SharedWithBlock(uint16_t index) {
    // Call this with a non-zero index only: blocks without an image hold 0 and would all match it.
    for (uint32_t b = 0; b < gCollectionDesc.count; ++b)
        if (gCollectionDesc.rows[b].factoryImage == index)
            return true;
    return false;
}

// Counts the rows that name the image, not its presets. Image 9 serves the three output EQ
// variants and gives 3.
uint32_t Uses(uint16_t index) {
    uint32_t n = 0;
    for (const ImageUser& u : Users())
        n += u.row->factoryImage == index;
    return n;
}

const TImageShapes& Shapes() {
    // Built on the first call and then shared, so the descriptor words are walked once for the
    // whole run.
    static const TImageShapes shapes(gElementDesc, gParamDesc);
    return shapes;
}

TEST(DefaultImages, EveryUsedImageHasTheSizeOfItsUsersLayout) {
    // Indexes 1 to 23 are handed out by the descriptor rows and 0 stands for none, which makes 24
    // slots.
    ASSERT_EQ(gDefaultTableCount, 24u);
    for (const ImageUser& u : Users()) {
        const uint16_t index = u.row->factoryImage;
        // A fatal check, because the index subscripts the size and preset arrays below.
        ASSERT_LT(index, gDefaultTableCount);
        TImagePlan plan;
        ASSERT_TRUE(plan.Build(Shapes(), CurrentLayout(*u.row), u.row->parts, u.row->parts > 1));
        EXPECT_EQ(gDefaultImageDataSize[index], plan.DataSize()) << "image " << index;
        if (!u.block) {
            EXPECT_EQ(gDefaultImagePresets[index], u.presets) << "image " << index;
        }
    }
}

TEST(DefaultImages, EveryImageCarriesItsHeaderAndAValidChecksum) {
    for (const ImageUser& u : Users()) {
        const uint16_t index = u.row->factoryImage;
        const uint32_t size = gDefaultImageDataSize[index];
        for (uint32_t k = 0; k < gDefaultImagePresets[index]; ++k) {
            // Presets lie end to end with the image size as stride; the product is taken in
            // size_t.
            const uint8_t* image = gDefaultTable[index] + std::size_t(size) * k;
            SCOPED_TRACE("image " + std::to_string(index) + " preset " + std::to_string(k));
            uint32_t sum = 0;
            // The bound leaves out the last word, which is the checksum itself. A 44-byte image
            // sums the words at 0 to 36 and compares the one at 40. The sum wraps at 32 bits, and
            // because the complement is stored, all words together add up to 0xFFFFFFFF.
            for (uint32_t i = 0; i + 4 < size; i += 4)
                sum += Be32(image + i);
            EXPECT_EQ(Be32(image + size - 4), ~sum);
            EXPECT_EQ(Be16(image + 16), u.row->currentVersion);
            EXPECT_EQ(image[18], 0u);
            // One image can carry only one variant number, so byte 19 is compared only when a
            // single library variant owns the image. Image 10, for instance, serves five dynamics
            // variants.
            if (!u.block && !SharedWithBlock(index) && Uses(index) == 1) {
                EXPECT_EQ(image[19], u.variant);
            }
            EXPECT_EQ(Be32(image + 20), 0u);
            // The header fills bytes 0 to 27, so this offset points at the first byte after it.
            EXPECT_EQ(Be32(image + 24), 28u);
        }
    }
}

std::string Text(const uint8_t* p, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

TEST(DefaultImages, TitlesReadInitialDataExceptNamedPresets) {
    EXPECT_EQ(Text(gDefaultTable[1], 16), "Initial Data    ");
    EXPECT_EQ(Text(gDefaultTable[18], 16), "Initial Data    ");
    // Entry n starts at n times the image size. With the 164 bytes of the effect layout, entry 57,
    // the last of the 58, starts at 9348.
    const uint32_t effectSize = gDefaultImageDataSize[13];
    EXPECT_EQ(Text(gDefaultTable[13] + effectSize * 1, 16), "REVERB HALL     ");
    EXPECT_EQ(Text(gDefaultTable[13] + effectSize * 57, 16), "DUAL PHASER     ");
}

TEST(DefaultImages, PatchLibrariesHoldTheChannelNamesAtTheirFixedOffsets) {
    // Short names take four bytes per channel without a terminator, so channel 10, at index 9, is
    // read at 196 + 36 = 232.
    const uint8_t* in = gDefaultTable[2];
    EXPECT_EQ(Text(in + 196, 4), "ch 1");
    EXPECT_EQ(Text(in + 196 + 4 * 9, 4), "ch10");
    EXPECT_EQ(Text(in + 196 + 4 * 47, 4), "ch48");
    EXPECT_EQ(Text(in + 196 + 4 * 48, 4), "Rt1L");
    EXPECT_EQ(Text(in + 196 + 4 * 55, 4), "Rt4R");
    // The straight factory patch: input channel n from input port n.
    EXPECT_EQ(in[28], 1u);
    // Index 55 is channel 56 and holds 56, so port numbers in the patch start at 1.
    EXPECT_EQ(in[28 + 55], 56u);
    const uint8_t* out = gDefaultTable[3];
    EXPECT_EQ(Text(out + 128, 4), "MX 1");
    EXPECT_EQ(Text(out + 128 + 4 * 11, 4), "MX12");
    EXPECT_EQ(Text(out + 128 + 4 * 12, 4), "Fx 1");
    EXPECT_EQ(Text(out + 256, 4), "MT 1");
    EXPECT_EQ(Text(out + 256 + 4 * 7, 4), "MT 8");
    EXPECT_EQ(Text(out + 320, 4), "ST L");
    EXPECT_EQ(Text(out + 328, 4), "MONO");
}

// Reads one value of a preset of a library image through the packing of its layout.
int32_t PresetValue(uint16_t index, const CollectionDesc& row, uint32_t preset, uint32_t element,
                    uint32_t param) {
    TImagePlan plan;
    // INT32_MIN marks a failed plan or lookup. It equals none of the expected types, so a failure
    // shows up as a mismatch in the caller.
    if (!plan.Build(Shapes(), CurrentLayout(row), row.parts, false))
        return INT32_MIN;
    uint32_t offset = 0, bit = 0, count = 0;
    // Locate returns 0 on success; the offset and bit are used only then.
    if (plan.Locate(element, param, 0, &offset, &bit, &count) != 0)
        return INT32_MIN;
    const uint8_t* image = gDefaultTable[index] + std::size_t(plan.DataSize()) * preset;
    return ReadImageValue(image, Shapes().Kind(element, param), offset, bit);
}

TEST(DefaultImages, EffectPresetsCarryTheTypeThatLooksThemUp) {
    const CollectionDesc& row = gLibraryDesc.libraries[library::kEffect].variants[0];
    struct Case {
        uint32_t entry;
        int32_t type;
    };
    // The entry number and the type run together only at the start: entry 7 holds type 6, but
    // entry 44 holds type 49.
    const Case cases[] = {{1, 0},   {7, 6},   {43, 42}, {44, 49}, {45, 61}, {46, 58},
                          {48, 60}, {49, 52}, {54, 57}, {55, 65}, {57, 67}};
    for (const Case& c : cases) {
        EXPECT_EQ(PresetValue(row.factoryImage, row, c.entry, elem::kEffect, param::kEffect::kEffectType),
                  c.type)
            << "entry " << c.entry;
        for (uint32_t w = 0; w < kEffectTableWords; ++w) {
            const int32_t v =
                PresetValue(row.factoryImage, row, c.entry, elem::kEffect, param::kEffect::kEffectParam1 + w);
            // The cast turns a negative value into a huge one, so a single comparison covers both
            // ends of the range. A word the type does not use has a maximum of 0 and must
            // therefore be 0.
            EXPECT_LE(uint32_t(v), gEffectParamMaximum[c.type][w]) << "entry " << c.entry << " word " << w;
        }
    }
}

TEST(DefaultImages, DynamicsPresetsCarryTheTypeThatLooksThemUp) {
    const CollectionDesc& row = gLibraryDesc.libraries[library::kDynamics].variants[0];
    // The subscript is the type and the value is the library entry: type 6 is found in entry 5,
    // not entry 10 or 7.
    const uint32_t entryOfType[] = {1, 2, 6, 7, 8, 9, 5};
    for (int32_t type = 0; type < 7; ++type)
        EXPECT_EQ(PresetValue(row.factoryImage, row, entryOfType[type], elem::kInputDynamics1,
                              param::kInputDynamics1::kDynaType),
                  type);
    EXPECT_EQ(gDefaultImagePresets[row.factoryImage], 42u);
}

TEST(EffectTable, HoldsTheConsoleRowsAndZeroForUnusedWords) {
    const uint32_t hall[] = {5000, 83, 9, 23, 10, 100, 104, 101, 1000, 100, 61, 120, 215, 159};
    const uint32_t monoDelay[] = {27300, 198, 9, 104, 101, 1, 14};
    ASSERT_EQ(kEffectTableTypes, 68u);
    for (uint32_t w = 0; w < kEffectTableWords; ++w) {
        // The bound on w keeps the read inside the shorter expected list; words past its end must
        // be 0 in the table.
        EXPECT_EQ(gEffectParamMaximum[0][w], w < 14 ? hall[w] : 0u) << w;
        EXPECT_EQ(gEffectParamMaximum[7][w], w < 7 ? monoDelay[w] : 0u) << w;
    }
}

} // namespace
