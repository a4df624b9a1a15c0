// An affine mapping of picture points, laying a curve drawn on one axis onto the reverb graph's
// floor or wall.
#pragma once

#include <QPoint>
#include <QPointF>

class AxisConv {
public:
    // Source x runs along the destination by k per fraction; depth (source y) moves along the other.
    void SetAxisX(float sx0, float sy0, float sx1, float sy1, float dx0, float dy0, float dx1, float dy1,
                  float k);
    void SetAxisY(float sx0, float sy0, float sx1, float sy1, float dx0, float dy0, float dx1, float dy1,
                  float k);
    void GetPoint(QPointF& point) const;
    void GetPoint(QPoint& point) const;
    void clear() { *this = AxisConv(); }

private:
    float mSourceXExtent = 1, mSourceXOrigin = 0, mSourceYExtent = 1, mSourceYOrigin = 0;
    float mXPerX = 0, mXOrigin = 0, mYPerY = 0, mYOrigin = 0, mYPerX = 0, mXPerY = 0;
};
