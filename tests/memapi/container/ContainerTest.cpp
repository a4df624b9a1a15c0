/*
 * Tests an encoder and a decoder for a binary tree of category records by writing images, checking
 * bytes at fixed offsets and reading them back. Many cases go through encode(), which runs Start,
 * SetData per record and End in that order, and decodeAll(), which runs Start and then GetData
 * until it answers null. Damage is simulated by patching an encoded image before it is decoded.
 * Multi-byte numbers are stored high byte first, which decides which byte a patch has to hit.
 */
#include "CSmtDataDecoder.h"
#include "CSmtDataEncoder.h"
#include "SmtBytes.h"
#include "SmtCategories.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Record {
    int category;
    int id;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> bytesOf(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> v(n);
    // The sum is cut to 8 bits; as 7 is odd, no value repeats within 256 bytes, so a shifted or
    // swapped read shows up. Seed 1 gives 1, 8, 15, 22.
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(seed + i * 7);
    return v;
}

std::vector<std::uint8_t> encode(const char* name, std::uint8_t top, const std::vector<Record>& records) {
    CSmtDataEncoder enc;
    EXPECT_TRUE(enc.Start(name, std::strlen(name), top));
    for (const auto& r : records)
        EXPECT_EQ(enc.SetData(static_cast<std::uint8_t>(r.category), static_cast<std::int16_t>(r.id),
                              r.bytes.data(), static_cast<std::uint32_t>(r.bytes.size())),
                  r.bytes.size());
    std::uint64_t length = 0;
    const std::uint8_t* out = enc.End(&length);
    EXPECT_NE(out, nullptr);
    // The bytes are copied while enc is still alive. A refused End gives null with length 0, which
    // makes an empty vector.
    return std::vector<std::uint8_t>(out, out + length);
}

// A damaged file yields fewer records rather than an error, because the walk ends at the first
// null from GetData. The ok flag is what tells a refused file from an accepted one without
// records.
std::vector<Record> decodeAll(const std::vector<std::uint8_t>& file, bool* ok = nullptr) {
    CSmtDataDecoder dec;
    std::uint8_t name[32];
    bool newer = true;
    std::vector<Record> out;
    const bool started = dec.Start(name, file.data(), file.size(), 0, &newer);
    if (ok)
        *ok = started;
    if (!started)
        return out;
    std::uint16_t category = 0;
    std::int16_t id = 0;
    std::uint64_t length = 0;
    // The pointer, not the length, ends the loop: an empty record comes back as a non-null pointer
    // with length 0 and must still be counted.
    while (const std::uint8_t* p = dec.GetData(&category, &id, &length))
        out.push_back({category, id, std::vector<std::uint8_t>(p, p + length)});
    return out;
}

TEST(SmtCategoryTable, KnowsContainersLeavesAndUnknowns) {
    std::uint16_t version = 0;
    EXPECT_TRUE(smtCategoryInfo(5, true, &version));
    EXPECT_EQ(version, 0x0350);
    EXPECT_FALSE(smtCategoryInfo(52, true));
    EXPECT_TRUE(smtCategoryInfo(52, false));
    // The 7 is a marker: a failed lookup must leave the caller's version untouched.
    version = 7;
    EXPECT_FALSE(smtCategoryInfo(1, false, &version));
    EXPECT_EQ(version, 7);
    for (int c : {0, 2, 3, 4, 5})
        EXPECT_TRUE(smtCategoryInfo(static_cast<std::uint8_t>(c), true)) << c;
    for (int c : {16, 18, 32, 49, 62, 64, 74, 80, 84, 96, 112, 240, 244})
        EXPECT_TRUE(smtCategoryInfo(static_cast<std::uint8_t>(c), false)) << c;
    for (int c : {1, 6, 17, 48, 63, 75, 85, 97, 245})
        EXPECT_FALSE(smtCategoryInfo(static_cast<std::uint8_t>(c), false)) << c;
}

TEST(SmtContainer, LibraryFileOfThreeEntriesHasItsDocumentedLayout) {
    const auto a = bytesOf(100, 1), b = bytesOf(101, 2);
    // Offsets add up from a 48-byte named header, an 8-byte table header and three 8-byte entries:
    // 48 + 8 + 24 = 80. The first record takes 8 + 100 bytes and ends at 188, the second 8 + 102
    // and ends at 298, the empty third only its 8-byte header, giving 306.
    const auto file = encode(smt::kProgramName, 52, {{52, 1, a}, {52, 2, b}, {52, 3, {}}});
    ASSERT_EQ(file.size(), 306u);
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(smt::get32(&file[4]), 40u);
    EXPECT_EQ(smt::get16(&file[8]), 0x0350);
    EXPECT_EQ(file[10], 52);
    EXPECT_EQ(file[11], 0x40);
    EXPECT_EQ(smt::get16(&file[12]), 3);
    EXPECT_EQ(file[48], 2);
    EXPECT_EQ(smt::get32(&file[52]), 24u);
    const std::uint32_t offsets[] = {80, 188, 298};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(smt::get16(&file[56 + 8 * i]), i + 1);
        EXPECT_EQ(smt::get32(&file[56 + 8 * i + 4]), offsets[i]);
    }
    // The odd record carries its pad byte, pad flag and padded length.
    EXPECT_EQ(file[188], 3);
    EXPECT_EQ(file[189], 1);
    EXPECT_EQ(smt::get32(&file[192]), 102u);
    EXPECT_EQ(file[188 + 8 + 101], 0);
    const auto back = decodeAll(file);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].bytes, a);
    EXPECT_EQ(back[1].bytes, b);
    EXPECT_TRUE(back[2].bytes.empty());
    EXPECT_EQ(back[1].category, 52);
}

