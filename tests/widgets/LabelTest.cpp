#include "CDial.h"
#include "CLabelDisplay.h"
#include "CNumEdit.h"
#include "QtTestApp.h"
#include "WidgetTestSupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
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
    label->setText(QStringLiteral("12"));
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->numEdit(), nullptr);
    label->setEditable(true);
    QSignalSpy values(label, &CLabelDisplay::valueChanged);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_NE(label->numEdit(), nullptr);
    QLineEdit* box = label->numEdit()->editBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("12.0"));
    box->setText(QStringLiteral("7.5"));
    label->numEdit()->acceptInput();
    ASSERT_EQ(values.count(), 1);
    EXPECT_DOUBLE_EQ(values[0][0].toDouble(), 7.5);
}

// A readout that only shows its value has no text to select: neither a double-click nor Select All
// marks it as if a field were open.
TEST_F(LabelTest, AReadoutThatOnlyShowsSelectsNoText) {
    label->setText(QStringLiteral("0.0dB"));
    for (bool editable : {false, true}) {
        label->setEditable(editable);
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseDClick(label, Qt::LeftButton);
        label->setFocus();
        QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
        EXPECT_FALSE(label->hasSelectedText()) << editable;
        if (editable && label->numEdit())
            label->numEdit()->abortInput();
    }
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

// A value label over an equaliser frequency knob, wired as the selected channel wires them: a
// number typed over the readout is read in the unit the readout shows, the table entry nearest to it
// is taken, and a value the knob cannot reach is refused with a word while the value in force stays.
class TypedFrequencyTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        knob = new CDial(window.get());
        knob->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1F"));
        knob->setTableId(10);
        knob->resize(25, 25);
        shown = new CLabelDisplay(window.get(), "eqF_1Display");
        shown->setGeometry(0, 30, 33, 9);
        shown->setEditable(true);
        QObject::connect(knob, SIGNAL(textualValueChange(QString)), shown, SLOT(setText(QString)));
        QObject::connect(shown, SIGNAL(valueChanged(double)), knob, SLOT(acceptNum(double)));
        showAndBind(0);
    }
    // Sets the stored value to the entry that reads start, then types over the readout as a user does.
    void typeOver(const QString& start, const QString& typed) {
        int index = 0;
        QStringList texts;
        api->MAPI_stringList(10, &texts);
        index = int(texts.indexOf(start));
        ASSERT_GE(index, 0) << start.toStdString();
        set(elem::kInputEQ, param::kInputEQ::kEQ1F, 0, index);
        knob->process(nullptr, 0, 0);
        ASSERT_EQ(shown->text(), start);
        api->MAPI_flushUndoBuffers();
        platform.boxes.clear();
        QTest::mouseDClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
        QLineEdit* box = shown->numEdit() ? shown->numEdit()->editBox() : nullptr;
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        if (!platform.whileBoxOpen) {
            EXPECT_FALSE(box->isVisible());
        }
    }

    CDial* knob = nullptr;
    CLabelDisplay* shown = nullptr;
};

TEST_F(TypedFrequencyTest, ANumberTypedIsReadInTheUnitShownAndAValueOutOfReachIsRefused) {
    struct Case {
        const char* start;
        const char* typed;
        const char* after; // the readout afterwards
        const char* said;  // the refusal, or empty
    };
    const Case cases[] = {
        {"2.50kHz", "3", "3.00kHz", ""},
        {"2.50kHz", "3k", "3.00kHz", ""},
        {"2.50kHz", "1kHz", "1.00kHz", ""},
        {"2.50kHz", "800Hz", "800Hz", ""},
        {"2.50kHz", "2.7", "2.65kHz", ""},
        {"100Hz", "80", "80.0Hz", ""},
        {"100Hz", "1k", "1.00kHz", ""},
        {"1.06kHz", "1.06", "1.06kHz", ""},
        {"16.0Hz", "23.6k", "23.6kHz", ""},
        // A bare number out of reach in the unit shown but not in hertz is meant in hertz.
        {"1.00kHz", "350", "355Hz", ""},
        {"2.50kHz", "30", "30.0Hz", ""},
        {"2.50kHz", "50000", "2.50kHz", "The value typed lies outside 16.0Hz to 23.6kHz"},
        {"2.50kHz", "30k", "2.50kHz", "The value typed lies outside 16.0Hz to 23.6kHz"},
        {"100Hz", "10", "100Hz", "The value typed lies outside 16.0Hz to 23.6kHz"},
        {"2.50kHz", "20ms", "2.50kHz", "is not a value in Hz or kHz"},
        {"2.50kHz", "7,5", "2.50kHz", "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.typed);
        typeOver(QString::fromLatin1(c.start), QString::fromLatin1(c.typed));
        EXPECT_EQ(shown->text(), QString::fromLatin1(c.after));
        QString stored;
        api->MAPI_getDisplayStringForValue(0, 10, &stored, nullptr,
                                           read(elem::kInputEQ, param::kInputEQ::kEQ1F, 0), 0, elem::kInputEQ,
                                           param::kInputEQ::kEQ1F);
        EXPECT_EQ(stored, QString::fromLatin1(c.after));
        const bool refused = *c.said != 0;
        ASSERT_EQ(platform.boxes.size(), refused ? 1u : 0u);
        // A refusal, or the value in force typed again, leaves nothing to undo; a change is one step.
        EXPECT_EQ(undoDepth(), refused || !strcmp(c.start, c.after) ? 0 : 1);
        if (refused) {
            EXPECT_TRUE(platform.boxes.front().text.contains(QString::fromLatin1(c.said)))
                << platform.boxes.front().text.toStdString();
        }
    }
}

// What is typed on while a refusal is open is not lost: the field opens again with it, and Return
// takes it as any entry.
TEST_F(TypedFrequencyTest, KeysTypedWhileARefusalIsOpenOpenTheFieldAgain) {
    platform.whileBoxOpen = [this] {
        QTest::keyClicks(shown, QStringLiteral("350"));
        QTest::keyClick(shown, Qt::Key_Return);
    };
    typeOver(QStringLiteral("2.50kHz"), QStringLiteral("50000"));
    platform.whileBoxOpen = nullptr;
    ASSERT_EQ(platform.boxes.size(), 1u);
    QLineEdit* box = shown->numEdit()->editBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("350"));
    EXPECT_EQ(shown->text(), QStringLiteral("2.50kHz"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(shown->text(), QStringLiteral("355Hz")); // the step nearest 350 Hz
    EXPECT_EQ(platform.boxes.size(), 1u);
}

} // namespace
