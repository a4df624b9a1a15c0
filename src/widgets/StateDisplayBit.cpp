/*
 * Gathers parameter values into a bit pattern and paints bands of the on picture over the off
 * picture where bits are set. connectMemAPI registers the observer and calls process once for the
 * first value; later refreshes also run through process, readBits and setValue to a repaint. On
 * another thread process only posts an observer event, so the reading happens later on the main
 * thread.
 */
#include "StateDisplayBit.h"

#include "K_Guard.h"
#include "MainThread.h"

#include <QPainter>

StateDisplayBit::StateDisplayBit(QWidget* parent, const char* name) : QFrame(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

void StateDisplayBit::connectMemAPI() {
    if (!ready())
        return;
    ++mSilent;
    for (int k = 0; k < observedCount(); ++k)
        mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, param + k, channel), nullptr);
    process(nullptr, 0, 0);
    --mSilent;
}

void StateDisplayBit::disconnectMemAPI() {
    // The keys are built again from the address, band count and mode, so these must be the same as
    // at connection for each registration to be removed.
    if (mConnected && ready())
        for (int k = 0; k < observedCount(); ++k)
            mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, param + k, channel));
    mConnected = false;
}

int StateDisplayBit::readBits() const {
    if (!ready())
        return mValue;
    if (!mMultiMode)
        return mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    quint32 bits = 0;
    // Going from the last band down puts band 0 into bit 0: the values 1, 0, 5 of three bands give
    // binary 101, which is 5.
    for (int k = mBands - 1; k >= 0; --k)
        bits = (bits << 1) |
               (mMemAPI->MAPI_getIndParam(element, param + k, channel, false, nullptr) != 0 ? 1u : 0u);
    return static_cast<int>(bits);
}

void StateDisplayBit::process(const quint8*, int operation, quint32) {
    // Defaults, copy and paste belong to the parameters' own editors.
    if (operation != 0 || !ready())
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    setValue(readBits());
}

void StateDisplayBit::setValue(int value) {
    if (!NS_Utilities::mainThreadRunning() || value == mValue)
        return;
    mValue = value;
    update();
}

void StateDisplayBit::setCombinedOnImage(const QPixmap& image) {
    mOnImage = image;
    if (!image.isNull())
        setFixedSize(image.size());
    update();
}

void StateDisplayBit::setCombinedOffImage(const QPixmap& image) {
    mOffImage = image;
    if (!image.isNull())
        setFixedSize(image.size());
    update();
}

void StateDisplayBit::setnSubImages(int value) {
    mBands = static_cast<quint8>(value);
    update();
}

void StateDisplayBit::paintEvent(QPaintEvent*) {
    // Zero bands would divide by zero below, and the sizes must agree because each on band covers
    // the same rectangle of the off picture.
    if (mBands == 0 || mOnImage.isNull() || mOffImage.isNull() || mOnImage.size() != mOffImage.size())
        return;
    const int band = mOnImage.height() / mBands;
    QPainter painter(this);
    painter.drawPixmap(0, 0, mOffImage);
    // Read anew: a change of a single band's parameter must show even before its refresh arrives.
    const quint32 bits = static_cast<quint32>(readBits());
    // Shifting a 32-bit value by 32 or more is undefined, so later bands stay off. With 4 bands in
    // a height of 40, bits 5 draws the bands at 0 and 20.
    for (int i = 0; i < mBands && i < 32; ++i)
        if (bits & (1u << i))
            painter.drawPixmap(0, i * band, mOnImage, 0, i * band, mOnImage.width(), band);
}
