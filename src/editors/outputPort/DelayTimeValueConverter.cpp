/*
 * Converts between the integer steps of a spin box and the delay time shown in a unit, using a
 * scale asked from the memory interface on every call. Without a usable scale, text gives an empty
 * string and value keeps the spin box's current step.
 */
#include "DelayTimeValueConverter.h"

#include "IMemAPI.h"
#include "SafeNumberFormat.h"

#include <cmath>
#include <limits>

// Demanding a result above zero also rejects NaN and keeps the division in value from dividing by
// zero.
bool DelayTimeValueConverter::scale(float& result) const {
    IMemAPIxtnd* api = mMemAPI ? mMemAPI->MAPI_xtndInterface(nullptr) : nullptr;
    return api && api->MAPI_delayTimeScale(result, mUnit) == 0 && result > 0.0f;
}

QString DelayTimeValueConverter::text(const CSpinBox& spinBox, int step) const {
    float s = 0.0f;
    if (!scale(s))
        return QString();
    const float product = static_cast<float>(step) * s;
    const QString format = spinBox.editFormat();
    // The format comes from the spin box, so it is checked before use; one that isn't a number
    // format falls back to plain number text.
    if (!SafeNumberFormat::isNumberFormat(format))
        return QString::number(static_cast<double>(product));
    return SafeNumberFormat::format(format, static_cast<double>(product));
}

int DelayTimeValueConverter::value(const CSpinBox& spinBox, const QString& text) const {
    float s = 0.0f;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !scale(s))
        return spinBox.value();
    // Adding 0.5 before the cut rounds a positive entry to the nearest step: 1.3 at a scale of 0.5
    // is 2.6, then 3.1, so step 3.
    const double steps = std::trunc(number / static_cast<double>(s) + 0.5);
    // Converting a double outside the range of int is undefined, so such an entry, infinity or NaN
    // leaves the current step in place.
    if (!std::isfinite(steps) || steps > std::numeric_limits<int>::max() ||
        steps < std::numeric_limits<int>::min())
        return spinBox.value();
    return static_cast<int>(steps);
}
