// Scales on backgrounds (fader tracks, a graph's grid), cell captions in boxes at one size, and
// named lists: what each setting stores and draws, and the lines refused with file:line.
#include "ImageTestSupport.h"

namespace {

using namespace ImageGenTest;

// Checks scales on background images, cell boxes and named lists in two ways: what parseManifest
// stores or refuses, and what the finished image shows at chosen pixels. parsedScale() serves the
// first way and render() the second. The drawing tests work out rows and columns from the numbers
// in the image line, then compare lightness() there or count the pixels that stand out from
// kPanel. A changed image line therefore needs its coordinates worked out again.
const QColor kPanel("#23262c");

// Brightness from 0 to 255 with green weighted most; the weights add up to 10000. kPanel gives (35
// * 2126 + 38 * 7152 + 44 * 722) / 10000 = 37, which lies between the limits used below, 30 for a
// track and 60 for bare panel.
int lightness(QColor c) {
    return (c.red() * 2126 + c.green() * 7152 + c.blue() * 722) / 10000;
}

ImageGen::ImageEntry parsedScale(const QString& lines) {
    ImageGen::Manifest m;
    QString why;
    EXPECT_TRUE(ImageGen::parseManifest(styles() + lines, QStringLiteral("m.txt"), &m, &why))
        << qPrintable(why);
    return m.images.value(0);
}

// The graphic equaliser's fader panel as a small manifest line.
const char* const kPanelLine =
    R"(image p.png 120x87 1 1 down background faders=5@18,5,19,10x77 thumb=12 range=-15,15 marks="+15|~+5|0|~-5|-15" chosen="t")";

TEST(ScaleSettingsTest, ScalesListsAndCellBoxesAreStored) {
    const auto panel = parsedScale(QString::fromLatin1(kPanelLine));
    EXPECT_EQ(panel.scale.faders, 5);
    EXPECT_EQ(panel.scale.faderAt, QPoint(18, 5));
    EXPECT_EQ(panel.scale.faderPitch, 19);
    EXPECT_EQ(panel.scale.faderSize, QSize(10, 77));
    EXPECT_EQ(panel.scale.marks.size(), 5);
    // The cap's centre row for a value, rounded as the fader places its cap (65 pixels of travel).
    EXPECT_EQ(panel.scale.faderY(15), 11);
    // The travel is the track's 77 rows less the cap's 12. The top centre is 5 + 6 = 11 and the
    // bottom one 11 + 65 = 76; the value 0 falls on 43.5 and is rounded up to 44.
    EXPECT_EQ(panel.scale.faderY(0), 44);
    EXPECT_EQ(panel.scale.faderY(-15), 76);
    // A leading ~ asks for a tick without a label; markValue skips it and still reads the sign, so
    // ~-5 is -5.
    EXPECT_FALSE(ImageGen::ScaleLayout::markLabelled(QStringLiteral("~+5")));
    EXPECT_EQ(ImageGen::ScaleLayout::markValue(QStringLiteral("~-5")), -5);

    const auto graph = parsedScale(QStringLiteral(
        R"(image g.png 571x81 1 1 down background graph=20 marks="+10|0|-10" columns=31@-0.107,18.963 major=7,10 chosen="t")"));
    // In 81 rows the zero row is (81 - 1) / 2 = 40. graph=20 puts +20 on row 0, so each unit takes
    // 2 rows and 10 lies at 40 - 20 = 20.
    EXPECT_DOUBLE_EQ(graph.scale.graphY(0, 81), 40);
    EXPECT_DOUBLE_EQ(graph.scale.graphY(10, 81), 20);
    EXPECT_EQ(graph.scale.columns, 31);
    EXPECT_EQ(graph.scale.majorFirst, 7);
    EXPECT_EQ(graph.scale.majorEvery, 10);

    const auto named = parsedScale(QStringLiteral(
        "list BANDS \"20|1.25k|20k\"\n"
        R"(image b.png 100x40 1 1 down background cells=across:19 labels=@BANDS cellsize=same cellbox=2,2,57,12|2,20,57,12 chosen="t")"));
    EXPECT_EQ(named.cells.labels, QStringList({"20", "1.25k", "20k"}));
    EXPECT_TRUE(named.cells.sameSize);
    EXPECT_EQ(named.cellBoxes, QVector<QRect>({QRect(2, 2, 57, 12), QRect(2, 20, 57, 12)}));
}

TEST(ScaleSettingsTest, BadScaleLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Sums behind some rows: the fifth fader ends at 18 + 4 * 19 + 10 = 104, outside a width of
    // 100 but inside 120, and four cells of 19 need 76 pixels where the box has 57.
    const Case cases[] = {
        {R"(image a.png 120x87 1 1 down background faders=5@18,5,19,10x77 range=-15,15 chosen="t")",
         "thumb="},
        {R"(image a.png 120x87 1 1 down background thumb=12 chosen="t")", "go with faders="},
        {R"(image a.png 120x87 1 1 down background faders=5@18,5,19 chosen="t")", "N@x,y,pitch,WxH"},
        {R"(image a.png 100x87 1 1 down background faders=5@18,5,19,10x77 thumb=12 range=-15,15 chosen="t")",
         "outside the frame"},
        {R"(image a.png 120x87 1 1 down background faders=5@18,5,19,10x77 thumb=12 range=15,-15 chosen="t")",
         "LOW below HIGH"},
        {R"(image a.png 120x87 1 1 down background faders=5@18,5,19,10x77 thumb=12 range=-15,15 marks="+20" chosen="t")",
         "mark +20 lies outside"},
        {R"(image a.png 120x87 1 1 down background graph=20 marks="x" chosen="t")", "a mark is a number"},
        {R"(image a.png 120x87 1 1 down background marks="0" chosen="t")", "go with faders= or graph="},
        {R"(image a.png 120x87 1 1 down background graph=20 faders=5@18,5,19,10x77 thumb=12 range=-15,15 chosen="t")",
         "not both"},
        {R"(image a.png 120x87 1 1 down background graph=0 chosen="t")", "above 0"},
        {R"(image a.png 120x87 1 1 down background columns=31 chosen="t")", "N@x,pitch"},
        {R"(image a.png 120x87 1 1 down background graphbox=40,2,60,60 chosen="t")", "goes with graph="},
        {R"(image a.png 120x87 1 1 down background graph=20 graphbox=20,2,60,60 chosen="t")",
         "its labels lie outside"},
        {R"(image a.png 120x87 1 1 down background major=7 chosen="t")", "FIRST,EVERY"},
        {R"(image a.png 120x87 1 1 down background major=7,10 chosen="t")", "goes with columns="},
        {R"(image a.png 120x87 3 1 down switch graph=20 chosen="t")", "for background images"},
        {R"(image a.png 120x40 1 1 down background cells=across:19 labels="1" cellbox=100,2,57,12 chosen="t")",
         "cell box lies outside"},
        {R"(image a.png 120x40 1 1 down background cells=across:19 labels="1" cellsize=big chosen="t")",
         "cellsize must be same"},
        {R"(image a.png 120x40 1 1 down background cells=across:19 labels="1|2|3|4" cellbox=2,2,57,12 chosen="t")",
         "need 76 pixels"},
        {R"(image a.png 120x40 1 1 down background cells=across:19 labels=@NOWHERE chosen="t")",
         "no list named NOWHERE"},
    };
    for (const Case& c : cases) {
        ImageGen::Manifest m;
        QString error;
        EXPECT_FALSE(ImageGen::parseManifest(styles() + QString::fromUtf8(c.line), QStringLiteral("m.txt"),
                                             &m, &error))
            << c.line;
        EXPECT_TRUE(error.startsWith(QStringLiteral("m.txt:8: "))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << qPrintable(error) << " / " << c.reason;
    }
    // A list is named once, with a quoted list.
    for (const char* lines : {"list A \"1|2\"\nlist A \"3\"\n", "list A\n", "list 9A \"1\"\n"}) {
        ImageGen::Manifest m;
        QString error;
        EXPECT_FALSE(
            ImageGen::parseManifest(styles() + QString::fromUtf8(lines), QStringLiteral("m.txt"), &m, &error))
            << lines;
        EXPECT_TRUE(error.contains(QStringLiteral("list"))) << qPrintable(error);
    }
}

TEST(ScaleSettingsTest, FaderTracksLieUnderTheFadersWithTheZeroLineOnTheCapsCentreRow) {
    const QImage img = render(QString::fromLatin1(kPanelLine));
    ASSERT_FALSE(img.isNull());
    for (int i = 0; i < 5; ++i) {
        // Left edge of fader i plus half its width of 10: 23, 42, 61, 80 and 99. The rows sampled,
        // 12 to 75 in steps of 9, miss the mark rows 11, 33, 44, 54 and 76.
        const int centre = 18 + 19 * i + 5;
        for (int y = 12; y <= 75; y += 9)
            EXPECT_LT(lightness(img.pixelColor(centre, y)), 30) << i << "," << y;
        // Left of the track only the mark lines: the zero line brightest, on row 44.
        EXPECT_GT(lightness(img.pixelColor(centre - 8, 44)), 150) << i;
        EXPECT_LT(lightness(img.pixelColor(centre - 8, 40)), 60) << i;
    }
    // "+15", "0" and "-15" in both margins; the tick-only marks without a label.
    for (const int y : {11, 44, 76}) {
        // kPanel has to match panel= of the background style, because marked() counts the pixels
        // far from that colour. The margins are columns 0 to 15 and 104 to 119, clear of the first
        // fader at 18 and of the last, which ends at 103.
        EXPECT_GT(marked(img, QRect(0, y - 5, 16, 11), kPanel), 4) << y;
        EXPECT_GT(marked(img, QRect(104, y - 5, 16, 11), kPanel), 4) << y;
    }
    // The +5 mark lies on row 33. A label centred there would reach up into rows 24 to 32, while a
    // tick line on its own row stays below them.
    EXPECT_EQ(marked(img, QRect(0, 24, 13, 9), kPanel), 0);
}

TEST(ScaleSettingsTest, AGraphGridHasItsZeroRowColumnsAndBrighterMajors) {
    const QImage img = render(QStringLiteral(
        R"(image g.png 200x81 1 1 down background graph=20 marks="~+10|0|~-10" columns=11@5,19 major=2,5 chosen="t")"));
    ASSERT_FALSE(img.isNull());
    int zero = 0;
    for (int x = 1; x < 199; ++x)
        zero += lightness(img.pixelColor(x, 40)) > 150 ? 1 : 0;
    EXPECT_GT(zero, 180);
    EXPECT_GT(lightness(img.pixelColor(100, 20)), lightness(img.pixelColor(100, 30)) + 20);
    // Columns at 5 + 19i; lines 2 and 7 brighter than line 4.
    EXPECT_GT(lightness(img.pixelColor(5 + 19 * 2, 70)), lightness(img.pixelColor(5 + 19 * 4, 70)) + 10);
    EXPECT_GT(lightness(img.pixelColor(5 + 19 * 4, 70)), lightness(img.pixelColor(5 + 19 * 4 + 9, 70)));
}

TEST(ScaleSettingsTest, AGraphBoxGetsItsValuesOnItsLeftAndNothingInside) {
    const QImage img = render(QStringLiteral(
        R"(image w.png 200x100 1 1 down background graph=20 graphbox=40,10,150,81 marks="+20|~+10|0|-20" chosen="t")"));
    ASSERT_FALSE(img.isNull());
    // Rows 10 (+20), 50 (0) and 89 (-20, the box's last row); no value at +10.
    for (const int y : {10, 50, 89})
        EXPECT_GT(marked(img, QRect(12, y - 5, 23, 11), kPanel), 3) << y;
    // The box starts at row 10 and a unit takes 2 rows, so +10 lies on row 30. Its ~ must leave
    // the space left of the box empty there.
    EXPECT_EQ(marked(img, QRect(12, 26, 23, 9), kPanel), 0);
    // The area leaves out the box's edge columns and its outer two rows; within it nothing may
    // stand out from the panel.
    EXPECT_EQ(marked(img, QRect(41, 12, 148, 77), kPanel), 0);
}

TEST(ScaleSettingsTest, CellsInEachBoxAtOneSize) {
    const QImage img = render(QStringLiteral(
        R"(image b.png 100x40 1 1 down background cells=across:19 labels="20|1.25k|20k" cellsize=same cellbox=2,2,57,12|2,22,57,12 chosen="t")"));
    ASSERT_FALSE(img.isNull());
    for (const int top : {2, 22})
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(marked(img, QRect(2 + 19 * i, top, 18, 12), kPanel), 3) << top << "," << i;
    // Columns 62 to 97 lie right of both boxes, which end at column 58 after three cells of 19.
    EXPECT_EQ(marked(img, QRect(62, 2, 36, 36), kPanel), 0);
    // "20" and "1.25k" share their height: the longer one is narrowed, not made smaller.
    EXPECT_EQ(inkSize(img, QRect(2, 2, 18, 12), kPanel).height(),
              inkSize(img, QRect(21, 2, 18, 12), kPanel).height());
}

} // namespace
