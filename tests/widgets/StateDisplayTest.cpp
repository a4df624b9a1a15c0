/*
 * Tests two display widgets that show parameter values as parts of a strip image: one picks a
 * frame for a value, the other lights bands for bits. A test names an address, sets the parameter,
 * and then calls bind(), which shows the window and ties the widgets to a channel. Later parameter
 * changes arrive as posted events, so they are delivered with sendPostedEvents before the value is
 * read again. The record of writes shows whether a display has changed a parameter itself.
 */
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace widgettest;

namespace {

// Not 0, so a widget that ignored the channel it is bound to would read a different parameter.
constexpr int kDisplayChannel = 3;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counting starts here, so paints still pending from showing the window must be processed
    // before a counter is made.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
    int paints = 0;
};

// A strip of equal bands stacked downwards in one colour; eight bands of 4 rows give 16 by 32.
QPixmap bands(int count, QColor colour, int width = 16, int band = 4) {
    QPixmap image(width, band * count);
    image.fill(colour);
    return image;
}

class StateDisplayTest : public WidgetTest {
protected:
    void bind() { showAndBind(kDisplayChannel); }
};

TEST_F(StateDisplayTest, FrameOfAValue) {
    StateDisplayWidget lamp;
    lamp.setnSubImages(4);
    struct Case {
        bool boolean;
        int value, frame;
    };
    // Without boolean logic the value is the frame, held within 0 to 3: -5 gives 0 and 9 gives 3.
    // With it, frame 1 stands for equality with the compare value 2, and other values give frame
    // 0.
    for (const Case& c : {Case{false, -5, 0}, Case{false, 9, 3}, Case{false, 2, 2},
                          Case{false, StateDisplayWidget::kUnsetValue, 0}, Case{true, 2, 1}, Case{true, 3, 0},
                          Case{true, 0, 0}}) {
        lamp.setBooleanLogic(c.boolean);
        lamp.setCmpValue(2);
        EXPECT_EQ(lamp.pixmapId(c.value), c.frame) << c.boolean << " " << c.value;
    }
    // With no frames the answer is still 0, not an index of -1.
    lamp.setnSubImages(0);
    EXPECT_EQ(lamp.pixmapId(5), 0);
}

