#include "CNameValidator.h"

namespace {

// Letters, digits, white space, the punctuation the console shows (the range "+-." holds the
// comma), brackets, the double quote, '#' and the backslash.
const char kAllowed[] = "([A-Z]|[a-z]|[0-9]|[\\s]|[/!$%&*+-.,:;<=>?@^_'`]|[\\(]|[\\)]|[\\[]|[\\]]|[\\0042]|"
                        "[\\0043]|[\\0134])*";

} // namespace

CNameValidator::CNameValidator(QObject* parent)
    : QRegExpValidator(QRegExp(QString::fromLatin1(kAllowed), Qt::CaseSensitive), parent) {}

QValidator::State CNameValidator::validate(QString& input, int& position) const {
    input = plainSpaces(input);
    return QRegExpValidator::validate(input, position);
}

QString CNameValidator::plainSpaces(const QString& text) {
    QString plain = text;
    for (QChar& c : plain)
        if (c.isSpace())
            c = QLatin1Char(' ');
    return plain;
}
