// The host client's port services: the port lists, and a register of the names under which
// clients use the host's ports.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QUuid>

#include <map>
#include <memory>

namespace DW2Host {

class ClientIUnknown;

struct ClientAdvisedPort {
    K_GUID portId;
    QString name;
    std::int32_t key = 0;
    std::int32_t direction = -1; // 0 input, 1 output, -1 made without a direction
};

class ClientIMPClientServices : public ComObject<IMPClientServices2> {
public:
    explicit ClientIMPClientServices(ClientIUnknown* host);
    ~ClientIMPClientServices() override;
    HRESULT Init_ClientIMPClientServices();

    HRESULT MPGetPorts(int direction, tagMPPORTDATA* ports) override;
    HRESULT MPRequestPort(int direction, const K_GUID& port) override;
    HRESULT MPReleasePort(int direction, const K_GUID& port) override;
    HRESULT MPAudioPortConfig(const K_GUID& port, void* config) override;
    HRESULT MPAdvisePortName(std::int32_t op, const K_GUID& port, const unsigned short* name,
                             const K_GUID& secondId, IUnknown* client, std::int32_t key) override;
    HRESULT MPReserved() override;

    // ", "-separated names (each after a space) under which clients use the port.
    QString nickNameForPortId(const QUuid& port);
    bool portInUse(const QUuid& port);
    void advisePortFree(IUnknown* client);
    void RemoveAllPortUsages();
    static void ClearPortUsage(QList<ClientAdvisedPort*>& usages);

private:
    std::int32_t directionOf(const K_GUID& port) const;

    ClientIUnknown* m_host;
    std::unique_ptr<QRecursiveMutex> m_lock;
    std::map<IUnknown*, QList<ClientAdvisedPort*>> m_usages;
};

} // namespace DW2Host
