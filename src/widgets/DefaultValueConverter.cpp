#include "DefaultValueConverter.h"

#include <cmath>

QString DefaultValueConverter::text(const CSpinBox&, int value) const {
    return QString::number(value, 10);
}

int DefaultValueConverter::value(const CSpinBox& spinBox, const QString& text) const {
    // A typed number may carry decimals ("2.5"): the nearest whole value, not the text cut to none.
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number >= 2147483647.5 || number < -2147483648.5)
        return spinBox.value();
    return int(std::lround(number));
}
