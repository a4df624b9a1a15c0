// The spin box's plain converter: decimal text both ways, 0 for text that is not a whole number.
#pragma once

#include "CSpinBoxValueConverter.h"

class DefaultValueConverter : public CSpinBox::ValueConverter {
public:
    QString text(const CSpinBox& spinBox, int value) const override;
    int value(const CSpinBox& spinBox, const QString& text) const override;
};
