#include "CMixerMemory.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "TConsoleProjection.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QuietMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }

protected:
    void initialSync() override {}
};

constexpr int kFlexMount = 2;
constexpr short kRack6 = 5;

class ConsoleProjectionTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        api = std::make_unique<QuietMemAPI>();
        // Rack 6 holds the flex equaliser on both sides.
        api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, kRack6, kFlexMount,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
    }
    void TearDown() override {
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    int word(int element, int param, int channel) {
        return api->MAPI_getIndParam(short(element), short(param), short(channel), true, nullptr);
    }
    // A word put back here without the rules, as an Undo does.
    void putBack(int element, int param, int channel, int value) {
        api->restoreIndParam(short(element), short(param), short(channel), value,
                             api->MAPI_dirtyAllFlags(nullptr));
    }
    std::unique_ptr<QuietMemAPI> api;
};

TEST_F(ConsoleProjectionTest, ReportsWhatTheConsolesRulesLeaveOtherwiseThanTheEditorPutItBack) {
    TConsoleProjection& projection = api->consoleProjection();
    // The 31-band type put back under the flex mount: there its rule remounts the rack.
    ASSERT_TRUE(projection.begin(*api->memory()));
    putBack(elem::kGEQ, param::kGEQ::kGEQType, kRack6, 0);
    projection.sent(elem::kGEQ, param::kGEQ::kGEQType, kRack6, 0);
    auto apart = projection.end(*api->memory());
    ASSERT_EQ(apart.size(), 1);
    EXPECT_EQ(apart[0].first, TAddress::key(elem::kRackMount, param::kRackMount::kRackMountType, kRack6));
    EXPECT_EQ(apart[0].second, 1);
    EXPECT_EQ(word(elem::kRackMount, param::kRackMount::kRackMountType, kRack6), kFlexMount);

    // A count of bands left sent: the console keeps its own.
    const int count = word(elem::kGEQ, param::kGEQ::kAvailableBandsL, kRack6);
    ASSERT_TRUE(projection.begin(*api->memory()));
    putBack(elem::kGEQ, param::kGEQ::kAvailableBandsL, kRack6, count - 1);
    projection.sent(elem::kGEQ, param::kGEQ::kAvailableBandsL, kRack6, count - 1);
    apart = projection.end(*api->memory());
    ASSERT_EQ(apart.size(), 1);
    EXPECT_EQ(apart[0].second, count);

    // A word put back and not sent is the editor's own (the console was not told of it); a fader
    // sent is stored there as it was sent, and its rule writes the backup word beside it.
    ASSERT_TRUE(projection.begin(*api->memory()));
    putBack(elem::kInputFader, 0, 3, 700);
    putBack(elem::kInputFader, 0, 4, 600);
    projection.sent(elem::kInputFader, 0, 4, 600);
    apart = projection.end(*api->memory());
    ASSERT_EQ(apart.size(), 1);
    EXPECT_EQ(apart[0].first, TAddress::key(elem::kBackupInputFader, 0, 4));
    EXPECT_EQ(apart[0].second, 600);

    // Another message between (a recall, a name): what the console holds then is not followed.
    ASSERT_TRUE(projection.begin(*api->memory()));
    putBack(elem::kGEQ, param::kGEQ::kGEQType, kRack6, 0);
    projection.sent(elem::kGEQ, param::kGEQ::kGEQType, kRack6, 0);
    projection.unfollowed();
    EXPECT_TRUE(projection.end(*api->memory()).isEmpty());
}

} // namespace
