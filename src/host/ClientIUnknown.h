// The host: the one object through which the editor component reaches MIDI. It owns the open
// ports, the MIDI thru filters, the system port accessor and a cached list of the ports offered to
// the component, and aggregates its output, port-services and connection-point objects.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

#include <QRecursiveMutex>
#include <QString>
#include <QUuid>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace DW2Host {

class ClientIMPAsyncOutput;
class ClientIMPClientServices;
class ClientIConnectionPointContainer;
class MIDIThroughFilter;
class TAppMIDIIn;
class TAppMIDIOut;
class TMIDIPortAccessor;

class ClientIUnknown : public ComObject<IUnknown> {
public:
    // Shared by every input port: the sequence number of the next stamped event.
    static std::atomic<std::uint64_t> s_timeCounter;

    // With registerInstance the object registers itself as an instance of the factory.
    ClientIUnknown(IUnknown* outer = nullptr, std::optional<K_GUID> factory = std::nullopt,
                   bool registerInstance = false);
    HRESULT Init_ClientIUnknown();

    HRESULT NonDelegatingQueryInterface(const K_GUID& iid, void** out) override;
    HRESULT AggrQueryInterface(const K_GUID& iid, void** out);

    // Direction 0 is input, any other value output.
    bool requestPort(int direction, std::uint32_t portId);
    void releasePort(int direction, std::uint32_t portId);
    bool isPortActive(int direction, std::uint32_t portId) const;

    // Sends the event on its output port when bit 0 of the mode is set; kE_FAIL when the port
    // is not open or the send failed.
    HRESULT midiOutDispatch(const tagMPEVENT& event, std::uint32_t mode);
    void attachEventFilter(IMPEventFilter* filter);
    // The open input port's count of packets come in (see TMIDITransport::packetsArrived); 0 for a
    // port that is not open. Any thread may ask.
    std::uint64_t packetsArrived(std::uint32_t inputPortId) const;

    // The cached port list of a direction (0 input, 1 output), filled from the virtual accessor.
    const tagMPPORTDATA& MPPortData(int direction);
    HRESULT MPGetPorts(int direction, tagMPPORTDATA* ports);
    void disposeMPPortData();

    TMIDIPortAccessor* portAccessor() const { return m_portAccessor.get(); }
    TMIDIPortAccessor* virtualAccessor() const { return m_virtualAccessor; }
    void setVirtualAccessor(TMIDIPortAccessor* accessor) { m_virtualAccessor = accessor; }

    QString nickNameForPortId(const QUuid& port);
    HRESULT ProxyMPNotify(const tagMPMSG& message);

    // MIDI thru: the channel messages of an input port forwarded to output ports.
    bool setMIDIThroughPort(std::uint32_t inputPortId, std::uint32_t outputPortId);
    bool unsetMIDIThroughPort(std::uint32_t inputPortId, std::uint32_t outputPortId);
    void enableAllMIDIThroughFilter();
    void disableAllMIDIThroughFilter();

    ClientIConnectionPointContainer* connectionPointContainer() const { return m_container; }

protected:
    ~ClientIUnknown() override;

private:
    ClientIMPAsyncOutput* m_output = nullptr;
    ClientIMPClientServices* m_services = nullptr;
    ClientIConnectionPointContainer* m_container = nullptr;
    std::unique_ptr<TMIDIPortAccessor> m_portAccessor;
    TMIDIPortAccessor* m_virtualAccessor = nullptr;

    tagMPPORTDATA m_portData[2];
    std::map<std::uint32_t, std::unique_ptr<TAppMIDIIn>> m_inputs; // changed on the GUI thread only
    mutable std::mutex m_inputsLock; // held where m_inputs changes and where another thread reads it
    std::map<std::uint32_t, std::unique_ptr<TAppMIDIOut>> m_outputs;
    std::map<std::uint32_t, std::unique_ptr<QRecursiveMutex>> m_outputLocks;
    std::unique_ptr<QRecursiveMutex> m_portMapLock;
    std::unique_ptr<QRecursiveMutex> m_portDataLock;
    std::map<std::uint32_t, MIDIThroughFilter*> m_thruFilters;
};

} // namespace DW2Host
