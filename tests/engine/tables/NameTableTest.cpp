/*
 * Checks the element and parameter name table against fixed counts, the element rows and the
 * generated constants. gNameTable is indexed by element number, and each named entry points to a
 * parameter list that ends at a row with a null name. The walks skip the unnamed entry first, then
 * follow each list to that terminator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ElementRows.h"
#include "MemIds.h"
#include "MemNames.h"

namespace {

using NS_LookupUtility::gNameTable;
using NS_LookupUtility::kNameTableCount;

TEST(NameTable, CountsNamesAndParameterNames) {
    ASSERT_EQ(kNameTableCount, 532);
    int elements = 0;
    int params = 0;
    for (int e = 0; e < kNameTableCount; ++e) {
        // The unnamed entry has a null params pointer, so walking its list would dereference null.
        if (!gNameTable[e].name)
            continue;
        ++elements;
        for (const NS_LookupUtility::paramName_s* p = gNameTable[e].params; p->name; ++p)
            ++params;
    }
    EXPECT_EQ(elements, 531);
    EXPECT_EQ(params, 2549);
}

TEST(NameTable, Position294HasNoEntry) {
    EXPECT_EQ(gNameTable[294].name, nullptr);
    EXPECT_EQ(gNameTable[294].params, nullptr);
}

TEST(NameTable, RowsCarryTheirPositionsAndEndWithTheTerminator) {
    ElementRows rows;
    std::set<std::string> elementNames;
    for (int e = 0; e < kNameTableCount; ++e) {
        if (!gNameTable[e].name)
            continue;
        // insert returns false in second for a name already seen, so two elements sharing a name
        // fail here.
        EXPECT_TRUE(elementNames.insert(gNameTable[e].name).second) << gNameTable[e].name;
        int count = 0;
        const NS_LookupUtility::paramName_s* p = gNameTable[e].params;
        // Built anew for each element: parameter names must differ within one element but may
        // recur in another.
        std::set<std::string> paramNames;
        for (; p->name; ++p, ++count) {
            EXPECT_EQ(p->element, e);
            EXPECT_EQ(p->param, count);
            EXPECT_TRUE(paramNames.insert(p->name).second) << gNameTable[e].name << "/" << p->name;
        }
        EXPECT_EQ(p->element, -1);
        EXPECT_EQ(p->param, -1);
        // count now equals the list's length without the terminator, which must match the
        // parameter count of the element's row.
        EXPECT_EQ(static_cast<uint32_t>(count), ElementRowParams(rows.row(e))) << gNameTable[e].name;
    }
}

TEST(NameTable, NamesMatchTheGeneratedConstants) {
    const struct {
        const char* element;
        int index;
        const char* param;
        int paramIndex;
    } cases[] = {
        {"kNumModules", elem::kNumModules, "kPEQModuleNum", param::kNumModules::kPEQModuleNum},
        {"kInputEQ", elem::kInputEQ, "kEQ1G", param::kInputEQ::kEQ1G},
        {"kInputDynamics1", elem::kInputDynamics1, "kDynaDecay", param::kInputDynamics1::kDynaDecay},
        {"kInputDynamics2", elem::kInputDynamics2, "kDynaRelease", param::kInputDynamics2::kDynaRelease},
        {"kPEQ", elem::kPEQ, "kPEQR8G", param::kPEQ::kPEQR8G},
        {"kBackupKeySelect", elem::kBackupKeySelect, "kKeySelectPreview",
         param::kBackupKeySelect::kKeySelectPreview},
        {"kMeterEffectSigma", elem::kMeterEffectSigma, "kMeterVU8", param::kMeterEffectSigma::kMeterVU8},
    };
    for (const auto& c : cases) {
        // Stops the test on a wrong element, because paramIndex means nothing in another element's
        // list and could run past its end.
        ASSERT_STREQ(gNameTable[c.index].name, c.element);
        EXPECT_STREQ(gNameTable[c.index].params[c.paramIndex].name, c.param);
    }
    EXPECT_EQ(param::kInputEQ::kEQ1G, 10);
    EXPECT_EQ(param::kPEQ::kCount, 88);
    EXPECT_EQ(param::kBackupKeySelect::kKeySelectPreview, 44);
    EXPECT_EQ(elem::kBackupModelName, 438);
    EXPECT_EQ(param::kBackupModelName::kModelName2, 1);
}

TEST(NameTable, LongestNames) {
    size_t element = 0;
    size_t parameter = 0;
    for (int e = 0; e < kNameTableCount; ++e) {
        if (!gNameTable[e].name)
            continue;
        element = std::max(element, std::strlen(gNameTable[e].name));
        for (const NS_LookupUtility::paramName_s* p = gNameTable[e].params; p->name; ++p)
            parameter = std::max(parameter, std::strlen(p->name));
    }
    // strlen leaves out the closing null, so a buffer for the longest element name needs 29 bytes
    // and one for the longest parameter name 27.
    EXPECT_EQ(element, 28u);
    EXPECT_EQ(parameter, 26u);
}

} // namespace
