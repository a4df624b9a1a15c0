#include "ProgramSettings.h"

#include "SettingsText.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// How long a start waits for another program that is writing the same settings file.
std::atomic<int> settingsLockWaitMs{10000};

std::mutex& settingsStateMutex() {
    static std::mutex mutex;
    return mutex;
}

QString& programFileOverride() {
    static QString fileName;
    return fileName;
}

QString shownName(QString fileName) {
    if (fileName.endsWith(QLatin1Char('/')))
        fileName.chop(1);
    return QDir::toNativeSeparators(fileName);
}

// Each damage of a file is reported once a run, however many stores open the file.
void reportOnce(const QString& fileName, const QByteArray& fingerprint, const QString& text) {
    static QSet<QByteArray> reported;
    {
        std::lock_guard<std::mutex> lock(settingsStateMutex());
        const QByteArray key = fileName.toUtf8() + '\0' + fingerprint;
        if (reported.contains(key))
            return;
        reported.insert(key);
    }
    qWarning("%s", qPrintable(text));
}

QByteArray fingerprintOf(const QByteArray& bytes) {
    return QByteArray::number(bytes.size()) + ' ' + QByteArray::number(qHash(bytes));
}

bool ownerMayWrite(const QFileInfo& info) {
    return info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
}

// No store replaces a file its owner may not write (not even for a user whom the system would
// let), nor one too large to have been read.
bool mayReplace(const QFileInfo& info) {
    return !info.exists() || (info.isFile() && ownerMayWrite(info) && info.size() <= kSettingsFileLimit);
}

bool readSettingsText(QIODevice& device, QSettings::SettingsMap& map) {
    map.clear();
    // A file too large to be a settings file was set aside as damaged: it is not read.
    if (device.size() > kSettingsFileLimit)
        return true;
    // What is damaged is left out; the rest of the file still counts.
    map = SettingsText::read(device.read(kSettingsFileLimit)).values;
    return true;
}

bool writeSettingsText(QIODevice& device, const QSettings::SettingsMap& map) {
    const auto* file = qobject_cast<QFileDevice*>(&device);
    if (file && !mayReplace(QFileInfo(file->fileName())))
        return false;
    QStringList leftOut;
    const QByteArray text = SettingsText::write(map, &leftOut);
    if (!leftOut.isEmpty())
        qWarning("%s", qPrintable(QStringLiteral("Settings the file cannot hold are not kept: %1")
                                      .arg(leftOut.join(QStringLiteral(", ")))));
    return device.write(text) == text.size();
}

bool writeWhole(const QString& fileName, const QByteArray& bytes, QString* error) {
    QSaveFile out(fileName);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    *error = out.errorString();
    return false;
}

bool holds(const QFileInfo& info, const QByteArray& bytes) {
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(info.filePath());
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

QString copyName(const QString& fileName, int n) {
    return n == 1 ? fileName + QStringLiteral(".damaged") : fileName + QStringLiteral(".damaged-%1").arg(n);
}

// Where the bytes of a damaged file are kept: the copy that holds them already, else the first
// copy that does not exist, else the oldest, which gives way to the newest damage. Without bytes
// (a file too large to read) no copy counts as holding them.
QString copyFor(const QString& fileName, const QByteArray* bytes) {
    QString free;
    QString oldest;
    QDateTime oldestTime;
    for (int n = 1; n <= kDamagedCopies; ++n) {
        const QString name = copyName(fileName, n);
        const QFileInfo info(name);
        if (!info.exists()) {
            if (free.isEmpty())
                free = name;
            continue;
        }
        if (bytes && holds(info, *bytes))
            return name;
        const QDateTime time = info.lastModified();
        if (oldest.isEmpty() || time < oldestTime) {
            oldest = name;
            oldestTime = time;
        }
    }
    return free.isEmpty() ? oldest : free;
}

bool keepCopy(const QString& copy, const QByteArray& bytes, QString* error) {
    return holds(QFileInfo(copy), bytes) || writeWhole(copy, bytes, error);
}

QString lockProblem(const QLockFile& lock) {
    return lock.error() == QLockFile::LockFailedError ? QStringLiteral("it is locked by another program")
                                                      : QStringLiteral("its lock file cannot be made");
}

// A file too large to be a settings file is moved, not read, to a copy of its own; the store
// then starts without it.
void setAsideOversized(const QString& fileName, const QFileInfo& info, const QLockFile& lock, bool locked) {
    QString outcome;
    if (!ownerMayWrite(info)) {
        outcome = QStringLiteral("The file is read-only and stays as it is.");
    } else if (!locked) {
        outcome = QStringLiteral("The file stays as it is (%1).").arg(lockProblem(lock));
    } else {
        const QString copy = copyFor(fileName, nullptr);
        // rename() replaces an older copy in one step.
        if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(copy).constData()) == 0)
            outcome = QStringLiteral("The file is kept in %1.").arg(QDir::toNativeSeparators(copy));
        else
            outcome = QStringLiteral("The file stays as it is (it cannot be moved to %1).")
                          .arg(QDir::toNativeSeparators(copy));
    }
    reportOnce(fileName,
               "size " + QByteArray::number(info.size()) + ' ' +
                   QByteArray::number(info.lastModified().toMSecsSinceEpoch()),
               QStringLiteral("The settings file %1 is larger than %2 MB and is taken as damaged: no setting "
                              "is read from it. %3")
                   .arg(shownName(fileName))
                   .arg(kSettingsFileLimit / (1024 * 1024))
                   .arg(outcome));
}

