/*
 * Checks a column that draws many sends as bars in one widget: its layout and folding layers, the
 * addresses of its sends, its painting, and its mouse and wheel handling. column() builds a
 * standard column of 16 sends, and level() and onOff() give the parameter numbers behind a send. A
 * test usually sets memory, delivers the posted events and then calls settle(), because layout and
 * painting wait on timers. Only after that do rectangles and pixels match the new values. The last
 * test covers the layout arithmetic by itself, without a widget.
 */
#include "AuxColumnLayout.h"
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace widgettest;

namespace {

// One colour per layer, so that a background pixel tells which band was drawn there.
const QColor kBands[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkCyan};
const QColor kHeader = Qt::darkGray;

QPixmap filled(QSize size, QColor colour) {
    QPixmap p(size);
    p.fill(colour);
    return p;
}

class SendColumnTest : public WidgetTest {
protected:
    // The width of the bar images below, and so the length of a bar at full level.
    static constexpr int kBarWidth = 60;

    // A 16-send column of an input channel's mix sends, laid out and bound.
    CCompositeAux* column(bool bind = true) {
        auto* c = new CCompositeAux(window.get(), "sends");
        // The images for on and off, before and after the fader, differ in colour, as do the two
        // nails. A single pixel therefore shows which state was painted.
        c->setThumbImage(filled(QSize(kBarWidth, 5), Qt::green));
        c->setOffPostFader(filled(QSize(kBarWidth, 5), Qt::gray));
        c->setOffPreFader(filled(QSize(kBarWidth, 5), Qt::blue));
        c->setOnPreFader(filled(QSize(kBarWidth, 5), Qt::yellow));
        c->setThumbNailPostImage(filled(QSize(3, 5), Qt::red));
        c->setThumbNailPreImage(filled(QSize(3, 5), Qt::magenta));
        // The height is the header plus the four layers: 14 + 40 + 40 + 40 + 41 = 175.
        QPixmap background(80, 175);
        QPainter painter(&background);
        painter.fillRect(0, 0, 80, 14, kHeader);
        const int heights[] = {40, 40, 40, 41};
        // y has to grow before i does, as it needs the height of the band just painted. The bands
        // start at 14, 54, 94 and 134.
        for (int i = 0, y = 14; i < 4; y += heights[i], ++i)
            painter.fillRect(0, y, 80, heights[i], kBands[i]);
        // Ends painting before the pixmap is handed on, while the painter object itself lives
        // until the function returns.
        painter.end();
        c->setPixmap(background);
        c->setHeaderHeight(14);
        // Header and layer lists go together: four groups of four sends, with the heights painted
        // above.
        c->setHeaderList(QStringLiteral("4;4;4;4"));
        c->setLayerList(QStringLiteral("40;40;40;41"));
        c->setSeparation(9);
        // The sends are created before the address template is given, so that it can be shared out
        // among them.
        c->setNumChildren(16);
        c->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
        c->setGeometry(0, 0, 80, 175);
        window->show();
        if (bind)
            api->MAPI_assignServer(window.get(), 0);
        // Finishes the first layout and paint, then forgets the writes made so far, so that tests
        // start from a quiet column.
        settle(c);
        api->clearWrites();
        return c;
    }
    // Runs the pending layout and repaint now instead of waiting them out.
    void settle(CCompositeAux* c) {
        // Layout goes first because painting uses the rectangles it sets. A timer that does not
        // exist is skipped.
        for (const char* name : {"layout", "repaint"})
            if (auto* timer = c->findChild<QTimer*>(QString::fromLatin1(name)))
                fire(timer);
    }
    // A send takes three parameters in a row, so send 2 has its level at kMix1Level + 6.
    static int level(int send) { return param::kInputToMix::kMix1Level + 3 * send; }
    // Steps by three like level(). The number after it is the pre/post switch, which a test below
    // sets with onOff(2) + 1.
    static int onOff(int send) { return param::kInputToMix::kMix1On + 3 * send; }
    // Paints the whole column into an image of its own size, so the point is in the column's
    // coordinates.
    static QRgb pixel(CCompositeAux* c, QPoint at) {
        QImage image(c->size(), QImage::Format_ARGB32);
        c->render(&image);
        return image.pixel(at);
    }
};

// Folds layers of four sends and checks that the remaining ones close up, in the sends' rectangles
// and in the painted background.
TEST_F(SendColumnTest, LayersOfFourFoldAway) {
    CCompositeAux* c = column();
    // Within a layer the bars are 9 pixels apart, as set by the separation. A layer's first bar
    // lies 4 pixels below its band, at 14 + 4 = 18 and then 40 further for each layer.
    const int tops[] = {18, 27, 36, 45, 58, 67, 76, 85, 98, 107, 116, 125, 138, 147, 156, 165};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(c->send(k)->rect().top(), tops[k]) << k;
        EXPECT_EQ(c->send(k)->rect().left(), 10);
    }
    EXPECT_EQ(c->calcHeight(), 175);
    EXPECT_TRUE(c->hasLayering());
    QSignalSpy changed(c, &CCompositeAux::layerChanged);
    // A set bit keeps its layer on show: 0x05 leaves layers 0 and 2, so the height becomes 14 + 40
    // + 40 = 94.
    c->setLayerCollapsed(0x05);
    EXPECT_EQ(c->height(), 94);
    EXPECT_EQ(changed.count(), 16);
    // The height has changed already, but the sends are moved and hidden by the delayed layout, so
    // it is run before they are checked.
    settle(c);
    for (int k = 0; k < 16; ++k) {
        const bool shown = k < 4 || (k >= 8 && k < 12);
        EXPECT_EQ(c->send(k)->isHidden(), !shown) << k;
        if (shown) {
            // Layer 2 moves into the place of layer 1: send 8 goes from 98 up to 58, the old top
            // of send 4.
            EXPECT_EQ(c->send(k)->rect().top(), k < 4 ? tops[k] : tops[k - 4]) << k;
        }
    }
    // Bands 0 and 2 one above the other, under the header.
    EXPECT_EQ(pixel(c, QPoint(0, 5)), kHeader.rgb());
    EXPECT_EQ(pixel(c, QPoint(0, 20)), kBands[0].rgb());
    // Row 60 lies in the second visible band, which covers rows 54 to 93 and now has the colour of
    // layer 2.
    EXPECT_EQ(pixel(c, QPoint(0, 60)), kBands[2].rgb());
    // An unchanged mask does nothing; moving emits the new place once.
    c->setLayerCollapsed(0x05);
    EXPECT_EQ(changed.count(), 16);
    QSignalSpy moved(c, &CCompositeAux::layerMoved);
    c->setLayerMoved(30);
    c->setLayerMoved(30);
    EXPECT_EQ(c->y(), 30);
    EXPECT_EQ(moved.count(), 1);
    // Given again, a list replaces the one before.
    c->setHeaderList(QStringLiteral("4;4;4;4"));
    EXPECT_EQ(c->headerNumbers(), (QList<int>{4, 4, 4, 4}));
}

