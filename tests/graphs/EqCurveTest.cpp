/*
 * Checks the EQ graph from its data to its mouse handling: the band records built for the curve
 * calculation, the conversion between pixels and values, and the widget that draws and edits the
 * bands. The widget tests store a known band layout with bands(), create a graph bound to one
 * channel, and then either press and drag at positions computed by handleAt() or inspect a
 * rendered image. Results are read back from the parameter store or from the list of writes.
 * Frequencies in the geometry are twice the stored parameter, and its gains are hundredths of a dB
 * where the store has tenths.
 */
#include "CEqCurve.h"
#include "EqBandRecords.h"
#include "EqCurveGeometry.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"

#include <QBuffer>
#include <QTest>

#include <cmath>

using namespace graphtest;

namespace {

namespace eqp = param::kInputEQ;

// One EQ setup and the records expected from it. The three vectors are read by record index up to
// count, so each needs at least count entries.
struct RecordCase {
    const char* name;
    int eqType, eq1Type, eq4Type;
    bool input;
    int count;
    std::vector<int> types, groups, bases;
};

class EqBandRecordsTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EqBandRecordsTest, RecordsTypesGroupsAndBase) {
    const RecordCase& c = GetParam();
    T_EQ_4BAND_DATASET eq;
    // Any eqType other than 0 selects the parallel band-pass form; 0 selects peaking bands.
    eq.bandType = c.eqType ? kEqParallelBandPass : kEqPeaking;
    eq.eq1Type = c.eq1Type;
    eq.eq4Type = c.eq4Type;
    eq.eq1HpfOn = 1;
    for (int b = 0; b < 4; ++b)
        eq.frequency[b] = 40 + 40 * b;
    // The high-pass filter is passed by pointer, and null stands for an output EQ, which gets no
    // filter record of its own.
    EqBandRecords::InputHpf hpf{true, 30};
    const T_EQ_DATASET set = EqBandRecords::build(eq, c.input ? &hpf : nullptr);
    // This must be an ASSERT: with a wrong count the loop below would compare records against
    // entries that do not belong to them.
    ASSERT_EQ(set.count, c.count) << c.name;
    EXPECT_EQ(set.absolute, 1);
    for (int k = 0; k < c.count; ++k) {
        EXPECT_EQ(set.bands[k].type, c.types[k]) << c.name << " record " << k;
        EXPECT_EQ(set.bands[k].group, c.groups[k]) << c.name << " record " << k;
        EXPECT_EQ(set.bands[k].base, c.bases[k]) << c.name << " record " << k;
    }
    if (c.input) {
        // The input filter is expected as the last record, after the bands and any flat base. Its
        // frequency 30 arrives doubled as 60, the same scale the geometry uses.
        const T_EQ_BAND& filter = set.bands[c.count - 1];
        EXPECT_EQ(filter.frequency, 60);
        EXPECT_EQ(filter.Q, EqBandRecords::kPassFilterQIndex);
        EXPECT_EQ(filter.on, 1);
    }
}

// In each case exactly one record has base 1. A shelf or pass filter at either end takes that
// role; where all four bands are peaking or parallel, an extra record of type 0 is added for it,
// which is why the first case has six records and the low shelf case five. Parallel bands and
// their base share group 0, so the filter moves to group 1, while the other forms give each record
// its own group.
INSTANTIATE_TEST_SUITE_P(
    Cases, EqBandRecordsTest,
    ::testing::Values(
        RecordCase{"input peaking: four bands, flat base, filter",
                   0,
                   0,
                   0,
                   true,
                   6,
                   {1, 1, 1, 1, 0, 2},
                   {0, 1, 2, 3, 4, 5},
                   {0, 0, 0, 0, 1, 0}},
        RecordCase{"low shelf carries the base",
                   0,
                   1,
                   0,
                   true,
                   5,
                   {5, 1, 1, 1, 2},
                   {0, 1, 2, 3, 4},
                   {1, 0, 0, 0, 0}},
        RecordCase{"parallel bands: one linear group, filter apart",
                   1,
                   0,
                   0,
                   true,
                   6,
                   {7, 7, 7, 7, 0, 2},
                   {0, 0, 0, 0, 0, 1},
                   {0, 0, 0, 0, 1, 0}},
        RecordCase{"output high shelf carries the base",
                   0,
                   0,
                   1,
                   false,
                   4,
                   {1, 1, 1, 4},
                   {0, 1, 2, 3},
                   {0, 0, 0, 1}},
        RecordCase{"output pass filters", 0, 2, 2, false, 4, {2, 1, 1, 3}, {0, 1, 2, 3}, {1, 0, 0, 0}}));

