/*
 * Checks the CDial knob from its arithmetic up to its undo behaviour. DialGeometry is called
 * directly for frames, angles and traced drags; unbound knobs get synthetic mouse, wheel and key
 * events; bound knobs also have their shown text and stored parameter compared. Events are
 * delivered synchronously, so a test can read the value straight after sending one. The fixtures
 * build on each other: DialTest creates knobs as children of the shared window, and BoundDialTest
 * adds an address, a table and the latest text in shown. Address and table are set before
 * showAndBind, which has to run before a parameter is read through the knob.
 */
#include "CDial.h"
#include "CDialTip.h"
#include "DialGeometry.h"
#include "MemAPIMouseFilter.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace widgettest;

namespace {

// One row for currentIndex, its fields in the order of the call's arguments. A disabledIndex of -1
// means that no frame is set aside for the disabled look.
struct IndexCase {
    int value, minimum, maximum, frames, disabledIndex;
    bool inverted;
    int expected;
};

class DialIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(DialIndexTest, FrameOfValue) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(
        DialGeometry::currentIndex(c.value, c.minimum, c.maximum, c.frames, c.disabledIndex, c.inverted),
        c.expected);
}

// With five frames, 60 in 0..100 expects frame 3, as 60 * 5 / 100 gives, while 100 expects 4 and
// not 5, because the last frame is the limit. The final row spans 2684354624 values, more than a
// 32-bit int can hold, so a plain int subtraction of the ends would overflow.
INSTANTIATE_TEST_SUITE_P(
    Frames, DialIndexTest,
    ::testing::Values(IndexCase{0, 0, 100, 5, 0, false, 1},   // values follow the disabled frame
                      IndexCase{100, 0, 100, 5, 0, false, 4}, //
                      IndexCase{0, 0, 100, 5, -1, false, 0},  // all five frames show values
                      IndexCase{100, 0, 100, 5, -1, false, 4}, IndexCase{60, 0, 100, 5, -1, false, 3},
                      IndexCase{0, 0, 100, 5, -1, true, 4}, // inverted: minimum at the last frame
                      IndexCase{7, 7, 7, 61, -1, false, 0}, // empty range: frame 0
                      IndexCase{5, 0, 10, 0, -1, false, 0}, // no frames: divisor at least 1
                      IndexCase{-559038801, -559038801, 2125315823, 61, -1, false, 0}));

class DialTest : public WidgetTest {
protected:
    // The range goes in before the value because the slider bounds a value to the range it has at
    // that moment. The window is the parent and owns the knob; a test that deletes it earlier also
    // detaches it from the window.
    CDial* knob(int minimum, int maximum, int value) {
        auto* d = new CDial(window.get());
        d->resize(40, 40);
        d->setRange(minimum, maximum);
        d->setValue(value);
        window->show();
        return d;
    }
    // The delta is vertical, and 120 stands for one notch of an ordinary wheel. The global
    // position is derived from the local one so that the two agree.
    void wheel(QWidget* w, int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &event);
    }
    // Gives the point at an angle counted clockwise from 12 o'clock around (20, 20), the middle of
    // the 40 by 40 knob that knob() makes. For example 90 degrees is (35, 20) and 180 is (20, 35).
    // Rounding to whole pixels shifts the real angle slightly. The widget is not consulted, so
    // another size needs another centre.
    static QPoint at(QWidget*, double degrees, double r = 15) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        return QPoint(20 + int(std::lround(r * std::sin(a))), 20 - int(std::lround(r * std::cos(a))));
    }
};

TEST_F(DialTest, EmptyRangeKnobStandsAtTheLeftStop) {
    EXPECT_DOUBLE_EQ(DialGeometry::angleOfValue(5, 5, 5), -135.0);
    // NaN compares false with everything, so range checks alone would let it through to the
    // conversion to int; the minimum is expected instead.
    EXPECT_EQ(DialGeometry::valueOfAngle(std::nan(""), 0, 10), 0);
}

