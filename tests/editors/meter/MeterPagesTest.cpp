// The meter pages: cells and their places, the 32-channel console, rebinding on a metering-point
// change, the fader readouts, the shared peak hold and a console level reaching its cell.
#include "CDWTabWidget.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "MeterLayouts.h"
#include "MeterTestSupport.h"
#include "NSMeterCommon.h"
#include "PixmapUtilities.h"
#include "SimulatedConsole.h"
#include "TMeterObserverProxy.h"
#include "ToralIMemAPI.h"

#include <QFrame>
#include <QTest>
#include <QTimer>

#include <iterator>

#include <gtest/gtest.h>

namespace {

using editorstest::waitUntil;
using metertest::kInputSubId;
using metertest::kOutputSubId;
using metertest::MeterFixture;
using metertest::metersOf;

// Opens the Meter window on a simulated console and checks its two pages through their cells:
// where they sit, which address in the memory interface their meters and readouts are bound to,
// and what they draw. A test changes a setup or fader value, clicks a control or sends a console
// message, lets the posted events run, and then looks at the cells. openInput and openOutput start
// the session and keep the window in meter, through which a test brings up the other page. Cells
// are addressed by their index in cells(), and a cell's level meter comes before its sigma meter
// in metersOf.
constexpr short kInPoint = param::kSetupMeterSetup::kMeterSetupInpPoint;
constexpr short kOutPoint = param::kSetupMeterSetup::kMeterSetupOutPoint;
constexpr short kCuePoint = param::kSetupMeterSetup::kMeterSetupCuePoint;

// Which value a control shows, compared as one piece so that a single expectation catches a wrong
// element, param or channel.
struct Address {
    short element;
    short param;
    short channel;
    bool operator==(const Address& o) const {
        return element == o.element && param == o.param && channel == o.channel;
    }
};

Address boundTo(const TMemProxy* proxy) {
    return {proxy->element, proxy->param, proxy->channel};
}

// Lets gtest print a failed comparison as element/param/channel, for example 3/0/5, where it would
// otherwise dump the bytes.
std::ostream& operator<<(std::ostream& os, const Address& a) {
    return os << a.element << '/' << a.param << '/' << a.channel;
}

// Compares pixel contents through QImage, because two pixmaps loaded separately are different
// objects even when they show the same picture.
bool sameImage(const QBrush& brush, const char* path) {
    return brush.texture().toImage() == NS_Utilities::loadPixmap(QString::fromLatin1(path)).toImage();
}

class MeterPagesTest : public MeterFixture {
protected:
    // Going online comes before opening: the console's model closes and reopens windows when it
    // arrives, which would leave meter pointing at a window that is gone. Returns null when the
    // window or its page is not there, so callers assert on the result first.
    inputMeterIEditorExtensions* openInput(int model, bool online = false) {
        startMeter(model);
        if (online)
            goOnlineWithConsoleModel();
        meter = openMeter(kInputSubId);
        return inputPage(meter);
    }
    outputMeterIEditorExtensions* openOutput() {
        startMeter();
        meter = openMeter(kOutputSubId);
        return outputPage(meter);
    }
    // Null until openInput or openOutput has run, and afterwards too if what opened was not a
    // Meter window.
    MeterIEditorExtensions* meter = nullptr;
};

TEST_F(MeterPagesTest, InputCellsSitAtTheBridgePlaces) {
    inputMeterIEditorExtensions* page = openInput(1);
    ASSERT_NE(page, nullptr);
    const QList<QWidget*>& cells = page->cells();
    ASSERT_EQ(cells.size(), 56);
    // Blocks of eight 25 pixels apart with 11 more between blocks; stereo inputs under 25 to 32.
    const int expectedX[] = {0, 25, 175, 211, 236, 808};
    // The cell indices that go with expectedX. A cell's x is 25 times its index plus 11 for each
    // full block of eight before it: cell 9 sits at 225 + 11 = 236 and cell 31 at 775 + 33 = 808.
    const int at[] = {0, 1, 7, 8, 9, 31};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(cells[at[k]]->pos(), QPoint(expectedX[k], 0)) << at[k];
    EXPECT_EQ(cells[32]->pos(), QPoint(0, 202));
    EXPECT_EQ(cells[47]->pos(), QPoint(meterLayout1::cellX(16), 202));
    // Cell 48 stands under cell 24, whose x is 24 * 25 + 3 * 11 = 633, and cell 55 shares 808 with
    // cell 31.
    EXPECT_EQ(cells[48]->pos(), QPoint(633, 202));
    EXPECT_EQ(cells[55]->pos(), QPoint(808, 202));
    for (QWidget* cell : cells) {
        EXPECT_EQ(cell->size(), QSize(24, 160));
        ASSERT_EQ(metersOf(cell).size(), 2);
        EXPECT_EQ(metersOf(cell)[0]->geometry(), QRect(9, 9, 6, 136));
        EXPECT_EQ(metersOf(cell)[1]->geometry(), QRect(9, 1, 6, 10));
        EXPECT_EQ(metersOf(cell)[1]->meterSelector(), CMeter::eOverload);
        EXPECT_TRUE(cell->isVisibleTo(page));
    }
    EXPECT_EQ(page->group()->geometry(), QRect(62, 78, 832, 362));
    EXPECT_TRUE(
        sameImage(page->form().base->palette().brush(QPalette::Window), ":/img/k9rx_metr_bak_input.png"));
}

TEST_F(MeterPagesTest, ThirtyTwoChannelConsoleHidesChannels33To48) {
    inputMeterIEditorExtensions* page = openInput(0);
    ASSERT_NE(page, nullptr);
    const QList<QWidget*>& cells = page->cells();
    ASSERT_EQ(cells.size(), 56);
    // Cells 32 to 47 are hidden but stay in the list, so 48 to 55 keep their indices on both
    // console sizes. isVisibleTo asks whether a cell would show if the page did, so the window
    // itself need not be on screen.
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->isVisibleTo(page), i < 32 || i >= 48) << i;
    EXPECT_TRUE(
        sameImage(page->form().base->palette().brush(QPalette::Window), ":/img/k9rx_metr_bak_input_32.png"));
}