// Neighbouring records of one category share a child, so the runs 52, 52 then 53 then 52 make
// three children. The last 52 may not join the first child, or the reading order would change.
TEST(SmtContainer, CategoriesChangingBackOpenNewChildrenInOrder) {
    const auto file = encode(
        smt::kProgramName, 5,
        {{52, 1, bytesOf(4, 1)}, {52, 2, bytesOf(4, 2)}, {53, 1, bytesOf(6, 3)}, {52, 9, bytesOf(2, 4)}});
    EXPECT_EQ(smt::get16(&file[12]), 3); // three child category records
    const auto back = decodeAll(file);
    ASSERT_EQ(back.size(), 4u);
    const int expected[][2] = {{52, 1}, {52, 2}, {53, 1}, {52, 9}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i].category, expected[i][0]);
        EXPECT_EQ(back[i].id, expected[i][1]);
    }
}

TEST(SmtContainer, NamesAreCutAtThirtyTwoBytesAndZeroFilled) {
    const std::string name32(32, 'N');
    auto file = encode((name32 + "tail").c_str(), 52, {});
    EXPECT_EQ(0, std::memcmp(&file[16], name32.data(), 32));
    EXPECT_EQ(file[48], 2); // the table header follows the name directly
    const std::string name23(23, 'x');
    file = encode(name23.c_str(), 52, {});
    for (int i = 23; i < 32; ++i)
        EXPECT_EQ(file[16 + i], 0) << i;
    CSmtDataDecoder dec;
    std::uint8_t name[32];
    ASSERT_TRUE(dec.Start(name, file.data(), file.size(), 0, nullptr));
    EXPECT_EQ(0, std::memcmp(name, name23.data(), 23));
}

TEST(SmtContainer, EncoderRefusals) {
    CSmtDataEncoder enc;
    std::uint64_t length = 99;
    EXPECT_FALSE(enc.Start("x", 1, 1));
    EXPECT_EQ(enc.End(&length), nullptr);
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(enc.Start("x", 1, 52));
    const std::uint8_t b[2] = {1, 2};
    EXPECT_EQ(enc.SetData(53, 1, b, 2), 0u); // another category under a leaf
    EXPECT_EQ(enc.SetData(5, 1, b, 2), 0u);  // a container category
    // A second Start on the same object drops the unfinished image, so one encoder can be reused
    // without End.
    ASSERT_TRUE(enc.Start("x", 1, 5));
    EXPECT_EQ(enc.SetData(1, 1, b, 2), 2u); // unknown categories count as leaves
    const std::uint8_t* out = enc.End(&length);
    ASSERT_NE(out, nullptr);
    // The child of an unknown category is written in the old version.
    EXPECT_EQ(smt::get16(out + 48 + 8 + 8 + 8), 0x0100);
}

TEST(SmtContainer, PlainHeaderCarriesTheTag) {
    CSmtDataEncoder enc;
    ASSERT_TRUE(enc.Start(0x1234, 52));
    const std::uint8_t b[3] = {1, 2, 3};
    enc.SetData(52, -2, b, 3);
    std::uint64_t length = 0;
    const std::uint8_t* out = enc.End(&length);
    // Without a name the header takes 16 bytes, not 48; then come the table header, one entry, the
    // data header and 3 bytes padded to 4, 44 in all.
    ASSERT_EQ(length, 16u + 8 + 8 + 8 + 4);
    EXPECT_EQ(smt::get32(out + 4), 8u);
    EXPECT_EQ(out[11], 0);
    EXPECT_EQ(smt::get16(out + 14), 0x1234);
    std::vector<std::uint8_t> file(out, out + length);
    const auto back = decodeAll(file);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, -2);
    EXPECT_EQ(back[0].bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

struct HeaderCase {
    const char* what;
    int offset;
    std::uint8_t value;
    bool starts;
    bool newer;
};

class SmtHeaderCases : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SmtHeaderCases, StartChecksTheTopRecord) {
    const auto& c = GetParam();
    auto file = encode("lib", 52, {{52, 1, bytesOf(4, 1)}});
    if (c.offset >= 0)
        file[c.offset] = c.value;
    // Preset to the opposite of the expected answer, so the test fails unless Start writes the
    // flag, even when it refuses the file.
    bool newer = !c.newer;
    CSmtDataDecoder dec;
    EXPECT_EQ(dec.Start(std::uint16_t(0), file.data(), file.size(), 0, &newer), c.starts) << c.what;
    EXPECT_EQ(newer, c.newer) << c.what;
}

