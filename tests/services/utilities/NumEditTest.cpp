/*
 * Tests typing a number over a readout, from the text shown to the value proposed. The fixture
 * drives CNumEdit in a real window: doEdit opens a line edit on top of the value label, Return
 * ends it with a proposal or a refusal, and losing the focus aborts it. The TypedValue tests need
 * no window; they check how typed text is read against the readout's unit and how a value is
 * matched to the nearest entry of a table of texts. A last test checks the wording for a value
 * outside its range.
 */
#include "CNumEdit.h"
#include "FakePlatformUi.h"
#include "QtTestApp.h"
#include "Screenshot.h"
#include "TypedValue.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// A first base of the fixture: the application exists before the widget members do.
using NS_Utilities::CNumEdit;
using NS_Utilities::TypedValue;

class NumEditTest : public ::testing::Test, TestAppFirst {
protected:
    void SetUp() override {
        testApp();
        auto* layout = new QVBoxLayout(&mWindow);
        mValue = new QLabel(QStringLiteral("-12.5 dB"));
        mValue->setFixedSize(60, 20);
        mValue->setAlignment(Qt::AlignCenter);
        // A QLabel takes no focus by default. With click focus the mouse can move it from one
        // label to the other, which the abort test relies on.
        mValue->setFocusPolicy(Qt::ClickFocus);
        mValue->setStyleSheet(QStringLiteral("background: #203040; color: #e0e0a0;"));
        mOther = new QLabel(QStringLiteral("other"));
        mOther->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(mValue);
        layout->addWidget(mOther);
        mWindow.show();
        QApplication::setActiveWindow(&mWindow);
        // Widgets report focus only in an active window, so a failure here ends the set-up and the
        // test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mWindow));
        mEdit = new CNumEdit(mValue, "entry");
    }

    // Finds the field by name among the label's children, so the result doesn't depend on which
    // entry object is using it.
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
    // The whole number is selected, so the 7 typed below replaces it and the proposal is 7, not
    // -12.57.
    EXPECT_EQ(box->selectedText(), "-12.5");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->geometry(), mValue->rect());
    EXPECT_EQ(box->maxLength(), CNumEdit::kMaxLength);
    EXPECT_EQ(box->validator(), nullptr) << "no key is dropped without a word";
    EXPECT_FALSE(box->hasFrame());
    EXPECT_EQ(mEdit->objectName(), "entry");
    EXPECT_FALSE(K9Screenshot::save(&mWindow, QStringLiteral("numeric_entry_open"), 3).isEmpty());

    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(proposed.count(), 1);
    EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), 7.0);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(box->isVisible());
    // An accepted entry also emits inputAborted as the field closes, so a receiver can't take that
    // signal alone to mean that nothing was entered.
    EXPECT_EQ(abortedAfter.count(), 1) << "the field's end follows the accept once";
}

TEST_F(NumEditTest, TextIsCutBeforeItsUnitAndFormatted) {
    // The text is cut where its number ends and printed with the larger count of decimals, that of
    // the format or that of the text: "3ms" with "%.2f" gives 3.00, and "+4.26kHz" with "%.1f"
    // stays 4.26 instead of 4.3. "%d" still yields one decimal, as in 7.0. Some texts pass through
    // unchanged, and "INF" opens as 0.0.
    struct Case {
        QString text;
        const char* format;
        QString shown;
    };
    const Case cases[] = {
        {"-12.5 dB", "%.1f", "-12.5"},
        {"3ms", "%.2f", "3.00"},
        {"7", "%d", "7.0"},
        {"1 €", "%.1f", "1 €"},
        {"INF", "%.1f", "0.0"},
        {"-∞", "%.1f", "-∞"},
        // Never fewer decimals than the readout shows: a Return on the untouched field keeps the value.
        {"+4.26kHz", "%.1f", "4.26"},
        {"1.06kHz", "%.1f", "1.06"},
        {"+10dB", "%.0f", "10"},
        {"-12.40dB", "%.1f", "-12.40"},
    };
    for (const Case& c : cases) {
        // The field is still open from the previous case, so this also checks that doEdit replaces
        // the text of an open field.
        mEdit->doEdit(c.text, c.format, 0);
        EXPECT_EQ(field()->text(), c.shown) << c.text.toStdString();
    }
    // The third argument is the field's alignment.
    mEdit->doEdit(QStringLiteral("1"), "%.1f", Qt::AlignRight);
    EXPECT_EQ(field()->alignment(), Qt::AlignRight);
}

