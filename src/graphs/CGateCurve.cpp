#include "CGateCurve.h"

#include "DynamicsTransfer.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"

#include <QPainter>

#include <algorithm>

namespace {

namespace dyn = param::kInputDynamics1;

enum Number { kThreshold = 0, kRange = 3, kType = 6 };

} // namespace

const QColor CGateCurve::kPen(255, 255, 0);

CGateCurve::CGateCurve(QWidget* parent, const char*) : QWidget(parent) {
    setObjectName(QString());
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CGateCurve::~CGateCurve() = default;

QSize CGateCurve::sizeHint() const {
    if (mPixmap.isNull())
        return {40, 30};
    return palette().brush(backgroundRole()).texture().size();
}

QList<quint32> CGateCurve::observerKeys() const {
    QList<quint32> keys;
    for (int p : {int(param), int(dyn::kDynaRange), int(dyn::kDynaType)})
        keys << IMemAPI::observerKey(element, p, channel);
    return keys;
}

void CGateCurve::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    for (quint32 key : observerKeys())
        mMemAPI->MAPI_registerObserver(this, key, nullptr);
    mConnected = true;
    process(nullptr, 0, 0);
}

void CGateCurve::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI)
        for (quint32 key : observerKeys())
            mMemAPI->MAPI_unregisterObserver(this, key);
    mConnected = false;
}

void CGateCurve::process(const quint8*, int operation, quint32) {
    if (operation != 0 || !memAPIReady() || !mMemAPI)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(mMemAPI, this);
        return;
    }
    const int params[2] = {param, dyn::kDynaRange};
    for (int i = 0; i < 2; ++i) {
        const short p = short(params[i]);
        mNumbers[size_t(3 * i)] =
            std::int16_t(mMemAPI->MAPI_getIndParam(element, p, channel, false, nullptr));
        mNumbers[size_t(3 * i + 1)] =
            std::int16_t(mMemAPI->MAPI_getIndParamMin(element, p, channel, nullptr));
        mNumbers[size_t(3 * i + 2)] =
            std::int16_t(mMemAPI->MAPI_getIndParamMax(element, p, channel, nullptr));
    }
    mNumbers[kType] =
        std::int16_t(mMemAPI->MAPI_getIndParam(element, dyn::kDynaType, channel, false, nullptr));
    updateErasePixmap(nullptr);
    update();
}

void CGateCurve::updateErasePixmap(const QPixmap* pixmap) {
    QPixmap brush;
    if (pixmap) {
        brush = *pixmap;
    } else {
        brush = QPixmap(size());
        brush.fill(palette().color(backgroundRole()));
        QPainter painter(&brush);
        repaintScreenPrimitive(painter);
    }
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(brush));
    setPalette(pal);
}

void CGateCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}

void CGateCurve::repaintScreenPrimitive(QPainter& painter) {
    if (!mPixmap.isNull())
        painter.drawPixmap(0, 0, mPixmap);
    else
        painter.eraseRect(QRect(0, 0, width(), height()));
    for (int i : {int(kThreshold), int(kRange)}) {
        const std::int16_t low = mNumbers[size_t(i + 1)], high = std::max(low, mNumbers[size_t(i + 2)]);
        mNumbers[size_t(i)] = std::clamp(mNumbers[size_t(i)], low, high);
    }
    painter.setPen(kPen);
    DynamicsTransfer::drawGate(painter, width(), height(), mNumbers[kType], mNumbers[kThreshold] / 10,
                               mNumbers[kRange]);
}
