#include "CFader.h"
#include "Screenshot.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

using namespace widgettest;

namespace {

// A slider without a binding: pages on clicks beside its handle.
class PlainSlider : public CSlider {
public:
    explicit PlainSlider(QWidget* parent) : CSlider(0, 100, 10, 50, Qt::Vertical, parent) {}
    int applyFlipedTransformation(int value, int, int) const override { return value; }
    int tableId() const override { return 0; }
    QRect sliderRect() const override { return QRect(0, handlePosition(), width(), 10); }
    int getSlideLength() const override { return 10; }
};

class FaderTest : public WidgetTest {
protected:
    CFader* fader(const QString& address = QString()) {
        auto* f = new CFader(window.get());
        QPixmap thumb(20, 20);
        thumb.fill(Qt::white);
        f->setThumbImage(thumb);
        f->setFlipValues(true);
        f->setTableId(3);
        f->resize(20, 220);
        if (!address.isEmpty())
            f->setNamedAddress(address);
        window->show();
        return f;
    }
    void wheel(QWidget* w, int delta) {
        QWheelEvent event(QPointF(5, 100), QPointF(w->mapToGlobal(QPoint(5, 100))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &event);
    }
};

TEST_F(FaderTest, WheelMovesTenPerNotchAndKeepsFractionsWhole) {
    struct Case {
        int delta, moved;
    };
    for (const Case& c : {Case{120, 10}, Case{40, 3}, Case{11, 0}, Case{-120, -10}}) {
        auto* f = fader();
        f->setValue(500);
        wheel(f, c.delta);
        EXPECT_EQ(f->value(), 500 + c.moved) << c.delta;
        delete f;
    }
}

TEST_F(FaderTest, FlippedFaderHasItsMaximumAtTheTopAndEmptyRangeAtTheBottom) {
    auto* f = fader();
    f->setValue(1023);
    EXPECT_EQ(f->handlePosition(), 0);
    f->setValue(0);
    EXPECT_EQ(f->handlePosition(), f->available());
    f->setRange(4, 4);
    EXPECT_EQ(f->positionFromValue(4), f->available());
    // A non-fader element maps linearly, mirrored around 0.
    f->setRange(-180, 180);
    EXPECT_EQ(f->positionFromValue(180), 0);
    EXPECT_EQ(f->positionFromValue(-180), f->available());
    EXPECT_EQ(f->positionFromValue(0), f->available() / 2);
}

TEST_F(FaderTest, ClickBesideTheThumbDoesNotMoveAFaderButPagesASlider) {
    auto* f = fader();
    f->setValue(500);
    QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_EQ(f->value(), 500);
    // A right press does nothing.
    QTest::mousePress(f, Qt::RightButton, Qt::NoModifier, QPoint(5, f->handlePosition() + 5));
    EXPECT_EQ(f->state(), CSlider::Idle);

    auto* slider = new PlainSlider(window.get());
    slider->resize(20, 210);
    window->show();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(5, 205));
    EXPECT_EQ(slider->value(), 60);
    QTimer* repeat = slider->repeatTimer();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->interval(), 300);
    EXPECT_TRUE(repeat->isSingleShot());
    fire(repeat);
    EXPECT_EQ(repeat->interval(), 100);
    EXPECT_FALSE(repeat->isSingleShot());
    fire(repeat);
    EXPECT_EQ(slider->value(), 70);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(5, 205));
    EXPECT_FALSE(repeat->isActive());
}

