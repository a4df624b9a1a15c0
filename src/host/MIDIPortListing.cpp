// The component-side port list: the accessor's ports in the order the system setup shows them.
#include "HostUtilities.h"
#include "IMIDIPortAccessor.h"
#include "KGuidConversion.h"
#include "MPTypes.h"
#include "TMIDITransport.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace DW2Host {

// Joins each port's encoded name and UUID into one text, "3;Synth<;>{uuid}", so that the UUID
// stays with its name through the sort, then takes the sorted texts apart to fill the array.
void TMIDITransport::MIDIPorts(const IMIDIPortAccessor* accessor, bool output, tagMPPORTDATA* list) {
    if (!accessor || !list || list->ports)
        return;
    // Zeroed ahead of the other checks, so that each early return below leaves an empty list.
    list->count = 0;
    const int count = accessor->numberOfPlugs(output);
    if (count <= 0)
        return;
    const QString separator = QStringLiteral("<;>");
    const QMap<QUuid, QString> plugs = accessor->plugs(output);
    QStringList texts;
    for (auto it = plugs.constBegin(); it != plugs.constEnd(); ++it)
        texts.append(it.value() + separator + it.key().toString(QUuid::WithBraces));
    // Ids compare as text, not as numbers: "10;B" comes before "1;A" because '0' sorts below ';',
    // and both come before "2;C".
    texts.sort(Qt::CaseSensitive);

    // Never more entries than the accessor announced, nor than it listed.
    const int entries = std::min(count, static_cast<int>(texts.size()));
    if (entries == 0)
        return;
    auto* ports =
        static_cast<tagMPPORTENTRY*>(std::calloc(static_cast<std::size_t>(entries), sizeof(tagMPPORTENTRY)));
    if (!ports)
        return;
    for (int i = 0; i < entries; ++i) {
        const QStringList parts = texts[i].split(separator, Qt::KeepEmptyParts);
        const QStringList fields = parts[0].split(QLatin1Char(';'), Qt::KeepEmptyParts);
        bool ok = false;
        const int portId = fields[0].toInt(&ok);
        ports[i].portId = ok ? portId : 0;
        ports[i].uuid = toKGuid(QUuid(parts.value(1)));
        // value(1) gives an empty string when the encoded name has no second field, where an index
        // would be out of range.
        ports[i].name = CreateOLEString(fields.value(1));
    }
    // Attached only once every entry is filled; from here the receiver owns the array and the
    // names.
    list->ports = ports;
    list->count = static_cast<std::uint32_t>(entries);
}

} // namespace DW2Host
