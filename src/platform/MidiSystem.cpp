/*
 * Builds an endpoint's identifying text from the names that a concrete system supplies.
 */
#include "MidiSystem.h"

namespace k9::platform {

QString MidiSystem::identifier(MidiDirection direction, int index) const {
    if (index < 0 || index >= endpointCount(direction))
        return QString();
    QString device = deviceName(direction, index);
    if (device.isEmpty())
        device = QStringLiteral("Unknown Device");
    QString endpoint = endpointName(direction, index);
    // Counted from one: a nameless endpoint at index 0 of "Synth" becomes "Synth Port #1".
    if (endpoint.isEmpty())
        endpoint = QString::asprintf("Port #%d", index + 1);
    // "Synth" with endpoint "Synth Out" gives "Synth Out", not "Synth Synth Out".
    endpoint.remove(device + QLatin1Char(' '), Qt::CaseSensitive);
    return device + QLatin1Char(' ') + endpoint;
}

} // namespace k9::platform
