#pragma once

#include <QVariant>

// Numbered preference properties with defaults; the preferences object of the component
// implements it.
class IPrefsQuery {
public:
    virtual ~IPrefsQuery() = default;
    virtual QVariant getProperty(int number) = 0;
    virtual void setProperty(int number, const QVariant& value) = 0;
};