TEST_F(NumEditTest, ClickingElsewhereAbortsAndProposesNothing) {
    QSignalSpy proposed(mEdit, &CNumEdit::numberProposed);
    QSignalSpy aborted(mEdit, &CNumEdit::inputAborted);
    mEdit->doEdit(mValue->text(), "%.1f", 0);
    QLineEdit* box = field();
    ASSERT_TRUE(box->hasFocus());
    // The click takes the focus from the field, and that alone must end the entry; no key is
    // pressed.
    QTest::mouseClick(mOther, Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(proposed.count(), 0);
    ASSERT_EQ(aborted.count(), 1);
    // The signal carries the number the field was opened with, so a receiver can restore it.
    EXPECT_DOUBLE_EQ(aborted.at(0).at(0).toDouble(), -12.5);
    EXPECT_TRUE(mValue->hasFocus()) << "the value widget takes the focus back";
}

TEST_F(NumEditTest, OwnContextMenuKeepsTheFieldOpen) {
    QSignalSpy aborted(mEdit, &CNumEdit::inputAborted);
    mEdit->doEdit(mValue->text(), "%.1f", 0);
    auto* box = dynamic_cast<CNumEdit::MyLineEdit*>(field());
    ASSERT_NE(box, nullptr);
    // The event is sent straight to the field, with the position given both in its own and in
    // global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    ASSERT_NE(box->contextMenu(), nullptr);
    mEdit->abortInput(); // what losing the focus to the menu would call
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(aborted.count(), 0);
    // Closes the popup here so that it isn't still open when the fixture is torn down.
    box->contextMenu()->close();
}

TEST_F(NumEditTest, SecondEntryReusesTheHiddenField) {
    mEdit->doEdit(QStringLiteral("1"), "%.1f", 0);
    QLineEdit* first = field();
    mEdit->abortInput();
    EXPECT_FALSE(first->isVisible());

    // A new entry object (as a second double click makes) takes the same field over.
    auto* second = new CNumEdit(mValue, "entry2");
    // Both spies start after the first entry was aborted, so they count just what the Return below
    // causes.
    QSignalSpy proposedFirst(mEdit, &CNumEdit::numberProposed);
    QSignalSpy proposedSecond(second, &CNumEdit::numberProposed);
    second->doEdit(QStringLiteral("2"), "%.1f", 0);
    EXPECT_EQ(field(), first);
    // Still one line edit: reopening must not stack a new child on the label each time.
    EXPECT_EQ(mValue->findChildren<QLineEdit*>().size(), 1);
    QTest::keyClick(first, Qt::Key_Return);
    // The field has to let go of its earlier entry object, or one Return would propose the number
    // twice.
    EXPECT_EQ(proposedFirst.count(), 0);
    EXPECT_EQ(proposedSecond.count(), 1);

    // With no value widget there is no field, and opening or accepting must simply return.
    CNumEdit orphan(nullptr, "none");
    EXPECT_EQ(orphan.editBox(), nullptr);
    orphan.doEdit(QStringLiteral("1"), "%.1f", 0);
    orphan.acceptInput();
}

// A number typed over a readout is read in the readout's unit; a unit or prefix typed with it is
// taken when it is of the readout's kind. Values come in the unit's base (hertz, seconds).
TEST(TypedValueTest, ANumberReadsInTheReadoutsUnitAndATypedUnitOfItsKindIsTaken) {
    using S = TypedValue::Status;
    // The value is compared for Number only; the zeros of the other rows are fillers.
    struct Case {
        const char* readout;
        const char* typed;
        S status;
        double value;
    };
    // A bare number takes the readout's scale: 20 over "120ms" is 20 * 0.001 = 0.02, and 3 over
    // "2.50kHz" is 3000. A typed unit replaces that scale, so "800Hz" there is 800. The letter m
    // depends on the readout: over "1.20 s" the text "500m" is 0.5, while over "3.0m" it is the
    // unit itself and "3m" stays 3. Case and surrounding blanks don't matter, but a decimal comma
    // and an exponent are refused.
    const Case cases[] = {
        {"2.50kHz", "3", S::Number, 3000},     {"2.50kHz", "3k", S::Number, 3000},
        {"2.50kHz", "2.5K", S::Number, 2500},  {"2.50kHz", "1kHz", S::Number, 1000},
        {"2.50kHz", "800Hz", S::Number, 800},  {"2.50kHz", " 800 hz ", S::Number, 800},
        {"100Hz", "80", S::Number, 80},        {"100Hz", "1k", S::Number, 1000},
        {"16.0Hz", "1.2kHz", S::Number, 1200}, {"120ms", "20", S::Number, 0.02},
        {"120ms", "1.2s", S::Number, 1.2},     {"1.20 s", "20ms", S::Number, 0.02},
        {"1.20 s", "1.5", S::Number, 1.5},     {"1.20 s", "500m", S::Number, 0.5},
        {"5.5s", "750ms", S::Number, 0.75},    {"-12.5 dB", "-3dB", S::Number, -3},
        {"-12.5 dB", "+4", S::Number, 4},      {"0.70", ".5", S::Number, 0.5},
        {"L63", "12", S::Number, 12},          {"-€dB", "-inf", S::Number, -INFINITY},
        {"2.50kHz", "", S::Empty, 0},          {"2.50kHz", "  ", S::Empty, 0},
        {"2.50kHz", "7,5", S::NotANumber, 0},  {"2.50kHz", "k", S::NotANumber, 0},
        {"2.50kHz", "-", S::NotANumber, 0},    {"2.50kHz", "1e3", S::NotANumber, 0},
        {"2.50kHz", "20ms", S::WrongUnit, 0},  {"120ms", "3k", S::WrongUnit, 0},
        {"-12.5 dB", "3k", S::WrongUnit, 0},   {"0.70", "3k", S::WrongUnit, 0},
        {"-12.5 dB", "3ms", S::WrongUnit, 0},  {"12.0feet", "3ft", S::Number, 3},
        {"12.0feet", "3 Feet", S::Number, 3},  {"100sample", "5samples", S::Number, 5},
        {"3.0m", "3m", S::Number, 3},          {"3.0m", "250ms", S::WrongUnit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.readout) + " / " + c.typed);
        const TypedValue::Reading r =
            TypedValue::read(QString::fromUtf8(c.typed), QString::fromUtf8(c.readout));
        EXPECT_EQ(r.status, c.status);
        if (c.status == S::Number) {
            EXPECT_DOUBLE_EQ(r.value, c.value);
        }
    }
    // The fallback of 0 differs from the expected values, so an empty result fails the check.
    EXPECT_DOUBLE_EQ(TypedValue::shown(QStringLiteral("1.06kHz")).value_or(0), 1060.0);
    EXPECT_DOUBLE_EQ(TypedValue::shown(QStringLiteral("104ms")).value_or(0), 0.104);
    EXPECT_EQ(TypedValue::shown(QStringLiteral("-InfdB")).value_or(0), -INFINITY);
    // A text without a number gives no value at all, not zero.
    EXPECT_FALSE(TypedValue::shown(QStringLiteral("OFF")).has_value());
    // The factor leads from the shown number to the base unit: seconds count 1, kilohertz 1000.
    EXPECT_DOUBLE_EQ(TypedValue::unitFactor(QStringLiteral("5.5s")), 1.0);
    EXPECT_DOUBLE_EQ(TypedValue::unitFactor(QStringLiteral("10.6kHz")), 1000.0);
}

