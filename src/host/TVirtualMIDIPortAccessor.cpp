/*
 * Keeps the host's choice of MIDI ports and carries it out through the client. The constructor
 * copies the platform's port UUIDs for each direction, and selections are positions in those
 * copies. updateSelectedPorts_Custom() works in a fixed order: it closes deselected ports, opens
 * selected ones, reports failures, rebuilds the offered ports and tells the component, and sets
 * MIDI thru last. Without a client the selection is still tracked, but no port is opened.
 */
#include "TVirtualMIDIPortAccessor.h"

#include "ClientIUnknown.h"

namespace DW2Host {

TVirtualMIDIPortAccessor::TVirtualMIDIPortAccessor(ClientIUnknown* client,
                                                   TMIDIPortAccessor* platformAccessor)
    : m_client(client), m_platform(platformAccessor),
      m_notifier(std::make_shared<LoggingPortOpenNotifier>()) {
    if (m_platform) {
        m_platform->qUuids(0, m_systemPorts[0]);
        m_platform->qUuids(1, m_systemPorts[1]);
    }
}

QString TVirtualMIDIPortAccessor::openFailureHeading() {
    return QStringLiteral("Following MIDI ports can not be opened at this time.");
}

void TVirtualMIDIPortAccessor::setPortOpenNotifier(std::shared_ptr<PortOpenNotifier> notifier) {
    // m_notifier is called without a null check, so a null argument brings back the logging one.
    m_notifier = notifier ? std::move(notifier) : std::make_shared<LoggingPortOpenNotifier>();
}

QUuid TVirtualMIDIPortAccessor::ws2sysPort(int, const QUuid& workspacePort) const {
    return workspacePort;
}

void TVirtualMIDIPortAccessor::sysPortsInfo(int direction, QList<QUuid>& uuids, QStringList& names,
                                            QList<int>& selected, int& thruPort) const {
    const int d = index(direction);
    uuids = m_systemPorts[d];
    names.clear();
    for (const QUuid& uuid : m_systemPorts[d]) {
        QString name = m_platform ? m_platform->friendlyName(uuid) : unknownPortName();
        // Only ports in the workspace list show a nickname, as in "Synth [Lead]".
        if (m_workspacePorts[d].contains(uuid) && m_client) {
            const QString nick = m_client->nickNameForPortId(uuid);
            if (!nick.isEmpty())
                name = QStringLiteral("%1 [%2]").arg(name, nick);
        }
        names.append(name);
    }
    selected = m_selected[d];
    thruPort = d == 0 ? m_thruInputPort : m_thruOutputPort;
}

// Turns a list position into the platform's port id. The result is 0, meaning no port, for a
// position out of range, a missing platform or an id that is not positive.
std::uint32_t TVirtualMIDIPortAccessor::portIdAt(int direction, int position) const {
    const QList<QUuid>& ports = m_systemPorts[index(direction)];
    if (position < 0 || position >= ports.size() || !m_platform)
        return 0;
    const std::int32_t id = m_platform->portID(ports[position]);
    return id > 0 ? static_cast<std::uint32_t>(id) : 0;
}

bool TVirtualMIDIPortAccessor::updateSelectedPorts_Custom(QWidget* parent, const QList<int>& inputPositions,
                                                          const QList<int>& outputPositions,
                                                          bool keepWorkspaceList, bool forceRefresh,
                                                          bool thruFiltersOn, int thruInputPortId,
                                                          int thruOutputPortId) {
    m_openError = false;
    m_openFailureReport.clear();
    // selectionChanged concerns the chosen positions alone, while portsChanged records that a port
    // was really closed or opened.
    bool selectionChanged = false;
    bool portsChanged = false;
    const QList<int>* wanted[2] = {&inputPositions, &outputPositions};

    // Positions outside the system's lists name no port and are left out.
    QList<int> valid[2];
    for (int d = 0; d < 2; ++d)
        for (int position : *wanted[d])
            if (position >= 0 && position < m_systemPorts[d].size())
                valid[d].append(position);

    // Deselection.
    for (int d = 0; d < 2; ++d) {
        // A copy is walked because m_selected[d] shrinks inside the loop.
        const QList<int> previous = m_selected[d];
        for (int position : previous) {
            if (valid[d].contains(position))
                continue;
            const QUuid uuid = m_systemPorts[d][position];
            // With keepWorkspaceList set, the workspace list follows the selection: a deselected
            // port leaves it, and a newly selected one is added only if missing.
            if (keepWorkspaceList)
                m_workspacePorts[d].removeAll(ws2sysPort(d, uuid));
            const std::uint32_t portId = portIdAt(d, position);
            if (m_client && m_client->isPortActive(d, portId)) {
                m_client->releasePort(d, portId);
                portsChanged = true;
            }
            m_selected[d].removeOne(position);
            selectionChanged = true;
        }
    }

    // Selection.
    QStringList failures[2];
    for (int d = 0; d < 2; ++d) {
        for (int position : valid[d]) {
            const QUuid uuid = m_systemPorts[d][position];
            if (!m_selected[d].contains(position)) {
                if (!keepWorkspaceList || !m_workspacePorts[d].contains(uuid))
                    m_workspacePorts[d].append(uuid);
                m_selected[d].append(position);
                selectionChanged = true;
            }
            const std::uint32_t portId = portIdAt(d, position);
            // This test also covers positions selected earlier, so a port that failed to open is
            // tried again on later calls while it stays selected. A failure does not deselect it.
            if (m_client && !m_client->isPortActive(d, portId)) {
                if (m_client->requestPort(d, portId))
                    portsChanged = true;
                else
                    failures[d].append(m_platform ? m_platform->friendlyName(uuid) : unknownPortName());
            }
        }
        if (!failures[d].isEmpty()) {
            if (m_openFailureReport.isEmpty())
                m_openFailureReport = openFailureHeading();
            // A failed input port named Synth adds the lines "Input:" and "Synth" below the
            // heading.
            m_openFailureReport += QLatin1Char('\n') + QString(d == 0 ? "In" : "Out") +
                                   QStringLiteral("put:") + QLatin1Char('\n') +
                                   failures[d].join(QLatin1Char('\n'));
            m_openError = true;
        }
    }
    // The same report is not shown twice in a row; a call without errors clears the memory, so the
    // same failure is shown again after that.
    if (m_openError && m_openFailureReport != m_lastShownReport) {
        m_lastShownReport = m_openFailureReport;
        m_notifier->portsCannotBeOpened(parent, m_openFailureReport);
    } else if (!m_openError) {
        m_lastShownReport.clear();
    }

    // Refresh of the ports offered to the component.
    if ((portsChanged || forceRefresh) && m_client && m_platform) {
        for (int d = 0; d < 2; ++d) {
            portNames(d).clear();
            for (const QUuid& uuid : m_workspacePorts[d]) {
                const QUuid systemPort = ws2sysPort(d, uuid);
                const std::int32_t portId = m_platform->portID(systemPort);
                // A workspace port whose system port is gone or not open is left out of the map.
                if (portId > 0 && m_client->isPortActive(d, static_cast<std::uint32_t>(portId)))
                    portNames(d).insert(uuid, m_platform->encodedName(systemPort));
            }
        }
        // The map is complete before the message goes out, so a component that reads the ports on
        // receiving it finds the new set.
        m_client->disposeMPPortData();
        tagMPMSG message;
        message.id = MSGID_PortsChanged();
        m_client->ProxyMPNotify(message);
    }

    // MIDI thru.
    m_thruFiltersEnabled = thruFiltersOn;
    if (m_client) {
        // The old pair is taken down by its stored ids, so this must come before they are
        // overwritten below. The thru arguments are port ids, not list positions, and a new pair
        // is set only if both are above 0.
        m_client->unsetMIDIThroughPort(static_cast<std::uint32_t>(m_thruInputPort),
                                       static_cast<std::uint32_t>(m_thruOutputPort));
        if (thruInputPortId > 0 && thruOutputPortId > 0)
            m_client->setMIDIThroughPort(static_cast<std::uint32_t>(thruInputPortId),
                                         static_cast<std::uint32_t>(thruOutputPortId));
    }
    m_thruInputPort = thruInputPortId;
    m_thruOutputPort = thruOutputPortId;
    if (m_client) {
        if (thruFiltersOn)
            m_client->enableAllMIDIThroughFilter();
        else
            m_client->disableAllMIDIThroughFilter();
    }
    // True does not mean that the ports are open; openError() tells whether one failed.
    return selectionChanged;
}

} // namespace DW2Host
