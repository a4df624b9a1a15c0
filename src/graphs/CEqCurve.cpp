/*
 * Draws an equaliser's response with a handle for each band, and turns drags of those handles into
 * parameter writes. Notifications reach process(), which schedules a repaint through
 * markRepaint(); painting reads the band records into mBands, computes the gain points, then draws
 * background, curve and handles in that order. A press rebuilds mBands, picks a handle and stores
 * the band's parameters, and later moves compute from those stored values. An input channel adds
 * its high-pass filter, whose two parameters live in another element, so binding, copying and
 * dragging treat it separately.
 */
#include "CEqCurve.h"

#include "EqGain.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"
#include "ObservedKeys.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"
#include "TMarshallEvent.h"
#include "TParamInfo.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

namespace eqp = param::kInputEQ;
using EqBandRecords::kBandStride;
// Copy, paste and defaults walk the parameters from here to kLastParam. observerKeys() starts at 0
// instead, so that it also watches what lies below the first band.
constexpr int kFirstBandParam = eqp::kEQ1Type;
constexpr int kLastParam = eqp::kEQ4G;
using EqBandRecords::kTypePass;
constexpr int kTypePassOther = 3;
// The index after the four bands 0 to 3. It means the high-pass filter on an input element alone,
// so its uses also test isInput().
constexpr int kHpfHandle = 4;

using TBoundValue::kRefresh, TBoundValue::kDefault, TBoundValue::kPaste, TBoundValue::kCopy;

bool isPassType(int type) {
    return type == kTypePass || type == kTypePassOther;
}

} // namespace

CEqCurve::CEqCurve(QWidget* parent, const char*) : QWidget(parent) {
    setObjectName(QString());
    setFocusPolicy(Qt::ClickFocus);
}

CEqCurve::~CEqCurve() = default;

QSize CEqCurve::sizeHint() const {
    return mBackground.isNull() ? QSize(EqCurvePainter::kBlendWidth, EqCurvePainter::kBlendHeight)
                                : mBackground.size();
}

QBitmap CEqCurve::createMaskColor(const QPixmap& pixmap, const QColor& colour) {
    return QBitmap::fromImage(pixmap.toImage().createMaskFromColor(colour.rgb(), Qt::MaskInColor));
}

// The mask colour is that of the pixel at x, y; black stands in when the point lies outside the
// image, where QImage::pixel() has no valid result.
QBitmap CEqCurve::createMask(const QPixmap& pixmap, int x, int y) {
    const QImage image = pixmap.toImage();
    const QColor colour = image.valid(x, y) ? QColor::fromRgb(image.pixel(x, y)) : QColor(Qt::black);
    return createMaskColor(pixmap, colour);
}

void CEqCurve::setPixmap(const QPixmap& pixmap) {
    mBackground = pixmap;
    update();
}

void CEqCurve::setHandleImage(const QPixmap& image) {
    mHandleImage = image;
    // The colour of the top left pixel is taken as the transparent one, so the image needs its
    // background in that corner.
    if (!mHandleImage.isNull())
        mHandleImage.setMask(createMask(mHandleImage, 0, 0));
    update();
}

void CEqCurve::setnHandleImages(int value) {
    mHandleFrames = std::max(1, value);
    update();
}

void CEqCurve::polish() {
    ensurePolished();
    // Fixes the size first, so that the pixmap rendered next keeps matching the widget.
    setFixedSize(size());
    updateErasePixmap(nullptr);
}

void CEqCurve::updateErasePixmap(const QPixmap* pixmap) {
    QPixmap brush;
    if (pixmap) {
        brush = *pixmap;
    } else {
        brush = QPixmap(size());
        // A new QPixmap starts with undefined content, so it is cleared before anything is drawn
        // on it.
        brush.fill(Qt::transparent);
        // The painter ends with this block, before the pixmap is copied into the palette brush.
        QPainter painter(&brush);
        repaintScreenPrimitive(painter);
    }
    QPalette pal = palette();
    pal.setBrush(backgroundRole(), QBrush(brush));
    setPalette(pal);
}

