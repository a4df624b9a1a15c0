/*
 * Matches the ports present now against those remembered in the settings, so that a known
 * identifier gets its old UUID and a new one gets a fresh UUID. Each direction has two parallel
 * lists in the store, names and ids, where equal positions belong together. init() treats input,
 * then output, and only then asks whether writing failed; a failure is logged and kept as a start
 * notice.
 */
#include "TUniMIDIPortAccessor.h"

#include "PortSettings.h"
#include "ProgramSettings.h"
#include "StartNotices.h"

#include <QtGlobal>

namespace DW2Host {

QString TUniMIDIPortAccessor::namesKey(int direction) {
    return direction == 0 ? QStringLiteral("/preferences/SystemPorts/Input/portNames")
                          : QStringLiteral("/preferences/SystemPorts/Output/portNames");
}

QString TUniMIDIPortAccessor::idsKey(int direction) {
    return direction == 0 ? QStringLiteral("/preferences/SystemPorts/Input/portIds")
                          : QStringLiteral("/preferences/SystemPorts/Output/portIds");
}

QString TUniMIDIPortAccessor::marker(int direction) {
    return direction == 0 ? QStringLiteral("<[Inp]>") : QStringLiteral("<[Out]>");
}

void TUniMIDIPortAccessor::init() {
    std::unique_ptr<QSettings> settings = openPortSettings();
    initDirection(*settings, 0);
    initDirection(*settings, 1);
    const QString failure = settingsWriteFailure(*settings);
    if (!failure.isEmpty()) {
        const QString text = QStringLiteral("The MIDI port identities could not be saved. %1").arg(failure);
        qWarning("%s", qUtf8Printable(text));
        keepStartNotice(text);
    }
}

void TUniMIDIPortAccessor::initDirection(QSettings& settings, int direction) {
    QStringList names = settings.value(namesKey(direction)).toStringList();
    QStringList ids = settings.value(idsKey(direction)).toStringList();

    // The identifiers remembered so far; any damage discards the direction's store.
    QStringList remembered;
    bool intact = names.size() == ids.size();
    for (int k = 0; intact && k < ids.size(); ++k)
        intact = !QUuid(ids[k]).isNull();
    for (int k = 0; intact && k < names.size(); ++k) {
        // The identifier is the second field with the marker taken off: "Synth<[Inp]>" there gives
        // "Synth".
        const QStringList f = names[k].split(QLatin1Char(';'), Qt::KeepEmptyParts);
        if (f.size() < 2)
            intact = false;
        else
            remembered.append(QString(f[1]).remove(marker(direction)));
    }
    if (!intact || remembered.isEmpty()) {
        remembered.clear();
        names.clear();
        ids.clear();
    }

    // workingIds shrinks in step with remembered as matches are used up, while ids stays whole for
    // writing back; ports absent today thus keep their entries.
    QStringList workingIds = ids;
    portNames(direction).clear();
    const int count = getNumPorts(direction);
    for (int i = 0; i < count; ++i) {
        const QString identifier = identifierForIndex(direction, i);
        if (identifier.isEmpty())
            continue;
        const QString encoded = makeEncodedName(i + 1, identifier);
        QUuid uuid;
        // Two ports with the same identifier take the first and second remembered UUID in turn,
        // since a match is removed once used; when none is left, the next port gets a new UUID.
        const int k = remembered.indexOf(identifier);
        if (k >= 0) {
            uuid = QUuid(workingIds[k]);
            remembered.removeAt(k);
            workingIds.removeAt(k);
        } else {
            uuid = QUuid::createUuid();
            names.append(encoded + marker(direction));
            ids.append(uuid.toString(QUuid::WithBraces));
        }
        portNames(direction).insert(uuid, encoded);
    }
    settings.setValue(namesKey(direction), names);
    settings.setValue(idsKey(direction), ids);
}

} // namespace DW2Host
