// The text of a delay step in one unit (metres, feet, samples, milliseconds) and the step of a
// typed text; the step size comes from the memory interface.
#pragma once

#include "CSpinBoxValueConverter.h"

class IMemAPI;

class DelayTimeValueConverter : public CSpinBox::ValueConverter {
public:
    DelayTimeValueConverter(IMemAPI* memAPI, int unit) : mMemAPI(memAPI), mUnit(unit) {}

    int unit() const { return mUnit; }
    // The step times the unit's scale in the spin box's edit format; empty for a refused unit.
    QString text(const CSpinBox& spinBox, int step) const override;
    // The typed number in steps, rounded; the spin box's current value when the text is no number
    // or the unit is refused.
    int value(const CSpinBox& spinBox, const QString& text) const override;

private:
    bool scale(float& result) const;

    IMemAPI* mMemAPI;
    int mUnit;
};
