#include "ProgramSettings.h"

#include "SettingsText.h"
#include "StartNotices.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QEvent>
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

// Where a store keeps the name of its file and the values the file held when last read or written.
const char* const kStoreFileProperty = "k9rxSettingsFile";
const char* const kStoreWrittenProperty = "k9rxSettingsWritten";
// The sentence of the store's last refused write, until a write is kept.
const char* const kStoreRefusalProperty = "k9rxSettingsRefusal";
// Set in the program's store once the older version's port identities were taken over.
const QString kTakenOverKey = QStringLiteral("olderStore/takenOver");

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
    keepStartNotice(text);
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

// Takes a settings file's lock, waiting for it at most the program's bound. A lock that was not
// had within the bound is then only tried, not waited for, until it is had again: a start that
// opens the file several times waits the bound once.
bool takeSettingsLock(QLockFile& lock, const QString& lockName) {
    static QSet<QString> givenUp;
    bool waitAgain = true;
    {
        std::lock_guard<std::mutex> guard(settingsStateMutex());
        waitAgain = !givenUp.contains(lockName);
    }
    const bool had = lock.tryLock(waitAgain ? settingsLockWaitMs.load() : 0);
    std::lock_guard<std::mutex> guard(settingsStateMutex());
    if (had)
        givenUp.remove(lockName);
    else if (lock.error() == QLockFile::LockFailedError)
        givenUp.insert(lockName);
    return had;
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

// Writes one store's changes into the file under the lock file other writers of the file take,
// waiting for it no longer than the program's bound. The file is read again under the lock:
// another program may have written it since the store read it, and only this store's changes go
// in. Says why it wrote nothing in *problem when there is more to say than that it could not.
bool writeChanges(const QString& fileName, const QSettings::SettingsMap& before,
                  const QSettings::SettingsMap& after, QString* problem) {
    QFileInfo info(fileName);
    if (!mayReplace(info))
        return false;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QString lockName = fileName + QStringLiteral(".lock");
    QLockFile lock(lockName);
    if (!takeSettingsLock(lock, lockName)) {
        *problem = lockProblem(lock);
        return false;
    }
    info.refresh();
    if (!mayReplace(info))
        return false;
    QSettings::SettingsMap values;
    if (info.exists()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        readSettingsText(file, values);
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            values.remove(it.key());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            values.insert(it.key(), it.value());
    QStringList leftOut;
    const QByteArray text = SettingsText::write(values, &leftOut);
    if (!leftOut.isEmpty())
        qWarning("%s", qPrintable(QStringLiteral("Settings the file cannot hold are not kept: %1")
                                      .arg(leftOut.join(QStringLiteral(", ")))));
    QString error;
    if (writeWhole(fileName, text, &error))
        return true;
    *problem = error;
    return false;
}

} // namespace

namespace {

// A store writes its changes as Qt's own stores do, when the event loop comes by and when it
// goes, but through settingsWriteFailure: within the lock's bound, and dropped when refused.
class ProgramStore : public QSettings {
public:
    using QSettings::QSettings;
    ~ProgramStore() override { settingsWriteFailure(*this); }
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            settingsWriteFailure(*this);
            return true;
        }
        return QSettings::event(event);
    }
};

std::unique_ptr<QSettings> openSettingsStore(const QString& fileName);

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
    // Read only: the older version's file is neither repaired nor written.
    return openSettingsStore(userSettingsPath(organisation, application, QStringLiteral("ini")));
}

std::unique_ptr<QSettings> openSettingsFile(const QString& fileName) {
    setAsideDamagedValues(fileName);
    return openSettingsStore(fileName);
}

namespace {

std::unique_ptr<QSettings> openSettingsStore(const QString& fileName) {
    // The store holds its values in memory only: Qt's file under it can never be made, so Qt
    // neither writes it on its own (a write would wait on the lock without end) nor keeps a
    // refused change in its cache for the next store of the file. settingsWriteFailure writes.
    static std::atomic<int> stores{0};
    auto store = std::make_unique<ProgramStore>(QStringLiteral("/dev/null/k9rx-store-%1").arg(++stores),
                                                programSettingsFormat());
    QSettings::SettingsMap values;
    const QFileInfo info(fileName);
    // A path that is not a regular file (a FIFO without a writer never answers) is not opened.
    if (info.isFile()) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            readSettingsText(file, values);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store->setValue(it.key(), it.value());
    store->setProperty(kStoreFileProperty, fileName);
    store->setProperty(kStoreWrittenProperty, QVariant(values));
    return store;
}

} // namespace

QString settingsFileName(const QSettings& settings) {
    const QVariant file = settings.property(kStoreFileProperty);
    return file.isValid() ? file.toString() : settings.fileName();
}

QString settingsWriteFailure(QSettings& settings) {
    const QVariant file = settings.property(kStoreFileProperty);
    if (!file.isValid()) {
        settings.sync();
        if (settings.status() == QSettings::NoError)
            return {};
        return QStringLiteral("The settings file %1 could not be written.")
            .arg(shownName(settings.fileName()));
    }
    const QString fileName = file.toString();
    const QSettings::SettingsMap written = settings.property(kStoreWrittenProperty).toMap();
    QSettings::SettingsMap now;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        now.insert(key, settings.value(key));
    // Asked again after a refusal, the store says it again: what it was asked to keep is not kept.
    if (now == written)
        return settings.property(kStoreRefusalProperty).toString();
    QString problem;
    if (writeChanges(fileName, written, now, &problem)) {
        settings.setProperty(kStoreWrittenProperty, QVariant(now));
        settings.setProperty(kStoreRefusalProperty, QVariant());
        return {};
    }
    // What was refused is dropped: the store holds what the file holds again, and no later
    // write carries the refused values into the file.
    settings.clear();
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        settings.setValue(it.key(), it.value());
    const QString sentence =
        QStringLiteral("The settings file %1 could not be written").arg(shownName(fileName));
    const QString failure =
        problem.isEmpty() ? sentence + QLatin1Char('.') : sentence + QStringLiteral(": %1.").arg(problem);
    settings.setProperty(kStoreRefusalProperty, failure);
    return failure;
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
    const QString lockName = fileName + QStringLiteral(".lock");
    QLockFile lock(lockName);
    bool locked = false;
    if (info.size() > kSettingsFileLimit) {
        locked = !readOnly && takeSettingsLock(lock, lockName);
        setAsideOversized(fileName, QFileInfo(fileName), lock, locked);
        return {};
    }
    QByteArray bytes;
    SettingsText::Read read;
    for (bool again : {false, true}) {
        if (again) {
            if (readOnly)
                break;
            locked = takeSettingsLock(lock, lockName);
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
                locked = takeSettingsLock(lock, lockName);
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

int takeOverOldSettings(QSettings& old, QSettings& program, const QString& group) {
    if (program.value(kTakenOverKey).toBool())
        return 0;
    const QString prefix = group.endsWith(QLatin1Char('/')) ? group : group + QLatin1Char('/');
    int taken = 0;
    const QStringList keys = old.allKeys();
    for (const QString& key : keys)
        if (key.startsWith(prefix) && !program.contains(key)) {
            program.setValue(key, old.value(key));
            ++taken;
        }
    // Remembered only once the program's own store holds what was taken; the older file stays
    // as it is, for the older version.
    program.setValue(kTakenOverKey, true);
    settingsWriteFailure(program);
    return taken;
}
