#include "SafeNumberFormat.h"

#include <QRegularExpression>

namespace SafeNumberFormat {

bool isNumberFormat(const QString& format) {
    // Width and precision of at most two digits keep the text short.
    static const QRegularExpression pattern(
        QStringLiteral("^([^%]|%%)*%[-+ #0]*\\d{0,2}(\\.\\d{0,2})?[fFeEgG]([^%]|%%)*$"));
    return pattern.match(format).hasMatch();
}

QString format(const QString& format, double number) {
    if (!isNumberFormat(format))
        return QString();
    return QString::asprintf(format.toLatin1().constData(), number);
}

} // namespace SafeNumberFormat
