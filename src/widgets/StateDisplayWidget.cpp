/*
 * Maps one parameter value to a frame of an image strip and draws it both in paintEvent and into
 * the background brush. A refresh enters through process, which posts an event when off the main
 * thread and otherwise reads the value and calls show; show stores a changed value, renews the
 * brush and requests a repaint. setValueFromData writes to memory without touching mValue itself.
 * The picture and frame count have to be set before polish, which sizes the widget to one frame.
 */
#include "StateDisplayWidget.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "PixmapUtilities.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

StateDisplayWidget::StateDisplayWidget(QWidget* parent, const char*) : QFrame(parent) {
    setObjectName(QString());
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

int StateDisplayWidget::pixmapId(int value) const {
    int v = value;
    if (mBooleanLogic)
        v = value == mCmpValue ? 1 : 0;
    // The clamp keeps the result inside the strip: with 4 frames, value 9 gives frame 3 and the
    // unset value frame 0. The inner max keeps the upper bound at 0 when there are no frames.
    return std::clamp(v, 0, std::max(0, int(mSubImages) - 1));
}

void StateDisplayWidget::setnSubImages(int frames) {
    // Clamped before the narrowing to 8 bits, where 256 would otherwise turn into 0.
    mSubImages = static_cast<quint8>(std::clamp(frames, 0, 255));
}

void StateDisplayWidget::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    process(nullptr, 0, 0);
    --mSilent;
}

void StateDisplayWidget::process(const quint8*, int operation, quint32) {
    // A display has no default, copy or paste of its own.
    if (operation != 0 || !memAPIReady() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    show(mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr));
}

void StateDisplayWidget::show(int value) {
    if (value == mValue)
        return;
    mValue = value;
    updateErasePixmap();
    update();
}

void StateDisplayWidget::setValue(int value) {
    if (NS_Utilities::mainThreadRunning())
        show(value);
}

void StateDisplayWidget::setValueFromData(int value) {
    if (!memAPIReady() || !mMemAPI)
        return;
    mMemAPI->MAPI_setIndParam(element, param, channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mPressed = true;
    event->accept();
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mPressed) {
        // Cleared before the signal goes out, so a connected slot already finds the press
        // finished.
        mPressed = false;
        emit clicked(channel + first);
    }
    event->accept();
}

void StateDisplayWidget::polish() {
    ensurePolished();
    // The zero test protects the division; a strip of 20 x 80 with 4 frames gives a widget of 20 x
    // 20.
    if (mSubImages != 0 && !mImage.isNull())
        setFixedSize(mImage.width(), mImage.height() / mSubImages);
    updateErasePixmap();
}

void StateDisplayWidget::repaintScreenPrimitive(QPainter& painter) {
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, pixmapId(mValue)), mImage, QSize(1, mSubImages),
                                    nullptr);
}

void StateDisplayWidget::updateErasePixmap(QPixmap* picture) {
    QPixmap rendered;
    if (!picture) {
        // At least 1 x 1, because a painter cannot start on a null pixmap. The transparent fill is
        // needed since a new pixmap's content is undefined.
        rendered = QPixmap(size().expandedTo(QSize(1, 1)));
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        repaintScreenPrimitive(painter);
        picture = &rendered;
    }
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(*picture));
    setPalette(pal);
}

void StateDisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}
