// The one place the program keeps its own settings between runs: the numbered preferences, the
// identities of the remembered MIDI ports and the strip windows' default layers. Every settings
// store of the program is opened here, in the program's own format (SettingsText): Qt's decoders,
// which trust the lengths a file states, never see a byte of it.
#pragma once

#include <QSettings>
#include <QStringList>

#include <memory>

// A settings file larger than this is damaged: it is never read whole.
constexpr qint64 kSettingsFileLimit = 4 * 1024 * 1024;
// How many copies of damaged files are kept beside a settings file; the newest damage replaces
// the oldest copy.
constexpr int kDamagedCopies = 10;

// The program's format, registered with QSettings on first use: its reader and writer, for a
// store opened on a file name.
QSettings::Format programSettingsFormat();

// The program's store: "K9RX/k9rx.conf" in the user's configuration folder.
std::unique_ptr<QSettings> openProgramSettings();

// Tests keep the program's store in a file of their own; an empty name restores the default.
void setProgramSettingsFile(const QString& fileName);

// How long a write of a settings file, or the rewrite of a damaged one, waits for another program
// that holds the file's lock (ten seconds; tests shorten it).
void setSettingsLockWait(int milliseconds);

// The store an older version of the program kept with Qt's INI writer under its organisation and
// application names ("<organisation>/<application>.ini" in the user's configuration folder), read
// in the program's format; the file is never repaired.
std::unique_ptr<QSettings> openOlderIniSettings(const QString& organisation, const QString& application);

// A settings file of a given name in the program's format. A path that is not a regular file (a
// folder, a FIFO, a device) is never opened: the store reads nothing from it and cannot be written.
std::unique_ptr<QSettings> openSettingsFile(const QString& fileName);

// A store opened here holds its values in memory: nothing reaches its file until
// settingsWriteFailure writes it.
// The file a store reads and writes.
QString settingsFileName(const QSettings& settings);

// Writes the store's changes since it was read (or last written) into its file, which is read
// again first so that what another program wrote meanwhile stays, under the file's lock, waited
// for no longer than the bound of setSettingsLockWait. Answers an empty text when they are kept
// there, else a sentence that names the file that could not be written; then the refused changes
// are dropped: the store holds the file's values again and no later write carries them.
QString settingsWriteFailure(QSettings& settings);

// Copies the keys under `group` of a store that an older version of the program wrote into the
// program's own store, once: the program's store remembers that it was done. A key the program's
// store already holds keeps its value; the older store is left as it is. Returns how many keys
// were taken.
int takeOverOldSettings(QSettings& old, QSettings& program, const QString& group);

// Looks at a settings file before a QSettings reads it. Values the program's format does not
// decode (Qt's stream forms, whatever cannot be taken apart) and lines that name no usable key are
// left unused, with one warning for each damage; when the file can be changed, its bytes as they
// were are kept beside it (".damaged", ".damaged-2", …) and the file is written again without
// them, under the lock file QSettings takes, so that the next start finds it sound. A file larger
// than kSettingsFileLimit is damaged as a whole: it is not read but moved to such a copy. A
// read-only file stays as it is, and no store of the program writes it. Answers the keys of the
// values set aside.
QStringList setAsideDamagedValues(const QString& fileName);