QString userSettingsPath(const QString& organisation, const QString& application, const QString& extension) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QLatin1Char('/') + organisation + QLatin1Char('/') + application + QLatin1Char('.') +
           extension;
}

} // namespace

QSettings::Format programSettingsFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readSettingsText, writeSettingsText);
    return format;
}

std::unique_ptr<QSettings> openProgramSettings() {
    QString fileName;
    {
        std::lock_guard<std::mutex> lock(settingsStateMutex());
        fileName = programFileOverride();
    }
    if (fileName.isEmpty())
        fileName = userSettingsPath(QStringLiteral("K9RX"), QStringLiteral("k9rx"), QStringLiteral("conf"));
    return openSettingsFile(fileName);
}

void setProgramSettingsFile(const QString& fileName) {
    std::lock_guard<std::mutex> lock(settingsStateMutex());
    programFileOverride() = fileName;
}

void setSettingsLockWait(int milliseconds) {
    settingsLockWaitMs = milliseconds;
}

std::unique_ptr<QSettings> openOlderIniSettings(const QString& organisation, const QString& application) {
    return openSettingsFile(userSettingsPath(organisation, application, QStringLiteral("ini")));
}

std::unique_ptr<QSettings> openSettingsFile(const QString& fileName) {
    setAsideDamagedValues(fileName);
    const QFileInfo info(fileName);
    // QSettings would open the path, and a FIFO without a writer never answers: under a name no
    // file can have, the store reads nothing and writes nothing.
    const QString usable = info.exists() && !info.isFile() ? fileName + QLatin1Char('/') : fileName;
    return std::make_unique<QSettings>(usable, programSettingsFormat());
}

QString settingsWriteFailure(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return QStringLiteral("The settings file %1 could not be written.").arg(shownName(settings.fileName()));
}

QStringList setAsideDamagedValues(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    if (!info.isFile()) {
        reportOnce(fileName, "not a file",
                   QStringLiteral("The settings file %1 is not a regular file: no setting is read from it or "
                                  "kept in it.")
                       .arg(shownName(fileName)));
        return {};
    }
    const bool readOnly = !ownerMayWrite(info);
    // A change holds the lock file that QSettings holds while it writes the file, and looks at
    // the file again under it: another program may have written it meanwhile.
    QLockFile lock(fileName + QStringLiteral(".lock"));
    bool locked = false;
    if (info.size() > kSettingsFileLimit) {
        locked = !readOnly && lock.tryLock(settingsLockWaitMs.load());
        setAsideOversized(fileName, QFileInfo(fileName), lock, locked);
        return {};
    }
    QByteArray bytes;
    SettingsText::Read read;
    for (bool again : {false, true}) {
        if (again) {
            if (readOnly)
                break;
            locked = lock.tryLock(settingsLockWaitMs.load());
            if (!locked)
                break;
        }
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.read(kSettingsFileLimit + 1);
        file.close();
        if (bytes.size() > kSettingsFileLimit) { // grown since it was looked at
            if (!locked && !readOnly)
                locked = lock.tryLock(settingsLockWaitMs.load());
            setAsideOversized(fileName, QFileInfo(fileName), lock, locked);
            return {};
        }
        read = SettingsText::read(bytes);
        if (!read.damaged())
            return {};
    }

    QStringList what = read.setAside;
    what.removeDuplicates();
    if (read.unreadableLines > 0)
        what.append(read.unreadableLines == 1
                        ? QStringLiteral("1 unreadable line")
                        : QStringLiteral("%1 unreadable lines").arg(read.unreadableLines));
    QString outcome;
    QString error;
    if (readOnly) {
        outcome = QStringLiteral("The file is read-only and stays as it is; they are not used.");
    } else if (!locked) {
        outcome = QStringLiteral("They are not used; the file stays as it is (%1).").arg(lockProblem(lock));
    } else {
        const QString copy = copyFor(fileName, &bytes);
        if (!keepCopy(copy, bytes, &error))
            outcome = QStringLiteral("They are not used; the file stays as it is (no copy can be kept: %1).")
                          .arg(error);
        else if (!writeWhole(fileName, SettingsText::write(read.values), &error))
            outcome = QStringLiteral("They are not used; the file stays as it is (%1).").arg(error);
        else
            outcome = QStringLiteral("They are not used; the file as it was is kept in %1.")
                          .arg(QDir::toNativeSeparators(copy));
    }
    reportOnce(fileName, fingerprintOf(bytes),
               QStringLiteral("The settings file %1 holds damaged values (%2). %3")
                   .arg(shownName(fileName), what.join(QStringLiteral(", ")), outcome));
    return read.setAside;
}

int takeOverOldSettings(QSettings& old, QSettings& program) {
    const QStringList keys = old.allKeys();
    if (keys.isEmpty())
        return 0;
    int taken = 0;
    for (const QString& key : keys)
        if (!program.contains(key)) {
            program.setValue(key, old.value(key));
            ++taken;
        }
    // The old store is emptied only once the program's own holds everything.
    if (settingsWriteFailure(program).isEmpty()) {
        old.clear();
        old.sync();
    }
    return taken;
}
