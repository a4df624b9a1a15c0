#include "ProgramSettings.h"

std::unique_ptr<QSettings> openProgramSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("K9RX"),
                                       QStringLiteral("k9rx"));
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
