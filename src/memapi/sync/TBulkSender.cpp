/*
 * Cuts an entry image into blocks, frames each as a system exclusive message and waits for the
 * answer to it before going on. send drives the work: blockPayload prepares the bytes of one
 * share, frameBlock wraps them, and a TBulkResponseHandler takes the message and reports the
 * outcome. A failed block makes the image start over from its first block, until the attempts run
 * out or the transfer is cancelled.
 */
#include "TBulkSender.h"

#include "IBlockCodec.h"
#include "MemAPIResult.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "SyncTables.h"
#include "TResponseHandler.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace NS_SyncUtil;
using NS_BlockLimits::kMaxBlocks;
using NS_BlockLimits::kMaxImage;
using NS_BlockLimits::kMaxRawBlock;

TBulkSender::TBulkSender(ToralIMemAPI* memAPI, IBlockCodec* codec, std::uint8_t device)
    : mMemAPI(memAPI), mCodec(codec), mDevice(device) {}

void TBulkSender::setCodecActive(int value) {
    mMemAPI->MAPI_setIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, value, ToralIMemAPI::kAllPlanes,
                              IMemAPI::eNoPostAction);
    mMemAPI->MAPI_postParamChangeMIDImsg(elem::kCodec, param::kCodec::kCodecActive, 0, value);
}

// Numbers are split into seven-bit halves because a data byte in a system exclusive message must
// keep its top bit clear: entry 300 goes out as 2 and 44. out needs room for the encoded payload
// and 14 bytes around it.
std::size_t TBulkSender::frameBlock(std::uint8_t* out, std::uint8_t device, std::uint8_t bulkKind, int entry,
                                    int blocks, int block, const std::uint8_t* payload,
                                    std::size_t payloadLength) {
    std::uint8_t* p = out;
    *p++ = 0xF0;
    *p++ = 0x7D;
    *p++ = static_cast<std::uint8_t>(device & 0x0F);
    *p++ = kGroup;
    // Filled in last, since the encoded length is not known yet. Count and checksum cover the same
    // bytes, from kModel to the end of the payload: 4064 encoded bytes and the six before them
    // give 4070, written as 31 and 102.
    std::uint8_t* countAt = p;
    p += 2;
    std::uint8_t* summed = p;
    *p++ = kModel;
    *p++ = bulkKind;
    *p++ = static_cast<std::uint8_t>((entry >> 7) & 0x7F);
    *p++ = static_cast<std::uint8_t>(entry & 0x7F);
    *p++ = static_cast<std::uint8_t>(blocks - 1);
    *p++ = static_cast<std::uint8_t>(block);
    const std::size_t encoded = payloadLength ? convert8to7(payload, payloadLength, p) : 0;
    p += encoded;
    const std::size_t count = encoded + 6;
    countAt[0] = static_cast<std::uint8_t>((count >> 7) & 0x7F);
    countAt[1] = static_cast<std::uint8_t>(count & 0x7F);
    *p++ = calcChecksum(summed, count);
    *p++ = kEndOfSysEx;
    return static_cast<std::size_t>(p - out);
}

std::size_t TBulkSender::blockPayload(const std::uint8_t* share, std::size_t shareLength, bool fastSync,
                                      std::uint8_t* out) {
    if (!fastSync) {
        std::memcpy(out, share, shareLength);
        return shareLength;
    }
    if (shareLength > kPackThreshold && mCodec) {
        // Reserves the larger of the codec's own bound and a full raw block, plus eight spare
        // bytes.
        const unsigned room = std::max(mCodec->maxPackedLength(kMaxRawBlock), kMaxRawBlock);
        std::vector<std::uint8_t> packed(room + 8);
        unsigned packedLength = 0;
        // A failed, empty or no smaller result falls through to the raw form with flag 0. A share
        // of 1000 bytes packed to 999 travels packed; packed to 1000 it travels raw.
        if (mCodec->pack(share, static_cast<unsigned>(shareLength), packed.data(), packedLength) == 0 &&
            packedLength > 0 && packedLength < shareLength) {
            out[0] = 1;
            std::memcpy(out + 1, packed.data(), packedLength);
            return packedLength + 1;
        }
    }
    out[0] = 0;
    std::memcpy(out + 1, share, shareLength);
    return shareLength + 1;
}

std::int32_t TBulkSender::send(int bulkEntry, int ackEntry, const TCAT_ID_Plus_LibKind& row,
                               const std::uint8_t* image, std::size_t length) {
    const QString title = QString::fromLatin1(row.title ? row.title : "");
    if (row.libKind == kCurrentUserLevels) {
        if (progress)
            progress(1, QString());
        return 0;
    }
    // Tested before the null check, so a null image of length 0 counts as success.
    if (length < 1)
        return 0;
    // An image the blocks cannot carry is an error, not a silent success.
    if (length > kMaxImage || !image)
        return NS_BlockLimits::kDataSizeError;
    // Rounds up: 8000 bytes need 3 blocks, of 3556, 3556 and 888 bytes.
    const int blocks = static_cast<int>((length + kMaxRawBlock - 1) / kMaxRawBlock);
    const bool fastSync =
        mMemAPI->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr) != 0;
    bool switchedOff = false;
    std::int32_t result = 0;
    std::vector<std::uint8_t> payload(kMaxRawBlock + 1);
    std::vector<std::uint8_t> message(encoded8to7Size(payload.size()) + 16);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Not asked before the first attempt. An abort here leaves result as the failed attempt
        // set it.
        if (attempt > 0 && aborted && aborted())
            break;
        std::size_t offset = 0;
        for (int b = 0; b < blocks; ++b) {
            const std::size_t share = std::min<std::size_t>(length - offset, kMaxRawBlock);
            const std::size_t n = blockPayload(image + offset, share, fastSync, payload.data());
            offset += share;
            const std::size_t size =
                frameBlock(message.data(), mDevice, row.bulkKind, bulkEntry, blocks, b, payload.data(), n);
            QString text = QStringLiteral("%1 %2... [%3:%4:%5]")
                               .arg(QStringLiteral("Sending"), title)
                               .arg(bulkEntry)
                               .arg(b + 1)
                               .arg(blocks);
            if (attempt > 0) {
                text += QStringLiteral(" [retry #%1]").arg(attempt);
                if (fastSync && !switchedOff) {
                    // A peer that stumbled over a packed block is asked again without packing.
                    setCodecActive(0);
                    switchedOff = true;
                }
                mMemAPI->protocolClock().sleepMs(kRetryPauseMs);
            }
            // The step is added with the first block of the first attempt, so an image advances
            // the progress by one however many blocks or retries it takes.
            if (progress)
                progress(attempt == 0 && b == 0 ? 1 : 0, text);
            const bool last = b == blocks - 1;
            if (size > static_cast<std::size_t>(kMaxMessage)) {
                result = kBlockTooLong;
            } else {
                TBulkResponseHandler handler(mMemAPI, row.transferName, ackEntry, last);
                result = handler.wait(message.data(), static_cast<int>(size), kAckTimeoutMs);
            }
            if (result != 0)
                break;
        }
        if (result == 0 || result == kUserCancelled || result == NS_MemAPIResult::kAborted)
            break;
    }
    // The attempts are left by break, not by return, so the switch is set back to 1 on success,
    // failure and cancellation alike.
    if (switchedOff)
        setCodecActive(1);
    return result;
}
