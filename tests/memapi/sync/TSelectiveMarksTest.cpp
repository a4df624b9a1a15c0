// Marks for a selective synchronisation: how the bit arrays grow, which direction goes first and
// which entries a selection leaves out.
#include "TSelectiveMarks.h"

#include <gtest/gtest.h>

// Drives TSelectiveMarks from both ends: mark() collects entries per kind and direction, and
// takeNext() hands over one direction's map at a time, telling through its pointer which direction
// it was. Each test starts with a fresh object, so no marks carry over. The static exclude() is
// checked on a selection built by hand.
TEST(TSelectiveMarksTest, MarksGrowTheKindsBitArray) {
    TSelectiveMarks marks;
    EXPECT_TRUE(marks.mark(3, 3, false));
    EXPECT_TRUE(marks.mark(3, 700, false));
    bool upload = true;
    auto batch = marks.takeNext(&upload);
    ASSERT_TRUE(batch);
    EXPECT_FALSE(upload);
    const QBitArray bits = batch->value(3);
    // 700 + 256 = 956: the array reaches past the highest marked entry, and growing it keeps the
    // bit set earlier.
    EXPECT_EQ(bits.size(), 956);
    EXPECT_EQ(bits.count(true), 2);
    EXPECT_TRUE(bits.testBit(3));
    EXPECT_TRUE(bits.testBit(700));
}

TEST(TSelectiveMarksTest, ANegativeEntryMakesTheMapButNoBitsAndNoTimer) {
    TSelectiveMarks marks;
    EXPECT_FALSE(marks.mark(5, -1, true));
    EXPECT_TRUE(marks.pending(true));
    bool upload = false;
    auto batch = marks.takeNext(&upload);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(upload);
    EXPECT_TRUE(batch->isEmpty());
}

TEST(TSelectiveMarksTest, DownloadsGoBeforeUploadsAndClearDropsBoth) {
    TSelectiveMarks marks;
    marks.mark(1, 2, true);
    marks.mark(1, 4, false);
    bool upload = true;
    EXPECT_TRUE(marks.takeNext(&upload)->value(1).testBit(4));
    EXPECT_FALSE(upload);
    EXPECT_TRUE(marks.takeNext(&upload)->value(1).testBit(2));
    EXPECT_TRUE(upload);
    // Taking a batch also removes it, so the third call finds neither direction.
    EXPECT_FALSE(marks.takeNext(&upload));
    marks.mark(1, 2, true);
    marks.mark(1, 4, false);
    marks.clear();
    EXPECT_FALSE(marks.pending(true));
    EXPECT_FALSE(marks.pending(false));
}

TEST(TSelectiveMarksTest, ASelectionExcludesEverythingNotMarked) {
    TSelectiveMarks::Selection selection;
    selection.insert(2, QBitArray(10));
    selection[2].setBit(7);
    // The array for kind 2 has bits 0 to 9, so entry 10 lies just past its end; kind 3 has no
    // array at all.
    struct Case {
        int kind, entry;
        bool excluded;
    } cases[] = {{2, 7, false}, {2, 6, true}, {2, 10, true}, {2, -1, true}, {3, 7, true}};
    for (const Case& c : cases)
        EXPECT_EQ(TSelectiveMarks::exclude(&selection, c.kind, c.entry), c.excluded)
            << c.kind << " " << c.entry;
    // Without a selection nothing is left out.
    EXPECT_FALSE(TSelectiveMarks::exclude(nullptr, 3, 7));
}
