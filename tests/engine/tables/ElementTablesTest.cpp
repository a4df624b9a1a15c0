/*
 * Checks the element and parameter descriptor tables, first with rules that hold for whole ranges
 * of rows and then with exact values for a few elements. Each lookup goes through ElementRows,
 * which finds an element's row by its position, so element numbers and row order have to agree.
 * The range checks cover storage tags, plane masks, unused bits, procedure indexes and the order
 * of minimum, default and maximum.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ElementRows.h"
#include "MemIds.h"

namespace {

// The test framework builds a new fixture for each test, so every test walks the descriptor words
// afresh.
class ElementTables : public ::testing::Test {
protected:
    ElementRows rows;
};

TEST_F(ElementTables, CountsElementsAndParameters) {
    // The first word of the table is the number of rows that follow.
    EXPECT_EQ(gElementDesc[0], 532u);
    EXPECT_EQ(rows.count(), static_cast<uint32_t>(elem::kCount));
    EXPECT_EQ(rows.totalParams(), 2550u);
}

TEST_F(ElementTables, SharesIdenticalParameterRows) {
    // The tuple makes two rows count as equal only when all of these fields agree.
    std::set<std::tuple<int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t,
                        uint8_t, uint8_t>>
        distinct;
    for (uint32_t i = 0; i < gParamDescCount; ++i) {
        const ParamDesc& d = gParamDesc[i];
        distinct.emplace(d.min, d.max, d.def, d.kind, d.exceptionProc, d.minMaxProc, d.defaultProc, d.getProc,
                         d.pairCopy, d.pairReset, d.fill);
    }
    // Equal sizes mean that no parameter row is stored twice. That there are fewer rows than the
    // 2550 parameters shows that elements share them.
    EXPECT_EQ(distinct.size(), gParamDescCount);
    EXPECT_LT(gParamDescCount, 2550u);
}

TEST_F(ElementTables, StorageTagsFollowIndexRanges) {
    struct Range {
        uint32_t first, last, tag;
    };
    // Both ends of a range are included. The three pinned ends below put the scene at 0 to 161 and
    // end the setup elements at 295 and the backup elements at 467.
    const Range ranges[] = {{elem::kNumModules, elem::kWK370, kTagScene},
                            {elem::kSetupPreference, elem::kSetupWK370CommPort, kTagSetup},
                            {elem::kBackupLCDWindow, elem::kBackupAdvancedFunction, kTagBackup},
                            {elem::kMeterInputRaw, elem::kMeterEffectSigma, kTagNoStorage}};
    EXPECT_EQ(ranges[0].last, 161u);
    EXPECT_EQ(ranges[1].last, 295u);
    EXPECT_EQ(ranges[2].last, 467u);
    for (const Range& r : ranges)
        for (uint32_t e = r.first; e <= r.last; ++e)
            EXPECT_EQ(ElementRowTag(rows.row(e)), r.tag) << "element " << e;
}

TEST_F(ElementTables, MetersHaveNoPlanes) {
    // The meters are the last group, so the loop runs to the end of the table.
    for (uint32_t e = elem::kMeterInputRaw; e < rows.count(); ++e)
        EXPECT_EQ(ElementRowPlaneMask(rows.row(e)), 0u) << "element " << e;
}

TEST_F(ElementTables, SeventyNineElementsHaveNoPlanes) {
    int none = 0;
    // The comparison adds 1 for each element without planes; kNumModules is one of them, not just
    // the meters.
    for (uint32_t e = 0; e < rows.count(); ++e)
        none += ElementRowPlaneMask(rows.row(e)) == 0;
    EXPECT_EQ(none, 79);
}

TEST_F(ElementTables, WordBitsOutsideTheFieldsAreClear) {
    for (uint32_t e = 0; e < rows.count(); ++e) {
        const uint32_t* r = rows.row(e);
        // The mask covers bits 11 to 26 of the first word; the fields use only bits 0 to 10 and 27
        // to 31.
        EXPECT_EQ(r[0] & 0x07fff800u, 0u) << "element " << e;
        EXPECT_GE(ElementRowChannels(r), 1u);
        EXPECT_LE(ElementRowRelatedProc(r), 132u);
        for (uint32_t p = 0; p < ElementRowParams(r); ++p) {
            EXPECT_LT(ElementRowParamDesc(r, p), gParamDescCount);
            // Groups count from 0, so an element with 13 groups may use 0 to 12.
            EXPECT_LT(ElementRowParamGroup(r, p), ElementRowGroups(r));
        }
    }
}

TEST_F(ElementTables, ParameterRowsKeepProcedureIndexesInTheirTables) {
    for (uint32_t i = 0; i < gParamDescCount; ++i) {
        const ParamDesc& d = gParamDesc[i];
        // The limits are the highest indexes accepted, included, with one for each kind of
        // procedure.
        EXPECT_LE(d.exceptionProc, 58);
        EXPECT_LE(d.minMaxProc, 25);
        EXPECT_LE(d.defaultProc, 19);
        EXPECT_LE(d.getProc, 14);
        EXPECT_LE(d.fill, 3);
        const uint8_t kind = d.kind;
        // The low seven bits give the width in bytes, with 0 for single bits. 0x81, 0x82 and 0x84
        // have the same widths as 1, 2 and 4.
        EXPECT_TRUE(kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 0x81 || kind == 0x82 ||
                    kind == 0x84)
            << "row " << i;
        // Long values are compared unsigned because the fields are int32_t: a maximum of
        // 0xFFFFFFFF would be read as -1 and fall below a minimum of 0.
        if (kind == kKindLong) {
            EXPECT_LE(static_cast<uint32_t>(d.min), static_cast<uint32_t>(d.max));
            EXPECT_LE(static_cast<uint32_t>(d.min), static_cast<uint32_t>(d.def));
            EXPECT_LE(static_cast<uint32_t>(d.def), static_cast<uint32_t>(d.max));
        } else {
            EXPECT_LE(d.min, d.max);
            EXPECT_LE(d.min, d.def);
            EXPECT_LE(d.def, d.max);
        }
    }
}

TEST_F(ElementTables, NumModules) {
    const uint32_t* r = rows.row(elem::kNumModules);
    EXPECT_EQ(elem::kNumModules, 0);
    EXPECT_EQ(ElementRowTag(r), kTagScene);
    EXPECT_EQ(ElementRowPlaneMask(r), 0u);
    EXPECT_EQ(ElementRowChannels(r), 1u);
    EXPECT_EQ(ElementRowParams(r), 13u);
    EXPECT_EQ(ElementRowGroups(r), 13u);
    using namespace param::kNumModules;
    const struct {
        int param;
        int32_t value;
    } modules[] = {{kInputModuleNum, 56}, {kBusModuleNum, 0},    {kAUXModuleNum, 0},   {kMixModuleNum, 16},
                   {kMatrixModuleNum, 8}, {kStereoModuleNum, 3}, {kGEQModuleNum, 8},   {kEffectModuleNum, 4},
                   {kPlugInModuleNum, 0}, {kRemoteModuleNum, 0}, {kWK370ModuleNum, 6}, {kDCAModuleNum, 8},
                   {kPEQModuleNum, 8}};
    // Minimum, maximum and default are the same number, so these module counts cannot be set to
    // anything else: 56 inputs stay 56.
    for (const auto& m : modules) {
        const ParamDesc& d = rows.param(elem::kNumModules, m.param);
        EXPECT_EQ(d.kind, kKindWord) << m.param;
        EXPECT_EQ(d.min, m.value) << m.param;
        EXPECT_EQ(d.max, m.value) << m.param;
        EXPECT_EQ(d.def, m.value) << m.param;
        EXPECT_EQ(d.fill, 3) << m.param;
        // Here each parameter forms a group of its own, numbered like the parameter.
        EXPECT_EQ(ElementRowParamGroup(r, m.param), static_cast<uint32_t>(m.param));
    }
}

TEST_F(ElementTables, SceneComment) {
    const uint32_t* r = rows.row(elem::kSceneComment);
    EXPECT_EQ(elem::kSceneComment, 1);
    EXPECT_EQ(ElementRowChannels(r), 1u);
    EXPECT_EQ(ElementRowParams(r), 8u);
    EXPECT_EQ(ElementRowGroups(r), 1u);
    // Each word packs four characters, first character in the high byte: 0x496E6974 is "Init".
    // Trailing 0x20 bytes pad the text to 32 characters.
    const uint32_t defaults[] = {0x496E6974, 0x69616C20, 0x53657474, 0x696E6720,
                                 0x44617461, 0x20202020, 0x20202020, 0x20202020};
    std::string text;
    for (int p = param::kSceneComment::kComment1; p <= param::kSceneComment::kComment8; ++p) {
        const ParamDesc& d = rows.param(elem::kSceneComment, p);
        EXPECT_EQ(d.kind, kKindLong);
        EXPECT_EQ(d.min, 0);
        // Each of the four bytes may go up to 0x7E, the last printable ASCII character.
        EXPECT_EQ(d.max, 0x7E7E7E7E);
        EXPECT_EQ(static_cast<uint32_t>(d.def), defaults[p]);
        // Unpacks from the high byte down; the cast to unsigned keeps the right shift free of sign
        // bits.
        for (int shift = 24; shift >= 0; shift -= 8)
            text += static_cast<char>((static_cast<uint32_t>(d.def) >> shift) & 0xff);
    }
    EXPECT_EQ(text, "Initial Setting Data            ");
}

TEST_F(ElementTables, InputEQ) {
    const uint32_t* r = rows.row(elem::kInputEQ);
    EXPECT_EQ(elem::kInputEQ, 60);
    EXPECT_EQ(ElementRowChannels(r), 56u);
    EXPECT_EQ(ElementRowParams(r), 23u);
    // 23 parameters fall into 11 groups, so unlike the module counts some of them share a group.
    EXPECT_EQ(ElementRowGroups(r), 11u);
    // 0x61f sets planes 0 to 4, 9 and 10; the input fader has the same mask.
    EXPECT_EQ(ElementRowPlaneMask(r), 0x61fu);
    EXPECT_EQ(ElementRowRelatedProc(r), 38u);
}

TEST_F(ElementTables, InputFader) {
    const uint32_t* r = rows.row(elem::kInputFader);
    EXPECT_EQ(elem::kInputFader, 50);
    EXPECT_EQ(ElementRowChannels(r), 56u);
    EXPECT_EQ(ElementRowParams(r), 1u);
    EXPECT_EQ(ElementRowPlaneMask(r), 0x61fu);
    EXPECT_EQ(ElementRowRelatedProc(r), 39u);
    const ParamDesc& d = rows.param(elem::kInputFader, param::kInputFader::kFader);
    EXPECT_EQ(d.kind, kKindWord);
    EXPECT_EQ(d.min, 0);
    // 1023 is also the last index of the 1024-entry fader dB table, so each fader value has an
    // entry there.
    EXPECT_EQ(d.max, 1023);
}

TEST_F(ElementTables, BackupLibrary) {
    const uint32_t* r = rows.row(elem::kBackupLibrary);
    EXPECT_EQ(elem::kBackupLibrary, 336);
    EXPECT_EQ(ElementRowTag(r), kTagBackup);
    // One channel for each of the 11 libraries.
    EXPECT_EQ(ElementRowChannels(r), 11u);
    EXPECT_EQ(ElementRowParams(r), 13u);
    EXPECT_EQ(param::kBackupLibrary::kLibNow, 0);
    EXPECT_EQ(param::kBackupLibrary::kLibEditUndoNum, 12);
    // 0x63e sets planes 1 to 5, 9 and 10: against the input fader, plane 0 is left out and plane 5
    // added.
    EXPECT_EQ(ElementRowPlaneMask(r), 0x63eu);
}

TEST_F(ElementTables, NamelessPositionKeepsOneParameter) {
    // Position 294 has no constant, so it is addressed by number. Its row must stay, because
    // elements are found by position and removing it would shift 295 and all later ones.
    const uint32_t* r = rows.row(294);
    EXPECT_EQ(ElementRowTag(r), kTagSetup);
    EXPECT_EQ(ElementRowParams(r), 1u);
    EXPECT_EQ(elem::kSetupDateTime, 293);
    EXPECT_EQ(elem::kSetupWK370CommPort, 295);
}

} // namespace
