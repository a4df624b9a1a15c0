/*
 * Shows one of two stored texts and lets the user type a number over it. mAltCount selects the
 * text: at zero setText() fills the normal one, otherwise the alternative one, and the way back to
 * normal is delayed. A typed number leaves through valueChanged() without altering the text here.
 * The background is a picture placed in the palette, so the owner's brush is kept aside in
 * mOwnerBrush.
 */
#include "CLabelDisplay.h"

#include "CNumEdit.h"
#include "MainThread.h"
#include "OneShotTimer.h"
#include "PixmapUtilities.h"
#include "TypedValue.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name) : QLabel(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment(alignment() | Qt::AlignHCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
    // A readout's text is no text to select: a value is typed in the field a double-click opens, and
    // Select All must not mark a readout as if one were open.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

CLabelDisplay::~CLabelDisplay() = default;

void CLabelDisplay::setText(const QString& text) {
    QString& slot = currentSlot();
    // mTextShown lets the first text through even when it is empty and so equal to the fresh slot.
    if (mTextShown && slot == text)
        return;
    slot = text;
    QLabel::setText(text);
    mTextShown = true;
    ++mTextChanges;
    update();
}

void CLabelDisplay::setTextNoUnit(const QString& text) {
    // Cuts the last two characters, whatever they are: "-3.0dB" becomes "-3.0", and a text shorter
    // than two becomes empty.
    setText(text.left(std::max(0, text.size() - 2)));
}

void CLabelDisplay::setFocusColor(const QColor&) {
    // The colour is ignored; what changes is that the tab key now reaches the label as well as a
    // click.
    setFocusPolicy(Qt::StrongFocus);
}

void CLabelDisplay::setFont(const QFont& font) {
    QLabel::setFont(font);
    updateErasePixmap();
    update();
}

void CLabelDisplay::setEditTextPreprocessor(CEditTextPreprocessor* preprocessor) {
    // The label owns the preprocessor from here on and deletes the one it held before.
    mPreprocessor.reset(preprocessor);
}

void CLabelDisplay::altDisplayBegin() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    ++mAltCount;
    const QString shown = currentSlot();
    setText(shown);
}

void CLabelDisplay::altDisplayEnd() {
    if (!NS_Utilities::mainThreadRunning() || mAltCount <= 0)
        return;
    // The count stays up during the hold of 700 ms, so texts set meanwhile still go to the
    // alternative slot.
    OneShotTimer::start(this, "altDisplayEnd", kAltDisplayHoldMs, [this] { handle_altDisplayEnd(); });
}

void CLabelDisplay::handle_altDisplayEnd() {
    if (mAltCount > 0)
        --mAltCount;
    QString& slot = currentSlot();
    // setText() skips a text equal to its slot, so the slot is copied and emptied first. Otherwise
    // the normal text would count as already shown.
    const QString taken = slot;
    slot.clear();
    setText(taken);
}

void CLabelDisplay::acceptNum(double number) {
    setFocus(Qt::OtherFocusReason);
    emit valueChanged(number);
}

void CLabelDisplay::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!mEditable) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    openField();
}

void CLabelDisplay::editTyped(const QString& typed) {
    if (!mEditable || typed.isEmpty())
        return;
    // Must come first: it creates mNumEdit on first use.
    openField();
    mNumEdit->reopen(typed);
}

void CLabelDisplay::openField() {
    // The field is made once and reused, which also keeps the connection single, so a number is
    // not delivered twice.
    if (!mNumEdit) {
        mNumEdit = new NS_Utilities::CNumEdit(this, "numEdit");
        connect(mNumEdit, &NS_Utilities::CNumEdit::numberProposed, this, &CLabelDisplay::acceptNum);
    }
    QString shown = text();
    QString format = mEditFormat;
    if (mPreprocessor)
        mPreprocessor->preprocess(shown, format);
    // A bare number gets its unit: "+1.2" with the unit "dB" opens as "+1.2dB". A text that
    // already names a unit is left alone.
    if (!mValueUnit.isEmpty() && NS_Utilities::TypedValue::unitNames(shown).isEmpty() &&
        NS_Utilities::TypedValue::shown(shown))
        shown += mValueUnit;
    if (format.isNull())
        format = QStringLiteral("%.1f");
    mNumEdit->doEdit(shown, format.toUtf8().constData(), int(alignment()));
}

void CLabelDisplay::timerStart() {
    if (mBlinking)
        return;
    mBlinkTimer = new QTimer(this);
    connect(mBlinkTimer, &QTimer::timeout, this, &CLabelDisplay::timerUpdate);
    // The interval is read here, so a later setUpdateInterval() waits for the next start. At the
    // default of 0 the timer fires whenever the event loop has nothing else to do.
    mBlinkTimer->start(mInterval);
    mBlinking = true;
}

void CLabelDisplay::timerUpdate() {
    if (!mBlinking)
        return;
    setVisible(isHidden());
}

void CLabelDisplay::timerStop() {
    if (!mBlinking)
        return;
    // The blink may stop in its dark half; the label must not stay hidden.
    if (isHidden())
        show();
    mBlinkTimer->stop();
    delete mBlinkTimer;
    mBlinkTimer = nullptr;
    mBlinking = false;
}

void CLabelDisplay::updateErasePixmap() {
    // Has to run before the palette is overwritten below, or the owner's brush would be lost.
    takeOwnerBrush();
    if (size().isEmpty())
        return;
    QPixmap picture(size());
    const QColor disabledFill = QColor::fromRgb(kDisabledFill);
    if (!mImage.isNull() && mSubImages > 1) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, isEnabled() ? 0 : mSubImages - 1), mImage,
                                        QSize(1, mSubImages), nullptr);
    } else if (!mImage.isNull() && mSubImages == 1 && isEnabled()) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, 0), mImage, QSize(1, 1), nullptr);
    } else if (!isEnabled()) {
        picture.fill(disabledFill);
    } else {
        // The owner's own fill, not the picture this label put in its place.
        QPainter(&picture).fillRect(picture.rect(), mOwnerBrush);
    }
    QPalette pal = palette();
    // Remembered so that takeOwnerBrush() can tell this picture from a brush set by the owner.
    mErasePicture = QBrush(picture);
    pal.setBrush(QPalette::All, backgroundRole(), mErasePicture);
    setPalette(pal);
}

void CLabelDisplay::takeOwnerBrush() {
    // Whatever stands in the palette and is not the picture set here is the owner's choice.
    const QBrush current = palette().brush(QPalette::Active, backgroundRole());
    if (current != mErasePicture)
        mOwnerBrush = current;
}

void CLabelDisplay::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateErasePixmap();
}

void CLabelDisplay::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
}
