/*
 * Waits for one reply of the console at a time and turns it into a result code. The asking thread
 * builds a handler, which takes the locks, and calls wait, which registers it, sends the question
 * and sleeps on the condition. The delivering thread calls match; when a derived class finds its
 * reply there, msgReceived stores the code under mMutex and wakes the asker. Replies that belong
 * to something else are dropped, so the wait runs on until the right one or the timeout. The bulk
 * receiver is the exception in shape: it gathers an image over several match calls and stores it
 * before it answers.
 */
#include "TResponseHandler.h"

#include "IBlockCodec.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolClock.h"
#include "ToralIMemAPI.h"

#include <cstring>

using namespace NS_SyncUtil;

namespace {

// Codes of a failed bulk reception.
constexpr int32_t kInvalidLength = 9;
constexpr int32_t kChecksumError = 23;
constexpr int32_t kEmptyLastBlock = -108;
constexpr std::size_t kBlockBuffer = NS_BlockLimits::kBlockBuffer;
constexpr std::size_t kMaxImage = NS_BlockLimits::kMaxImage;

// Position 0 the function byte 00, 1 to 8 the reply name.
bool isNamed(const std::uint8_t* bytes, int length, const char* name) {
    return length > 8 && bytes[0] == kFnNamed && std::memcmp(bytes + 1, name, kNameSize) == 0;
}

// Checks no length itself: callers compare the exact message length first, which covers bytes 9 to
// 16. A null name matches nothing. The handlers keep only the pointer, so the name must outlive
// them.
bool transferNameAt9(const std::uint8_t* bytes, const char* name) {
    return name && std::memcmp(bytes + 9, name, kNameSize) == 0;
}

} // namespace

TResponseHandler::TResponseHandler(ToralIMemAPI* memAPI) : mMemAPI(memAPI) {
    // Answers come in under the memory lock: a waiter that kept it would wait for nothing.
    mLockDepth = mMemAPI->releaseLockFully();
    // The question lock comes second, so an asker queued here holds no memory lock and the running
    // question can still get its answer.
    mMemAPI->questionLock().lock();
    mMutex.lock();
}

// A handler that was never waited on still holds both locks and owes the memory lock its old
// depth; wait has already given them back otherwise.
TResponseHandler::~TResponseHandler() {
    if (!mWaited)
        finish();
}

void TResponseHandler::finish() {
    // Released first, because a delivery blocked in msgReceived needs this mutex to get on.
    mMutex.unlock();
    // Cleared while the question lock is still held; after the unlock the next asker may have
    // registered, and this call would remove its handler instead.
    mMemAPI->MAPI_setIncomingMidiMsgParamChangeHandle(nullptr);
    mMemAPI->questionLock().unlock();
    mMemAPI->restoreLock(mLockDepth);
}

int32_t TResponseHandler::wait(const std::uint8_t* bytes, int length, int timeoutMs,
                               const std::function<void(std::int64_t leftMs)>& left) {
    // The locks are gone after the first wait, so a second call is refused before it touches them.
    if (mWaited)
        return NS_MemAPIResult::kFail;
    mWaited = true;
    // Registered before the question leaves, so the answer cannot come first; the derived
    // fields are complete by now.
    mMemAPI->MAPI_setIncomingMidiMsgParamChangeHandle(this);
    int32_t code = 0;
    bool sent = true;
    // Without bytes nothing is sent and the handler just listens, for a message the console sends
    // by itself or that was asked for elsewhere.
    if (length >= 1) {
        std::int64_t leftMs = 0;
        code = left ? mMemAPI->writeMIDI(bytes, length, &leftMs) : mMemAPI->MAPI_writeMIDI(bytes, length);
        sent = code == 0;
        if (sent && left)
            left(leftMs);
    }
    if (sent) {
        // mMutex has been held since construction, so even an immediate answer blocks in
        // msgReceived until this wait gives the mutex up; no wake-up is lost. The predicate guards
        // against spurious wakes.
        const bool answered =
            mMemAPI->protocolClock().wait(mCondition, mMutex, timeoutMs, [this] { return mAnswered; });
        code = answered ? 0 : kTimeout;
    }
    const int32_t result = mResult != 0 ? mResult : code;
    finish();
    return result;
}

// Empty defaults: a derived class overrides the kind of message it expects, and the other kind
// leaves the wait untouched.
void TResponseHandler::match(const std::uint8_t*, int) {}
void TResponseHandler::match(int, int, int) {}

// Runs on the delivering thread. mMutex is not recursive, so a call from the asking thread before
// or during the send, such as from the left callback, would deadlock.
void TResponseHandler::msgReceived(int32_t code) {
    QMutexLocker locker(&mMutex);
    // The first answer decides; blocks that follow a failed one change nothing.
    if (mAnswered)
        return;
    mResult = code;
    mAnswered = true;
    mCondition.wakeAll();
}

// ---- Parameter query ---------------------------------------------------------------------------

TParmResponseHandler::TParmResponseHandler(ToralIMemAPI* memAPI, int element, int param, int channel)
    : TResponseHandler(memAPI), mElement(element), mParam(param), mChannel(channel) {}

