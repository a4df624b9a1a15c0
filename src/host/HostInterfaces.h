// The interfaces of the host and their identifiers.
#pragma once

#include "ComTypes.h"
#include "MPEvent.h"
#include "MPTypes.h"

namespace DW2Host {

const K_GUID& IID_IMPInitialise();             // 0958ECA1-6709-4267-9696-33D56FEC4F6A
const K_GUID& IID_IMPEventFilter();            // 0958ECA3-...
const K_GUID& IID_IMPEventQueue();             // 0958ECA5-...
const K_GUID& IID_IMPSecondSink();             // 0958ECA6-...: a second sink point of the container
const K_GUID& IID_IMPAsyncOutput();            // 0958ECA7-...
const K_GUID& IID_IMPClientServices();         // 0958ECA9-...
const K_GUID& IID_IMPClientInfo();             // 0958ECAA-...
const K_GUID& IID_IMPNotify();                 // 0958ECAB-...
const K_GUID& IID_IMPClientServices2();        // D2CB5842-C52D-421A-8547-F5CB3AEB2E6C
const K_GUID& IID_IConnectionPointContainer(); // B196B284-BAB4-101A-B69C-00AA00341D07
const K_GUID& IID_IEnumConnectionPoints();     // B196B285-...
const K_GUID& IID_IConnectionPoint();          // B196B286-...
const K_GUID& IID_IEnumConnections();          // B196B287-...
const K_GUID& IID_IMPServices();               // FF804522-7B40-44D4-8C42-BEB656A28101
const K_GUID& MSGID_PortsChanged();            // 9DD48DE6-9F3F-4E80-BCB5-4482A5B5240A

// Handed to IMPEventFilter::MPOnEvents, so that a filter pulls the events it wants and can change,
// insert or delete them in place.
struct IMPEventQueue : IUnknown {
    virtual HRESULT MPQSetFilter(const tagMPIDLIST* portIds, const tagMPIDLIST* secondaryIds) = 0;
    // First, Next and Prev take no index, so what Next and Prev give depends on the calls before
    // them; MPQGetEvent and MPQDeleteEvent address an event directly.
    virtual HRESULT MPQGetFirstEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                                     std::uint32_t kindMask) = 0;
    virtual HRESULT MPQGetNextEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                                    std::uint32_t kindMask) = 0;
    virtual HRESULT MPQGetPrevEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                                    std::uint32_t kindMask) = 0;
    virtual HRESULT MPQGetEvent(std::uint32_t index, tagMPEVENT* event, std::uint32_t kindMask) = 0;
    virtual HRESULT MPQSetEvent(std::uint32_t mode, const tagMPEVENT* event) = 0;
    virtual HRESULT MPQInsertEvent(std::uint32_t mode, const tagMPEVENT* event) = 0;
    virtual HRESULT MPQDeleteEvent(std::uint32_t index) = 0;
};

struct IMPEventFilter : IUnknown {
    // No event comes as an argument: the filter has to fetch them from the queue.
    virtual HRESULT MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) = 0;
    virtual HRESULT MPGetSupportedTimeFormats(std::uint32_t* format1, std::uint32_t* format2,
                                              std::uint32_t* count) = 0;
    virtual HRESULT MPSetTimeFormat(std::uint32_t format) = 0;
};

struct IMPAsyncOutput : IUnknown {
    // Takes the same event and mode as ClientIUnknown::midiOutDispatch, where bit 0 of the mode
    // asks for sending.
    virtual HRESULT MPOutput(const tagMPEVENT& event, std::uint32_t mode) = 0;
};

// Ports are named by K_GUID here but by a 32-bit port id in ClientIUnknown::requestPort and
// releasePort, so a call passed on to those needs the id translated first.
struct IMPClientServices : IUnknown {
    virtual HRESULT MPGetPorts(int direction, tagMPPORTDATA* ports) = 0;
    virtual HRESULT MPRequestPort(int direction, const K_GUID& port) = 0;
    virtual HRESULT MPReleasePort(int direction, const K_GUID& port) = 0;
    virtual HRESULT MPAudioPortConfig(const K_GUID& port, void* config) = 0;
    // No length goes with the name, so its end has to be marked by a zero unit.
    virtual HRESULT MPAdvisePortName(std::int32_t op, const K_GUID& port, const unsigned short* name,
                                     const K_GUID& secondId, IUnknown* client, std::int32_t key) = 0;
};

// Deriving keeps the inherited methods first in the virtual table, so one pointer can serve
// callers of either interface.
struct IMPClientServices2 : IMPClientServices {
    virtual HRESULT MPReserved() = 0;
};

struct IMPNotify : IUnknown {
    virtual HRESULT MPNotify(const tagMPMSG& message) = 0;
};

struct IMPInitialise : IUnknown {
    // The output is handed over directly, while the host comes as a plain IUnknown, from which its
    // other interfaces are reached by QueryInterface.
    virtual HRESULT MPConnect(IUnknown* host, IMPAsyncOutput* output, _MPINITIALISE_MODE mode,
                              std::uint32_t reserved, std::uint32_t* flags) = 0;
    virtual HRESULT MPDisconnect() = 0;
};

// Declared ahead because the connection types refer to one another in a circle.
struct IConnectionPoint;
struct IEnumConnections;

// By COM's rules the caller releases each pointer that Next or Clone hands out.
struct IEnumConnectionPoints : IUnknown {
    virtual HRESULT Next(std::uint32_t count, IConnectionPoint** points, std::uint32_t* fetched) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** out) = 0;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
    // The iid is that of the interface the sink implements, as GetConnectionInterface reports it,
    // not that of IConnectionPoint.
    virtual HRESULT FindConnectionPoint(const K_GUID& iid, IConnectionPoint** out) = 0;
};

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(K_GUID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
    // The cookie is the only handle on this connection that Unadvise accepts, so the caller must
    // keep it as long as the sink is connected.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** out) = 0;
};

struct IEnumConnections : IUnknown {
    // Fills an array owned by the caller, which needs room for count entries.
    virtual HRESULT Next(std::uint32_t count, CONNECTDATA* connections, std::uint32_t* fetched) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** out) = 0;
};

} // namespace DW2Host