TEST_F(FaderTest, DragWritesEveryIntermediateValueAndTextFollows) {
    auto* f = fader(QStringLiteral("FEkInputFader/kFader"));
    api->MAPI_assignServer(window.get(), 0);
    QSignalSpy texts(f, &CFader::textualValueChange);
    QSignalSpy begins(f, &CSlider::alternativeDisplayBegin), ends(f, &CSlider::alternativeDisplayEnd);
    api->clearWrites();
    const int start = f->handlePosition() + 5;
    QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, QPoint(5, start));
    for (int y = start - 1; y >= start - 40; --y) {
        QMouseEvent move(QEvent::MouseMove, QPoint(5, y), f->mapToGlobal(QPoint(5, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &move);
    }
    QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(5, start - 40));
    const auto writes = api->writes();
    ASSERT_GE(writes.size(), 20u);
    for (const Write& w : writes) {
        EXPECT_EQ(w.flags, 2047u);
        EXPECT_EQ(w.post, 1);
    }
    EXPECT_EQ(writes.back().value, read(elem::kInputFader, 0, 0));
    EXPECT_EQ(f->value(), read(elem::kInputFader, 0, 0));
    EXPECT_GE(texts.count(), int(writes.size()));
    EXPECT_EQ(begins.count(), 1);
    EXPECT_EQ(ends.count(), 1);
}

// The fader law maps many values to one pixel: a press and release on the handle, a move event
// that stays on the pressed pixel, or a middle click beside the handle must not take the value
// the pixel stands for.
TEST_F(FaderTest, APressWithoutAMoveChangesAndWritesNothing) {
    auto* f = fader(QStringLiteral("FEkInputFader/kFader"));
    api->MAPI_assignServer(window.get(), 0);
    const int minus12dB = api->MAPI_getIndFloatParam(3, -12.0f, 0);
    ASSERT_GT(minus12dB, 0);
    for (int start : {minus12dB, minus12dB + 1, 641, 1023, 0}) {
        set(elem::kInputFader, 0, 0, start);
        ASSERT_EQ(f->value(), start);
        api->clearWrites();
        const QRect handle = f->sliderRect();
        const QPoint onHandle = handle.topLeft() + QPoint(handle.width() / 2, handle.height() / 3);
        QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, onHandle);
        QMouseEvent still(QEvent::MouseMove, onHandle, f->mapToGlobal(onHandle), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(f, &still);
        QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, onHandle);
        const QPoint beside(5, handle.top() > f->height() / 2 ? 2 : f->height() - 2);
        QTest::mousePress(f, Qt::MiddleButton, Qt::NoModifier, beside);
        QTest::mouseRelease(f, Qt::MiddleButton, Qt::NoModifier, beside);
        EXPECT_EQ(f->value(), start) << start;
        EXPECT_EQ(read(elem::kInputFader, 0, 0), start) << start;
        EXPECT_TRUE(api->writes().empty()) << start;
        // The middle button's drag still brings the handle to the pointer, at the first move.
        QTest::mousePress(f, Qt::MiddleButton, Qt::NoModifier, beside);
        const QPoint next = beside + QPoint(0, beside.y() < 10 ? 1 : -1);
        QMouseEvent move(QEvent::MouseMove, next, f->mapToGlobal(next), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(f, &move);
        QTest::mouseRelease(f, Qt::MiddleButton, Qt::NoModifier, next);
        EXPECT_NE(f->value(), start) << start;
        EXPECT_EQ(read(elem::kInputFader, 0, 0), f->value()) << start;
    }
}

