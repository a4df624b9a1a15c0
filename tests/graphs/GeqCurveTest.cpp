/*
 * Checks the graphic EQ curve at three levels: the tables of half shapes, their sum over the
 * bands, and the columns the widget draws from that sum. Gains are stored in tenths of a dB, and
 * curve values count 512 to the dB. A gain's size selects a bucket and a step, these select a half
 * shape, and the shape is laid out on both sides of the band's position. The widget tests start
 * from flat(), change a few bands and count the pixels in a column that differ from the
 * background.
 */
#include "CGEQCurve.h"
#include "GeqCurveShapes.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"

using namespace graphtest;

namespace {

constexpr int kGain1 = param::kGEQ::kGEQGainL1;

// A half shape holds one flank from its outer end to the peak, so it must start at 1, never fall,
// and end at step + 1 dB. For step 14 that is 15 * 512 = 7680.
TEST(GeqCurveShapesTest, EveryHalfShapeRisesFromOneToItsPeak) {
    for (int bucket = 0; bucket < GeqCurveShapes::kBuckets; ++bucket) {
        for (int step = 0; step < GeqCurveShapes::kSteps; ++step) {
            const auto& h = GeqCurveShapes::halfShape(bucket, step);
            ASSERT_FALSE(h.empty());
            EXPECT_EQ(h.front(), 1) << bucket << "/" << step;
            EXPECT_EQ(h.back(), (step + 1) * 512) << bucket << "/" << step;
            EXPECT_TRUE(std::is_sorted(h.begin(), h.end())) << bucket << "/" << step;
        }
    }
    const auto& narrow = GeqCurveShapes::halfShape(7, 0);
    ASSERT_EQ(narrow.size(), 80u);
    EXPECT_EQ(std::vector<int>(narrow.end() - 7, narrow.end()),
              (std::vector<int>{189, 234, 291, 359, 430, 489, 512}));
    const auto& wide = GeqCurveShapes::halfShape(3, 14);
    ASSERT_EQ(wide.size(), 155u);
    EXPECT_EQ(std::vector<int>(wide.end() - 6, wide.end()),
              (std::vector<int>{4692, 5334, 6051, 6794, 7421, 7680}));
}

// The step is the magnitude in whole dB less one, held between 0 and 23: 165 gives 16 - 1 = 15, 5
// gives 0 and 250 gives 23. Very large magnitudes end in the last step and bucket 0.
TEST(GeqCurveShapesTest, BucketsAndSteps) {
    struct Case {
        int magnitude, bucket, step;
    } cases[] = {{5, 7, 0},    {10, 7, 0},   {19, 6, 0},   {36, 5, 2},   {150, 3, 14},
                 {165, 2, 15}, {180, 1, 17}, {181, 0, 17}, {250, 0, 23}, {32767, 0, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(GeqCurveShapes::bucketOf(c.magnitude), c.bucket) << c.magnitude;
        EXPECT_EQ(GeqCurveShapes::stepOf(c.magnitude), c.step) << c.magnitude;
    }
}

TEST(GeqCurveShapesTest, BandsOnTheAxis) {
    GeqCurveShapes::Curve curve;
    int gains[GeqCurveShapes::kBands] = {};
    // A gain of 5 uses step 0 and therefore peaks at 512. Its 80 values fill points 1 to 80 and
    // are mirrored without the peak down to point 159, so points 0 and 160 stay at 0.
    gains[9] = 5; // +0.5 dB at point 80
    GeqCurveShapes::addBands(curve, gains, 10240, -10240);
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[1], 1);
    EXPECT_EQ(curve[159], 1);
    EXPECT_EQ(curve[160], 0);
    EXPECT_EQ(curve[80], 512);
    std::fill(std::begin(gains), std::end(gains), 0);
    gains[0] = 150;
    gains[30] = -150;
    GeqCurveShapes::addBands(curve, gains, 10240, -10240);
    // Bands at the ends of the axis show just the flank that fits. Point 270 holds the value next
    // to the peak of the wide shape, 7421, with its sign turned for a cut.
    EXPECT_EQ(curve[0], 7680);
    EXPECT_EQ(curve[269], -7680);
    EXPECT_EQ(curve[270], -7421);
    for (int b = 10; b < 14; ++b)
        gains[b] = 150;
    GeqCurveShapes::addBands(curve, gains, 10240, -10240);
    // The limits are 20 * 512 and its negative.
    EXPECT_EQ(curve[GeqCurveShapes::bandPosition(11)], 10240) << "overlapping boosts saturate at +20 dB";
    // With an upper limit of 0 the same boosts vanish, which is the range of a display that shows
    // cuts only.
    GeqCurveShapes::addBands(curve, gains, 0, -20480);
    EXPECT_EQ(curve[GeqCurveShapes::bandPosition(11)], 0);
}

class GeqCurveTest : public GraphTest {
protected:
    CGEQCurve* graph(int width = 571, int height = 81) {
        auto* g = new CGEQCurve(window.get());
        g->setGeometry(0, 0, width, height);
        g->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
        window->resize(600, 100);
        window->show();
        api->MAPI_assignServer(g, 0);
        settle();
        return g;
    }
    void flat() {
        for (int b = 0; b < GeqCurveShapes::kBands; ++b)
            set(elem::kGEQ, kGain1 + b, 0, 0);
    }
    // The column whose curve point is the band's position.
    static int columnOf(int band, int width) {
        for (int x = 1; x <= width - 2; ++x)
            if ((x - 1) * GeqCurveShapes::kPoints / width == GeqCurveShapes::bandPosition(band))
                return x;
        return -1;
    }
    static int litRun(const QImage& image, int x, const QColor& background) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += QColor(image.pixel(x, y)) != background;
        return n;
    }
};

