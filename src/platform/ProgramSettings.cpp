#include "ProgramSettings.h"

#include "SettingsText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

namespace {

bool readSettingsText(QIODevice& device, QSettings::SettingsMap& map) {
    map = SettingsText::read(device.readAll()).values;
    // What is damaged is left out; the rest of the file still counts.
    return true;
}

bool writeSettingsText(QIODevice& device, const QSettings::SettingsMap& map) {
    QStringList leftOut;
    const QByteArray text = SettingsText::write(map, &leftOut);
    if (!leftOut.isEmpty())
        qWarning("%s", qPrintable(QStringLiteral("Settings of no text form are not kept: %1")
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

bool holds(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// The first of "<file>.damaged", "<file>.damaged-2", … that does not exist yet or already holds
// `bytes`: an earlier copy is never overwritten, and the same damage is kept once.
QString copyName(const QString& fileName, const QByteArray& bytes) {
    QString name = fileName + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(name) && !holds(name, bytes) && n < 1000; ++n)
        name = fileName + QStringLiteral(".damaged-%1").arg(n);
    return name;
}

bool keepCopy(const QString& copy, const QByteArray& bytes, QString* error) {
    return holds(copy, bytes) || writeWhole(copy, bytes, error);
}

std::unique_ptr<QSettings> openStore(const QString& organisation, const QString& application) {
    const QString fileName =
        QSettings(programSettingsFormat(), QSettings::UserScope, organisation, application).fileName();
    setAsideDamagedValues(fileName);
    return std::make_unique<QSettings>(programSettingsFormat(), QSettings::UserScope, organisation,
                                       application);
}

} // namespace

QSettings::Format programSettingsFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readSettingsText, writeSettingsText);
    return format;
}

std::unique_ptr<QSettings> openProgramSettings() {
    return openStore(QStringLiteral("K9RX"), QStringLiteral("k9rx"));
}

std::unique_ptr<QSettings> openOlderSettings(const QString& organisation, const QString& application) {
    return openStore(organisation, application);
}

std::unique_ptr<QSettings> openSettingsFile(const QString& fileName) {
    setAsideDamagedValues(fileName);
    return std::make_unique<QSettings>(fileName, programSettingsFormat());
}

QStringList setAsideDamagedValues(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    const SettingsText::Read read = SettingsText::read(bytes);
    if (!read.damaged())
        return {};

    QStringList what = read.setAside;
    what.removeDuplicates();
    if (read.unreadableLines > 0)
        what.append(read.unreadableLines == 1
                        ? QStringLiteral("1 unreadable line")
                        : QStringLiteral("%1 unreadable lines").arg(read.unreadableLines));
    QString outcome;
    QString error;
    const QString copy = copyName(fileName, bytes);
    // A file its owner may not write is left alone, also by a user whom the system would let; yet
    // that user's QSettings would write it on the next change, without the damaged lines: their copy
    // is kept then.
    const QFileInfo info(fileName);
    if (!info.isWritable())
        outcome = QStringLiteral("The file is read-only and stays as it is; they are not used.");
    else if (!(info.permissions() & QFileDevice::WriteOwner))
        outcome = keepCopy(copy, bytes, &error)
                      ? QStringLiteral("The file is read-only and stays as it is; they are not used and are "
                                       "kept in %1.")
                            .arg(QDir::toNativeSeparators(copy))
                      : QStringLiteral("The file is read-only and stays as it is; they are not used.");
    else if (!keepCopy(copy, bytes, &error))
        outcome = QStringLiteral("They are not used; the file stays as it is (no copy can be kept: %1).")
                      .arg(error);
    else if (!writeWhole(fileName, SettingsText::write(read.values), &error))
        outcome = QStringLiteral("They are not used; the file stays as it is (%1).").arg(error);
    else
        outcome = QStringLiteral("They are not used; the file as it was is kept in %1.")
                      .arg(QDir::toNativeSeparators(copy));
    qWarning("%s", qPrintable(QStringLiteral("The settings file %1 holds damaged values (%2). %3")
                                  .arg(QDir::toNativeSeparators(fileName), what.join(QStringLiteral(", ")),
                                       outcome)));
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
    program.sync();
    // The old store is emptied only once the program's own holds everything.
    if (program.status() == QSettings::NoError) {
        old.clear();
        old.sync();
    }
    return taken;
}