// The %1 of the template becomes the number of the send. By default it counts in decimal from 1,
// so send 0 is kMix1Level.
TEST_F(SendColumnTest, SendsAreNamedFromTheTemplate) {
    CCompositeAux* c = column();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(c->send(k)->element, elem::kInputToMix);
        EXPECT_EQ(c->send(k)->param, level(k)) << k;
        EXPECT_EQ(c->send(k)->channel, 0);
    }
    EXPECT_TRUE(c->isVisibleTo(window.get()));
    auto* hex = new CCompositeAux(window.get());
    hex->setNumChildren(8);
    // This mode puts in two hexadecimal digits counted from zero, so the eight sends run from 00
    // to 07.
    hex->setAddrMode(CCompositeAux::kHexFromZero);
    hex->setNamedAddress(QStringLiteral("%1kMeterMix/kMeterOutPostOn"));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(hex->send(k)->namedAddress(), QString::asprintf("%02xkMeterMix/kMeterOutPostOn", k));
    // The column reports the address of its first send, not the template.
    EXPECT_EQ(hex->namedAddress(), QStringLiteral("00kMeterMix/kMeterOutPostOn"));
    auto* decimal = new CCompositeAux(window.get());
    decimal->setNumChildren(2);
    decimal->setChildIndexStart(0); // ignored: below 1
    // Numbering now begins at 3, which gives the two sends kMix3Level and kMix4Level.
    decimal->setChildIndexStart(3);
    decimal->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
    EXPECT_EQ(decimal->send(0)->namedAddress(), QStringLiteral("FEkInputToMix/kMix3Level"));
    EXPECT_EQ(decimal->send(1)->namedAddress(), QStringLiteral("FEkInputToMix/kMix4Level"));
}