// The index order that the other output tests rely on: 0 to 15 are mixes, 16 to 23 matrices, 24 to
// 26 stereo, 27 to 29 monitor and 30 to 31 cue.
TEST_F(MeterPagesTest, OutputCellsAreBusesOverMatricesThenStereoMonitorAndCue) {
    outputMeterIEditorExtensions* page = openOutput();
    ASSERT_NE(page, nullptr);
    const QList<QWidget*>& cells = page->cells();
    ASSERT_EQ(cells.size(), 32);
    // The same spacing as on the input page: 15 * 25 + 11 = 386.
    EXPECT_EQ(cells[15]->pos(), QPoint(386, 0));
    EXPECT_EQ(cells[16]->pos(), QPoint(0, 202));
    const int busX[] = {0, 25, 75, 160, 185, 210, 300, 325};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[24 + i]->pos(), QPoint(busX[i], 0)) << i;
        // These eight have a container of their own, so busX counts from its left edge and not
        // from that of the mix and matrix group.
        EXPECT_EQ(cells[24 + i]->parentWidget(), cells[24]->parentWidget());
    }
    EXPECT_EQ(cells[24]->parentWidget()->geometry(), QRect(531, 78, 349, 160));
    EXPECT_EQ(page->group()->geometry(), QRect(62, 78, 410, 362));
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(metersOf(cells[i]).size(), i < 27 ? 2 : 1) << i;
        EXPECT_EQ(NSMeterCell::readoutOf(cells[i]) != nullptr, i < 27) << i;
        // Monitor and cue cells hold a single meter, so index 1 exists only below 27.
        if (i < 27) {
            EXPECT_EQ(metersOf(cells[i])[1]->height(), 3);
        }
    }
}

// A value of the setup's input point, and the param that both meters of a cell must read once it
// is set.
struct InputPoint {
    int point;
    short level;
};

class MeterInputPointTest : public MeterPagesTest, public ::testing::WithParamInterface<InputPoint> {};

