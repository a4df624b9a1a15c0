#include "CNumEdit.h"

#include "PlatformUi.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

namespace NS_Utilities {

namespace {

// One floating-point conversion and nothing else that takes an argument.
bool isNumberFormat(const char* format) {
    static const QRegularExpression pattern(
        QStringLiteral("^[^%]*(%%[^%]*)*%[-+ #0]*\\d*(\\.\\d+)?[fFeEgG]([^%]|%%)*$"));
    return format && pattern.match(QString::fromLatin1(format)).hasMatch();
}

// The entry object a field answers to, so that a field taken over from an earlier one ends once.
const char kOwnerProperty[] = "k9_numEditOwner";

} // namespace

const char* const CNumEdit::kFieldName = "private.tesmer/fw/dynamic_edit_control";

CNumEdit::MyLineEdit::MyLineEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumEdit::MyLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    mContextMenu = menu;
    menu->popup(event->globalPos());
}

CNumEdit::CNumEdit(QWidget* parent, const char* name)
    : QObject(parent), mValidator(new QDoubleValidator(-999999.9, 999999.9, 6, this)) {
    setObjectName(QString::fromLatin1(name));
}

QWidget* CNumEdit::valueWidget() const {
    QObject* owner = parent();
    return owner && owner->isWidgetType() ? static_cast<QWidget*>(owner) : nullptr;
}

CNumEdit::MyLineEdit* CNumEdit::existingBox() const {
    QWidget* widget = valueWidget();
    if (!widget)
        return nullptr;
    return dynamic_cast<MyLineEdit*>(widget->findChild<QLineEdit*>(QString::fromLatin1(kFieldName)));
}

QLineEdit* CNumEdit::editBox() {
    QWidget* widget = valueWidget();
    if (!widget)
        return nullptr;
    MyLineEdit* box = existingBox();
    if (box) {
        // A field left by an earlier entry object answers to this one from now on.
        disconnect(box, &QLineEdit::editingFinished, nullptr, nullptr);
        disconnect(box, &QLineEdit::returnPressed, nullptr, nullptr);
    } else {
        box = new MyLineEdit(widget);
        box->setObjectName(QString::fromLatin1(kFieldName));
        QPalette palette = box->palette();
        const QColor text = widget->palette().color(widget->foregroundRole());
        const QColor background = widget->palette().color(widget->backgroundRole());
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setBrush(group, QPalette::Text, text);
            palette.setBrush(group, QPalette::WindowText, text);
            palette.setBrush(group, QPalette::Base, background);
            palette.setBrush(group, QPalette::Window, background);
        }
        box->setPalette(palette);
        box->setFrame(false);
        box->setMaxLength(kMaxLength);
        box->setGeometry(widget->rect());
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        box->hide();
    }
    box->setValidator(mValidator);
    box->setProperty(kOwnerProperty, QVariant::fromValue<QObject*>(this));
    box->removeEventFilter(this);
    box->installEventFilter(this);
    connect(box, &QLineEdit::editingFinished, this, &CNumEdit::abortInput);
    connect(box, &QLineEdit::returnPressed, this, &CNumEdit::acceptInput);
    return box;
}

void CNumEdit::doEdit(const QString& text, const char* format, int alignment) {
    QLineEdit* box = editBox();
    if (!box)
        return;
    if (alignment != 0)
        box->setAlignment(static_cast<Qt::Alignment>(alignment));

    QString number = text;
    for (int i = 0; i < number.size(); ++i) {
        if (number.at(i).isLetter()) {
            number.truncate(i);
            break;
        }
    }
    // A text with the infinity sign (or the console's U+20AC for it) is no number to reformat.
    if (!number.contains(QChar(0x221E)) && !number.contains(QChar(0x20AC))) {
        const double value = number.trimmed().toDouble();
        // The format comes from the widget's configuration; anything but one number conversion
        // would read arguments that are not there.
        number = QString::asprintf(isNumberFormat(format) ? format : "%.1f", value);
    }
    mEnded = false;
    box->setText(number);
    box->selectAll();
    box->show();
    box->raise();
    box->setFocus(Qt::OtherFocusReason);
}

bool CNumEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != existingBox() ||
        watched->property(kOwnerProperty).value<QObject*>() != this)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptInput();
        return true;
    case Qt::Key_Escape:
        abortInput();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void CNumEdit::acceptInput() {
    MyLineEdit* box = existingBox();
    if (!box)
        return;
    bool number = false;
    const QString typed = box->text().trimmed();
    const double value = typed.toDouble(&number);
    if (typed.isEmpty()) {
        abortInput();
        return;
    }
    if (!number) {
        // Nothing is proposed: the display goes on showing the value in force.
        abortInput();
        PlatformUi::current().messageBox(
            QMessageBox::Warning, valueWidget(), QCoreApplication::translate("CNumEdit", "Error"),
            QCoreApplication::translate("CNumEdit", "\"%1\" is not a number, so the value stays as it was.\n"
                                                    "Decimals take a point, as in 7.5.")
                .arg(typed),
            QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    emit numberProposed(value);
    box->hide();
    emit inputAccepted(value);
    // The entry ends as when the field is left: the value widget takes the focus back.
    abortInput();
}

void CNumEdit::abortInput() {
    if (mEnded)
        return;
    MyLineEdit* box = existingBox();
    if (box && box->contextMenu()) {
        QWidget* menu = box->contextMenu();
        if (QApplication::focusWidget() == menu || QApplication::activePopupWidget() == menu)
            return; // the field's own context menu: the entry goes on
    }
    mEnded = true; // hiding the field ends its editing again, from inside this call
    double value = 0;
    if (box) {
        value = box->text().toDouble();
        box->hide();
    }
    QWidget* widget = valueWidget();
    bool minimised = false;
    for (QWidget* w = widget; w; w = w->parentWidget())
        minimised = minimised || w->isMinimized();
    if (widget && !minimised)
        widget->setFocus(Qt::OtherFocusReason);
    emit inputAborted(value);
}

} // namespace NS_Utilities
