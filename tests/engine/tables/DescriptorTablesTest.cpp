/*
 * Pins the descriptor tables of stored blocks and library variants to literal expected rows, so
 * that an accidental edit to a table fails here. The first 20 version tables belong to the library
 * variants and the next 36 to the blocks, and both expected lists check that numbering as well as
 * the fields. The library heads are then compared with their number ranges, and the version tables
 * with the number of versions each must list. Expected rows are filled by position, so their order
 * has to match the field order of the structs.
 */
#include <gtest/gtest.h>

#include "MemIds.h"
#include "MemLayouts.h"

namespace {

// One expected row of gCollectionDesc. The block id is also the subscript into the table, so the
// cases may stand in any order.
struct BlockCase {
    int block;
    int verTable;
    // These eight share one type and are filled by position: two swapped numbers in a row still
    // compile and show up only as a failed comparison. A factory of 0 means the block has no
    // image.
    uint16_t version, parts, filter, factory, postStore, preStore, postRecall, preRecall;
};

// The stored blocks: version table, current version, parts and procedure indexes.
const BlockCase kBlocks[] = {
    {block::kSetup, vertable::kSetupVerTable, 3, 1, 6, 0, 0, 0, 8, 6},
    {block::kUserDefine, vertable::kUserDefineVerTable, 0, 4, 0, 0, 0, 0, 9, 0},
    {block::kMIDIRemote, vertable::kMIDIRemoteVerTable, 0, 4, 0, 15, 0, 8, 0, 0},
    {block::kFaderMode, vertable::kFaderModeVerTable, 0, 6, 0, 0, 0, 0, 0, 0},
    {block::kProgram, vertable::kProgramVerTable, 0, 1, 0, 16, 0, 0, 0, 0},
    {block::kControl, vertable::kControlVerTable, 0, 1, 0, 17, 0, 0, 0, 0},
    {block::kTCEvent, vertable::kTCEventVerTable, 0, 1, 0, 0, 0, 0, 10, 0},
    {block::kInEQ, vertable::kInEQVerTable, 0, 1, 0, 18, 0, 0, 11, 0},
    {block::kMixEQ, vertable::kMixEQVerTable, 0, 1, 0, 19, 0, 0, 12, 0},
    {block::kMatrixEQ, vertable::kMatrixEQVerTable, 0, 1, 0, 19, 0, 0, 13, 0},
    {block::kStereoEQ, vertable::kStereoEQVerTable, 0, 1, 0, 19, 0, 0, 14, 0},
    {block::kInDyna1, vertable::kInDyna1VerTable, 0, 1, 0, 20, 0, 0, 15, 0},
    {block::kInDyna2, vertable::kInDyna2VerTable, 0, 1, 0, 21, 0, 0, 16, 0},
    {block::kMixDyna, vertable::kMixDynaVerTable, 0, 1, 0, 21, 0, 0, 17, 0},
    {block::kMatrixDyna, vertable::kMatrixDynaVerTable, 0, 1, 0, 21, 0, 0, 18, 0},
    {block::kStereoDyna, vertable::kStereoDynaVerTable, 0, 1, 0, 21, 0, 0, 19, 0},
    {block::kGEQCol, vertable::kGEQColVerTable, 0, 1, 0, 11, 0, 0, 0, 4},
    {block::kGEQColLeft, vertable::kGEQColLeftVerTable, 0, 1, 0, 22, 0, 0, 0, 7},
    {block::kGEQColRight, vertable::kGEQColRightVerTable, 0, 1, 0, 22, 0, 0, 0, 8},
    {block::kEffectCol, vertable::kEffectColVerTable, 0, 1, 0, 23, 0, 0, 20, 0},
    {block::kPEQCol, vertable::kPEQColVerTable, 0, 1, 0, 12, 0, 0, 0, 0},
    {block::kSurround, vertable::kSurroundVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kMixerSetting, vertable::kMixerSettingVerTable, 2, 1, 0, 0, 0, 0, 0, 0},
    {block::kOutPort, vertable::kOutPortVerTable, 1, 1, 0, 0, 0, 0, 0, 0},
    {block::kMonitor, vertable::kMonitorVerTable, 1, 1, 0, 0, 0, 0, 0, 0},
    {block::kMIDISetting, vertable::kMIDISettingVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kPreference, vertable::kPreferenceVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kCalibration, vertable::kCalibrationVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kLibNumber, vertable::kLibNumberVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKCurrent, vertable::kUKCurrentVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKCreate, vertable::kUKCreateVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKGuest, vertable::kUKGuestVerTable, 0, 1, 0, 0, 0, 0, 21, 0},
    {block::kPrefAdmin, vertable::kPrefAdminVerTable, 0, 1, 0, 0, 0, 0, 22, 0},
    {block::kPrefGuest, vertable::kPrefGuestVerTable, 0, 1, 0, 0, 0, 0, 23, 0},
    {block::kUDEFAdmin, vertable::kUDEFAdminVerTable, 0, 1, 0, 0, 0, 0, 24, 0},
    {block::kUDEFGuest, vertable::kUDEFGuestVerTable, 0, 1, 0, 0, 0, 0, 25, 0},
};

TEST(DescriptorTables, StoredBlocks) {
    ASSERT_EQ(gCollectionDesc.count, 36u);
    // Keeps the expectations as long as the table, so a new block cannot be added without a row
    // here.
    ASSERT_EQ(std::size(kBlocks), 36u);
    for (const BlockCase& c : kBlocks) {
        const CollectionDesc& d = gCollectionDesc.rows[c.block];
        // Block tables follow the 20 library tables in block order: block 5 must name version
        // table 25.
        EXPECT_EQ(c.verTable, c.block + 20);
        EXPECT_EQ(d.verTable, c.verTable) << c.block;
        // Both version fields are compared with the same number, so a block whose newest version
        // is not also its current one fails.
        EXPECT_EQ(d.highestVersion, c.version) << c.block;
        EXPECT_EQ(d.currentVersion, c.version) << c.block;
        EXPECT_EQ(d.reserved, 0) << c.block;
        EXPECT_EQ(d.parts, c.parts) << c.block;
        EXPECT_EQ(d.deliverFilter, c.filter) << c.block;
        EXPECT_EQ(d.factoryImage, c.factory) << c.block;
        EXPECT_EQ(d.postStoreProc, c.postStore) << c.block;
        EXPECT_EQ(d.preStoreProc, c.preStore) << c.block;
        EXPECT_EQ(d.postRecallProc, c.postRecall) << c.block;
        EXPECT_EQ(d.preRecallProc, c.preRecall) << c.block;
        // Stored blocks are numbered after the 11 libraries, so block 0 takes 11. Library variants
        // use their plain library id, 0 to 10.
        EXPECT_EQ(d.libNumElementCh, c.block + 11) << c.block;
        // Blocks carry no flags and no extra bytes; non-zero values occur only in the library
        // heads tested below.
        EXPECT_EQ(d.flags, 0) << c.block;
        EXPECT_EQ(d.extraSize, 0u) << c.block;
    }
}

// One expected library variant. It has no parts column because every variant must have exactly one
// part, which the test states as a constant.
struct VariantCase {
    int library;
    int variant;
    int verTable;
    uint16_t version, filter, factory, postStore, preStore, postRecall, preRecall;
};

// The order of these rows matters, unlike that of the blocks: the test counts along and expects
// row n to name version table n, from the scene at 0 to the head amp at 19.
const VariantCase kVariants[] = {
    {library::kScene, 0, vertable::kSceneVerTable, 4, 1, 1, 1, 1, 1, 1},
    {library::kInputPatch, 0, vertable::kInPatchVerTable, 0, 0, 2, 0, 0, 0, 0},
    {library::kOutputPatch, 0, vertable::kOutPatchVerTable, 0, 0, 3, 0, 0, 0, 0},
    {library::kInputChannel, 0, vertable::kChChVerTable, 1, 2, 4, 2, 2, 2, 2},
    {library::kOutputChannel, 0, vertable::kChMixVerTable, 0, 3, 5, 0, 3, 3, 3},
    {library::kOutputChannel, 1, vertable::kChMatrixVerTable, 0, 4, 6, 0, 3, 3, 3},
    {library::kOutputChannel, 2, vertable::kChStereoVerTable, 0, 5, 7, 0, 3, 3, 3},
    {library::kInputEQ, 0, vertable::kEQChVerTable, 0, 0, 8, 0, 0, 0, 0},
    {library::kOutputEQ, 0, vertable::kEQMixVerTable, 0, 0, 9, 0, 4, 4, 0},
    {library::kOutputEQ, 1, vertable::kEQMatrixVerTable, 0, 0, 9, 0, 4, 0, 0},
    {library::kOutputEQ, 2, vertable::kEQStereoVerTable, 0, 0, 9, 0, 4, 4, 0},
    {library::kDynamics, 0, vertable::kDynaCh1VerTable, 0, 0, 10, 0, 5, 5, 0},
    {library::kDynamics, 1, vertable::kDynaCh2VerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 2, vertable::kDynaMixVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 3, vertable::kDynaMatrixVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 4, vertable::kDynaStereoVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kGEQ, 0, vertable::kGEQVerTable, 0, 0, 11, 0, 0, 0, 4},
    {library::kGEQ, 1, vertable::kPEQVerTable, 0, 0, 12, 0, 0, 0, 0},
    {library::kEffect, 0, vertable::kEffectVerTable, 0, 0, 13, 0, 6, 6, 0},
    {library::kHeadAmp, 0, vertable::kHAVerTable, 1, 0, 14, 0, 7, 7, 5},
};

TEST(DescriptorTables, LibraryVariants) {
    ASSERT_EQ(gLibraryDesc.count, 11u);
    int next = 0;
    for (const VariantCase& c : kVariants) {
        const LibraryDesc& lib = gLibraryDesc.libraries[c.library];
        // Stops the test before a variant number past the end would be used as a subscript.
        ASSERT_LT(c.variant, lib.numVariant);
        const CollectionDesc& d = lib.variants[c.variant];
        // The macro evaluates its arguments once, so the counter moves by exactly one per case.
        EXPECT_EQ(c.verTable, next++) << "library variants take the first version tables in order";
        EXPECT_EQ(d.verTable, c.verTable);
        EXPECT_EQ(d.highestVersion, c.version);
        EXPECT_EQ(d.currentVersion, c.version);
        EXPECT_EQ(d.deliverFilter, c.filter);
        EXPECT_EQ(d.factoryImage, c.factory);
        EXPECT_EQ(d.postStoreProc, c.postStore);
        EXPECT_EQ(d.preStoreProc, c.preStore);
        EXPECT_EQ(d.postRecallProc, c.postRecall);
        EXPECT_EQ(d.preRecallProc, c.preRecall);
        // All variants of a library share its id here: the five dynamics variants all hold the id
        // of kDynamics.
        EXPECT_EQ(d.libNumElementCh, c.library);
        EXPECT_EQ(d.parts, 1);
        EXPECT_EQ(d.reserved, 0);
    }
    // With 56 version tables and 36 blocks, 20 must have been counted, which shows that no variant
    // was left out of the list.
    EXPECT_EQ(next, vertable::kCount - block::kCount);
}

TEST(DescriptorTables, LibraryHeads) {
    const struct {
        int library;
        // readOnly is the highest entry number with fixed contents, not a count: 57 for effects
        // goes with 58 stored images, entry 0 included. The variants column adds up to the 20 rows
        // of the variant list.
        uint16_t max, min, readOnly, variants;
        uint8_t flags;
        uint32_t extra;
    } cases[] = {
        {library::kScene, 300, 0, 0, 1, 0x5d, 0},
        {library::kInputPatch, 1, 0, 0, 1, 0x11, 0},
        {library::kOutputPatch, 1, 0, 0, 1, 0x11, 0},
        {library::kInputChannel, 199, 0, 0, 1, 0x02, 16},
        {library::kOutputChannel, 199, 0, 0, 3, 0x02, 8},
        {library::kInputEQ, 199, 1, 40, 1, 0, 0},
        {library::kOutputEQ, 199, 1, 3, 3, 0, 0},
        {library::kDynamics, 199, 1, 41, 5, 0, 0},
        {library::kGEQ, 199, 0, 0, 2, 0, 0},
        {library::kEffect, 199, 1, 57, 1, 0, 0},
        {library::kHeadAmp, 1, 0, 0, 1, 0x10, 16},
    };
    for (const auto& c : cases) {
        const LibraryDesc& lib = gLibraryDesc.libraries[c.library];
        EXPECT_EQ(lib.libNumMax, c.max) << c.library;
        EXPECT_EQ(lib.libNumMin, c.min) << c.library;
        EXPECT_EQ(lib.readOnlyMax, c.readOnly) << c.library;
        // Fatal, because the loop below takes its bound from numVariant and subscripts the
        // variants with it.
        ASSERT_EQ(lib.numVariant, c.variants) << c.library;
        // Flags and extra size are stored in each variant but must agree across a library, so one
        // expected value serves all three output channel variants.
        for (uint16_t v = 0; v < lib.numVariant; ++v) {
            EXPECT_EQ(lib.variants[v].flags, c.flags) << c.library;
            EXPECT_EQ(lib.variants[v].extraSize, c.extra) << c.library;
        }
    }
}

TEST(DescriptorTables, VersionTablesListEveryVersion) {
    // Lists only the tables with more than one version; a table not named here must have exactly
    // one. The seven listed tables hold 20 versions and the other 49 hold one each, 69 in all.
    const struct {
        int verTable;
        uint32_t versions;
    } older[] = {{vertable::kSceneVerTable, 5},        {vertable::kChChVerTable, 2},
                 {vertable::kHAVerTable, 2},           {vertable::kSetupVerTable, 4},
                 {vertable::kMixerSettingVerTable, 3}, {vertable::kOutPortVerTable, 2},
                 {vertable::kMonitorVerTable, 2}};
    for (int t = 0; t < vertable::kCount; ++t) {
        uint32_t expected = 1;
        for (const auto& o : older)
            if (o.verTable == t)
                expected = o.versions;
        const VerTable* table = gVersionTable[t];
        // Must stop the test on a mismatch: an empty table would make count - 1 wrap round in the
        // last check of the loop.
        ASSERT_EQ(table->count, expected) << t;
        for (uint32_t v = 0; v < table->count; ++v)
            EXPECT_NE(table->entries[v].layout, nullptr);
        // The current version never converts; older ones are wired when the converters exist.
        EXPECT_EQ(table->entries[table->count - 1].converter, nullptr);
    }
    EXPECT_EQ(gVersionTable[vertable::kSceneVerTable]->entries[4].layout, &layout::kSceneVerTableV4);
    // The version constant is the index of the newest entry, one less than the count: five scene
    // versions give 4 and four setup versions give 3.
    EXPECT_EQ(version::kSceneVerTable, 4);
    EXPECT_EQ(version::kSetupVerTable, 3);
}

} // namespace
