/*
 * Checks which console meter each cell of a meter page gets bound to when the metering point
 * changes. Every test builds frames holding a chosen number of meters, calls NSMeterCommon on the
 * list and reads element, parameter and channel back from the widgets. A binding of three times -1
 * means the meter was never bound. Because bindings stay until replaced, the order of calls within
 * a test matters: a call that should do nothing is checked against what the one before it left.
 */
#include "CMeter.h"
#include "NSMeterCommon.h"
#include "WidgetTestSupport.h"

#include <QFrame>

using namespace widgettest;

namespace {

struct Bound {
    int element, param, channel;
    bool operator==(const Bound& o) const {
        return element == o.element && param == o.param && channel == o.channel;
    }
};

// Lets a failed comparison print the three numbers; it has to share Bound's namespace to be found
// by GoogleTest.
std::ostream& operator<<(std::ostream& out, const Bound& b) {
    return out << b.element << "/" << b.param << "/" << b.channel;
}

class MeterWiringTest : public WidgetTest {
protected:
    // Frames with the given number of meters each; the second meter of a pair sits one level deeper.
    QList<QWidget*> cells(const std::vector<int>& meters) {
        QList<QWidget*> list;
        for (int count : meters) {
            auto* frame = new QFrame(window.get());
            auto* inner = new QWidget(frame);
            for (int i = 0; i < count; ++i)
                new CMeter(i == 0 ? static_cast<QWidget*>(frame) : inner);
            list.append(frame);
        }
        return list;
    }
    // Pages no longer than kFirstMonitorCell consist of pairs only, since the loop then does not
    // run.
    std::vector<int> outputPage(int size) {
        std::vector<int> meters(std::size_t(size), 2);
        for (int i = NSMeterCommon::kFirstMonitorCell; i < size; ++i)
            meters[std::size_t(i)] = 1;
        return meters;
    }
    static Bound bound(QWidget* cell, int meter) {
        // The index follows the order in which findChildren() walks all levels of the cell, which
        // need not be the order of creation. It must be below the cell's meter count.
        const CMeter* m = cell->findChildren<CMeter*>().at(meter);
        return {m->element, m->param, m->channel};
    }
};

TEST_F(MeterWiringTest, OutputPointBindsMixesMatricesAndStereo) {
    const QList<QWidget*> list = cells(outputPage(32));
    NSMeterCommon::meterModeChange(api.get(), list, 2, NSMeterCommon::kOutputPage);
    struct Case {
        int cell, meter;
        Bound expected;
    };
    // The channel restarts with each group: cell 15 is mix 15, cell 17 is matrix 1 (17 - 16) and
    // cell 26 is stereo 2 (26 - 24).
    const Case cases[] = {
        {17, 0, {elem::kMeterMatrix, param::kMeterMatrix::kMeterOutPostOn, 1}},
        {17, 1, {elem::kMeterMatrixSigma, param::kMeterMatrix::kMeterOutPostOn, 1}},
        {0, 0, {elem::kMeterMix, param::kMeterMix::kMeterOutPostOn, 0}},
        {15, 1, {elem::kMeterMixSigma, param::kMeterMix::kMeterOutPostOn, 15}},
        {26, 0, {elem::kMeterStereo, param::kMeterStereo::kMeterOutPostOn, 2}},
        {27, 0, {-1, -1, -1}}, // the monitor meters follow no point
    };
    for (const Case& c : cases)
        EXPECT_EQ(bound(list[c.cell], c.meter), c.expected) << c.cell;
    // The two halves name the plain and the Sigma element, matching the two meters of a matrix
    // cell at point 2.
    EXPECT_EQ(NSMeterCommon::matrixMeters(2),
              QStringLiteral("kMeterMatrix/kMeterOutPostOn;kMeterMatrixSigma/kMeterOutPostOn"));

    // A point outside 0 to 2 does nothing, whatever the page.
    NSMeterCommon::meterModeChange(api.get(), list, 7, NSMeterCommon::kCueMonitorPage);
    // Cell 30 is bound by this page at a valid point, as the next call shows, so -1 proves the
    // point was refused.
    EXPECT_EQ(bound(list[30], 0), (Bound{-1, -1, -1}));
    NSMeterCommon::meterModeChange(api.get(), list, 0, NSMeterCommon::kCueMonitorPage);
    // The single-meter cells are numbered by group as well: 29 is monitor 2 (29 - 27), while 30
    // and 31 are cues 0 and 1.
    EXPECT_EQ(bound(list[30], 0), (Bound{elem::kMeterCue, param::kMeterCue::kMeter, 0}));
    EXPECT_EQ(bound(list[29], 0), (Bound{elem::kMeterMonitor, param::kMeterMonitor::kMeter, 2}));
    EXPECT_EQ(bound(list[31], 0), (Bound{elem::kMeterCue, param::kMeterCue::kMeter, 1}));
}

TEST_F(MeterWiringTest, ShortListsAndOddCellsAreLeftAlone) {
    const QList<QWidget*> twenty = cells(outputPage(20));
    NSMeterCommon::meterModeChange(api.get(), twenty, 1, NSMeterCommon::kOutputPage);
    // The list ends among the matrix cells, and the last one present is still bound, as matrix 3
    // (19 - 16).
    EXPECT_EQ(bound(twenty[19], 0), (Bound{elem::kMeterMatrix, param::kMeterMatrix::kMeterOutPreFader, 3}));
    // This page's cells start past the end of a 20-cell list; nothing is compared, the call just
    // has to return.
    NSMeterCommon::meterModeChange(api.get(), twenty, 1, NSMeterCommon::kCueMonitorPage);
    // Cells with three meters, or one meter on the output page, keep their bindings; so does a
    // cell that is no frame, and a null cell is skipped.
    QList<QWidget*> odd = cells({3, 1, 2});
    // It holds two meters like a valid pair, so only its type, QWidget instead of QFrame, sets it
    // apart.
    auto* plain = new QWidget(window.get());
    new CMeter(plain);
    new CMeter(plain);
    odd << plain << nullptr;
    NSMeterCommon::meterModeChange(api.get(), odd, 0, NSMeterCommon::kOutputPage);
    EXPECT_EQ(bound(odd[0], 0), (Bound{-1, -1, -1}));
    EXPECT_EQ(bound(odd[1], 0), (Bound{-1, -1, -1}));
    // The pair behind two refused cells is bound with its own list position as channel, so a
    // refused cell neither stops the pass nor shifts the numbering.
    EXPECT_EQ(bound(odd[2], 1), (Bound{elem::kMeterMixSigma, param::kMeterMix::kMeterOutPreAtt, 2}));
    EXPECT_EQ(bound(plain, 0), (Bound{-1, -1, -1}));
    // Without a memory interface nothing happens.
    NSMeterCommon::meterModeChange(nullptr, odd, 0, NSMeterCommon::kOutputPage);
}

TEST_F(MeterWiringTest, InputPointAndItsPairs) {
    const QList<QWidget*> list = cells(std::vector<int>(8, 2));
    NSMeterCommon::meterModeChange(api.get(), list, 3, NSMeterCommon::kInputPage);
    // Point 3 lies outside the input page's range, and the meters are still unbound from
    // construction.
    EXPECT_EQ(bound(list[5], 0), (Bound{-1, -1, -1}));
    NSMeterCommon::meterModeChange(api.get(), list, 1, NSMeterCommon::kInputPage);
    EXPECT_EQ(bound(list[5], 0), (Bound{elem::kMeterInput, param::kMeterInput::kMeterInPreFader, 5}));
    EXPECT_EQ(bound(list[5], 1), (Bound{elem::kMeterInputSigma, param::kMeterInput::kMeterInPreFader, 5}));
    EXPECT_EQ(QString::fromLatin1(NSMeterCommon::kInputPointLabels).split(';').at(0),
              QStringLiteral("PRE HPF"));
    EXPECT_EQ(QString::fromLatin1(NSMeterCommon::kOutputPointLabels).split(';').at(0),
              QStringLiteral("PRE EQ"));
    // One part is too few; empty parts count as parts.
    NSMeterCommon::reconnectInputMeter(api.get(), list, QStringLiteral("kMeterInput/kMeterInPostOn"));
    // The pre-fader binding from point 1 is still there, so the text without a semicolon changed
    // nothing.
    EXPECT_EQ(bound(list[5], 0).param, param::kMeterInput::kMeterInPreFader);
    // The trailing semicolon yields a second, empty part, which is enough for the first meter to
    // be rebound.
    NSMeterCommon::reconnectInputMeter(api.get(), list, QStringLiteral("kMeterInput/kMeterInPostOn;"));
    EXPECT_EQ(bound(list[5], 0).param, param::kMeterInput::kMeterInPostOn);
}

} // namespace
