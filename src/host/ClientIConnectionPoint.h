// The publisher side of the host's notifications: a container of connection points, one point per
// notification interface, sinks advised on a point under a cookie, and enumerators over both.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

#include <QList>

namespace DW2Host {

class ClientIConnectionPointContainer;

// One advised sink: the interface pointer the sink gave for the point's interface (one reference).
struct ClientConnection {
    IUnknown* sink = nullptr;
    std::uint32_t cookie = 0;
};

class ClientIConnectionPoint : public ComObject<IConnectionPoint> {
public:
    ClientIConnectionPoint(ClientIConnectionPointContainer* container, const K_GUID& iid);
    ~ClientIConnectionPoint() override;

    HRESULT GetConnectionInterface(K_GUID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    HRESULT EnumConnections(IEnumConnections** out) override;

    const K_GUID& connectionInterface() const { return m_connectionIid; }
    const QList<ClientConnection*>& connections() const { return m_connections; }

private:
    ClientIConnectionPointContainer* m_container;
    K_GUID m_connectionIid;
    QList<ClientConnection*> m_connections;
    std::uint32_t m_cookieCounter = 0;
};

class ClientIConnectionPointContainer : public ComObject<IConnectionPointContainer> {
public:
    explicit ClientIConnectionPointContainer(IUnknown* outer);
    ~ClientIConnectionPointContainer() override;
    HRESULT Init_ClientIConnectionPointContainer() { return kS_OK; }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT FindConnectionPoint(const K_GUID& iid, IConnectionPoint** out) override;

    HRESULT AddAvailableConnectionPoint(const K_GUID& iid);
    // The connections of the first point for the interface; null when there is none.
    const QList<ClientConnection*>* GetConnections(const K_GUID* iid) const;
    const QList<ClientIConnectionPoint*>& points() const { return m_points; }

private:
    QList<ClientIConnectionPoint*> m_points;
};

// Enumerators walk the live list of their outer object. Handing one out counts as one reference of
// the outer object, which its Release gives back; the enumerator itself goes with its last Release.
class ClientIEnumConnectionPoints : public ComObject<IEnumConnectionPoints> {
public:
    explicit ClientIEnumConnectionPoints(ClientIConnectionPointContainer* container);
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT Next(std::uint32_t count, IConnectionPoint** points, std::uint32_t* fetched) override;
    HRESULT Skip(std::uint32_t count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumConnectionPoints** out) override;

private:
    ClientIConnectionPointContainer* m_container;
    std::int32_t m_handedOut = 1;
    std::uint32_t m_position = 0;
};

class ClientIEnumConnections : public ComObject<IEnumConnections> {
public:
    explicit ClientIEnumConnections(ClientIConnectionPoint* point);
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT Next(std::uint32_t count, CONNECTDATA* connections, std::uint32_t* fetched) override;
    HRESULT Skip(std::uint32_t count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumConnections** out) override;

private:
    ClientIConnectionPoint* m_point;
    std::int32_t m_handedOut = 1;
    std::uint32_t m_position = 0;
};

} // namespace DW2Host
