// What each setting draws: manifest lines with the pixel facts that show the feature.
#include "ImageTestSupport.h"
#include "TextFit.h"

#include <functional>

namespace {

using namespace ImageGenTest;

// The colour behind the captions in the cases that draw a caption panel; marks are measured
// against it.
const QColor kCaptionPanel("#202328");
const QColor kLit("#ffb02e");

// One row of the table: the manifest line is rendered, and check looks at the resulting image for
// the feature that name describes.
struct Feature {
    const char* name;
    const char* line;
    std::function<void(const QImage&)> check;
};

// Frames lie below one another, so frame 2 of a 40 by 12 image starts at y = 24. Valid for the
// first category only, as x is 0.
QRect frame(int w, int h, int f) {
    return QRect(0, f * h, w, h);
}

// After the file name a line gives the frame size, the number of frames and the number of
// categories. Frames are stacked downwards and categories stand side by side, so 43x11 with 1
// frame and 5 categories is 215 by 11 pixels.
const Feature kFeatures[] = {
    {"caption n in frame n", R"(image a.png 40x12 3 1 down caption captions="NONE|A|B" chosen="t")",
     [](const QImage& img) {
         for (int f = 0; f < 3; ++f)
             EXPECT_GT(marked(img, frame(40, 12, f), kCaptionPanel), 4) << f;
         // Ink alone would not show that the captions differ, so "A" and "B" are compared as whole
         // frames.
         EXPECT_NE(img.copy(frame(40, 12, 1)), img.copy(frame(40, 12, 2)));
         // "NONE" is wider than "A".
         EXPECT_GT(inkSize(img, frame(40, 12, 0), kCaptionPanel).width(),
                   inkSize(img, frame(40, 12, 1), kCaptionPanel).width());
     }},
    {"caption n in category n",
     R"(image a.png 43x11 1 5 down switch categorycaptions="MIX|CH 1-16|CH17-32|CH33-48|STIN 1-4" states=on chosen="t")",
     [](const QImage& img) {
         // The size comes first because copying an area outside the image gives blank pixels,
         // which would make the comparisons below meaningless.
         ASSERT_EQ(img.size(), QSize(43 * 5, 11));
         for (int a = 0; a < 5; ++a)
             for (int b = a + 1; b < 5; ++b)
                 EXPECT_NE(img.copy(a * 43, 0, 43, 11), img.copy(b * 43, 0, 43, 11)) << a << b;
     }},
    {"a last cell that ends at the frame's edge, without the line after it",
     R"(image a.png 56x13 1 1 down caption cells=across:14,15 labels="{1-4}" chosen="t")",
     [](const QImage& img) {
         ASSERT_EQ(img.size(), QSize(56, 13));
         // Pitches of 14 and 15 put the fourth cell at 14 + 15 + 14 = 43. It would end at 58, but
         // the frame stops at 56, and the caption must still be drawn in what is left.
         EXPECT_GT(marked(img, QRect(45, 2, 9, 9), kCaptionPanel), 3);
     }},
    {"a caption per cell at alternating pitches",
     R"(image a.png 58x13 1 1 down caption cells=across:14,15 labels="{1-4}" chosen="t")",
     [](const QImage& img) {
         // Running sums of the pitches 14, 15, 14, 15. Each probe stays 2 pixels inside its cell,
         // so cell 0 is looked at from x = 2 to 11 and the dividing lines do not count as ink.
         const int starts[] = {0, 14, 29, 43, 58};
         for (int i = 0; i < 4; ++i)
             EXPECT_GT(marked(img, QRect(starts[i] + 2, 2, starts[i + 1] - starts[i] - 4, 9), kCaptionPanel),
                       3)
                 << i;
     }},
    {"cell captions read upwards",
     R"(image a.png 30x60 1 1 down caption cells=across:15 labels="SLOT1|RACK2" read=up chosen="t")",
     [](const QImage& img) {
         const QSize ink = inkSize(img, QRect(0, 0, 14, 60), kCaptionPanel);
         // Five characters in a row are wider than high; turned to read upwards they are higher
         // than wide.
         EXPECT_GT(ink.height(), 2 * ink.width());
     }},
    {"group captions in a band above the cells",
     R"(image a.png 116x30 1 1 down caption cells=across:14,15 labels="{1-8}" groups="OMNI:4|SLOT:4" band=14 chosen="t")",
     [](const QImage& img) {
         // Each group spans four cells, 14 + 15 + 14 + 15 = 58 pixels, so the second starts at x =
         // 58. Both probes stay inside the 14 rows of the band, clear of the cell captions below.
         EXPECT_GT(marked(img, QRect(2, 1, 54, 12), kCaptionPanel), 10);
         EXPECT_GT(marked(img, QRect(60, 1, 54, 12), kCaptionPanel), 10);
     }},
    {"frame n lights cell n - 1",
     R"(image a.png 45x13 4 1 down caption cells=across:15 labels="{1-3}" light=frame chosen="t")",
     [](const QImage& img) {
         // A count of 4 means that the whole 2 by 2 probe in the cell's corner is lit, and
         // comparing it with the condition also checks that the other cells are dark. Frame 0
         // lights none; frame 2 lights cell 1, probed at x = 16, y = 27.
         for (int f = 0; f < 4; ++f)
             for (int cell = 0; cell < 3; ++cell)
                 EXPECT_EQ(near(img, QRect(cell * 15 + 1, f * 13 + 1, 2, 2), kLit, 10) == 4, cell == f - 1)
                     << "frame " << f << " cell " << cell;
     }},
    {"frame n lights cell n past a heading",
     R"(image a.png 45x13 3 1 down caption cells=across:15 labels="{1-3}" light=next chosen="t")",
     [](const QImage& img) {
         // Cell 0 is the heading and is not lit in any frame. Frame 0 lights nothing, frame 1
         // lights cell 1 and frame 2 lights cell 2.
         for (int f = 0; f < 3; ++f)
             for (int cell = 0; cell < 3; ++cell)
                 EXPECT_EQ(near(img, QRect(cell * 15 + 1, f * 13 + 1, 2, 2), kLit, 10) == 4,
                           f > 0 && cell == f)
                     << "frame " << f << " cell " << cell;
     }},
    {"category n lights its n-th labelled cell, past the gaps",
     R"(image a.png 12x50 1 3 down background cells=down:10 labels="|1||2|3" light=category chosen="t")",
     [](const QImage& img) {
         // The labels "|1||2|3" leave cells 0 and 2 empty, so the labelled cells are 1, 3 and 4,
         // in the order of the categories.
         const int lit[] = {1, 3, 4};
         for (int category = 0; category < 3; ++category)
             for (int cell = 0; cell < 5; ++cell)
                 EXPECT_EQ(near(img, QRect(category * 12 + 2, cell * 10 + 2, 2, 2), kLit, 10) == 4,
                           cell == lit[category])
                     << "category " << category << " cell " << cell;
     }},
    {"cells down with a group band at the left",
     R"(image a.png 60x62 1 1 down background cells=down:15,15,15,17 labels="{1-4}" groups="IN:4" band=12 light=all chosen="t")",
     [](const QImage& img) {
         // The band takes the first 12 columns, so x = 14 is just inside the cells. The cells
         // start at 0, 15, 30 and 45, which puts the second probe in the last one.
         EXPECT_EQ(near(img, QRect(14, 1, 3, 3), kLit, 10), 9);
         EXPECT_EQ(near(img, QRect(14, 46, 3, 3), kLit, 10), 9);
         // light=all applies to the cells; the group band beside them keeps its own colour.
         EXPECT_EQ(near(img, QRect(2, 20, 3, 3), kLit, 10), 0);
     }},
    {"captions at given places",
     R"(image a.png 100x40 1 1 down background texts="VIEW@2,2,40,14|+48V@60,24,36,14" chosen="t")",
     [](const QImage& img) {
         // The panel's colour is taken from the image, at a point outside both text boxes, so the
         // check does not depend on the shade a background gets.
         const QColor panel = img.pixelColor(50, 20);
         EXPECT_GT(marked(img, QRect(2, 2, 40, 14), panel), 10);
         EXPECT_GT(marked(img, QRect(60, 24, 36, 14), panel), 10);
         // The free area below the first box, at the height of the second, must hold no text.
         EXPECT_EQ(marked(img, QRect(2, 24, 40, 14), panel), 0);
     }},
    {"each frame's caption in its box",
     R"(image a.png 54x61 2 1 down caption captions="RACK 1|RACK 2" captionbox=2,2,50,24 chosen="t")",
     [](const QImage& img) {
         // Row 50 lies below the caption box, which ends at row 25. The sample from frame 0 serves
         // both frames, so they must share this colour.
         const QColor panel = img.pixelColor(27, 50);
         for (int frame = 0; frame < 2; ++frame) {
             EXPECT_GT(marked(img, QRect(2, 2 + 61 * frame, 50, 24), panel), 10) << frame;
             EXPECT_EQ(marked(img, QRect(2, 30 + 61 * frame, 50, 30), panel), 0) << frame;
         }
     }},
    {"two lines where one does not fit",
     R"(image a.png 32x19 1 1 down caption caption="OUT PATCH" chosen="t")",
     [](const QImage& img) { EXPECT_EQ(textLines(img, img.rect(), kCaptionPanel), 2); }},
    {"a line break where the manifest puts it",
     R"(image a.png 40x23 1 1 down caption caption="RACK\nNO." chosen="t")",
     [](const QImage& img) { EXPECT_EQ(textLines(img, img.rect(), kCaptionPanel), 2); }},
    {"a one-frame meter fully lit", R"(image a.png 6x103 1 1 down meter states=on chosen="t")",
     [](const QImage& img) {
         // Green is looked for at the foot and red at the top, so both ends of the scale must be
         // lit in the single frame.
         EXPECT_GT(near(img, QRect(1, 95, 4, 6), QColor("#2fd158"), 20), 0);
         EXPECT_GT(near(img, QRect(1, 1, 4, 6), QColor("#ff3b30"), 20), 0);
     }},
    {"a one-frame meter unlit", R"(image a.png 6x103 1 1 down meter states=off chosen="t")",
     [](const QImage& img) {
         // The tolerance is 60 here against 20 for the lit meter, so even a colour fairly near the
         // lit one counts as a failure.
         EXPECT_EQ(near(img, img.rect(), QColor("#2fd158"), 60), 0);
         EXPECT_EQ(near(img, img.rect(), QColor("#ff3b30"), 60), 0);
     }},
    {"eight numbered bands all lit",
     R"(image a.png 6x97 1 1 down meter meter=bands bands=8 states=on chosen="t")",
     [](const QImage& img) {
         int lit = 0;
         for (int b = 0; b < 8; ++b) {
             // Multiplying before dividing spreads the remainder of 97 / 8 over the bands: they
             // start at 0, 12, 24, 36, 48, 60, 72 and 84. Dividing first would put the last one at
             // 7 * 12 = 84 as well, but only by chance of these sizes.
             const int top = b * 97 / 8;
             // A probe of one pixel adds 0 or 1, so the sum is 8 only if each band is lit.
             lit += near(img, QRect(0, top, 1, 1), QColor("#ffb02e"), 10);
             EXPECT_GT(marked(img, QRect(0, top, 6, 11), QColor("#ffb02e")), 2) << "number of band " << b;
         }
         EXPECT_EQ(lit, 8);
     }},
    {"eight numbered bands unlit",
     R"(image a.png 6x97 1 1 down meter meter=bands bands=8 states=off chosen="t")",
     [](const QImage& img) { EXPECT_EQ(near(img, img.rect(), QColor("#ffb02e"), 10), 0); }},
    {"a reduction meter lights from the top", R"(image a.png 6x40 3 1 down meter meter=reduction chosen="t")",
     [](const QImage& img) {
         // Frame 1 of 0 to 2 is half reduction and covers rows 40 to 79. The first probe lies in
         // its upper half, the second below the middle at row 60.
         EXPECT_GT(near(img, QRect(1, 41, 4, 15), QColor("#ff9f1c"), 20), 0);
         EXPECT_EQ(near(img, QRect(1, 62, 4, 16), QColor("#ff9f1c"), 20), 0);
     }},
    {"a one-frame switch drawn on", R"(image a.png 29x29 1 1 down switch states=on chosen="t")",
     [](const QImage& img) { EXPECT_GT(near(img, QRect(10, 12, 8, 4), QColor("#ff9f1c"), 60), 20); }},
    {"a one-frame switch drawn pressed", R"(image a.png 29x29 1 1 down switch states=pressed chosen="t")",
     [](const QImage& img) {
         // darker(140) divides the brightness by 1.4, so the full 255 of this colour falls to
         // about 182.
         EXPECT_GT(near(img, QRect(10, 12, 8, 4), QColor("#ff9f1c").darker(140), 60), 20);
     }},
    {"a lamp lit in frame 0", R"(image a.png 9x9 2 1 down lamp states="on|off" chosen="t")",
     [](const QImage& img) {
         // Row 13 is 9 + 4, the same centre point one frame further down. The states are listed
         // with "on" first, so frame 0 has to be the brighter.
         EXPECT_GT(img.pixelColor(4, 4).lightness(), img.pixelColor(4, 13).lightness() + 40);
     }},
    {"a list cell whose off frame is blank",
     R"(image a.png 32x19 2 1 down switch states="blank|on" caption="ALL" chosen="t")",
     [](const QImage& img) {
         // Blank means fully transparent: the caption must be missing from frame 0 too, not just
         // the button's face.
         bool anyInk = false;
         for (int y = 0; y < 19; ++y)
             for (int x = 0; x < 32; ++x)
                 anyInk |= img.pixelColor(x, y).alpha() > 0;
         EXPECT_FALSE(anyInk);
         // Frame 1 starts at row 19, so the probe is 2 pixels inside the button.
         EXPECT_GT(near(img, QRect(2, 21, 4, 4), QColor("#ff9f1c"), 80), 0);
     }},
    {"later background frames darker", R"(image a.png 20x20 3 1 down background chosen="t")",
     [](const QImage& img) {
         // Rows 10, 30 and 50 are the centres of the three frames.
         EXPECT_GT(img.pixelColor(10, 10).lightness(), img.pixelColor(10, 30).lightness());
         EXPECT_GT(img.pixelColor(10, 30).lightness(), img.pixelColor(10, 50).lightness());
     }},
    {"background frames in one shade", R"(image a.png 20x20 3 1 down background shade=flat chosen="t")",
     [](const QImage& img) { EXPECT_EQ(img.pixelColor(10, 10), img.pixelColor(10, 50)); }},
    {"a disabled last knob frame", R"(image a.png 25x25 5 1 down knob disabled=last chosen="t")",
     [](const QImage& img) {
         // Value frames 0 to 3: the last value frame shows the arc all round; the disabled frame none.
         EXPECT_GT(near(img, frame(25, 25, 3), QColor("#39a8ff"), 30), 20);
         EXPECT_EQ(near(img, frame(25, 25, 4), QColor("#39a8ff"), 30), 0);
         EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0); // clear around the knob
     }},
    {"a pan knob's arc starts at the centre", R"(image a.png 25x25 3 1 down knob arc=centre chosen="t")",
     [](const QImage& img) {
         // Three frames are full left, centre and full right. Column 12 is the middle of 25 and
         // belongs to neither half, so it is left out of both probes.
         EXPECT_GT(near(img, QRect(0, 0, 12, 25), QColor("#39a8ff"), 30), 5);  // left
         EXPECT_EQ(near(img, QRect(13, 0, 12, 25), QColor("#39a8ff"), 30), 0); // not right
         EXPECT_EQ(near(img, frame(25, 25, 1), QColor("#39a8ff"), 30), 0);     // centre: none
         // The last frame starts at row 50 and mirrors the first: no arc on the left, some on the
         // right.
         EXPECT_EQ(near(img, QRect(0, 50, 12, 25), QColor("#39a8ff"), 30), 0);
         EXPECT_GT(near(img, QRect(13, 50, 12, 25), QColor("#39a8ff"), 30), 5);
     }},
    {"eighty categories", R"(image a.png 8x8 1 80 down caption chosen="t")",
     [](const QImage& img) { EXPECT_EQ(img.size(), QSize(640, 8)); }},
    {"a lit colour of the image's own",
     R"(image a.png 40x11 3 1 down switch colour=#9a63d8 look=1 chosen="t")",
     [](const QImage& img) {
         EXPECT_GT(near(img, QRect(4, 4, 4, 3), QColor("#9a63d8"), 60), 6);
         // Searches all three frames, so the image's own colour has to replace this one and not
         // merely join it.
         EXPECT_EQ(near(img, img.rect(), QColor("#37b2ff"), 40), 0);
     }},
};

