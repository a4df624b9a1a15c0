// The spin box: clamping, accelerating repeats, its converter; and the library button.
#include "CLabelDisplay.h"
#include "CSpinBox.h"
#include "CSpinBoxButton.h"
#include "CSpinBoxValueConverter.h"
#include "FakeEditorServices.h"
#include "KGuidConversion.h"
#include "WidgetTestSupport.h"
#include "libHelper.h"

#include <QSignalSpy>
#include <QTest>

using namespace widgettest;

namespace {

class SpinBoxTest : public WidgetTest {
protected:
    void SetUp() override {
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
    spin->setMaxValue(100000);
    QTest::mousePress(spin->upButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    std::vector<int> steps;
    for (int i = 0; i < 30; ++i) {
        const int before = spin->value();
        emit spin->upButton()->clicked();
        steps.push_back(spin->value() - before);
    }
    QTest::mouseRelease(spin->upButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(steps[size_t(i)], i < 10 ? 1 : i < 19 ? 10 : i < 28 ? 100 : 1000) << "repeat " << i;
    QTest::mousePress(spin->downButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const int before = spin->value();
    emit spin->downButton()->clicked();
    EXPECT_EQ(spin->value(), before - 1);
}

TEST_F(SpinBoxTest, LargeStepsNearTheEndsClampInsteadOfWrapping) {
    spin->setMinValue(-2147483647 - 1);
    spin->setStep(2000000000);
    spin->setValue(2000000000);
    for (int i = 0; i < 30; ++i)
        emit spin->upButton()->clicked();
    EXPECT_EQ(spin->value(), 2147483647);
    for (int i = 0; i < 3; ++i)
        emit spin->downButton()->clicked();
    EXPECT_EQ(spin->value(), -2147483647 - 1);
}

TEST_F(SpinBoxTest, ValuesClampToTheRangeAndRepeatsEmitNothing) {
    spin->setMaxValue(50);
    QSignalSpy changed(spin, qOverload<int>(&CSpinBox::valueChanged));
    spin->setValue(80);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("50"));
    spin->setValue(50);
    EXPECT_EQ(changed.count(), 1);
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
    spin->labelValueChanged(42);
    EXPECT_EQ(spin->value(), 42);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QStringLiteral("42"));
    // Not a whole number: the default converter reads 0.
    spin->labelValueChanged(12.5);
    EXPECT_EQ(spin->value(), 0);
}

class MillisecondConverter : public CSpinBox::ValueConverter {
public:
    QString text(const CSpinBox& box, int value) const override {
        return QString::asprintf(box.editFormat().toLatin1().constData(), value / 10.0) +
               QStringLiteral(" ms");
    }
    int value(const CSpinBox&, const QString& text) const override { return int(text.toDouble() * 10); }
};

TEST_F(SpinBoxTest, ConverterReadsTheEditFormat) {
    spin->setValue(123);
    spin->setValueConverter(new MillisecondConverter);
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("12 ms"));
    spin->setEditFormat(QStringLiteral("%.1f"));
    EXPECT_EQ(spin->label()->normalText(), QStringLiteral("12.3 ms"));
}

class LibraryButtonTest : public WidgetTest {
protected:
    FakeEditorServices services;
};

TEST_F(LibraryButtonTest, ClickOpensTheLibraryAtItsPageAfterAnnouncingIt) {
    auto* button = new COnOffButton(window.get());
    button->resize(40, 11);
    window->show();
    auto* helper = NSLibraryCommon::libHelper::createAndConnect(window.get(), &services, button,
                                                                NSLibraryCommon::libHelper::kInputCH);
    size_t openedWhenAnnounced = 99;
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
    button->setDown(true);
    EXPECT_EQ(helper.doLibrary(), nullptr);
    EXPECT_FALSE(button->isDown());
}

} // namespace
