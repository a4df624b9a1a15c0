// The workspace's ports: the system ports that the host has selected and opened for the editor
// component, each named by the UUID of the system port it stands for.
#pragma once

#include "PortOpenNotifier.h"
#include "TMIDIPortAccessor.h"

#include <QStringList>

#include <memory>

class QWidget;

namespace DW2Host {

class ClientIUnknown;

class TVirtualMIDIPortAccessor : public TMIDIPortAccessor {
public:
    TVirtualMIDIPortAccessor(ClientIUnknown* client, TMIDIPortAccessor* platformAccessor);

    QUuid ws2sysPort(int direction, const QUuid& workspacePort) const;
    // The direction's system ports, the names to show for them, the selected positions and the
    // direction's thru port.
    void sysPortsInfo(int direction, QList<QUuid>& uuids, QStringList& names, QList<int>& selected,
                      int& thruPort) const;

    // Opens the selected positions of the system port lists and closes the others, rebuilds the
    // workspace's ports and sets the thru pair; true when the selection changed.
    bool updateSelectedPorts_Custom(QWidget* parent, const QList<int>& inputPositions,
                                    const QList<int>& outputPositions, bool keepWorkspaceList,
                                    bool forceRefresh, bool thruFiltersOn, int thruInputPortId,
                                    int thruOutputPortId);

    // Ports that could not be opened are reported through the notifier, a given report once.
    void setPortOpenNotifier(std::shared_ptr<PortOpenNotifier> notifier);
    bool openError() const { return m_openError; }
    QString openFailureReport() const { return m_openFailureReport; }

    static QString openFailureHeading();

    const QList<QUuid>& workspacePorts(int direction) const { return m_workspacePorts[index(direction)]; }
    const QList<int>& selectedIndices(int direction) const { return m_selected[index(direction)]; }
    int thruInputPort() const { return m_thruInputPort; }
    int thruOutputPort() const { return m_thruOutputPort; }
    bool thruFiltersEnabled() const { return m_thruFiltersEnabled; }

private:
    static int index(int direction) { return direction == 0 ? 0 : 1; }
    std::uint32_t portIdAt(int direction, int position) const;

    ClientIUnknown* m_client;
    TMIDIPortAccessor* m_platform;
    QList<QUuid> m_systemPorts[2];
    QList<QUuid> m_workspacePorts[2];
    QList<int> m_selected[2];
    int m_thruInputPort = 0;
    int m_thruOutputPort = 0;
    bool m_thruFiltersEnabled = false;

    bool m_openError = false;
    QString m_openFailureReport;
    QString m_lastShownReport;
    std::shared_ptr<PortOpenNotifier> m_notifier;
};

} // namespace DW2Host