// The handle's pixel is coarser than the value: wherever the value rests between two pixels, a
// sideways slip writes nothing, a one-pixel move moves it by at most a pixel's worth the way the
// pointer went, and a move back to where the press was gives the value back; on a fader with the
// console's law and on a linear one (a graphic equaliser's band, stored in half decibels, which
// must not add up).
TEST_F(FaderTest, AFaderMovesByThePointersMovementFromThePress) {
    struct Move {
        const char* what;
        std::vector<QPoint> path; // moves from the press, the last one where the release is
        int way;                  // the way the value may go: 1 up, -1 down, 0 not at all
    };
    const Move moves[] = {{"a sideways slip", {{1, 0}}, 0},
                          {"a sideways slip and back", {{1, 0}, {-1, 0}, {0, 0}}, 0},
                          {"a pixel up", {{0, -1}}, 1},
                          {"a pixel down and sideways", {{0, 1}, {3, 1}}, -1},
                          {"up 100 px and back", {{0, -50}, {0, -100}, {0, -30}, {0, 0}}, 0},
                          {"down 100 px and back", {{0, 100}, {2, 0}}, 0}};
    for (const char* address : {"FEkInputFader/kFader", "FEkGEQ/kGEQGainL1"}) {
        window = std::make_unique<QWidget>();
        auto* f = fader(QString::fromLatin1(address));
        api->MAPI_assignServer(window.get(), 0);
        ASSERT_TRUE(f->memAPIReady()) << address;
        const int space = f->available();
        for (int at : {space / 5, space / 2, space * 4 / 5}) {
            // A value between the values of two pixels, where there is one.
            const int between = (f->valueFromPosition(at) + f->valueFromPosition(at + 1)) / 2;
            int pixel = 1; // a pixel's worth about there
            for (int p = std::max(0, at - 2); p < std::min(space, at + 3); ++p)
                pixel = std::max(pixel, std::abs(f->valueFromPosition(p) - f->valueFromPosition(p + 1)));
            for (const Move& m : moves) {
                set(f->element, f->param, f->channel, between);
                ASSERT_EQ(f->value(), read(f->element, f->param, f->channel)) << address;
                const int start = f->value(); // as the parameter stores it
                // The parameter may store coarser steps than a pixel's worth (half decibels).
                set(f->element, f->param, f->channel, start + m.way);
                const int smallest = std::abs(read(f->element, f->param, f->channel) - start);
                set(f->element, f->param, f->channel, start);
                api->clearWrites();
                const QPoint press = f->sliderRect().center();
                QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, press);
                for (const QPoint& d : m.path) {
                    QMouseEvent move(QEvent::MouseMove, press + d, f->mapToGlobal(press + d), Qt::NoButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(f, &move);
                }
                QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, press + m.path.back());
                const int now = read(f->element, f->param, f->channel);
                const QString where = QStringLiteral("%1 at %2 from %3: %4 -> %5")
                                          .arg(QLatin1String(address))
                                          .arg(at)
                                          .arg(start)
                                          .arg(QLatin1String(m.what))
                                          .arg(now);
                if (m.way == 0) {
                    EXPECT_EQ(now, start) << qPrintable(where);
                    if (std::all_of(m.path.begin(), m.path.end(), [](QPoint d) { return d.y() == 0; })) {
                        EXPECT_TRUE(api->writes().empty()) << qPrintable(where);
                    }
                } else {
                    EXPECT_GE((now - start) * m.way, 0) << qPrintable(where);
                    EXPECT_LE(std::abs(now - start), std::max(pixel, smallest)) << qPrintable(where);
                }
            }
        }
    }
}

// Page Up and Page Down step the way Up and Down do; Home goes to the maximum (the top of a
// flipped fader) and End to the minimum, the other way round with horDir.
TEST_F(FaderTest, KeysStepTheWayTheirNamesSay) {
    auto* f = fader();
    struct Case {
        Qt::Key key;
        bool horDir;
        int expected;
    };
    for (const Case& c :
         {Case{Qt::Key_Up, false, 501}, Case{Qt::Key_Down, false, 499}, Case{Qt::Key_PageUp, false, 510},
          Case{Qt::Key_PageDown, false, 490}, Case{Qt::Key_Home, false, 1023}, Case{Qt::Key_End, false, 0},
          Case{Qt::Key_PageUp, true, 510}, Case{Qt::Key_Home, true, 0}, Case{Qt::Key_End, true, 1023}}) {
        f->setHorDir(c.horDir);
        f->setValue(500);
        QTest::keyClick(f, c.key);
        EXPECT_EQ(f->value(), c.expected) << c.key << " horDir " << c.horDir;
    }
}

TEST_F(FaderTest, TextArrivesFiftyMillisecondsLaterWhileSignalsAreBlocked) {
    auto* f = fader(QStringLiteral("FEkInputFader/kFader"));
    set(elem::kInputFader, 0, 0, 640);
    QSignalSpy texts(f, &CFader::textualValueChange);
    api->MAPI_assignServer(window.get(), 0);
    EXPECT_EQ(f->value(), 640);
    EXPECT_TRUE(api->writes().empty());
    // A change while the window holds the fader's signals (as binding does).
    f->blockSignals(true);
    set(elem::kInputFader, 0, 0, 700);
    f->blockSignals(false);
    EXPECT_EQ(f->value(), 700);
    auto* timer = f->findChild<QTimer*>(QStringLiteral("textDelay"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), CFader::kTextDelayMs);
    const int before = texts.count();
    fire(timer);
    EXPECT_EQ(texts.count(), before + 1);
}