TEST_F(DialTest, PressWithoutMovementChangesNothing) {
    auto* d = knob(0, 100, 40);
    QSignalSpy pressed(d, &QDial::sliderPressed), released(d, &QDial::sliderReleased);
    // The press is far from the pointer: 40 in 0..100 stands at -135 + 108 = -27 degrees, while 90
    // degrees would correspond to about 83. A knob that jumped to the pressed angle would fail
    // here.
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at(d, 90));
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(d, 90));
    EXPECT_EQ(d->value(), 40);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(DialTest, PressWithShiftOrControlHeldStartsNoDrag) {
    auto* d = knob(0, 100, 40);
    QSignalSpy pressed(d, &QDial::sliderPressed);
    for (Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        platform.modifiers = held;
        QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at(d, 90));
        QTest::mouseMove(d, at(d, 120));
        QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(d, 120));
    }
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(d->value(), 40);
}

TEST_F(DialTest, DragFollowsTheTurnAndStopsAtTheEnds) {
    auto* d = knob(0, 270, 135); // one value per degree, pointer at 12 o'clock
    QSignalSpy pressed(d, &QDial::sliderPressed), moved(d, &QDial::sliderMoved);
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at(d, 0));
    for (int deg = 10; deg <= 90; deg += 10) {
        // A move event has no button of its own, hence NoButton; the held left button is passed in
        // the buttons state, which marks the move as part of a drag.
        QMouseEvent move(QEvent::MouseMove, at(d, deg), d->mapToGlobal(at(d, deg)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &move);
    }
    // Turning 90 degrees at one value per degree leads from 135 to 225. The tolerance covers the
    // rounding of the points to whole pixels at a radius of 15.
    EXPECT_NEAR(d->value(), 225, 4);
    // A press without a move gives one sliderPressed, as PressWithoutMovementChangesNothing
    // checks; over a press and a drag the count is two.
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_GE(moved.count(), 8);
    // Round past the right stop and on through the dead zone: the value stays at the end.
    for (int deg = 100; deg <= 250; deg += 10) {
        QMouseEvent move(QEvent::MouseMove, at(d, deg), d->mapToGlobal(at(d, deg)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &move);
    }
    // The end is reached at 135 degrees. The last point, 250 degrees, is the same place as -110,
    // which read as an absolute position would mean value 25, so this also shows that the drag
    // does not wrap round.
    EXPECT_EQ(d->value(), 270);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(d, 250));
}

TEST_F(DialTest, OneJumpOfMoreThan135DegreesChangesNothing) {
    DialGeometry::DragTrace trace;
    // The press lies straight above the centre, since y grows downwards. From there 163 degrees
    // one way and 197 the other lead to the same point, so the direction of such a jump cannot be
    // told.
    trace.start(QPointF(0, 0), 0.0, QPointF(0, -10));
    EXPECT_DOUBLE_EQ(trace.trace(QPointF(3, 10)), 0.0); // about 163 degrees in one event
}

TEST_F(DialTest, WheelDeltasGiveWholeSteps) {
    struct Case {
        int delta, steps;
    };
    // A delta below a full notch still makes a whole step: 30 moves by 1 just as 120 does. Larger
    // ones count their notches, so 360 gives 3 and -240 gives -2.
    for (const Case& c : {Case{30, 1}, Case{120, 1}, Case{360, 3}, Case{-30, -1}, Case{-240, -2}}) {
        // A new knob for each case keeps anything left over from one wheel event out of the next.
        auto* d = knob(0, 100, 50);
        wheel(d, c.delta);
        EXPECT_EQ(d->value(), 50 + c.steps) << c.delta;
        delete d;
    }
}

