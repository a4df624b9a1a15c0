// The compiled-in value tables: every id with its count and variants, and the texts the console shows.
#include "ValueTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string text(int id, int selector, int index) {
    const TValueTable* table = ValueTables::StringTableForTableId(id, selector);
    if (!table || index < 0 || index >= table->count)
        return "<none>";
    return table->strings[index];
}

TEST(ValueTables, EveryIdHasItsCountAndItsVariants) {
    struct Case {
        int id;
        int count;
        int distinctVariants;
    };
    // One row per id, 39 in all. The last number says how many different tables the four selectors
    // lead to: 1 means the selector makes no difference, 4 means each selector has its own table.
    const Case cases[] = {{1, 4, 1},     {2, 127, 1},    {3, 1024, 1},  {4, 216, 4},    {5, 160, 4},
                          {6, 16, 1},    {7, 181, 1},    {8, 6, 1},     {9, 52, 1},     {10, 132, 1},
                          {13, 1024, 1}, {14, 7, 1},     {15, 121, 2},  {16, 183, 1},   {17, 193, 1},
                          {18, 96, 1},   {20, 260, 1},   {23, 83, 2},   {24, 71, 1},    {25, 87, 1},
                          {30, 48, 1},   {31, 258, 1},   {37, 160, 2},  {103, 1024, 1}, {109, 48, 1},
                          {115, 99, 2},  {150, 99, 2},   {151, 132, 1}, {152, 99, 2},   {153, 121, 2},
                          {154, 99, 2},  {256, 100, 1},  {257, 200, 1}, {258, 3, 1},    {259, 22, 1},
                          {260, 54, 1},  {1000, 181, 1}, {1001, 90, 1}, {1010, 40, 1}};
    // Equals the number of rows above, so a table added to or dropped from the compiled-in set
    // fails here until the list is brought into line.
    EXPECT_EQ(ValueTables::kStringRowCount, 39);
    for (const Case& c : cases) {
        const TValueTable* variants[4];
        int distinct = 0;
        // All four selectors must find a table, even for an id with a single variant, where they
        // all return the same one.
        for (int s = 0; s < 4; ++s) {
            variants[s] = ValueTables::StringTableForTableId(c.id, s);
            ASSERT_NE(variants[s], nullptr) << c.id;
            EXPECT_EQ(variants[s]->count, c.count) << c.id << " selector " << s;
            // The array is one longer than count; the extra slot holds null and ends the list for
            // code that walks it without the count.
            EXPECT_EQ(variants[s]->strings[c.count], nullptr) << c.id;
            bool seen = false;
            // Variants are told apart by address, not by content. A selector adds to the count
            // only if no lower selector gave the same pointer.
            for (int t = 0; t < s; ++t)
                seen = seen || variants[t] == variants[s];
            distinct += seen ? 0 : 1;
        }
        EXPECT_EQ(distinct, c.distinctVariants) << c.id;
    }
    // Different ids may share one table, so a change to the texts of 115 for selector 2 also
    // changes those of 150.
    EXPECT_EQ(ValueTables::StringTableForTableId(115, 2), ValueTables::StringTableForTableId(150, 2));
}

