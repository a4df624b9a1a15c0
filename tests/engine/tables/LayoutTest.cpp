/*
 * Checks the layout tables by packing them and comparing sizes and byte positions with fixed
 * numbers. Most tests take a version table and a version, fetch the layout, pack it with the
 * number of parts its block has, and look up the offset of an element and parameter. Every version
 * is checked for size, common header and closing checksum; chosen layouts are then checked column
 * by column, and older versions against newer ones. The last test runs the packing rules on small
 * made-up layouts, apart from the tables.
 */
#include <gtest/gtest.h>

#include "LayoutPacker.h"
#include "MemIds.h"
#include "MemLayouts.h"

namespace {

// Neither index is checked, so callers must pass a version below the table's count.
const Layout& layoutOf(int verTable, int version) {
    const VerTable* table = gVersionTable[verTable];
    return *table->entries[version].layout;
}

// Library variants own the first 20 version tables and have one part. Later tables belong to
// blocks in block order, so table 20 reads row 0 of gCollectionDesc.
uint32_t partsOf(int verTable) {
    const int firstBlock = vertable::kCount - block::kCount;
    return verTable < firstBlock ? 1u : gCollectionDesc.rows[verTable - firstBlock].parts;
}

// The part count has to go with the layout, since split rows divide their channels by it and would
// otherwise pack too large.
LayoutPacker packed(int verTable, int version) {
    return LayoutPacker(layoutOf(verTable, version), partsOf(verTable));
}

// A missing column gives 0xffffffff, which no expected offset equals, so the caller's comparison
// fails without a null pointer being read.
uint32_t offsetOf(const LayoutPacker& p, int element, int param, int occurrence = 0) {
    const PackedColumn* c = p.find(static_cast<uint16_t>(element), static_cast<uint16_t>(param), occurrence);
    return c ? c->offset : 0xffffffffu;
}

struct SizeCase {
    int verTable;
    int version;
    // The whole image in bytes, with the 28-byte header and the 4-byte checksum included.
    uint32_t size;
};

// Every image size the console's format fixes, current and older versions.
const SizeCase kSizes[] = {
    {vertable::kSceneVerTable, 4, 14856},      {vertable::kSceneVerTable, 3, 14824},
    {vertable::kSceneVerTable, 2, 14824},      {vertable::kSceneVerTable, 1, 14744},
    {vertable::kSceneVerTable, 0, 14676},      {vertable::kInPatchVerTable, 0, 704},
    {vertable::kOutPatchVerTable, 0, 376},     {vertable::kChChVerTable, 1, 328},
    {vertable::kChChVerTable, 0, 328},         {vertable::kChMixVerTable, 0, 172},
    {vertable::kChMatrixVerTable, 0, 124},     {vertable::kChStereoVerTable, 0, 164},
    {vertable::kEQChVerTable, 0, 64},          {vertable::kEQMixVerTable, 0, 64},
    {vertable::kEQMatrixVerTable, 0, 64},      {vertable::kEQStereoVerTable, 0, 64},
    {vertable::kDynaCh1VerTable, 0, 44},       {vertable::kDynaCh2VerTable, 0, 44},
    {vertable::kDynaMixVerTable, 0, 44},       {vertable::kDynaMatrixVerTable, 0, 44},
    {vertable::kDynaStereoVerTable, 0, 44},    {vertable::kGEQVerTable, 0, 160},
    {vertable::kPEQVerTable, 0, 152},          {vertable::kEffectVerTable, 0, 164},
    {vertable::kHAVerTable, 1, 168},           {vertable::kHAVerTable, 0, 168},
    {vertable::kSetupVerTable, 3, 1828},       {vertable::kSetupVerTable, 2, 1820},
    {vertable::kSetupVerTable, 1, 1576},       {vertable::kSetupVerTable, 0, 1572},
    {vertable::kUserDefineVerTable, 0, 152},   {vertable::kMIDIRemoteVerTable, 0, 3856},
    {vertable::kFaderModeVerTable, 0, 40},     {vertable::kProgramVerTable, 0, 4128},
    {vertable::kControlVerTable, 0, 392},      {vertable::kTCEventVerTable, 0, 12328},
    {vertable::kInEQVerTable, 0, 64},          {vertable::kMixEQVerTable, 0, 64},
    {vertable::kMatrixEQVerTable, 0, 64},      {vertable::kStereoEQVerTable, 0, 64},
    {vertable::kInDyna1VerTable, 0, 44},       {vertable::kInDyna2VerTable, 0, 44},
    {vertable::kMixDynaVerTable, 0, 44},       {vertable::kMatrixDynaVerTable, 0, 44},
    {vertable::kStereoDynaVerTable, 0, 44},    {vertable::kGEQColVerTable, 0, 160},
    {vertable::kGEQColLeftVerTable, 0, 96},    {vertable::kGEQColRightVerTable, 0, 96},
    {vertable::kEffectColVerTable, 0, 180},    {vertable::kPEQColVerTable, 0, 152},
    {vertable::kSurroundVerTable, 0, 48},      {vertable::kMixerSettingVerTable, 2, 568},
    {vertable::kMixerSettingVerTable, 1, 564}, {vertable::kMixerSettingVerTable, 0, 388},
    {vertable::kOutPortVerTable, 1, 536},      {vertable::kOutPortVerTable, 0, 464},
    {vertable::kMonitorVerTable, 1, 92},       {vertable::kMonitorVerTable, 0, 88},
    {vertable::kMIDISettingVerTable, 0, 76},   {vertable::kPreferenceVerTable, 0, 48},
    {vertable::kCalibrationVerTable, 0, 876},  {vertable::kLibNumberVerTable, 0, 76},
    {vertable::kUKCurrentVerTable, 0, 156},    {vertable::kUKCreateVerTable, 0, 156},
    {vertable::kUKGuestVerTable, 0, 148},      {vertable::kPrefAdminVerTable, 0, 56},
    {vertable::kPrefGuestVerTable, 0, 56},     {vertable::kUDEFAdminVerTable, 0, 520},
    {vertable::kUDEFGuestVerTable, 0, 520},
};

// Each row of kSizes becomes a test of its own, so one wrong size does not hide the others.
class LayoutSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LayoutSizes, PackToTheConsolesSize) {
    const SizeCase& c = GetParam();
    const LayoutPacker p = packed(c.verTable, c.version);
    EXPECT_EQ(p.size(), c.size);
    // The checksum is the last word of every image.
    const PackedColumn& last = p.columns().back();
    // Columns are stored in packing order, so the last one is the last value in the image.
    EXPECT_EQ(last.element, elem::kBackupLibraryCheckSum);
    // Also shows that nothing follows the checksum: in a 44-byte image it starts at 40 and fills
    // the last four bytes.
    EXPECT_EQ(last.offset, c.size - 4);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, LayoutSizes, ::testing::ValuesIn(kSizes));

