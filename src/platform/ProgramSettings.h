// The one place the program keeps its own settings between runs: the numbered preferences, the
// identities of the remembered MIDI ports and the strip windows' default layers.
#pragma once

#include <QSettings>
#include <QStringList>

#include <memory>

std::unique_ptr<QSettings> openProgramSettings();

// Moves every key of a store that an older version of the program wrote into the program's own
// store and empties the old one, so that it is read once; a key the program's store already holds
// keeps its value. Returns how many keys were taken. Damaged values of the old store are kept as
// text first, as setAsideDamagedValues does.
int takeOverOldSettings(QSettings& old, QSettings& program);

// A settings file keeps a value that is neither a number nor a text in Qt's stream form, and Qt
// reserves towards the lengths and counts that form states before it finds the data missing: a
// damaged line of a few bytes would make it reserve gigabytes, and end the program. Every such
// value whose type is not a plain one or whose stated length lies beyond its data is turned into
// a text holding the same bytes (so nothing is lost), which the program reads as no value.
// Call before a QSettings reads the file. Answers the keys of the values set aside.
QStringList setAsideDamagedValues(const QString& fileName);