// ---- Binding --------------------------------------------------------------------------------

bool CEqCurve::isInput() const {
    return element == elem::kInputEQ;
}

int CEqCurve::get(int e, int p) const {
    return mMemAPI ? mMemAPI->MAPI_getIndParam(short(e), short(p), channel, false, nullptr) : 0;
}

void CEqCurve::write(int e, int p, int value) {
    if (!mMemAPI)
        return;
    mMemAPI->MAPI_setIndParam(short(e), short(p), channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

QList<quint32> CEqCurve::observerKeys() const {
    QList<quint32> keys;
    // The high-pass parameters belong to elem::kInputHPF, so the loop over this element's own
    // parameters would miss them.
    if (isInput()) {
        keys << IMemAPI::observerKey(elem::kInputHPF, param::kInputHPF::kEQHPFOn, channel);
        keys << IMemAPI::observerKey(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, channel);
    }
    for (int p = 0; p <= kLastParam; ++p)
        keys << IMemAPI::observerKey(element, p, channel);
    return keys;
}

void CEqCurve::connectMemAPI() {
    if (!ObservedKeys::observe(*this, observerKeys()))
        return;
    markRepaint();
}

void CEqCurve::disconnectMemAPI() {
    // The keys are built again from the current element and channel, so both must still be what
    // they were in connectMemAPI() for the same keys to be given up.
    ObservedKeys::forget(*this, observerKeys());
}

void CEqCurve::process(const quint8* data, int operation, quint32) {
    if (!memAPIReady() || !mMemAPI)
        return;
    // What follows may touch the widget, which Qt allows on the GUI thread only; a true answer
    // ends this call.
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // Copy and paste hand the stream through the data pointer.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case kCopy:
        copy(stream);
        return;
    case kPaste:
        paste(stream);
        break;
    case kDefault:
        defaults();
        return;
    default:
        break;
    }
    markRepaint();
}

void CEqCurve::copy(QDataStream* stream) {
    if (!stream)
        return;
    // Fixes the order of the records: the bands' parameters, then for an input the high-pass
    // switch and frequency. paste() reads by position, so both must change together.
    for (int p = kFirstBandParam; p <= kLastParam; ++p)
        TParamInfoWriter(*this, get(element, p), stream, short(p));
    if (isInput()) {
        for (int p : {int(param::kInputHPF::kEQHPFOn), int(param::kInputHPF::kEQHPFFreq)}) {
            // The proxy itself stands for the EQ element, so these records are filled by hand with
            // the high-pass element.
            TParamInfo record;
            record.element = elem::kInputHPF;
            record.channel = channel;
            record.param = short(p);
            record.value = get(elem::kInputHPF, p);
            TParamInfoWriter(record, stream);
        }
    }
}

void CEqCurve::paste(QDataStream* stream) {
    if (!stream)
        return;
    auto pasteOne = [&](int e, int p) {
        // The record is read before it is judged, so one that does not match is still consumed and
        // the next parameter finds its own. Once a read fails, QDataStream keeps its error status
        // and the remaining parameters are left alone.
        TParamInfoReader record(stream);
        if (stream->status() == QDataStream::Ok &&
            mMemAPI->MAPI_identicalElements(short(e), short(p), record.param, nullptr))
            write(e, p, record.value);
    };
    for (int p = kFirstBandParam; p <= kLastParam; ++p)
        pasteOne(element, p);
    if (isInput()) {
        pasteOne(elem::kInputHPF, param::kInputHPF::kEQHPFOn);
        pasteOne(elem::kInputHPF, param::kInputHPF::kEQHPFFreq);
    }
}

void CEqCurve::defaults() {
    // Uses mMemAPI unchecked: process(), the caller, has already returned if it is null.
    for (int p = kFirstBandParam; p <= kLastParam; ++p)
        write(element, p, mMemAPI->MAPI_getIndParamDefault(element, short(p), channel, false, nullptr));
}

void CEqCurve::markRepaint() {
    if (mRepaintPending)
        return;
    // Set before posting, so that further notifications return above until the bridge has run: ten
    // in a row post one event.
    mRepaintPending = true;
    if (!TMarshallEvent::post(new TMarshallEvent(this, &CEqCurve::ForceUpdateRecalc_bridge))) {
        // No dispatcher (shutting down): repaint through the widget's own queue instead.
        mRepaintPending = false;
        update();
    }
}

void CEqCurve::ForceUpdateRecalc_bridge(QObject* target) {
    auto* graph = qobject_cast<CEqCurve*>(target);
    if (!graph)
        return;
    // Cleared before painting, so that a change arriving during the repaint can post another
    // event.
    graph->mRepaintPending = false;
    graph->repaint();
}

// ---- Painting -------------------------------------------------------------------------------

void CEqCurve::buildBands() {
    // Without a connection the records are replaced by a default set, so those of an earlier
    // binding do not stay behind.
    if (!mConnected || !mMemAPI || !memAPIReady()) {
        mBands = T_EQ_DATASET();
        return;
    }
    const T_EQ_4BAND_DATASET eq = EqBandRecords::read(*mMemAPI, element, channel);
    if (isInput()) {
        EqBandRecords::InputHpf hpf;
        hpf.on = get(elem::kInputHPF, param::kInputHPF::kEQHPFOn) != 0;
        hpf.frequencyParam = get(elem::kInputHPF, param::kInputHPF::kEQHPFFreq);
        mBands = EqBandRecords::build(eq, &hpf);
    } else {
        mBands = EqBandRecords::build(eq, nullptr);
    }
}

void CEqCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}