// Sets up three cases: send 0 on at full level, send 1 at its minimum, and send 2 off and
// pre-fader at full level.
TEST_F(SendColumnTest, BarsShowLevelStateAndNail) {
    CCompositeAux* c = column();
    // The limits are asked of the interface, so the test holds whatever range the parameter has.
    const int maximum = api->MAPI_getIndParamMax(elem::kInputToMix, level(0), 0, nullptr);
    set(elem::kInputToMix, onOff(0), 0, 1);
    set(elem::kInputToMix, level(0), 0, maximum);
    set(elem::kInputToMix, level(1), 0, api->MAPI_getIndParamMin(elem::kInputToMix, level(1), 0, nullptr));
    set(elem::kInputToMix, onOff(2), 0, 0);
    set(elem::kInputToMix, onOff(2) + 1, 0, 1);
    set(elem::kInputToMix, level(2), 0, maximum);
    QCoreApplication::sendPostedEvents();
    settle(c);
    const QRect bar0 = c->send(0)->rect(), bar1 = c->send(1)->rect(), bar2 = c->send(2)->rect();
    EXPECT_EQ(c->send(0)->selectorState(), CAuxChild::kOnPost);
    EXPECT_EQ(c->barLength(*c->send(0)), kBarWidth);
    // The nail covers the last 3 pixels of the bar. With a bar of 60, x = 56 still has the bar's
    // green and x = 57 is the first red pixel of the nail.
    EXPECT_EQ(pixel(c, bar0.topLeft() + QPoint(kBarWidth - 4, 2)), QColor(Qt::green).rgb());
    EXPECT_EQ(pixel(c, bar0.topLeft() + QPoint(kBarWidth - 3, 2)), QColor(Qt::red).rgb());
    EXPECT_EQ(c->barLength(*c->send(1)), 0);
    // At the minimum the bar has no length, so the background of layer 0 shows through.
    EXPECT_EQ(pixel(c, bar1.topLeft() + QPoint(1, 2)), kBands[0].rgb());
    EXPECT_EQ(c->send(2)->selectorState(), CAuxChild::kOffPre);
    // Off and pre-fader pick the blue bar and the magenta nail, though the level is the same as
    // that of send 0.
    EXPECT_EQ(pixel(c, bar2.topLeft() + QPoint(5, 2)), QColor(Qt::blue).rgb());
    EXPECT_EQ(pixel(c, bar2.topLeft() + QPoint(kBarWidth - 1, 2)), QColor(Qt::magenta).rgb());
}