TEST_F(FaderTest, NumericEntryAndDisabledThumb) {
    auto* f = fader(QStringLiteral("FEkInputFader/kFader"));
    api->MAPI_assignServer(window.get(), 0);
    const int index = api->MAPI_getIndFloatParam(3, -10.0f, 0);
    ASSERT_GE(index, 0);
    f->acceptNum(-10.0);
    EXPECT_EQ(read(elem::kInputFader, 0, 0), index);
    EXPECT_EQ(api->undoStores().undoCount(), 1);
    f->setnSubImages(2);
    EXPECT_EQ(f->thumbFrame(), 0);
    f->setEnabled(false);
    EXPECT_EQ(f->thumbFrame(), 1);
    f->setnSubImages(0);
    QImage target(20, 220, QImage::Format_ARGB32);
    f->render(&target); // a frameless thumb draws nothing and does not crash
}

// Forms name the tick-mark setting; the marks make a style-drawn slider thicker and leave the
// picture of an image fader as it is.
TEST_F(FaderTest, TickmarksAreSetByNameAndWidenTheSizeHint) {
    auto* f = fader();
    struct Named {
        const char* name;
        CSlider::TickSetting setting;
    };
    for (const Named& n :
         {Named{"Below", CSlider::Below}, Named{"Right", CSlider::Right}, Named{"Above", CSlider::Above},
          Named{"Left", CSlider::Left}, Named{"Both", CSlider::Both}, Named{"NoMarks", CSlider::NoMarks}}) {
        EXPECT_TRUE(f->setProperty("tickmarks", QString::fromLatin1(n.name))) << n.name;
        EXPECT_EQ(f->tickmarks(), n.setting) << n.name;
        EXPECT_EQ(f->property("tickmarks").value<CSlider::TickSetting>(), n.setting) << n.name;
    }
    f->setProperty("tickmarks", "Both");
    EXPECT_FALSE(f->setProperty("tickmarks", "Sideways"));
    EXPECT_EQ(f->tickmarks(), CSlider::Both) << "an unknown name changes nothing";
    EXPECT_TRUE(f->setProperty("tickmarks", 2));
    EXPECT_EQ(f->tickmarks(), CSlider::Below);
    EXPECT_EQ(f->sizeHint(), QSize(20, 80)) << "an image fader's size comes from its thumb";

    struct Thickness {
        CSlider::TickSetting setting;
        int extra;
    };
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        PlainSlider slider(window.get());
        slider.setOrientation(orientation);
        const QSize bare = slider.sizeHint();
        for (const Thickness& t : {Thickness{CSlider::Above, 5}, Thickness{CSlider::Below, 5},
                                   Thickness{CSlider::Both, 10}, Thickness{CSlider::NoMarks, 0}}) {
            slider.setTickmarks(t.setting);
            const QSize hint = slider.sizeHint();
            if (orientation == Qt::Vertical) {
                EXPECT_EQ(hint.width() - bare.width(), t.extra) << t.setting;
                EXPECT_EQ(hint.height(), bare.height());
            } else {
                EXPECT_EQ(hint.height() - bare.height(), t.extra) << t.setting;
                EXPECT_EQ(hint.width(), bare.width());
            }
        }
    }

    f->setValue(300);
    f->setTickmarks(CSlider::NoMarks);
    const QImage plain = f->grab().toImage();
    f->setTickmarks(CSlider::Both);
    f->setTickInterval(100);
    EXPECT_EQ(f->grab().toImage(), plain);
    QPixmap track(20, 220);
    track.fill(QColor(40, 40, 44));
    f->setPixmap(track);
    K9Screenshot::save(f, QStringLiteral("fader_tickmarks_both"), 2);
}

} // namespace
