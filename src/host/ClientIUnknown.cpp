/*
 * Central host object: it opens and closes MIDI ports, sends events, serves port lists and runs
 * thru routes from inputs to outputs. The output, services and connection point parts are built
 * with it as their outer object, and interface queries are passed on to them. Every output port
 * has its own lock, which stays in the map after the port closes. Sending and closing both take
 * that lock before the port-map lock, so a close waits for a send in progress.
 */
#include "ClientIUnknown.h"

#include "ClientIConnectionPoint.h"
#include "ClientIMPAsyncOutput.h"
#include "ClientIMPClientServices.h"
#include "HostUtilities.h"
#include "MIDIThroughFilter.h"
#include "TAppMIDIIn.h"
#include "TAppMIDIOut.h"
#include "TMIDIPortAccessor.h"
#include "TSystemMIDIPortAccessor.h"

#include <QMutexLocker>

#include <cstdlib>

namespace DW2Host {

std::atomic<std::uint64_t> ClientIUnknown::s_timeCounter{0};

ClientIUnknown::ClientIUnknown(IUnknown* outer, std::optional<K_GUID> factory, bool registerInstance)
    : ComObject(outer, IID_IUnknown(), registerInstance ? factory : std::nullopt) {
    Init_ClientIUnknown();
}

HRESULT ClientIUnknown::Init_ClientIUnknown() {
    m_portMapLock = std::make_unique<QRecursiveMutex>();
    m_portDataLock = std::make_unique<QRecursiveMutex>();
    m_output = new ClientIMPAsyncOutput(this);
    m_output->Init_ClientIMPAsyncOutput();
    m_services = new ClientIMPClientServices(this);
    m_services->Init_ClientIMPClientServices();
    m_container = new ClientIConnectionPointContainer(this);
    m_container->Init_ClientIConnectionPointContainer();
    // Sinks can subscribe to these two interfaces only; FindConnectionPoint refuses others.
    m_container->AddAvailableConnectionPoint(IID_IMPNotify());
    m_container->AddAvailableConnectionPoint(IID_IMPSecondSink());
    m_portData[0] = tagMPPORTDATA();
    m_portData[1] = tagMPPORTDATA();
    m_portAccessor.reset(MIDIPortAccessor());
    m_virtualAccessor = nullptr;
    return kS_OK;
}

ClientIUnknown::~ClientIUnknown() {
    // Inputs close first, because closing one still delivers its queued events, and a thru filter
    // may send those to an output. The filters are released only after all ports are closed, and
    // the port-map lock must still exist because releasePort returns early for outputs without it,
    // which would keep the second loop running forever.
    while (!m_inputs.empty())
        releasePort(0, m_inputs.begin()->first);
    while (!m_outputs.empty())
        releasePort(1, m_outputs.begin()->first);
    for (auto& entry : m_thruFilters)
        entry.second->Release();
    m_thruFilters.clear();
    {
        // The inner scope unlocks the mutex before the reset below destroys it.
        QMutexLocker lock(m_portMapLock.get());
        m_outputLocks.clear();
    }
    m_portMapLock.reset();
    disposeMPPortData();
    m_portAccessor.reset();
    m_portDataLock.reset();
    m_container->NonDelegatingRelease();
    m_services->NonDelegatingRelease();
    m_output->NonDelegatingRelease();
}

// IUnknown is answered with this object itself, also when a part is the one that could answer;
// other interfaces are looked up in the parts.
HRESULT ClientIUnknown::NonDelegatingQueryInterface(const K_GUID& iid, void** out) {
    if (!out)
        return kE_POINTER;
    if (iid == IID_IUnknown()) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return kS_OK;
    }
    if (AggrQueryInterface(iid, out) == kS_OK)
        return kS_OK;
    *out = nullptr;
    return kE_NOINTERFACE;
}

HRESULT ClientIUnknown::AggrQueryInterface(const K_GUID& iid, void** out) {
    if (m_output && m_output->NonDelegatingQueryInterface(iid, out) == kS_OK)
        return kS_OK;
    if (m_services && m_services->NonDelegatingQueryInterface(iid, out) == kS_OK)
        return kS_OK;
    if (iid == IID_IMPClientServices() && m_services) {
        // The services object carries this interface's operations; answered on its behalf.
        m_services->AddRef();
        *out = static_cast<IMPClientServices*>(m_services);
        return kS_OK;
    }
    return m_container ? m_container->NonDelegatingQueryInterface(iid, out) : kE_NOINTERFACE;
}