TEST_P(MeterInputPointTest, EveryInputCellFollowsThePoint) {
    inputMeterIEditorExtensions* page = openInput(1);
    ASSERT_NE(page, nullptr);
    // From another point, so that the change reaches the notifier.
    setPoint(kInPoint, GetParam().point == 0 ? 2 : 0);
    setPoint(kInPoint, GetParam().point);
    const QList<QWidget*>& cells = page->cells();
    for (int i = 0; i < cells.size(); ++i) {
        const QList<CMeter*> m = metersOf(cells[i]);
        // The channel is the plain cell index for all 56 cells, the stereo inputs included. The
        // two meters of a cell differ only in their element.
        EXPECT_EQ(boundTo(m[0]), (Address{elem::kMeterInput, GetParam().level, static_cast<short>(i)})) << i;
        EXPECT_EQ(boundTo(m[1]), (Address{elem::kMeterInputSigma, GetParam().level, static_cast<short>(i)}))
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Points, MeterInputPointTest,
                         ::testing::Values(InputPoint{0, param::kMeterInput::kMeterInPreHpf},
                                           InputPoint{1, param::kMeterInput::kMeterInPreFader},
                                           InputPoint{2, param::kMeterInput::kMeterInPostOn}));

TEST_F(MeterPagesTest, OutputPointRebindsBusesMonitorAndCueKeepTheirs) {
    outputMeterIEditorExtensions* page = openOutput();
    ASSERT_NE(page, nullptr);
    const QList<QWidget*>& cells = page->cells();
    const short points[] = {param::kMeterMix::kMeterOutPreAtt, param::kMeterMix::kMeterOutPreFader,
                            param::kMeterMix::kMeterOutPostOn};
    // No value follows itself, so each step after the first is a real change.
    for (int point : {1, 2, 0}) {
        setPoint(kOutPoint, point);
        for (int i = 0; i < 27; ++i) {
            // Turns a cell index into its expected address: cell 20 is a matrix, so its elements
            // are the matrix ones and its channel is 20 - 16 = 4.
            const short level = i < 16 ? elem::kMeterMix : i < 24 ? elem::kMeterMatrix : elem::kMeterStereo;
            const short sigma = i < 16   ? elem::kMeterMixSigma
                                : i < 24 ? elem::kMeterMatrixSigma
                                         : elem::kMeterStereoSigma;
            const short channel = static_cast<short>(i < 16 ? i : i < 24 ? i - 16 : i - 24);
            const QList<CMeter*> m = metersOf(cells[i]);
            EXPECT_EQ(boundTo(m[0]), (Address{level, points[point], channel})) << point << ' ' << i;
            EXPECT_EQ(boundTo(m[1]), (Address{sigma, points[point], channel})) << point << ' ' << i;
        }
        // These cells have param 0 whatever the output point is: cell 28 is monitor channel 1 and
        // cell 31 is cue channel 1.
        for (int i = 27; i < 32; ++i)
            EXPECT_EQ(boundTo(metersOf(cells[i])[0]),
                      (i < 30 ? Address{elem::kMeterMonitor, 0, static_cast<short>(i - 27)}
                              : Address{elem::kMeterCue, 0, static_cast<short>(i - 30)}))
                << i;
    }
    // A cue point change binds the monitor and cue cells to the same addresses.
    const Address cue = boundTo(metersOf(cells[31])[0]);
    setPoint(kCuePoint, 1);
    EXPECT_EQ(boundTo(metersOf(cells[31])[0]), cue);
}

TEST_F(MeterPagesTest, AnUnknownPointRebindsNothing) {
    inputMeterIEditorExtensions* input = openInput(1);
    ASSERT_NE(input, nullptr);
    setPoint(kInPoint, 1);
    // The output page is made only when it is first shown, so without this step and the settling
    // after it outputPage would return null.
    meter->tabWidget()->changeTab(1);
    settle();
    outputMeterIEditorExtensions* output = outputPage(meter);
    ASSERT_NE(output, nullptr);
    const Address inputBefore = boundTo(metersOf(input->cells()[5])[0]);
    const Address outputBefore = boundTo(metersOf(output->cells()[3])[1]);
    // The handlers are called directly with values just outside the known points 0 to 2. A wrong
    // value must leave the bindings as they were, not clear them or move them elsewhere.
    input->handle_meterModeInputChange(3);
    output->handle_meterModeOutputChange(3);
    output->handle_meterModeOutputChange(-1);
    EXPECT_EQ(boundTo(metersOf(input->cells()[5])[0]), inputBefore);
    EXPECT_EQ(boundTo(metersOf(output->cells()[3])[1]), outputBefore);
    // The output page's own point does not move the input page.
    setPoint(kOutPoint, 2);
    EXPECT_EQ(boundTo(metersOf(input->cells()[5])[0]), inputBefore);
}

TEST_F(MeterPagesTest, ReadoutsShowTheFadersAndTakeNoInput) {
    inputMeterIEditorExtensions* input = openInput(1);
    ASSERT_NE(input, nullptr);
    meter->tabWidget()->changeTab(1);
    settle();
    outputMeterIEditorExtensions* output = outputPage(meter);
    ASSERT_NE(output, nullptr);
    for (int i = 0; i < input->cells().size(); ++i) {
        CTextSlider* r = NSMeterCell::readoutOf(input->cells()[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(boundTo(r), (Address{elem::kInputFader, param::kInputFader::kFader, static_cast<short>(i)}))
            << i;
        EXPECT_FALSE(r->isEnabled());
        EXPECT_EQ(r->tableId(), 103);
        EXPECT_TRUE(r->useTableId());
        EXPECT_EQ(r->geometry(), QRect(0, 149, 24, 11));
    }
    // The last input cell's channel digits are 37.
    EXPECT_EQ(boundTo(NSMeterCell::readoutOf(input->cells()[55])).channel, 0x37);
    struct Expected {
        int index;
        short element;
        short channel;
    };
    // The first and last cell of each group, where an offset mistake between index and channel
    // would show.
    for (const Expected& e : {Expected{0, elem::kMixFader, 0}, Expected{15, elem::kMixFader, 15},
                              Expected{16, elem::kMatrixFader, 0}, Expected{23, elem::kMatrixFader, 7},
                              Expected{24, elem::kStereoFader, 0}, Expected{26, elem::kStereoFader, 2}}) {
        CTextSlider* r = NSMeterCell::readoutOf(output->cells()[e.index]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(boundTo(r).element, e.element) << e.index;
        EXPECT_EQ(boundTo(r).channel, e.channel) << e.index;
        EXPECT_FALSE(r->isEnabled());
        EXPECT_EQ(r->tableId(), 103);
    }
    // A console-side fader change reaches the readout; a click on it writes nothing.
    set(elem::kInputFader, param::kInputFader::kFader, 4, 800);
    settle();
    CTextSlider* r4 = NSMeterCell::readoutOf(input->cells()[4]);
    EXPECT_EQ(r4->value(), 800);
    QTest::mouseClick(r4, Qt::LeftButton);
    QTest::keyClick(r4, Qt::Key_Up);
    settle();
    // Read from the memory interface and not from the readout, since a write made by the click or
    // the key would land there.
    EXPECT_EQ(get(elem::kInputFader, param::kInputFader::kFader, 4), 800);
}

// Whether any pixel of column x of the image differs from the readout's background.
bool inkInColumn(const QImage& image, int x, QRgb background) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background)
            return true;
    return false;
}

// Every fader level, the widest included, is drawn whole inside its 24-pixel readout: its sign and
// every digit, with a free column at each end so that neighbouring readouts never run together.
TEST_F(MeterPagesTest, ReadoutsDrawTheWholeLevelInsideTheirBox) {
    inputMeterIEditorExtensions* input = openInput(1);
    ASSERT_NE(input, nullptr);
    const int levels[] = {1023, 0, 1, 823, 600, 400, 100, 700, 900, 980};
    // Each level goes to an input channel of its own, so one settling serves them all and cell c
    // shows levels[c].
    for (int c = 0; c < int(std::size(levels)); ++c)
        set(elem::kInputFader, param::kInputFader::kFader, c, levels[c]);
    settle();
    for (int c = 0; c < int(std::size(levels)); ++c) {
        CTextSlider* r = NSMeterCell::readoutOf(input->cells()[c]);
        ASSERT_NE(r, nullptr);
        // The readout's own formatter gives the expected text. The comparison below makes sure the
        // fader value has arrived before the picture is judged.
        QString expected;
        r->stringForValue(levels[c], expected);
        ASSERT_EQ(r->valueText(), expected) << levels[c];
        ASSERT_FALSE(expected.isEmpty());
        // In RGB32 each pixel reads back as opaque, the same form that QColor::rgb() returns, so
        // the two can be compared directly.
        const QImage image = r->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = r->palette().color(QPalette::Window).rgb();
        EXPECT_FALSE(inkInColumn(image, 0, background)) << expected.toStdString();
        EXPECT_FALSE(inkInColumn(image, image.width() - 1, background)) << expected.toStdString();
        // A blank readout would pass both edge checks, so some ink must also be found between the
        // edges.
        bool drawn = false;
        for (int x = 1; x < image.width() - 1 && !drawn; ++x)
            drawn = inkInColumn(image, x, background);
        EXPECT_TRUE(drawn) << expected.toStdString();
    }
}

TEST_F(MeterPagesTest, PeakHoldIsSharedByBothPages) {
    inputMeterIEditorExtensions* input = openInput(1);
    ASSERT_NE(input, nullptr);
    meter->tabWidget()->changeTab(1);
    settle();
    outputMeterIEditorExtensions* output = outputPage(meter);
    ASSERT_NE(output, nullptr);
    COnOffButton* inHold = input->form().peakHold;
    COnOffButton* outHold = output->form().peakHold;
    EXPECT_EQ(inHold->objectName(), QStringLiteral("onoff_peakhold"));
    EXPECT_EQ(outHold->objectName(), QStringLiteral("onoff_peakhold2"));
    // The starting state is taken as found, and the expectations are its opposite: if the button
    // was on, the click must store 0 and leave the other page's button off.
    const bool was = outHold->isChecked();
    QTest::mouseClick(inHold, Qt::LeftButton);
    settle();
    EXPECT_EQ(get(elem::kSetupMeterSetup, param::kSetupMeterSetup::kMeterSetupPeakHold, 0), was ? 0 : 1);
    EXPECT_EQ(outHold->isChecked(), !was);
    // The point pop-ups carry their page's labels.
    EXPECT_EQ(input->form().point->labels(), QString::fromLatin1(NSMeterCommon::kInputPointLabels));
    EXPECT_EQ(output->form().point->labels(), QString::fromLatin1(NSMeterCommon::kOutputPointLabels));
}

TEST_F(MeterPagesTest, AConsoleLevelForInputFiveLightsCellFive) {
    // Online, because the level has to arrive from the console; the other tests on these pages
    // work without a connection.
    inputMeterIEditorExtensions* page = openInput(1, true);
    ASSERT_NE(page, nullptr);
    CMeter* five = metersOf(page->cells()[5])[0];
    ASSERT_TRUE(waitUntil([&] { return console->meterGroups().contains(0); }))
        << console->meterGroups().size();
    // The param is taken from the meter itself, so the message matches whichever input point is in
    // force. Channel 5 is the one that cell 5 is bound to.
    console->sendRaw(k9::console::SimulatedConsole::meterData(console->device(), 0, five->param, 5,
                                                              QByteArray(1, char(0x60))));
    auto* memory = dynamic_cast<ToralIMemAPI*>(api);
    ASSERT_NE(memory, nullptr);
    QTimer* timer = memory->meterObserver()->updateTimer();
    ASSERT_NE(timer, nullptr);
    // Restarting the timer with no delay makes it due in the next round of events, so the test
    // does not wait out its normal interval. This is repeated on every try because the console's
    // message may arrive after an earlier tick.
    ASSERT_TRUE(waitUntil([&] {
        timer->start(0);
        QCoreApplication::processEvents();
        return five->litLength() > 0;
    }));
    for (int i = 0; i < page->cells().size(); ++i)
        if (i != 5) {
            EXPECT_EQ(metersOf(page->cells()[i])[0]->litLength(), 0) << i;
        }
}

// Every paint event in the program, by widget.
class PaintLog : public QObject {
public:
    // Returns false so that the event still reaches its widget; the log only watches. A widget
    // painted twice is listed twice.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.append(watched);
        return false;
    }
    QList<QObject*> painted;
};

TEST_F(MeterPagesTest, AReadingRepaintsItsMeterAloneNotTheCellOrTheSigmaMeter) {
    inputMeterIEditorExtensions* page = openInput(1);
    ASSERT_NE(page, nullptr);
    // A window that is not exposed gets no paint events, so the page has to be really on screen
    // for this test.
    meter->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meter->window()));
    const QList<CMeter*> meters = metersOf(page->cells()[5]);
    ASSERT_GE(meters.size(), 2);
    CMeter* level = meters[0];
    // Lets the paints from showing the window finish before the filter goes in, or they would be
    // counted with the first reading.
    QCoreApplication::processEvents();
    PaintLog log;
    qApp->installEventFilter(&log);
    // Up, down and up again: neighbouring readings differ, so every round has something new to
    // draw.
    for (const quint8 reading : {0x60, 0x10, 0x7F}) {
        log.painted.clear();
        const quint8 data[4] = {0, reading, 0, 0};
        level->process(data, 0, 0);
        QCoreApplication::processEvents();
        // The whole list must match, so a second paint of the meter fails as well as one of the
        // cell or the sigma meter. Qt also repaints what lies behind a widget that is not opaque,
        // which would bring the cell into the list.
        EXPECT_EQ(log.painted, QList<QObject*>{level}) << int(reading);
    }
    qApp->removeEventFilter(&log);
}

} // namespace