// Positions outside the widget must still give values the console accepts: 8 to 248 is the doubled
// form of parameters 4 to 124, and 1800 is 18 dB in hundredths.
TEST(EqCurveGeometryTest, PointerClampsToTheConsoleRange) {
    const EqCurveGeometry g(192, 178);
    EXPECT_EQ(g.XPosToFreqMem(0), 8);
    EXPECT_EQ(g.XPosToFreqMem(500), 248);
    EXPECT_EQ(g.YPosToGain(-100), 1800);
    EXPECT_EQ(g.YPosToGain(1000), -1800);
    EXPECT_EQ(g.YPosToGain(g.zeroY()), 0);
    // Handles stay inside the graph whatever the band holds.
    EXPECT_EQ(g.gainToYPos(100000), g.zeroY() - int(2500 * 177.0 / 5000));
    // In the other direction the limits are wider than the console range. A gain is held at 25 dB,
    // or 88 rows from the zero line at height 178, and a frequency at 254, which gives column 190
    // of 192.
    EXPECT_EQ(g.FreqMemToXPos(1000), int(254 * 191.0 / 255));
}

class EqCurveTest : public GraphTest {
protected:
    // The window owns the graph. The channel chosen here is the one the graph shows and edits, so
    // bands() has to be called for the same channel.
    CEqCurve* graph(const char* address, int width = 192, int height = 178, int channel = 0) {
        auto* g = new CEqCurve(window.get());
        g->setGeometry(0, 0, width, height);
        g->setNamedAddress(QString::fromLatin1(address));
        window->resize(600, 300);
        window->show();
        api->MAPI_assignServer(g, channel);
        settle();
        return g;
    }
    // Bands at 100 Hz, 500 Hz, 2 kHz and 8 kHz (frequency parameters 32, 60, 84, 108), 0 dB.
    void bands(int element, int channel = 0) {
        // The parameters of neighbouring bands lie four apart, so the offset 4 * b reaches the
        // same value of band b. Types are reset to peaking and the high-pass filter is switched
        // off, which leaves four handles on the 0 dB line.
        const int freqs[4] = {32, 60, 84, 108};
        for (int b = 0; b < 4; ++b) {
            set(element, eqp::kEQ1F + 4 * b, channel, freqs[b]);
            set(element, eqp::kEQ1G + 4 * b, channel, 0);
            set(element, eqp::kEQ1Q + 4 * b, channel, 20);
            set(element, eqp::kEQ1Bypass + 4 * b, channel, 0);
        }
        set(element, eqp::kEQType, channel, 0);
        set(element, eqp::kEQ1Type, channel, 0);
        set(element, eqp::kEQ4Type, channel, 0);
        set(elem::kInputHPF, param::kInputHPF::kEQHPFOn, channel, 0);
        set(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, channel, 20);
    }
    // Computes where a handle should be from the stored values, not from the widget. Band 4 stands
    // for the high-pass filter, which has no gain and sits on the 0 dB line. The values are read
    // from channel 0 whatever channel the graph shows, so use this only for graphs on channel 0.
    QPoint handleAt(CEqCurve* g, int band) {
        const EqCurveGeometry geo(g->width(), g->height());
        if (band == 4)
            return geo.handle(2 * read(elem::kInputHPF, 1, 0), 0);
        return geo.handle(2 * read(g->element, eqp::kEQ1F + 4 * band, 0),
                          10 * read(g->element, eqp::kEQ1G + 4 * band, 0));
    }
    // Keeps order and repetitions, so a comparison with a list of one pair also proves that
    // nothing was written twice.
    std::vector<std::pair<int, int>> written() {
        std::vector<std::pair<int, int>> out;
        for (const auto& w : api->writes())
            out.push_back({w.element, w.param});
        return out;
    }
};

