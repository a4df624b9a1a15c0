/*
 * Packs and unpacks the numbers and data of the console's SysEx messages. The writers return the
 * position just past what they wrote, so a message is built by chaining them; none checks the room
 * left in the buffer. The readers undo the writers, and 8-bit data travels in groups of up to
 * seven bytes behind one byte that gathers their top bits. No state is kept between calls.
 */
#include "NS_SyncUtil.h"

namespace NS_SyncUtil {

std::uint8_t* build_stdhdr(std::uint8_t* buffer, std::uint8_t deviceByte) {
    buffer[0] = kSysEx;
    buffer[1] = kManufacturer;
    buffer[2] = deviceByte;
    buffer[3] = kGroup;
    return buffer + 4;
}

// Bits above the fourteenth are dropped: 300 goes out as 02 2C and reads back as 2 * 128 + 44, but
// 16384 goes out as 00 00.
std::uint8_t* write16(int number, std::uint8_t* buffer) {
    buffer[0] = static_cast<std::uint8_t>((number >> 7) & 0x7F);
    buffer[1] = static_cast<std::uint8_t>(number & 0x7F);
    return buffer + 2;
}

// The bytes are not masked: a second byte with its top bit set would spill into the upper group.
int number14(const std::uint8_t* at) {
    return (at[0] << 7) | at[1];
}

int read16(const std::uint8_t*& cursor) {
    const int number = number14(cursor);
    cursor += 2;
    return number;
}

std::uint8_t* write(std::uint8_t* buffer, int element, int param, int channel) {
    buffer = write16(element, buffer);
    buffer = write16(param, buffer);
    return write16(channel, buffer);
}

const std::uint8_t* read(const std::uint8_t* buffer, int* element, int* param, int* channel) {
    *element = read16(buffer);
    *param = read16(buffer);
    *channel = read16(buffer);
    return buffer;
}

std::uint8_t* write32(std::int32_t value, std::uint8_t* buffer, bool signedTop) {
    const auto bits = static_cast<std::uint32_t>(value);
    // The signed shift fills bits 4 to 6 with the sign: -1 starts with 7F here and with 0F when
    // unsigned.
    buffer[0] = signedTop ? static_cast<std::uint8_t>((value >> 28) & 0x7F)
                          : static_cast<std::uint8_t>((bits >> 28) & 0x0F);
    buffer[1] = static_cast<std::uint8_t>((bits >> 21) & 0x7F);
    buffer[2] = static_cast<std::uint8_t>((bits >> 14) & 0x7F);
    buffer[3] = static_cast<std::uint8_t>((bits >> 7) & 0x7F);
    buffer[4] = static_cast<std::uint8_t>(bits & 0x7F);
    return buffer + 5;
}

std::int32_t read32(const std::uint8_t* buffer) {
    // In 32 bits the shift by 28 keeps only the low four bits of the first byte, so 7F and 0F give
    // the same top group.
    const std::uint32_t bits = (static_cast<std::uint32_t>(buffer[0]) << 28) |
                               (static_cast<std::uint32_t>(buffer[1]) << 21) |
                               (static_cast<std::uint32_t>(buffer[2]) << 14) |
                               (static_cast<std::uint32_t>(buffer[3]) << 7) | buffer[4];
    return static_cast<std::int32_t>(bits);
}

std::uint8_t calcChecksum(const std::uint8_t* data, std::size_t length) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += data[i];
    // Data and checksum together add up to a multiple of 128: hex 10 20 30 sums to 60 and gives
    // 20.
    return static_cast<std::uint8_t>((0u - sum) & 0x7F);
}

// The destination must not be the source: a group's flag byte is written before its data bytes are
// read.
std::size_t convert8to7(const std::uint8_t* source, std::size_t length, std::uint8_t* destination) {
    if (!source || !destination)
        return 0;
    std::size_t out = 0;
    for (std::size_t group = 0; group < length; group += 7) {
        const std::size_t count = length - group < 7 ? length - group : 7;
        std::uint8_t flags = 0;
        // The first byte's top bit goes to bit 6, the seventh's to bit 0: 80 01 FF encodes as 50
        // 00 01 7F.
        for (std::size_t i = 0; i < count; ++i)
            if (source[group + i] & 0x80)
                flags |= static_cast<std::uint8_t>(0x40 >> i);
        destination[out++] = flags;
        for (std::size_t i = 0; i < count; ++i)
            destination[out++] = source[group + i] & 0x7F;
    }
    return out;
}

std::size_t convert7to8(std::uint8_t* source, std::size_t length, std::uint8_t* destination) {
    if (!source)
        return 0;
    // Decoding never writes ahead of what it reads, so in place is safe.
    std::uint8_t* out = destination ? destination : source;
    std::size_t produced = 0;
    for (std::size_t group = 0; group < length; group += 8) {
        const std::uint8_t flags = source[group];
        // The last group may be short: 12 encoded bytes give 7 + 3 = 10, and a flag byte alone
        // gives none.
        const std::size_t count = length - group - 1 < 7 ? length - group - 1 : 7;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t high = (flags & (0x40 >> i)) ? 0x80 : 0x00;
            out[produced++] = static_cast<std::uint8_t>((source[group + 1 + i] & 0x7F) | high);
        }
    }
    return produced;
}

void buildParamChange(std::uint8_t* buffer, std::uint8_t device, int element, int param, int channel,
                      std::int32_t value) {
    // The mask keeps the device number out of the upper bits, which tell the message kind.
    std::uint8_t* p = build_stdhdr(buffer, static_cast<std::uint8_t>(kKindChange | (device & 0x0F)));
    *p++ = kModel;
    *p++ = kFnParam;
    p = write(p, element, param & 0xFF, channel);
    p = write32(value, p);
    *p = kEndOfSysEx;
}

void buildParamRequest(std::uint8_t* buffer, std::uint8_t device, int element, int param, int channel) {
    std::uint8_t* p = build_stdhdr(buffer, static_cast<std::uint8_t>(kKindRequest | (device & 0x0F)));
    *p++ = kModel;
    *p++ = kFnParam;
    p = write(p, element, param, channel);
    *p = kEndOfSysEx;
}

bool allDataBytes(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (data[i] & 0x80)
            return false;
    return true;
}

} // namespace NS_SyncUtil