// Opening a port that is already open succeeds without counting, so a single releasePort closes it
// however often it was requested. Port id 0 is refused.
bool ClientIUnknown::requestPort(int direction, std::uint32_t portId) {
    if (portId == 0)
        return false;
    if (direction == 0) {
        if (m_inputs.count(portId))
            return true;
        auto input = std::make_unique<TAppMIDIIn>();
        if (!input->openPort(portId))
            return false;
        // The port is opened before the lock is taken, so a slow open does not hold up
        // packetsArrived.
        std::lock_guard<std::mutex> lock(m_inputsLock);
        m_inputs.emplace(portId, std::move(input));
        return true;
    }
    if (!m_portMapLock)
        return false;
    QRecursiveMutex* existingLock = nullptr;
    {
        QMutexLocker lock(m_portMapLock.get());
        if (m_outputs.count(portId))
            return true;
        // A port opened earlier left its lock behind, and that one is used again: opening, closing
        // and reopening port 3 keeps one lock throughout, so a sender still holding its pointer
        // agrees with new callers.
        auto it = m_outputLocks.find(portId);
        if (it != m_outputLocks.end())
            existingLock = it->second.get();
    }
    std::unique_ptr<QRecursiveMutex> newLock;
    if (!existingLock)
        newLock = std::make_unique<QRecursiveMutex>();
    auto output = std::make_unique<TAppMIDIOut>();
    if (!output->openPort(portId))
        return false;
    QMutexLocker lock(m_portMapLock.get());
    m_outputs.emplace(portId, std::move(output));
    if (newLock)
        m_outputLocks.emplace(portId, std::move(newLock));
    return true;
}

void ClientIUnknown::releasePort(int direction, std::uint32_t portId) {
    if (direction == 0) {
        auto it = m_inputs.find(portId);
        if (it == m_inputs.end())
            return;
        std::unique_ptr<TAppMIDIIn> input;
        {
            // Only the removal from the map happens under the lock. The input is destroyed
            // afterwards, so the delivery of its queued events does not run with m_inputsLock
            // held.
            std::lock_guard<std::mutex> lock(m_inputsLock);
            input = std::move(it->second);
            m_inputs.erase(it);
        }
        input.reset(); // delivers what is queued, then stops the push thread
        return;
    }
    if (!m_portMapLock)
        return;
    QRecursiveMutex* portLock = nullptr;
    {
        QMutexLocker lock(m_portMapLock.get());
        auto lockIt = m_outputLocks.find(portId);
        if (lockIt == m_outputLocks.end() || !m_outputs.count(portId))
            return;
        portLock = lockIt->second.get();
    }
    std::unique_ptr<TAppMIDIOut> output;
    {
        // Port lock first, then the port-map lock: no send on the port is under way.
        QMutexLocker portLocker(portLock);
        QMutexLocker mapLocker(m_portMapLock.get());
        auto it = m_outputs.find(portId);
        if (it == m_outputs.end())
            return;
        output = std::move(it->second);
        // The entry in m_outputLocks stays: a sender may already be waiting on that lock, and it
        // will then find no output and get kE_FAIL.
        m_outputs.erase(it);
    }
    output.reset();
}

std::uint64_t ClientIUnknown::packetsArrived(std::uint32_t inputPortId) const {
    std::lock_guard<std::mutex> lock(m_inputsLock);
    auto it = m_inputs.find(inputPortId);
    return it == m_inputs.end() ? 0 : it->second->packetsArrived();
}

bool ClientIUnknown::isPortActive(int direction, std::uint32_t portId) const {
    if (direction == 0)
        return m_inputs.count(portId) > 0;
    if (!m_portMapLock)
        return false;
    QMutexLocker lock(m_portMapLock.get());
    return m_outputs.count(portId) > 0;
}

HRESULT ClientIUnknown::midiOutDispatch(const tagMPEVENT& event, std::uint32_t mode) {
    // A mode without the send bit does nothing and counts as success.
    if ((mode & kMPAsyncSend) == 0)
        return kS_OK;
    if (!m_portMapLock)
        return kE_FAIL;
    QRecursiveMutex* portLock = nullptr;
    {
        // The port-map lock is held just for the lookup. Waiting for a busy port while holding it
        // would block the other ports and reverse the lock order used by releasePort.
        QMutexLocker lock(m_portMapLock.get());
        auto it = m_outputLocks.find(event.portId);
        if (it == m_outputLocks.end())
            return kE_FAIL;
        portLock = it->second.get();
    }
    QMutexLocker portLocker(portLock);
    TAppMIDIOut* output = nullptr;
    {
        // The output is looked up only now because the port may have closed during the wait for
        // its lock. While the port lock is held, releasePort cannot destroy the output, so the
        // pointer stays valid for the send.
        QMutexLocker lock(m_portMapLock.get());
        auto it = m_outputs.find(event.portId);
        if (it == m_outputs.end())
            return kE_FAIL;
        output = it->second.get();
    }
    // A send that fails is reported: the caller must not take a lost message for a sent one.
    return output->midiOut(event);
}

// Reaches the inputs open at this moment; one opened later does not get the filter by itself.
void ClientIUnknown::attachEventFilter(IMPEventFilter* filter) {
    if (!filter)
        return;
    for (auto& entry : m_inputs)
        entry.second->attachEventFilter(filter);
}

const tagMPPORTDATA& ClientIUnknown::MPPortData(int direction) {
    tagMPPORTDATA& data = m_portData[direction == 0 ? 0 : 1];
    // The cached list is refilled only while it is empty and a virtual accessor is set. Direction
    // 0 means input and any other value output.
    if (data.count == 0 && m_virtualAccessor) {
        freePortData(data);
        m_virtualAccessor->MPGetPorts(direction == 0 ? 0 : 1, &data);
    }
    return data;
}

