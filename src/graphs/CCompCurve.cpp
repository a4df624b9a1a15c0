#include "CCompCurve.h"

#include "DynamicsTransfer.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"

#include <QPainter>

#include <algorithm>

namespace {

namespace dyn = param::kInputDynamics1;

enum Number { kThreshold = 0, kGain = 3, kKnee = 6, kRatio = 9, kType = 12 };

} // namespace

const QColor CCompCurve::kPen(51, 204, 0);

CCompCurve::CCompCurve(QWidget* parent, const char*) : QWidget(parent) {
    setObjectName(QString());
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CCompCurve::~CCompCurve() = default;

QSize CCompCurve::sizeHint() const {
    const QPixmap texture = palette().brush(backgroundRole()).texture();
    return texture.isNull() ? QSize(40, 30) : texture.size();
}

QList<quint32> CCompCurve::observerKeys() const {
    QList<quint32> keys;
    for (int p :
         {int(param), int(dyn::kDynaGain), int(dyn::kDynaKnee), int(dyn::kDynaRatio), int(dyn::kDynaType)})
        keys << IMemAPI::observerKey(element, p, channel);
    return keys;
}

void CCompCurve::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    for (quint32 key : observerKeys())
        mMemAPI->MAPI_registerObserver(this, key, nullptr);
    mConnected = true;
    process(nullptr, 0, 0);
    updateErasePixmap(nullptr);
    update();
}

void CCompCurve::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI)
        for (quint32 key : observerKeys())
            mMemAPI->MAPI_unregisterObserver(this, key);
    mConnected = false;
}

void CCompCurve::process(const quint8*, int operation, quint32) {
    if (operation != 0 || !memAPIReady() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    Numbers next{};
    const int params[4] = {param, dyn::kDynaGain, dyn::kDynaKnee, dyn::kDynaRatio};
    for (int i = 0; i < 4; ++i) {
        const short p = short(params[i]);
        next[size_t(3 * i)] = std::int16_t(mMemAPI->MAPI_getIndParam(element, p, channel, false, nullptr));
        next[size_t(3 * i + 1)] = std::int16_t(mMemAPI->MAPI_getIndParamMin(element, p, channel, nullptr));
        next[size_t(3 * i + 2)] = std::int16_t(mMemAPI->MAPI_getIndParamMax(element, p, channel, nullptr));
    }
    const int type = mMemAPI->MAPI_getIndParam(element, dyn::kDynaType, channel, false, nullptr);
    next[kType] = std::int16_t(DynamicsTransfer::mapType(element, type));
    if (next == mNumbers)
        return;
    mNumbers = next;
    updateErasePixmap(nullptr);
    update();
}

void CCompCurve::updateErasePixmap(const QPixmap* pixmap) {
    QPixmap brush;
    if (pixmap) {
        brush = *pixmap;
    } else {
        ++mRenderCount;
        brush = QPixmap(size());
        QPainter painter(&brush);
        repaintScreenPrimitive(painter);
    }
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(brush));
    setPalette(pal);
}

void CCompCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}

void CCompCurve::repaintScreenPrimitive(QPainter& painter) {
    if (mSavedBackground.isNull()) {
        // Taken once: later renders become the palette background and must not be drawn over again.
        const QBrush brush = palette().brush(backgroundRole());
        mSavedBackground = brush.texture();
        if (mSavedBackground.isNull() && width() > 0 && height() > 0) {
            mSavedBackground = QPixmap(size());
            mSavedBackground.fill(brush.color());
        }
    }
    painter.drawPixmap(0, 0, mSavedBackground);
    DynamicsTransfer::Compressor c;
    c.threshold = std::clamp<int>(mNumbers[kThreshold], mNumbers[kThreshold + 1],
                                  std::max(mNumbers[kThreshold + 1], mNumbers[kThreshold + 2]));
    c.gain = mNumbers[kGain];
    c.gainMaximum = mNumbers[kGain + 2];
    c.knee = mNumbers[kKnee];
    c.ratioIndex = mNumbers[kRatio];
    c.type = mNumbers[kType];
    painter.setPen(kPen);
    DynamicsTransfer::drawCompressor(painter, width(), height(), c);
}
