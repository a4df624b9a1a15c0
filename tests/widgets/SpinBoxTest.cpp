// The spin box: clamping, accelerating repeats, its converter; and the library button.
#include "CLabelDisplay.h"
#include "CSpinBox.h"
#include "CSpinBoxButton.h"
#include "CSpinBoxValueConverter.h"
#include "FakeEditorServices.h"
#include "KGuidConversion.h"
#include "WidgetTestSupport.h"
#include "libHelper.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace widgettest;

namespace {

// The label takes the left 60 pixels and the two buttons stand one above the other from x 62, so a
// press at (5, 5) in a button's own coordinates falls inside its 16 by 10 area.
class SpinBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the box is created inside window on the next
        // line.
        WidgetTest::SetUp();
        spin = new CSpinBox(window.get());
        spin->setGeometry(0, 0, 80, 22);
        spin->setLabelGeometry(QRect(0, 0, 60, 22));
        spin->setUpButtonGeometry(QRect(62, 0, 16, 10));
        spin->setDownButtonGeometry(QRect(62, 12, 16, 10));
        spin->setUpButtonCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_spin_btn_up.png")));
        spin->setDownButtonCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_spin_btn_down.png")));
        window->show();
    }
    CSpinBox* spin = nullptr;
};

// A press and then one click per repeat, as the auto-repeat of a held button delivers them.
TEST_F(SpinBoxTest, HoldingStepsByOneTenHundredThenThousand) {
    // The thirty steps add up to 10 * 1 + 9 * 10 + 9 * 100 + 2 * 1000 = 3000. The maximum must
    // leave that much room, or clamping would shorten a step and spoil the differences recorded
    // below.
    spin->setMaxValue(100000);
    QTest::mousePress(spin->upButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    std::vector<int> steps;
    for (int i = 0; i < 30; ++i) {
        // Each repeat is measured against the value just before it, so neither the starting value
        // nor anything the press itself did enters the steps.
        const int before = spin->value();
        emit spin->upButton()->clicked();
        steps.push_back(spin->value() - before);
    }
    QTest::mouseRelease(spin->upButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(steps[size_t(i)], i < 10 ? 1 : i < 19 ? 10 : i < 28 ? 100 : 1000) << "repeat " << i;
    QTest::mousePress(spin->downButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Read after the release and the second press, so that only the one click below counts. The
    // new press must start again at a step of 1, although the hold before it had reached 1000.
    const int before = spin->value();
    emit spin->downButton()->clicked();
    EXPECT_EQ(spin->value(), before - 1);
}

TEST_F(SpinBoxTest, LargeStepsNearTheEndsClampInsteadOfWrapping) {
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    // No maximum is set, so the top expected below is also the box's default maximum.
    spin->setMinValue(-2147483647 - 1);
    spin->setStep(2000000000);
    spin->setValue(2000000000);
    // One step up from 2000000000 would already give 4000000000, beyond the int range, so the sum
    // must be limited before it is stored as an int.
    for (int i = 0; i < 30; ++i)
        emit spin->upButton()->clicked();
    EXPECT_EQ(spin->value(), 2147483647);
    // Three clicks are enough even at the plain step: 2147483647 goes to 147483647, then to
    // -1852516353, and the third would pass the lower end and is clamped there.
    for (int i = 0; i < 3; ++i)
        emit spin->downButton()->clicked();
    EXPECT_EQ(spin->value(), -2147483647 - 1);
}

TEST_F(SpinBoxTest, ValuesClampToTheRangeAndRepeatsEmitNothing) {
    spin->setMaxValue(50);
    // The signal is overloaded, so qOverload names the variant that carries the int.
    QSignalSpy changed(spin, qOverload<int>(&CSpinBox::valueChanged));
    spin->setValue(80);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("50"));
    spin->setValue(50);
    EXPECT_EQ(changed.count(), 1);
    // Lowering the maximum below the current value pulls the value down with it, and that counts
    // as a change: the signal comes a second time and carries 20.
    spin->setMaxValue(20);
    EXPECT_EQ(spin->value(), 20);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), 20);
    // Crossed bounds: the maximum wins.
    spin->setMinValue(30);
    EXPECT_EQ(spin->value(), 20);
}

