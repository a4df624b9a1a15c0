/*
 * Answers questions about ports from the two maps of UUIDs to encoded names. Lookups by UUID
 * search the inputs before the outputs and fall back to id 0 or the unknown name. The port list is
 * built from the order that qUuids gives, so it is sorted by numeric id and holds one entry per
 * id.
 */
#include "TMIDIPortAccessor.h"

#include "HostUtilities.h"
#include "KGuidConversion.h"

#include <cstdlib>

namespace DW2Host {

namespace {
constexpr QChar kFieldSeparator(';');

// Keeping empty parts means there is at least one field, even for an empty string, so callers may
// read index 0 unchecked.
QStringList fields(const QString& encoded) {
    return encoded.split(kFieldSeparator, Qt::KeepEmptyParts);
}
} // namespace

QString TMIDIPortAccessor::makeEncodedName(std::int32_t portId, const QString& identifier) {
    // The identifier is filled in last, so a "%1" inside a port's name is not taken for a
    // placeholder. Id 3 and "Synth" give "3;Synth".
    return QStringLiteral("%1%2%3").arg(portId).arg(kFieldSeparator).arg(identifier);
}

QString TMIDIPortAccessor::unknownPortName() {
    return QStringLiteral("<unknown port name>");
}

void TMIDIPortAccessor::qUuids(int direction, QList<QUuid>& uuids) const {
    // The map also does the sorting, as its values come out in ascending key order. With "10;A"
    // and "2;B" the UUID of B comes first, unlike in a sort by text.
    QMap<std::uint32_t, QUuid> byPortId; // of equal port ids the later UUID wins
    const QMap<QUuid, QString>& names = portNames(direction);
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QStringList f = fields(it.value());
        if (f.size() < 2)
            continue;
        bool ok = false;
        const std::uint32_t portId = f[0].toUInt(&ok);
        // An id that does not read as an unsigned number counts as 0, so several such ports share
        // one key and one of them remains.
        byPortId.insert(ok ? portId : 0, it.key());
    }
    uuids.append(byPortId.values());
}

QString TMIDIPortAccessor::encodedName(const QUuid& uuid) const {
    if (!uuid.isNull()) {
        for (int direction = 0; direction < 2; ++direction) {
            auto it = portNames(direction).constFind(uuid);
            if (it != portNames(direction).constEnd())
                return it.value();
        }
    }
    // Has the usual two-field form, so friendlyName can split it like a real entry.
    return makeEncodedName(0, unknownPortName());
}

QString TMIDIPortAccessor::friendlyName(const QUuid& uuid) const {
    const QStringList f = fields(encodedName(uuid));
    return f.size() >= 2 ? f[1] : unknownPortName();
}

std::int32_t TMIDIPortAccessor::portID(const QUuid& uuid) const {
    if (uuid.isNull())
        return 0;
    for (int direction = 0; direction < 2; ++direction) {
        auto it = portNames(direction).constFind(uuid);
        if (it != portNames(direction).constEnd()) {
            bool ok = false;
            const int id = fields(it.value())[0].toInt(&ok);
            return ok ? id : 0;
        }
    }
    return 0;
}

void TMIDIPortAccessor::MPGetPorts(int direction, tagMPPORTDATA* ports) const {
    if (!ports)
        return;
    ports->count = 0;
    // Overwritten without being freed, so the caller must have released any earlier array.
    ports->ports = nullptr;
    const QMap<QUuid, QString>& names = portNames(direction);
    if (names.isEmpty())
        return;
    // Sized for the whole map, which is an upper limit: ports sharing an id or lacking a second
    // field take no entry, and count reports only those written.
    auto* entries = static_cast<tagMPPORTENTRY*>(
        std::calloc(static_cast<std::size_t>(names.size()), sizeof(tagMPPORTENTRY)));
    if (!entries)
        return;
    QList<QUuid> ordered;
    qUuids(direction, ordered);
    std::uint32_t written = 0;
    for (const QUuid& uuid : ordered) {
        const QStringList f = fields(names.value(uuid));
        if (f.size() < 2)
            continue;
        bool ok = false;
        const int id = f[0].toInt(&ok);
        tagMPPORTENTRY& entry = entries[written++];
        entry.portId = ok ? id : 0;
        entry.uuid = toKGuid(uuid);
        entry.name = CreateOLEString(f[1]);
    }
    // An array without entries is freed here, because the receiver gets a null pointer for an
    // empty list.
    if (written == 0) {
        std::free(entries);
        return;
    }
    ports->count = written;
    ports->ports = entries;
}

} // namespace DW2Host