// A table-indexed value takes the entry whose text reads nearest; beyond the ends it is refused,
// except that below the lowest finite entry lies an entry that reads minus infinity.
TEST(TypedValueTest, TheNearestTextWinsAndTheEndsBound) {
    // The empty text and "OFF" hold no number. They stay in the list so that the indices must come
    // out right around them.
    const QStringList hz = {"", "16.0Hz", "100Hz", "1.00kHz", "1.06kHz", "23.6kHz", "OFF"};
    const QStringList level = {"-InfdB", "-InfdB", "-96.00dB", "0.00dB", "10.00dB", ""};
    // The returned function holds its own copy of the list, so it may outlive the argument, as
    // with the temporary list at the end. QStringList::value gives an empty string for an index
    // out of range.
    const auto in = [](const QStringList& texts) { return [texts](int v) { return texts.value(v); }; };
    using K = TypedValue::Match::Kind;
    struct Case {
        const QStringList* texts;
        double value;
        K kind;
        int index;
    };
    // 1029 is 29 from 1.00kHz and 31 from 1.06kHz, so it takes index 3. 1030 lies halfway and
    // takes the later entry, as 5 does between 0 and 10 dB. A tiny excess over 23.6kHz is still
    // accepted, but 15.9 is below 16.0Hz and refused. The level -200 falls to index 0, the first
    // of two entries that read minus infinity.
    const Case cases[] = {
        {&hz, 1000, K::Found, 3},    {&hz, 1029, K::Found, 3},         {&hz, 1030, K::Found, 4},
        {&hz, 16, K::Found, 1},      {&hz, 23600, K::Found, 5},        {&hz, 23600.0000001, K::Found, 5},
        {&hz, 15.9, K::Outside, 0},  {&hz, 25000, K::Outside, 0},      {&hz, -INFINITY, K::Outside, 0},
        {&level, -200, K::Found, 0}, {&level, -INFINITY, K::Found, 0}, {&level, -96, K::Found, 2},
        {&level, 11, K::Outside, 0}, {&level, 5, K::Found, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TypedValue::Match m = TypedValue::nearest(c.value, 0, int(c.texts->size()) - 1, in(*c.texts));
        EXPECT_EQ(m.kind, c.kind);
        // An index has a meaning only when an entry was found.
        if (c.kind == K::Found) {
            EXPECT_EQ(m.value, c.index);
        }
    }
    // A refusal also reports the texts at both ends of the range, passing over the entries without
    // a number.
    const TypedValue::Match ends = TypedValue::nearest(30000, 0, 6, in(hz));
    EXPECT_EQ(ends.lowest, "16.0Hz");
    EXPECT_EQ(ends.highest, "23.6kHz");
    EXPECT_EQ(TypedValue::nearest(3, 0, 2, in({"L1", "Center", "R1"})).kind, K::NoNumbers);
}

// Return proposes the typed value in the base of the readout's unit; an empty text, a text that is
// no number, or one of another unit, is refused with a word and nothing is proposed.
TEST_F(NumEditTest, ReturnProposesTheValueInTheReadoutsUnitOrRefusesWithAWord) {
    // Takes the message boxes while the scope lasts, so a refusal can be read back instead of
    // waiting for a user.
    FakePlatformUi ui;
    ScopedPlatformUi scope(&ui);
    struct Case {
        const char* readout;
        const char* typed;
        double proposed; // NaN: nothing proposed, a box says why
        const char* said;
    };
    // NaN can't be a proposed value here, so it marks the rows that expect a refusal.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"2.50kHz", "3", 3000, ""},
        {"2.50kHz", "800Hz", 800, ""},
        {"100Hz", "80", 80, ""},
        {"1.20 s", "20ms", 0.02, ""},
        {"2.50kHz", "7,5", none, "\"7,5\" is not a number, so the value stays as it was."},
        {"2.50kHz", "20ms", none, "\"20ms\" is not a value in Hz or kHz, so the value stays as it was."},
        {"0.70", "3k", none, "\"3k\" carries a unit, and this value has none"},
        // What was typed is kept whole and quoted whole.
        {"2.50kHz", "1e1", none, "\"1e1\" is not a number, so the value stays as it was."},
        {"2.50kHz", "abc", none, "\"abc\" is not a number"},
        {"2.50kHz", "3kHzz", none, "\"3kHzz\" is not a value in Hz or kHz"},
        {"0.70", "123456789012", 123456789012.0, ""},
        {"-12.5 dB", "", none, "Nothing was typed, so the value stays as it was."},
        {"12.0feet", "3ft", 3, ""},
        {"100sample", "5 samples", 5, ""},
        {"3.0m", "250ms", none, "\"250ms\" is not a value in m, so the value stays as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Boxes are cleared and the spy is made anew in each round, so the counts below belong to
        // one case.
        ui.boxes.clear();
        QSignalSpy proposed(mEdit, &CNumEdit::numberProposed);
        mEdit->doEdit(QString::fromUtf8(c.readout), "%.1f", 0);
        QLineEdit* box = field();
        // Emptied by keys instead of setText, so the row with no typed text really leaves an empty
        // field.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        // Nothing may be dropped or cut on the way in, wrong characters and the twelve-digit
        // number included; otherwise the message would quote something else than was typed.
        ASSERT_EQ(box->text(), QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        // A refusal closes the field just as a proposal does.
        EXPECT_FALSE(box->isVisible());
        // NaN is unequal even to itself, so this needs isnan and not a comparison with the marker.
        if (std::isnan(c.proposed)) {
            EXPECT_EQ(proposed.count(), 0);
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes.front().title, "Error");
            // Some rows give just the start of the message, hence contains and not equality.
            EXPECT_TRUE(ui.boxes.front().text.contains(QString::fromUtf8(c.said)))
                << ui.boxes.front().text.toStdString();
        } else {
            EXPECT_TRUE(ui.boxes.empty());
            ASSERT_EQ(proposed.count(), 1);
            EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), c.proposed);
        }
    }
}

