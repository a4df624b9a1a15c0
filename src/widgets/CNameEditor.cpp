#include "CNameEditor.h"

#include "CNameValidator.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

CNameEditor::CNameEditor(QWidget* parent, const char* name) : QLineEdit(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    mValidator = new CNameValidator(this);
    setValidator(mValidator);
    connect(this, &QLineEdit::textChanged, this, &CNameEditor::fitToText);
}

CNameEditor::~CNameEditor() {
    setValidator(nullptr);
    delete mValidator;
}

QString CNameEditor::truncated(const QString& text, TrancateMode mode) {
    int first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    const bool allSpace = first == text.size();
    switch (mode) {
    case TruncateLeading:
        return allSpace ? text : text.mid(first);
    case TruncateTrailing: {
        if (allSpace)
            return text;
        int last = text.size() - 1;
        while (text.at(last).isSpace())
            --last;
        return text.left(last + 1);
    }
    case TruncateBoth:
        return text.trimmed();
    case NoTruncation:
    default:
        return text;
    }
}

void CNameEditor::setText(const QString& text) {
    const QString shown = truncated(text, mTrancateMode);
    if (hideAfterEdit)
        emit setLabel(shown);
    QLineEdit::setText(shown);
}

void CNameEditor::beginEdit() {
    mEditing = true;
}

// Every accepted edit hands on plain spaces only: the validator maps typed and pasted white space,
// this covers a text set by a program and then edited.
void CNameEditor::endEdit(bool accepted) {
    mEditing = false;
    if (!accepted) {
        emit abortEdit();
        return;
    }
    if (isModified()) {
        const QString plain = CNameValidator::plainSpaces(text());
        if (plain != text()) {
            const int cursor = cursorPosition();
            QLineEdit::setText(plain);
            setCursorPosition(cursor);
            setModified(true);
        }
    }
    emit acceptEdit();
}

void CNameEditor::forceAbort() {
    endEdit(false);
}

void CNameEditor::finishEditing() {
    endEdit(true);
}

void CNameEditor::focusParent() {
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
}

void CNameEditor::focusInEvent(QFocusEvent* event) {
    beginEdit();
    QLineEdit::focusInEvent(event);
}

void CNameEditor::focusIn() {
    show();
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    focusInEvent(&event);
    setFocus(Qt::OtherFocusReason);
}

void CNameEditor::focusOutEvent(QFocusEvent* event) {
    if (keepOnContextMenu && mContextMenu &&
        (QApplication::focusWidget() == mContextMenu || QApplication::activePopupWidget() == mContextMenu))
        return;
    if (mEditing)
        endEdit(true);
    QLineEdit::focusOutEvent(event);
    if (hideAfterEdit) {
        hide();
        emit hideEdit();
    }
}

void CNameEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (mEditing && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        endEdit(key != Qt::Key_Escape);
        clearFocus();
        focusParent();
    }
    QLineEdit::keyPressEvent(event);
}

// A field without a frame stands in for a label of its size (the pop-up use). The line edit needs
// a few pixels more than a label for its margins and cursor, and would scroll the first letters of
// a name that just fits the label out of sight; so while it is shown it widens about its centre,
// within its parent, until the whole name fits where the label showed it.
void CNameEditor::fitToText() {
    if (hasFrame() || !parentWidget() || !isVisible())
        return;
    if (!mPlaced.isValid())
        mPlaced = geometry();
    constexpr int kLineEditRoom = 2 * 2 + 2; // the line edit's side margins and its cursor
    const int needed = fontMetrics().horizontalAdvance(text()) + kLineEditRoom;
    QRect wanted = mPlaced;
    if (needed > wanted.width()) {
        const int grow = needed - wanted.width();
        wanted.adjust(-(grow + 1) / 2, 0, grow / 2, 0);
        const QRect room = parentWidget()->rect();
        if (wanted.left() < room.left())
            wanted.moveLeft(room.left());
        if (wanted.right() > room.right())
            wanted.moveRight(room.right());
        wanted.setLeft(std::max(wanted.left(), room.left()));
        wanted.setRight(std::min(wanted.right(), room.right()));
    }
    if (wanted != geometry())
        setGeometry(wanted);
}

void CNameEditor::showEvent(QShowEvent* event) {
    mPlaced = QRect();
    QLineEdit::showEvent(event);
    fitToText();
}

// Hidden again, the field takes back the place its owner gave it.
void CNameEditor::hideEvent(QHideEvent* event) {
    if (mPlaced.isValid() && geometry() != mPlaced)
        setGeometry(mPlaced);
    mPlaced = QRect();
    QLineEdit::hideEvent(event);
}

QMenu* CNameEditor::createPopupMenu() {
    QMenu* menu = createStandardContextMenu();
    mContextMenu = menu;
    return menu;
}

// The right-click menu is made through createPopupMenu, so keepOnContextMenu keeps the edit open
// while it is up.
// A name is one thing: a double-click takes all of it, as the scene and library titles do, so
// that typing replaces it rather than one of its words.
void CNameEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectAll();
    event->accept();
}

void CNameEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createPopupMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
