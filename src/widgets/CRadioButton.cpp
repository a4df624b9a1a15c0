/*
 * Keeps a checkable image button and one parameter value in step. Memory changes reach process,
 * which sets the checked state; the toggled signal that follows, like one from a click, runs
 * handleStateChanged, which writes the on value unless mSilent is raised. Turning off is undone
 * while memory still holds that value. Separately, mTrackingNow spans a press up to its release or
 * the end of the delay timer, and drawButton picks the picture from it.
 */
#include "CRadioButton.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CRadioButton::CRadioButton(QWidget* parent, const char*) : QRadioButton(parent) {
    setObjectName(QString());
    connect(this, &QAbstractButton::toggled, this, &CRadioButton::handleStateChanged);
    setFocusPolicy(Qt::NoFocus);
    TMemProxy::setNumDefaultKind(0);
}

void CRadioButton::connectMemAPI() {
    if (!ready())
        return;
    // A toggle that happens during registration must not write the parameter back.
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    --mSilent;
}

void CRadioButton::process(const quint8* data, int operation, quint32) {
    if (!ready())
        return;
    // Widgets may be touched on the main thread only, so another thread posts an event and leaves
    // the button as it is.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    setWidgetShowState(this);
    int value = 0;
    switch (operation) {
    case TBoundValue::kDefault:
    case TBoundValue::kPaste:
    case TBoundValue::kCopy:
        value = TBoundValue::valueForOperation(*this, data, operation);
        break;
    default:
        value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
        break;
    }
    // Must live until the end of the function: setChecked below runs handleStateChanged
    // synchronously, and that reads mSilent to tell a refresh from a click.
    TMemSilentHelper silence(mSilent, operation);
    const bool on = value == mOnValue;
    if (on != isChecked()) {
        // Radio buttons of one parent exclude each other: a refresh that clears this one must not
        // wait for another to be checked.
        const bool exclusive = autoExclusive();
        setAutoExclusive(false);
        setChecked(on);
        setAutoExclusive(exclusive);
    }
}

void CRadioButton::handleStateChanged(bool on) {
    if (!ready())
        return;
    if (on) {
        if (mSilent == 0)
            mMemAPI->MAPI_setIndParam(element, param, channel, mOnValue, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
        return;
    }
    if (mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr) == mOnValue) {
        // The value is still in memory: the button goes off only when another value arrives.
        const bool exclusive = autoExclusive();
        // With exclusivity on, checking this button again would uncheck the sibling that was just
        // clicked.
        setAutoExclusive(false);
        setChecked(true);
        setAutoExclusive(exclusive);
    }
}

bool CRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void CRadioButton::mousePressEvent(QMouseEvent* event) {
    // Accepting the ignored press keeps it from travelling on to the parent widget.
    if (mTrackingNow) {
        event->accept();
        return;
    }
    mTrackingNow = true;
    QRadioButton::mousePressEvent(event);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!hasTrackingImage()) {
        mTrackingNow = false;
    } else {
        if (!mDelay) {
            mDelay = new QTimer(this);
            mDelay->setObjectName(QStringLiteral("clickDelay"));
            mDelay->setSingleShot(true);
            connect(mDelay, &QTimer::timeout, this, &CRadioButton::clickDelayDone);
        }
        mDelay->start(mClickDelay);
    }
    QRadioButton::mouseReleaseEvent(event);
}

void CRadioButton::clickDelayDone() {
    mTrackingNow = false;
    update();
}

void CRadioButton::setOffState(const QPixmap& image) {
    mOff = image;
    // The off image fixes the widget's size; a null image leaves the size as it was.
    if (!image.isNull())
        setFixedSize(image.size());
}

void CRadioButton::drawButton(QPainter& painter) {
    if (mSubImages >= 3 && !mStrip.isNull()) {
        // Frames are stacked vertically: on, off, tracking. A strip 60 high with 3 frames gives h
        // = 20, so an unchecked button copies from y = 20 and a tracking one from y = 40.
        const int h = mStrip.height() / mSubImages;
        const int frame = mTrackingNow ? 2 : (isChecked() ? 0 : 1);
        const QPixmap cell = mStrip.copy(0, frame * h, mStrip.width(), h);
        if (isEnabled())
            painter.drawPixmap(0, 0, cell);
        else
            painter.drawImage(QPoint(0, 0), NS_Utilities::applyGreyTransformation(cell));
        return;
    }
    const QPixmap& image = (mTrackingNow && !mTracking.isNull()) ? mTracking : (isChecked() ? mOn : mOff);
    if (!image.isNull())
        painter.drawPixmap(0, 0, image);
}

void CRadioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawButton(painter);
}
