#include "CNumEdit.h"

#include "PlatformUi.h"
#include "TypedValue.h"

#include <QApplication>
#include <QContextMenuEvent>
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

// The digits after the point of a number's text.
int decimalsOf(const QString& number) {
    const int point = number.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int digits = 0;
    while (point + 1 + digits < number.size() && number.at(point + 1 + digits).isDigit())
        ++digits;
    return digits;
}

QString numEditTr(const char* text) {
    return QCoreApplication::translate("CNumEdit", text);
}

// Keys typed while a refusal's box is open: the characters are kept (Backspace takes the last one
// back), the keys that end a box pass.
class TypedAheadCatcher : public QObject {
public:
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QObject::eventFilter(watched, event);
        if (key->key() == Qt::Key_Backspace) {
            text.chop(1);
            return true;
        }
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return QObject::eventFilter(watched, event);
        text += typed;
        return true;
    }
};

QString gTypedAhead;

} // namespace

const char* const CNumEdit::kFieldName = "private.tesmer/fw/dynamic_edit_control";

CNumEdit::MyLineEdit::MyLineEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumEdit::MyLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    mContextMenu = menu;
    menu->popup(event->globalPos());
}

CNumEdit::CNumEdit(QWidget* parent, const char* name) : QObject(parent) {
    setObjectName(QString::fromLatin1(name));
}

void CNumEdit::refuse(QWidget* parent, const QString& text) {
    TypedAheadCatcher catcher;
    if (qApp)
        qApp->installEventFilter(&catcher);
    PlatformUi::current().messageBox(QMessageBox::Warning, parent, numEditTr("Error"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
    if (qApp)
        qApp->removeEventFilter(&catcher);
    gTypedAhead = catcher.text;
}

QString CNumEdit::takeTypedAhead() {
    QString text;
    text.swap(gTypedAhead);
    return text;
}

void CNumEdit::reopen(const QString& text) {
    QLineEdit* box = editBox();
    if (!box || text.isEmpty())
        return;
    mEnded = false;
    box->setText(text);
    box->deselect();
    box->end(false);
    box->show();
    box->raise();
    box->setFocus(Qt::OtherFocusReason);
}

QString CNumEdit::outsideText(const QString& lowest, const QString& highest) {
    // A level above 0 dB reads with its sign, as the level readouts show it ("+10.00dB").
    const auto signedLevel = [](const QString& end) {
        if (!end.endsWith(QLatin1String("dB")) || end.startsWith(QLatin1Char('+')))
            return end;
        bool isNumber = false;
        const double level = end.left(end.size() - 2).trimmed().toDouble(&isNumber);
        return isNumber && level > 0 ? QLatin1Char('+') + end : end;
    };
    return numEditTr("The value typed lies outside %1 to %2, so the value stays as it was.")
        .arg(signedLevel(lowest), signedLevel(highest));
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
    // No validator: a key that types nothing tells nobody why; the text is refused on Return with
    // the reason instead.
    box->setValidator(nullptr);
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
        const QString formatted = QString::asprintf(isNumberFormat(format) ? format : "%.1f", value);
        // Fewer decimals than the readout shows would make a Return on the untouched field move
        // the value ("1.06kHz" entered again as 1.1 kHz).
        const int shownDecimals = decimalsOf(number);
        number = shownDecimals > decimalsOf(formatted) ? QString::asprintf("%.*f", shownDecimals, value)
                                                       : formatted;
    }
    mEnded = false;
    mReadout = text;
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

std::optional<double> CNumEdit::readOrRefuse(QWidget* parent, const QString& typed, const QString& readout) {
    const QString text = typed.trimmed();
    const TypedValue::Reading reading = TypedValue::read(text, readout);
    switch (reading.status) {
    case TypedValue::Status::Number:
        return reading.value;
    case TypedValue::Status::Empty:
        refuse(parent, numEditTr("Nothing was typed, so the value stays as it was."));
        break;
    case TypedValue::Status::NotANumber:
        refuse(parent, numEditTr("\"%1\" is not a number, so the value stays as it was.\n"
                                 "Decimals take a point, as in 7.5.")
                           .arg(text));
        break;
    case TypedValue::Status::WrongUnit:
        if (TypedValue::unitNames(readout).isEmpty())
            refuse(parent, numEditTr("\"%1\" carries a unit, and this value has none, so the value "
                                     "stays as it was.")
                               .arg(text));
        else
            refuse(parent, numEditTr("\"%1\" is not a value in %2, so the value stays as it was.")
                               .arg(text, TypedValue::unitNames(readout)));
        break;
    }
    return std::nullopt;
}

void CNumEdit::acceptInput() {
    MyLineEdit* box = existingBox();
    if (!box)
        return;
    const QString typed = box->text();
    const TypedValue::Reading reading = TypedValue::read(typed, mReadout);
    takeTypedAhead();
    if (reading.status != TypedValue::Status::Number) {
        // Nothing is proposed: the display goes on showing the value in force.
        abortInput();
        readOrRefuse(valueWidget(), typed, mReadout);
        reopen(takeTypedAhead());
        return;
    }
    {
        const TypedValue::BaseReadingScope inBase(reading.value, reading.inBase);
        emit numberProposed(reading.value);
    }
    // A refusal of the value's control may have caught what was typed on.
    const QString typedAhead = takeTypedAhead();
    box->hide();
    emit inputAccepted(reading.value);
    // The entry ends as when the field is left: the value widget takes the focus back.
    abortInput();
    reopen(typedAhead);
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
        const TypedValue::Reading reading = TypedValue::read(box->text(), mReadout);
        value = reading.status == TypedValue::Status::Number ? reading.value : 0.0;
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
