/*
 * Reads a gate's threshold, range and type into mNumbers and draws its transfer curve from them
 * over the pixmap.
 */
#include "CGateCurve.h"

#include "DynamicsTransfer.h"
#include "MemIds.h"

#include <QPainter>

#include <algorithm>

namespace {

namespace dyn = param::kInputDynamics1;

// Positions of the curve's numbers in its address list.
namespace gate {
// Each bounded number takes three places, value, minimum and maximum, so the order must match
// boundedParams().
enum Number { kThreshold = 0, kRange = 3, kType = 6 };
}

} // namespace

const QColor CGateCurve::kPen(255, 255, 0);

CGateCurve::CGateCurve(QWidget* parent, const char*) : CDynamicsCurve(parent) {}

CGateCurve::~CGateCurve() = default;

QSize CGateCurve::sizeHint() const {
    if (mPixmap.isNull())
        return {40, 30};
    return palette().brush(backgroundRole()).texture().size();
}

QList<int> CGateCurve::boundedParams() const {
    return {param, dyn::kDynaRange};
}

bool CGateCurve::readNumbers() {
    size_t at = 0;
    for (int p : boundedParams()) {
        readBounded(p, &mNumbers[at]);
        at += 3;
    }
    mNumbers[gate::kType] = std::int16_t(readType());
    // Answers true every time, without comparing with the earlier numbers.
    return true;
}

void CGateCurve::prepareRender(QPixmap& brush) {
    brush.fill(palette().color(backgroundRole()));
}

void CGateCurve::repaintScreenPrimitive(QPainter& painter) {
    if (!mPixmap.isNull())
        painter.drawPixmap(0, 0, mPixmap);
    else
        painter.eraseRect(QRect(0, 0, width(), height()));
    for (int i : {int(gate::kThreshold), int(gate::kRange)}) {
        // std::clamp is undefined when the upper bound is below the lower, so high is raised to
        // low. The clamped value is stored back.
        const std::int16_t low = mNumbers[size_t(i + 1)], high = std::max(low, mNumbers[size_t(i + 2)]);
        mNumbers[size_t(i)] = std::clamp(mNumbers[size_t(i)], low, high);
    }
    painter.setPen(kPen);
    // The division truncates toward zero: -455 gives -45.
    DynamicsTransfer::drawGate(painter, width(), height(), mNumbers[gate::kType],
                               mNumbers[gate::kThreshold] / 10, mNumbers[gate::kRange]);
}
