// The data-image converters against an independent packing of the older and the current layouts:
// every converter, every value, plus the worked examples of the console's older images.
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "FactoryMemory.h"
#include "LayoutPacker.h"
#include "MemChecksum.h"
#include "MemConverters.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemTableTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<uint16_t, uint16_t, uint16_t>; // element, param, channel

// What the converters of each table write other than by carrying a value over.
struct Written {
    std::map<Key, uint32_t> fills;  // where the older image has no value
    std::map<Key, uint32_t> forces; // always
};

// One record serves all older versions of a table, because a fill counts only for channels that
// the given version lacks. Scene version 2 already holds kQuickSetupOn, for instance, so its own
// value wins over the fill of 1.
Written WrittenFor(uint32_t verTable) {
    Written w;
    // Covers channels first to last, both included. A single value is repeated over the range;
    // otherwise the list needs one entry per channel. With ports 6 to 11 and the values 1 to 6,
    // channel 8 takes values[2], which is 3.
    auto range = [](std::map<Key, uint32_t>& m, uint16_t e, uint16_t p, uint16_t first, uint16_t last,
                    std::vector<uint32_t> values) {
        for (uint16_t c = first; c <= last; ++c)
            m[{e, p, c}] = values.size() == 1 ? values[0] : values[c - first];
    };
    switch (verTable) {
    case 0: // scene
        range(w.fills, elem::kInputHA, param::kInputHA::kESHPFFreq, 0, 55, {28});
        range(w.fills, elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0, 0, {1});
        break;
    // This image describes a single input channel, so only channel 0 exists, where the scene has
    // 56.
    case 3: // input channel
        range(w.fills, elem::kInputHA, param::kInputHA::kESHPFFreq, 0, 0, {28});
        break;
    case 20: // setup
        // Forces replace even a value that the older image does hold, unlike the fills in the
        // other tables.
        range(w.forces, elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0, 0, {1});
        // A force of zero is not redundant: without it the expected image would carry the older
        // network mode over.
        range(w.forces, elem::kWK370Host, param::kWK370Host::kNetworkMode, 0, 0, {0});
        range(w.forces, elem::kSetupBrightness, param::kSetupBrightness::kLCDBrightness, 0, 1, {0});
        range(w.forces, elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectDCA, 0, 0, {1});
        // The setup image needs the mixer setting's fills as well as its own forces. Table 42
        // alone enters below and gets no forces.
        [[fallthrough]];
    case 42: // mixer setting
        range(w.fills, elem::kSetupWK370, param::kSetupWK370::kWK370Port, 6, 11, {1, 2, 3, 4, 5, 6});
        range(w.fills, elem::kSetupWK370CommPort, param::kSetupWK370CommPort::kWK370CommPort, 0, 0, {1});
        break;
    // For the other tables an added value is expected to be zero, so nothing has to be listed.
    default:
        break;
    }
    return w;
}

