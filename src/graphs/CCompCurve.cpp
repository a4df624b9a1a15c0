/*
 * Collects a dynamics element's numbers and draws them as a transfer curve over a saved
 * background. The base class calls readNumbers on a change and renders again only when it returns
 * true; the drawing then works from the stored numbers without reading the element.
 */
#include "CCompCurve.h"

#include "DynamicsTransfer.h"
#include "MemIds.h"

#include <QPainter>

#include <algorithm>

namespace {

namespace dyn = param::kInputDynamics1;

// Positions of the curve's numbers in its address list.
namespace comp {
// Each bounded number takes three places, so 3 is the gain, 4 its lower and 5 its upper bound.
enum Number { kThreshold = 0, kGain = 3, kKnee = 6, kRatio = 9, kType = 12 };
}

} // namespace

const QColor CCompCurve::kPen(51, 204, 0);

CCompCurve::CCompCurve(QWidget* parent, const char*) : CDynamicsCurve(parent) {}

CCompCurve::~CCompCurve() = default;

QSize CCompCurve::sizeHint() const {
    const QPixmap texture = palette().brush(backgroundRole()).texture();
    return texture.isNull() ? QSize(40, 30) : texture.size();
}

// The order must match comp::Number, because readNumbers stores by position.
QList<int> CCompCurve::boundedParams() const {
    return {param, dyn::kDynaGain, dyn::kDynaKnee, dyn::kDynaRatio};
}

bool CCompCurve::readNumbers() {
    Numbers next{};
    size_t at = 0;
    for (int p : boundedParams()) {
        readBounded(p, &next[at]);
        at += 3;
    }
    next[comp::kType] = std::int16_t(DynamicsTransfer::mapType(element, readType()));
    if (next == mNumbers)
        return false;
    mNumbers = next;
    return true;
}

// The first read reports no change if all numbers equal the initial zeros, so the curve is
// rendered here in any case.
void CCompCurve::connected() {
    updateErasePixmap(nullptr);
    update();
}

void CCompCurve::prepareRender(QPixmap&) {
    ++mRenderCount;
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
    // The upper limit is raised to at least the lower one, because std::clamp is undefined for
    // crossed bounds.
    c.threshold = std::clamp<int>(mNumbers[comp::kThreshold], mNumbers[comp::kThreshold + 1],
                                  std::max(mNumbers[comp::kThreshold + 1], mNumbers[comp::kThreshold + 2]));
    c.gain = mNumbers[comp::kGain];
    c.gainMaximum = mNumbers[comp::kGain + 2];
    c.knee = mNumbers[comp::kKnee];
    c.ratioIndex = mNumbers[comp::kRatio];
    c.type = mNumbers[comp::kType];
    painter.setPen(kPen);
    DynamicsTransfer::drawCompressor(painter, width(), height(), c);
}
