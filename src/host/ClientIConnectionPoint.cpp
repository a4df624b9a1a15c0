/*
 * Lets sinks subscribe to notification interfaces. The container finds a point by interface id,
 * Advise stores the sink's pointer under a new cookie, and Unadvise or the point's destructor
 * releases it. Enumerators index the live lists, so a connection removed during a walk shifts what
 * Next returns. They forward reference counting to the object they enumerate and keep a count of
 * their own that decides when they delete themselves. Nothing here takes a lock.
 */
#include "ClientIConnectionPoint.h"

namespace DW2Host {

// --- connection point -----------------------------------------------------------------------

ClientIConnectionPoint::ClientIConnectionPoint(ClientIConnectionPointContainer* container, const K_GUID& iid)
    : ComObject(container, IID_IConnectionPoint()), m_container(container), m_connectionIid(iid) {}

// Sinks that never called Unadvise are released here, which ends the one reference held for each
// connection.
ClientIConnectionPoint::~ClientIConnectionPoint() {
    for (ClientConnection* connection : m_connections) {
        connection->sink->Release();
        delete connection;
    }
}

HRESULT ClientIConnectionPoint::GetConnectionInterface(K_GUID* iid) {
    if (!iid)
        return kE_POINTER;
    *iid = m_connectionIid;
    return kS_OK;
}

HRESULT ClientIConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out)
        return kE_POINTER;
    if (!m_container)
        return kE_FAIL;
    m_container->AddRef();
    *out = m_container;
    return kS_OK;
}

HRESULT ClientIConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
    if (!sink || !cookie)
        return kE_POINTER;
    // The sink is asked for the point's own interface, so code that notifies through this point
    // may cast the stored pointer to that interface. The reference gained by the query is kept for
    // the life of the connection.
    void* itf = nullptr;
    if (failed(sink->QueryInterface(m_connectionIid, &itf)) || !itf)
        return kCONNECT_E_CANNOTCONNECT;
    auto* connection = new ClientConnection;
    // Every interface derives from IUnknown alone, so the pointer is also the sink's IUnknown.
    connection->sink = static_cast<IUnknown*>(itf);
    // The first cookie is 1, and a cookie is not handed out again after Unadvise: with 1 and 2
    // given and 1 removed, the next is 3.
    connection->cookie = ++m_cookieCounter;
    m_connections.append(connection);
    *cookie = connection->cookie;
    return kS_OK;
}

HRESULT ClientIConnectionPoint::Unadvise(std::uint32_t cookie) {
    for (int i = 0; i < m_connections.size(); ++i) {
        ClientConnection* connection = m_connections[i];
        if (connection->cookie == cookie) {
            // The connection leaves the list before the sink is released, so a Release that calls
            // back into this point no longer finds it.
            m_connections.removeAt(i);
            connection->sink->Release();
            delete connection;
            return kS_OK;
        }
    }
    return kE_FAIL;
}

HRESULT ClientIConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (!out)
        return kE_POINTER;
    auto* enumerator = new ClientIEnumConnections(this);
    AddRef(); // the reference that the enumerator's Release gives back
    *out = enumerator;
    return kS_OK;
}

// --- container ------------------------------------------------------------------------------

ClientIConnectionPointContainer::ClientIConnectionPointContainer(IUnknown* outer)
    : ComObject(outer, IID_IConnectionPointContainer()) {}

// Gives back the reference that each point has had since its creation in
// AddAvailableConnectionPoint.
ClientIConnectionPointContainer::~ClientIConnectionPointContainer() {
    for (ClientIConnectionPoint* point : m_points)
        point->NonDelegatingRelease();
}

HRESULT ClientIConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** out) {
    if (!out)
        return kE_POINTER;
    auto* enumerator = new ClientIEnumConnectionPoints(this);
    // The enumerator's own count already starts at 1, so only the container's reference is
    // missing; the enumerator's Release gives back both.
    AddRef();
    *out = enumerator;
    return kS_OK;
}

HRESULT ClientIConnectionPointContainer::FindConnectionPoint(const K_GUID& iid, IConnectionPoint** out) {
    if (!out)
        return kE_POINTER;
    *out = nullptr;
    for (ClientIConnectionPoint* point : m_points) {
        if (point->connectionInterface() == iid) {
            point->AddRef();
            *out = point;
            return kS_OK;
        }
    }
    return kCONNECT_E_NOCONNECTION;
}

// Duplicates are not checked: a second point for the same interface would be listed by the
// enumerator, but both lookups stop at the first.
HRESULT ClientIConnectionPointContainer::AddAvailableConnectionPoint(const K_GUID& iid) {
    m_points.append(new ClientIConnectionPoint(this, iid));
    return kS_OK;
}