TEST_F(DialTest, TimeTableStepsOnThe100msGrid) {
    // Unbound, so that nothing narrows the range; the memory interface gives the frequency.
    auto* d = new CDial(window.get());
    d->mMemAPI = api.get();
    set(elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0, 1);
    // The expected numbers below hold at this frequency only: 100 ms at 48000 per second are 4800
    // values.
    ASSERT_EQ(api->MAPI_frequency(nullptr), 48000);
    d->setTableId(-7);
    d->setRange(0, 100000);
    struct Case {
        int key; // 0: addLine
        int expected;
    };
    // From 7000 the grid neighbours are 4800 and 9600. Adding 4800 gives 11800, which rounds down
    // to 9600, the result expected of addLine; subtracting it gives 2200, which rounds down to 0,
    // as expected of Key_Down. Key_Up is expected to move by a single value.
    for (const Case& c : {Case{Qt::Key_Up, 7001}, Case{Qt::Key_Down, 0}, Case{0, 9600}}) {
        d->setValue(7000);
        if (c.key)
            QTest::keyClick(d, Qt::Key(c.key));
        else
            d->addLine();
        EXPECT_EQ(d->value(), c.expected);
    }
}

TEST_F(DialTest, TooltipFollowsTheTextAndIsMadeAgain) {
    auto* d = new CDial(window.get());
    d->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
    d->setTableId(3);
    api->MAPI_assignServer(window.get(), 0);
    d->setNumberToolTip(true);
    ASSERT_NE(d->tip(), nullptr);
    const QString text = d->tip()->text();
    EXPECT_FALSE(text.isEmpty());
    d->setNumberToolTip(false);
    EXPECT_EQ(d->tip(), nullptr);
    // The value does not change between removing the tip and making it again, so the new tip has
    // to be given the present text at creation and cannot wait for the next change.
    d->setNumberToolTip(true);
    ASSERT_NE(d->tip(), nullptr);
    EXPECT_EQ(d->tip()->text(), text);
}

TEST_F(DialTest, NullOrFramelessStripDrawsNothing) {
    // Zero frames runs with no picture set, one frame with a null pixmap. Both are cases where a
    // frame's size cannot be taken from the strip.
    for (int frames : {0, 1}) {
        auto* d = knob(0, 10, 5);
        d->setnSubImages(frames);
        if (frames == 1)
            d->setCombinedImage(QPixmap());
        QImage target(40, 40, QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        d->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        d->updateErasePixmap();
        delete d;
    }
    SUCCEED();
}

TEST_F(DialTest, DisabledKnobDrawsItsDisabledFrameOrGrey) {
    QPixmap strip(10, 30); // three frames: red, green, blue
    strip.fill(Qt::red);
    {
        // The inner scope ends the painter before the strip is handed to the knob.
        QPainter p(&strip);
        p.fillRect(0, 10, 10, 10, Qt::green);
        p.fillRect(0, 20, 10, 10, Qt::blue);
    }
    auto* d = knob(0, 10, 10);
    d->setCombinedImage(strip);
    d->setnSubImages(3);
    // Frame 0 is set aside for the disabled look, so the values share green and blue, and the
    // maximum 10 shows blue.
    d->setdisabledImageIndex(0);
    d->polish();
    // The knob was made 40 by 40; after polish it has the size of one frame, a third of the
    // strip's height. That also puts colourAt's pixel (5, 5) inside the frame.
    EXPECT_EQ(d->size(), QSize(10, 10));
    auto colourAt = [d] {
        QImage target(10, 10, QImage::Format_ARGB32);
        d->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        return target.pixelColor(5, 5);
    };
    EXPECT_EQ(colourAt(), QColor(Qt::blue));
    d->setEnabled(false);
    EXPECT_EQ(colourAt(), QColor(Qt::red));
    // Without a disabled frame the picture of the value is drawn without colour. Equal red, green
    // and blue parts are what tells it from the plain blue frame.
    d->setdisabledImageIndex(-1);
    const QColor grey = colourAt();
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
}

} // namespace

