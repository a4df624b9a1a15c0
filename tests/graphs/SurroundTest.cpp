/*
 * Drives a live pad widget with synthetic mouse events and checks both what it shows and what
 * reaches the unit's memory. A test seeds stored values, builds a pad that reads them on binding,
 * then presses, drags and releases. Results are compared as logical positions, as stored
 * parameters read back, or through the recorded write list. Channel 0 uses the input storage form
 * and channel 1 the effect form, so the same widget position is stored differently. The ghost
 * trail, the disabled look and a picture taken in mid-drag are covered too.
 */
#include "CSurround.h"
#include "GraphTestSupport.h"
#include "Screenshot.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace graphtest;

namespace {

namespace sp = param::kInputSurround;

// Each test builds its pad inside the shared window. Binding comes last in the helper, so the
// first read meets a pad that already has its images and address.
class SurroundTest : public GraphTest {
protected:
    // A negative channel leaves the pad unbound, and images = false leaves it without a background
    // to take its size and scale from.
    CSurround* pad(const char* address, bool images = true, int channel = 0) {
        auto* s = new CSurround(window.get());
        if (images) {
            s->setPixmapBgnd(QPixmap(QStringLiteral(":/img/k9rx_surround_pad.png")));
            // The background holds two frames, one above the other, each 127 pixels high; the
            // disabled-state test cuts its reference out of the lower one.
            s->setnSubImages(2);
            s->setPixmapMain(QPixmap(QStringLiteral(":/img/k9rx_surround_puck.png")));
        }
        s->polish();
        s->setNamedAddress(QString::fromLatin1(address));
        window->resize(200, 200);
        window->show();
        if (channel >= 0)
            api->MAPI_assignServer(s, channel);
        settle();
        return s;
    }
    // The result is in widget coordinates, ready for a mouse event. It must be asked for after the
    // pad has its position, because the origin moves with the puck.
    QPoint puckCentre(CSurround* s) { return s->calcOrigin(0) + QPoint(4, 4); }
};

TEST_F(SurroundTest, WithoutBackgroundEveryPointIsTheCentre) {
    CSurround* s = pad("FEkInputSurround/kSurroundX", false, -1);
    EXPECT_EQ(s->size(), QSize(63, 63));
    // Opposite corners and a point between them give the same answer: with no background there is
    // no pixel scale, and the conversion must still return a usable value.
    for (QPoint p : {QPoint(0, 0), QPoint(62, 62), QPoint(10, 50)})
        EXPECT_EQ(s->scrnPos2LogicalPos(p), QPoint(0, 0));
}

// The puck is pressed anywhere on it: a press and release without a move leaves it where it is,
// and a move event on the pressed pixel is no move.
TEST_F(SurroundTest, AClickOnThePuckAwayFromItsCentreMovesNothing) {
    set(elem::kInputSurround, sp::kSurroundX, 0, 20);
    set(elem::kInputSurround, sp::kSurroundY, 0, 10);
    CSurround* s = pad("FEkInputSurround/kSurroundX", true, 0);
    const QPoint before = s->position();
    api->clearWrites();
    const QPoint origin = s->calcOrigin(0);
    // The puck's centre is at offset 4,4, so each press is off it by up to three pixels. A pad
    // that centred the puck under the pointer would shift on at least one axis here.
    for (QPoint at : {origin + QPoint(1, 1), origin + QPoint(7, 2), origin + QPoint(2, 7)}) {
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(s->userInteractionActive());
        QMouseEvent still(QEvent::MouseMove, at, s->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(s, &still);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(s->position(), before) << at.x() << "," << at.y();
    }
    // Comparing positions alone would miss a write of the unchanged value, so the write list must
    // be empty as well.
    EXPECT_TRUE(api->writes().empty());
}

// Pressed on the puck away from its centre, a one-pixel move moves the puck by at most one pixel's
// worth along the axis the pointer moved, never under the pointer; the other axis stays. A longer
// drag moves it as far as the pointer went.
TEST_F(SurroundTest, ThePuckMovesByThePointersMovementFromThePress) {
    CSurround* s = pad("FEkInputSurround/kSurroundX", true, 0);
    // Away from both the centre and the edges, so a step in any direction has room and is not cut
    // off by a limit.
    const QPoint start(20, -10);
    const auto move = [s](QPoint at) {
        QMouseEvent m(QEvent::MouseMove, at, s->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(s, &m);
    };
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const QPoint step : steps) {
        for (const QPoint offset : {QPoint(1, 1), QPoint(7, 6)}) {
            // Every round starts from the same position; otherwise the change of one round would
            // be carried into the next.
            s->setXY(start.x(), start.y());
            settle();
            const QPoint press = s->calcOrigin(0) + offset;
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, press);
            ASSERT_TRUE(s->userInteractionActive());
            move(press + step);
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, press + step);
            const QPoint change = s->position() - start;
            const QString where = QStringLiteral("offset %1,%2 step %3,%4")
                                      .arg(offset.x())
                                      .arg(offset.y())
                                      .arg(step.x())
                                      .arg(step.y());
            // The pad's 127 positions over fewer pixels: a pixel is worth one or two positions.
            EXPECT_LE(std::abs(change.x()), 2) << qPrintable(where);
            EXPECT_LE(std::abs(change.y()), 2) << qPrintable(where);
            // The product is negative only if the puck went against the pointer: step -1 with
            // change -2 gives 2 and passes. For an axis with step 0 it is always 0 and proves
            // nothing, hence the equality checks below.
            EXPECT_GE(change.x() * step.x(), 0) << qPrintable(where);
            EXPECT_GE(change.y() * step.y(), 0) << qPrintable(where);
            if (step.x() == 0) {
                EXPECT_EQ(change.x(), 0) << qPrintable(where);
            }
            if (step.y() == 0) {
                EXPECT_EQ(change.y(), 0) << qPrintable(where);
            }
        }
    }
    s->setXY(start.x(), start.y());
    settle();
    const QPoint press = s->calcOrigin(0) + QPoint(2, 2);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, press);
    // Each point is measured from the press, not from the previous event: the first is -3,2 and
    // the tenth -30,20, where the button is released.
    for (int i = 1; i <= 10; ++i)
        move(press + QPoint(-3 * i, 2 * i));
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, press + QPoint(-30, 20));
    // Taking the grip offset 2,2 off the press point gives the puck's origin before the drag, so
    // this is its travel in pixels. One pixel of tolerance covers the rounding to whole positions
    // and back.
    const QPoint moved = s->calcOrigin(0) - (press - QPoint(2, 2));
    EXPECT_NEAR(moved.x(), -30, 1);
    EXPECT_NEAR(moved.y(), 20, 1);
    // Channel 0 stores x as it stands and y with its sign turned, so a puck dragged downwards
    // lowers the stored value.
    EXPECT_EQ(read(elem::kInputSurround, sp::kSurroundX, 0), s->position().x());
    EXPECT_EQ(read(elem::kInputSurround, sp::kSurroundY, 0), -s->position().y());
}