struct DragCase {
    const char* name;
    QPoint to; // -1 keeps the handle's own coordinate
    // Here -1 means that the value is not checked.
    int frequency, gain;
};

TEST_F(EqCurveTest, DragsWriteTheConsoleRangeAtTheEdges) {
    const DragCase cases[] = {
        {"far left", {0, -1}, 4, -1},
        {"far right", {191, -1}, 124, -1},
        {"beyond the top", {-1, -60}, -1, 180},
        {"beyond the bottom", {-1, 400}, -1, -180},
    };
    bands(elem::kInputEQ);
    CEqCurve* g = graph("FEkInputEQ");
    for (const DragCase& c : cases) {
        // Restores the layout before each case, since the previous drag left band 2 at an edge and
        // the next case would start from there.
        bands(elem::kInputEQ);
        settle();
        const QPoint start = handleAt(g, 1);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, start);
        ASSERT_EQ(g->selectedBand(), 1) << c.name;
        // The press is exactly on the handle, so the pointer's end position is also where the band
        // is asked to go: column 0 gives frequency 4, and row -60, above the widget, gives +18 dB.
        const QPoint to(c.to.x() == -1 ? start.x() : c.to.x(), c.to.y() == -1 ? start.y() : c.to.y());
        dragTo(g, to);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, to);
        if (c.frequency >= 0) {
            EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ2F, 0), c.frequency) << c.name;
        }
        // Compared with -1 rather than tested for its sign, because -180 is one of the expected
        // gains.
        if (c.gain != -1) {
            EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ2G, 0), c.gain) << c.name;
        }
        EXPECT_EQ(g->selectedBand(), 1) << c.name << ": the selection outlives the release";
    }
}

