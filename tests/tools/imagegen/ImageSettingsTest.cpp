// The settings of an image line: what each one stores, and the lines refused with file:line.
#include "ImageTestSupport.h"

namespace {

using ImageGen::FrameState;

// Checks how one image line of a manifest is parsed, and which lines are refused with a location
// and a reason. parsed() puts seven style lines in front of the line under test, so that line is
// number 8 of m.txt, which the refusal tests look for. Most settings are judged from the parsed
// entry or the parser's error. The two tests about fitting captions go through render() instead,
// because a text's size is judged when the image is drawn.
ImageGen::ImageEntry parsed(const QString& line) {
    ImageGen::Manifest m;
    QString why;
    EXPECT_TRUE(ImageGen::parseManifest(ImageGenTest::styles() + line, QStringLiteral("m.txt"), &m, &why))
        << qPrintable(why);
    // value(0) gives a default entry when no image was parsed, so a refused line shows up as
    // failed expectations and not as an index out of range.
    return m.images.value(0);
}

TEST(ImageSettingsTest, SettingsAreStored) {
    // The range {A-B} opens into two captions, which with NONE makes three, one for each frame.
    const auto caps = parsed(R"(image a.png 20x10 3 1 down caption captions="NONE|{A-B}" chosen="t")");
    EXPECT_EQ(caps.frameCaptions, QStringList({"NONE", "A", "B"}));
    EXPECT_EQ(caps.captionOf(2, 0), "B");
    const auto cats = parsed(R"(image a.png 20x10 1 80 down caption categorycaptions="CH{1-80}" chosen="t")");
    // CH{1-80} keeps its prefix on each number, so the 80 categories run from index 0 (CH1) to
    // index 79 (CH80).
    EXPECT_EQ(cats.categories, 80);
    EXPECT_EQ(cats.captionOf(0, 79), "CH80");
    const auto states = parsed(R"(image a.png 20x10 2 1 down switch states="blank|on" chosen="t")");
    EXPECT_EQ(states.states, QVector<FrameState>({FrameState::Blank, FrameState::On}));
    const auto lamp = parsed(R"(image a.png 20x10 3 1 down lamp states="on|half|off" chosen="t")");
    EXPECT_EQ(lamp.states, QVector<FrameState>({FrameState::On, FrameState::Half, FrameState::Off}));
    const auto knob = parsed(R"(image a.png 20x20 52 1 down knob disabled=last arc=centre chosen="t")");
    EXPECT_EQ(knob.disabledFrame, 51);
    EXPECT_TRUE(knob.arcFromCentre);
    const auto cells = parsed(
        R"(image a.png 58x30 2 1 down caption cells=across:14,15 labels="{1-4}" read=up groups="A:2|B:2" band=10 light=frame chosen="t")");
    EXPECT_EQ(cells.cells.pitches, QVector<int>({14, 15}));
    // The two pitches take turns: the cells start at 0, 14, 29 and 43, and the fourth is 15 wide,
    // which fills the 58-pixel width exactly.
    EXPECT_EQ(cells.cells.cellStart(3), 43);
    EXPECT_EQ(cells.cells.groups.size(), 2);
    EXPECT_TRUE(cells.cells.upward);
    // Image names may hold a plus, a hyphen, digits and capitals; the star in a*b.png is refused
    // in the table below.
    const auto names =
        parsed(R"(image k9rx_slch_btn_+48.png 24x11 3 1 down switch caption="+48V" chosen="t")");
    EXPECT_EQ(names.name, "k9rx_slch_btn_+48.png");
    EXPECT_EQ(parsed(R"(image k9rx_sscs_SSCompPush-6On.png 29x29 1 1 down switch states=on chosen="t")").name,
              "k9rx_sscs_SSCompPush-6On.png");
    // Each entry is TEXT@x,y,w,h and a bar parts them, so the plus of +48V stays in the text. The
    // second box ends at x 80 and y 32, inside 100x40.
    const auto placed = parsed(
        R"(image a.png 100x40 1 1 down background texts="VIEW@2,2,40,12|+48V@50,20,30,12" chosen="t")");
    ASSERT_EQ(placed.texts.size(), 2);
    EXPECT_EQ(placed.texts.at(1).box, QRect(50, 20, 30, 12));
}

TEST(ImageSettingsTest, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* line;
        // A piece of the message, not the whole, so the wording around it may change without
        // breaking the row.
        const char* reason;
    };
    // Several rows sit close to a limit: disabled=5 is one past the last index of 5 frames, 257
    // categories is one above the maximum, and four cells of 14 and 15 need 58 pixels where the
    // image has 50. Keep a new row valid in its other settings, or another check may answer first
    // with a different reason.
    const Case cases[] = {
        {R"(image a.png 20x10 3 1 down caption captions="A|B" chosen="t")", "2 captions for 3 frames"},
        {R"(image a.png 20x10 1 2 down caption categorycaptions="A" chosen="t")",
         "1 captions for 2 categories"},
        {R"(image a.png 20x10 1 1 down caption caption="A" captions="B" chosen="t")", "one of caption"},
        {R"(image a.png 20x10 2 1 down switch states="on" chosen="t")", "1 states for 2 frames"},
        {R"(image a.png 20x10 1 1 down switch states="glowing" chosen="t")", "unknown state glowing"},
        {R"(image a.png 20x10 1 1 down knob states="pressed" chosen="t")", "a knob has no such state"},
        {R"(image a.png 20x10 1 1 down background states="on" chosen="t")", "a background has no such state"},
        {R"(image a.png 20x10 1 1 down lamp states="pressed" chosen="t")", "a lamp has no such state"},
        {R"(image a.png 20x10 1 1 down switch states="half" chosen="t")", "a switch has no such state"},
        {R"(image a.png 20x10 1 1 down switch colour=#12345 chosen="t")", "not a colour"},
        {R"(image a.png 20x20 5 1 down knob disabled=5 chosen="t")", "disabled must be"},
        {R"(image a.png 20x20 5 1 down switch disabled=last chosen="t")", "for knobs"},
        {R"(image a.png 20x20 5 1 down knob arc=left chosen="t")", "arc must be centre"},
        {R"(image a.png 6x97 1 1 down meter meter=bands chosen="t")", "bands=N"},
        {R"(image a.png 6x97 1 1 down lamp bands=8 chosen="t")", "for meters"},
        {R"(image a.png 50x13 1 1 down caption cells=across:14,15 labels="{1-4}" chosen="t")",
         "need 58 pixels"},
        {R"(image a.png 58x13 1 1 down caption cells=sideways:14 labels="1" chosen="t")", "cells must be"},
        {R"(image a.png 58x13 1 1 down switch cells=across:14 labels="1" chosen="t")",
         "caption and background"},
        {R"(image a.png 58x13 1 1 down caption labels="1" chosen="t")", "need cells= and labels="},
        {R"(image a.png 58x30 1 1 down caption cells=across:14 labels="1|2" groups="A:3" band=9 chosen="t")",
         "span 3 cells"},
        {R"(image a.png 58x30 1 1 down caption cells=across:14 labels="1|2" groups="A:2" chosen="t")",
         "go together"},
        {R"(image a.png 58x30 1 1 down caption cells=across:14 labels="1|2" groups="A" band=9 chosen="t")",
         "CAPTION:CELLS"},
        {R"(image a.png 58x30 4 1 down caption cells=across:14 labels="1|2" light=frame chosen="t")",
         "4 frames for 2"},
        {R"(image a.png 58x30 3 1 down caption cells=across:14 labels="1|2" light=next chosen="t")",
         "3 frames for 2"},
        {R"(image a.png 58x30 1 3 down caption cells=across:14 labels="1|2" light=category chosen="t")",
         "3 categories for 2"},
        {R"(image a.png 58x30 1 1 down caption cells=across:14 labels="1" light=some chosen="t")",
         "light must be"},
        {R"(image a.png 58x30 1 1 down caption cells=across:14 labels="{9-1}" chosen="t")", "runs backwards"},
        {R"(image a.png 58x30 1 1 down background texts="VIEW@50,20,30,12" chosen="t")", "outside the frame"},
        {R"(image a.png 58x30 1 1 down background texts="VIEW" chosen="t")", "TEXT@x,y,w,h"},
        {R"(image a.png 58x30 1 1 down background caption="A" captionbox=40,2,30,12 chosen="t")",
         "caption box lies outside"},
        {R"(image a.png 58x30 1 1 down background caption="A" captionbox=2,2 chosen="t")", "x,y,w,h"},
        {R"(image a.png 58x30 3 1 down switch caption="A" captionbox=2,2,20,12 chosen="t")",
         "captionbox= is for caption"},
        {R"(image a.png 58x30 1 1 down background glow=yes chosen="t")", "unknown setting glow"},
        {R"(image a.png 7x9 2 1 down lamp caption="M" font=" " chosen="t")", "font needs a family"},
        {R"(image a.png 58x30 2 1 down background shade=dark chosen="t")", "shade must be flat"},
        {R"(image a.png 58x30 1 1 down)", "expected: image"},
        {R"(image a*b.png 58x30 1 1 down background chosen="t")", "image name"},
        {R"(image a.png 58x30 1 257 down background chosen="t")", "categories must be 1 to 256"},
    };
    for (const Case& c : cases) {
        ImageGen::Manifest m;
        QString error;
        EXPECT_FALSE(ImageGen::parseManifest(ImageGenTest::styles() + QString::fromUtf8(c.line),
                                             QStringLiteral("m.txt"), &m, &error))
            << c.line;
        // Seven style lines come first, so a line added to styles() moves this number.
        EXPECT_TRUE(error.startsWith(QStringLiteral("m.txt:8: "))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << qPrintable(error) << " / " << c.reason;
        EXPECT_TRUE(m.images.isEmpty());
    }
}

// These lines have to parse, since the refusal comes from renderImage. render() adds a failure of
// its own when parsing fails, so a line refused too early breaks the test as well.
TEST(ImageSettingsTest, ACaptionThatDoesNotFitIsRefusedWithFileAndLine) {
    const char* lines[] = {
        R"(image a.png 20x11 3 1 down switch caption="SENDS ON FADER" chosen="t")",
        R"(image a.png 30x13 1 1 down caption cells=across:15 labels="1|SLOT1-16" chosen="t")",
        R"(image a.png 60x30 1 1 down background texts="FREQUENCY@2,2,20,8" chosen="t")",
    };
    for (const char* line : lines) {
        QString error;
        ImageGenTest::render(QString::fromUtf8(line), &error);
        EXPECT_TRUE(error.startsWith(QStringLiteral("m.txt:8: \""))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QStringLiteral("does not fit"))) << qPrintable(error);
    }
    // The counter-check: a short caption in a 24x11 frame must leave the error empty, or the loop
    // above would also pass with a renderer that refused every caption.
    QString none;
    ImageGenTest::render(QStringLiteral(R"(image a.png 24x11 3 1 down switch caption="MUTE" chosen="t")"),
                         &none);
    EXPECT_TRUE(none.isEmpty()) << qPrintable(none);
}

// Both lines ask for the same letter in the same 7x9 frame and differ only in font=, so the face
// alone decides whether it fits. The first must be refused, otherwise the second proves nothing.
TEST(ImageSettingsTest, ANarrowerFaceFitsALetterTheKindsFaceDoesNot) {
    QString wide;
    ImageGenTest::render(QStringLiteral(R"(image a.png 7x9 2 1 down lamp caption="M" chosen="t")"), &wide);
    EXPECT_TRUE(wide.contains(QStringLiteral("does not fit"))) << qPrintable(wide);
    QString narrow;
    ImageGenTest::render(
        QStringLiteral(
            R"(image a.png 7x9 2 1 down lamp caption="M" font="DejaVu Sans Condensed" chosen="t")"),
        &narrow);
    EXPECT_TRUE(narrow.isEmpty()) << qPrintable(narrow);
}

} // namespace
