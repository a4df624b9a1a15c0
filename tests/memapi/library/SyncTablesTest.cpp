// The synchronisation tables: parameter lists and their job counts, the library information
// table's lookups and the console-file and user-key sister tables.
#include "SyncTables.h"
#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace libtest;
namespace trt = SyncLibMappings;

namespace {

TEST(SyncParameterLists, HaveTheirRows) {
    const struct {
        // The lists are reached through plain pointers, so rowCount cannot take their length from
        // an array type.
        const trt::TPrePostParams* list;
        int rows;
    } cases[] = {{trt::s_codec_prologue, 4},
                 {trt::s_partial_initial_sync, 1},
                 {trt::s_initial_sync, 7},
                 {trt::s_stageboxsetup_prologue, 2},
                 {trt::s_stageboxsetup_sub_prologue, 1},
                 {trt::s_prologue, 48},
                 {trt::s_epilogue, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(trt::rowCount(c.list), c.rows);
    // These rows are checked by position: a row inserted before them fails the test even when the
    // total above is adjusted.
    EXPECT_EQ(trt::s_epilogue[7].element, elem::kBackupKeySelect);
    EXPECT_EQ(trt::s_epilogue[7].param, param::kBackupKeySelect::kKeySelectSelCh);
    EXPECT_EQ(trt::s_epilogue[29].param, param::kBackupKeySelect::kKeySelectPlgIn);
}

TEST(SyncParameterLists, RowsCountParametersTimesChannels) {
    const trt::TPrePostParams all{10, trt::kAll, trt::kAll};
    // With kAll on both sides a row stands for each parameter on each channel, here 10 times 4.
    EXPECT_EQ(trt::paramCount(all, 10) * trt::channelCount(all, 4), 40);
    const trt::TPrePostParams one{10, 3, 2};
    // A fixed parameter and channel make one job, whatever sizes are passed in.
    EXPECT_EQ(trt::paramCount(one, 10) * trt::channelCount(one, 4), 1);
    const trt::TPrePostParams cue{elem::kSetupCueInput, 0, trt::kAll};
    // The cue input element has its own channel count: 64 comes back although 60 was passed.
    EXPECT_EQ(trt::channelCount(cue, 60), 64);
}

TEST_F(LibraryTest, JobCountsFollowTheMemory) {
    EXPECT_EQ(trt::jobCount(trt::s_codec_prologue, *api), 4);
    // The sizes are read from the memory, so the expected total follows the elements when they
    // grow. Six sizes and a single job make up the sum.
    const int channels = api->MAPI_getNumChannels(elem::kSetupWK370, nullptr);
    const int params = api->MAPI_getNumParams(elem::kBackupModelName, nullptr);
    const int admin = api->MAPI_getNumParams(elem::kUK_Password_Admin, nullptr);
    const int fs = api->MAPI_getNumParams(elem::kBackupCurrentFs, nullptr);
    const int types = api->MAPI_getNumChannels(elem::kSetupWK370Type, nullptr);
    const int phantom = api->MAPI_getNumChannels(elem::kBackupPhantomMaster, nullptr);
    EXPECT_EQ(trt::jobCount(trt::s_initial_sync, *api), params + admin + fs + channels + types + phantom + 1);
}

TEST(SyncLibInfo, LookupsFindTheFirstMatchingRow) {
    const TCAT_ID_Plus_LibKind* table = NS_SyncTables::libInfoTable();
    EXPECT_EQ(NS_SyncTables::findLibInfo(7), &table[17]);
    // The second argument narrows the search: kind 7 alone ends at row 17, with 1030 at row 19,
    // and with 1032 nowhere.
    EXPECT_EQ(NS_SyncTables::findLibInfoForCurrentData(7, 1030), &table[19]);
    EXPECT_EQ(NS_SyncTables::findLibInfoForCurrentData(7, 1032), nullptr);
    // An unknown kind gives a null pointer, which callers have to check for.
    EXPECT_EQ(NS_SyncTables::findLibInfo(-5), nullptr);
}

TEST(SyncLibInfo, MappingsGiveTheSisterTables) {
    EXPECT_EQ(NS_SyncTables::rowCount(trt::LibMappings(0)), 31);
    EXPECT_EQ(NS_SyncTables::rowCount(trt::LibMappings(3)), 31);
    const TCAT_ID_Plus_LibKind* console = trt::LibMappings(1);
    // This has to be an ASSERT, because the checks below index up to row 19 and would read past a
    // shorter table.
    ASSERT_EQ(NS_SyncTables::rowCount(console), 20);
    EXPECT_STREQ(console[6].title, "Scene");
    EXPECT_EQ(console[6].category, 16);
    EXPECT_EQ(console[6].libKind, 0);
    EXPECT_EQ(console[7].category, 18);
    EXPECT_EQ(console[7].libKind, -29);
    EXPECT_EQ(console[10].libKind, 7);
    EXPECT_EQ(console[10].entryOffset, 1);
    EXPECT_EQ(console[19].libKind, -34);
    const TCAT_ID_Plus_LibKind* key = trt::LibMappings(2);
    ASSERT_EQ(NS_SyncTables::rowCount(key), 5);
    // Each triple holds category, library kind and count. The order of the rows is part of the
    // check.
    const int expected[][3] = {{64, -31, 1}, {67, -2, 4}, {69, -27, 1}, {65, -3, 4}, {32, -7, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(key[i].category, expected[i][0]);
        EXPECT_EQ(key[i].libKind, expected[i][1]);
        EXPECT_EQ(key[i].count, expected[i][2]);
        // The remaining fields are the same in all five rows.
        EXPECT_EQ(key[i].flags, 9u);
        EXPECT_EQ(key[i].bulkKind, 0x3F);
        EXPECT_STREQ(key[i].transferName, "");
    }
}

} // namespace
