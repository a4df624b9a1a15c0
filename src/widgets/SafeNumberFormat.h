// printf formats that come from forms and properties: only a format with exactly one
// floating-point conversion (and %% escapes) is handed to printf; anything else would read
// arguments that are not there.
#pragma once

#include <QString>

namespace SafeNumberFormat {

bool isNumberFormat(const QString& format);
// The number through format; a null string when format is not a number format.
QString format(const QString& format, double number);

} // namespace SafeNumberFormat