// The result points into the point itself: it follows later Advise and Unadvise calls and must not
// be used after the point is gone.
const QList<ClientConnection*>* ClientIConnectionPointContainer::GetConnections(const K_GUID* iid) const {
    if (!iid)
        return nullptr;
    for (const ClientIConnectionPoint* point : m_points)
        if (point->connectionInterface() == *iid)
            return &point->connections();
    return nullptr;
}

// --- enumerators ----------------------------------------------------------------------------

ClientIEnumConnectionPoints::ClientIEnumConnectionPoints(ClientIConnectionPointContainer* container)
    : ComObject(container, IID_IEnumConnectionPoints()), m_container(container) {}

std::uint32_t ClientIEnumConnectionPoints::AddRef() {
    InterlockedAdd(&m_handedOut, 1);
    return m_container->AddRef();
}

std::uint32_t ClientIEnumConnectionPoints::Release() {
    // The container pointer is copied first because delete this destroys the member. The
    // container's reference goes last, so the container outlives the enumerator's destruction.
    ClientIConnectionPointContainer* container = m_container;
    if (InterlockedAdd(&m_handedOut, -1) == 0)
        delete this;
    return container->Release();
}

// Answers kS_OK even when fewer items than asked are left, so callers must read fetched to notice
// the end. At position 1 in a list of 3, a request for 5 fetches 2 and moves to position 3. A null
// points array still counts and advances.
HRESULT ClientIEnumConnectionPoints::Next(std::uint32_t count, IConnectionPoint** points,
                                          std::uint32_t* fetched) {
    if (fetched)
        *fetched = 0;
    if (count == 0)
        return kS_OK;
    const QList<ClientIConnectionPoint*>& list = m_container->points();
    std::uint32_t used = 0;
    for (std::uint32_t i = m_position; i < static_cast<std::uint32_t>(list.size()) && used < count; ++i) {
        if (points) {
            // Each pointer handed out carries a reference that the caller has to release.
            list[static_cast<int>(i)]->AddRef();
            points[used] = list[static_cast<int>(i)];
        }
        ++used;
    }
    if (fetched)
        *fetched = used;
    m_position += used;
    return kS_OK;
}

// Skipping past the end is still kS_OK; Next fetches nothing from a position at or beyond the
// list's size.
HRESULT ClientIEnumConnectionPoints::Skip(std::uint32_t count) {
    m_position += count;
    return kS_OK;
}

HRESULT ClientIEnumConnectionPoints::Reset() {
    m_position = 0;
    return kS_OK;
}

HRESULT ClientIEnumConnectionPoints::Clone(IEnumConnectionPoints**) {
    return kE_NOTIMPL;
}

ClientIEnumConnections::ClientIEnumConnections(ClientIConnectionPoint* point)
    : ComObject(point, IID_IEnumConnections()), m_point(point) {}

std::uint32_t ClientIEnumConnections::AddRef() {
    InterlockedAdd(&m_handedOut, 1);
    return m_point->AddRef();
}

std::uint32_t ClientIEnumConnections::Release() {
    // Same order as in the other enumerator: copy the pointer, delete, then release the point.
    ClientIConnectionPoint* point = m_point;
    if (InterlockedAdd(&m_handedOut, -1) == 0)
        delete this;
    return point->Release();
}

HRESULT ClientIEnumConnections::Next(std::uint32_t count, CONNECTDATA* connections, std::uint32_t* fetched) {
    if (!m_point)
        return kE_FAIL;
    if (fetched)
        *fetched = 0;
    if (count == 0)
        return kS_OK;
    const QList<ClientConnection*>& list = m_point->connections();
    std::uint32_t used = 0;
    for (std::uint32_t i = m_position; i < static_cast<std::uint32_t>(list.size()) && used < count; ++i) {
        if (connections) {
            const ClientConnection* connection = list[static_cast<int>(i)];
            connections[used].cookie = connection->cookie;
            // The caller gets the sink's IUnknown with a reference of its own from the query, not
            // the stored interface pointer. Starting from null keeps garbage out of the result if
            // the query sets nothing.
            void* unknown = nullptr;
            connection->sink->QueryInterface(IID_IUnknown(), &unknown);
            connections[used].sink = static_cast<IUnknown*>(unknown);
        }
        ++used;
    }
    if (fetched)
        *fetched = used;
    m_position += used;
    return kS_OK;
}

HRESULT ClientIEnumConnections::Skip(std::uint32_t count) {
    m_position += count;
    return kS_OK;
}

HRESULT ClientIEnumConnections::Reset() {
    m_position = 0;
    return kS_OK;
}

HRESULT ClientIEnumConnections::Clone(IEnumConnections**) {
    return kE_NOTIMPL;
}

} // namespace DW2Host