HRESULT ClientIUnknown::MPGetPorts(int direction, tagMPPORTDATA* ports) {
    if (!ports)
        return kE_POINTER;
    // The result is emptied first, because having no ports and running out of memory both answer
    // kS_OK; callers must go by the count.
    ports->count = 0;
    ports->ports = nullptr;
    if (!m_portDataLock)
        return kS_OK;
    QMutexLocker lock(m_portDataLock.get());
    const tagMPPORTDATA& cached = MPPortData(direction);
    if (cached.count == 0 || !cached.ports)
        return kS_OK;
    // The caller gets an array of its own, so it does not depend on the cache after the lock is
    // released.
    auto* copy = static_cast<tagMPPORTENTRY*>(std::calloc(cached.count, sizeof(tagMPPORTENTRY)));
    if (!copy)
        return kS_OK;
    for (std::uint32_t i = 0; i < cached.count; ++i) {
        copy[i].portId = cached.ports[i].portId;
        copy[i].uuid = cached.ports[i].uuid;
        copy[i].name = CreateOLEString(cached.ports[i].name);
    }
    ports->ports = copy;
    ports->count = cached.count;
    return kS_OK;
}

void ClientIUnknown::disposeMPPortData() {
    freePortData(m_portData[0]);
    freePortData(m_portData[1]);
}

QString ClientIUnknown::nickNameForPortId(const QUuid& port) {
    return m_services ? m_services->nickNameForPortId(port) : QString();
}

HRESULT ClientIUnknown::ProxyMPNotify(const tagMPMSG& message) {
    const K_GUID iid = IID_IMPNotify();
    const QList<ClientConnection*>* connections = m_container ? m_container->GetConnections(&iid) : nullptr;
    if (!connections)
        return kE_FAIL;
    // The cast is valid because Advise stored the pointer the sink gave for this very interface.
    // The sinks' results are ignored, and a point without sinks still answers kS_OK.
    for (ClientConnection* connection : *connections)
        static_cast<IMPNotify*>(static_cast<void*>(connection->sink))->MPNotify(message);
    return kS_OK;
}

// Each input has one thru filter that serves all its outputs, so a second output is added to the
// existing filter. The map keeps the filter's first reference until the route is unset or the host
// is destroyed.
bool ClientIUnknown::setMIDIThroughPort(std::uint32_t inputPortId, std::uint32_t outputPortId) {
    if (!isPortActive(0, inputPortId) || !isPortActive(1, outputPortId))
        return false;
    auto it = m_thruFilters.find(inputPortId);
    if (it == m_thruFilters.end()) {
        auto* filter = new MIDIThroughFilter(this, outputPortId);
        m_thruFilters.emplace(inputPortId, filter);
        m_inputs.at(inputPortId)->attachEventFilter(filter);
        return true;
    }
    it->second->addOutputPortId(outputPortId);
    return true;
}

bool ClientIUnknown::unsetMIDIThroughPort(std::uint32_t inputPortId, std::uint32_t outputPortId) {
    auto it = m_thruFilters.find(inputPortId);
    if (it == m_thruFilters.end())
        return true;
    MIDIThroughFilter* filter = it->second;
    auto input = m_inputs.find(inputPortId);
    // With the input closed there is nothing to detach from, and the whole filter goes, whichever
    // output was named.
    if (input == m_inputs.end()) {
        m_thruFilters.erase(it);
        filter->sendAllNoteOffMsg(0);
        filter->unsetOutputPortId(0);
        filter->Release();
        return true;
    }
    // Note-offs are sent before the output leaves the filter's list, while the filter can still
    // reach it.
    filter->sendAllNoteOffMsg(0);
    filter->unsetOutputPortId(outputPortId);
    // With input 1 routed to 5 and 6, unsetting 5 keeps the filter for 6; unsetting 6 then
    // detaches and releases it. Detaching comes first so the input drops the filter before this
    // reference is given up.
    if (filter->outputPortIds().isEmpty()) {
        input->second->detachEventFilter(filter);
        m_thruFilters.erase(it);
        filter->Release();
    }
    return true;
}

void ClientIUnknown::enableAllMIDIThroughFilter() {
    for (auto& entry : m_thruFilters) {
        auto input = m_inputs.find(entry.first);
        if (input != m_inputs.end())
            input->second->attachEventFilter(entry.second);
    }
}

// The filters stay in m_thruFilters with their outputs, so enableAllMIDIThroughFilter can attach
// them again. Note-offs go out before each detach so that no note is left sounding.
void ClientIUnknown::disableAllMIDIThroughFilter() {
    for (auto& entry : m_thruFilters) {
        auto input = m_inputs.find(entry.first);
        if (input == m_inputs.end())
            continue;
        entry.second->sendAllNoteOffMsg(0);
        input->second->detachEventFilter(entry.second);
    }
}

} // namespace DW2Host
