/*
 * Shows a graphic equaliser's summed response as one vertical line per pixel column. process()
 * handles copy, paste and defaults for the run of parameters starting at the bound one, and asks
 * for a repaint when values may have changed. Each connected paint clears mCurve, sums the band
 * gains into it within the limits of the display kind, and then scales it to the widget's height.
 */
#include "CGEQCurve.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "ObservedKeys.h"
#include "TBoundValue.h"
#include "TParamInfo.h"

#include <QPainter>

#include <cstdlib>

namespace {

constexpr int kGeneralParams = 8;
// Curve values count 512 per dB: 20 * 512 = 10240 here, and 40 * 512 = 20480 below. The drawing
// divides by the same 512.
constexpr int kBoostCutLimit = 10240; // 20 dB
constexpr int kCutOnlyLimit = -20480; // -40 dB
constexpr int kCutOnlyKind = 3;

using TBoundValue::kRefresh, TBoundValue::kDefault, TBoundValue::kPaste, TBoundValue::kCopy;

} // namespace

const QColor CGEQCurve::kPen(139, 183, 212, 200);

CGEQCurve::CGEQCurve(QWidget* parent, const char*) : QWidget(parent) {
    setObjectName(QString());
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CGEQCurve::~CGEQCurve() = default;

QSize CGEQCurve::sizeHint() const {
    const QPixmap texture = palette().brush(backgroundRole()).texture();
    return texture.isNull() ? QSize(40, 30) : texture.size();
}

// Watches parameters 0 to 7, among them the display kind, and the run that starts at the bound
// parameter.
QList<quint32> CGEQCurve::observerKeys() const {
    QList<quint32> keys;
    for (int p = 0; p < kGeneralParams; ++p)
        keys << IMemAPI::observerKey(element, p, channel);
    for (int k = 0; k < kRunLength; ++k)
        keys << IMemAPI::observerKey(element, param + k, channel);
    return keys;
}

void CGEQCurve::connectMemAPI() {
    if (!ObservedKeys::observe(*this, observerKeys()))
        return;
    update();
}

void CGEQCurve::disconnectMemAPI() {
    ObservedKeys::forget(*this, observerKeys());
}

int CGEQCurve::get(int p) const {
    return mMemAPI ? mMemAPI->MAPI_getIndParam(element, short(p), channel, false, nullptr) : 0;
}

// Needs mMemAPI set; process(), the caller, checks it first.
void CGEQCurve::write(int p, int value) {
    mMemAPI->MAPI_setIndParam(element, short(p), channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

void CGEQCurve::process(const quint8* data, int operation, quint32) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // Copy and paste hand the stream through the data pointer.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case kCopy:
        if (stream)
            for (int k = 0; k < kRunLength; ++k)
                TParamInfoWriter(*this, get(param + k), stream, short(k));
        // Copying changes nothing, so it leaves without the update() at the end.
        return;
    case kPaste:
        if (stream) {
            for (int k = 0; k < kRunLength; ++k) {
                // Each record is consumed even when it does not match, which keeps the following
                // ones aligned with k.
                TParamInfoReader record(stream);
                if (stream->status() == QDataStream::Ok &&
                    mMemAPI->MAPI_identicalElements(element, short(k), record.param, nullptr))
                    write(param + k, record.value);
            }
        }
        break;
    case kDefault:
        for (int k = 0; k < kRunLength; ++k)
            write(param + k,
                  mMemAPI->MAPI_getIndParamDefault(element, short(param + k), channel, false, nullptr));
        break;
    default:
        break;
    }
    update();
}

void CGEQCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush brush = palette().brush(backgroundRole());
    if (!brush.texture().isNull())
        painter.drawPixmap(0, 0, brush.texture());
    else
        painter.eraseRect(rect());
    // Cleared before the return below, so that curve() gives zeros after a paint without a
    // connection.
    mCurve.fill(0);
    if (!mConnected || !memAPIReady() || !mMemAPI)
        return;
    const int kind = get(kDisplayKindParam);
    // Kinds 0 to 2 allow 20 dB either way; from 3 on the sum stays between 0 and -40 dB.
    if (kind < kCutOnlyKind)
        lcd_GEQGrfGainDataAdd(kBoostCutLimit, -kBoostCutLimit);
    else
        lcd_GEQGrfGainDataAdd(0, kCutOnlyLimit);
    lcd_GEQGraphDraw(kind, painter);
}

void CGEQCurve::lcd_GEQGrfGainDataAdd(int hi, int lo) {
    int gains[GeqCurveShapes::kBands];
    for (int b = 0; b < GeqCurveShapes::kBands; ++b)
        gains[b] = get(param + b);
    GeqCurveShapes::addBands(mCurve, gains, hi, lo);
}

void CGEQCurve::lcd_GEQGraphDraw(int displayKind, QPainter& painter) {
    // Filled once, from the brush's texture or its plain colour, and reused by later paints.
    if (mBackground.isNull()) {
        const QBrush brush = palette().brush(backgroundRole());
        mBackground = brush.texture();
        if (mBackground.isNull() && width() > 0 && height() > 0) {
            mBackground = QPixmap(size());
            mBackground.fill(brush.color());
        }
    }
    if (!mBackground.isNull())
        painter.drawPixmap(0, 0, mBackground);
    painter.setPen(kPen);
    const int w = width(), h = height();
    if (w <= 2)
        return;
    const bool boostCut = displayKind < kCutOnlyKind;
    const double divisor = boostCut ? 20.0 : 40.0;
    const int half = h / 2;
    // The first and last columns stay free as a border, which is why widths up to 2 have nothing
    // to draw.
    for (int x = 1; x <= w - 2; ++x) {
        // Spreads the curve's points over the width; x - 1 stays below w, so the index stays below
        // kPoints.
        const int v = mCurve[size_t((x - 1) * GeqCurveShapes::kPoints / w)];
        // With h = 100, a boost of 5120 is 10 dB and gives 10 * 50 / 20 = 25 pixels, rows 25 to
        // 49. In the cut-only display, -10240 is 20 dB and gives 20 * 100 / 40 = 50 pixels, rows 0
        // to 49.
        const int length = static_cast<int>(std::abs(v) / 512.0 * (boostCut ? half : h) / divisor);
        // At length 0 the boost line would run from half to half - 1 and still paint pixels.
        if (length <= 0)
            continue;
        if (v > 0)
            painter.drawLine(x, half - length, x, half - 1);
        else if (boostCut)
            painter.drawLine(x, half + 1, x, half + length);
        else
            painter.drawLine(x, 0, x, length - 1);
    }
}