namespace {

// A knob bound to a console parameter the way the editor windows place it.
class BoundDialTest : public DialTest {
protected:
    // The text signal is connected before binding, so that a text sent while the knob takes its
    // parameter's value also arrives in shown.
    CDial* bound(const char* address, int table) {
        auto* d = new CDial(window.get());
        d->setGeometry(0, 0, 25, 25);
        d->setNamedAddress(QString::fromLatin1(address));
        d->setTableId(table);
        QObject::connect(d, &CDial::textualValueChange, [this](const QString& t) { shown = t; });
        showAndBind(0);
        return d;
    }
    // The number a readout shows ("+10dB", "-62dB", "16.0", "2.50kHz"), kilo taken in.
    static double number(const QString& text) {
        QRegExp pattern(QStringLiteral("^([+-]?[0-9]+(?:\\.[0-9]+)?)\\s*(k?)"));
        // NaN makes both EXPECT_GT and EXPECT_LT fail, so a text without a leading number cannot
        // pass for a small reading.
        if (pattern.indexIn(text) < 0)
            return std::nan("");
        return pattern.cap(1).toDouble() * (pattern.cap(2).isEmpty() ? 1.0 : 1000.0);
    }
    // A press in the middle of the knob and a move up (negative: down) by pixels, as a hand drags.
    static void dragUp(QWidget* w, int pixels) {
        const QPoint middle = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, middle);
        // The way is split in three with integer division, so 20 pixels go to 6, 13 and 20. Long
        // drags leave the widget, but sendEvent hands the moves to it directly wherever they lie.
        for (int step = 1; step <= 3; ++step) {
            const QPoint to = middle - QPoint(0, pixels * step / 3);
            QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, pixels));
    }
    QString shown;
};

struct DirectionCase {
    const char* address;
    int table;
    bool downward; // the table's numbers fall as the stored value rises
};

// BoundDialTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DialDirectionTest : public BoundDialTest, public testing::WithParamInterface<DirectionCase> {};

// Up raises the number shown, whichever way the table runs; the pointer follows the number and
// the knob stops at the ends of its range.
TEST_P(DialDirectionTest, UpRaisesTheShownNumberAndThePointerFollows) {
    const DirectionCase& c = GetParam();
    CDial* d = bound(c.address, c.table);
    // Frames run from 0 to 60, so 0 is the left stop and 60 the right one in the checks below.
    d->setnSubImages(61);
    EXPECT_EQ(d->runsDownward(), c.downward);
    const int middle = d->minimum() + (d->maximum() - d->minimum()) / 2;
    d->setValue(middle);
    const double before = number(shown);
    dragUp(d, 20);
    EXPECT_NE(d->value(), middle);
    EXPECT_GT(number(shown), before) << shown.toStdString();
    double last = number(shown);
    wheel(d, 120);
    EXPECT_GT(number(shown), last) << shown.toStdString();
    last = number(shown);
    QTest::keyClick(d, Qt::Key_Down);
    EXPECT_LT(number(shown), last) << shown.toStdString();
    // A long drag ends at the top of the display, its pointer at the right stop.
    dragUp(d, 400);
    // On a downward table the largest number belongs to the smallest stored value: with 10 - v dB,
    // a lower v reads higher. The pointer still has to stand at frame 60.
    EXPECT_EQ(d->value(), c.downward ? d->minimum() : d->maximum());
    EXPECT_EQ(d->currentIndex(), 60);
    // Reads the parameter back from the memory interface, so the drag must have reached it and not
    // just the widget.
    EXPECT_EQ(api->MAPI_getIndParam(d->element, d->param, 0, false, nullptr), d->value());
    dragUp(d, -400);
    EXPECT_EQ(d->value(), c.downward ? d->maximum() : d->minimum());
    EXPECT_EQ(d->currentIndex(), 0);
    // End goes to the top of the display and Home to its bottom, as every knob does.
    QTest::keyClick(d, Qt::Key_End);
    // Faders do this the other way round: unless horDir is set, their Home key goes to the maximum
    // and End to the minimum.
    EXPECT_EQ(d->currentIndex(), 60);
    const double top = number(shown);
    QTest::keyClick(d, Qt::Key_Home);
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_LT(number(shown), top) << shown.toStdString();
    EXPECT_EQ(d->value(), c.downward ? d->maximum() : d->minimum());
}

