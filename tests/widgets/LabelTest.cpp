#include "CLabelDisplay.h"
#include "CNumEdit.h"
#include "QtTestApp.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        window = std::make_unique<QWidget>();
        label = new CLabelDisplay(window.get(), "value");
        label->resize(55, 11);
        window->show();
    }
    static void fire(QTimer* timer) {
        ASSERT_NE(timer, nullptr);
        timer->start(0);
        QCoreApplication::processEvents();
    }
    QTimer* altTimer() { return label->findChild<QTimer*>(QStringLiteral("altDisplayEnd")); }

    std::unique_ptr<QWidget> window;
    CLabelDisplay* label = nullptr;
};

TEST_F(LabelTest, SameTextTwiceShowsOnceAndTheFirstAlwaysShows) {
    label->setText(QString());
    EXPECT_EQ(label->textChanges(), 1);
    label->setText(QStringLiteral("-12.5"));
    label->setText(QStringLiteral("-12.5"));
    EXPECT_EQ(label->textChanges(), 2);
    label->setTextNoUnit(QStringLiteral("+3.0dB"));
    EXPECT_EQ(label->text(), QStringLiteral("+3.0"));
    label->setTextNoUnit(QStringLiteral("d"));
    EXPECT_EQ(label->text(), QString());
}

TEST_F(LabelTest, NormalTextReturns700msAfterTheLastEnd) {
    label->setText(QStringLiteral("CH 1"));
    label->altDisplayEnd(); // without a begin: nothing
    EXPECT_EQ(altTimer(), nullptr);
    label->altDisplayBegin();
    label->altDisplayBegin();
    label->setText(QStringLiteral("-6.0"));
    EXPECT_EQ(label->text(), QStringLiteral("-6.0"));
    label->altDisplayEnd();
    QTimer* first = altTimer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->interval(), CLabelDisplay::kAltDisplayHoldMs);
    EXPECT_TRUE(first->isSingleShot());
    fire(first);
    EXPECT_EQ(label->altCount(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("-6.0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    label->altDisplayEnd();
    fire(altTimer());
    EXPECT_EQ(label->altCount(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("CH 1"));
}

TEST_F(LabelTest, DoubleClickEditsOnlyWhenEditableWithDefaultFormat) {
    label->setText(QStringLiteral("12.34"));
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->numEdit(), nullptr);
    label->setEditable(true);
    QSignalSpy values(label, &CLabelDisplay::valueChanged);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_NE(label->numEdit(), nullptr);
    QLineEdit* box = label->numEdit()->editBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("12.3"));
    box->setText(QStringLiteral("7.5"));
    label->numEdit()->acceptInput();
    ASSERT_EQ(values.count(), 1);
    EXPECT_DOUBLE_EQ(values[0][0].toDouble(), 7.5);
}

TEST_F(LabelTest, BlinkTogglesAndStopLeavesItShown) {
    label->setUpdateInterval(0);
    label->timerStart();
    ASSERT_TRUE(label->isBlinking());
    EXPECT_EQ(label->blinkTimer()->interval(), 0);
    label->timerUpdate();
    EXPECT_TRUE(label->isHidden());
    label->timerUpdate();
    EXPECT_FALSE(label->isHidden());
    label->timerUpdate();
    label->timerStop();
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(label->isBlinking());
    EXPECT_EQ(label->blinkTimer(), nullptr);
}

TEST_F(LabelTest, BackgroundFromStripOrFill) {
    QPixmap strip(55, 22);
    strip.fill(Qt::darkGreen);
    label->setcombinedImage(strip);
    label->setnSubImages(2);
    label->updateErasePixmap();
    EXPECT_FALSE(label->palette().brush(label->backgroundRole()).texture().isNull());
    label->setcombinedImage(QPixmap());
    label->setEnabled(false);
    label->updateErasePixmap();
    const QImage fill = label->palette().brush(label->backgroundRole()).texture().toImage();
    EXPECT_EQ(fill.pixelColor(0, 0), QColor(52, 54, 63));
}

} // namespace
