#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <functional>

class IBlockCodec;
class ToralIMemAPI;

// A one-shot wait for one answer of the console: made by the asking thread, which then calls
// wait once. While it exists it is the memory interface's only incoming-message handler; a second
// asker blocks in its constructor until this one's wait has ended, so questions never displace one
// another. The asking thread's hold on the memory lock is released from construction to the end of
// the wait, since answers are delivered under that lock.
class TResponseHandler {
public:
    // "Timeout error.": the result until an answer arrives.
    static constexpr int32_t kTimeout = 1460;

    explicit TResponseHandler(ToralIMemAPI* memAPI);
    virtual ~TResponseHandler();
    TResponseHandler(const TResponseHandler&) = delete;
    TResponseHandler& operator=(const TResponseHandler&) = delete;

    // Sends the bytes (nothing when length < 1), waits for the answer at most timeoutMs and answers
    // the result code. left, when given, learns when the bytes left on the wire (on the protocol
    // clock), before the wait; on the asking thread, without the memory lock.
    int32_t wait(const std::uint8_t* bytes, int length, int timeoutMs,
                 const std::function<void(std::int64_t leftMs)>& left = {});

    // A named function, a software-version reply (bytes from the function byte) or a bulk block
    // (bytes from the low count byte); length counts from there, the closing F7 included.
    virtual void match(const std::uint8_t* bytes, int length);
    // A parameter change from the console, the channel as received.
    virtual void match(int element, int param, int channel);

    // Stores the code and wakes the waiter.
    void msgReceived(int32_t code);

protected:
    ToralIMemAPI* mMemAPI;
    int32_t mResult = kTimeout;

private:
    void finish();

    QMutex mMutex;
    QWaitCondition mCondition;
    bool mAnswered = false;
    bool mWaited = false;
    int mLockDepth = 0;
};

// Ends on a parameter change of its own address.
class TParmResponseHandler : public TResponseHandler {
public:
    TParmResponseHandler(ToralIMemAPI* memAPI, int element, int param, int channel);
    void match(int element, int param, int channel) override;

private:
    int mElement, mParam, mChannel;
};

// Ends on "RBulkPkt" for a block, or "RBulkRcv" (with the console's code) for the last block.
class TBulkResponseHandler : public TResponseHandler {
public:
    TBulkResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry, bool lastBlock);
    void match(const std::uint8_t* bytes, int length) override;

private:
    const char* mName;
    int mEntry;
    bool mLastBlock;
};

// Collects the bulk blocks of one entry image and stores it with MAPI_setLibData at the end. With
// fast sync on, each block starts with a flag byte; a flagged block is unpacked with the codec
// (without one it is refused like a damaged block).
class TBulkRcvResponseHandler : public TResponseHandler {
public:
    TBulkRcvResponseHandler(ToralIMemAPI* memAPI, int entry, std::uint8_t bulkKind, int libKind,
                            IBlockCodec* codec = nullptr);
    void match(const std::uint8_t* bytes, int length) override;
    int blocksReceived() const { return mNextBlock.load(); }
    // Adds one fast-sync block's payload (still 8-in-7 encoded, n bytes) to data: the flag byte,
    // then the share as it is or unpacked. Answers 0, or the code of a refused block; nothing is
    // written past a buffer and the image never grows past what the blocks can carry.
    static int32_t unpackFastSyncBlock(IBlockCodec* codec, const std::uint8_t* payload, std::size_t n,
                                       QByteArray& data);
    // Current data arrives under its bulk entry and is stored under its own entry.
    void setStoreEntry(int entry) { mStoreEntry = entry; }
    // Each accepted block reports: the text with entry, blocks received and blocks filled in, and a
    // step of 1 with the last block.
    void setProgress(const QString& text, std::function<void(int, const QString&)> report) {
        mProgressText = text;
        mProgress = std::move(report);
    }

private:
    void fail(int32_t code);
    // Adds a fast-sync block's decoded payload; answers the failure code, or 0.
    int32_t appendFastSync(const std::uint8_t* payload, std::size_t n);

    int mEntry;
    std::uint8_t mBulkKind;
    int mLibKind;
    IBlockCodec* mCodec;
    std::atomic<int> mNextBlock{0};
    bool mHadPayload = false;
    QByteArray mData;
    int mStoreEntry = -1;
    QString mProgressText;
    std::function<void(int, const QString&)> mProgress;
};

// Ends on "LibExist" of its library, filling the used flag and the first and last used entries.
class TLibExistsResponseHandler : public TResponseHandler {
public:
    TLibExistsResponseHandler(ToralIMemAPI* memAPI, const char* transferName, std::uint8_t* used,
                              std::uint16_t* first, std::uint16_t* last);
    void match(const std::uint8_t* bytes, int length) override;

private:
    const char* mName;
    std::uint8_t* mUsed;
    std::uint16_t* mFirst;
    std::uint16_t* mLast;
};

// Ends on its expected reply name for its library and entry.
class TLibEditResponseHandler : public TResponseHandler {
public:
    TLibEditResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry, const char* reply);
    void match(const std::uint8_t* bytes, int length) override;

protected:
    bool nameMatches(const std::uint8_t* bytes, int length) const;

    const char* mName;
    int mEntry;
    char mReply[9] = {0};
    bool mReplyValid = false;
};

// The protect attribute's reply: library compared, entry not.
class TLibAttrResponseHandler : public TLibEditResponseHandler {
public:
    TLibAttrResponseHandler(ToralIMemAPI* memAPI, const char* transferName, int entry, const char* reply,
                            int element, int param, int channel);
    void match(const std::uint8_t* bytes, int length) override;
    int element() const { return mElement; }
    int param() const { return mParam; }
    int channel() const { return mChannel; }

private:
    int mElement, mParam, mChannel;
};

// The store command's reply.
class TLibStoreRecallResponseHandler : public TLibEditResponseHandler {
public:
    using TLibEditResponseHandler::TLibEditResponseHandler;
    void match(const std::uint8_t* bytes, int length) override;
};
