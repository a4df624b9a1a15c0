/*
 * Runs a slider whose value lives in the console's memory. A value reaches the screen through
 * positionFromValue() and comes back from the mouse through valueFromPosition(); both ask the
 * memory interface for its curve and fall back to the linear mapping of CSlider. A change made on
 * the widget ends in sliderChange(), which writes it out, while a change in memory arrives in
 * process(). The counter mSilent ties the two together: while it is not zero, sliderChange()
 * writes nothing, so a value just read is not sent back.
 */
#include "CFader.h"

#include "MainThread.h"
#include "MemAPIMouseFilter.h"
#include "OneShotTimer.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

CFader::CFader(QWidget* parent, const char*) : CSlider(0, 1023, 10, 0, Qt::Vertical, parent, nullptr) {
    setFocusPolicy(Qt::WheelFocus);
}

// Mirrors a value within its range; the signs of the bounds choose the formula. With 0 to 1023,
// 100 becomes 923; with -50 to 50, 20 becomes -20; with -100 to 0, -30 becomes 30 - 100 = -70.
// Short of the final clamp, a second call gives the first value back, so the same function serves
// both directions of the mapping.
int CFader::applyFlipedTransformation(int a, int minimum, int maximum) const {
    if (!mFlip)
        return a;
    // In 64 bits: no flip of any int range overflows before it is brought back into int.
    qint64 flipped;
    if (maximum > 0 && minimum >= 0)
        flipped = qint64(maximum) - a;
    else if (maximum > 0)
        flipped = -qint64(a);
    else
        flipped = -qint64(a) - std::llabs(qint64(maximum) - minimum);
    return static_cast<int>(
        std::clamp<qint64>(flipped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CFader::frameHeight() const {
    // mSubImages may be 0, so the divisor is held at 1 or more. A strip 120 high with 3 frames
    // gives 40.
    return mThumb.height() / std::max(1, mSubImages);
}

QRect CFader::sliderRect() const {
    if (mThumb.isNull())
        return CSlider::sliderRect();
    if (orientation() == Qt::Vertical)
        return QRect(0, handlePosition(), mThumb.width(), frameHeight());
    return QRect(handlePosition(), 0, mThumb.width(), frameHeight());
}

int CFader::getSlideLength() const {
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.height() : r.width();
}

int CFader::getSlideThickness() const {
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.width() : r.height();
}

int CFader::available() const {
    const int length = orientation() == Qt::Vertical ? height() : width();
    // The travel of the handle: a fader 200 high with a handle of 40 leaves 160. A widget shorter
    // than its handle gives 0, not a negative length.
    return std::max(0, length - getSlideLength());
}

int CFader::positionFromValue(int value) const {
    const int space = available();
    // io goes in holding the travel and comes back as the position; a result other than 0 leads to
    // the linear mapping below. The flip is applied to the position here, but to the value in the
    // fallback.
    if (mConnected && memAPIReady() && mMemAPI) {
        int io = space;
        if (mMemAPI->MAPI_faderConvertNonLinearToLinear(io, element, param, value) == 0)
            return applyFlipedTransformation(io, 0, space);
    }
    // An empty range has no position of its own: the handle rests at the bottom (or left).
    if (maximum() <= minimum())
        return orientation() == Qt::Vertical ? space : 0;
    return CSlider::positionFromValue(applyFlipedTransformation(value, minimum(), maximum()));
}

int CFader::valueFromPosition(int position) const {
    const int space = available();
    if (mConnected && memAPIReady() && mMemAPI) {
        int io = space;
        if (mMemAPI->MAPI_faderConvertLinearToNonLinear(io, element, param,
                                                        applyFlipedTransformation(position, 0, space)) == 0)
            return io;
    }
    // Undoes the linear fallback of positionFromValue(): there the value is flipped before the
    // mapping, so here it is flipped after it.
    return applyFlipedTransformation(CSlider::valueFromPosition(position), minimum(), maximum());
}

QSize CFader::sizeHint() const {
    if (mThumb.isNull())
        return CSlider::sizeHint();
    if (orientation() == Qt::Vertical)
        return {mThumb.width(), 4 * frameHeight()};
    return {4 * mThumb.width(), frameHeight()};
}

void CFader::connectMemAPI() {
    if (!mConnected || !memAPIReady() || !mMemAPI)
        return;
    // Should registering set a value on this fader, the raised mSilent keeps sliderChange() from
    // writing it to memory.
    ++mSilent;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    --mSilent;
}

void CFader::process(const quint8* data, int operation, quint32 extra) {
    if (!mConnected || !memAPIReady() || !mMemAPI)
        return;
    // A reposted call ends here; what follows touches the widget and belongs to the GUI thread.
    if (TBoundValue::repostOffGuiThread(*this, operation, extra, nullptr))
        return;
    setWidgetShowState(this);
    int minimum = 0, maximum = 0;
    TBoundValue::readRange(*this, &minimum, &maximum);
    {
        // The range goes in before the value because a slider bounds its value to the range in
        // force. A new range can itself move the value, so it needs silence too.
        TMemSilentHelper silence(mSilent, TBoundValue::kRefresh);
        setRange(minimum, std::max(minimum, maximum));
    }
    const int value = TBoundValue::valueForOperation(*this, data, operation);
    TMemSilentHelper silence(mSilent, operation);
    setValue(value);
}

void CFader::sliderChange(SliderChange change) {
    CSlider::sliderChange(change);
    if (memAPIReady() && mMemAPI && NS_Utilities::mainThreadRunning()) {
        if (mSilent == 0)
            mMemAPI->MAPI_setIndParam(element, param, channel, value(), mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
        // While signals are blocked the text cannot be sent, so it is tried again after 50 ms;
        // emit_textualValueChange() gives up if they are still blocked then.
        if (signalsBlocked()) {
            OneShotTimer::start(this, "textDelay", kTextDelayMs, [this] { emit_textualValueChange(); });
        } else {
            emit_textualValueChange();
        }
    }
    updateErasePixmap();
}

void CFader::emit_textualValueChange() {
    if (signalsBlocked())
        return;
    QString text;
    if (memAPIReady() && mMemAPI)
        mMemAPI->MAPI_getDisplayStringForValue(static_cast<short>(first + channel), mTableId, &text, nullptr,
                                               value(), 0, 0, 0);
    else
        text = QString::number(value());
    emit textualValueChange(text);
}

void CFader::acceptNum(double number) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (const std::optional<int> typed = TBoundValue::typedValue(*this, this, mTableId, number, minimum(),
                                                                 maximum(), 0, 0, false, mValueGrid)) {
        // The value and what rules move beside it are one undo step.
        const MemAPIMouseFilter::TypedEdit edit(*mMemAPI, *this);
        // setValue() reaches memory through sliderChange(), so it must run while edit is alive.
        setValue(*typed);
    }
}

int CFader::thumbFrame() const {
    const int frames = std::max(1, mSubImages);
    // The last frame is the disabled look: with 3 frames it is frame 2, and a strip of one frame
    // shows frame 0 either way.
    return (!isEnabled() || mUseDisabled) ? frames - 1 : 0;
}

void CFader::renderPicture(QPainter& painter) const {
    if (!mPixmap.isNull())
        painter.drawPixmap(0, 0, mPixmap);
    if (mThumb.isNull() || mSubImages < 1)
        return;
    const QPoint at =
        orientation() == Qt::Vertical ? QPoint(0, handlePosition()) : QPoint(handlePosition(), 0);
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, thumbFrame()), mThumb, QSize(1, mSubImages), &at);
}

void CFader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    renderPicture(painter);
}

void CFader::updateErasePixmap() {
    if (size().isEmpty())
        return;
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderPicture(painter);
    // The painter must let go of the pixmap before the brush takes a copy of it.
    painter.end();
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(picture));
    setPalette(pal);
}

void CFader::polish() {
    // The style comes first, since applying it may change properties the picture and the text
    // depend on.
    ensurePolished();
    updateErasePixmap();
    emit_textualValueChange();
}

void CFader::useDisabledImage(bool on) {
    if (mUseDisabled == on)
        return;
    mUseDisabled = on;
    update();
}

void CFader::setPixmap(const QPixmap& image) {
    mPixmap = image;
    update();
}

void CFader::mousePressEvent(QMouseEvent* event) {
    // A press shows the value again but is no edit: nothing is written until the handle moves.
    TMemSilentHelper silence(mSilent, 0);
    CSlider::mousePressEvent(event);
}

void CFader::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepted and dropped, so neither the base slider nor a parent acts on the second press.
    event->accept();
}

void CFader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    CSlider::changeEvent(event);
}
