// The one place the program keeps its own settings between runs: the numbered preferences, the
// identities of the remembered MIDI ports and the strip windows' default layers. Every settings
// store of the program is opened here, in the program's own format (SettingsText): Qt's decoders,
// which trust the lengths a file states, never see a byte of it.
#pragma once

#include <QSettings>
#include <QStringList>

#include <memory>

// The program's format, registered with QSettings on first use; its files end in ".conf" and lie
// where Qt's INI files of the same scope, organisation and application lie.
QSettings::Format programSettingsFormat();

std::unique_ptr<QSettings> openProgramSettings();

// A store that an older version of the program kept under its own organisation and application
// names, read in the program's format.
std::unique_ptr<QSettings> openOlderSettings(const QString& organisation, const QString& application);

// A settings file of a given name in the program's format (tests keep their settings apart so).
std::unique_ptr<QSettings> openSettingsFile(const QString& fileName);

// Moves every key of a store that an older version of the program wrote into the program's own
// store and empties the old one, so that it is read once; a key the program's store already holds
// keeps its value. Returns how many keys were taken.
int takeOverOldSettings(QSettings& old, QSettings& program);

// Looks at a settings file before a QSettings reads it. Values the program's format does not
// decode (Qt's stream forms, whatever cannot be taken apart) and lines that name no usable key are
// left unused, with one warning; when the file can be changed, its bytes as they were are kept
// beside it (".damaged") and the file is written again without them, so that the next start finds
// it sound. A read-only file stays as it is. Answers the keys of the values set aside.
QStringList setAsideDamagedValues(const QString& fileName);