// Follows one drag from press to release: the press shows the text, movement along the bar writes,
// and the release ends the display.
TEST_F(SendColumnTest, DraggingABarWritesAndShowsItsText) {
    CCompositeAux* c = column();
    QSignalSpy begin(c, &CCompositeAux::alternativeDisplayBegin),
        end(c, &CCompositeAux::alternativeDisplayEnd), texts(c, &CCompositeAux::textualValueChange);
    const QRect bar = c->send(0)->rect();
    const int maximum = api->MAPI_getIndParamMax(elem::kInputToMix, level(0), 0, nullptr);
    const int minimum = api->MAPI_getIndParamMin(elem::kInputToMix, level(0), 0, nullptr);
    const int start = read(elem::kInputToMix, level(0), 0);
    // The press lands at the middle of the bar. If the level were there already, a jump to the
    // pointer could not be told from an unchanged level.
    ASSERT_NE(start, minimum + int(float(maximum - minimum) * 0.5f));
    // The press shows the level but leaves it: a click without a move changes nothing.
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, bar.topLeft() + QPoint(30, 1));
    EXPECT_EQ(begin.count(), 1);
    EXPECT_EQ(texts.count(), 1);
    // Moves 3 pixels down and none along the bar, which must not count as a drag.
    QMouseEvent still(QEvent::MouseMove, bar.topLeft() + QPoint(30, 4), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(c, &still);
    EXPECT_EQ(read(elem::kInputToMix, level(0), 0), start);
    // From the first move along the bar, the level moves with the pointer: a pixel's worth of a
    // track long enough for a hand to set a level.
    QMouseEvent half(QEvent::MouseMove, bar.topLeft() + QPoint(31, 1), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(c, &half);
    // One pixel is worth the whole range divided by kDragSpanPixels, rounded to the nearest step.
    EXPECT_EQ(read(elem::kInputToMix, level(0), 0),
              start + int(std::lround(double(maximum - minimum) / CCompositeAux::kDragSpanPixels)));
    // Another send changing meanwhile shows no text.
    const int before = texts.count();
    set(elem::kInputToMix, level(5), 0, 100);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(texts.count(), before);
    QMouseEvent move(QEvent::MouseMove, bar.topLeft() + QPoint(45, 1), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(c, &move);
    // A full span to the right of the press adds the whole range to the starting level, so it ends
    // at the maximum from wherever it began.
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier,
                        bar.topLeft() + QPoint(30 + CCompositeAux::kDragSpanPixels, 1)); // clamped
    EXPECT_EQ(read(elem::kInputToMix, level(0), 0), maximum);
    EXPECT_EQ(end.count(), 1);
    ASSERT_GE(texts.count(), 3);
    QString expected;
    // The expected text is made from the maximum with the column's own table, so the check does
    // not depend on the wording.
    api->MAPI_getDisplayStringForValue(0, c->tableId(), &expected, nullptr, maximum, 0, elem::kInputToMix,
                                       level(0));
    EXPECT_EQ(texts.last().at(0).toString(), expected);
    for (const Write& w : api->writes())
        if (w.param == level(0)) {
            EXPECT_EQ(w.flags, 2047u);
            EXPECT_EQ(w.post, 1);
        }
}

// Wherever on the bar the press lands, a one-pixel move moves the level by one pixel's worth the
// way the pointer went, never to the level under the pointer; a longer drag moves it as far.
TEST_F(SendColumnTest, ABarMovesByThePointersMovementFromThePress) {
    CCompositeAux* c = column();
    const QRect bar = c->send(0)->rect();
    const int maximum = api->MAPI_getIndParamMax(elem::kInputToMix, level(0), 0, nullptr);
    const int minimum = api->MAPI_getIndParamMin(elem::kInputToMix, level(0), 0, nullptr);
    // The step per pixel comes from the longer of the bar and the drag span, so a short bar still
    // gives fine control.
    const double pixel = double(maximum - minimum) / std::max(kBarWidth, CCompositeAux::kDragSpanPixels);
    // Starting in the middle leaves room both ways, so that clamping does not hide a wrong
    // movement.
    const int start = minimum + (maximum - minimum) / 2; // the bar ends at its middle
    const auto move = [&](QPoint at) {
        QMouseEvent m(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(c, &m);
    };
    struct Case {
        int pressAt; // pixels from the bar's left edge
        // The presses lie left of the bar's end, on it and right of it. A jump to the pointer
        // would show clearly at 3 and at 57, which are far from the end at 30.
        int dx;
    } cases[] = {{3, 1}, {3, -1}, {kBarWidth / 2, 1}, {kBarWidth - 3, -1}, {kBarWidth - 3, 1}};
    for (const Case& k : cases) {
        set(elem::kInputToMix, level(0), 0, start);
        QCoreApplication::sendPostedEvents();
        const QPoint press = bar.topLeft() + QPoint(k.pressAt, 2);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, press);
        move(press + QPoint(k.dx, 0));
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, press + QPoint(k.dx, 0));
        const int change = read(elem::kInputToMix, level(0), 0) - start;
        // Rounding up allows for the whole step that a fraction of a pixel's worth may turn into.
        EXPECT_LE(std::abs(change), int(std::ceil(pixel)))
            << "pressed at " << k.pressAt << ", moved " << k.dx;
        // The product is negative when the level went against the pointer. Zero passes, as one
        // pixel may be worth less than a step.
        EXPECT_GE(change * k.dx, 0) << "pressed at " << k.pressAt << ", moved " << k.dx;
    }
    // A drag of a quarter of the bar to the left, pressed near its right end.
    set(elem::kInputToMix, level(0), 0, start);
    QCoreApplication::sendPostedEvents();
    const QPoint press = bar.topLeft() + QPoint(kBarWidth - 3, 2);
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, press);
    // Five moves of 3 pixels reach -15, a quarter of 60. The steps together must give the same
    // change as one long move, with no rounding error building up.
    for (int dx = -3; dx >= -kBarWidth / 4; dx -= 3)
        move(press + QPoint(dx, 0));
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, press + QPoint(-kBarWidth / 4, 0));
    EXPECT_NEAR(read(elem::kInputToMix, level(0), 0), start - pixel * (kBarWidth / 4), 1.0);
}