TEST_F(SurroundTest, InputStorageNegatesY) {
    set(elem::kInputSurround, sp::kSurroundX, 0, 20);
    set(elem::kInputSurround, sp::kSurroundY, 0, 10);
    auto* s = new CSurround(window.get());
    // The spy is attached before binding, because the text for the first read is emitted while the
    // pad binds and settles.
    QSignalSpy texts(s, &CSurround::textualPositionChange);
    s->setPixmapBgnd(QPixmap(QStringLiteral(":/img/k9rx_surround_pad.png")));
    s->setnSubImages(2);
    s->polish();
    s->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
    api->MAPI_assignServer(s, 0);
    settle();
    EXPECT_EQ(s->position(), QPoint(20, -10));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last()[0].toString(), QStringLiteral("R20 F10"));
    EXPECT_TRUE(api->writes().empty()) << "a refresh writes nothing";
    // Zero gives C on either axis. The place of a letter matters: R in front means positive x, R
    // in second place positive y, while L and F stand for the negative sides.
    EXPECT_EQ(CSurround::positionText(QPoint(0, 0)), QStringLiteral("C C"));
    EXPECT_EQ(CSurround::positionText(QPoint(5, -63)), QStringLiteral("R5 F63"));
    EXPECT_EQ(CSurround::positionText(QPoint(-20, 10)), QStringLiteral("L20 R10"));
}

// Here stored = position + 63 on both axes, without a change of sign. The centre is stored as
// 63,63, and the top left corner, position -63,-63, as 0,0; with y negated the corner would give
// 126 for y.
TEST_F(SurroundTest, EffectStorageOffsetsBy63) {
    set(elem::kInputSurround, sp::kSurroundX, 1, 63);
    set(elem::kInputSurround, sp::kSurroundY, 1, 63);
    auto* s = new CSurround(window.get());
    // The kind is set before binding, so that the stored 63,63 is already read as the centre.
    s->setSurroundKind(CSurround::FxSurr);
    s->setPixmapBgnd(QPixmap(QStringLiteral(":/img/k9rx_surround_pad.png")));
    s->setnSubImages(2);
    s->setPixmapMain(QPixmap(QStringLiteral(":/img/k9rx_surround_puck.png")));
    s->polish();
    s->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
    window->show();
    api->MAPI_assignServer(s, 1);
    EXPECT_EQ(s->position(), QPoint(0, 0));
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, puckCentre(s));
    EXPECT_TRUE(s->userInteractionActive());
    // (A null point would be the widget's centre to the test library.)
    dragTo(s, QPoint(1, 1));
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(read(elem::kInputSurround, sp::kSurroundX, 1), 0);
    EXPECT_EQ(read(elem::kInputSurround, sp::kSurroundY, 1), 0);
    EXPECT_FALSE(s->userInteractionActive());
}

