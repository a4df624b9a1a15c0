// Sends one entry image to the console as bulk blocks: at most 127 blocks of at most 3,556 bytes,
// each acknowledged before the next, with up to five attempts per entry. With fast sync on, each
// block carries a flag byte and, where packing pays, the codec's packed form.
#pragma once

#include "ComTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class IBlockCodec;
class ToralIMemAPI;
struct TCAT_ID_Plus_LibKind;

class TBulkSender {
public:
    // Blocks of this size or less travel unpacked.
    static constexpr unsigned kPackThreshold = 64;
    static constexpr int kAttempts = 5;
    static constexpr int kAckTimeoutMs = 30000;
    static constexpr int kRetryPauseMs = 10;
    // "User canceled" and a cancelled synchronisation end a transfer at once.
    static constexpr std::int32_t kUserCancelled = 1223;
    // A block the console could not take in one message.
    static constexpr std::int32_t kBlockTooLong = kE_FAIL;
    static constexpr int kMaxMessage = 4095;
    // The library kind that never travels ("Current User Levels").
    static constexpr int kCurrentUserLevels = -30;

    TBulkSender(ToralIMemAPI* memAPI, IBlockCodec* codec, std::uint8_t device);

    // Progress: the step to add and the text to show.
    std::function<void(int step, const QString& text)> progress;
    // Asked before each further attempt: true ends the transfer.
    std::function<bool()> aborted;

    // Sends the image of bulk entry `bulkEntry` (acknowledged under `ackEntry`) of the row.
    // Answers 0 when every block was acknowledged, -6 for an image the blocks cannot carry, else
    // the last attempt's result.
    std::int32_t send(int bulkEntry, int ackEntry, const TCAT_ID_Plus_LibKind& row, const std::uint8_t* image,
                      std::size_t length);

    // The framed block: header, 14-bit count, payload encoded 8-in-7, checksum, F7.
    static std::size_t frameBlock(std::uint8_t* out, std::uint8_t device, std::uint8_t bulkKind, int entry,
                                  int blocks, int block, const std::uint8_t* payload,
                                  std::size_t payloadLength);
    // The raw payload of one block: the share as it is, or with fast sync a flag byte first and
    // the packed share when packing pays. Answers the payload length.
    std::size_t blockPayload(const std::uint8_t* share, std::size_t shareLength, bool fastSync,
                             std::uint8_t* out);

private:
    void setCodecActive(int value);

    ToralIMemAPI* mMemAPI;
    IBlockCodec* mCodec;
    std::uint8_t mDevice;
};