// Makes sure a version added to a table also gets a size: without a matching row in kSizes the
// pair is reported by number.
TEST(Layouts, EveryVersionOfEveryTableHasAStatedSize) {
    ASSERT_EQ(gVersionTableCount, 56u);
    uint32_t versions = 0;
    for (uint32_t t = 0; t < gVersionTableCount; ++t) {
        const VerTable* table = gVersionTable[t];
        for (uint32_t v = 0; v < table->count; ++v) {
            ++versions;
            EXPECT_NE(table->entries[v].layout, nullptr);
            bool stated = false;
            // Looks for a row with this exact pair of table and version.
            for (const SizeCase& c : kSizes)
                stated |= c.verTable == static_cast<int>(t) && c.version == static_cast<int>(v);
            EXPECT_TRUE(stated) << "version table " << t << " version " << v;
        }
    }
    // There are 69 versions and 69 sizes. As each version has been matched, equal counts also mean
    // that no size is listed twice or belongs to a version that does not exist.
    EXPECT_EQ(versions, std::size(kSizes));
}

TEST(Layouts, EveryLayoutStartsWithTheHeaderAndEndsWithTheChecksum) {
    // The four rows that open every layout. The title takes four 4-byte values, bytes 0 to 15;
    // version, attribute and the three extra values fill the rest up to byte 27.
    const struct {
        int element;
        uint16_t first, last, flags;
    } head[] = {{elem::kBackupLibraryTitle, 0, 3, 0xd800},
                {elem::kBackupLibraryVersion, 0, 0, 0x9800},
                {elem::kBackupLibraryAttribute, 0, 0, 0x9800},
                {elem::kBackupLibraryExtra, 0, 2, 0xd800}};
    for (uint32_t t = 0; t < gVersionTableCount; ++t) {
        for (uint32_t v = 0; v < gVersionTable[t]->count; ++v) {
            const Layout& l = *gVersionTable[t]->entries[v].layout;
            // Four header rows, at least one row of contents and the checksum. The check is fatal
            // because the rows are subscripted right after it.
            ASSERT_GE(l.count, 6u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(l.rows[i].element, head[i].element);
                EXPECT_EQ(l.rows[i].firstParam, head[i].first);
                EXPECT_EQ(l.rows[i].lastParam, head[i].last);
                EXPECT_EQ(l.rows[i].flags, head[i].flags);
                EXPECT_EQ(l.rows[i].channels, 1u);
            }
            const LayoutRow& sum = l.rows[l.count - 1];
            EXPECT_EQ(sum.element, elem::kBackupLibraryCheckSum);
            EXPECT_EQ(sum.flags, 0x1800);
            for (uint32_t r = 0; r < l.count; ++r) {
                EXPECT_EQ(l.rows[r].zero, 0);
                // The low ten bits of the flags are unused and must be clear.
                EXPECT_EQ(l.rows[r].flags & 0x03ff, 0);
            }
            // The row checks above compare the table's words; packing the layout then shows that
            // they put the header at the same bytes in every image.
            const LayoutPacker p(l, partsOf(static_cast<int>(t)));
            EXPECT_EQ(offsetOf(p, elem::kBackupLibraryTitle, 0), 0u);
            EXPECT_EQ(offsetOf(p, elem::kBackupLibraryVersion, 0), 16u);
            EXPECT_EQ(offsetOf(p, elem::kBackupLibraryAttribute, 0), 18u);
            // The variant follows the attribute in the next byte and ends at 20, so the two 4-byte
            // values after it need no padding.
            EXPECT_EQ(offsetOf(p, elem::kBackupLibraryExtra, param::kBackupLibraryExtra::kVariant), 19u);
            EXPECT_EQ(offsetOf(p, elem::kBackupLibraryExtra, param::kBackupLibraryExtra::kCompressedSize),
                      20u);
            EXPECT_EQ(
                offsetOf(p, elem::kBackupLibraryExtra, param::kBackupLibraryExtra::kCompressStartOffset),
                24u);
        }
    }
}