// A case patches at most one byte of a good named image. With the high byte first, offset 7 turns
// length 40 into 12 and offset 9 turns version 0x0350 into 0x0351. In the flag byte 0x40 stands
// for a named header and 0x80 for a container, so 0xC0 claims both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmtHeaderCases,
    ::testing::Values(HeaderCase{"as written", -1, 0, true, false},
                      HeaderCase{"version 0x0351 is newer", 9, 0x51, false, true},
                      HeaderCase{"version 0x0100 is accepted", 8, 0x01, true, false},
                      HeaderCase{"wrong record type", 0, 3, false, false},
                      HeaderCase{"header length neither 8 nor 40", 7, 12, false, false},
                      HeaderCase{"named length without the named flag", 11, 0x00, false, false},
                      HeaderCase{"stray flag bits", 11, 0x41, false, false},
                      HeaderCase{"container flag on a leaf category", 11, 0xC0, false, false},
                      HeaderCase{"unknown leaf category is accepted", 10, 1, true, false},
                      HeaderCase{"missing table", 48, 3, false, false}));

// The same unknown category is accepted with flag 0x40 alone; adding 0x80 is what makes Start
// refuse it.
TEST(SmtContainer, UnknownCategoryWithContainerFlagIsRefused) {
    auto file = encode("lib", 52, {});
    file[10] = 1;
    file[11] = 0xC0;
    CSmtDataDecoder dec;
    EXPECT_FALSE(dec.Start(std::uint16_t(0), file.data(), file.size(), 0, nullptr));
}

TEST(SmtContainer, EmptyContainerStartsAndReadsNothing) {
    const auto file = encode("c", 5, {});
    bool ok = false;
    EXPECT_TRUE(decodeAll(file, &ok).empty());
    EXPECT_TRUE(ok);
}

TEST(SmtContainer, ReaderStopsAtEveryOverrun) {
    // The 31-byte record is padded to 32, so the longest cut removes just the pad byte, and even
    // then the second record may not be returned.
    const auto file = encode("c", 5, {{52, 1, bytesOf(30, 1)}, {53, 2, bytesOf(31, 2)}});
    // Every cut of the buffer reads a prefix of the records and never beyond the cut.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        std::vector<std::uint8_t> part(file.begin(), file.begin() + cut);
        const auto back = decodeAll(part);
        EXPECT_LT(back.size(), 2u) << cut;
    }
    // An entry pointing past the end ends the walk.
    auto bad = file;
    smt::put32(&bad[48 + 8 + 8 + 4], 0xFFFFFFF0u); // second child's offset
    EXPECT_EQ(decodeAll(bad).size(), 1u);
    // A data record claiming more bytes than remain.
    bad = file;
    // From the first child's offset this steps over its 16-byte header record, the 8-byte table
    // header and its single 8-byte entry to the data record.
    const std::uint32_t firstData = smt::get32(&file[48 + 8 + 0 + 4]) + 16 + 8 + 8;
    smt::put32(&bad[firstData + 4], 0x7FFFFFFF);
    EXPECT_TRUE(decodeAll(bad).empty());
}

TEST(SmtContainer, NestedContainersAreRefused) {
    auto file = encode("c", 5, {{52, 1, bytesOf(4, 1)}});
    const std::uint32_t child = smt::get32(&file[48 + 8 + 4]);
    // Child record turned into a container category: refused by its entry's number ...
    file[48 + 8 + 1] = 3;
    EXPECT_TRUE(decodeAll(file).empty());
    // ... and by its own header when only the record says so.
    file[48 + 8 + 1] = 52;
    // The entry is back at 52, so this refusal can come only from the child's own category and
    // flag bytes.
    file[child + 8 + 2] = 3;
    file[child + 8 + 3] = 0x80;
    EXPECT_TRUE(decodeAll(file).empty());
}

// The fixed seed gives the same trees on each run. Lengths and record counts can be 0, category 1
// is unknown and treated as a leaf, and the cast to 16 bits yields negative ids too.
TEST(SmtContainer, RandomTreesRoundTrip) {
    std::mt19937 rng(21);
    const int leaves[] = {16, 49, 52, 53, 54, 60, 61, 62, 81, 1};
    for (int round = 0; round < 40; ++round) {
        std::vector<Record> records;
        const int n = static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) {
            const int category = leaves[rng() % 10];
            records.push_back({category, static_cast<std::int16_t>(rng()),
                               bytesOf(rng() % 300, static_cast<std::uint8_t>(rng()))});
        }
        const auto file = encode("rt", 5, records);
        bool ok = false;
        const auto back = decodeAll(file, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(back.size(), records.size()) << round;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(back[i].category, records[i].category);
            EXPECT_EQ(back[i].id, records[i].id);
            EXPECT_EQ(back[i].bytes, records[i].bytes);
        }
    }
}

} // namespace