TEST_F(SurroundTest, GhostTrail) {
    struct Case {
        int capacity;
        int ghostsWhileMoving;
        bool timer;
    } cases[] = {{1, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
        CSurround* s = pad("FEkInputSurround/kSurroundX");
        // Capacity 0 is not passed on, so the second case checks that a new pad has no trail
        // unless asked for one.
        if (c.capacity)
            s->setGhosts(c.capacity);
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, puckCentre(s));
        for (int i = 1; i <= 12; ++i)
            dragTo(s, QPoint(60 + 3 * i, 60 + i));
        // Twelve moves with room for one ghost must still leave one. Without a trail the timer has
        // nothing to do and must not start.
        EXPECT_EQ(s->ghostCount(), c.ghostsWhileMoving) << c.capacity;
        EXPECT_EQ(s->ghostTimerRunning(), c.timer) << c.capacity;
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(96, 72));
        s->ghostTick(); // the puck rests: the first tick ends the countdown, the next takes the ghost
        s->ghostTick();
        EXPECT_EQ(s->ghostCount(), 0);
        EXPECT_FALSE(s->ghostTimerRunning());
        delete s;
    }
}

TEST_F(SurroundTest, ShrinkingTheTrailKeepsThePuck) {
    CSurround* s = pad("FEkInputSurround/kSurroundX");
    s->setGhosts(8);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, puckCentre(s));
    for (int i = 1; i <= 40; ++i)
        dragTo(s, QPoint(20 + 2 * i, 30 + i));
    const QPoint puck = s->position();
    // More than two ghosts must exist, or shrinking to two would drop nothing and the test would
    // pass without testing anything.
    ASSERT_GT(s->ghostCount(), 2);
    s->setGhosts(2);
    EXPECT_EQ(s->ghostCount(), 2);
    EXPECT_EQ(s->position(), puck);
    // The button is still down: the drag and the painting must go on working with the shortened
    // trail.
    dragTo(s, QPoint(20, 20));
    render(s);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    s->setGhosts(40);
    s->setInterval(0);
    // A request for 40 ghosts leaves the earlier 2 in force, and an interval of 0 leaves 50, so
    // the timer cannot be set to fire without pause.
    EXPECT_EQ(s->ghosts(), 2);
    EXPECT_EQ(s->interval(), 50);
}

TEST_F(SurroundTest, DisabledPadShowsNoPuckAndReportsNothing) {
    set(elem::kInputSurround, sp::kSurroundX, 0, 30);
    CSurround* s = pad("FEkInputSurround/kSurroundX");
    s->setEnabled(false);
    // The spies come after the pad is disabled, so they count only what setXY causes: one empty
    // text, which clears a display, and no position.
    QSignalSpy texts(s, &CSurround::textualPositionChange), positions(s, &CSurround::positionChange);
    s->setXY(-10, 10);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_TRUE(texts[0][0].toString().isEmpty());
    EXPECT_EQ(positions.count(), 0);
    const QImage image = render(s);
    // The lower half of the background, from y = 127 down, is the disabled frame. Its centre pixel
    // 63,63 and one near the corner must come through unchanged.
    const QImage disabledFrame =
        QPixmap(QStringLiteral(":/img/k9rx_surround_pad.png")).toImage().copy(0, 127, 127, 127);
    EXPECT_EQ(image.pixel(63, 63), disabledFrame.pixel(63, 63));
    EXPECT_EQ(image.pixel(5, 5), disabledFrame.pixel(5, 5));
}

TEST_F(SurroundTest, ScreenshotWithGhosts) {
    CSurround* s = pad("FEkInputSurround/kSurroundX");
    s->setGhosts(6);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, puckCentre(s));
    for (int i = 1; i <= 24; ++i)
        dragTo(s, QPoint(64 + 2 * i, 64 - i));
    // The picture is taken before the release, while the ghosts of the drag are still there.
    EXPECT_FALSE(K9Screenshot::save(s, QStringLiteral("graphs_surround"), 3).isEmpty());
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(112, 40));
}

} // namespace