void CEqCurve::repaintScreenPrimitive(QPainter& painter) {
    // Renders made by updateErasePixmap() count here as well as paint events.
    ++mPaintCount;
    // Must come before the curve and the handles, which both work from mBands.
    buildBands();
    // Without a pixmap just the brush's colour is used, not the texture that updateErasePixmap()
    // may have put into that brush.
    if (!mBackground.isNull())
        painter.drawPixmap(0, 0, mBackground);
    else
        painter.fillRect(rect(), palette().brush(backgroundRole()).color());
    const EqCurveGeometry geometry(width(), height());
    if (!geometry.drawable())
        return;
    if (mBands.count > 0) {
        T_EQ_GAINCURVE curve;
        // The curve borrows the storage of mPoints; the painter reads the result from there below.
        curve.points = mPoints.data();
        curve.count = geometry.points();
        curve.first = EqCurveGeometry::kFirst;
        curve.last = EqCurveGeometry::kLast;
        // A failed calculation gives zeros, so the points of an earlier paint do not show again.
        if (!Calc_EQGain(curve, mBands))
            std::fill(mPoints.begin(), mPoints.end(), 0);
        mPainter.paint(painter, geometry, mPoints.data(), mBackground);
    }
    if (width() >= kHandleMinimumWidth)
        drawHandles(painter);
}

int CEqCurve::handles(std::array<Handle, kEqMaxBands>& out) const {
    int count = 0;
    for (int k = 0; k < mBands.count && k < kEqMaxBands; ++k) {
        const T_EQ_BAND& b = mBands.bands[k];
        if (b.type == kEqFlat)
            continue;
        Handle& h = out[count++];
        h.pass = b.type == kEqHighPass || b.type == kEqLowPass;
        h.frequency = b.frequency;
        // Pass filters have no gain to drag, so their handles stay at 0.
        h.gain = h.pass ? 0 : b.gain;
    }
    return count;
}