// Pressed beside a handle's centre, a one-pixel move moves the band by at most one pixel's worth the
// way the pointer went, and only the value of the axis it moved along: a sideways move keeps the
// gain, an upward one the frequency.
TEST_F(EqCurveTest, AHandleMovesByThePointersMovementFromThePress) {
    // The gain is stored in 0.5 dB steps: a pixel's worth rounds to at most one of them.
    constexpr int kGain = 60, kGainStep = 5;
    bands(elem::kInputEQ);
    set(elem::kInputEQ, eqp::kEQ2G, 0, kGain);
    CEqCurve* g = graph("FEkInputEQ");
    const EqCurveGeometry geo(g->width(), g->height());
    // The largest change one pixel may cause, in stored units. Halving turns the doubled frequency
    // scale into parameters, and dividing by 10 turns hundredths of a dB into tenths. Both are
    // rounded up because the stored values are whole numbers.
    const int frequencyPixel = int(std::ceil(geo.frequencyPerPixel() / 2));
    const int gainPixel = std::max(kGainStep, int(std::ceil(geo.gainPerPixel() / 10)));
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const QPoint step : steps) {
        // The offsets put the press off centre in both directions yet close enough to catch the
        // band. A handle that jumped to the pointer would move by the offset as well and exceed
        // the one-pixel limits.
        for (const QPoint offset : {QPoint(3, -3), QPoint(-4, 5)}) {
            set(elem::kInputEQ, eqp::kEQ2F, 0, 60);
            set(elem::kInputEQ, eqp::kEQ2G, 0, kGain);
            settle();
            // Makes sure the starting gain was stored unrounded, or the difference below would
            // include a rounding step that no drag caused.
            ASSERT_EQ(read(elem::kInputEQ, eqp::kEQ2G, 0), kGain);
            const QPoint press = handleAt(g, 1) + offset;
            QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, press);
            ASSERT_EQ(g->selectedBand(), 1);
            dragTo(g, press + step);
            QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, press + step);
            const int df = read(elem::kInputEQ, eqp::kEQ2F, 0) - 60;
            const int dg = read(elem::kInputEQ, eqp::kEQ2G, 0) - kGain;
            const QString where = QStringLiteral("offset %1,%2 step %3,%4")
                                      .arg(offset.x())
                                      .arg(offset.y())
                                      .arg(step.x())
                                      .arg(step.y());
            EXPECT_LE(std::abs(df), frequencyPixel) << qPrintable(where);
            EXPECT_LE(std::abs(dg), gainPixel) << qPrintable(where);
            // The product is negative only if the band moved against the pointer. For a purely
            // vertical step it is 0 and the check further down takes over.
            EXPECT_GE(df * step.x(), 0) << qPrintable(where);
            EXPECT_LE(dg * step.y(), 0) << qPrintable(where); // up the graph raises the gain
            if (step.x() == 0) {
                EXPECT_EQ(df, 0) << qPrintable(where);
            }
            if (step.y() == 0) {
                EXPECT_EQ(dg, 0) << qPrintable(where);
            }
        }
    }
    // A long sideways drag moves the frequency as far and leaves the gain.
    set(elem::kInputEQ, eqp::kEQ2F, 0, 60);
    set(elem::kInputEQ, eqp::kEQ2G, 0, kGain);
    settle();
    const QPoint press = handleAt(g, 1) + QPoint(3, -3);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, press);
    for (int dx = 5; dx <= 30; dx += 5)
        dragTo(g, press + QPoint(dx, 0));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 0));
    // At width 192 a pixel is worth about 255/191 = 1.34 on the doubled scale, so 30 pixels move
    // the parameter by about 20, from 60 to 80. The drag goes in six parts, so an error that added
    // up per move would exceed the tolerance of 1.
    EXPECT_NEAR(read(elem::kInputEQ, eqp::kEQ2F, 0), 60 + 30 * geo.frequencyPerPixel() / 2, 1.0);
    EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ2G, 0), kGain);
}

// The drag goes sideways and upward at once, so a handle that also edited its gain would leave a
// second write behind. Band 4 is the high-pass filter, band 3 the last EQ band turned into a pass
// filter by the override.
TEST_F(EqCurveTest, PassFilterHandlesWriteOnlyTheirFrequency) {
    bands(elem::kInputEQ);
    set(elem::kInputHPF, param::kInputHPF::kEQHPFOn, 0, 1);
    overriding->overrides[{elem::kInputEQ, eqp::kEQ4Type}] = 2;
    CEqCurve* g = graph("FEkInputEQ");
    struct Case {
        int band;
        std::pair<int, int> frequency;
    } cases[] = {{4, {elem::kInputHPF, param::kInputHPF::kEQHPFFreq}}, {3, {elem::kInputEQ, eqp::kEQ4F}}};
    for (const Case& c : cases) {
        // Drops the writes made by the setup or by the previous case, so that the list holds those
        // of this drag alone.
        api->clearWrites();
        const QPoint start = handleAt(g, c.band);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, start);
        ASSERT_EQ(g->selectedBand(), c.band);
        dragTo(g, start + QPoint(-12, -30));
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, start + QPoint(-12, -30));
        EXPECT_EQ(written(), (std::vector<std::pair<int, int>>{c.frequency})) << "handle " << c.band;
    }
}

