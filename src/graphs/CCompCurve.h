// The transfer curve of a compressor, expander, compander or de-esser, read from its dynamics
// element; re-rendered only when one of the numbers it draws from changes. Never writes.
#pragma once

#include "CDynamicsCurve.h"

#include <array>
#include <cstdint>

class CCompCurve : public CDynamicsCurve {
    Q_OBJECT
public:
    static const QColor kPen;
    // Threshold, gain, knee and ratio, each value, lower and upper bound, then the curve type.
    using Numbers = std::array<std::int16_t, 13>;

    explicit CCompCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompCurve() override;

    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;
    const Numbers& numbers() const { return mNumbers; }
    int renderCount() const { return mRenderCount; }

protected:
    QList<int> boundedParams() const override;
    bool readNumbers() override;
    void connected() override;
    void prepareRender(QPixmap& brush) override;

private:
    Numbers mNumbers{};
    QPixmap mSavedBackground;
    int mRenderCount = 0;
};