void CEqCurve::drawHandles(QPainter& painter) {
    std::array<Handle, kEqMaxBands> list;
    const int count = handles(list);
    const EqCurveGeometry geometry(width(), height());
    painter.setPen(EqCurvePainter::kHandle);
    painter.setBrush(EqCurvePainter::kHandle);
    // The frames are stacked vertically: an image 80 high with 5 frames gives 16 per frame, and
    // the corner below is then 8 above the handle's point.
    const int frameHeight = mHandleImage.height() / std::max(1, mHandleFrames);
    // Runs backwards so that handle 0 is painted last and lies on top. pick() settles equal
    // distances for the lower index, which is the one seen.
    for (int l = count - 1; l >= 0; --l) {
        int frequency = 0, gain = 0, frame = l;
        if (l < 4) {
            // Read at this moment, so a drag shows where the pointer put the band.
            const int offset = l * kBandStride;
            // Converts parameters to the graph's units: a frequency parameter of 60 is index 120,
            // and a gain of 35, 3.5 dB, becomes 350.
            frequency = 2 * get(element, eqp::kEQ1F + offset);
            gain = list[l].pass ? 0 : 10 * get(element, eqp::kEQ1G + offset);
        } else if (l == kHpfHandle && isInput()) {
            frequency = 2 * get(elem::kInputHPF, param::kInputHPF::kEQHPFFreq);
            // The high-pass filter takes the last frame, whatever the number of frames; the bands
            // use the frame of their own index.
            frame = mHandleFrames - 1;
        } else {
            continue;
        }
        const QPoint at = geometry.handle(frequency, gain);
        if (mHandleImage.isNull()) {
            painter.drawEllipse(QRect(at, at + QPoint(4, 4)));
        } else {
            const QPoint corner(at.x() - 4, at.y() - frameHeight / 2);
            NS_Utilities::drawPartialPixmap(painter, QPoint(0, frame), mHandleImage, QSize(1, mHandleFrames),
                                            &corner);
        }
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

int CEqCurve::pick(const QPoint& position) const {
    std::array<Handle, kEqMaxBands> list;
    const int count = handles(list);
    const EqCurveGeometry geometry(width(), height());
    // The catch radius follows the height: 100 pixels give 5, 400 give 10 instead of 20. Distances
    // must be below it. With mMustCatchHandle set the whole height is used.
    const int radius = mMustCatchHandle ? height() : std::clamp(height() / 20, 3, 10);
    int best = -1;
    int bestDistance = INT_MAX;
    for (int l = 0; l < count; ++l) {
        if (mMustCatchHandle && list[l].pass)
            continue;
        const QPoint at = geometry.handle(list[l].frequency, list[l].gain);
        // The larger of the two axis distances counts, so the catching area is a square around the
        // handle.
        const int distance = std::max(std::abs(at.x() - position.x()), std::abs(at.y() - position.y()));
        if (distance < radius && distance < bestDistance) {
            best = l;
            bestDistance = distance;
        }
    }
    // With mMustCatchHandle set, a press that catches nothing falls back to handle 0, so the
    // result is not negative in that mode.
    if (best < 0 && mMustCatchHandle)
        best = 0;
    return best;
}

// On a mix or stereo EQ, a press also sets the key selection for the upper bands: handles 0 to 3
// write 0, higher ones 1.
void CEqCurve::setSelectBand(int handle) {
    if (element != elem::kMixEQ && element != elem::kStereoEQ)
        return;
    if (!mMemAPI)
        return;
    mMemAPI->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectEQUpper, 0,
                              handle > 3 ? 1 : 0, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

void CEqCurve::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier))
        return;
    const EqCurveGeometry geometry(width(), height());
    if (!geometry.drawable())
        return;
    mDragging = true;
    // Reset before the early returns below, so that a press without a connection cannot drag the
    // band picked earlier.
    mSelectedBand = -1;
    mPressPoint = event->pos();
    mMoved = mMovedAlongX = mMovedAlongY = false;
    if (!mConnected)
        return;
    // Read again here, so that the pick tests current values and not those of the last paint.
    buildBands();
    mSelectedBand = pick(event->pos());
    if (mSelectedBand < 0)
        return;
    if (isInput() && mSelectedBand == kHpfHandle) {
        mPressFrequency = get(elem::kInputHPF, param::kInputHPF::kEQHPFFreq);
        // Other handles above 3 store nothing; drag() returns without a write for them.
        mPressGain = 0;
    } else if (mSelectedBand <= 3) {
        mPressFrequency = get(element, eqp::kEQ1F + mSelectedBand * kBandStride);
        mPressGain = get(element, eqp::kEQ1G + mSelectedBand * kBandStride);
    }
    setSelectBand(mSelectedBand);
}