TEST_F(EqCurveTest, MustCatchPicksTheNearestBandAnywhere) {
    bands(elem::kInputEQ);
    set(elem::kInputHPF, param::kInputHPF::kEQHPFOn, 0, 1);
    CEqCurve* g = graph("FEkInputEQ");
    // Bottom left corner, far from every handle; the high-pass handle is nearest but never caught.
    const QPoint corner(2, 170);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_EQ(g->selectedBand(), -1);
    QTest::mouseMove(g, corner + QPoint(5, 0));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_TRUE(api->writes().empty());
    // With this flag a press far from all handles selects the nearest EQ band: here band 0,
    // although the high-pass handle at parameter 20 is closer to the corner than band 0 at 32.
    g->setMustCatchHandle(true);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_EQ(g->selectedBand(), 0);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, corner);
    // Control belongs to the reset gesture: no pick.
    QTest::mousePress(g, Qt::LeftButton, Qt::ControlModifier, handleAt(g, 2));
    // The press is on band 2, so a selection still at 0 shows that the press was ignored.
    EXPECT_EQ(g->selectedBand(), 0);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::ControlModifier, handleAt(g, 2));
}

TEST_F(EqCurveTest, UpperBandSelectionOnMixAndStereo) {
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEQUpper, 0, 1);
    bands(elem::kMixEQ, 2);
    CEqCurve* g = graph("FEkMixEQ", 192, 178, 2);
    const EqCurveGeometry geo(192, 178);
    // The position is computed directly, because the graph shows channel 2 and handleAt() reads
    // channel 0.
    const QPoint at = geo.handle(2 * 60, 0);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(g->selectedBand(), 1);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, at);
    // Selecting band 1, one of the lower two, must clear the upper-half flag that was set to 1 at
    // the start.
    EXPECT_EQ(read(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEQUpper, 0), 0);
}

TEST_F(EqCurveTest, BurstOfChangesCostsOneRepaint) {
    bands(elem::kInputEQ);
    CEqCurve* g = graph("FEkInputEQ");
    const int before = g->paintCount();
    for (int i = 0; i < 20; ++i)
        api->MAPI_setIndParam(elem::kInputEQ, eqp::kEQ1G + 4 * (i % 4), 0, 10 * (i + 1),
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
    // The changes only mark the graph as needing a paint. The paint itself waits for the event
    // loop, which settle() runs, so twenty changes end in one.
    EXPECT_TRUE(g->repaintPending());
    settle();
    EXPECT_EQ(g->paintCount(), before + 1);
    EXPECT_FALSE(g->repaintPending());
}

TEST_F(EqCurveTest, CurveFillLineAndHandlesAtComputedPixels) {
    bands(elem::kInputEQ);
    set(elem::kInputEQ, eqp::kEQ3G, 0, 120); // +12 dB at 2 kHz
    // The two widths lie on either side of the minimum width for handles, so one pass checks a
    // graph without handles and the other a graph with them.
    for (int width : {99, 100}) {
        CEqCurve* g = graph("FEkInputEQ", width, 120);
        const QImage image = render(g);
        const EqCurveGeometry geo(width, 120);
        const int x = geo.FreqMemToXPos(2 * 84);
        // Filled from the 0 dB line up to the peak's line, background below.
        EXPECT_EQ(at(image, x, geo.zeroY() - 6), EqCurvePainter::kFill);
        EXPECT_NE(at(image, x, geo.zeroY() + 6), EqCurvePainter::kFill);
        bool lineAtPeak = false;
        // Curve values count 512 to the dB, so 12 * 512 is the +12 dB peak. The search around it
        // allows for the peak falling between two columns or being rounded to the next row.
        const int peakY = geo.curveY(12 * 512);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                lineAtPeak |= at(image, x + dx, peakY + dy) == EqCurvePainter::kLine;
        EXPECT_TRUE(lineAtPeak) << width;
        // Far from the band the curve lies on the 0 dB line.
        EXPECT_EQ(at(image, geo.FreqMemToXPos(20), geo.zeroY()), EqCurvePainter::kLine);
        int handlePixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int xx = 0; xx < image.width(); ++xx)
                handlePixels += at(image, xx, y) == EqCurvePainter::kHandle;
        if (width < CEqCurve::kHandleMinimumWidth)
            EXPECT_EQ(handlePixels, 0);
        else
            EXPECT_GT(handlePixels, 4 * 8);
        // The graph would otherwise stay in the window beside the one made for the next width.
        delete g;
    }
}

