#include "CNameEditor.h"
#include "FontMap.h"
#include "Screenshot.h"
#include "TNameObserver.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace widgettest;

namespace {

class NameEditorTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window->setFocusPolicy(Qt::StrongFocus);
        editor = new CNameEditor(window.get(), "name");
        other = new QLineEdit(window.get());
        other->move(0, 40);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Opens an edit the way a click does.
    void startEdit() {
        editor->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(editor->hasFocus());
        ASSERT_TRUE(editor->isEditing());
    }
    QStringList events;
    void record() {
        QObject::connect(editor, &CNameEditor::acceptEdit, editor, [this] { events << "accept"; });
        QObject::connect(editor, &CNameEditor::abortEdit, editor, [this] { events << "abort"; });
        QObject::connect(editor, &QLineEdit::returnPressed, editor, [this] { events << "return"; });
        QObject::connect(editor, &CNameEditor::hideEdit, editor, [this] { events << "hide"; });
    }

    // Types each character as a key carrying its text (keys of any script, as a keyboard sends them).
    static void type(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &release);
        }
    }

    CNameEditor* editor = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NameEditorTest, TruncationModesTidyOnlyTheirEnd) {
    struct Case {
        CNameEditor::TrancateMode mode;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {CNameEditor::NoTruncation, "  name  ", "  name  "},
        {CNameEditor::TruncateLeading, "  name  ", "name  "},
        {CNameEditor::TruncateTrailing, "  name  ", "  name"},
        {CNameEditor::TruncateBoth, "  name  ", "name"},
        {CNameEditor::TruncateLeading, "   ", "   "},
        {CNameEditor::TruncateTrailing, "   ", "   "},
        {CNameEditor::TruncateBoth, "   ", ""},
        {CNameEditor::TruncateBoth, "", ""},
    };
    QSignalSpy labels(editor, &CNameEditor::setLabel);
    for (const Case& c : cases) {
        editor->setTrancateMode(c.mode);
        editor->setText(QString::fromLatin1(c.in));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.out)) << c.mode << " '" << c.in << "'";
    }
    EXPECT_EQ(labels.count(), 0);
    // Pop-up use carries the tidied text on to the label.
    editor->hideAfterEdit = true;
    editor->setText(QStringLiteral(" MC "));
    ASSERT_EQ(labels.count(), 1);
    EXPECT_EQ(labels.at(0).at(0).toString(), QStringLiteral("MC"));
    // Setting a mode does not touch the shown text.
    editor->setTrancateMode(CNameEditor::NoTruncation);
    EXPECT_EQ(editor->text(), QStringLiteral("MC"));
}

TEST_F(NameEditorTest, OnlyCharactersTheConsoleHoldsCanBeTyped) {
    startEdit();
    struct Case {
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("{"), QString()},
        {QString(QChar(0xE9)), QString()}, // an accented letter
        {QStringLiteral("|~"), QString()},
        {QStringLiteral("#\\\","), QStringLiteral("#\\\",")},
        {QStringLiteral("Aa9 ()[]/!$%&*+-.:;<=>?@^_'`"), QStringLiteral("Aa9 ()[]/!$%&*+-.:;<=>?@^_'`")},
        // White space that is not a plain space is stored as one.
        {QString(QChar(0xA0)) + QStringLiteral("x") + QChar(0x2003) + QStringLiteral("y"),
         QStringLiteral(" x y")},
    };
    for (const Case& c : cases) {
        editor->clear();
        type(editor, c.typed);
        EXPECT_EQ(editor->text(), c.shown) << c.typed.toStdString();
    }
    // A pasted text with one refused character is refused whole.
    editor->clear();
    editor->insert(QStringLiteral("ab{c"));
    EXPECT_EQ(editor->text(), QString());
}

TEST_F(NameEditorTest, ReturnAcceptsOnceAndEscapeAbandons) {
    record();
    startEdit();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"accept", "return"}));
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), window.get());

    events.clear();
    startEdit();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(events, QStringList{"abort"});
    EXPECT_EQ(QApplication::focusWidget(), window.get());

    // Not editing: Return only gets the line edit's own handling.
    events.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(events, QStringList{"return"});

    // Focus leaving accepts; the slots end an edit without a focus change.
    events.clear();
    startEdit();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(events, QStringList{"accept"});
    startEdit();
    editor->forceAbort();
    editor->finishEditing();
    EXPECT_EQ(events, (QStringList{"accept", "abort", "accept"}));
}

// A double-click on "ch 3" takes the whole name, wherever it lands: typing replaces all of it.
TEST_F(NameEditorTest, ADoubleClickSelectsTheWholeName) {
    editor->resize(80, 20);
    editor->setText(QStringLiteral("ch 3"));
    for (int x : {4, 40}) {
        SCOPED_TRACE(x);
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
        QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
        EXPECT_EQ(editor->selectedText(), QStringLiteral("ch 3"));
    }
    QTest::keyClicks(editor, QStringLiteral("Kick"));
    EXPECT_EQ(editor->text(), QStringLiteral("Kick"));
}

