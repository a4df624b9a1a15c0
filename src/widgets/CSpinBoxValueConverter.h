// What a spin box shows for a value and which value a typed text means; it receives the spin box
// so that it can read its settings, such as the edit format.
#pragma once

#include "CSpinBox.h"

class CSpinBox::ValueConverter {
public:
    virtual ~ValueConverter() = default;
    virtual QString text(const CSpinBox& spinBox, int value) const = 0;
    virtual int value(const CSpinBox& spinBox, const QString& text) const = 0;
};
