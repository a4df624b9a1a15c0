/*
 * Checks the meter scales as tables and the meter widget by the pixels it paints. A test feeds raw
 * bytes straight into a meter, renders it into an image and compares the red rows with the
 * expected ones, so no console is involved. The scale turns a reading into a segment index, and
 * the image height turns that index into rows. The last test goes through the memory interface
 * instead, to check the binding and the online signal.
 */
#include "CMeter.h"
#include "MeterScale.h"
#include "TMeterObserverProxy.h"
#include "ToralIMemAPIQObject.h"
#include "WidgetTestSupport.h"

#include <QPainter>

using namespace widgettest;

namespace {

TEST(MeterScaleTest, EveryScaleHasItsEntriesAndHeight) {
    struct Case {
        int selector, entries, total;
    };
    const Case cases[] = {{1, 64, 136}, {2, 4, 3},      {3, 64, 31},  {4, 64, 103},  {5, 74, 82},
                          {6, 64, 103}, {101, 45, 111}, {102, 8, 30}, {103, 35, 69}, {104, 49, 88}};
    // The size check makes a scale added without a case here fail the test.
    ASSERT_EQ(MeterScale::all().size(), std::size(cases));
    for (const Case& c : cases) {
        const MeterScale* scale = MeterScale::forSelector(c.selector);
        ASSERT_NE(scale, nullptr) << c.selector;
        EXPECT_EQ(scale->count(), c.entries) << c.selector;
        EXPECT_EQ(scale->total(), c.total) << c.selector;
        // The last threshold is a catch-all: two 7-bit bytes carry at most 16383, so every reading
        // finds a segment.
        EXPECT_EQ(scale->threshold(scale->count() - 1), 65535) << c.selector;
        EXPECT_EQ(scale->gainReduction(), c.selector > 100);
    }
    EXPECT_EQ(MeterScale::forSelector(7), nullptr);
}

// Red, black and the white of the target image are kept distinct, so litRows() can tell lit rows
// from unlit and unpainted ones.
class MeterTest : public WidgetTest {
protected:
    // A meter with a lit image of the given size (red on a black background).
    CMeter* meter(CMeter::EMeterSelector selector, QSize size) {
        auto* m = new CMeter(window.get());
        m->setMeterSelector(selector);
        QPixmap lit(size), unlit(size);
        lit.fill(Qt::red);
        unlit.fill(Qt::black);
        m->setMeterBgndImage(unlit);
        m->setMeterImage(lit);
        return m;
    }
    static void feed(CMeter* m, int reading, int peak = 0) {
        // Each value is split into two 7-bit bytes, high part first: 500 becomes 3 and 116, as 3 *
        // 128 + 116 = 500. The reading takes the first pair and the peak the second.
        const quint8 data[4] = {quint8(reading >> 7), quint8(reading & 0x7F), quint8(peak >> 7),
                                quint8(peak & 0x7F)};
        m->process(data, 0, 0);
    }
    // The rows the meter draws lit, from the top.
    static QList<int> litRows(CMeter* m) {
        QImage image(m->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        m->render(&image);
        QList<int> rows;
        // Column 0 stands for the whole row, since the images are as wide as the meter and of one
        // colour.
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(0, y) == qRgb(255, 0, 0))
                rows.append(y);
        return rows;
    }
    static QList<int> range(int first, int count) {
        QList<int> rows;
        for (int i = 0; i < count; ++i)
            rows.append(first + i);
        return rows;
    }
};

TEST_F(MeterTest, ReadingsLightTheirSegments) {
    struct Case {
        CMeter::EMeterSelector selector;
        int height;
        int reading;
        int litFromBottom; // -1: lit from the top, every row down to the gain-reduction mark
        int lit;
    };
    // From 126 to 127 the lit part grows from 100 to 103 rows, so the top segment is 3 rows high.
    // The last case shrinks the scale to 68 rows: 100 * 68 / 103 gives 66 in integer division.
    const Case cases[] = {
        {CMeter::eSelectedChannel, 103, 127, 1, 103},
        {CMeter::eSelectedChannel, 103, 126, 1, 100},
        {CMeter::eSelectedChannel, 103, 47, 1, 1},
        {CMeter::eSelectedChannel, 103, 46, 1, 0},
        {CMeter::eSelectedChannel, 103, 500, 1, 103}, // above every threshold
        {CMeter::eOverload, 3, 126, 1, 0},
        {CMeter::eOverload, 3, 127, 1, 3},
        {CMeter::eGainReduction, 111, 127, -1, 0},
        {CMeter::eGainReduction, 111, 0, -1, 111},
        {CMeter::eSelectedChannel, 68, 126, 1, 100 * 68 / 103},
    };
    for (const Case& c : cases) {
        CMeter* m = meter(c.selector, QSize(6, c.height));
        feed(m, c.reading);
        // Rows count from the top, so a bar growing from the bottom starts at height minus length:
        // 100 lit rows of 103 are rows 3 to 102.
        const QList<int> expected = c.litFromBottom > 0 ? range(c.height - c.lit, c.lit) : range(0, c.lit);
        EXPECT_EQ(litRows(m), expected) << c.selector << " reading " << c.reading;
        delete m;
    }
}

TEST_F(MeterTest, GainReductionRestsDark) {
    CMeter* m = meter(CMeter::eGainReduction, QSize(6, 111));
    // Rest is the last of this scale's 45 entries, not index 0: on a gain-reduction meter reading
    // 0 lights all rows and 127 none.
    EXPECT_EQ(m->value(), 44);
    EXPECT_TRUE(litRows(m).isEmpty());
}

TEST_F(MeterTest, HeldPeakLightsItsOwnSegmentAboveTheBar) {
    CMeter* m = meter(CMeter::eSelectedChannel, QSize(6, 103));
    feed(m, 60, 120);
    int position = 0, length = 0;
    ASSERT_TRUE(m->peakSegment(&position, &length));
    EXPECT_EQ(length, 3);
    // peakSegment() measures from the bottom and litRows() from the top; a position of 90, for
    // instance, would give 103 - 93 = row 10.
    const int peakTop = 103 - (position + length);
    // Reading 60 lights the bottom 10 rows, 93 to 102. The peak's rows come first in the sum
    // because the rows are collected downwards.
    EXPECT_EQ(litRows(m), range(peakTop, 3) + range(93, 10));
    // Below the bar the peak is not drawn apart; without peak hold not at all.
    feed(m, 126, 120);
    EXPECT_EQ(litRows(m), range(3, 100));
    feed(m, 60, 120);
    m->setPeakHoldEnabled(false);
    EXPECT_EQ(litRows(m), range(93, 10));
    // Gain-reduction meters have no peak.
    CMeter* gr = meter(CMeter::eGainReduction, QSize(6, 111));
    feed(gr, 126, 127);
    EXPECT_FALSE(gr->peakSegment(&position, &length));
}

TEST_F(MeterTest, RepaintsOnlyWhenTheSegmentOrPeakChanges) {
    CMeter* m = meter(CMeter::eSelectedChannel, QSize(6, 103));
    // Setting the scale and images may already have asked for repaints, so only the difference
    // from this count matters.
    const int start = m->repaintRequests();
    feed(m, 60);
    EXPECT_EQ(m->repaintRequests(), start + 1);
    feed(m, 60);
    feed(m, 59); // same segment as 60
    EXPECT_EQ(m->repaintRequests(), start + 1);
    // The reading stays at 60, so this one repaint comes from the peak alone.
    feed(m, 60, 100);
    EXPECT_EQ(m->repaintRequests(), start + 2);
    feed(m, 60, 100);
    EXPECT_EQ(m->repaintRequests(), start + 2);
    // Other operations are ignored.
    const quint8 data[4] = {0, 127, 0, 0};
    // Operation 1 carries reading 127, which would move the bar if it were taken.
    m->process(data, 1, 0);
    EXPECT_EQ(m->value(), m->scale().indexOf(60));
}

TEST_F(MeterTest, OfflineReturnsToRest) {
    CMeter* m = meter(CMeter::eSelectedChannel, QSize(6, 103));
    m->onlineChange(true);
    feed(m, 120, 127);
    EXPECT_FALSE(litRows(m).isEmpty());
    m->onlineChange(false);
    EXPECT_EQ(m->value(), 0);
    EXPECT_EQ(m->shownPeakIndex(), 0);
    EXPECT_TRUE(litRows(m).isEmpty());
    // A new scale rests too.
    feed(m, 120);
    m->setMeterSelector(CMeter::eEffect);
    EXPECT_EQ(m->value(), 0);
    EXPECT_EQ(m->maximum(), 64);
}

TEST_F(MeterTest, BoundMeterAsksForItsReadingWhileBound) {
    CMeter* m = meter(CMeter::eSelectedChannel, QSize(6, 103));
    m->setNamedAddress(QStringLiteral("05kMeterInput/kMeterInPreFader"));
    api->MAPI_assignServer(window.get(), 0);
    EXPECT_EQ(m->element, elem::kMeterInput);
    EXPECT_EQ(m->param, param::kMeterInput::kMeterInPreFader);
    EXPECT_EQ(m->channel, 5);
    ASSERT_NE(api->meterObserver(), nullptr);
    EXPECT_EQ(api->meterObserver()->requestCount(), 1);
    // The online signal reaches the meter.
    feed(m, 120);
    m->onlineChange(true);
    emit static_cast<ToralIMemAPIQObject*>(api->MAPI_qself())->onlineChanged(false);
    EXPECT_EQ(m->value(), 0);
    delete m;
    EXPECT_EQ(api->meterObserver()->requestCount(), 0);
}

} // namespace
