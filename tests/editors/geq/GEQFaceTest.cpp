// The 31-band window's face: tracks, band frequencies, readouts and the response curve, on the
// window as the program builds it with its images; and the faders' direction under the mouse.
#include "CGEQCurve.h"
#include "GEQWindowFixture.h"
#include "GeqFaceChecks.h"
#include "StateDisplayWidget.h"

#include <QFrame>

#include <cmath>

namespace {

using geqtest::GEQWindowFixture;
using namespace geqface;

// Drives the faders of a shown window on rack 1 with the mouse, then compares the stored gains,
// the readout texts and the pixels of the grabbed curve. The pixel helpers below turn a band into
// a column of the image and tell the curve's colour from the zero line.
class GEQFaceTest : public GEQWindowFixture {
protected:
    // Rack 1 is mounted and its L side switched on before the window opens. The result is null if
    // the window did not open, so callers assert on it before use.
    GEQIEditorExtensions* openShown() {
        startGEQ();
        setMount(1, 1);
        set(elem::kGEQ, param::kGEQ::kGEQOnL, 1, 1);
        auto* w = openGEQ(1, 1);
        if (w) {
            w->show();
            GEQWindowFixture::settle(w);
        }
        return w;
    }
    // Alerts still waiting are delivered first, so that the image shows the curve after the latest
    // gain change.
    static QImage curveImage(GEQ* w) {
        deliverAlerts();
        return w->form().the_curve->grab().toImage();
    }
    // The curve's column of band b: where the graph draws point 9b - 1 of 271.
    static int bandColumn(int band, int width) {
        // Band 0 would give point -1, so it takes point 0. The division rounds up: band 12 is
        // point 107, and at a width of 300 that is (32100 + 270) / 271 = 119, so column 120.
        const int point = band == 0 ? 0 : 9 * band - 1;
        return 1 + (point * width + 270) / 271;
    }
    // Blue must clearly exceed red, so a white or grey pixel, however bright, does not count as
    // curve.
    static bool curveDrawn(const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.blue() > 120 && c.blue() > c.red() + 30;
    }
};

TEST_F(GEQFaceTest, FadersGoUpWhenDraggedOrWheeledUpAndTheReadoutFollows) {
    auto* w = openShown();
    ASSERT_NE(w, nullptr);
    CFader* f = w->faders()[4];
    dragCap(f, -20);
    EXPECT_GT(gain(1, 4), 60);
    EXPECT_EQ(w->fields()[4]->text(), gainText(gain(1, 4)));
    // This drag starts from the raised position: 40 pixels down after 20 up ends 20 below the
    // start, hence a cut. The wheel steps below work the same way, 2 up and then 4 down.
    dragCap(f, 40);
    EXPECT_LT(gain(1, 4), -60);
    const int before = gain(1, 9);
    wheel(w->faders()[9], 2);
    EXPECT_GT(gain(1, 9), before);
    wheel(w->faders()[9], -4);
    EXPECT_LT(gain(1, 9), before);
    EXPECT_EQ(w->fields()[9]->text(), gainText(gain(1, 9)));
}

TEST_F(GEQFaceTest, TheCurveIsAZeroLineWhenFlatAndRisesAtTheBandAFaderRaises) {
    auto* w = openShown();
    ASSERT_NE(w, nullptr);
    const QImage flat = curveImage(w);
    const int h = flat.height(), width = flat.width();
    int zeroLine = 0;
    for (int x = 0; x < width; ++x) {
        zeroLine += lightness(flat.pixelColor(x, h / 2)) > 140 ? 1 : 0;
        // Samples every third row and leaves out the two rows at the top and bottom edges.
        for (int y = 2; y < h - 2; y += 3)
            ASSERT_FALSE(curveDrawn(flat, x, y)) << x << "," << y;
    }
    EXPECT_GT(zeroLine, width * 9 / 10);

    dragCap(w->faders()[12], -20);
    ASSERT_GT(gain(1, 12), 60);
    const QImage raised = curveImage(w);
    // Rows count downwards, so h / 2 - 4 lies above the zero line. Colour there and none as far
    // below it means a rise, not a cut.
    EXPECT_TRUE(curveDrawn(raised, bandColumn(12, width), h / 2 - 4));
    EXPECT_FALSE(curveDrawn(raised, bandColumn(12, width), h / 2 + 4));
    // A strip of six columns around band 26 must stay identical to the flat image: raising band 12
    // may not move the curve that far away.
    EXPECT_EQ(raised.copy(bandColumn(26, width) - 3, 0, 6, h), flat.copy(bandColumn(26, width) - 3, 0, 6, h));

    dragCap(w->faders()[25], 25);
    ASSERT_LT(gain(1, 25), -60);
    const QImage cut = curveImage(w);
    EXPECT_TRUE(curveDrawn(cut, bandColumn(25, width), h / 2 + 4));
    EXPECT_FALSE(curveDrawn(cut, bandColumn(25, width), h / 2 - 4));
}

TEST_F(GEQFaceTest, EveryFaderHasItsTrackBandNameAndReadout) {
    auto* w = openShown();
    ASSERT_NE(w, nullptr);
    // This local hides the fixture's own ui, which records dialogs and message boxes.
    const Ui_GEQ& ui = w->form();
    expectReadoutsUnderFaders(w->faders(), w->fields(), ui.main_frame);
    expectTracksBehindFaders(ui.fader_scale_bgnd->combinedImage().toImage(), w->faders());
    // The band names sit between the curve and the faders.
    const QImage background = ui.main_frame->palette().brush(QPalette::Window).texture().toImage();
    // QRect::bottom() is the last row inside the curve, so one more gives the first row beneath
    // it. With that row at 100 and the scale at 130, the search starts at 104 and is 26 rows high,
    // ending where the scale begins.
    const int curveBottom = ui.the_curve->geometry().bottom() + 1;
    expectLabelUnderEachFader(background, w->faders(), ui.main_frame, curveBottom + 4,
                              ui.fader_scale_bgnd->y() - curveBottom - 4);
}

TEST(GEQBandNamesTest, TheImagesNameTheThirtyOneBandsTwentyHertzToTwentyKilohertz) {
    const QStringList names = manifestBandNames();
    // Stops the test on a wrong count, because first(), last() and the loop's indexing rely on a
    // full list.
    ASSERT_EQ(names.size(), kBands);
    EXPECT_EQ(names.first(), QStringLiteral("20"));
    EXPECT_EQ(names.last(), QStringLiteral("20k"));
    for (int k = 0; k < kBands; ++k) {
        // Band k lies a tenth of a decade above band k - 1; its name is the rounded nominal value.
        const double exact = 20.0 * std::pow(10.0, k / 10.0);
        // The 3 % leaves room for rounded names: at k = 17 the exact value is 1002.4 Hz, so a name
        // of 1k gives a ratio of 0.998.
        EXPECT_NEAR(bandHz(names[k]) / exact, 1.0, 0.03) << qPrintable(names[k]);
    }
}

} // namespace
