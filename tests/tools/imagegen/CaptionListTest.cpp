// Lists of captions: ranges in braces stand for one item per step, malformed ranges are refused.
#include "CaptionList.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptionListTest, RangesExpandInPlace) {
    struct Case {
        const char* text;
        QStringList items;
    };
    // A leading zero keeps its width, as in 08, 09, 10. With two ranges in one item the last runs
    // fastest. The doubled backslash reaches the parser as a backslash and an n, which becomes a
    // line break, and an empty text is one empty item.
    const Case cases[] = {
        {"A|B", {"A", "B"}},
        {"CH{1-3}", {"CH1", "CH2", "CH3"}},
        {"{08-10}", {"08", "09", "10"}},
        {"NONE|{A-C}|NONE", {"NONE", "A", "B", "C", "NONE"}},
        {"{1-2}-{a-b}", {"1-a", "1-b", "2-a", "2-b"}},
        {"RACK\\nNO.", {"RACK\nNO."}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        QStringList items;
        QString why;
        ASSERT_TRUE(ImageGen::expandList(QString::fromUtf8(c.text), &items, &why))
            << c.text << qPrintable(why);
        EXPECT_EQ(items, c.items) << c.text;
    }
    QStringList alphabet;
    ASSERT_TRUE(ImageGen::expandList(QStringLiteral("NONE|{A-Z}|NONE|NONE|NONE|NONE"), &alphabet, nullptr));
    // 1 + 26 + 4 = 31; the null pointer above shows that the reason may be left out.
    EXPECT_EQ(alphabet.size(), 31);
}

TEST(CaptionListTest, MalformedRangesAreRefused) {
    // The last text is made of valid ranges and is refused for the number of items, 2 * 9999 =
    // 19998.
    for (const char* text : {"{3-1}", "{A-z}", "{1-}", "CH{1-2", "{x}", "{1-9999}|{1-9999}"}) {
        QStringList items;
        QString why;
        EXPECT_FALSE(ImageGen::expandList(QString::fromUtf8(text), &items, &why)) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
}

} // namespace