TEST(ValueTables, TextsAtTheirEdges) {
    struct Case {
        int id;
        int selector;
        int index;
        const char* text;
    };
    // Mostly first and last entries and the places where the wording changes. Id 10 has 132
    // entries, but its frequencies end at index 127 and index 128 is an empty text, which is a
    // valid entry and not a miss. The tab in one text of id 260 belongs to the expected data.
    const Case cases[] = {
        {4, 3, 215, "980ms"},
        {4, 0, 215, "2.13 s"},
        {4, 1, 215, "1.96 s"},
        {4, 2, 215, "1.07 s"},
        {4, 0, 0, "0.02ms"},
        {4, 3, 0, "0.01ms"},
        {5, 0, 0, "6ms"},
        {5, 1, 0, "5ms"},
        {5, 0, 159, "46.1 s"},
        {5, 1, 159, "42.3 s"},
        {5, 2, 159, "23.0 s"},
        {5, 3, 159, "21.2 s"},
        {23, 0, 32, "----"},
        {23, 0, 48, "STIN1L"},
        {23, 1, 32, "CH33"},
        {23, 1, 48, "STIN1L"},
        {23, 2, 0, "CH 1"},
        {37, 2, 2, "CH2"},
        {37, 3, 2, "CH25"},
        {37, 0, 48, "CH48"},
        {31, 0, 0, "-InfdB"},
        {31, 0, 1, "-InfdB"},
        {31, 0, 2, "-96.00dB"},
        {31, 0, 216, "1.87dB"},
        {31, 0, 228, "4.37dB"},
        {31, 0, 240, "6.87dB"},
        {31, 0, 252, "9.37dB"},
        {31, 0, 255, "10.00dB"},
        {31, 0, 256, ""},
        {31, 0, 257, ""},
        {3, 0, 0, "-InfdB"},
        {3, 0, 1, "-138.0dB"},
        {3, 0, 823, "0.00dB"},
        {3, 0, 1023, "10.00dB"},
        {103, 0, 0, "-Inf"},
        {103, 0, 823, "0.00"},
        {13, 0, 1, "-138.0dB"},
        {13, 0, 39, "-100.0dB"},
        {13, 0, 40, "-99.50dB"},
        {13, 0, 1023, "0.00dB"},
        {2, 0, 0, "L63"},
        {2, 0, 63, "Center"},
        {2, 0, 126, "R63"},
        {10, 0, 0, "16.0Hz"},
        {10, 0, 32, "100Hz"},
        {10, 0, 72, "1.00kHz"},
        {10, 0, 112, "10.0kHz"},
        {10, 0, 127, "23.6kHz"},
        {10, 0, 128, ""},
        {15, 0, 1, "IN 1"},
        {15, 2, 1, "ES 1"},
        {15, 2, 49, "OMNI 1"},
        {15, 1, 120, "RACK8R(B)"},
        {115, 2, 25, "OMNI 1"},
        {152, 0, 98, "2TROUT R"},
        {154, 0, 98, "2TR R"},
        {153, 0, 57, "S1-1"},
        {20, 0, 255, "FF"},
        {20, 0, 259, "END"},
        {259, 0, 2, "PLAY(LOCATE 1)"},
        {7, 0, 0, "-18.0dB"},
        {7, 0, 180, "0.0dB"},
        {1000, 0, 180, "+18.0dB"},
        {30, 0, 47, "+10dB"},
        {30, 0, 1, "-90dB"},
        {30, 0, 8, "-57dB"},
        {260, 0, 32, "033 REV+SYMPHO\t"},
        {260, 0, 53, "054 REELPAIR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.id, c.selector, c.index), c.text) << c.id << "/" << c.selector << "/" << c.index;
}

TEST(ValueTables, IdsWithoutATableHaveNone) {
    // Covers a negative id, zero, gaps between used ids and numbers beyond the largest one.
    for (int id : {-1, 0, 11, 12, 19, 4096, 100000}) {
        EXPECT_EQ(ValueTables::StringTableForTableId(id, 0), nullptr) << id;
        EXPECT_EQ(ValueTables::FloatTableForTableId(id, 0), nullptr) << id;
    }
}

TEST(ValueTables, FloatTablesFollowTheirTexts) {
    struct Case {
        int id;
        int count;
        int index;
        float value;
    };
    // A float table can be shorter than the text table of the same id: id 9 has 45 values for 52
    // texts, id 109 has 41 for 48. An index that is valid for the texts therefore has to be
    // checked against the float count as well.
    const Case cases[] = {{3, 1024, 0, -141.0f},    {3, 1024, 823, 0.0f}, {103, 1024, 1023, 10.0f},
                          {9, 45, 0, 16.0f},        {9, 45, 44, 0.1f},    {10, 128, 72, 1000.0f},
                          {10, 128, 127, 23600.0f}, {30, 48, 0, -95.0f},  {30, 48, 47, 10.0f},
                          {109, 41, 0, 10.0f},      {109, 41, 40, 0.1f}};
    EXPECT_EQ(ValueTables::kFloatRowCount, 6);
    for (const Case& c : cases) {
        const TFloatTable* table = ValueTables::FloatTableForTableId(c.id, 3);
        ASSERT_NE(table, nullptr) << c.id;
        EXPECT_EQ(table->count, c.count) << c.id;
        EXPECT_FLOAT_EQ(table->values[c.index], c.value) << c.id << "/" << c.index;
    }
    // Ids 3 and 103 differ in their texts, "0.00dB" against "0.00", but use the same numbers.
    EXPECT_EQ(ValueTables::FloatTableForTableId(3, 0), ValueTables::FloatTableForTableId(103, 0));
}

TEST(ValueTables, MeterThresholdTablesEndInMinusOne) {
    struct Case {
        int id;
        int count;
        quint16 first;
    };
    // Meter ids are looked up separately from text ids: id 6 has 8 thresholds here and 16 texts in
    // the string tables.
    const Case cases[] = {{1100, 41, 80}, {1101, 52, 72}, {1110, 20, 55}, {1120, 18, 83},
                          {1121, 60, 29}, {1130, 12, 87}, {1140, 51, 61}, {6, 8, 0}};
    for (const Case& c : cases) {
        int count = 0;
        const quint16* table = ValueTables::meterTable(c.id, &count);
        ASSERT_NE(table, nullptr) << c.id;
        EXPECT_EQ(count, c.count) << c.id;
        EXPECT_EQ(table[0], c.first) << c.id;
        // The count includes the closing entry, which is -1 stored as an unsigned 16-bit number.
        EXPECT_EQ(table[count - 1], 0xFFFF) << c.id;
        // Stops before the closing entry: with a count of 41 the last pair compared is 38 and 39.
        // Equal neighbours are allowed.
        for (int i = 1; i + 1 < count; ++i)
            EXPECT_LE(table[i - 1], table[i]) << c.id << " at " << i;
    }
    // Starts at a nonzero value so that the 0 below proves the failed lookup wrote it.
    int count = 7;
    EXPECT_EQ(ValueTables::meterTable(1102, &count), nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace
