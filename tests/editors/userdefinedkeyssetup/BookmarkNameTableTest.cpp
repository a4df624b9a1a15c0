// The page bookmark names per console model.
#include "BookmarkNameTable.h"

#include "BookmarkNameRows.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A page code from its four characters.
long code(const char* text) {
    // The first character lands in the highest byte, so "MVEW" becomes 0x4D564557. The text must
    // hold at least four characters, because all four are read without a length check.
    return (long(text[0]) << 24) | (long(text[1]) << 16) | (long(text[2]) << 8) | long(text[3]);
}

struct BookmarkCase {
    const char* code;
    const char* names[3]; // models 0, 1, 2; "" for none
};

TEST(BookmarkNameTableTest, NamesPerModel) {
    const BookmarkCase cases[] = {
        {"MVEW", {"OVERVIEW", "OVERVIEW", "OVERVIEW"}},
        {"MRHA", {"RACK [EXTERNAL HA]", "RACK [EXTERNAL HA]", "RACK [KV6TB]"}},
        {"ZXH3", {"EXTERNAL HA #3", "EXTERNAL HA #3", "EXT-ES HA #3"}},
        {"ZXE3", {"", "", "EXTERNAL HA #3"}},
        {"ZOP2", {"OMNI OUT 9-16", "OMNI OUT 9-16", ""}},
        {"ZOPA", {"", "", "ES OUT 1-8"}},
        {"ZSD8", {"MIX/MTRX SEND [8ch]", "MIX/MTRX SEND [8ch]", "MIX/MTRX SEND [8ch]"}},
        {"ZSF8", {"MIX/MTRX SEND [8ch]", "MIX/MTRX SEND [8ch]", "MIX/MTRX SEND [8ch]"}},
        {"ZHA8", {"HA/PATCH [8ch]", "HA/PATCH [8ch]", "HA/PATCH [8ch]"}},
        {"ZH8P", {"HA/PATCH [8ch]", "HA/PATCH [8ch]", "HA/PATCH [8ch]"}},
        {"ZXS6", {"", "", "NV27-ES HA41-48"}},
        {"GPSP", {"SEND PARAMETER", "SEND PARAMETER", "SEND PARAMETER"}},
    };
    // This is the shared table with its built-in names, and the test only reads from it.
    const BookmarkNameTable* table = bookmarkNameTable();
    for (const BookmarkCase& c : cases) {
        // Models without a name are checked too: an empty and a null QString compare equal, so ""
        // matches either form.
        for (int model = 0; model < 3; ++model)
            EXPECT_EQ(table->name(code(c.code), model), QString::fromLatin1(c.names[model]))
                << c.code << model;
    }
    EXPECT_EQ(code("MVEW"), 1297499479L);
}

TEST(BookmarkNameTableTest, EachModelHoldsItsCodes) {
    // A code may have several rows, so the set keeps each code once and the counts below are of
    // codes, not rows.
    std::set<long> codes;
    for (int i = 0; i < bookmarkNameRowCount(); ++i)
        codes.insert(bookmarkNameRows()[i].code);
    EXPECT_EQ(codes.size(), 113u);
    // Models differ because some codes are named on only part of them: ZXE3 adds to model 2 alone,
    // ZOP2 to models 0 and 1.
    const int expected[] = {96, 96, 112};
    for (int model = 0; model < 3; ++model) {
        int count = 0;
        for (long value : codes)
            count += !bookmarkNameTable()->name(value, model).isEmpty();
        EXPECT_EQ(count, expected[model]) << model;
    }
}

TEST(BookmarkNameTableTest, UnknownModelsAndCodesGiveNoName) {
    const BookmarkNameTable* table = bookmarkNameTable();
    // 3 is the first number past the last model and -1 the one before the first.
    for (int model : {3, -1, 100})
        EXPECT_TRUE(table->name(code("MVEW"), model).isEmpty()) << model;
    for (int model = 0; model < 3; ++model)
        EXPECT_TRUE(table->name(0, model).isEmpty());
}

TEST(BookmarkNameTableTest, TheFirstNameOfACodeStays) {
    // A table of its own keeps these registrations out of the shared one that the other tests
    // count and read.
    BookmarkNameTable table;
    // The last argument works as model bits: 7 covers models 0 to 2. Model 2 already has a name
    // for ZOPA and keeps it, while model 0 had none and takes the new one.
    table.registerName(code("ZOPA"), QStringLiteral("OTHER"), 7);
    EXPECT_EQ(table.name(code("ZOPA"), 0), QStringLiteral("OTHER"));
    EXPECT_EQ(table.name(code("ZOPA"), 2), QStringLiteral("ES OUT 1-8"));
    // 8 is the bit of a model 3, so none of the three models gets the name.
    table.registerName(code("QQQQ"), QStringLiteral("X"), 8);
    for (int model = 0; model < 3; ++model)
        EXPECT_TRUE(table.name(code("QQQQ"), model).isEmpty());
}

} // namespace
