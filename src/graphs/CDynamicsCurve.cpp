/*
 * Keeps a curve widget in step with the parameters it observes. Connecting registers the keys and
 * makes a first read; later changes arrive in process, which asks the subclass for new numbers and
 * renders only if they differ. The same drawing routine fills the background pixmap and serves
 * paintEvent.
 */
#include "CDynamicsCurve.h"

#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"
#include "ObservedKeys.h"
#include "TBoundValue.h"

#include <QPainter>

CDynamicsCurve::CDynamicsCurve(QWidget* parent) : QWidget(parent) {
    setObjectName(QString());
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CDynamicsCurve::~CDynamicsCurve() = default;

QList<quint32> CDynamicsCurve::observerKeys() const {
    QList<quint32> keys;
    for (int p : boundedParams())
        keys << IMemAPI::observerKey(element, p, channel);
    keys << IMemAPI::observerKey(element, param::kInputDynamics1::kDynaType, channel);
    return keys;
}

void CDynamicsCurve::connectMemAPI() {
    if (!ObservedKeys::observe(*this, observerKeys()))
        return;
    process(nullptr, 0, 0);
    connected();
}

void CDynamicsCurve::disconnectMemAPI() {
    // The keys are built anew, so element, channel and the parameter list must still be those used
    // when connecting.
    ObservedKeys::forget(*this, observerKeys());
}

void CDynamicsCurve::process(const quint8*, int operation, quint32) {
    if (operation != 0 || !memAPIReady() || !mMemAPI)
        return;
    // Widgets and pixmaps may only be touched on the GUI thread, so this stands before any reading
    // or drawing.
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    if (!readNumbers())
        return;
    updateErasePixmap(nullptr);
    update();
}

void CDynamicsCurve::readBounded(int p, std::int16_t* out) const {
    const short s = short(p);
    out[0] = std::int16_t(mMemAPI->MAPI_getIndParam(element, s, channel, false, nullptr));
    out[1] = std::int16_t(mMemAPI->MAPI_getIndParamMin(element, s, channel, nullptr));
    out[2] = std::int16_t(mMemAPI->MAPI_getIndParamMax(element, s, channel, nullptr));
}

int CDynamicsCurve::readType() const {
    return mMemAPI->MAPI_getIndParam(element, param::kInputDynamics1::kDynaType, channel, false, nullptr);
}

void CDynamicsCurve::updateErasePixmap(const QPixmap* pixmap) {
    QPixmap brush;
    if (pixmap) {
        brush = *pixmap;
    } else {
        brush = QPixmap(size());
        // Runs before a painter is open on the pixmap, so a subclass may still replace or fill it.
        prepareRender(brush);
        QPainter painter(&brush);
        repaintScreenPrimitive(painter);
    }
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(brush));
    setPalette(pal);
}

void CDynamicsCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    repaintScreenPrimitive(painter);
}
