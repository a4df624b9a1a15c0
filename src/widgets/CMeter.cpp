/*
 * Turns level readings into the lit part of an image. process() decodes a reading into indices of
 * the scale, possibly off the GUI thread; on the GUI thread they become the slider value and
 * mShownPeakIndex. draw() then converts them into lengths in pixels and paints the image clipped
 * to those stretches. A gain-reduction scale runs the other way: it rests at its last index and
 * shows no peak.
 */
#include "CMeter.h"

#include "ErasePixmap.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MeterFeed.h"
#include "MeterScale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Whether any pixel lets what lies beneath show through; read once per image, not per paint.
bool meterImageHasTransparency(const QPixmap& pixmap) {
    // The cheap test comes first; pixels are read just for images with an alpha channel. The
    // conversion to ARGB32 is what makes it valid to read a line as QRgb.
    if (!pixmap.hasAlphaChannel())
        return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

CMeter::CMeter(QWidget* parent, const char* name)
    : QAbstractSlider(parent), mScale(MeterScale::forSelector(eLevel)) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setupScale();
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CMeter::~CMeter() {
    // Withdraws the request for readings, which names this object as receiver, before the object
    // goes.
    stopRequest();
}

void CMeter::stopRequest() {
    if (memAPIReady() && mConnected && mMemAPI)
        mMemAPI->MAPI_reqMeterData(false, this, element, param, channel);
}

bool CMeter::isGainReduction() const {
    return mScale->gainReduction();
}

void CMeter::setMeterImage(const QPixmap& image) {
    mImage = image;
    if (image.isNull())
        return;
    // Size and direction must be settled before setupScale(), which derives the factor from them.
    // A square image counts as horizontal.
    setFixedSize(image.size());
    mVertical = image.width() < image.height();
    setupScale();
    updatePaintArea();
}

void CMeter::setMeterSelector(EMeterSelector selector) {
    if (selector == mSelector)
        return;
    mSelector = selector;
    setupScale();
}

void CMeter::restIndices() {
    mLastPeak = 0;
    mPeakIndex = 0;
    mShownPeakIndex = 0;
    mTargetIndex = isGainReduction() ? mScale->count() - 1 : 0;
}

// The factor follows the meter's length: its height, or its width for a meter lying on its side.
void CMeter::setupScale() {
    // A selector without a scale keeps the one in use.
    if (const MeterScale* chosen = MeterScale::forSelector(mSelector))
        mScale = chosen;
    setMaximum(mScale->count());
    const int length = mVertical ? height() : width();
    // A meter 150 long on a scale with a total of 100 gets 1.5, so offset 40 lands at 60.
    mScaleFactor = double(length) / double(mScale->total());
    mUseFactor = mScaleFactor != 1.0;
    restIndices();
    setMinimum(0);
    setValue(mTargetIndex);
    requestRepaint();
}

void CMeter::setMeterBgndImage(const QPixmap& image) {
    mBackground = image;
    mBackgroundOpaque = !image.isNull() && !meterImageHasTransparency(image);
    updatePaintArea();
}

// A meter draws its images from its top left corner and nothing else. A background without
// transparency that covers the whole meter hides everything beneath it, and a meter taller than its
// images (the input sigma meter) covers only their rectangle: a reading then repaints the meter
// alone, not its parents or the meter it overlaps.
void CMeter::updatePaintArea() {
    if (mBackground.isNull()) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        clearMask();
        return;
    }
    // With a meter of 10 by 200 and images of 10 by 150, the mask below cuts the widget to the
    // upper 150.
    const QRect drawn = QRect(QPoint(), mBackground.size()).united(QRect(QPoint(), mImage.size()));
    setAttribute(Qt::WA_OpaquePaintEvent, mBackgroundOpaque && drawn.contains(rect()));
    if (drawn.contains(rect()))
        clearMask();
    else
        setMask(QRegion(drawn & rect()));
}

void CMeter::resizeEvent(QResizeEvent* event) {
    QAbstractSlider::resizeEvent(event);
    updatePaintArea();
    // Just the factor is renewed; setupScale() would also throw the current reading back to rest.
    const int length = mVertical ? height() : width();
    mScaleFactor = double(length) / double(mScale->total());
    mUseFactor = mScaleFactor != 1.0;
}

int CMeter::scaled(int offset) const {
    return mUseFactor ? int(offset * mScaleFactor) : offset;
}

void CMeter::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (mConnected) {
        // A meter bound while the editor is online must see it go offline.
        mOnline = MeterFeed::start(*this, this);
    }
    resetMeter();
}

void CMeter::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI)
        MeterFeed::stop(*this, this);
    // With this cleared, the destructor does not ask the interface to stop a second time.
    mConnected = false;
}

