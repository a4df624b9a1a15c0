/*
 * Turns a point into fractions of a source rectangle and these into a destination point; a SetAxis
 * call must come first, since the default scales of 0 send every point to the origin.
 */
#include "AxisConv.h"

#include <algorithm>
#include <cmath>

void AxisConv::SetAxisX(float sx0, float sy0, float sx1, float sy1, float dx0, float dy0, float dx1,
                        float dy1, float k) {
    mSourceXExtent = sx1 - sx0;
    mSourceXOrigin = sx0;
    mSourceYExtent = sy1 - sy0;
    mSourceYOrigin = sy0;
    mXPerX = k;
    mXOrigin = dx0;
    mYPerY = dy1 - dy0;
    mYOrigin = dy0;
    mXPerY = dx1 - dx0;
}

// Leaves mXPerY as it was, just as SetAxisX leaves mYPerX, so changing the axis needs clear() in
// between.
void AxisConv::SetAxisY(float sx0, float sy0, float sx1, float sy1, float dx0, float dy0, float dx1,
                        float dy1, float k) {
    mSourceXExtent = sx1 - sx0;
    mSourceXOrigin = sx0;
    mSourceYExtent = sy1 - sy0;
    mSourceYOrigin = sy0;
    mXPerX = dx1 - dx0;
    mXOrigin = dx0;
    mYPerY = k;
    mYOrigin = dy0;
    mYPerX = dy1 - dy0;
}

void AxisConv::GetPoint(QPointF& point) const {
    // With origin 0 and extent 100, x = 50 gives 0.5; a zero extent gives 0 instead of dividing.
    const float u = mSourceXExtent != 0 ? (float(point.x()) - mSourceXOrigin) / mSourceXExtent : 0.0f;
    const float v = mSourceYExtent != 0 ? (float(point.y()) - mSourceYOrigin) / mSourceYExtent : 0.0f;
    point = QPointF(mXOrigin + mXPerX * u + mXPerY * v, mYOrigin + mYPerY * v + mYPerX * u);
}

void AxisConv::GetPoint(QPoint& point) const {
    QPointF p(point);
    GetPoint(p);
    // Converting NaN or an out-of-range double to int is undefined, hence the test and the clamp.
    auto toInt = [](double v) { return std::isfinite(v) ? int(std::clamp(v, -1e6, 1e6)) : 0; };
    point = QPoint(toInt(p.x()), toInt(p.y()));
}
