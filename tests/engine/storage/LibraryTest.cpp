/*
 * Exercises the entry libraries through CLibraryBase on one shared memory that is reset before
 * each test. Most tests take a valid image from the current data, put it into a numbered entry
 * with SetData, and read the slot back or ask whether the entry is valid. Entry validity can be
 * computed from the slot or read from a cache, and the tests keep the two apart by the last
 * argument of HasValidData. Where a test edits image bytes to reach a check other than the
 * checksum's, it first stores the checksum again.
 */
#include "MemChecksum.h"
#include "RecordingCallback.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LibraryTest : public ::testing::Test {
protected:
    // The memory is held by reference and outlives each test, so entries stored by one test would
    // otherwise still be there in the next.
    void SetUp() override { a.Reset(); }
    BareMemory& a = FirstMemory();

    // The current data of a library variant and channel as an entry image.
    std::vector<uint8_t> Current(CLibraryBase& lib, uint16_t variant, uint16_t channel) {
        // The buffer has the size of the largest variant and is cut to the requested one
        // afterwards: variant 1 of library 4 is read into 172 bytes and returned as 124.
        std::vector<uint8_t> image(lib.GetDataSize(), 0);
        EXPECT_EQ(
            lib.GetCurrentData(variant, channel, image.data(), static_cast<uint32_t>(image.size()), false),
            kMemOk);
        image.resize(lib.GetDataSize(variant));
        return image;
    }
    std::vector<uint8_t> Entry(CLibraryBase& lib, uint16_t number) {
        // Unlike Current, this returns the whole slot, including bytes behind a shorter variant,
        // so comparing two results also shows changes in that tail.
        std::vector<uint8_t> image(lib.GetDataSize(), 0);
        EXPECT_EQ(lib.GetData(number, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
        return image;
    }
};

TEST_F(LibraryTest, EntriesTakeTheirAreasWithoutOverflow) {
    CMixerMemory& m = a.memory();
    EXPECT_EQ(m.GetMemorySize(kTagLibrary), 185548u);
    // The expected size is 300 slots of 14856 bytes, the slot size of library 0 in
    // SlotsHoldTheLargestVariant.
    EXPECT_EQ(m.GetMemorySize(kTagSceneLibrary), 4456800u);
    EXPECT_EQ(m.GetMemorySize(kTagOverflowCounter), 0u);
    // Work and undo buffers of the stored blocks and libraries fit their areas.
    for (uint32_t tag : {kTagColumnPointers, kTagWork}) {
        const uint32_t used = m.GetMemorySize(tag);
        // The comparison is strict: an area filled to its last byte fails here as well.
        EXPECT_LT(used, FindMemArea(tag)->capacity) << tag;
        EXPECT_GT(used, 0u) << tag;
    }
}

struct SlotCase {
    uint32_t library;
    uint32_t slot;
    // Sizes by variant number; the length of this list is also the expected number of variants.
    std::vector<uint32_t> variants;
};

TEST_F(LibraryTest, SlotsHoldTheLargestVariant) {
    // Each slot equals the largest size in its list, for example 172 for {172, 124, 164}, so an
    // entry can change its variant without moving.
    const SlotCase cases[] = {
        {0, 14856, {14856}},       {1, 704, {704}}, {2, 376, {376}},       {3, 328, {328}},
        {4, 172, {172, 124, 164}}, {5, 64, {64}},   {6, 64, {64, 64, 64}}, {7, 44, {44, 44, 44, 44, 44}},
        {8, 160, {160, 152}},      {9, 164, {164}}, {10, 168, {168}},
    };
    for (const SlotCase& c : cases) {
        CLibraryBase& lib = a.Lib(c.library);
        EXPECT_EQ(lib.GetDataSize(), c.slot) << c.library;
        ASSERT_EQ(lib.GetNumVariant(), c.variants.size()) << c.library;
        for (uint16_t v = 0; v < c.variants.size(); ++v)
            EXPECT_EQ(lib.GetDataSize(v), c.variants[v]) << c.library << " " << v;
        // The number just past the last variant yields size 0, for example variant 3 of library 4.
        EXPECT_EQ(lib.GetDataSize(static_cast<uint16_t>(c.variants.size())), 0u);
    }
}

TEST_F(LibraryTest, AFullLibraryHasNoLeastAvailableEntry) {
    CLibraryBase& eq = a.Lib(5);
    const std::vector<uint8_t> image = Current(eq, 0, 0);
    // Entries 0 to 40 are taken by presets, so 41 is the first free one.
    EXPECT_EQ(eq.GetLeastAvailableLibIndex(), 41);
    for (uint16_t n = 41; n <= 199; ++n)
        ASSERT_EQ(eq.SetData(n, image.data(), static_cast<uint32_t>(image.size()), kPlaneMaskAll, false, 0),
                  kMemOk);
    // With 41 to 199 filled, the result is 200, one past the last entry number. Callers must treat
    // that as "full" and not as an entry.
    EXPECT_EQ(eq.GetLeastAvailableLibIndex(), 200);
}

TEST_F(LibraryTest, AnEntryIsValidOnlyForTheVariantItNames) {
    CLibraryBase& out = a.Lib(4);
    const std::vector<uint8_t> matrix = Current(out, 1, 2);
    ASSERT_EQ(matrix.size(), 124u);
    ASSERT_EQ(out.SetData(20, matrix.data(), 124, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_TRUE(out.HasValidData(20, true));
    // No variant has the number 9, so reading 1 afterwards proves that GetVariant wrote its
    // result.
    uint16_t variant = 9;
    EXPECT_EQ(out.GetVariant(20, &variant), kMemOk);
    EXPECT_EQ(variant, 1);
    // GetAddress gives the live slot. Writes through it bypass the checks of SetData and leave the
    // valid cache as it was.
    uint8_t* slot = out.GetAddress(20);
    // Byte 19 of an image holds its variant number.
    slot[19] = 0; // the checksum still fits 124 bytes, but variant 0 is 172
    // The tail must not be left to chance: a check over 172 bytes now runs into 0x55 bytes, while
    // the checksum stored for 124 bytes remains correct for that shorter length.
    for (uint32_t i = 124; i < 172; ++i)
        slot[i] = 0x55;
    mem_StoreCheckSumLong(slot, 124);
    EXPECT_FALSE(out.HasValidData(20, true));
    slot[19] = 7; // no such variant
    mem_StoreCheckSumLong(slot, 124);
    EXPECT_FALSE(out.HasValidData(20, true));
    // HasValidData with false answers from the cache, which still reflects the SetData above until
    // it is calculated again.
    out.CalcValidCache();
    EXPECT_FALSE(out.HasValidData(20, false));
    EXPECT_EQ(out.GetVariant(20, &variant), kMemInvalidCheckSum);
}

TEST_F(LibraryTest, SetDataRefusesImagesItCannotHoldAndLeavesTheEntry) {
    CLibraryBase& out = a.Lib(4);
    std::vector<uint8_t> mix = Current(out, 0, 1);
    ASSERT_EQ(out.SetData(30, mix.data(), 172, kPlaneMaskAll, false, 0), kMemOk);
    const std::vector<uint8_t> before = Entry(out, 30);

    std::vector<uint8_t> longer = mix;
    longer.insert(longer.end(), 4, 0);
    // The checksum is made to fit 176 bytes, so the size, four more than the slot's 172, is the
    // reason for the refusal.
    mem_StoreCheckSumLong(longer.data(), 176);
    EXPECT_EQ(out.SetData(30, longer.data(), 176, kPlaneMaskAll, false, 0), kMemWrongDataSize);
    std::vector<uint8_t> odd = mix;
    odd[19] = 3; // beyond the library's three variants
    mem_StoreCheckSumLong(odd.data(), 172);
    EXPECT_EQ(out.SetData(30, odd.data(), 172, kPlaneMaskAll, false, 0), kMemOutOfRange);
    std::vector<uint8_t> bad = mix;
    // One flipped bit without a new checksum is enough for the refusal.
    bad[50] ^= 1;
    EXPECT_EQ(out.SetData(30, bad.data(), 172, kPlaneMaskAll, false, 0), kMemInvalidCheckSum);
    EXPECT_EQ(out.SetData(30, mix.data(), 100, kPlaneMaskAll, false, 0), kMemInvalidCheckSum); // cut short
    // The two short lengths give different codes: 100 bytes fail on the checksum, 30 already on
    // the size.
    EXPECT_EQ(out.SetData(30, mix.data(), 30, kPlaneMaskAll, false, 0), kMemWrongDataSize);
    EXPECT_EQ(out.SetData(0, mix.data(), 172, kPlaneMaskAll, false, 0), kMemReadOnly);
    EXPECT_EQ(out.SetData(200, mix.data(), 172, kPlaneMaskAll, false, 0), kMemOutOfRange);
    // The whole slot is compared once after all the refusals, so a partial write by one of them
    // would show here.
    EXPECT_EQ(Entry(out, 30), before);

    ASSERT_EQ(out.SetProtect(30, true, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(out.SetData(30, mix.data(), 172, kPlaneMaskAll, false, 0), kMemProtected);
    // Earlier calls may have been recorded too; clearing leaves just the callbacks of the forced
    // write to count.
    RecordedCallbacks().clear();
    // With the fifth argument true, SetData overwrites a protected entry, and the callback names
    // library 4 and entry 30.
    EXPECT_EQ(out.SetData(30, mix.data(), 172, kPlaneMaskAll, true, 0), kMemOk);
    const auto set = RecordedOfKind(kCallbackLibSetData);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>(set[0].words, set[0].words + 3)),
              (std::vector<uint32_t>{4, 30, 0xffff}));
}

TEST_F(LibraryTest, ProtectAndTitleFollowTheEntry) {
    CLibraryBase& eq = a.Lib(5);
    // A number past the last entry counts as protected, while an empty entry does not.
    EXPECT_TRUE(eq.GetProtect(200));
    EXPECT_FALSE(eq.GetProtect(50));
    // A title takes 16 characters and a terminator; an empty entry reads as 16 blanks.
    char title[17];
    ASSERT_EQ(eq.GetTitle(50, title), kMemOk);
    EXPECT_EQ(std::string(title), std::string(16, ' '));
    // The codes tell the reasons apart: entry 50 is still empty, entry 3 is a preset.
    EXPECT_EQ(eq.SetProtect(50, true, kPlaneMaskAll, 0), kMemNotAvailable);
    EXPECT_EQ(eq.SetProtect(3, true, kPlaneMaskAll, 0), kMemReadOnly);

    const std::vector<uint8_t> image = Current(eq, 0, 0);
    ASSERT_EQ(eq.SetData(50, image.data(), 64, kPlaneMaskAll, false, 0), kMemOk);
    ASSERT_EQ(eq.SetTitle(50, "Vocal Warmth    ", kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(eq.GetTitle(50, title), kMemOk);
    EXPECT_EQ(std::string(title), "Vocal Warmth    ");
    EXPECT_TRUE(eq.HasValidData(50, true)); // the checksum followed the title
    ASSERT_EQ(eq.SetProtect(50, true, kPlaneMaskAll, 0), kMemOk);
    EXPECT_TRUE(eq.GetProtect(50));
    EXPECT_TRUE(eq.HasValidData(50, true));
    EXPECT_EQ(eq.SetTitle(50, "Other           ", kPlaneMaskAll, 0), kMemProtected);
    EXPECT_EQ(eq.SetTitle(3, "Other           ", kPlaneMaskAll, 0), kMemReadOnly);

    CLibraryBase& fx = a.Lib(9);
    // The test stored nothing in entry 56 of library 9, yet it has a title, unlike the blank entry
    // 50 of library 5.
    ASSERT_EQ(fx.GetTitle(56, title), kMemOk);
    EXPECT_EQ(std::string(title), "Reserved        ");
}

struct NumberCase {
    uint32_t library;
    uint16_t number;
    const char* text;
};

// The number is right-aligned in three places and followed by a point. Library 5 shows the entry
// number itself, library 0 shows one less, so its entry 300 reads "299.".
TEST_F(LibraryTest, NumberStringsShowTheConsolesNumbers) {
    for (const NumberCase& c :
         {NumberCase{5, 5, "  5."}, NumberCase{5, 105, "105."}, NumberCase{5, 100, "100."},
          NumberCase{5, 10, " 10."}, NumberCase{5, 1, "  1."}, NumberCase{0, 300, "299."},
          NumberCase{0, 257, "256."}, NumberCase{0, 101, "100."}}) {
        // Four characters and the terminator.
        char text[5];
        ASSERT_EQ(a.Lib(c.library).GetNumberString(c.number, text), kMemOk);
        EXPECT_STREQ(text, c.text) << c.library << " " << c.number;
    }
    char text[5];
    EXPECT_EQ(a.Lib(5).GetNumberString(200, text), kMemOutOfRange);
}

TEST_F(LibraryTest, ClearAllKeepsThePresetsAndEmptiesTheRest) {
    CLibraryBase& dyn = a.Lib(7);
    const std::vector<uint8_t> image = Current(dyn, 2, 3);
    // The first entry behind the presets, one in the middle and the last one.
    for (uint16_t n : {42, 100, 199})
        ASSERT_EQ(dyn.SetData(n, image.data(), 44, kPlaneMaskAll, false, 0), kMemOk);
    ASSERT_EQ(dyn.ClearAll(), kMemOk);
    for (uint16_t n = 0; n <= 199; ++n) {
        // The cached answer is asked for without CalcValidCache, so ClearAll has to keep the cache
        // in step itself. Library 7 has presets up to 41, one more than library 5.
        EXPECT_EQ(dyn.HasValidData(n, false), n <= 41) << n;
        if (n > 41) {
            // Cleared entries are zeroed across the whole slot, not just marked as invalid.
            const std::vector<uint8_t> slot = Entry(dyn, n);
            EXPECT_EQ(slot, std::vector<uint8_t>(44, 0)) << n;
        }
    }
}

TEST_F(LibraryTest, AVariantTheLibraryLacksIsRefused) {
    CLibraryBase& out = a.Lib(4);
    ASSERT_EQ(out.SetVariant(2), kMemOk);
    EXPECT_EQ(out.SetVariant(3), kMemOutOfRange);
    // The refused call leaves the variant set before it in place.
    EXPECT_EQ(out.GetVariant(), 2);
}

TEST_F(LibraryTest, TheValidCacheFollowsTheSlotsWhenRecalculated) {
    CLibraryBase& geq = a.Lib(8);
    const std::vector<uint8_t> peq = Current(geq, 1, 4);
    // The image goes straight into the slot, so the cache does not learn of it until
    // CalcValidCache runs.
    std::memcpy(geq.GetAddress(17), peq.data(), peq.size());
    EXPECT_FALSE(geq.HasValidData(17, false));
    geq.CalcValidCache();
    EXPECT_TRUE(geq.HasValidData(17, false));
    // InitValidCache drops entry 17 although its slot still holds a valid image, but keeps preset
    // 0 valid.
    geq.InitValidCache();
    EXPECT_FALSE(geq.HasValidData(17, false));
    EXPECT_TRUE(geq.HasValidData(0, false));
}

TEST_F(LibraryTest, PresetsReadFromTheirCompiledInImages) {
    CLibraryBase& eq = a.Lib(5);
    for (uint16_t n : {0, 1, 40}) {
        uint8_t* p = eq.GetAddress(n);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(mem_CheckCheckSumLong(p, 64)) << n;
        EXPECT_TRUE(eq.HasValidData(n, true)) << n;
    }
    // Clearing a preset reports success and changes nothing, whereas FillZero and SetVersion
    // refuse it, each with its own code.
    EXPECT_EQ(eq.ClearSingle(3), kMemOk); // a preset stays as it is
    EXPECT_TRUE(eq.HasValidData(3, false));
    EXPECT_EQ(eq.FillZero(3), kMemNotAvailable);
    EXPECT_EQ(eq.SetVersion(3, 1), kMemReadOnly);
}

} // namespace
