// The Meter add-ons' descriptions and their answers to sub-ids they do not have.
#include "MeterAddOn.h"
#include "MeterPageAddOns.h"
#include "TGP_Information.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

// Asks the add-ons for their answers directly, with no session or window, and compares them with
// literal values. A row holds what sets one menu entry apart from the other, while the
// parameterized test spells out what both share, such as the class id and the menu group.
// Descriptions come from GP_inforamtion and go back to the same add-on through
// GP_releaseInformation. The remaining tests cover what is refused: unknown sub-ids, null windows
// and null descriptions.
struct MeterEntry {
    int subId;
    const char* title;
    const char* key;
    const char* path;
    int order;
    int control;
};

class MeterAddOnEntryTest : public ::testing::TestWithParam<MeterEntry> {};

TEST_P(MeterAddOnEntryTest, DescribesTheEntryOfTheOneWindow) {
    const MeterEntry& e = GetParam();
    MeterAddOn addOn;
    int result = 7;
    EXPECT_EQ(addOn.GP_editorCount(&result), 2);
    TGP_Information* info = addOn.GP_inforamtion(e.subId, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{43E8E2A4-68E3-4A4D-9030-5A1C02DEE859}")));
    EXPECT_EQ(*info->title, QString::fromLatin1(e.title));
    // A null shortcut and an empty one both read as an empty string here, so the row with no key
    // accepts either.
    EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(), QString::fromLatin1(e.key));
    EXPECT_EQ(*info->menuPath, QString::fromLatin1(e.path));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, e.order);
    EXPECT_EQ(info->flags, TGP_Information::kSingleWindow);
    EXPECT_STREQ(info->controlName, "METER___");
    // Index and extra carry the same number, one less than the sub-id: 0 for entry 1 and 1 for
    // entry 2.
    EXPECT_EQ(info->controlIndex, e.control);
    EXPECT_EQ(info->controlExtra, e.control);
    // Both entries find the one window under key 1.
    EXPECT_EQ(info->instanceSubId, 1);
    EXPECT_EQ(addOn.GP_releaseInformation(info), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MeterAddOnEntryTest,
    ::testing::Values(MeterEntry{1, "Meter -Input Meter", "Ctrl+7", "&Windows[/]Meter[/]Input Meter", 801, 0},
                      MeterEntry{2, "Meter -Output Meter", "", "&Windows[/]Meter[/]Output Meter", 802, 1}));

TEST(MeterAddOnTest, OtherSubIdsAreRefusedNotReadOutOfTheNameList) {
    MeterAddOn addOn;
    // The entries are 1 and 2, so 0 and 3 are the nearest wrong values on either side.
    for (int subId : {-1, 0, 3, 100}) {
        int result = 0;
        EXPECT_EQ(addOn.GP_inforamtion(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
        // The call above left kE_FAIL in result; without the reset, a GP_create that wrote nothing
        // would still pass.
        result = 0;
        EXPECT_EQ(addOn.GP_create(subId, &result), nullptr) << subId;
        EXPECT_EQ(result, kE_FAIL) << subId;
    }
    EXPECT_EQ(addOn.GP_releaseInformation(nullptr), kE_FAIL);
}

TEST(MeterAddOnTest, SelectingASubIdNeedsAMeterWindow) {
    MeterAddOn addOn;
    EXPECT_EQ(addOn.GP_selectSubId(nullptr, 1), kE_FAIL);
    int result = 7;
    EXPECT_EQ(addOn.GP_extension(nullptr, &result), nullptr);
}

TEST(MeterPageAddOnTest, InputPageAnswersEverySubIdOutputPageOnlyOne) {
    inputMeterAddOn input;
    outputMeterAddOn output;
    int result = 7;
    EXPECT_EQ(input.GP_editorCount(&result), 1);
    EXPECT_EQ(output.GP_editorCount(&result), 1);
    // The count is 1, yet 2 and 0 must get the same description as 1.
    for (int subId : {1, 2, 0}) {
        TGP_Information* info = input.GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr) << subId;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(*info->title, QStringLiteral("Input Meter"));
        EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{42D0D534-3D24-44F1-B668-B559CBFC18D5}")));
        // No menu entry, no key, no window control.
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->shortcut, nullptr);
        EXPECT_STREQ(info->controlName, "");
        input.GP_releaseInformation(info);
    }
    TGP_Information* info = output.GP_inforamtion(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("output Meter"));
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{C743D322-4638-4F51-9992-90DFE9B1DD45}")));
    output.GP_releaseInformation(info);
    for (int subId : {0, 2}) {
        EXPECT_EQ(output.GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        // Reset for the same reason as in the loop over MeterAddOn's sub-ids.
        result = 0;
        EXPECT_EQ(output.GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    // The page add-ons do not offer selection at all, so the answer differs from the kE_FAIL that
    // MeterAddOn gives for the same null window.
    EXPECT_EQ(input.GP_selectSubId(nullptr, 1), kE_NOTIMPL);
    EXPECT_EQ(output.GP_selectSubId(nullptr, 1), kE_NOTIMPL);
}

} // namespace
