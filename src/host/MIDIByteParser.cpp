#include "MIDIByteParser.h"

#include "ChannelMessageTypes.h"

#include <cstdlib>
#include <cstring>

namespace DW2Host {

namespace {
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;
constexpr std::size_t kCollectReserve = 4 * 1024 + 64;

bool isStatus(std::uint8_t b) {
    return b >= 0x80;
}
bool isChannelStatus(std::uint8_t b) {
    return channelTypeForStatus(b) != nullptr;
}

// The number of data bytes at the start of p; eight at a time while they last, since the bytes of
// a long system-exclusive message make up most of what the console sends.
std::size_t dataRunLength(std::size_t remaining, const std::uint8_t* p) {
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    std::size_t n = 0;
    for (; n + sizeof(std::uint64_t) <= remaining; n += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, p + n, sizeof word);
        if (word & kTopBits)
            break;
    }
    while (n < remaining && !isStatus(p[n]))
        ++n;
    return n;
}
} // namespace

MIDIByteParser::MIDIByteParser(MIDIRecordSink& sink, std::size_t sysExLimit)
    : m_sink(sink), m_sysExLimit(sysExLimit) {
    m_collected.reserve(kCollectReserve);
}

void MIDIByteParser::parse(std::size_t length, const std::uint8_t* bytes) {
    if (!bytes)
        return;
    std::size_t pos = 0;
    while (pos < length) {
        const std::size_t remaining = length - pos;
        const std::uint8_t* p = bytes + pos;
        const std::uint8_t b = *p;
        if (m_discarding) {
            pos += skipDiscarded(remaining, p);
        } else if (!isStatus(b)) {
            pos += collecting() ? collectDataBytes(remaining, p) : skipStrayData(remaining, p);
        } else if (b >= kFirstRealTime) {
            pos += 1; // real time is not passed on, and leaves an open message open
        } else if (collecting()) {
            // Any other status byte ends the open message: its F7 is the end itself; any other
            // byte closes it with an appended F7 and is parsed again as the next message.
            closeMessage(kSysExEnd);
            if (b == kSysExEnd)
                pos += 1;
        } else if (isChannelStatus(b)) {
            pos += readChannelMessage(remaining, p);
        } else if (b == kSysExStart || b == kSysExEnd) {
            openMessage(b); // an F7 while idle opens a continuation
            pos += 1;
        } else {
            pos += 1; // system common is not passed on; its data bytes are dropped as stray bytes
        }
    }
}

std::size_t MIDIByteParser::skipStrayData(std::size_t remaining, const std::uint8_t* p) const {
    // No running status: data bytes without a status byte of their own are dropped.
    return dataRunLength(remaining, p);
}

std::size_t MIDIByteParser::readChannelMessage(std::size_t remaining, const std::uint8_t* p) {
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
    m_sink.takeRecord(record);
    return n;
}

std::size_t MIDIByteParser::collectDataBytes(std::size_t remaining, const std::uint8_t* p) {
    // The run of data bytes belongs to the open message; the status byte after it is parsed next.
    const std::size_t n = dataRunLength(remaining, p);
    appendToMessage(p, n);
    return n;
}

std::size_t MIDIByteParser::skipDiscarded(std::size_t remaining, const std::uint8_t* p) {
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

void MIDIByteParser::openMessage(std::uint8_t first) {
    m_openKind = first == kSysExStart ? kMPEventSysEx : kMPEventSysExContinuation;
    m_collected.clear();
    m_collected.push_back(first);
}

void MIDIByteParser::appendToMessage(const std::uint8_t* p, std::size_t n) {
    if (n == 0)
        return;
    if (m_collected.size() + n > m_sysExLimit) {
        // Too long to be a console message: drop it and skip the rest of it.
        m_discarded.fetch_add(1, std::memory_order_relaxed);
        std::vector<std::uint8_t>().swap(m_collected);
        m_collected.reserve(kCollectReserve);
        m_openKind = kMPEventNone;
        m_discarding = true;
        return;
    }
    m_collected.insert(m_collected.end(), p, p + n);
}

void MIDIByteParser::closeMessage(std::uint8_t end) {
    appendToMessage(&end, 1);
    if (m_discarding)
        m_discarding = false; // the closing byte made it oversize, and it is over
    else
        finishMessage();
}

void MIDIByteParser::finishMessage() {
    tagMPEVENT record;
    record.kind = m_openKind;
    m_openKind = kMPEventNone;
    const std::size_t total = m_collected.size();
    auto* block = static_cast<std::uint8_t*>(std::malloc(total));
    if (!block) {
        m_collected.clear();
        m_unallocated.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::memcpy(block, m_collected.data(), total);
    m_collected.clear();
    record.length = static_cast<std::uint32_t>(total - 1);
    record.data = block;
    m_sink.takeRecord(record);
}

} // namespace DW2Host