// A wheel notch moves a send one step of its level's table, as its knob turns, and a short drag a
// little: 4 pixels from -5 dB stay under -4 dB.
TEST_F(SendColumnTest, AWheelNotchIsOneStepAndAShortDragMovesALittle) {
    CCompositeAux* c = column();
    // Chosen before the two levels are looked up, because they are converted with the column's
    // table.
    c->setTableId(3); // in decibels, as the strips show their sends
    const QRect bar = c->send(0)->rect();
    const int maximum = api->MAPI_getIndParamMax(elem::kInputToMix, level(0), 0, nullptr);
    const int minus5dB = api->MAPI_getIndFloatParam(c->tableId(), -5.0f, 0);
    const int minus4dB = api->MAPI_getIndFloatParam(c->tableId(), -4.0f, 0);
    // Makes sure there is a gap between the two levels; without it the bounds at the end would
    // mean nothing.
    ASSERT_GT(minus4dB, minus5dB);
    // Sends a vertical wheel turn over the middle of the bar. A delta of 120 is one notch.
    const auto wheel = [&](int delta) {
        const QPoint at = bar.center();
        QWheelEvent w(at, c->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c, &w);
    };
    // One notch up adds 1 and two notches down take off 2. At the maximum a notch changes nothing,
    // and 40, a third of a notch, is too little for a step.
    struct Case {
        int start, delta, expected;
    } cases[] = {{minus5dB, 120, minus5dB + 1},
                 {minus5dB, -240, minus5dB - 2},
                 {maximum, 120, maximum},
                 {minus5dB, 40, minus5dB}};
    for (const Case& k : cases) {
        set(elem::kInputToMix, level(0), 0, k.start);
        QCoreApplication::sendPostedEvents();
        wheel(k.delta);
        EXPECT_EQ(read(elem::kInputToMix, level(0), 0), k.expected) << k.start << " " << k.delta;
    }
    set(elem::kInputToMix, level(0), 0, minus5dB);
    QCoreApplication::sendPostedEvents();
    const QPoint press = bar.topLeft() + QPoint(kBarWidth / 2, 2);
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, press);
    // Goes pixel by pixel, as a hand would, and not in one jump.
    for (int dx = 1; dx <= 4; ++dx) {
        QMouseEvent m(QEvent::MouseMove, press + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &m);
    }
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, press + QPoint(4, 0));
    const int dragged = read(elem::kInputToMix, level(0), 0);
    // The level has to move, but by less than 1 dB.
    EXPECT_GT(dragged, minus5dB);
    EXPECT_LT(dragged, minus4dB);
}

