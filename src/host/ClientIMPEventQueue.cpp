/*
 * Holds a single event and hands it out when its kind fits the caller's mask and both id filters
 * let it pass. MPQSetEvent stores the event, MPQSetFilter replaces the filters, and
 * MPQGetFirstEvent does the matching and copying. Reading does not remove the event, so it can be
 * fetched again, and the next and previous calls report nothing further.
 */
#include "ClientIMPEventQueue.h"

#include <cstdlib>
#include <cstring>

namespace DW2Host {

ClientIMPEventQueue::ClientIMPEventQueue(IUnknown* outer) : ComObject(outer, IID_IMPEventQueue()) {}

HRESULT ClientIMPEventQueue::MPQSetFilter(const tagMPIDLIST* portIds, const tagMPIDLIST* secondaryIds) {
    // Both lists are checked before either filter is touched, so a rejected call leaves the old
    // filters in force. A null or empty list clears its filter, which then lets every id pass.
    if ((portIds && portIds->count > 0 && !portIds->ids) ||
        (secondaryIds && secondaryIds->count > 0 && !secondaryIds->ids))
        return kE_POINTER;
    m_portFilter.clear();
    m_secondaryFilter.clear();
    if (portIds)
        for (std::uint32_t i = 0; i < portIds->count; ++i)
            m_portFilter.append(portIds->ids[i]);
    if (secondaryIds)
        for (std::uint32_t i = 0; i < secondaryIds->count; ++i)
            m_secondaryFilter.append(secondaryIds->ids[i]);
    return kS_OK;
}

HRESULT ClientIMPEventQueue::MPQGetFirstEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                                              std::uint32_t kindMask) {
    if (!count || !event || !more)
        return kE_FAIL;
    *count = 0;
    *more = 0;
    // An event that is filtered out is no error: the answer is kS_OK with a count of 0.
    if ((m_event.kind & kindMask) == 0)
        return kS_OK;
    if (!m_portFilter.isEmpty() && !m_portFilter.contains(m_event.portId))
        return kS_OK;
    if (!m_secondaryFilter.isEmpty() && !m_secondaryFilter.contains(m_event.secondaryId))
        return kS_OK;
    tagMPEVENT copy = m_event;
    if (isLongKind(m_event.kind)) {
        copy.length = 0;
        copy.data = nullptr;
        if (m_event.length > 0 && m_event.data) {
            // The block comes from malloc and passes to the reader, who has to free it. If the
            // allocation fails, event is untouched and count stays 0.
            auto* block = static_cast<std::uint8_t*>(std::malloc(m_event.length));
            if (!block)
                return kE_OUTOFMEMORY;
            std::memcpy(block, m_event.data, m_event.length);
            copy.length = m_event.length;
            copy.data = block;
        }
    }
    *event = copy;
    *count = 1;
    return kS_OK;
}

HRESULT ClientIMPEventQueue::MPQGetNextEvent(std::uint32_t* count, tagMPEVENT*, std::uint32_t* more,
                                             std::uint32_t) {
    if (count)
        *count = 0;
    if (more)
        *more = 0;
    return kS_OK;
}

HRESULT ClientIMPEventQueue::MPQGetPrevEvent(std::uint32_t* count, tagMPEVENT* event, std::uint32_t* more,
                                             std::uint32_t kindMask) {
    return MPQGetNextEvent(count, event, more, kindMask);
}

HRESULT ClientIMPEventQueue::MPQGetEvent(std::uint32_t, tagMPEVENT* event, std::uint32_t kindMask) {
    std::uint32_t more = 0;
    return MPQGetFirstEvent(nullptr, event, &more, kindMask);
}

// Only mode 1 with an event stores anything; other calls change nothing and still answer kS_OK.
HRESULT ClientIMPEventQueue::MPQSetEvent(std::uint32_t mode, const tagMPEVENT* event) {
    if (mode == 1 && event)
        m_event = *event;
    return kS_OK;
}

HRESULT ClientIMPEventQueue::MPQInsertEvent(std::uint32_t, const tagMPEVENT*) {
    return kE_FAIL;
}

HRESULT ClientIMPEventQueue::MPQDeleteEvent(std::uint32_t) {
    return kE_FAIL;
}

} // namespace DW2Host