void TParmResponseHandler::match(int element, int param, int channel) {
    // Each part must agree: a change of the same parameter on another channel does not end the
    // wait.
    if (element == mElement && param == mParam && channel == mChannel)
        msgReceived(0);
}

// ---- Bulk block sent -----------------------------------------------------------------------------

TBulkResponseHandler::TBulkResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry,
                                           bool lastBlock)
    : TResponseHandler(memAPI), mName(transferName), mEntry(entry), mLastBlock(lastBlock) {}

void TBulkResponseHandler::match(const std::uint8_t* bytes, int length) {
    if (!mLastBlock) {
        // The entry stands at 17 and 18 and F7 at 21. This reply brings no code that is read, so
        // its arrival alone counts as success.
        if (length == 22 && isNamed(bytes, length, "RBulkPkt") && transferNameAt9(bytes, mName) &&
            number14(bytes + 17) == mEntry)
            msgReceived(0);
        return;
    }
    // The last block's reply has the console's code in the five bytes 19 to 23, before F7 at 24.
    if (length == 25 && isNamed(bytes, length, "RBulkRcv") && transferNameAt9(bytes, mName) &&
        number14(bytes + 17) == mEntry)
        msgReceived(read32(bytes + 19));
}

// ---- Bulk image received -------------------------------------------------------------------------

TBulkRcvResponseHandler::TBulkRcvResponseHandler(ToralIMemAPI* memAPI, int entry, std::uint8_t bulkKind,
                                                 int libKind, IBlockCodec* codec)
    : TResponseHandler(memAPI), mEntry(entry), mBulkKind(bulkKind), mLibKind(libKind), mCodec(codec) {}

void TBulkRcvResponseHandler::fail(int32_t code) {
    msgReceived(code);
}

// b points at the low count byte and the header is read at b[-3] to b[-1], so the caller must pass
// a pointer into the whole message with those three bytes in front.
void TBulkRcvResponseHandler::match(const std::uint8_t* b, int length) {
    if (!b || length < 7) {
        fail(NS_MemAPIResult::kNullPointer);
        return;
    }
    if (b[-3] > 15 || b[-2] != kGroup)
        return;
    // Two 7-bit halves: 2 and 6 give 2 * 128 + 6 = 262 counted bytes. They start at b[1], so the
    // checksum is b[263], F7 is b[264] and length must be 265.
    const int count = (b[-1] << 7) | b[0];
    // The low count byte, the counted bytes, the checksum and F7, exactly.
    if (b[1] != kModel || count < 6 || length != count + 3) {
        fail(kInvalidLength);
        return;
    }
    // A block of another kind or entry is ignored, while the malformed length above ends the wait
    // before kind and entry are compared.
    if (b[2] != mBulkKind || number14(b + 3) != mEntry)
        return;
    // b[5] is the highest block number, counted from 0: 3 means four blocks, the last one numbered
    // 3.
    const int blocks = b[5] + 1;
    const int block = b[6];
    // Blocks are taken strictly in order, since payloads are simply appended. A repeated or early
    // block is dropped without ending the wait.
    if (block != mNextBlock)
        return;
    ++mNextBlock;
    if (calcChecksum(b + 1, static_cast<std::size_t>(count)) != b[count + 1]) {
        fail(kChecksumError);
        return;
    }
    // Six counted bytes, b[1] to b[6], come before the payload; a count of 262 leaves 256.
    const std::size_t n = static_cast<std::size_t>(count - 6);
    const std::uint8_t* payload = b + 7;
    const bool fastSync =
        mMemAPI->MAPI_getIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, false, nullptr) != 0;
    if (n > 0) {
        if (!fastSync) {
            // Still encoded: an image the blocks could never carry is refused before it grows.
            if (static_cast<std::size_t>(mData.size()) + n > encoded8to7Size(kMaxImage)) {
                fail(NS_BlockLimits::kDataSizeError);
                return;
            }
            mData.append(reinterpret_cast<const char*>(payload), static_cast<int>(n));
        } else if (const int32_t code = appendFastSync(payload, n)) {
            fail(code);
            return;
        }
    }
    const bool last = block == blocks - 1;
    if (mProgress)
        mProgress(last ? 1 : 0, QString(mProgressText).arg(mEntry).arg(mNextBlock.load()).arg(blocks));
    if (!last) {
        mHadPayload = mHadPayload || n > 0;
        return;
    }
    // Empty blocks are accepted as long as the whole image is empty; an empty end after earlier
    // payload is refused.
    if (n == 0 && mHadPayload) {
        fail(kEmptyLastBlock);
        return;
    }
    if (!fastSync) {
        // Without fast sync the blocks form one encoded stream, so it is decoded in one go, in
        // place, after the last block; then the surplus is cut off.
        const std::size_t size = convert7to8(reinterpret_cast<std::uint8_t*>(mData.data()),
                                             static_cast<std::size_t>(mData.size()), nullptr);
        mData.truncate(static_cast<int>(size));
    }
    const int storeEntry = mStoreEntry >= 0 ? mStoreEntry : mEntry;
    // Storing comes before msgReceived, so the asker wakes with the image in place and gets the
    // store's own code.
    const int32_t stored = mMemAPI->MAPI_setLibData(mLibKind, static_cast<short>(storeEntry), 0,
                                                    mData.constData(), mData.size(), true);
    msgReceived(stored);
}