TEST_F(GeqCurveTest, ColumnsFollowTheBands) {
    flat();
    CGEQCurve* g = graph();
    QImage image = render(g);
    // Column 0 lies outside the columns the curve uses, so its colour is that of the background.
    const QColor background = at(image, 0, 0);
    for (int x = 1; x < 570; x += 13)
        EXPECT_EQ(litRun(image, x, background), 0) << "flat: background only";
    set(elem::kGEQ, kGain1 + 15, 0, 150);
    settle();
    image = render(g);
    const int peak = columnOf(15, 571);
    // 15 of 20 dB: three quarters of the half height, up from the middle.
    EXPECT_EQ(litRun(image, peak, background), 30);
    EXPECT_NE(at(image, peak, 40 - 30), background);
    EXPECT_EQ(at(image, peak, 40 - 31), background);
    set(elem::kGEQ, kGain1 + 15, 0, 0);
    set(elem::kGEQ, kGain1 + 25, 0, -60);
    settle();
    image = render(g);
    const int cut = columnOf(25, 571);
    EXPECT_EQ(litRun(image, cut, background), 12);
    EXPECT_NE(at(image, cut, 41), background);
}

TEST_F(GeqCurveTest, CutOnlyDisplayDrawsDownFromTheTop) {
    flat();
    // Display kind 3 spreads 40 dB of cut over the full height from row 0, so 15 dB takes 15/40 of
    // 80 rows, or 30.
    overriding->overrides[{elem::kGEQ, CGEQCurve::kDisplayKindParam}] = 3;
    set(elem::kGEQ, kGain1 + 15, 0, -150);
    CGEQCurve* g = graph(571, 80);
    const QImage image = render(g);
    const QColor background = at(image, 0, 79);
    const int x = columnOf(15, 571);
    EXPECT_EQ(litRun(image, x, background), 30) << "15 of 40 dB of 80 pixels";
    EXPECT_NE(at(image, x, 0), background);
}

TEST_F(GeqCurveTest, DefaultsCopyAndPasteCarryTheRun) {
    flat();
    set(elem::kGEQ, kGain1 + 3, 0, 70);
    set(elem::kGEQ, kGain1 + 31, 0, 1);
    CGEQCurve* g = graph();
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        g->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    // The block holds 32 parameters of ten bytes each.
    EXPECT_EQ(block.size(), 32 * 10);
    api->clearWrites();
    g->process(nullptr, 1, 0);
    // Restoring defaults must stay within the same 32 parameters that copying covers and leave the
    // element's other parameters alone.
    for (const auto& w : api->writes()) {
        EXPECT_GE(w.param, kGain1);
        EXPECT_LE(w.param, kGain1 + 31);
    }
    EXPECT_EQ(read(elem::kGEQ, kGain1 + 3, 0),
              api->MAPI_getIndParamDefault(elem::kGEQ, kGain1 + 3, 0, false, nullptr));
    // Pasting after the defaults shows that the 70 comes from the block and not from the value
    // stored at the start.
    QDataStream in(block);
    g->process(reinterpret_cast<const quint8*>(&in), 2, 0);
    EXPECT_EQ(read(elem::kGEQ, kGain1 + 3, 0), 70);
}

TEST_F(GeqCurveTest, ScreenshotThreeBands) {
    flat();
    set(elem::kGEQ, kGain1 + 4, 0, 90);
    set(elem::kGEQ, kGain1 + 14, 0, -120);
    set(elem::kGEQ, kGain1 + 24, 0, 45);
    auto* g = new CGEQCurve(window.get());
    QPalette pal = g->palette();
    // A plain dark brush serves as background here, so the bars can be judged without a picture
    // behind them.
    pal.setBrush(QPalette::All, g->backgroundRole(), QBrush(QColor(20, 24, 30)));
    g->setPalette(pal);
    g->setGeometry(0, 0, 571, 81);
    g->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
    window->show();
    api->MAPI_assignServer(g, 0);
    settle();
    EXPECT_FALSE(K9Screenshot::save(g, QStringLiteral("graphs_geq_curve"), 2).isEmpty());
}

} // namespace
