// The spin box's plain converter: decimal text both ways; a typed number goes to the nearest whole
// value, and a text that is no number keeps the value.
#pragma once

#include "CSpinBoxValueConverter.h"

class DefaultValueConverter : public CSpinBox::ValueConverter {
public:
    QString text(const CSpinBox& spinBox, int value) const override;
    int value(const CSpinBox& spinBox, const QString& text) const override;
};
