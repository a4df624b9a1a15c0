/*
 * Passes port list queries on to the host and keeps a register of which client uses which port
 * under what name. MPAdvisePortName edits the register, one list of entries per client pointer,
 * while nickNameForPortId and portInUse search the lists of all clients. The lock is made by Init,
 * and until then the register cannot be changed and lookups come back empty. Client pointers serve
 * only as map keys; no reference is taken on them.
 */
#include "ClientIMPClientServices.h"

#include "ClientIUnknown.h"
#include "KGuidConversion.h"

#include <QMutexLocker>

namespace DW2Host {

ClientIMPClientServices::ClientIMPClientServices(ClientIUnknown* host)
    : ComObject<IMPClientServices2>(host, IID_IMPClientServices2()), m_host(host) {}

ClientIMPClientServices::~ClientIMPClientServices() {
    RemoveAllPortUsages();
}

HRESULT ClientIMPClientServices::Init_ClientIMPClientServices() {
    m_lock = std::make_unique<QRecursiveMutex>();
    return kS_OK;
}

HRESULT ClientIMPClientServices::MPGetPorts(int direction, tagMPPORTDATA* ports) {
    return m_host ? m_host->MPGetPorts(direction, ports) : kE_OUTOFMEMORY;
}

HRESULT ClientIMPClientServices::MPRequestPort(int, const K_GUID&) {
    return kE_NOTIMPL;
}
HRESULT ClientIMPClientServices::MPReleasePort(int, const K_GUID&) {
    return kE_NOTIMPL;
}
HRESULT ClientIMPClientServices::MPAudioPortConfig(const K_GUID&, void*) {
    return kE_NOTIMPL;
}
HRESULT ClientIMPClientServices::MPReserved() {
    return kE_NOTIMPL;
}

// Inputs are searched first, so a port listed in both directions counts as input (0). The host
// must not be null; MPAdvisePortName checks that before calling.
std::int32_t ClientIMPClientServices::directionOf(const K_GUID& port) const {
    for (int direction = 0; direction < 2; ++direction) {
        const tagMPPORTDATA& data = m_host->MPPortData(direction);
        for (std::uint32_t i = 0; data.ports && i < data.count; ++i)
            if (data.ports[i].uuid == port)
                return direction;
    }
    return -1;
}

HRESULT ClientIMPClientServices::MPAdvisePortName(std::int32_t op, const K_GUID& port,
                                                  const unsigned short* name, const K_GUID&, IUnknown* client,
                                                  std::int32_t key) {
    if (!m_lock)
        return kE_OUTOFMEMORY;
    QMutexLocker lock(m_lock.get());
    if (!m_host)
        return kE_FAIL;
    std::int32_t direction = -1;
    // A remove skips the port check, so an entry can still be taken out after its port has
    // vanished from the lists.
    if (op != kPortUsageRemove) {
        direction = directionOf(port);
        if (direction < 0)
            return kE_INVALIDARG;
    }
    auto it = m_usages.find(client);
    if (it == m_usages.end()) {
        // Only an add may introduce a new client.
        if (op != kPortUsageAdd)
            return kE_INVALIDARG;
        it = m_usages.emplace(client, QList<ClientAdvisedPort*>()).first;
    }
    QList<ClientAdvisedPort*>& usages = it->second;
    int found = -1;
    // A key is unique per client and direction: key 5 can name one input and one output at once.
    // For a remove, direction is still -1, which no added entry has, so the port must match
    // instead.
    for (int i = 0; i < usages.size() && found < 0; ++i)
        if (usages[i]->key == key && (usages[i]->direction == direction || usages[i]->portId == port))
            found = i;

    switch (op) {
    case kPortUsageRemove:
        if (found < 0)
            return kE_FAIL;
        delete usages.takeAt(found);
        return kS_OK;
    case kPortUsageAdd: {
        if (found >= 0)
            return kE_FAIL;
        auto* usage = new ClientAdvisedPort;
        usage->portId = port;
        usage->name = name ? QString::fromUtf16(name) : QString();
        usage->key = key;
        usage->direction = direction;
        usages.append(usage);
        return kS_OK;
    }
    case kPortUsageRename:
        // The search may have matched by direction alone, so a rename also insists on the same
        // port.
        if (found < 0 || usages[found]->portId != port)
            return kE_FAIL;
        usages[found]->name = name ? QString::fromUtf16(name) : QString();
        return kS_OK;
    case kPortUsageMove:
        if (found < 0)
            return kE_FAIL;
        // The entry was found by key and direction, so port can be a different one: key 5 on input
        // A, moved with input B, now stands for B and keeps its name.
        usages[found]->portId = port;
        return kS_OK;
    default:
        return kE_FAIL;
    }
}

QString ClientIMPClientServices::nickNameForPortId(const QUuid& port) {
    QString text;
    if (!m_lock || !m_host)
        return text;
    QMutexLocker lock(m_lock.get());
    const K_GUID guid = toKGuid(port);
    for (const auto& entry : m_usages) {
        for (const ClientAdvisedPort* usage : entry.second) {
            if (usage->portId != guid)
                continue;
            // Entries named A and B give " A,  B", with two spaces after the comma. A lone unnamed
            // entry gives an empty text, so portInUse is the way to tell whether a port is used at
            // all.
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            if (!usage->name.isEmpty())
                text += QLatin1Char(' ') + usage->name;
        }
    }
    return text;
}

bool ClientIMPClientServices::portInUse(const QUuid& port) {
    if (!m_lock)
        return false;
    QMutexLocker lock(m_lock.get());
    const K_GUID guid = toKGuid(port);
    for (const auto& entry : m_usages)
        for (const ClientAdvisedPort* usage : entry.second)
            if (usage->portId == guid)
                return true;
    return false;
}

void ClientIMPClientServices::advisePortFree(IUnknown* client) {
    if (!m_lock)
        return;
    QMutexLocker lock(m_lock.get());
    auto it = m_usages.find(client);
    if (it == m_usages.end())
        return;
    // The list holds plain pointers, so the entries must be deleted before the map drops the list.
    ClearPortUsage(it->second);
    m_usages.erase(it);
}

void ClientIMPClientServices::RemoveAllPortUsages() {
    if (!m_lock)
        return;
    QMutexLocker lock(m_lock.get());
    for (auto& entry : m_usages)
        ClearPortUsage(entry.second);
    m_usages.clear();
}

void ClientIMPClientServices::ClearPortUsage(QList<ClientAdvisedPort*>& usages) {
    qDeleteAll(usages);
    usages.clear();
}

} // namespace DW2Host