TEST(Layouts, InputEqualiserBlockExample) {
    const Layout& l = layoutOf(vertable::kInEQVerTable, 0);
    // Four header rows, the high-pass filter, the equaliser and the checksum make seven.
    ASSERT_EQ(l.count, 7u);
    EXPECT_EQ(l.rows[4].flags, 0xd400);
    EXPECT_EQ(l.rows[5].flags, 0xd400);
    const LayoutPacker p = packed(vertable::kInEQVerTable, 0);
    using namespace param::kInputEQ;
    // Flags take a whole byte each because there is one channel. The frequency of band 1 ends at
    // 40, so its 2-byte gain follows directly. The frequency of band 2 is at 44, which would put
    // the gain at 45, so it moves to 46 and leaves a padding byte. The band 4 gain at 58 ends
    // exactly where the checksum starts.
    const struct {
        int element, param;
        uint32_t offset;
    } cases[] = {
        {elem::kInputHPF, param::kInputHPF::kEQHPFOn, 28},
        {elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 29},
        {elem::kInputEQ, kEQFlat, 30},
        {elem::kInputEQ, kEQType, 31},
        {elem::kInputEQ, kEQOn, 32},
        {elem::kInputEQ, kEQ1Type, 33},
        {elem::kInputEQ, kEQ4Type, 34},
        {elem::kInputEQ, kEQ1HPFOn, 35},
        {elem::kInputEQ, kEQ4LPFOn, 36},
        {elem::kInputEQ, kEQ1Bypass, 37},
        {elem::kInputEQ, kEQ1Q, 38},
        {elem::kInputEQ, kEQ1F, 39},
        {elem::kInputEQ, kEQ1G, 40},
        {elem::kInputEQ, kEQ2Bypass, 42},
        {elem::kInputEQ, kEQ2Q, 43},
        {elem::kInputEQ, kEQ2F, 44},
        {elem::kInputEQ, kEQ2G, 46},
        {elem::kInputEQ, kEQ4G, 58},
        {elem::kBackupLibraryCheckSum, 0, 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offsetOf(p, c.element, c.param), c.offset) << c.element << "/" << c.param;
    // Q takes one byte and gain two; the widths explain why only the gains are moved to even
    // offsets.
    EXPECT_EQ(p.find(elem::kInputEQ, kEQ1Q)->width, 1);
    EXPECT_EQ(p.find(elem::kInputEQ, kEQ1G)->width, 2);
}

TEST(Layouts, SceneColumnsThatTheHeadAmpSwapAddresses) {
    const LayoutPacker p = packed(vertable::kSceneVerTable, 4);
    using namespace param::kWK370;
    // The columns follow without gaps, so each offset can be worked out from the one before. 56
    // phantom bits take 7 bytes, from 653 to 660, and 56 gain bytes then lead to 716. In kWK370,
    // eight gain columns of 6 bytes lead from 14738 to 14786, while eight columns of 6 bits take
    // one byte each and lead to 14794. The last phantom byte is 14849, and the checksum moves up
    // to the next multiple of 4, 14852.
    const struct {
        int element, param;
        uint32_t offset;
        uint16_t channels;
    } cases[] = {
        {elem::kInputHA, param::kInputHA::kHAPhantom, 653, 56},
        {elem::kInputHA, param::kInputHA::kHAGain, 660, 56},
        {elem::kInputHA, param::kInputHA::kESHPFFreq, 716, 56},
        {elem::kInputHA, param::kInputHA::kESHPF, 772, 56},
        {elem::kPatchInInput, 0, 13697, 56},
        {elem::kPatchInInsertInput, 0, 13753, 56},
        {elem::kPatchInInsertMix, 0, 13809, 16},
        {elem::kPatchInInsertMatrix, 0, 13825, 8},
        {elem::kPatchInInsertStereo, 0, 13833, 3},
        {elem::kPatchInCascadeMix, 0, 13836, 16},
        {elem::kPatchInCascadeMatrix, 0, 13852, 8},
        {elem::kPatchInCascadeStereo, 0, 13860, 3},
        {elem::kPatchInCascadeCue, 0, 13863, 2},
        {elem::kPatchOutOmniOutSrc, 0, 14372, 32},
        {elem::kPatchOutSlotOutSrc, param::kPatchOutSlotOutSrc::kSlotOut1, 14404, 3},
        {elem::kPatchOutSlotOutSrc, param::kPatchOutSlotOutSrc::kSlotOut16, 14404 + 3 * 15, 3},
        {elem::kWK370, kWK370Gain1, 14738, 6},
        {elem::kWK370, kWK370Gain8, 14738 + 6 * 7, 6},
        {elem::kWK370, kWK370HPF1, 14786, 6},
        {elem::kWK370, kWK370HPF8, 14786 + 7, 6},
        {elem::kWK370, kWK370HPFFreq1, 14794, 6},
        {elem::kWK370, kWK370HPFFreq8, 14794 + 6 * 7, 6},
        {elem::kWK370, kWK370Phantom1, 14842, 6},
        {elem::kWK370, kWK370Phantom8, 14842 + 7, 6},
        {elem::kBackupLibraryCheckSum, 0, 14852, 1},
    };
    for (const auto& c : cases) {
        const PackedColumn* col = p.find(static_cast<uint16_t>(c.element), static_cast<uint16_t>(c.param));
        // Fatal, because the column is read through the pointer in the next lines.
        ASSERT_NE(col, nullptr) << c.element;
        EXPECT_EQ(col->offset, c.offset) << c.element << "/" << c.param;
        // The channel count is checked with the offset, since whoever addresses a column by bytes
        // also needs to know how many values it holds.
        EXPECT_EQ(col->channels, c.channels) << c.element << "/" << c.param;
    }
    // Width 0 means one bit per channel: channel n is found inside a byte, not at offset + n.
    EXPECT_EQ(p.find(elem::kInputHA, param::kInputHA::kHAPhantom)->width, 0);
    EXPECT_EQ(p.find(elem::kWK370, kWK370HPF1)->width, 0);
    EXPECT_EQ(p.find(elem::kWK370, kWK370Gain1)->width, 1);
}

TEST(Layouts, SceneHoldsEverySceneElementInOrder) {
    const Layout& l = layoutOf(vertable::kSceneVerTable, 4);
    // 4 header rows, 162 scene elements numbered 0 to 161, and the checksum.
    ASSERT_EQ(l.count, 167u);
    for (int e = elem::kNumModules; e <= elem::kWK370; ++e) {
        // Row 4 + e has to hold element e, so an element inserted or moved in the middle of the
        // scene breaks every row after it.
        const LayoutRow& row = l.rows[4 + e];
        EXPECT_EQ(row.element, e);
        // Together with the mode and the top two flag bits, this pins each row to start at the
        // element's first parameter.
        EXPECT_EQ(row.firstParam, 0);
        EXPECT_EQ((row.flags & kLayoutModeMask) >> kLayoutModeShift, kLayoutModeAll);
        EXPECT_EQ(row.flags & 0xc000, 0xc000);
    }
}

TEST(Layouts, MarkedRows) {
    int scene = 0;
    const Layout& l = layoutOf(vertable::kSceneVerTable, 4);
    for (uint32_t r = 0; r < l.count; ++r)
        scene += (l.rows[r].flags & kLayoutFlagMarked) != 0;
    EXPECT_EQ(scene, 60);
    const int equalisers[] = {vertable::kInEQVerTable, vertable::kMixEQVerTable, vertable::kMatrixEQVerTable,
                              vertable::kStereoEQVerTable, vertable::kPEQColVerTable};
    for (int t : equalisers) {
        const Layout& eq = layoutOf(t, 0);
        // Starts after the four header rows and stops before the checksum, so only the rows with
        // equaliser contents must be marked.
        for (uint32_t r = 4; r + 1 < eq.count; ++r)
            EXPECT_NE(eq.rows[r].flags & kLayoutFlagMarked, 0) << t;
    }
}

TEST(Layouts, OlderScenesDifferWhereTheirVersionsDiffer) {
    // The width of the group selector mask and the insert location of the oldest scenes.
    const LayoutPacker v4 = packed(vertable::kSceneVerTable, 4);
    // Versions 3 and 4 have the same number of rows, yet 14824 against 14856 bytes, so the
    // differences lie in widths and parameters inside the rows.
    const LayoutPacker v3 = packed(vertable::kSceneVerTable, 3);
    const LayoutPacker v0 = packed(vertable::kSceneVerTable, 0);
    // The mask grew from one byte to two per channel, so a version 3 image cannot be read with
    // version 4 offsets from this column on.
    EXPECT_EQ(v4.find(elem::kGroupSelectorMask, 0)->width, 2);
    EXPECT_EQ(v3.find(elem::kGroupSelectorMask, 0)->width, 1);
    EXPECT_EQ(v0.find(elem::kInputInsert, param::kInputInsert::kInsertLocation)->width, 0);
    // Version 0 has 16 channels here, while version 4 packs 32 at offset 14372.
    EXPECT_EQ(v0.find(elem::kPatchOutOmniOutSrc, 0)->channels, 16);
    // A null result is the expected answer here: the parameter does not exist in that version, so
    // it has no position at all.
    EXPECT_EQ(v0.find(elem::kInputHA, param::kInputHA::kESHPFFreq), nullptr);
    EXPECT_EQ(v3.find(elem::kWK370Host, param::kWK370Host::kASIOStreamer), nullptr);
    const Layout& l1 = layoutOf(vertable::kSceneVerTable, 1);
    // Version 1 keeps this row at the same index as version 4, but without the 0x4000 flag that
    // version 4 sets on every scene row.
    EXPECT_EQ(l1.rows[4 + elem::kWK370Host].flags, 0x8800);
    EXPECT_EQ(layoutOf(vertable::kSceneVerTable, 3).count, 167u);
}

TEST(Layouts, OutputChannelVariantSections) {
    // The three variants have similar sections at different offsets, so a position from one cannot
    // be used for another: the dynamics link is at 44 for a mix but at 40 for a matrix. Gaps come
    // from alignment. In the mix image the second LCR value is at 31 and the 2-byte fade time
    // follows at 32, while the last dynamics value at 60 takes two bytes and puts the EQ link at
    // 62. The mix matrix pair at 165 is the last content byte before the checksum at 168.
    const struct {
        int verTable;
        int element, param;
        uint32_t offset;
    } cases[] = {
        {vertable::kChMixVerTable, elem::kMixPostToStereo, 0, 28},
        {vertable::kChMixVerTable, elem::kMixStMonoLCR, 0, 29},
        {vertable::kChMixVerTable, elem::kMixLCR, 0, 30},
        {vertable::kChMixVerTable, elem::kMixLCR, 1, 31},
        {vertable::kChMixVerTable, elem::kMixFadeTime, 0, 32},
        {vertable::kChMixVerTable, elem::kMixFadeTime, 1, 34},
        {vertable::kChMixVerTable, elem::kMixInsert, 0, 36},
        {vertable::kChMixVerTable, elem::kMixOn, 0, 38},
        {vertable::kChMixVerTable, elem::kMixBalance, 0, 39},
        {vertable::kChMixVerTable, elem::kMixFader, 0, 40},
        {vertable::kChMixVerTable, elem::kMixAttenuator, 1, 42},
        {vertable::kChMixVerTable, elem::kMixDynaLink, 0, 44},
        {vertable::kChMixVerTable, elem::kMixDynamics, 0, 45},
        {vertable::kChMixVerTable, elem::kMixDynamics, 16, 60},
        {vertable::kChMixVerTable, elem::kMixEQLink, 0, 62},
        {vertable::kChMixVerTable, elem::kMixEQ, 0, 63},
        {vertable::kChMixVerTable, elem::kMixEQ, 22, 92},
        {vertable::kChMixVerTable, elem::kMixToMatrix, 0, 94},
        {vertable::kChMixVerTable, elem::kMixToMatrix, 26, 128},
        {vertable::kChMixVerTable, elem::kMixToMatrixPan, 0, 130},
        {vertable::kChMixVerTable, elem::kMixToStereo, 0, 134},
        {vertable::kChMixVerTable, elem::kMixToMono, 0, 137},
        {vertable::kChMixVerTable, elem::kMixGroup, 0, 138},
        {vertable::kChMixVerTable, elem::kMixDCA, 0, 146},
        {vertable::kChMixVerTable, elem::kNameMixModule, 0, 156},
        {vertable::kChMixVerTable, elem::kIconMixChannel, 0, 164},
        {vertable::kChMixVerTable, elem::kBackupMatrixPair, 0, 165},
        {vertable::kChMatrixVerTable, elem::kMatrixFadeTime, 0, 28},
        {vertable::kChMatrixVerTable, elem::kMatrixInsert, 0, 32},
        {vertable::kChMatrixVerTable, elem::kMatrixFader, 0, 36},
        {vertable::kChMatrixVerTable, elem::kMatrixDynaLink, 0, 40},
        {vertable::kChMatrixVerTable, elem::kMatrixEQLink, 0, 58},
        {vertable::kChMatrixVerTable, elem::kMatrixEQ, 0, 59},
        {vertable::kChMatrixVerTable, elem::kMatrixGroup, 0, 90},
        {vertable::kChMatrixVerTable, elem::kMatrixDCA, 0, 98},
        {vertable::kChMatrixVerTable, elem::kNameMatrixModule, 0, 108},
        {vertable::kChMatrixVerTable, elem::kIconMatrixChannel, 0, 116},
        {vertable::kChStereoVerTable, elem::kStereoFadeTime, 0, 28},
        {vertable::kChStereoVerTable, elem::kStereoEQ, 0, 59},
        {vertable::kChStereoVerTable, elem::kStereoToMatrix, 0, 90},
        {vertable::kChStereoVerTable, elem::kStereoToMatrixPan, 0, 126},
        {vertable::kChStereoVerTable, elem::kStereoGroup, 0, 130},
        {vertable::kChStereoVerTable, elem::kStereoDCA, 0, 138},
        {vertable::kChStereoVerTable, elem::kNameStereoOutModule, 0, 148},
        {vertable::kChStereoVerTable, elem::kIconStereoChannel, 0, 156},
        {vertable::kChStereoVerTable, elem::kBackupMatrixPair, 0, 157},
    };
    // Packs the layout again for each case, which keeps the list free to mix the three variants.
    for (const auto& c : cases)
        EXPECT_EQ(offsetOf(packed(c.verTable, 0), c.element, c.param), c.offset)
            << c.verTable << ": " << c.element << "/" << c.param;
    // The matrix pair travels as the 8 bits of one byte.
    const LayoutPacker mix = packed(vertable::kChMixVerTable, 0);
    const PackedColumn* pair = mix.find(elem::kBackupMatrixPair, 0);
    EXPECT_EQ(pair->channels, 8);
    EXPECT_EQ(pair->width, 0);
}

TEST(Layouts, InputChannelAndPatchLibraries) {
    const LayoutPacker ch = packed(vertable::kChChVerTable, 1);
    // With a single channel the phantom bit still takes a whole byte, so the four head amp values
    // sit at 28, 29, 30 and 31. In the scene the same columns hold 56 channels and lie up to 56
    // bytes apart.
    EXPECT_EQ(offsetOf(ch, elem::kInputHA, param::kInputHA::kHAPhantom), 28u);
    EXPECT_EQ(offsetOf(ch, elem::kInputHA, param::kInputHA::kHAGain), 29u);
    EXPECT_EQ(offsetOf(ch, elem::kInputHA, param::kInputHA::kESHPFFreq), 30u);
    EXPECT_EQ(offsetOf(ch, elem::kInputHA, param::kInputHA::kESHPF), 31u);
    EXPECT_EQ(offsetOf(ch, elem::kBackupLibraryCheckSum, 0), 324u);
    const LayoutPacker in = packed(vertable::kInPatchVerTable, 0);
    // The same offset at which the factory input patch image holds "ch 1", so the image and the
    // layout agree on where the names start.
    EXPECT_EQ(offsetOf(in, elem::kNameInputChannel, param::kNameInputChannel::kNameShort1), 196u);
    EXPECT_EQ(in.find(elem::kNameInputChannel, 0)->channels, 56);
}

TEST(Layouts, HeadAmpEntriesOfVersionZeroKeepTheirFirstBytes) {
    const LayoutPacker v1 = packed(vertable::kHAVerTable, 1);
    const LayoutPacker v0 = packed(vertable::kHAVerTable, 0);
    // Version 0 columns are visited in packing order, so their offsets rise and the loop can stop
    // at the first one from 31 on. Everything before that must have the same offset in version 1.
    for (const PackedColumn& c : v0.columns()) {
        if (c.offset >= 31)
            break;
        EXPECT_EQ(offsetOf(v1, c.element, c.param), c.offset) << c.element << "/" << c.param;
    }
    // Byte 31 is where version 1 has a value of its own, so positions are only shared below it.
    // The equal image size of 168 bytes does not mean that the contents line up.
    EXPECT_EQ(offsetOf(v1, elem::kWK370Host, param::kWK370Host::kASIOStreamer), 31u);
}

TEST(Layouts, MixerSettingPositions) {
    // In version 2 the meter setup starts at 43 and the recall safe switch at 201. In version 0
    // both are 6 bytes earlier, at 37 and 195.
    const LayoutPacker v2 = packed(vertable::kMixerSettingVerTable, 2);
    EXPECT_EQ(offsetOf(v2, elem::kSetupPairMode, 0), 28u);
    EXPECT_EQ(offsetOf(v2, elem::kSetupPanNominal, param::kSetupPanNominal::kPanNominalForSt), 30u);
    EXPECT_EQ(offsetOf(v2, elem::kSetupWK370, param::kSetupWK370::kWK370Port), 31u);
    EXPECT_EQ(offsetOf(v2, elem::kSetupMeterSetup, 0), 43u);
    EXPECT_EQ(offsetOf(v2, elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeOn), 201u);
    // The last content column: it starts at 562, and the checksum follows at 564 in the 568-byte
    // image.
    EXPECT_EQ(offsetOf(v2, elem::kSetupWK370CommPort, 0), 562u);
    const LayoutPacker v0 = packed(vertable::kMixerSettingVerTable, 0);
    EXPECT_EQ(offsetOf(v0, elem::kSetupMeterSetup, 0), 37u);
    EXPECT_EQ(offsetOf(v0, elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeOn), 195u);
    // The recall safe mode takes two bytes per channel in version 0 and four in version 2, so
    // converting it means widening each value and not copying the block.
    EXPECT_EQ(v0.find(elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode)->width, 2);
    EXPECT_EQ(v2.find(elem::kSetupRecallSafeIn, param::kSetupRecallSafeIn::kRecallSafeMode)->width, 4);
}

TEST(Layouts, MonitorPositions) {
    const LayoutPacker v1 = packed(vertable::kMonitorVerTable, 1);
    const LayoutPacker v0 = packed(vertable::kMonitorVerTable, 0);
    using namespace param::kSetupMonitor;
    // Both versions agree up to the level link at 63 and differ after it: the delay time is at 70
    // in version 0 and at 72 in version 1.
    EXPECT_EQ(offsetOf(v1, elem::kSetupMonitor, kMonitorLevelLink), 63u);
    EXPECT_EQ(offsetOf(v0, elem::kSetupMonitor, kMonitorLevelLink), 63u);
    EXPECT_EQ(offsetOf(v1, elem::kSetupMonitor, kMonitorDigitalAssign), 64u);
    EXPECT_EQ(offsetOf(v1, elem::kSetupMonitorDelay, param::kSetupMonitorDelay::kDelayTime), 72u);
    EXPECT_EQ(offsetOf(v0, elem::kSetupMonitorDelay, param::kSetupMonitorDelay::kDelayTime), 70u);
    // The delay time is one column with three values, so the next parameter starts after all
    // three.
    EXPECT_EQ(v1.find(elem::kSetupMonitorDelay, param::kSetupMonitorDelay::kDelayTime)->channels, 3);
}

TEST(Layouts, SplitBlocksHoldOnePartsChannels) {
    const LayoutPacker user = packed(vertable::kUserDefineVerTable, 0);
    EXPECT_EQ(partsOf(vertable::kUserDefineVerTable), 4u);
    // One image holds the channels of one part, not of the whole element: 48 channels shared among
    // 4 parts leave 12.
    EXPECT_EQ(user.find(elem::kSetupUserDefine, 0)->channels, 12);
    const LayoutPacker fader = packed(vertable::kFaderModeVerTable, 0);
    EXPECT_EQ(partsOf(vertable::kFaderModeVerTable), 6u);
    EXPECT_EQ(fader.find(elem::kSetupDCAAssign, 0)->channels, 1);
    const Layout& l = layoutOf(vertable::kFaderModeVerTable, 0);
    // The row itself says 6 channels, but in split mode the packer ignores that number and divides
    // the element's own count by the parts, which gives the 1 above. Reading the row's count
    // directly would make the column six times too long.
    EXPECT_EQ(l.rows[4].channels, 6);
    EXPECT_EQ((l.rows[4].flags & kLayoutModeMask) >> kLayoutModeShift, kLayoutModeSplit);
}

// The packing rules themselves, on made-up elements behind a 28-byte stand-in for the header.
TEST(LayoutPacking, BitsStartOnAFreshByteAndWiderValuesAlignFromTheImageStart) {
    // Each case gives the kinds, expected offsets and total size for two neighbouring columns with
    // the same channel count.
    struct Case {
        uint16_t channels;
        uint8_t kinds[2];
        uint32_t offsets[2];
        // 10 bits from 28 end inside byte 29, so the words start at 30 and 20 bytes later the size
        // is 50. 9 bits also end in byte 29, but 4-byte values wait for 32, and 32 + 36 gives 68.
        // Two columns of 3 bits do not share a byte and end at 30. Three bytes put the next bits
        // at 31, and the size is 32.
        uint32_t size;
    } cases[] = {
        {10, {kKindBit, kKindWord}, {28, 30}, 50},
        {9, {kKindBit, kKindLong}, {28, 32}, 68},
        {3, {kKindBit, kKindBit}, {28, 29}, 30},
        {3, {kKindByte, kKindBit}, {28, 31}, 32},
    };
    for (const Case& c : cases) {
        // Element 0 is one column of 28 bytes, so element 1 starts at 28 as it would in a real
        // image. Element 1 has parameters 0 and 1, the two columns under test.
        const LayoutRow rows[] = {{28, 0, 0, 0, 0xc800, 0}, {c.channels, 1, 1, 0, 0xc800, 0}};
        const Layout layout{2, rows};
        // The callbacks replace the descriptor tables, so the test depends on the packing rules
        // alone. They refer to the loop variable, which is fine because the packer calls them only
        // while it is being constructed. With one part, the element's count and the row's count
        // are the same.
        const LayoutPacker p(
            layout, 1,
            [&](uint16_t element, uint16_t param) -> uint8_t {
                return element == 0 ? uint8_t{kKindByte} : c.kinds[param];
            },
            [&](uint16_t element) -> uint16_t { return element == 0 ? 28 : c.channels; });
        EXPECT_EQ(p.find(1, 0)->offset, c.offsets[0]) << c.channels;
        EXPECT_EQ(p.find(1, 1)->offset, c.offsets[1]) << c.channels;
        EXPECT_EQ(p.size(), c.size) << c.channels;
    }
}

} // namespace