// A click left of the bar switches the send on or off, leaves its level alone and can be undone in
// one step.
TEST_F(SendColumnTest, OnOffAreaTogglesWithOneUndoRecord) {
    CCompositeAux* c = column();
    set(elem::kInputToMix, onOff(1), 0, 0);
    set(elem::kInputToMix, level(1), 0, 300);
    QCoreApplication::sendPostedEvents();
    const QRect bar = c->send(1)->rect();
    const int undo = undoDepth();
    // The bar starts at x = 10, so 5 pixels to its left is inside the on/off area.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(bar.left() - 5, bar.top() + 1));
    EXPECT_EQ(read(elem::kInputToMix, onOff(1), 0), 1);
    EXPECT_EQ(read(elem::kInputToMix, level(1), 0), 300);
    EXPECT_EQ(undoDepth(), undo + 1);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(read(elem::kInputToMix, onOff(1), 0), 0);
    // Pressed there and released outside the row: nothing.
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(bar.left() - 5, bar.top() + 1));
    // Rows are 9 pixels apart, so 30 further down is well outside the row that was pressed.
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(bar.left() - 5, bar.top() + 30));
    EXPECT_EQ(read(elem::kInputToMix, onOff(1), 0), 0);
}

TEST_F(SendColumnTest, ControlClickOnABarResetsThatSendWithUndo) {
    CCompositeAux* c = column();
    set(elem::kInputToMix, level(3), 0, 777);
    QCoreApplication::sendPostedEvents();
    const int undo = undoDepth();
    const QRect bar = c->send(3)->rect();
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, bar.topLeft() + QPoint(20, 1));
    // The default comes from the interface, and 777 was set before so that the reset has something
    // to change.
    EXPECT_EQ(read(elem::kInputToMix, level(3), 0),
              api->MAPI_getIndParamDefault(elem::kInputToMix, level(3), 0, false, nullptr));
    EXPECT_EQ(undoDepth(), undo + 1);
    api->MAPI_performUndoRedo(true);
    EXPECT_EQ(read(elem::kInputToMix, level(3), 0), 777);
    // A Control-click on the on/off area is no reset.
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, QPoint(bar.left() - 5, bar.top() + 1));
    EXPECT_EQ(read(elem::kInputToMix, level(3), 0), 777);
}

// A fixed send displays a constant level and ignores the mouse, while its parameter in memory
// keeps its own value.
TEST_F(SendColumnTest, FixedSendShowsItsLevelAndIgnoresDrags) {
    CCompositeAux* c = column();
    set(elem::kInputToMix, level(2), 0, 500);
    QCoreApplication::sendPostedEvents();
    c->setFixed(true, 2);
    EXPECT_EQ(c->send(2)->value(), CAuxChild::kFixedLevel);
    const QRect bar = c->send(2)->rect();
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, bar.topLeft() + QPoint(5, 1));
    EXPECT_EQ(read(elem::kInputToMix, level(2), 0), 500);
    EXPECT_EQ(c->send(2)->value(), CAuxChild::kFixedLevel);
    // The last two arguments are the first send and how many follow from it. Once released, the
    // send shows the 500 from memory again.
    c->setFixed(false, 2, 1);
    EXPECT_EQ(c->send(2)->value(), 500);
    c->setFixed(true, 2, 0); // no count: nothing
    EXPECT_EQ(c->send(2)->value(), 500);
}

