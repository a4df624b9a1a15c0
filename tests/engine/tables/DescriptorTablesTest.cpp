#include <gtest/gtest.h>

#include "MemIds.h"
#include "MemLayouts.h"

namespace {

struct BlockCase {
    int block;
    int verTable;
    uint16_t version, parts, filter, factory, postStore, preStore, postRecall, preRecall;
};

// The stored blocks: version table, current version, parts and procedure indexes.
const BlockCase kBlocks[] = {
    {block::kSetup, vertable::SetupVerTable, 3, 1, 6, 0, 0, 0, 8, 6},
    {block::kUserDefine, vertable::UserDefineVerTable, 0, 4, 0, 0, 0, 0, 9, 0},
    {block::kMIDIRemote, vertable::MIDIRemoteVerTable, 0, 4, 0, 15, 0, 8, 0, 0},
    {block::kFaderMode, vertable::FaderModeVerTable, 0, 6, 0, 0, 0, 0, 0, 0},
    {block::kProgram, vertable::ProgramVerTable, 0, 1, 0, 16, 0, 0, 0, 0},
    {block::kControl, vertable::ControlVerTable, 0, 1, 0, 17, 0, 0, 0, 0},
    {block::kTCEvent, vertable::TCEventVerTable, 0, 1, 0, 0, 0, 0, 10, 0},
    {block::kInEQ, vertable::InEQVerTable, 0, 1, 0, 18, 0, 0, 11, 0},
    {block::kMixEQ, vertable::MixEQVerTable, 0, 1, 0, 19, 0, 0, 12, 0},
    {block::kMatrixEQ, vertable::MatrixEQVerTable, 0, 1, 0, 19, 0, 0, 13, 0},
    {block::kStereoEQ, vertable::StereoEQVerTable, 0, 1, 0, 19, 0, 0, 14, 0},
    {block::kInDyna1, vertable::InDyna1VerTable, 0, 1, 0, 20, 0, 0, 15, 0},
    {block::kInDyna2, vertable::InDyna2VerTable, 0, 1, 0, 21, 0, 0, 16, 0},
    {block::kMixDyna, vertable::MixDynaVerTable, 0, 1, 0, 21, 0, 0, 17, 0},
    {block::kMatrixDyna, vertable::MatrixDynaVerTable, 0, 1, 0, 21, 0, 0, 18, 0},
    {block::kStereoDyna, vertable::StereoDynaVerTable, 0, 1, 0, 21, 0, 0, 19, 0},
    {block::kGEQCol, vertable::GEQColVerTable, 0, 1, 0, 11, 0, 0, 0, 4},
    {block::kGEQColLeft, vertable::GEQColLeftVerTable, 0, 1, 0, 22, 0, 0, 0, 7},
    {block::kGEQColRight, vertable::GEQColRightVerTable, 0, 1, 0, 22, 0, 0, 0, 8},
    {block::kEffectCol, vertable::EffectColVerTable, 0, 1, 0, 23, 0, 0, 20, 0},
    {block::kPEQCol, vertable::PEQColVerTable, 0, 1, 0, 12, 0, 0, 0, 0},
    {block::kSurround, vertable::SurroundVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kMixerSetting, vertable::MixerSettingVerTable, 2, 1, 0, 0, 0, 0, 0, 0},
    {block::kOutPort, vertable::OutPortVerTable, 1, 1, 0, 0, 0, 0, 0, 0},
    {block::kMonitor, vertable::MonitorVerTable, 1, 1, 0, 0, 0, 0, 0, 0},
    {block::kMIDISetting, vertable::MIDISettingVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kPreference, vertable::PreferenceVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kCalibration, vertable::CalibrationVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kLibNumber, vertable::LibNumberVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKCurrent, vertable::UKCurrentVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKCreate, vertable::UKCreateVerTable, 0, 1, 0, 0, 0, 0, 0, 0},
    {block::kUKGuest, vertable::UKGuestVerTable, 0, 1, 0, 0, 0, 0, 21, 0},
    {block::kPrefAdmin, vertable::PrefAdminVerTable, 0, 1, 0, 0, 0, 0, 22, 0},
    {block::kPrefGuest, vertable::PrefGuestVerTable, 0, 1, 0, 0, 0, 0, 23, 0},
    {block::kUDEFAdmin, vertable::UDEFAdminVerTable, 0, 1, 0, 0, 0, 0, 24, 0},
    {block::kUDEFGuest, vertable::UDEFGuestVerTable, 0, 1, 0, 0, 0, 0, 25, 0},
};

TEST(DescriptorTables, StoredBlocks) {
    ASSERT_EQ(gCollectionDesc.count, 36u);
    ASSERT_EQ(std::size(kBlocks), 36u);
    for (const BlockCase& c : kBlocks) {
        const CollectionDesc& d = gCollectionDesc.rows[c.block];
        EXPECT_EQ(c.verTable, c.block + 20);
        EXPECT_EQ(d.verTable, c.verTable) << c.block;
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
        EXPECT_EQ(d.libNumElementCh, c.block + 11) << c.block;
        EXPECT_EQ(d.flags, 0) << c.block;
        EXPECT_EQ(d.extraSize, 0u) << c.block;
    }
}

struct VariantCase {
    int library;
    int variant;
    int verTable;
    uint16_t version, filter, factory, postStore, preStore, postRecall, preRecall;
};

const VariantCase kVariants[] = {
    {library::kScene, 0, vertable::SceneVerTable, 4, 1, 1, 1, 1, 1, 1},
    {library::kInputPatch, 0, vertable::InPatchVerTable, 0, 0, 2, 0, 0, 0, 0},
    {library::kOutputPatch, 0, vertable::OutPatchVerTable, 0, 0, 3, 0, 0, 0, 0},
    {library::kInputChannel, 0, vertable::ChChVerTable, 1, 2, 4, 2, 2, 2, 2},
    {library::kOutputChannel, 0, vertable::ChMixVerTable, 0, 3, 5, 0, 3, 3, 3},
    {library::kOutputChannel, 1, vertable::ChMatrixVerTable, 0, 4, 6, 0, 3, 3, 3},
    {library::kOutputChannel, 2, vertable::ChStereoVerTable, 0, 5, 7, 0, 3, 3, 3},
    {library::kInputEQ, 0, vertable::EQChVerTable, 0, 0, 8, 0, 0, 0, 0},
    {library::kOutputEQ, 0, vertable::EQMixVerTable, 0, 0, 9, 0, 4, 4, 0},
    {library::kOutputEQ, 1, vertable::EQMatrixVerTable, 0, 0, 9, 0, 4, 0, 0},
    {library::kOutputEQ, 2, vertable::EQStereoVerTable, 0, 0, 9, 0, 4, 4, 0},
    {library::kDynamics, 0, vertable::DynaCh1VerTable, 0, 0, 10, 0, 5, 5, 0},
    {library::kDynamics, 1, vertable::DynaCh2VerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 2, vertable::DynaMixVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 3, vertable::DynaMatrixVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kDynamics, 4, vertable::DynaStereoVerTable, 0, 0, 10, 0, 5, 0, 0},
    {library::kGEQ, 0, vertable::GEQVerTable, 0, 0, 11, 0, 0, 0, 4},
    {library::kGEQ, 1, vertable::PEQVerTable, 0, 0, 12, 0, 0, 0, 0},
    {library::kEffect, 0, vertable::EffectVerTable, 0, 0, 13, 0, 6, 6, 0},
    {library::kHeadAmp, 0, vertable::HAVerTable, 1, 0, 14, 0, 7, 7, 5},
};

TEST(DescriptorTables, LibraryVariants) {
    ASSERT_EQ(gLibraryDesc.count, 11u);
    int next = 0;
    for (const VariantCase& c : kVariants) {
        const LibraryDesc& lib = gLibraryDesc.libraries[c.library];
        ASSERT_LT(c.variant, lib.numVariant);
        const CollectionDesc& d = lib.variants[c.variant];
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
        EXPECT_EQ(d.libNumElementCh, c.library);
        EXPECT_EQ(d.parts, 1);
        EXPECT_EQ(d.reserved, 0);
    }
    EXPECT_EQ(next, vertable::kCount - block::kCount);
}

TEST(DescriptorTables, LibraryHeads) {
    const struct {
        int library;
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
        ASSERT_EQ(lib.numVariant, c.variants) << c.library;
        for (uint16_t v = 0; v < lib.numVariant; ++v) {
            EXPECT_EQ(lib.variants[v].flags, c.flags) << c.library;
            EXPECT_EQ(lib.variants[v].extraSize, c.extra) << c.library;
        }
    }
}

TEST(DescriptorTables, VersionTablesListEveryVersion) {
    const struct {
        int verTable;
        uint32_t versions;
    } older[] = {{vertable::SceneVerTable, 5},        {vertable::ChChVerTable, 2},
                 {vertable::HAVerTable, 2},           {vertable::SetupVerTable, 4},
                 {vertable::MixerSettingVerTable, 3}, {vertable::OutPortVerTable, 2},
                 {vertable::MonitorVerTable, 2}};
    for (int t = 0; t < vertable::kCount; ++t) {
        uint32_t expected = 1;
        for (const auto& o : older)
            if (o.verTable == t)
                expected = o.versions;
        const VerTable* table = gVersionTable[t];
        ASSERT_EQ(table->count, expected) << t;
        for (uint32_t v = 0; v < table->count; ++v)
            EXPECT_NE(table->entries[v].layout, nullptr);
        // The current version never converts; older ones are wired when the converters exist.
        EXPECT_EQ(table->entries[table->count - 1].converter, nullptr);
    }
    EXPECT_EQ(gVersionTable[vertable::SceneVerTable]->entries[4].layout, &layout::kSceneVerTableV4);
    EXPECT_EQ(version::SceneVerTable, 4);
    EXPECT_EQ(version::SetupVerTable, 3);
}

} // namespace