TEST_F(NameEditorTest, OwnContextMenuKeepsTheEditOpenOtherFocusAccepts) {
    record();
    editor->keepOnContextMenu = true;
    startEdit();
    std::unique_ptr<QMenu> menu(editor->createPopupMenu());
    ASSERT_EQ(editor->contextMenu(), menu.get());
    menu->popup(editor->mapToGlobal(QPoint(2, 2)));
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(editor, &toMenu);
    EXPECT_TRUE(editor->isEditing());
    EXPECT_TRUE(events.isEmpty());
    menu->hide();

    QMenu foreign;
    foreign.popup(QPoint(0, 0));
    QCoreApplication::sendEvent(editor, &toMenu);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(events, QStringList{"accept"});
    foreign.hide();
}

TEST_F(NameEditorTest, PopupFieldHidesOnEveryFocusLoss) {
    record();
    editor->hideAfterEdit = true;
    editor->keepOnContextMenu = true;
    editor->hide();
    events.clear(); // the window gave the field the focus when it was shown
    editor->focusIn();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isEditing());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"accept", "hide", "return"}));
    EXPECT_TRUE(editor->isHidden());

    // Also without an edit open.
    events.clear();
    editor->show();
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    EXPECT_EQ(events, QStringList{"hide"});
    EXPECT_TRUE(editor->isHidden());
}

// A pop-up name field as the Master window has one: frameless, over a label of its own size, in
// the enlarged font of an editor window. A name of full length shows whole and centred when the
// field opens, where the label showed it, rather than with its first letter scrolled away.
TEST_F(NameEditorTest, APopupFieldShowsAWholeNameWhereItsLabelShowedIt) {
    FontMap::installSubstitutions(); // the fonts the program uses
    QWidget host(window.get());
    host.setGeometry(0, 80, 89, 49);
    host.setAutoFillBackground(true);
    QPalette dark = host.palette();
    dark.setColor(QPalette::Window, QColor(20, 64, 112));
    host.setPalette(dark);
    QFont font(QStringLiteral("Dewarden Dot Font 3"));
    font.setPointSize(10);
    const QRect area(12, 28, 65, 16);
    auto* label = new QLabel(&host);
    label->setGeometry(area);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    auto* field = new CNameEditor(&host, "ch_name");
    field->hideAfterEdit = true;
    field->setGeometry(area);
    field->setFont(font);
    field->setMaxLength(8);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setTrancateMode(CNameEditor::TruncateTrailing);
    field->hide();
    QObject::connect(field, &CNameEditor::setLabel, label, &QLabel::setText);
    QObject::connect(field, &CNameEditor::hideEdit, label, &QWidget::show);
    host.show();
    const QFontMetrics metrics(font);
    for (const QString& name :
         {QStringLiteral("ch 1    "), QStringLiteral("KickDrum"), QStringLiteral("WWWWWWWW")}) {
        SCOPED_TRACE(name.toStdString());
        field->setText(name);
        const QString shown = field->text();
        label->hide();
        field->focusIn();
        field->grab(); // lays the text out as painting does
        const int advance = metrics.horizontalAdvance(shown);
        // The cursor stands after the last letter, so the first one starts an advance before it.
        const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - advance;
        EXPECT_GE(start, 0) << "the first letter is cut off";
        EXPECT_LE(start + advance, field->width()) << "the last letter is cut off";
        // Where the label had it: centred on the label's place.
        EXPECT_NEAR(field->x() + start, area.center().x() - advance / 2, 2) << "not where the label was";
        EXPECT_TRUE(host.rect().contains(field->geometry()));
        K9Screenshot::save(&host, QStringLiteral("name_field_open_%1").arg(name.trimmed()), 4);
        other->setFocus();
        EXPECT_TRUE(field->isHidden());
        EXPECT_EQ(field->geometry(), area) << "hidden, the field takes back its place";
        EXPECT_EQ(label->text(), name.trimmed());
    }
}

TEST_F(NameEditorTest, AcceptedNameIsStoredFourCharactersPerParameter) {
    editor->setMaxLength(8);
    TNameObserver::CreateAndConnect(editor, QStringLiteral("00kNameInputChannel/kNameShort1"), true, 2, true);
    api->MAPI_assignServer(window.get(), 0);
    QCoreApplication::sendPostedEvents();
    api->clearWrites();
    startEdit();
    editor->selectAll();
    type(editor, QStringLiteral("KICK") + QChar(0xA0) + QStringLiteral("IN"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(read(elem::kNameInputChannel, 0, 0), int(0x4B49434B)); // "KICK"
    EXPECT_EQ(read(elem::kNameInputChannel, 1, 0), int(0x20494E20)); // " IN" and a padding space
    // Accepting again without a change writes nothing; abandoning reloads the stored name.
    const size_t writes = api->writes().size();
    EXPECT_EQ(writes, 2u);
    startEdit();
    editor->finishEditing();
    EXPECT_EQ(api->writes().size(), writes);
    startEdit();
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(api->writes().size(), writes);
    // A name changed in the memory reaches the field through its truncation mode.
    editor->setTrancateMode(CNameEditor::TruncateTrailing);
    set(elem::kNameInputChannel, 1, 0, 0x20202020);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(editor->text(), QStringLiteral("KICK"));
}

} // namespace
