/*
 * Checks a static table of element and parameter names and the reference-counted lookup over it.
 * The table test reads rows directly and holds no reference, while the lookup cases run in a
 * fixture that takes one before the body and gives it back afterwards. The count is shared by the
 * whole process, so a test that left it unbalanced would break the last one, which starts from
 * zero.
 */
#include "MemIds.h"
#include "MemNames.h"
#include "NS_LookupUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using NS_LookupUtility::element_s;

class NameLookupTest : public ::testing::Test {
protected:
    void SetUp() override { NS_LookupUtility::AddRef(); }
    void TearDown() override { NS_LookupUtility::Release(); }

    static bool find(element_s& out, const char* element, const char* param) {
        return NS_LookupUtility::lookup(out, element, param);
    }
};

TEST(NameTable, HasItsPositionsNamesAndParameters) {
    EXPECT_EQ(NS_LookupUtility::kNameTableCount, 532);
    int elements = 0;
    int params = 0;
    std::set<std::string> unique;
    for (int e = 0; e < NS_LookupUtility::kNameTableCount; ++e) {
        const auto& row = NS_LookupUtility::gNameTable[e];
        // Position 294 is a gap with a null name; skipping it is why 532 positions give 531
        // elements.
        if (e == 294) {
            EXPECT_EQ(row.name, nullptr);
            continue;
        }
        ASSERT_NE(row.name, nullptr) << e;
        ++elements;
        unique.insert(row.name);
        int p = 0;
        for (; row.params[p].name; ++p) {
            EXPECT_EQ(row.params[p].element, e);
            EXPECT_EQ(row.params[p].param, p);
        }
        // The loop stops at the first null name, so p is both the parameter count and the index of
        // the end record.
        EXPECT_EQ(row.params[p].element, -1);
        EXPECT_EQ(row.params[p].param, -1);
        params += p;
    }
    EXPECT_EQ(elements, 531);
    EXPECT_EQ(unique.size(), 531u);
    EXPECT_EQ(params, 2549);
}

struct LookupCase {
    const char* element;
    const char* param;
    bool found;
    int expectedElement;
    int expectedParam;
};

class NameLookupCases : public NameLookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(NameLookupCases, FindsOrLeavesTheRecord) {
    const LookupCase& c = GetParam();
    // Start values that no case expects, so a failed lookup that wrote to the record would show.
    element_s out{-7, 99};
    EXPECT_EQ(find(out, c.element, c.param), c.found);
    if (c.found) {
        EXPECT_EQ(out.element, c.expectedElement);
        EXPECT_EQ(out.param, c.expectedParam);
    } else {
        EXPECT_EQ(out.element, -7);
        EXPECT_EQ(out.param, 99);
    }
}

// A null or empty parameter gives parameter 0, but an unknown one fails the whole lookup, even
// when the element exists. Matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Names, NameLookupCases,
    ::testing::Values(LookupCase{"kInputEQ", "kEQ1G", true, elem::kInputEQ, param::kInputEQ::kEQ1G},
                      LookupCase{"kInputEQ", nullptr, true, 60, 0}, LookupCase{"kInputEQ", "", true, 60, 0},
                      LookupCase{"kInputDynamics1", "kDynaDecay", true, 54, 12},
                      LookupCase{"kInputDynamics2", "kDynaRelease", true, 57, 12},
                      LookupCase{"kInputDynamics1", "kDynaRelease", false, 0, 0},
                      LookupCase{"kInputFader", "kPair", false, 0, 0},
                      LookupCase{"kinputfader", "kFader", false, 0, 0},
                      LookupCase{"kMeterEffectSigma", "kNoSuchParameter", false, 0, 0},
                      LookupCase{"kBackupKeySelect", "kKeySelectSelCh", true, 306, 18},
                      LookupCase{"", nullptr, false, 0, 0}));

// Uses no fixture, because a reference held by SetUp would make the first AddRef return 2.
TEST(NameLookupCount, MapLivesWhileReferenced) {
    element_s out{0, 0};
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "kInputFader", "kFader"));
    EXPECT_EQ(NS_LookupUtility::AddRef(), 1);
    EXPECT_EQ(NS_LookupUtility::AddRef(), 2);
    EXPECT_EQ(NS_LookupUtility::Release(), 1);
    EXPECT_TRUE(NS_LookupUtility::lookup(out, "kInputFader", "kFader"));
    EXPECT_EQ(out.element, elem::kInputFader);
    EXPECT_EQ(NS_LookupUtility::Release(), 0);
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "kInputFader", "kFader"));
}

} // namespace
