// The queue through which an input port hands each received event to its event filters. It holds
// one event; readers get it back filtered by kind, port and secondary id, with their own copy of
// any system-exclusive bytes.
#pragma once

#include "ComObject.h"
#include "HostInterfaces.h"

#include <QVector>

namespace DW2Host {

class ClientIMPEventQueue : public ComObject<IMPEventQueue> {
public:
    explicit ClientIMPEventQueue(IUnknown* outer = nullptr);
    HRESULT Init_ClientIMPEventQueue() { return kS_OK; }

    HRESULT MPQSetFilter(const tagMPIDLIST* portIds, const tagMPIDLIST* secondaryIds) override;
    HRESULT MPQGetFirstEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                             std::uint32_t kindMask) override;
    HRESULT MPQGetNextEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                            std::uint32_t kindMask) override;
    HRESULT MPQGetPrevEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                            std::uint32_t kindMask) override;
    HRESULT MPQGetEvent(std::uint32_t index, tagMPEVENT* event, std::uint32_t kindMask) override;
    HRESULT MPQSetEvent(std::uint32_t mode, const tagMPEVENT* event) override;
    HRESULT MPQInsertEvent(std::uint32_t mode, const tagMPEVENT* event) override;
    HRESULT MPQDeleteEvent(std::uint32_t index) override;

private:
    QVector<std::uint32_t> m_portFilter;
    QVector<std::uint32_t> m_secondaryFilter;
    tagMPEVENT m_event;
};

} // namespace DW2Host
