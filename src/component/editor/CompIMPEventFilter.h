// The component's filter on the host's input ports. On the host's push thread it only copies the
// events of the component's port objects into a fixed ring and wakes the pusher; the pusher hands
// complete system-exclusive messages to the port objects under the memory lock.
#pragma once

#include "ComTypes.h"
#include "HostInterfaces.h"

#include <QMutex>

#include <memory>
#include <vector>

class EventPusher;
class IMemAPI;
class MPEventBuffer;
class TInputOutput_Editor;

class CompIMPEventFilter : public DW2Host::IMPEventFilter {
public:
    static constexpr std::uint64_t kBufferCapacity = 1024;
    static constexpr std::uint32_t kQueueKindMask = 0x3F0FFF;

    explicit CompIMPEventFilter(IMemAPI* memAPI);
    virtual ~CompIMPEventFilter();
    CompIMPEventFilter(const CompIMPEventFilter&) = delete;
    CompIMPEventFilter& operator=(const CompIMPEventFilter&) = delete;

    // Not reference-counted: the component keeps the filter for its whole life and the host holds
    // it by plain pointer. QueryInterface leaves out untouched.
    HRESULT QueryInterface(const K_GUID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // 0 with a memory interface, kE_FAIL without one, whatever happened to the events.
    HRESULT MPOnEvents(DW2Host::IMPEventQueue* queue, const DW2Host::tagMPQSTATUS* status) override;
    HRESULT MPGetSupportedTimeFormats(std::uint32_t* format1, std::uint32_t* format2,
                                      std::uint32_t* count) override;
    HRESULT MPSetTimeFormat(std::uint32_t format) override;

    // Disabling empties the buffer.
    void setEnable(bool enable);
    bool isEnable() const;

    // The port objects whose input events are taken; entries may be null.
    void resizePorts(std::size_t count);
    std::size_t portCount() const;
    void setPort(std::size_t index, TInputOutput_Editor* port);

    // The pusher's delivery run.
    void pushEvents();
    // Delivers one event to every port object of its input port when it is a complete
    // system-exclusive message. Virtual so that a measurement can see each delivery.
    virtual void pushEvent(const DW2Host::tagMPEVENT& event);

    // Created with the first batch of events; null before.
    MPEventBuffer* buffer() const { return m_buffer.get(); }
    EventPusher* pusher() const { return m_pusher.get(); }
    // Creates the buffer and starts the pusher now instead of with the first batch.
    void prepare();

private:
    bool ownsInputPort(std::uint32_t portId) const;

    std::vector<TInputOutput_Editor*> m_ports; // guarded by m_lock
    IMemAPI* m_memAPI;
    bool m_enabled = false;
    mutable QMutex m_lock;
    std::unique_ptr<MPEventBuffer> m_buffer;
    std::unique_ptr<EventPusher> m_pusher;
};
