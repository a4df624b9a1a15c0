#include "CDial.h"
#include "CDialTip.h"
#include "DialGeometry.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace widgettest;

namespace {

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
    CDial* knob(int minimum, int maximum, int value) {
        auto* d = new CDial(window.get());
        d->resize(40, 40);
        d->setRange(minimum, maximum);
        d->setValue(value);
        window->show();
        return d;
    }
    void wheel(QWidget* w, int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &event);
    }
    static QPoint at(QWidget*, double degrees, double r = 15) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        return QPoint(20 + int(std::lround(r * std::sin(a))), 20 - int(std::lround(r * std::cos(a))));
    }
};

TEST_F(DialTest, EmptyRangeKnobStandsAtTheLeftStop) {
    EXPECT_DOUBLE_EQ(DialGeometry::angleOfValue(5, 5, 5), -135.0);
    EXPECT_EQ(DialGeometry::valueOfAngle(std::nan(""), 0, 10), 0);
}

TEST_F(DialTest, PressWithoutMovementChangesNothing) {
    auto* d = knob(0, 100, 40);
    QSignalSpy pressed(d, &QDial::sliderPressed), released(d, &QDial::sliderReleased);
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
        QMouseEvent move(QEvent::MouseMove, at(d, deg), d->mapToGlobal(at(d, deg)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &move);
    }
    EXPECT_NEAR(d->value(), 225, 4);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_GE(moved.count(), 8);
    // Round past the right stop and on through the dead zone: the value stays at the end.
    for (int deg = 100; deg <= 250; deg += 10) {
        QMouseEvent move(QEvent::MouseMove, at(d, deg), d->mapToGlobal(at(d, deg)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &move);
    }
    EXPECT_EQ(d->value(), 270);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(d, 250));
}

TEST_F(DialTest, OneJumpOfMoreThan135DegreesChangesNothing) {
    DialGeometry::DragTrace trace;
    trace.start(QPointF(0, 0), 0.0, QPointF(0, -10));
    EXPECT_DOUBLE_EQ(trace.trace(QPointF(3, 10)), 0.0); // about 163 degrees in one event
}

TEST_F(DialTest, WheelDeltasGiveWholeSteps) {
    struct Case {
        int delta, steps;
    };
    for (const Case& c : {Case{30, 1}, Case{120, 1}, Case{360, 3}, Case{-30, -1}, Case{-240, -2}}) {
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
    ASSERT_EQ(api->MAPI_frequency(nullptr), 48000);
    d->setTableId(-7);
    d->setRange(0, 100000);
    struct Case {
        int key; // 0: addLine
        int expected;
    };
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
    d->setNumberToolTip(true);
    ASSERT_NE(d->tip(), nullptr);
    EXPECT_EQ(d->tip()->text(), text);
}

TEST_F(DialTest, NullOrFramelessStripDrawsNothing) {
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
        QPainter p(&strip);
        p.fillRect(0, 10, 10, 10, Qt::green);
        p.fillRect(0, 20, 10, 10, Qt::blue);
    }
    auto* d = knob(0, 10, 10);
    d->setCombinedImage(strip);
    d->setnSubImages(3);
    d->setdisabledImageIndex(0);
    d->polish();
    EXPECT_EQ(d->size(), QSize(10, 10));
    auto colourAt = [d] {
        QImage target(10, 10, QImage::Format_ARGB32);
        d->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        return target.pixelColor(5, 5);
    };
    EXPECT_EQ(colourAt(), QColor(Qt::blue));
    d->setEnabled(false);
    EXPECT_EQ(colourAt(), QColor(Qt::red));
    d->setdisabledImageIndex(-1);
    const QColor grey = colourAt();
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
}

} // namespace