INSTANTIATE_TEST_SUITE_P(Tables, DialDirectionTest,
                         testing::Values(DirectionCase{"FEkInputHA/kHAGain", -3, true}, // 10 - v dB
                                         DirectionCase{"FEkInputEQ/kEQ1Q", 9, true},    // Q 16 down to 0.1
                                         DirectionCase{"FEkInputEQ/kEQ1F", 10, false}, // 16 Hz up to 23.6 kHz
                                         DirectionCase{"FEkInputEQ/kEQ1G", -5, false})); // 0.1 dB

TEST_F(BoundDialTest, EveryValueOfTheRangeReadsATextOfItsTable) {
    for (const DirectionCase& c :
         {DirectionCase{"FEkInputEQ/kEQ1Q", 9, true}, DirectionCase{"FEkInputEQ/kEQ1F", 10, false}}) {
        CDial* d = bound(c.address, c.table);
        // The range comes from the binding. If it were empty, the loop would check one value at
        // most and prove little.
        ASSERT_LT(d->minimum(), d->maximum());
        for (int v = d->minimum(); v <= d->maximum(); ++v) {
            d->setValue(v);
            ASSERT_FALSE(shown.isEmpty()) << c.address << " " << v;
        }
        delete d;
    }
}

// A run of wheel steps on one control is one undo step, undone like a drag.
TEST_F(BoundDialTest, WheelStepsAreUndoneInRunsPerControl) {
    qint64 now = 0;
    // The filter's clock is replaced by a local variable, so time stands still until the test
    // moves it and the pause between runs does not depend on the machine's speed.
    MemAPIMouseFilter::setClock([&now] { return now; });
    CDial* gain = bound("FEkInputEQ/kEQ1G", -5);
    auto* other = new CDial(window.get());
    other->setGeometry(30, 0, 25, 25);
    other->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ2G"));
    other->setTableId(-5);
    // Binds the window again, now that the second knob has its address and table.
    showAndBind(0);
    // Reads the stored parameter and not the widget, because undo acts on the memory interface.
    const auto value = [this](CDial* d) {
        return api->MAPI_getIndParam(d->element, d->param, 0, false, nullptr);
    };
    const int start = value(gain), otherStart = value(other);
    const int depth = undoDepth();
    for (int i = 0; i < 3; ++i)
        wheel(gain, 120);
    const int afterRun = value(gain);
    EXPECT_GT(afterRun, start);
    EXPECT_EQ(undoDepth(), depth + 1);
    // Wheeling another control ends the first knob's run even though no time has passed.
    wheel(other, 120);
    EXPECT_EQ(undoDepth(), depth + 2);
    wheel(gain, 120); // back on the first knob: a new run
    EXPECT_EQ(undoDepth(), depth + 3);
    const int afterSecondRun = value(gain);
    now += MemAPIMouseFilter::kWheelRunPauseMs + 1;
    wheel(gain, 120); // after a pause: a new run
    EXPECT_EQ(undoDepth(), depth + 4);
    // The four undos go back in reverse order: the step after the pause, the second run, the other
    // knob's step, then the first run, whose three notches disappear together.
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(gain), afterSecondRun);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(gain), afterRun);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(other), otherStart);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(gain), start);
    // Wheeling the knob that an undo took back starts a new step.
    wheel(gain, 120);
    wheel(gain, 120);
    // The clock has not moved since the last wheel step before the undos, so it is the undo that
    // separates the runs. The two new steps then share one entry.
    EXPECT_EQ(undoDepth(), depth + 1);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(gain), start);
    // The clock lambda refers to the local variable now, so it must be replaced before the test
    // returns.
    MemAPIMouseFilter::setClock({});
}

} // namespace
