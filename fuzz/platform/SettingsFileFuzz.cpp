// Any bytes as the program's settings file: once the damaged values are set aside, Qt reads every
// value of the file without reserving towards a length or count the file cannot hold (which the
// sanitizer reports as an allocation too big, or the program ends on), and a second look finds
// nothing more to set aside.
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    static QTemporaryDir folder;
    static int count = 0;
    // A file of its own each time: Qt keeps what it read of a file by its name.
    const QString path = folder.filePath(QStringLiteral("k9rx-%1.conf").arg(++count));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    setAsideDamagedValues(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            (void)settings.value(key);
    }
    if (!setAsideDamagedValues(path).isEmpty())
        std::abort();
    QFile::remove(path);
    return 0;
}