TEST_F(SendColumnTest, BurstOfChangesRepaintsOnce) {
    CCompositeAux* c = column();
    const int start = c->forcedUpdates();
    // The 100 changes go round all 16 sends, so the single repaint below covers different sends as
    // well as repeated changes to one.
    for (int i = 0; i < 100; ++i)
        set(elem::kInputToMix, level(i % 16), 0, 200 + i);
    QCoreApplication::sendPostedEvents();
    const QList<QTimer*> timers = c->findChildren<QTimer*>(QStringLiteral("repaint"));
    // One timer serves the whole column, which is what joins the burst into one repaint.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), CCompositeAux::kRepaintDelayMs);
    fire(timers[0]);
    EXPECT_EQ(c->forcedUpdates(), start + 1);
    // Layout requests coalesce the same way, over 250 ms.
    c->setSeparation(10);
    c->setMargin(12);
    c->setMargin(-1); // ignored
    const QList<QTimer*> layouts = c->findChildren<QTimer*>(QStringLiteral("layout"));
    // The separation and the margin were both changed, yet they share one pending layout.
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts[0]->interval(), CCompositeAux::kLayoutDelayMs);
    fire(layouts[0]);
    // The margin of 12 gives the left edge. The top is the first bar's 18 plus the new separation
    // of 10.
    EXPECT_EQ(c->send(1)->rect().topLeft(), QPoint(12, 28));
}

// Covers a column that has no channel and one that has no bar image, where there is no range or no
// width to work with.
TEST_F(SendColumnTest, UnboundSendsDrawNothingAndZeroWidthBarsChangeNothing) {
    CCompositeAux* c = column(false);
    // An unbound send has no on/off or pre/post state, which -1 stands for.
    EXPECT_EQ(c->send(0)->selectorState(), -1);
    c->send(0)->process(nullptr, 0, 0);
    EXPECT_EQ(c->barLength(*c->send(0)), 0);
    EXPECT_EQ(c->valueFromX(*c->send(0), 40), 0);
    c->setThumbImage(QPixmap());
    // Without an image the bar is 0 pixels wide, so a position cannot be turned into a level and
    // the present value is returned.
    EXPECT_EQ(c->valueFromX(*c->send(0), 40), c->send(0)->value());
    // Without any bound send the column hides itself.
    c->applyConnection(0);
    EXPECT_FALSE(c->isVisibleTo(window.get()));
}

// Needs no window or memory, so it uses a plain test without the fixture.
TEST(AuxColumnLayoutTest, ListsAndHeights) {
    // Entries that are empty or not numbers become 0 and are not dropped, so later entries keep
    // their positions.
    EXPECT_EQ(AuxColumnLayout::parseList(QStringLiteral("4;x;;7")), (QList<int>{4, 0, 0, 7}));
    EXPECT_TRUE(AuxColumnLayout::parseList(QString()).isEmpty());
    // With no layer on show the header goes too, and the height is 0.
    EXPECT_EQ(AuxColumnLayout::height(14, {40, 40, 40, 41}, 0), 0);
    // Bit 3 keeps the fourth layer alone: 14 + 41 = 55.
    EXPECT_EQ(AuxColumnLayout::height(14, {40, 40, 40, 41}, 0x08), 55);
    // Sends of layers past the eighth are always folded.
    EXPECT_FALSE(AuxColumnLayout::sendShown(0xFF, 32));
    // With four sends to a layer, send 31 is in layer 7, the last bit of 0xFF, while send 32 would
    // need bit 8.
    EXPECT_TRUE(AuxColumnLayout::sendShown(0xFF, 31));
}

} // namespace