// The graph gets neither an address nor a channel. Row 50 is about the middle of the widget, where
// a flat curve would run if one were drawn.
TEST_F(EqCurveTest, UnboundGraphPaintsOnlyItsBackground) {
    auto* g = new CEqCurve(window.get());
    g->setGeometry(0, 0, 150, 100);
    window->show();
    const QImage image = render(g);
    for (int x = 0; x < 150; x += 7)
        EXPECT_NE(at(image, x, 50), EqCurvePainter::kLine);
}

TEST_F(EqCurveTest, CopyPasteAndDefaults) {
    bands(elem::kInputEQ, 0);
    set(elem::kInputEQ, eqp::kEQ2G, 0, -55);
    set(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 0, 33);
    CEqCurve* from = graph("FEkInputEQ", 192, 178, 0);
    QByteArray block;
    {
        QBuffer buffer(&block);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // For operations 2 and 3 the byte pointer really carries a QDataStream: 3 copies the
        // channel's values into it and 2 pastes from it. The cast is part of the calling
        // convention, and passing plain bytes here would break it. Operation 1 restores defaults
        // and takes no data.
        from->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    // Ten bytes for each of 22 parameters, the high-pass filter's included, as the paste below
    // shows.
    EXPECT_EQ(block.size(), 22 * 10);
    CEqCurve* to = graph("FEkInputEQ", 192, 178, 3);
    {
        QDataStream in(block);
        to->process(reinterpret_cast<const quint8*>(&in), 2, 0);
    }
    EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ2G, 3), -55);
    EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ3F, 3), 84);
    EXPECT_EQ(read(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 3), 33);
    // A short block pastes what it holds and nothing else.
    QDataStream shortBlock(block.left(25));
    to->process(reinterpret_cast<const quint8*>(&shortBlock), 2, 0);
    to->process(nullptr, 1, 0);
    // Compared with the default reported by the store, so the test does not depend on what that
    // default is.
    EXPECT_EQ(read(elem::kInputEQ, eqp::kEQ2G, 3),
              api->MAPI_getIndParamDefault(elem::kInputEQ, eqp::kEQ2G, 3, false, nullptr));
    EXPECT_EQ(read(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, 3), 33) << "defaults leave the filter";
}

TEST_F(EqCurveTest, ScreenshotInputCurveOnItsBackground) {
    bands(elem::kInputEQ);
    set(elem::kInputEQ, eqp::kEQ1G, 0, 60);
    set(elem::kInputEQ, eqp::kEQ2G, 0, -90);
    set(elem::kInputEQ, eqp::kEQ2Q, 0, 30);
    set(elem::kInputEQ, eqp::kEQ3G, 0, 45);
    set(elem::kInputEQ, eqp::kEQ4G, 0, 100);
    set(elem::kInputEQ, eqp::kEQ4Type, 0, 1);
    auto* g = new CEqCurve(window.get());
    g->setPixmap(QPixmap(QStringLiteral(":/img/k9rx_slch_bak_eq_graph.png")));
    g->setHandleImage(QPixmap(QStringLiteral(":/img/k9rx_eq_handle.png")));
    g->setnHandleImages(5);
    // The size hint is used only after the background has been set, and is expected to be 192 by
    // 178.
    g->resize(g->sizeHint());
    g->setNamedAddress(QStringLiteral("FEkInputEQ"));
    window->show();
    api->MAPI_assignServer(g, 0);
    settle();
    EXPECT_EQ(g->size(), QSize(192, 178));
    EXPECT_FALSE(K9Screenshot::save(g, QStringLiteral("graphs_eq_curve_input"), 3).isEmpty());
}

} // namespace