TEST(ImageFeatureTest, EachSettingDrawsWhatItSays) {
    for (const Feature& f : kFeatures) {
        // Adds the feature's name to each failure message, since the checks share their line
        // numbers with no loop index to tell them apart.
        SCOPED_TRACE(f.name);
        QString error;
        const QImage image = render(QString::fromUtf8(f.line), &error);
        // A line that cannot be rendered ends the whole test, so the features after it are not
        // checked in that run.
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        f.check(image);
    }
}

// Buttons of one family share their caption's height: a long caption is narrowed, not shrunk.
TEST(ImageFeatureTest, CaptionsOfAFamilyShareTheirHeight) {
    QVector<int> heights;
    for (const char* caption : {"ST", "MONO", "LCR", "MUTE", "ON"}) {
        const QImage image = render(
            QStringLiteral(R"(image a.png 24x11 3 1 down switch caption="%1" chosen="t")").arg(caption));
        // Frame 1 starts at row 11; the probe keeps 2 pixels away from its edges, so the button's
        // border is not measured as ink.
        const QSize ink = inkSize(image, QRect(2, 13, 20, 7), QColor("#2a2e35"));
        heights.append(ink.height());
        EXPECT_GE(ink.height(), 5) << caption; // readable: capitals at least 5 pixels
    }
    // Round letters reach a row further than flat ones; the sizes are the same.
    for (int h : heights)
        EXPECT_LE(std::abs(h - heights.first()), 1);
    // Asks the fitting function directly, with a box of 23 by 10 and a height of 8. The size must
    // come back as 8 even for the longer captions, so the width has to be made up in another way
    // than by a smaller font.
    for (const char* caption : {"ST", "MONO", "LCR", "MUTE", "ON", "+48V"})
        EXPECT_EQ(
            ImageGen::fitText(QString(), QString::fromLatin1(caption), QSizeF(23, 10), 8).font.pixelSize(), 8)
            << caption;
}

TEST(ImageFeatureTest, OutputIsTheSameEveryRun) {
    // Cells, groups, a band and a lit cell are combined in one line so that the comparison covers
    // several drawing steps at once.
    const QString line = QStringLiteral(
        R"(image a.png 58x30 2 1 down caption cells=across:14,15 labels="{1-4}" groups="A:4" band=12 light=frame chosen="t")");
    EXPECT_EQ(render(line), render(line));
}

} // namespace
