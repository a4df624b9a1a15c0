/*
 * Assembles a fixed 25-byte MIDI System Exclusive message: six header bytes, two eight-character
 * names, the unit, the press state and the end byte.
 */
#include "EffectFreezeTrigger.h"

#include <cstring>

namespace NSEffectFreeze {

const char* const kRecord = "FRZREC__";
const char* const kPlay = "FRZPLAY_";

namespace {

constexpr std::uint8_t kFreezeSysEx = 0xF0;
constexpr std::uint8_t kFreezeMaker = 0x7D;
constexpr std::uint8_t kFreezeChange = 0x10;
constexpr std::uint8_t kFreezeGroup = 0x5A;
constexpr std::uint8_t kFreezeModel = 0x27;
constexpr std::uint8_t kFreezeNamedFunction = 0x00;
constexpr std::uint8_t kFreezeEnd = 0xF7;
constexpr int kFreezeNameSize = 8;
const char* const kFreezeFunction = "ModFxTrg";

} // namespace

Trigger buildTrigger(std::uint8_t device, const char* action, int unit, bool press) {
    Trigger m{};
    m[0] = kFreezeSysEx;
    m[1] = kFreezeMaker;
    // The device goes into the low half of the byte: device 2 gives 0x12, and 18 gives the same.
    m[2] = static_cast<std::uint8_t>(kFreezeChange | (device & 0x0F));
    m[3] = kFreezeGroup;
    m[4] = kFreezeModel;
    m[5] = kFreezeNamedFunction;
    // Copies exactly eight characters, without the terminating zero.
    std::memcpy(&m[6], kFreezeFunction, kFreezeNameSize);
    // An action shorter than eight characters is padded with blanks, never read past its end.
    const std::size_t length = action ? std::strlen(action) : 0;
    // A null action yields eight blanks, and a longer one is cut.
    for (int i = 0; i < kFreezeNameSize; ++i)
        m[static_cast<std::size_t>(14 + i)] =
            static_cast<std::uint8_t>(static_cast<std::size_t>(i) < length ? action[i] : ' ');
    // SysEx data bytes must stay below 0x80.
    m[22] = static_cast<std::uint8_t>(unit & 0x7F);
    m[23] = press ? 1 : 0;
    m[24] = kFreezeEnd;
    return m;
}

} // namespace NSEffectFreeze