void CEqCurve::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging || mSelectedBand < 0)
        return;
    const QPoint at = event->localPos().toPoint();
    // Applies until the first real move. After that, coming back to the pressed pixel still calls
    // drag(), which restores the values of the press.
    if (!mMoved && at == mPressPoint)
        return;
    mMoved = true;
    mMovedAlongX = mMovedAlongX || at.x() != mPressPoint.x();
    mMovedAlongY = mMovedAlongY || at.y() != mPressPoint.y();
    // Passes the whole movement since the press, so truncated fractions do not add up from one
    // move to the next.
    drag(at - mPressPoint);
}

void CEqCurve::mouseReleaseEvent(QMouseEvent*) {
    mDragging = false;
}

void CEqCurve::drag(const QPoint& movement) {
    const EqCurveGeometry geometry(width(), height());
    if (!geometry.drawable() || !mConnected || !memAPIReady())
        return;
    // The start moved by the whole units the movement spans (short of a pixel's worth, never past
    // it, before the parameter's own steps), kept within what a pointer may set unless the start
    // already lies beyond that: a move never jumps a value toward the limit it did not go to.
    const auto moved = [](int start, double units, int lowest, int highest) {
        // The movement is bounded before the cast because converting a double beyond int's range
        // is undefined. Truncation goes toward the start: from 50, 2.9 units give 52 and -2.9 give
        // 48.
        const int v = start + int(std::trunc(std::clamp(units, -1e6, 1e6)));
        return std::clamp(v, std::min(start, lowest), std::max(start, highest));
    };
    // The frequency parameters count the graph's frequency index in twos, the gains in 1/10 dB.
    const int f = moved(mPressFrequency, movement.x() * geometry.frequencyPerPixel() / 2,
                        EqCurveGeometry::kPointerFirst / 2, EqCurveGeometry::kPointerLast / 2);
    // The sign is turned because y grows downward while gain grows upward.
    const int g = moved(mPressGain, -movement.y() * geometry.gainPerPixel() / 10,
                        -EqCurveGeometry::kPointerGainLimit / 10, EqCurveGeometry::kPointerGainLimit / 10);
    // Skips a write when the parameter already holds the value, as in moves too small to reach the
    // next step.
    const auto writeChanged = [this](int e, int p, int value) {
        if (get(e, p) != value)
            write(e, p, value);
    };
    const int l = mSelectedBand;
    if (isInput() && l == kHpfHandle) {
        if (mMovedAlongX)
            writeChanged(elem::kInputHPF, param::kInputHPF::kEQHPFFreq, f);
        return;
    }
    if (l > 3)
        return;
    if (mMovedAlongX)
        writeChanged(element, eqp::kEQ1F + l * kBandStride, f);
    // Band 4 set to a pass type keeps its gain parameter, and so does band 1 outside input
    // channels. The frequency has already been written above.
    bool gainFixed = l == 3 && isPassType(get(element, eqp::kEQ4Type));
    if (!isInput() && l == 0 && isPassType(get(element, eqp::kEQ1Type)))
        gainFixed = true;
    if (!gainFixed && mMovedAlongY)
        writeChanged(element, eqp::kEQ1G + l * kBandStride, g);
}