TEST_F(StateDisplayTest, IndicatorFollowsRefreshesOnlyAndNeverWritesByItself) {
    auto* lamp = new StateDisplayWidget(window.get(), "lamp");
    // The name given to the constructor does not become the object name.
    EXPECT_TRUE(lamp->objectName().isEmpty());
    EXPECT_FALSE(lamp->isUndoEnable());
    EXPECT_EQ(lamp->numDefaultKind(), 0);
    QPixmap strip(40, 90);
    strip.fill(Qt::red);
    lamp->setCombinedImage(strip);
    lamp->setnSubImages(3);
    lamp->polish();
    // One of three frames stacked in the 90 rows, so 30 high.
    EXPECT_EQ(lamp->size(), QSize(40, 30));
    lamp->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
    set(elem::kInputOn, 0, kDisplayChannel, 1);
    bind();
    EXPECT_EQ(lamp->value(), 1);
    // Default, paste, copy and alternative default change neither the parameter nor the picture.
    for (int operation : {1, 2, 3, 4})
        lamp->process(nullptr, operation, 0);
    EXPECT_EQ(lamp->value(), 1);
    EXPECT_EQ(read(elem::kInputOn, 0, kDisplayChannel), 1);
    EXPECT_TRUE(api->writes().empty());
    // A write from outside shows once its refresh arrives.
    lamp->setValueFromData(0);
    ASSERT_EQ(api->writes().size(), 1u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(lamp->value(), 0);
    // Shown from outside without a binding.
    StateDisplayWidget loose;
    loose.setValue(7);
    EXPECT_EQ(loose.value(), 7);
    // With no address there is nothing to write to, so the count stays at the one write made by
    // the bound lamp.
    loose.setValueFromData(3);
    EXPECT_EQ(api->writes().size(), 1u);
}

TEST_F(StateDisplayTest, ALeftClickReleasedAnywhereReportsTheChannel) {
    auto* lamp = new StateDisplayWidget(window.get());
    lamp->resize(20, 20);
    lamp->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
    bind();
    QSignalSpy clicks(lamp, &StateDisplayWidget::clicked);
    QTest::mousePress(lamp, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The point lies outside the 20 by 20 lamp, yet the click counts, since it was the press that
    // began on it.
    QTest::mouseRelease(lamp, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70)); // moved off the widget
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), kDisplayChannel);
    QTest::mouseClick(lamp, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(lamp, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // no press before it
    // Neither the right button nor a release without its press has added a click.
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(StateDisplayTest, BitDisplayLightsTheBandsOfTheParametersThatAreSet) {
    auto* bits = new StateDisplayBit(window.get());
    bits->setnSubImages(8);
    bits->setMultiMode(true);
    bits->setCombinedOnImage(bands(8, Qt::green));
    bits->setCombinedOffImage(bands(8, Qt::darkGray));
    EXPECT_EQ(bits->size(), QSize(16, 32));
    bits->setNamedAddress(QStringLiteral("FEkInputDCA/kDCAAssign1"));
    set(elem::kInputDCA, 1, kDisplayChannel, 1);
    set(elem::kInputDCA, 6, kDisplayChannel, 1);
    bind();
    // In multi mode band i has its own parameter and gives bit i, so indexes 1 and 6 make 2 + 64 =
    // 66.
    EXPECT_EQ(bits->value(), (1 << 1) | (1 << 6));
    const QImage shown = bits->grab().toImage();
    for (int band = 0; band < 8; ++band) {
        const QColor expected = (band == 1 || band == 6) ? QColor(Qt::green) : QColor(Qt::darkGray);
        // Samples the third row of each 4-row band; for band 6 that is row 26.
        EXPECT_EQ(shown.pixel(8, band * 4 + 2), expected.rgb()) << band;
    }
    // Every band's parameter is observed.
    set(elem::kInputDCA, 7, kDisplayChannel, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bits->value(), (1 << 1) | (1 << 6) | (1 << 7));
    // Control-click resets nothing on a display.
    QTest::mouseClick(bits, Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(bits->numDefaultKind(), 0);
    EXPECT_FALSE(bits->isUndoEnable());
}

TEST_F(StateDisplayTest, BitDisplayInSingleModeRepaintsOnlyOnAChange) {
    auto* bits = new StateDisplayBit(window.get());
    bits->setnSubImages(2);
    bits->setCombinedOnImage(bands(2, Qt::green));
    bits->setCombinedOffImage(bands(2, Qt::darkGray));
    // This parameter is read from channel 0, not from the channel that bind() passes.
    bits->setNamedAddress(QStringLiteral("00kSceneSurroundMode/kSurroundMode"));
    set(elem::kSceneSurroundMode, 0, 0, 2);
    bind();
    // Lets the paints caused by showing the window finish before counting begins.
    QCoreApplication::processEvents();
    EXPECT_EQ(bits->value(), 2);
    PaintCounter counter(bits);
    bits->process(nullptr, 0, 0);
    // The value is already 2, so neither this nor the process call may cause a paint.
    bits->setValue(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    set(elem::kSceneSurroundMode, 0, 0, 3);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bits->value(), 3);
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(StateDisplayTest, BitDisplayPaintsNothingWithoutMatchingImages) {
    struct Case {
        int bands;
        QSize off;
    };
    // The first case has no bands; in the second the off strip is 28 rows high against 32 for the
    // on strip.
    for (const Case& c : {Case{0, QSize(16, 32)}, Case{8, QSize(16, 28)}}) {
        StateDisplayBit bits;
        bits.setCombinedOnImage(bands(8, Qt::green));
        bits.setCombinedOffImage(QPixmap(c.off));
        bits.setnSubImages(c.bands);
        bits.setValue(0xFF);
        QImage target(16, 32, QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        // Empty flags leave out the window background, so an opaque pixel could only come from the
        // widget's own painting.
        bits.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(qAlpha(target.pixel(8, 2)), 0) << c.bands;
    }
    StateDisplayBit cut;
    cut.setnSubImages(300);
    // The count is kept in one byte: 300 becomes 44.
    EXPECT_EQ(cut.nSubImages(), 300 & 0xFF);
}

} // namespace