int32_t TBulkRcvResponseHandler::appendFastSync(const std::uint8_t* payload, std::size_t n) {
    return unpackFastSyncBlock(mCodec, payload, n, mData);
}

int32_t TBulkRcvResponseHandler::unpackFastSyncBlock(IBlockCodec* codec, const std::uint8_t* payload,
                                                     std::size_t n, QByteArray& data) {
    // A block that would decode past the buffer is damaged: refused, so the caller asks again.
    if (n - (n + 7) / 8 > kBlockBuffer)
        return kChecksumError;
    std::uint8_t encoded[encoded8to7Size(kBlockBuffer)];
    std::memcpy(encoded, payload, n);
    std::uint8_t decoded[kBlockBuffer];
    const std::size_t size = convert7to8(encoded, n, decoded);
    // Only the flag byte, or nothing at all, was sent: valid, and the image stays as it is.
    if (size <= 1)
        return 0;
    const std::uint8_t* share = decoded + 1;
    std::size_t shareSize = size - 1;
    std::uint8_t unpacked[kBlockBuffer];
    if (decoded[0] != 0) {
        if (!codec)
            return kChecksumError;
        // Goes in as the room in unpacked and comes back as the size used, so it is checked again
        // before it serves as the share's size.
        unsigned length = kBlockBuffer;
        if (codec->unpack(share, static_cast<unsigned>(shareSize), unpacked, length) != 0 ||
            length > kBlockBuffer)
            return kChecksumError;
        share = unpacked;
        shareSize = length;
    }
    // Tested before the append, so a refused block leaves data unchanged.
    if (static_cast<std::size_t>(data.size()) + shareSize > kMaxImage)
        return NS_BlockLimits::kDataSizeError;
    data.append(reinterpret_cast<const char*>(share), static_cast<int>(shareSize));
    return 0;
}

// ---- Entry usage ---------------------------------------------------------------------------------

TLibExistsResponseHandler::TLibExistsResponseHandler(ToralIMemAPI* memAPI, const char* transferName,
                                                     std::uint8_t* used, std::uint16_t* first,
                                                     std::uint16_t* last)
    : TResponseHandler(memAPI), mName(transferName), mUsed(used), mFirst(first), mLast(last) {}

void TLibExistsResponseHandler::match(const std::uint8_t* bytes, int length) {
    if (length != 25 || !isNamed(bytes, length, "LibExist"))
        return;
    // The outputs are optional and are written before msgReceived, so they are filled when the
    // asker wakes. The asker must keep them alive until the wait ends.
    if (mUsed)
        *mUsed = bytes[17];
    if (mFirst)
        *mFirst = static_cast<std::uint16_t>(number14(bytes + 20));
    if (mLast)
        *mLast = static_cast<std::uint16_t>(number14(bytes + 22));
    if (transferNameAt9(bytes, mName))
        msgReceived(0);
}

// ---- Library commands ----------------------------------------------------------------------------

TLibEditResponseHandler::TLibEditResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry,
                                                 const char* reply)
    : TResponseHandler(memAPI), mName(transferName), mEntry(entry) {
    // A reply name of any other length leaves mReplyValid false; then no message matches and the
    // wait ends by timeout.
    if (reply && std::strlen(reply) == kNameSize) {
        std::memcpy(mReply, reply, kNameSize);
        mReplyValid = true;
    }
}

bool TLibEditResponseHandler::nameMatches(const std::uint8_t* bytes, int length) const {
    return mReplyValid && isNamed(bytes, length, mReply) && transferNameAt9(bytes, mName);
}

void TLibEditResponseHandler::match(const std::uint8_t* bytes, int length) {
    // The three reply forms differ in length and in where the code starts. Here the entry is at 17
    // and the code at 23 to 27, before F7 at 28.
    if (length == 29 && nameMatches(bytes, length) && number14(bytes + 17) == mEntry)
        msgReceived(read32(bytes + 23));
}

TLibAttrResponseHandler::TLibAttrResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry,
                                                 const char* reply, int element, int param, int channel)
    : TLibEditResponseHandler(memAPI, transferName, entry, reply), mElement(element), mParam(param),
      mChannel(channel) {}

void TLibAttrResponseHandler::match(const std::uint8_t* bytes, int length) {
    // The code follows the library name directly, at 17 to 21, so there is no entry to compare.
    // The element, parameter and channel are kept for the getters and play no part here.
    if (length == 23 && nameMatches(bytes, length))
        msgReceived(read32(bytes + 17));
}

void TLibStoreRecallResponseHandler::match(const std::uint8_t* bytes, int length) {
    // Two bytes shorter than the edit reply: the entry is again at 17, but the code already starts
    // at 21.
    if (length == 27 && nameMatches(bytes, length) && number14(bytes + 17) == mEntry)
        msgReceived(read32(bytes + 21));
}
