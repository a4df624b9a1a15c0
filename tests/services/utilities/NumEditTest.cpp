#include "CNumEdit.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

// A first base of the fixture: the application exists before the widget members do.
using NS_Utilities::CNumEdit;

class NumEditTest : public ::testing::Test, TestAppFirst {
protected:
    void SetUp() override {
        testApp();
        auto* layout = new QVBoxLayout(&mWindow);
        mValue = new QLabel(QStringLiteral("-12.5 dB"));
        mValue->setFixedSize(60, 20);
        mValue->setAlignment(Qt::AlignCenter);
        mValue->setFocusPolicy(Qt::ClickFocus);
        mValue->setStyleSheet(QStringLiteral("background: #203040; color: #e0e0a0;"));
        mOther = new QLabel(QStringLiteral("other"));
        mOther->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(mValue);
        layout->addWidget(mOther);
        mWindow.show();
        QApplication::setActiveWindow(&mWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mWindow));
        mEdit = new CNumEdit(mValue, "entry");
    }

    QLineEdit* field() const {
        return mValue->findChild<QLineEdit*>(QString::fromLatin1(CNumEdit::kFieldName));
    }

    QWidget mWindow;
    QLabel* mValue = nullptr;
    QLabel* mOther = nullptr;
    CNumEdit* mEdit = nullptr;
};

TEST_F(NumEditTest, OpensWithTheNumberSelectedAndProposesWhatIsTyped) {
    QSignalSpy proposed(mEdit, &CNumEdit::numberProposed);
    QSignalSpy accepted(mEdit, &CNumEdit::inputAccepted);
    QSignalSpy abortedAfter(mEdit, &CNumEdit::inputAborted);
    mEdit->doEdit(mValue->text(), "%.1f", 0);
    QLineEdit* box = field();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "-12.5");
    EXPECT_EQ(box->selectedText(), "-12.5");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->geometry(), mValue->rect());
    EXPECT_EQ(box->maxLength(), 6);
    EXPECT_FALSE(box->hasFrame());
    EXPECT_EQ(mEdit->objectName(), "entry");
    EXPECT_FALSE(K9Screenshot::save(&mWindow, QStringLiteral("numeric_entry_open"), 3).isEmpty());

    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(proposed.count(), 1);
    EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), 7.0);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(abortedAfter.count(), 1) << "the field's end follows the accept once";
}

TEST_F(NumEditTest, FieldRefusesMoreThanSixCharactersAndOutOfRangeValues) {
    mEdit->doEdit(QStringLiteral("0"), "%.1f", 0);
    QLineEdit* box = field();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("12345678"));
    EXPECT_EQ(box->text(), "123456");
    int pos = 0;
    QString tooLarge = QStringLiteral("9999999");
    EXPECT_NE(box->validator()->validate(tooLarge, pos), QValidator::Acceptable);
    QString letters = QStringLiteral("abc");
    EXPECT_EQ(box->validator()->validate(letters, pos), QValidator::Invalid);
}

TEST_F(NumEditTest, TextIsCutBeforeItsUnitAndFormatted) {
    struct Case {
        QString text;
        const char* format;
        QString shown;
    };
    const Case cases[] = {
        {"-12.5 dB", "%.1f", "-12.5"}, {"3ms", "%.2f", "3.00"},
        {"+4.26kHz", "%.1f", "4.3"},   {"7", "%d", "7.0"},
        {"1 €", "%.1f", "1 €"},        {"INF", "%.1f", "0.0"},
        {"-∞", "%.1f", "-∞"},
    };
    for (const Case& c : cases) {
        mEdit->doEdit(c.text, c.format, 0);
        EXPECT_EQ(field()->text(), c.shown) << c.text.toStdString();
    }
    mEdit->doEdit(QStringLiteral("1"), "%.1f", Qt::AlignRight);
    EXPECT_EQ(field()->alignment(), Qt::AlignRight);
}

TEST_F(NumEditTest, ClickingElsewhereAbortsAndProposesNothing) {
    QSignalSpy proposed(mEdit, &CNumEdit::numberProposed);
    QSignalSpy aborted(mEdit, &CNumEdit::inputAborted);
    mEdit->doEdit(mValue->text(), "%.1f", 0);
    QLineEdit* box = field();
    ASSERT_TRUE(box->hasFocus());
    QTest::mouseClick(mOther, Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(proposed.count(), 0);
    ASSERT_EQ(aborted.count(), 1);
    EXPECT_DOUBLE_EQ(aborted.at(0).at(0).toDouble(), -12.5);
    EXPECT_TRUE(mValue->hasFocus()) << "the value widget takes the focus back";
}

TEST_F(NumEditTest, OwnContextMenuKeepsTheFieldOpen) {
    QSignalSpy aborted(mEdit, &CNumEdit::inputAborted);
    mEdit->doEdit(mValue->text(), "%.1f", 0);
    auto* box = dynamic_cast<CNumEdit::MyLineEdit*>(field());
    ASSERT_NE(box, nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    ASSERT_NE(box->contextMenu(), nullptr);
    mEdit->abortInput(); // what losing the focus to the menu would call
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(aborted.count(), 0);
    box->contextMenu()->close();
}

TEST_F(NumEditTest, SecondEntryReusesTheHiddenField) {
    mEdit->doEdit(QStringLiteral("1"), "%.1f", 0);
    QLineEdit* first = field();
    mEdit->abortInput();
    EXPECT_FALSE(first->isVisible());

    // A new entry object (as a second double click makes) takes the same field over.
    auto* second = new CNumEdit(mValue, "entry2");
    QSignalSpy proposedFirst(mEdit, &CNumEdit::numberProposed);
    QSignalSpy proposedSecond(second, &CNumEdit::numberProposed);
    second->doEdit(QStringLiteral("2"), "%.1f", 0);
    EXPECT_EQ(field(), first);
    EXPECT_EQ(mValue->findChildren<QLineEdit*>().size(), 1);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(proposedFirst.count(), 0);
    EXPECT_EQ(proposedSecond.count(), 1);

    CNumEdit orphan(nullptr, "none");
    EXPECT_EQ(orphan.editBox(), nullptr);
    orphan.doEdit(QStringLiteral("1"), "%.1f", 0);
    orphan.acceptInput();
}

} // namespace
