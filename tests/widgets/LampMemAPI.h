// The widgets' memory interface with preferences and an online word the test sets, for the lamps
// that light only online with the level meters switched on.
#pragma once

#include "IPrefsQuery.h"
#include "WidgetTestSupport.h"

#include <QMap>
#include <QVariant>

namespace widgettest {

class MapPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override { return values.value(number); }
    void setProperty(int number, const QVariant& value) override { values[number] = value; }
    QMap<int, QVariant> values;
};

class LampMemAPI : public RecordingMemAPI {
public:
    IPrefsQuery* MAPI_prefs() override { return &prefs; }
    quint32 MAPI_online() override { return online; }
    MapPrefs prefs;
    quint32 online = 3;
};

} // namespace widgettest
