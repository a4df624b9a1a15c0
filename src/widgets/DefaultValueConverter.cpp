#include "DefaultValueConverter.h"

QString DefaultValueConverter::text(const CSpinBox&, int value) const {
    return QString::number(value, 10);
}

int DefaultValueConverter::value(const CSpinBox&, const QString& text) const {
    return text.toInt(nullptr, 10);
}