void CMeter::onlineChange(bool online) {
    if (online == mOnline)
        return;
    mOnline = online;
    // Going offline drops the last reading; coming online waits for the next one.
    if (!online)
        resetMeter();
}

void CMeter::process(const quint8* data, int operation, quint32) {
    if (operation != 0)
        return;
    if (data) {
        // Two bytes form one number, the high one first: 2 and 5 give 2 * 128 + 5 = 261. The peak
        // follows in bytes 2 and 3, so data must hold four bytes when peaks are shown.
        mTargetIndex = mScale->indexOf(data[0] * 128 + data[1]);
        if (!isGainReduction() && mPeakHoldEnabled) {
            const auto peak = static_cast<quint16>(data[2] * 128 + data[3]);
            if (peak != mLastPeak) {
                mLastPeak = peak;
                mPeakIndex = mScale->indexOf(peak);
            }
        }
    }
    if (value() == mTargetIndex && mShownPeakIndex == mPeakIndex)
        return;
    // The indices are already stored, so the thread just asks for a later call. A call without
    // data skips the decoding and shows what is stored.
    if (!NS_Utilities::mainThreadRunning()) {
        if (mMemAPI)
            MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    mShownPeakIndex = mPeakIndex;
    setValue(mTargetIndex);
    requestRepaint();
}

void CMeter::resetMeter() {
    if (!NS_Utilities::mainThreadRunning())
        return;
    restIndices();
    setValue(mTargetIndex);
    ErasePixmap::install(this, [this](QPainter& painter) { draw(painter); });
    requestRepaint();
}

void CMeter::requestRepaint() {
    ++mRepaintRequests;
    update();
}

// The widget repaints once per reading through requestRepaint, not once per value change.
void CMeter::sliderChange(SliderChange) {}

int CMeter::litLength() const {
    // The slider's maximum is count(), one past the last index, so the value is clamped before it
    // is looked up.
    const int index = std::clamp(value(), 0, mScale->count() - 1);
    const int length = scaled(mScale->offset(index));
    // The extra 1 is taken off again in draw(): at offset 70 of a meter 100 long, lit is 71 and
    // the bar runs from 70 for 30.
    return isGainReduction() ? length + 1 : length;
}

bool CMeter::peakSegment(int* position, int* length) const {
    const int k = std::min(mShownPeakIndex, mScale->count() - 1);
    if (isGainReduction() || !mPeakHoldEnabled || k <= 0)
        return false;
    // A peak below the end of the lit bar would not stand out, so it is left out.
    const int peak = scaled(mScale->offset(k));
    if (peak < litLength())
        return false;
    // Steps down past marks that share the peak's offset, to get a segment with a real length.
    // With offsets 30, 40, 40 and the peak on the last, the segment runs from 30 for 10.
    int below = k - 1;
    while (below >= 0 && mScale->offset(below) >= mScale->offset(k))
        --below;
    if (below < 0)
        return false;
    *length = std::max(1, scaled(mScale->offset(k) - mScale->offset(below)));
    *position = peak - *length;
    return true;
}

// Measures from the bottom of a vertical meter or the left of a horizontal one: at height 100, a
// stretch from 0 for 30 starts at y = 70.
QRect CMeter::along(int fromBase, int length) const {
    if (mVertical)
        return QRect(0, height() - fromBase - length, width(), length);
    return QRect(fromBase, 0, length, height());
}

void CMeter::draw(QPainter& painter) const {
    if (!mBackground.isNull())
        painter.drawPixmap(0, 0, mBackground);
    else
        painter.eraseRect(rect());
    if (mImage.isNull() || value() < 0)
        return;
    // An overload meter has no partial state: the whole image shows as soon as the offset is not
    // 0.
    if (mSelector == eOverload) {
        if (mScale->offset(std::clamp(value(), 0, mScale->count() - 1)) != 0)
            painter.drawPixmap(0, 0, mImage);
        return;
    }
    const int lit = litLength();
    const int meterLength = mVertical ? height() : width();
    // A gain-reduction meter lights from the far end towards its base.
    const QRect bar = isGainReduction() ? along(lit - 1, meterLength - lit + 1) : along(0, lit);
    if (!bar.isEmpty()) {
        painter.setClipRect(bar);
        painter.drawPixmap(0, 0, mImage);
    }
    int position = 0, length = 0;
    if (peakSegment(&position, &length)) {
        // Replaces the clip of the bar, so the same image is drawn again for the peak alone.
        painter.setClipRect(along(position, length));
        painter.drawPixmap(0, 0, mImage);
    }
}

void CMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
}
