// The characters a console name can hold. White space of any kind is taken as a plain space, so a
// name never carries a character that the console cannot show or stores as 0.
#pragma once

#include <QRegExpValidator>

class CNameValidator : public QRegExpValidator {
    Q_OBJECT
public:
    explicit CNameValidator(QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

    // The text with every white-space character replaced by a plain space.
    static QString plainSpaces(const QString& text);
};
