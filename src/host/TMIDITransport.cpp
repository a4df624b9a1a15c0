#include "TMIDITransport.h"

#include "ChannelMessageTypes.h"
#include "TMIDIEventPushThread.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace DW2Host {

namespace {
constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;
constexpr std::size_t kCollectReserve = 4 * 1024 + 64;

bool isStatus(std::uint8_t b) {
    return b >= 0x80;
}
bool isChannelStatus(std::uint8_t b) {
    return channelTypeForStatus(b) != nullptr;
}
} // namespace

TMIDITransport::TMIDITransport(std::size_t sysExLimit) : m_sysExLimit(sysExLimit) {
    m_collected.reserve(kCollectReserve);
}

TMIDITransport::~TMIDITransport() {
    stopPusherThread();
}

bool TMIDITransport::startPusherThread() {
    if (m_pusher)
        return true;
    m_pusher = std::make_unique<TMIDIEventPushThread>(*this);
    m_pusher->start(QThread::TimeCriticalPriority);
    return true;
}

void TMIDITransport::stopPusherThread() {
    if (!m_pusher)
        return;
    m_pusher->stop();
    m_pusher.reset();
}

int TMIDITransport::read(std::size_t length, const std::uint8_t* bytes) {
    if (!bytes)
        return 0;
    std::size_t pos = 0;
    while (pos < length) {
        const std::size_t remaining = length - pos;
        const std::uint8_t* p = bytes + pos;
        const std::uint8_t b = *p;
        if (m_discarding) {
            pos += skipDiscarded(remaining, p);
        } else if (!isStatus(b)) {
            if (collecting()) {
                pos += readLong(remaining, p);
            } else {
                // No running status: data bytes without a status byte of their own are dropped.
                std::size_t n = 1;
                while (n < remaining && !isStatus(p[n]))
                    ++n;
                pos += n;
            }
        } else if (!collecting()) {
            if (isChannelStatus(b))
                pos += readShort(remaining, p);
            else if (b == kSysExStart || b == kSysExEnd)
                pos += readLong(remaining, p);
            else
                pos += 1; // system common and real time are not passed on
        } else if (b >= kFirstRealTime) {
            pos += 1; // real time leaves the open message open
        } else {
            // Any other status byte ends the open message; an F7 is the end itself.
            if (b == kSysExEnd) {
                pos += readLong(remaining, p);
            } else {
                const std::uint8_t end = kSysExEnd;
                appendToMessage(&end, 1);
                if (!m_discarding)
                    finishMessage();
            }
        }
    }
    return 0;
}

std::size_t TMIDITransport::readShort(std::size_t remaining, const std::uint8_t* p) {
    const ChannelMessageType& type = *channelTypeForStatus(p[0]);
    std::uint8_t data[2] = {0, 0};
    std::size_t collected = 0;
    std::size_t n = 1;
    while (collected < type.dataBytes) {
        if (n == remaining)
            return remaining; // a channel message split across packets is lost
        const std::uint8_t b = p[n];
        if (b >= kFirstRealTime) {
            ++n; // real time may come between the bytes of a message
            continue;
        }
        if (isStatus(b))
            return n; // cut short by a new message, which is parsed next
        data[collected++] = b;
        ++n;
    }
    tagMPEVENT record;
    record.kind = type.kind;
    record.channel = p[0] & 0x0F;
    record.bytes[0] = data[0];
    record.bytes[1] = data[1];
    queueRecord(record);
    return n;
}

std::size_t TMIDITransport::readLong(std::size_t remaining, const std::uint8_t* p) {
    std::size_t searchFrom = 0;
    if (!collecting()) {
        openMessage(p[0]);
        if (remaining == 1)
            return 1;
        searchFrom = 1; // the opening byte never ends its own message
    }
    // The message ends at its first F7; whatever follows in the packet is parsed afresh.
    const std::uint8_t* end = std::find(p + searchFrom, p + remaining, kSysExEnd);
    const bool complete = end != p + remaining;
    const std::size_t n = complete ? static_cast<std::size_t>(end - p) + 1 : remaining;
    appendToMessage(p + searchFrom, n - searchFrom);
    if (m_discarding) {
        if (complete)
            m_discarding = false;
        return n;
    }
    if (complete)
        finishMessage();
    return n;
}

void TMIDITransport::openMessage(std::uint8_t first) {
    m_current = tagMPEVENT();
    m_current.kind = first == kSysExStart ? kMPEventSysEx : kMPEventSysExContinuation;
    m_collected.clear();
    m_collected.push_back(first);
}

void TMIDITransport::appendToMessage(const std::uint8_t* p, std::size_t n) {
    if (m_discarding || n == 0)
        return;
    if (m_collected.size() + n > m_sysExLimit) {
        // Too long to be a console message: drop it and skip the rest of it.
        m_discarded.fetch_add(1, std::memory_order_relaxed);
        std::vector<std::uint8_t>().swap(m_collected);
        m_collected.reserve(kCollectReserve);
        m_current = tagMPEVENT();
        m_discarding = true;
        return;
    }
    m_collected.insert(m_collected.end(), p, p + n);
}

std::size_t TMIDITransport::skipDiscarded(std::size_t remaining, const std::uint8_t* p) {
    // Data and real-time bytes belong to the discarded message; its F7 ends it; any other status
    // byte ends it too and is parsed again as the start of a new message.
    std::size_t n = 0;
    while (n < remaining) {
        const std::uint8_t b = p[n];
        if (!isStatus(b) || b >= kFirstRealTime) {
            ++n;
            continue;
        }
        m_discarding = false;
        return b == kSysExEnd ? n + 1 : n;
    }
    return n;
}

void TMIDITransport::finishMessage() {
    tagMPEVENT record = m_current;
    m_current = tagMPEVENT();
    const std::size_t total = m_collected.size();
    if (total == 0)
        return;
    auto* block = static_cast<std::uint8_t*>(std::malloc(total));
    if (!block) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::memcpy(block, m_collected.data(), total);
    m_collected.clear();
    record.length = static_cast<std::uint32_t>(total - 1);
    record.data = block;
    queueRecord(record);
}

void TMIDITransport::queueRecord(const tagMPEVENT& record) {
    if (m_pusher && m_pusher->queue(record))
        return;
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    if (isLongKind(record.kind))
        std::free(record.data);
}

void TMIDITransport::doEvent(tagMPEVENT* record, bool keepData) {
    std::uint8_t* block = isLongKind(record->kind) ? record->data : nullptr;
    if (block && !keepData)
        record->data = block + 1;
    if (m_reader)
        m_reader->midiIn(record);
    std::free(block);
}

} // namespace DW2Host
