// The transfer curve of a gate or a ducker, read from its dynamics element and drawn over the
// pixmap property, one pixel per dB. Never writes.
#pragma once

#include "CDynamicsCurve.h"

#include <array>
#include <cstdint>

class CGateCurve : public CDynamicsCurve {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    static const QColor kPen;
    // Threshold and range, each value, lower and upper bound, then the type.
    using Numbers = std::array<std::int16_t, 7>;

    explicit CGateCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGateCurve() override;

    QPixmap pixmap() const { return mPixmap; }
    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;
    const Numbers& numbers() const { return mNumbers; }

public slots:
    void setPixmap(const QPixmap& pixmap) { mPixmap = pixmap; }

protected:
    QList<int> boundedParams() const override;
    bool readNumbers() override;
    void prepareRender(QPixmap& brush) override;

private:
    Numbers mNumbers{};
    QPixmap mPixmap;
};
