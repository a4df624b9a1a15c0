// Builders of the console's messages for tests and the simulated console: one place, so the
// tests and the console they talk to never disagree about a message.
#pragma once

#include "NS_SyncUtil.h"

#include <QByteArray>

#include <cstdint>

namespace ProtocolMessages {

// A 14-bit number as two data bytes.
inline QByteArray n14(int value) {
    QByteArray bytes(2, '\0');
    NS_SyncUtil::write16(value, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

// A 32-bit value as five data bytes, as the editor sends it.
inline QByteArray v32(std::int32_t value) {
    QByteArray bytes(5, '\0');
    NS_SyncUtil::write32(value, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

// A named function: the name (padded to eight characters), the second name, the numbers, F7.
inline QByteArray named(const QByteArray& name, const QByteArray& second, const QByteArray& numbers,
                        std::uint8_t device = 0, std::uint8_t kind = NS_SyncUtil::kKindChange) {
    QByteArray message = QByteArray::fromHex("F07D005A2700");
    message[2] = static_cast<char>(kind | device);
    message += name.leftJustified(NS_SyncUtil::kNameSize, '_', true);
    message += second;
    message += numbers;
    message.append(static_cast<char>(NS_SyncUtil::kEndOfSysEx));
    return message;
}

// A parameter change of one channel.
inline QByteArray change(int element, int param, int channel, std::int32_t value, std::uint8_t device = 0) {
    QByteArray message(NS_SyncUtil::kParamChangeSize, '\0');
    NS_SyncUtil::buildParamChange(reinterpret_cast<std::uint8_t*>(message.data()), device, element, param,
                                  channel, value);
    return message;
}

} // namespace ProtocolMessages