// Reads the most significant byte first: the bytes 11 22 give 0x1122. The width must not exceed 4,
// since earlier bytes would be shifted out of the result, and a width of 0 gives 0.
uint32_t ReadBE(const uint8_t* p, uint8_t width) {
    uint32_t v = 0;
    for (uint8_t i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The counterpart of ReadBE. It works from the last byte back while the value shifts right, so
// 0x1234 in two bytes stores 0x34 at p[1] and then 0x12 at p[0]. Bits above the width are dropped.
void WriteBE(uint8_t* p, uint8_t width, uint32_t v) {
    for (uint8_t i = width; i-- > 0; v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

// Marks the columns that Expected must not carry over one by one: the header is copied as a block
// and the checksum is computed at the end.
bool IsHeader(uint16_t element) {
    return (element >= elem::kBackupLibraryTitle && element <= elem::kBackupLibraryExtra) ||
           element == elem::kBackupLibraryCheckSum;
}

// The current-version image the rules say an older image becomes, computed from the two packings.
std::vector<uint8_t> Expected(const LayoutPacker& from, const LayoutPacker& to,
                              const std::vector<uint8_t>& old, uint16_t currentVersion,
                              const Written& written) {
    // Starting from zeros gives a value that is neither held, filled nor forced its expected 0.
    std::vector<uint8_t> out(to.size(), 0);
    if (out.size() < 28 || old.size() < 28)
        return out; // shorter than its header: no image
    // Title, version, the two single bytes and the two extra words take 16 + 2 + 2 + 8 = 28 bytes
    // at the same place in both images.
    std::memcpy(out.data(), old.data(), 28);
    // Has to follow the block copy, which brought the older version number along.
    WriteBE(out.data() + 16, 2, currentVersion);
    for (const PackedColumn& c : to.columns()) {
        if (IsHeader(c.element))
            continue;
        // Columns are matched by element and parameter, never by position, because offsets shift
        // between layouts. A null result means the older layout has no such column.
        const PackedColumn* o = from.find(c.element, c.param);
        // Counts the channels present on both sides. An older column of 6 channels against a
        // current one of 12 gives 6, so channels 6 to 11 are open to fills; without an older
        // column it is 0.
        const uint16_t held = o ? std::min(o->channels, c.channels) : 0;
        // Width 0 means one bit per channel, lowest bit first. When both sides are packed so,
        // whole bytes are carried: 9 held channels copy 2 bytes, including the unused bits of the
        // second one. The random source images set those bits, so a copy bit by bit would give a
        // different result.
        if (c.width == 0 && o && o->width == 0)
            std::memcpy(out.data() + c.offset, old.data() + o->offset, (held + 7) / 8);
        for (uint16_t k = 0; k < c.channels; ++k) {
            const Key key{c.element, c.param, k};
            uint32_t v = 0;
            bool set = false;
            // Channels that are bits on both sides were copied as a block above and are passed
            // over here.
            if (k < held && !(c.width == 0 && o->width == 0)) {
                // A bit is widened to a full value when the current column has a width. Channel 10
                // is bit 2 of byte 1.
                v = o->width == 0 ? (old[o->offset + k / 8] >> (k % 8)) & 1u
                                  : ReadBE(old.data() + o->offset + k * o->width, o->width);
                // A one-byte selector mask grows on conversion: when bit 3 is set, bit 8 is added
                // and bit 3 stays. So 0xFF becomes 0x1FF, while 0xF7 has bit 3 clear and stays
                // 0xF7.
                if (c.element == elem::kGroupSelectorMask && o->width == 1 && (v & 0x08))
                    v |= 0x100;
                set = true;
            } else if (k >= held && written.fills.count(key)) {
                v = written.fills.at(key);
                set = true;
            }
            // Comes after the carried and filled values so that a force wins over both.
            if (written.forces.count(key)) {
                v = written.forces.at(key);
                set = true;
            }
            // Without this skip the zero in v would be written over bits that the block copy has
            // just put in place.
            if (!set)
                continue;
            // Clears the channel's bit before setting it, so the other seven channels in the byte
            // keep their values.
            if (c.width == 0)
                out[c.offset + k / 8] =
                    static_cast<uint8_t>((out[c.offset + k / 8] & ~(1u << (k % 8))) | ((v & 1u) << (k % 8)));
            else
                WriteBE(out.data() + c.offset + k * c.width, c.width, v);
        }
    }
    // Must stay the last step, once the content of the image is final.
    mem_StoreCheckSumLong(out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

// Names one converter: a table and the index of an older version in its entries.
struct Case {
    uint32_t verTable;
    uint16_t version;
};

std::vector<Case> AllConverters() {
    std::vector<Case> cases;
    // The last entry of a table is its current layout and needs no conversion, so it yields no
    // case. Adding 1 to v instead of taking 1 from count keeps a table with no entries from
    // wrapping around.
    for (uint32_t t = 0; t < gVersionTableCount; ++t)
        for (uint16_t v = 0; uint32_t(v) + 1 < gVersionTable[t]->count; ++v)
            cases.push_back({t, v});
    return cases;
}

class EveryConverter : public ::testing::TestWithParam<Case> {};

// Converts a random older image and compares the whole result with the one Expected builds from
// the two layouts alone. The later blocks repeat the call on a dirty destination and then with
// sizes that are too small.
TEST_P(EveryConverter, CarriesFillsAndForcesEveryValue) {
    const Case c = GetParam();
    const VerTable* vt = gVersionTable[c.verTable];
    const uint16_t current = static_cast<uint16_t>(vt->count - 1);
    // The pointer is called below, so a missing converter has to end the test here.
    ASSERT_NE(vt->entries[c.version].converter, nullptr);
    const LayoutPacker from(*vt->entries[c.version].layout, 1);
    const LayoutPacker to(*vt->entries[current].layout, 1);
    // The seed depends only on the case, so a failure repeats with the same bytes: table 20,
    // version 2 always uses 622.
    std::mt19937 rng(c.verTable * 31 + c.version);
    std::vector<uint8_t> old(from.size());
    for (uint8_t& b : old)
        b = static_cast<uint8_t>(rng());
    // The random fill also hit the version and checksum fields. The version goes in first because
    // the checksum has to match the finished image.
    WriteBE(old.data() + 16, 2, c.version);
    mem_StoreCheckSumLong(old.data(), static_cast<uint32_t>(old.size()));

    // The destination exactly the current size; a guard byte behind it must stay.
    std::vector<uint8_t> out(to.size() + 1, 0xA5);
    // The size passed is that of the image alone; the converter is not told about the extra byte.
    ASSERT_EQ(vt->entries[c.version].converter(old.data(), static_cast<uint32_t>(old.size()), out.data(),
                                               static_cast<uint32_t>(to.size())),
              kMemOk);
    EXPECT_EQ(out.back(), 0xA5);
    // The guard has to go before the comparisons and the checksum test, which all use the size of
    // the vector.
    out.pop_back();
    const std::vector<uint8_t> expected = Expected(from, to, old, current, WrittenFor(c.verTable));
    // Comparing byte by byte gives the offset of the first difference, which leads to the column
    // through the layout.
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], expected[i]) << "first difference at byte " << i;
    EXPECT_TRUE(mem_CheckCheckSumLong(out.data(), static_cast<uint32_t>(out.size())));

    // Converting twice gives the same bytes, whatever the destination held before.
    std::vector<uint8_t> again(to.size(), 0x5A);
    vt->entries[c.version].converter(old.data(), static_cast<uint32_t>(old.size()), again.data(),
                                     static_cast<uint32_t>(again.size()));
    // The first destination was prefilled with 0xA5 and this one with 0x5A, so a byte the
    // converter skipped would differ between the two.
    EXPECT_EQ(again, out);

    // A source or destination one byte short is refused without a write.
    std::vector<uint8_t> untouched(to.size(), 0x33);
    EXPECT_EQ(vt->entries[c.version].converter(old.data(), static_cast<uint32_t>(old.size() - 1),
                                               untouched.data(), static_cast<uint32_t>(untouched.size())),
              kMemWrongDataSize);
    // This time the source is complete and the destination is short. Both refusals share one
    // buffer, which must still hold only 0x33 afterwards.
    EXPECT_EQ(vt->entries[c.version].converter(old.data(), static_cast<uint32_t>(old.size()),
                                               untouched.data(), static_cast<uint32_t>(untouched.size() - 1)),
              kMemWrongDataSize);
    EXPECT_EQ(untouched, std::vector<uint8_t>(to.size(), 0x33));
}

// Builds names such as table20_version2, from letters, digits and underscores, which is what
// googletest accepts in a test name.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return "table" + std::to_string(info.param.verTable) + "_version" + std::to_string(info.param.version);
}

INSTANTIATE_TEST_SUITE_P(Converters, EveryConverter, ::testing::ValuesIn(AllConverters()), CaseName);

// Pins the size of each older layout by table and version, so a change to an old layout
// description shows up even if converter and packer agree with each other.
TEST(Converters, ThirteenOlderVersionsWithTheirSizes) {
    const std::map<std::pair<uint32_t, uint16_t>, uint32_t> sizes = {
        {{0, 0}, 14676}, {{0, 1}, 14744}, {{0, 2}, 14824}, {{0, 3}, 14824}, {{3, 0}, 328},
        {{19, 0}, 168},  {{20, 0}, 1572}, {{20, 1}, 1576}, {{20, 2}, 1820}, {{42, 0}, 388},
        {{42, 1}, 564},  {{43, 0}, 464},  {{44, 0}, 88},
    };
    const auto cases = AllConverters();
    // Equal counts, together with the throwing lookup in the loop, mean that a newly added older
    // version fails until its size is listed.
    ASSERT_EQ(cases.size(), sizes.size());
    for (const Case& c : cases) {
        const LayoutPacker old(*gVersionTable[c.verTable]->entries[c.version].layout, 1);
        EXPECT_EQ(old.size(), sizes.at({c.verTable, c.version})) << c.verTable << "/" << c.version;
    }
}

// Worked examples, through the import path every received image takes.
class ConverterExamples : public ::testing::Test {
protected:
    // The memory is built once and shared by the tests of this fixture, so a library entry may
    // hold what an earlier test imported. Tests must not count on factory content there.
    static CMixerMemory& M() {
        static FactoryMemory built;
        return built.memory();
    }

    // An older image of a table with the given values set (by element, parameter, channel) on zeros.
    static std::vector<uint8_t> OldImage(uint32_t verTable, uint16_t version, uint8_t variant,
                                         const std::map<Key, uint32_t>& values) {
        const LayoutPacker p(*gVersionTable[verTable]->entries[version].layout, 1);
        std::vector<uint8_t> image(p.size(), 0);
        if (image.size() < 28)
            return image; // shorter than its header: no image
        // The title fills its 16 bytes exactly, and no terminator is copied.
        std::memcpy(image.data(), "Old scene title!", 16);
        WriteBE(image.data() + 16, 2, version);
        image[18] = 0x01;
        image[19] = variant;
        // Distinct non-zero words, so a header that was cleared or shifted in conversion can be
        // told from one that was kept.
        WriteBE(image.data() + 20, 4, 0x11223344);
        WriteBE(image.data() + 24, 4, 0x55667788);
        for (const auto& [key, v] : values) {
            const auto [e, prm, ch] = key;
            const PackedColumn* c = p.find(e, prm);
            EXPECT_NE(c, nullptr);
            // A bit can simply be OR-ed in because the image starts out as zeros. Channel 9 lands
            // in bit 1 of the column's second byte.
            if (c->width == 0)
                image[c->offset + ch / 8] =
                    static_cast<uint8_t>(image[c->offset + ch / 8] | ((v & 1) << (ch % 8)));
            else
                WriteBE(image.data() + c->offset + ch * c->width, c->width, v);
        }
        // Done after the values are in; otherwise the import would refuse the image for its
        // checksum.
        mem_StoreCheckSumLong(image.data(), static_cast<uint32_t>(image.size()));
        return image;
    }

    // Reads from a converted image, so the column is looked up in the table's last layout, whereas
    // OldImage uses the layout of the requested version.
    static uint32_t ValueIn(const std::vector<uint8_t>& image, uint32_t verTable, uint16_t e, uint16_t prm,
                            uint16_t ch) {
        const VerTable* vt = gVersionTable[verTable];
        const LayoutPacker p(*vt->entries[vt->count - 1].layout, 1);
        const PackedColumn* c = p.find(e, prm);
        // A column missing from the current layout gives a value that none of these tests expects,
        // so the comparison fails visibly.
        if (c == nullptr)
            return 0xDEADBEEF;
        return c->width == 0 ? (image[c->offset + ch / 8] >> (ch % 8)) & 1u
                             : ReadBE(image.data() + c->offset + ch * c->width, c->width);
    }

    // Imports into a scene entry and reads the stored image back.
    static std::vector<uint8_t> ImportScene(const std::vector<uint8_t>& old, int16_t* result = nullptr) {
        CLibraryBase* scenes = M().GetLibrary(library::kScene);
        const int16_t r = scenes->SetData(5, old.data(), static_cast<uint32_t>(old.size()), 0x7ff, true, 0);
        if (result)
            *result = r;
        // The entry is read back whatever the import answered. After a refusal these are the bytes
        // the entry held before, so a test that depends on success should look at the result too.
        std::vector<uint8_t> out(scenes->GetDataSize());
        scenes->GetData(5, out.data(), static_cast<uint32_t>(out.size()), false);
        return out;
    }
};

TEST_F(ConverterExamples, SceneSelectorMaskInsertLocationAndAddedValues) {
    namespace ins = param::kInputInsert;
    // The four mask values have bit 3 set, clear, set and clear, which covers both sides of the
    // mask rule.
    const auto old = OldImage(0, 0, 0,
                              {{{elem::kGroupSelectorMask, 0, 0}, 0x08},
                               {{elem::kGroupSelectorMask, 0, 1}, 0xF7},
                               {{elem::kGroupSelectorMask, 0, 2}, 0xFF},
                               {{elem::kGroupSelectorMask, 0, 3}, 0x01},
                               {{elem::kInputInsert, ins::kInsertLocation, 0}, 1},
                               {{elem::kInputInsert, ins::kInsertLocation, 9}, 1},
                               {{elem::kPatchOutOmniOutSrc, 0, 15}, 7}});
    int16_t r = -100;
    const auto out = ImportScene(old, &r);
    ASSERT_EQ(r, kMemOk);
    const uint32_t masks[] = {0x0108, 0x00F7, 0x01FF, 0x0001};
    for (uint16_t ch = 0; ch < 4; ++ch)
        EXPECT_EQ(ValueIn(out, 0, elem::kGroupSelectorMask, 0, ch), masks[ch]);
    // Only channels 0 and 9 were set, so a converter that shifted or repeated a location would
    // show on one of the other 54. The frequency comes from the fill, while its switch, which has
    // none, stays 0.
    for (uint16_t ch = 0; ch < 56; ++ch) {
        EXPECT_EQ(ValueIn(out, 0, elem::kInputInsert, ins::kInsertLocation, ch),
                  (ch == 0 || ch == 9) ? 1u : 0u);
        EXPECT_EQ(ValueIn(out, 0, elem::kInputHA, param::kInputHA::kESHPFFreq, ch), 28u);
        EXPECT_EQ(ValueIn(out, 0, elem::kInputHA, param::kInputHA::kESHPF, ch), 0u);
    }
    // Channel 15 is carried over, and channels 16 to 31, which this image does not supply, must
    // come out as 0.
    EXPECT_EQ(ValueIn(out, 0, elem::kPatchOutOmniOutSrc, 0, 15), 7u);
    for (uint16_t ch = 16; ch < 32; ++ch)
        EXPECT_EQ(ValueIn(out, 0, elem::kPatchOutOmniOutSrc, 0, ch), 0u);
    EXPECT_EQ(ValueIn(out, 0, elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0), 1u);
    EXPECT_EQ(ValueIn(out, 0, elem::kWK370Host, param::kWK370Host::kNetworkMode, 0), 0u);
    // The header keeps the source's title, attribute, variant and extra words; version 4, valid checksum.
    EXPECT_EQ(std::memcmp(out.data(), old.data(), 16), 0);
    EXPECT_EQ(ReadBE(out.data() + 16, 2), 4u);
    EXPECT_EQ(std::memcmp(out.data() + 18, old.data() + 18, 10), 0);
    EXPECT_TRUE(mem_CheckCheckSumLong(out.data(), 14856));
}

TEST_F(ConverterExamples, SceneVersionsOneAndTwoKeepWhatTheyHold) {
    namespace ins = param::kInputInsert;
    namespace host = param::kWK370Host;
    // The location is 2 on channel 1, more than a single bit could carry, so the full value has to
    // survive the conversion.
    const auto v1 = ImportScene(OldImage(0, 1, 0,
                                         {{{elem::kInputInsert, ins::kInsertLocation, 0}, 0},
                                          {{elem::kInputInsert, ins::kInsertLocation, 1}, 2}}));
    EXPECT_EQ(ValueIn(v1, 0, elem::kInputInsert, ins::kInsertLocation, 0), 0u);
    EXPECT_EQ(ValueIn(v1, 0, elem::kInputInsert, ins::kInsertLocation, 1), 2u);
    // Two of these values differ from the fills of 1 and 28 on purpose: a converter that filled
    // regardless of what the image holds would turn 0 into 1 and 90 into 28.
    const auto v2 = ImportScene(OldImage(0, 2, 0,
                                         {{{elem::kWK370Host, host::kQuickSetupOn, 0}, 0},
                                          {{elem::kWK370Host, host::kNetworkMode, 0}, 3},
                                          {{elem::kInputHA, param::kInputHA::kESHPFFreq, 4}, 90}}));
    EXPECT_EQ(ValueIn(v2, 0, elem::kWK370Host, host::kQuickSetupOn, 0), 0u);
    EXPECT_EQ(ValueIn(v2, 0, elem::kWK370Host, host::kNetworkMode, 0), 3u);
    EXPECT_EQ(ValueIn(v2, 0, elem::kInputHA, param::kInputHA::kESHPFFreq, 4), 90u);
}

TEST_F(ConverterExamples, RefusedImagesChangeNothing) {
    CLibraryBase* scenes = M().GetLibrary(library::kScene);
    auto old = OldImage(0, 0, 0, {});
    std::vector<uint8_t> before(scenes->GetDataSize());
    // The comparison is against whatever entry 5 holds at this moment, because the memory is
    // shared with the other tests of the fixture.
    scenes->GetData(5, before.data(), static_cast<uint32_t>(before.size()), false);
    // Version 5 is unknown: refused before the checksum is looked at.
    auto v5 = old;
    WriteBE(v5.data() + 16, 2, 5);
    EXPECT_EQ(scenes->SetData(5, v5.data(), static_cast<uint32_t>(v5.size()), 0x7ff, true, 0),
              kMemWrongVersion);
    auto damaged = old;
    // Flips one bit and leaves the checksum as it was, so version and size are still right and
    // only the checksum can be the cause.
    damaged[100] ^= 1;
    EXPECT_EQ(scenes->SetData(5, damaged.data(), static_cast<uint32_t>(damaged.size()), 0x7ff, true, 0),
              kMemInvalidCheckSum);
    std::vector<uint8_t> shortImage(old.begin(), old.end() - 4);
    // The checksum is renewed for the shortened image, which leaves the size as the only thing
    // wrong with it.
    mem_StoreCheckSumLong(shortImage.data(), static_cast<uint32_t>(shortImage.size()));
    EXPECT_EQ(scenes->SetData(5, shortImage.data(), static_cast<uint32_t>(shortImage.size()), 0x7ff, true, 0),
              kMemWrongDataSize);
    std::vector<uint8_t> after(scenes->GetDataSize());
    scenes->GetData(5, after.data(), static_cast<uint32_t>(after.size()), false);
    EXPECT_EQ(before, after);
}

TEST_F(ConverterExamples, SetupAndMixerSettingPortsRecallSafeAndForcedValues) {
    namespace wk = param::kSetupWK370;
    // The first six ports go into the older image and the last six are the expected fills.
    // Conversion does not resolve duplicates: port 3 ends up on channel 0 and again on channel 8.
    const uint32_t ports[] = {3, 1, 0, 0, 6, 2, 1, 2, 3, 4, 5, 6};
    for (const auto& [table, version] :
         std::vector<std::pair<uint32_t, uint16_t>>{{20, 0}, {20, 1}, {20, 2}, {42, 0}, {42, 1}}) {
        std::map<Key, uint32_t> values;
        for (uint16_t ch = 0; ch < 6; ++ch)
            values[{elem::kSetupWK370, wk::kWK370Port, ch}] = ports[ch];
        // Only version 2 is given a value wider than 16 bits, and it must arrive unchanged. The
        // others hold 0xFFFF, which must widen to 0x0000FFFF without further bits appearing.
        values[{elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode, 0}] =
            version == 2 ? 0x0001FBFF : 0xFFFF;
        values[{elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode, 1}] = 0x1234;
        if (table == 20) {
            values[{elem::kSetupBrightness, param::kSetupBrightness::kLCDBrightness, 0}] = 9;
            values[{elem::kSetupBrightness, param::kSetupBrightness::kPanelBrightness, 0}] = 5;
            // The 4 is there to be overridden: the setup forces require network mode 0 after
            // conversion.
            if (version == 2)
                values[{elem::kWK370Host, param::kWK370Host::kNetworkMode, 0}] = 4;
        }
        const auto old = OldImage(table, version, 0, values);
        const VerTable* vt = gVersionTable[table];
        std::vector<uint8_t> out(LayoutPacker(*vt->entries[vt->count - 1].layout, 1).size());
        // The converter is called directly, so no library entry takes part and the result depends
        // on this image alone.
        ASSERT_EQ(vt->entries[version].converter(old.data(), static_cast<uint32_t>(old.size()), out.data(),
                                                 static_cast<uint32_t>(out.size())),
                  kMemOk);
        for (uint16_t ch = 0; ch < 12; ++ch)
            EXPECT_EQ(ValueIn(out, table, elem::kSetupWK370, wk::kWK370Port, ch), ports[ch])
                << table << "/" << version;
        EXPECT_EQ(
            ValueIn(out, table, elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode, 0),
            version == 2 ? 0x0001FBFFu : 0x0000FFFFu);
        EXPECT_EQ(
            ValueIn(out, table, elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode, 1),
            0x1234u);
        // The images set no value for this port, so the 1 comes from the fill that both tables
        // share.
        EXPECT_EQ(ValueIn(out, table, elem::kSetupWK370CommPort, 0, 0), 1u);
        if (table == 20) {
            EXPECT_EQ(ValueIn(out, table, elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0), 1u);
            EXPECT_EQ(ValueIn(out, table, elem::kWK370Host, param::kWK370Host::kNetworkMode, 0), 0u);
            // The two brightness values are treated differently: the LCD value of 9 is forced to
            // 0, while the panel value of 5 below is carried over.
            EXPECT_EQ(ValueIn(out, table, elem::kSetupBrightness, param::kSetupBrightness::kLCDBrightness, 0),
                      0u);
            EXPECT_EQ(
                ValueIn(out, table, elem::kSetupBrightness, param::kSetupBrightness::kPanelBrightness, 0),
                5u);
            EXPECT_EQ(ValueIn(out, table, elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectDCA, 0),
                      1u);
        }
    }
}

TEST_F(ConverterExamples, MonitorDelayTimesMoveAndTheDigitalAssignIsAdded) {
    // Bytes 28 to 83 are set to their own offset, so any block found in the result tells where it
    // came from. The last four of the 88 bytes are left for the checksum.
    std::vector<uint8_t> old = OldImage(44, 0, 0, {});
    for (uint32_t i = 28; i < 84; ++i)
        old[i] = static_cast<uint8_t>(i);
    mem_StoreCheckSumLong(old.data(), static_cast<uint32_t>(old.size()));
    std::vector<uint8_t> out(92);
    ASSERT_EQ(gVersionTable[44]->entries[0].converter(old.data(), 88, out.data(), 92), kMemOk);
    // Bytes 18 to 63 keep their place and byte 64 must be 0. The six bytes from old offset 70 then
    // appear at 72, so they have moved up by two.
    EXPECT_EQ(std::memcmp(out.data() + 18, old.data() + 18, 64 - 18), 0);
    EXPECT_EQ(out[64], 0);
    EXPECT_EQ(std::memcmp(out.data() + 72, old.data() + 70, 6), 0);
}

} // namespace