// The ends of a refused range read as the readouts show them: a level above 0 dB with its sign.
TEST(NumEditRangeText, LevelsAboveZeroCarryTheirSign) {
    // Built from the minus sign U+2212 and the infinity sign U+221E, not from an ASCII hyphen; the
    // text must come through unaltered.
    const QString inf = QString(QChar(0x2212)) + QChar(0x221E) + QStringLiteral("dB");
    // "10.00dB" gains a plus, "+18.0dB" must not get a second one, and 0.00dB stays bare. Samples
    // and hertz are never signed, however large.
    const struct {
        QString lowest, highest, range;
    } cases[] = {
        {inf, QStringLiteral("10.00dB"), inf + QStringLiteral(" to +10.00dB")},
        {QStringLiteral("-18.0dB"), QStringLiteral("+18.0dB"), QStringLiteral("-18.0dB to +18.0dB")},
        {QStringLiteral("-96.00dB"), QStringLiteral("0.00dB"), QStringLiteral("-96.00dB to 0.00dB")},
        {QStringLiteral("0 samples"), QStringLiteral("26460 samples"),
         QStringLiteral("0 samples to 26460 samples")},
        {QStringLiteral("16.0Hz"), QStringLiteral("20.0kHz"), QStringLiteral("16.0Hz to 20.0kHz")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            CNumEdit::outsideText(c.lowest, c.highest),
            QStringLiteral("The value typed lies outside %1, so the value stays as it was.").arg(c.range))
            << c.range.toStdString();
}

} // namespace
