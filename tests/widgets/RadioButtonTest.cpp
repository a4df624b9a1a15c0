/*
 * Checks radio buttons that share one parameter in memory, the tracking time that follows a press,
 * and the image drawn in each state. radio() makes a button that stands for one value, with a red
 * picture for on and a blue one for off, so shown() can tell the state from a single pixel. After
 * bind() the checked state follows memory and a click writes the button's value. Timers are fired
 * by hand instead of waited for.
 */
#include "CRadioButton.h"
#include "PixmapUtilities.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QTest>

using namespace widgettest;

namespace {

const QString kSurroundAddress = QStringLiteral("00kSceneSurroundMode/kSurroundMode");

// One colour throughout means that any pixel identifies the picture. The default of 10 by 8 is
// also the size of one frame in strip3().
QPixmap flat(QColor colour, int w = 10, int h = 8) {
    QPixmap image(w, h);
    image.fill(colour);
    return image;
}

// Frame 0 red (on), 1 blue (off), 2 yellow (tracking).
QPixmap strip3() {
    QPixmap image(10, 24);
    QPainter p(&image);
    p.fillRect(0, 0, 10, 8, Qt::red);
    p.fillRect(0, 8, 10, 8, Qt::blue);
    p.fillRect(0, 16, 10, 8, Qt::yellow);
    return image;
}

class RadioButtonTest : public WidgetTest {
protected:
    // The buttons stand 12 pixels apart by value, so pictures 10 wide do not overlap. They share
    // the window as parent, which makes Qt treat them as one group while auto-exclusion is on.
    CRadioButton* radio(int onValue, const QString& address = kSurroundAddress) {
        auto* r = new CRadioButton(window.get());
        r->setOnValue(onValue);
        r->setOffState(flat(Qt::blue));
        r->setOnState(flat(Qt::red));
        r->move(onValue * 12, 0);
        if (!address.isEmpty())
            r->setNamedAddress(address);
        return r;
    }
    void bind() { showAndBind(0); }
    // Reads the middle of a 10 by 8 picture.
    static QRgb shown(QWidget* w) { return w->grab().toImage().pixel(5, 4); }
};

TEST_F(RadioButtonTest, ButtonsOfOneParameterSelectItsValue) {
    auto* first = radio(0);
    auto* second = radio(1);
    set(elem::kSceneSurroundMode, 0, 0, 0);
    bind();
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(api->writes().empty());
    EXPECT_EQ(api->writes().back().value, 1);
    EXPECT_EQ(api->writes().back().flags, api->MAPI_dirtyAllFlags(nullptr));
    EXPECT_EQ(read(elem::kSceneSurroundMode, 0, 0), 1);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    // A value no button stands for leaves all off; a refresh never writes.
    api->clearWrites();
    set(elem::kSceneSurroundMode, 0, 0, 3);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(api->writes().empty());
    // A button whose value memory still holds cannot be switched off.
    set(elem::kSceneSurroundMode, 0, 0, 0);
    QCoreApplication::sendPostedEvents();
    // With auto-exclusion on, Qt itself refuses to uncheck the checked button, and the check below
    // would pass without memory having any part in it.
    first->setAutoExclusive(false);
    first->setChecked(false);
    EXPECT_TRUE(first->isChecked());
    // The default (0) is written through the toggle it causes.
    set(elem::kSceneSurroundMode, 0, 0, 1);
    QCoreApplication::sendPostedEvents();
    first->process(nullptr, 1, 0);
    EXPECT_EQ(read(elem::kSceneSurroundMode, 0, 0), 0);
}

TEST_F(RadioButtonTest, PressesDuringTheTrackingTimeAreIgnored) {
    auto* r = radio(2);
    r->setTrackingState(flat(Qt::yellow));
    bind();
    QTest::mousePress(r, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(r->tracking());
    EXPECT_EQ(shown(r), QColor(Qt::yellow).rgb());
    QTest::mouseRelease(r, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(r->isChecked());
    ASSERT_NE(r->delayTimer(), nullptr);
    EXPECT_EQ(r->delayTimer()->interval(), CRadioButton::kDefaultClickDelayMs);
    // With a tracking image it is this timer that ends the tracking, not the release.
    EXPECT_TRUE(r->delayTimer()->isActive());
    // A press 50 ms later: the timer still runs, the press is swallowed.
    api->clearWrites();
    // Takes Qt's own exclusion out of play, which would keep the checked button on whatever the
    // press did.
    r->setAutoExclusive(false);
    QTest::mousePress(r, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(r, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(r->isChecked());
    // Once it has run out the next press is taken (and the button stays on: memory holds 2).
    fire(r->delayTimer());
    EXPECT_FALSE(r->tracking());
    EXPECT_EQ(shown(r), QColor(Qt::red).rgb());
    QTest::mousePress(r, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Tracking is what proves that the press was taken; the checked state cannot, as it stays on
    // either way.
    EXPECT_TRUE(r->tracking());
    // Without a tracking image tracking ends with the release.
    auto* plain = radio(3);
    QTest::mouseClick(plain, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_FALSE(plain->tracking());
    EXPECT_EQ(plain->delayTimer(), nullptr);
}

TEST_F(RadioButtonTest, StripOfThreeFramesOrSeparateImages) {
    struct Case {
        int frames;
        bool enabled, checked;
        QRgb colour;
    };
    // The expected greys come from the same transformation, so the test does not depend on its
    // formula, only on its being applied to the right frame.
    const QRgb greyBlue = NS_Utilities::applyGreyTransformation(flat(Qt::blue)).pixel(0, 0);
    const QRgb greyRed = NS_Utilities::applyGreyTransformation(flat(Qt::red)).pixel(0, 0);
    for (const Case& c :
         {Case{3, true, true, QColor(Qt::red).rgb()}, Case{3, true, false, QColor(Qt::blue).rgb()},
          Case{3, false, false, greyBlue}, Case{3, false, true, greyRed},
          // Two frames: the separate images (green here) are drawn, ungreyed.
          Case{2, true, true, QColor(Qt::green).rgb()}, Case{2, false, true, QColor(Qt::green).rgb()}}) {
        // A new button for each case, without parent or address, so neither an earlier case nor
        // memory can influence the picture.
        CRadioButton r;
        // The separate images are set in every case and share no colour with the strip, so the
        // pixel tells which source was drawn.
        r.setOffState(flat(Qt::darkGreen));
        r.setOnState(flat(Qt::green));
        r.setCombinedImage(strip3());
        r.setnSubImages(c.frames);
        r.setAutoExclusive(false);
        r.setChecked(c.checked);
        r.setEnabled(c.enabled);
        EXPECT_EQ(shown(&r), c.colour) << c.frames << c.enabled << c.checked;
    }
    CRadioButton r;
    EXPECT_TRUE(r.objectName().isEmpty());
    EXPECT_EQ(r.numDefaultKind(), 0);
    // Without a focus policy a click does not take the keyboard focus from another widget.
    EXPECT_EQ(r.focusPolicy(), Qt::NoFocus);
}

} // namespace
