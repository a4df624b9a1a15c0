#pragma once

#include <cstddef>
#include <cstdint>

// The byte-level rules every console message shares: the frame header, 14-bit numbers, 32-bit
// values in five bytes, the 8-in-7 encoding of 8-bit data and the block checksum. All work on
// caller-owned buffers and allocate nothing.
namespace NS_SyncUtil {

constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kEndOfSysEx = 0xF7;
constexpr std::uint8_t kManufacturer = 0x7D;
constexpr std::uint8_t kGroup = 0x5A;
constexpr std::uint8_t kModel = 0x27;

// Upper bits of the device byte.
constexpr std::uint8_t kKindChange = 0x10;
constexpr std::uint8_t kKindRequest = 0x30;
constexpr std::uint8_t kKindBulkRequest = 0x20;
constexpr std::uint8_t kKindBulkData = 0x00;

// Function bytes.
constexpr std::uint8_t kFnNamed = 0x00;
constexpr std::uint8_t kFnParam = 0x01;
constexpr std::uint8_t kFnMeter = 0x21;
constexpr std::uint8_t kFnTimeCode = 0x2B;
constexpr std::uint8_t kFnSoftwareVersion = 0x31;
constexpr std::uint8_t kFnMemoryVersion = 0x32;
constexpr std::uint8_t kFnPresence = 0x7F;

// Sizes of the fixed messages.
constexpr int kParamChangeSize = 18;
constexpr int kParamRequestSize = 13;
constexpr int kNameSize = 8;

std::uint8_t* build_stdhdr(std::uint8_t* buffer, std::uint8_t deviceByte);
std::uint8_t* write16(int number, std::uint8_t* buffer);
int read16(const std::uint8_t*& cursor);
// The same two bytes read in place.
int number14(const std::uint8_t* at);
std::uint8_t* write(std::uint8_t* buffer, int element, int param, int channel);
const std::uint8_t* read(const std::uint8_t* buffer, int* element, int* param, int* channel);

// Five bytes of bits 28-31, 21-27, 14-20, 7-13 and 0-6. The parameter change sends the top
// group unsigned; the library attribute command keeps the sign (signedTop), so a negative value
// gives a first byte of 0x78 to 0x7F. Both read back the same.
std::uint8_t* write32(std::int32_t value, std::uint8_t* buffer, bool signedTop = false);
std::int32_t read32(const std::uint8_t* buffer);

std::uint8_t calcChecksum(const std::uint8_t* data, std::size_t length);
// 8-in-7 encoding; returns the encoded length, 0 when either pointer is null.
std::size_t convert8to7(const std::uint8_t* source, std::size_t length, std::uint8_t* destination);
// Decoding; a null destination decodes in place. Returns the decoded length.
std::size_t convert7to8(std::uint8_t* source, std::size_t length, std::uint8_t* destination);
// Room the encoding of length bytes needs.
constexpr std::size_t encoded8to7Size(std::size_t length) {
    return length + (length + 6) / 7;
}

// The 18-byte parameter change and the 13-byte parameter request; the buffer must hold them.
void buildParamChange(std::uint8_t* buffer, std::uint8_t device, int element, int param, int channel,
                      std::int32_t value);
void buildParamRequest(std::uint8_t* buffer, std::uint8_t device, int element, int param, int channel);

// True when every byte is a data byte (top bit clear).
bool allDataBytes(const std::uint8_t* data, std::size_t length);

} // namespace NS_SyncUtil