TEST_F(SpinBoxTest, TypedNumbersGoThroughTheConverter) {
    QSignalSpy typed(spin, &CSpinBox::textualValueChanged);
    // The slot is called directly with a number, in place of an entry in the label. The text
    // reported by textualValueChanged is the one made for the new value.
    spin->labelValueChanged(42);
    EXPECT_EQ(spin->value(), 42);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QStringLiteral("42"));
    // Not a whole number: the default converter takes the nearest whole value.
    spin->labelValueChanged(12.4);
    EXPECT_EQ(spin->value(), 12);
}

// Tenths shown with one decimal, as the delay boxes show steps of their unit.
class TenthsConverter : public CSpinBox::ValueConverter {
public:
    // The stored value counts tenths, so 500 reads "50.0".
    QString text(const CSpinBox&, int value) const override {
        return QString::asprintf("%.1f", value / 10.0);
    }
    int value(const CSpinBox&, const QString& text) const override {
        // Rounding rather than cutting keeps a product that lands just below a whole number from
        // losing a tenth; "12.34" gives 123.4 and so 123.
        return int(std::lround(text.toDouble() * 10));
    }
};

// A number typed over the value (double click, type, Return) is read in the unit shown beside it,
// and a unit of that kind may come with it; what lies beyond the texts of the ends, or is no
// number of that unit, is refused with the reason and changes nothing.
TEST_F(SpinBoxTest, TypedTextIsReadInTheBoxsUnitAndRefusedBeyondItsRange) {
    spin->setValueConverter(new TenthsConverter);
    // In tenths this is the 600.0 that the refusals quote as the upper end; the 0.0 they quote
    // comes from the default minimum.
    spin->setMaxValue(6000);
    struct Case {
        const char* unit;
        const char* typed;
        // Counted in tenths, like the value of the box.
        int value;        // after the entry
        // A part of the message is enough, since the check looks for it inside the text shown.
        const char* said; // the refusal, or empty
    };
    // Typed numbers are first brought to the box's unit, then to tenths: "0.1s" in ms is 100 ms,
    // hence 1000. "3m" gives 30 in an ms box as well as in an m box. "600.01" is refused although
    // it would round to 6000, so the range is checked before rounding. "1e1" is refused as no
    // number, while "inf" is refused for its range.
    const Case cases[] = {
        {"ms", "250", 2500, ""},
        {"ms", "250ms", 2500, ""},
        {"ms", "0.1s", 1000, ""},
        {"ms", "3m", 30, ""},
        {"ms", "600", 6000, ""},
        {"ms", "12.34", 123, ""},
        {"ms", "2000", 500, "The value typed lies outside 0.0 ms to 600.0 ms, so the value stays as it was."},
        {"ms", "-5", 500, "lies outside 0.0 ms to 600.0 ms"},
        {"ms", "600.01", 500, "lies outside 0.0 ms to 600.0 ms"},
        {"ms", "inf", 500, "lies outside 0.0 ms to 600.0 ms"},
        {"ms", "1e1", 500, "\"1e1\" is not a number"},
        {"ms", "abc", 500, "\"abc\" is not a number"},
        {"ms", "", 500, "Nothing was typed, so the value stays as it was."},
        {"ms", "3ft", 500, "\"3ft\" is not a value in ms or s"},
        {"m", "3m", 30, ""},
        {"m", "250ms", 500, "\"250ms\" is not a value in m"},
        {"feet", "12ft", 120, ""},
        {"feet", "12 feet", 120, ""},
        {"sample", "40samples", 400, ""},
        {"", "3ms", 500, "carries a unit, and this value has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " / " + c.typed);
        spin->setUnit(QString::fromLatin1(c.unit));
        // Each case starts from 500, shown as "50.0". No accepted entry gives 500, so that value
        // in the table means the entry was refused.
        spin->setValue(500);
        platform.boxes.clear();
        // Created after the reset to 500, whose own signal must not be counted.
        QSignalSpy changed(spin, qOverload<int>(&CSpinBox::valueChanged));
        QTest::mouseDClick(spin->label(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The double click opens a line edit inside the label; without one the remaining steps
        // would use a null pointer, so the case stops here.
        QLineEdit* box = spin->label()->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->text(), QStringLiteral("50.0"));
        // The old text is removed with a key press, so that the case with nothing typed really
        // leaves an empty field.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        ASSERT_EQ(box->text(), QString::fromLatin1(c.typed)) << "the field keeps what is typed";
        QTest::keyClick(box, Qt::Key_Return);
        // The field is still read after Return, so closing it may hide it but must not delete it
        // on the spot.
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(spin->value(), c.value);
        EXPECT_EQ(changed.count(), c.value == 500 ? 0 : 1);
        ASSERT_EQ(platform.boxes.size(), *c.said ? 1u : 0u);
        if (*c.said) {
            EXPECT_EQ(platform.boxes.front().title, QStringLiteral("Error"));
            EXPECT_TRUE(platform.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << platform.boxes.front().text.toStdString();
        }
    }
}

class MillisecondConverter : public CSpinBox::ValueConverter {
public:
    QString text(const CSpinBox& box, int value) const override {
        // The box's edit format serves as the printf pattern and receives a double, so it must
        // hold one floating-point conversion. For 123 the default pattern gives "12" and "%.1f"
        // gives "12.3".
        return QString::asprintf(box.editFormat().toLatin1().constData(), value / 10.0) +
               QStringLiteral(" ms");
    }
    int value(const CSpinBox&, const QString& text) const override { return int(text.toDouble() * 10); }
};

TEST_F(SpinBoxTest, ConverterReadsTheEditFormat) {
    spin->setValue(123);
    // Both a new converter and a new edit format must rewrite the label at once, since the value
    // stays 123 throughout and would trigger no update by itself.
    spin->setValueConverter(new MillisecondConverter);
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("12 ms"));
    spin->setEditFormat(QStringLiteral("%.1f"));
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("12.3 ms"));
}

class LibraryButtonTest : public WidgetTest {
protected:
    // Records what the helper asks to open; each test gets its own, so the list starts empty.
    FakeEditorServices services;
};

TEST_F(LibraryButtonTest, ClickOpensTheLibraryAtItsPageAfterAnnouncingIt) {
    auto* button = new COnOffButton(window.get());
    button->resize(40, 11);
    window->show();
    auto* helper = NSLibraryCommon::libHelper::createAndConnect(window.get(), &services, button,
                                                                NSLibraryCommon::libHelper::kInputCH);
    // A count neither order of events can produce, so it remains if the signal never comes.
    size_t openedWhenAnnounced = 99;
    // The lambda holds references to locals, which works because the signal is emitted while the
    // click below is being handled. Finding 0 openings there and 1 afterwards proves the order.
    QObject::connect(helper, &NSLibraryCommon::libHelper::aboutToShowPage, [&](QObject* sender) {
        EXPECT_EQ(sender, helper);
        openedWhenAnnounced = services.opened.size();
    });
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(openedWhenAnnounced, 0u);
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0].clsid, QUuid(QStringLiteral("{2180E9EA-0D61-4604-BE33-6FCC71E6F521}")));
    EXPECT_EQ(services.opened[0].subId, 6);
    EXPECT_TRUE(services.opened[0].wrap);
    EXPECT_FALSE(button->isDown());
}

TEST_F(LibraryButtonTest, WithoutServicesNothingOpensAndTheButtonIsReleased) {
    auto* button = new COnOffButton(window.get());
    NSLibraryCommon::libHelper helper(nullptr, nullptr, button, NSLibraryCommon::libHelper::kDynamics);
    // Put down by hand, because doLibrary is called without a click and the release could not be
    // seen otherwise.
    button->setDown(true);
    EXPECT_EQ(helper.doLibrary(), nullptr);
    EXPECT_FALSE(button->isDown());
}

} // namespace
