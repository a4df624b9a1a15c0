/*
 * Plays the mixing console at the far end of the editor's MIDI link. One thread takes the editor's
 * packets, cuts them into whole SysEx messages, records them and, unless silenced, answers from a
 * parameter memory, an optional full memory and scripted replies. Those answers pass through
 * answer(), which can delay, hold, reorder, merge or split them, while the desk-side send methods
 * run on the caller's thread and inject directly. mMutex guards scripts and records, mMemoryMutex
 * the parameter memory, mStreamMutex the streams and mDinMutex the hooks. Where a Burst and
 * mMemoryMutex are both held, the Burst comes first. Hooks and injections run with none of those
 * four mutexes held.
 */
#include "SimulatedConsole.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "EffectEngineDisplay.h"
#include "IBlockCodec.h"
#include "KCodec.h"
#include "KICodec.h"
#include "MemAPILibraries.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "SyncTables.h"
#include "TLibData.h"
#include "TableGlobal.h"
#include "ToralIMemAPI.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace NS_SyncUtil;

namespace k9::console {

namespace {

// Counts down a scripted loss: true when this one is lost.
bool takeOne(std::atomic<int>& count) {
    // A failed exchange reloads left with the current count, so the loop retries against fresh
    // data and stops once another thread has brought it to zero. The count therefore cannot drop
    // below zero, and a script of two losses loses exactly two.
    int left = count.load();
    while (left > 0)
        if (count.compare_exchange_weak(left, left - 1))
            return true;
    return false;
}

// Limits each wait of the console thread, so a stop request is noticed within about this time
// while no packets arrive or reading is held.
constexpr int kPollMs = 5;
// Has two uses: in a request it stops the meter or time code stream, and in a meter frame's point
// and channel fields it stands for all of them.
constexpr int kMeterAll = 0x7F;
constexpr int kMeterGroups = 17;
constexpr int kSigmaGroup = 16;
// Channels and points of each meter group; the sigma group sends five rows of four bytes.
constexpr int kMeterChannels[kMeterGroups] = {56, 16, 8, 3, 3, 2, 2, 1, 56, 56, 3, 3, 1, 2, 8, 4, 4};
// Multiplied with the channel count of the same index this gives a frame's payload size: group 0
// sends 56 * 9 = 504 bytes. Both tables must stay kMeterGroups long, since the group number
// indexes them directly.
constexpr int kMeterPoints[kMeterGroups] = {9, 6, 6, 6, 1, 1, 1, 1, 1, 1, 16, 16, 32, 1, 4, 16, 5};

// Joins two 7-bit data bytes, high one first: 0x01 0x05 gives 128 + 5 = 133. There is no bounds
// check, so the caller must have checked the message size for at + 1.
int read14(const QByteArray& bytes, int at) {
    return (static_cast<std::uint8_t>(bytes[at]) << 7) | static_cast<std::uint8_t>(bytes[at + 1]);
}

// Takes the first table row with this kind, whatever its entry range. The fallback has eight
// characters too, because the reply's library field is a fixed eight bytes.
const char* transferNameOfBulkKind(std::uint8_t bulkKind) {
    for (const auto* row = NS_SyncTables::libInfoTable(); row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->bulkKind == bulkKind)
            return row->transferName;
    return "________";
}

} // namespace

// The thread starts last because run() uses the memory, the codec and the packet counters set up
// here.
SimulatedConsole::SimulatedConsole(k9::platform::VirtualMidiSource& toEditor,
                                   k9::platform::VirtualMidiDestination& fromEditor, std::uint8_t device)
    : mToEditor(toEditor), mFromEditor(fromEditor), mDevice(device) {
    mBuffers = std::make_unique<MemoryBuffers>();
    MemoryGlobal global = mBuffers->Global();
    auto memory = std::make_unique<CMixerMemory>();
    // On failure mMemory stays empty: writes are then dropped and value() gives 0, until a full
    // memory takes its place.
    if (memory->Initialize(GetBuiltinTableGlobal(), global, 1, nullptr, nullptr) == 0) {
        memory->PowerOnReset(true);
        mMemory = std::move(memory);
    }
    // The codec's own identifier is put into the parameter memory, so an editor asking for the
    // codec type is told the one that blockPayload and handleBulkBlock really use. This has to
    // follow the memory setup, or the write would be dropped.
    mCodec = Default_Codec_Factory(nullptr);
    unsigned word = 0;
    if (mCodec && mCodec->cd_info(word) == 0)
        setValue(elem::kCodec, param::kCodec::kCodecType, 0, static_cast<std::int32_t>(word));
    // Packets already at the destination count as handled and answered, so this console reacts
    // only to what arrives after its construction.
    mHandledPackets = mFromEditor.packets().size();
    mAnsweredPackets = mHandledPackets;
    mThread = std::thread([this] { run(); });
}

// The thread must be joined first, since it uses both mFull and mCodec. A held reading does not
// block this: the thread still wakes every kPollMs and sees mStop.
SimulatedConsole::~SimulatedConsole() {
    mStop.store(true);
    mThread.join();
    mFull.reset();
    if (mCodec)
        mCodec->Release();
}

// The thread's loop. mPending carries an unfinished message from one packet to the next, and after
// construction only this thread touches mPending and mHandledPackets, so they need no lock.
void SimulatedConsole::run() {
    while (!mStop.load()) {
        // While reading is held the packets stay uncounted, so waitUntilIdle() keeps reporting
        // unfinished work for them.
        if (mReadingHeld.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        if (!mFromEditor.waitForPackets(mHandledPackets + 1, kPollMs))
            continue;
        const QList<QByteArray> packets = mFromEditor.packets();
        for (; mHandledPackets < packets.size(); ++mHandledPackets) {
            mPending += packets[mHandledPackets];
            // Whole messages only; a message may span packets.
            for (;;) {
                const int start = mPending.indexOf(static_cast<char>(kSysEx));
                // Without a start byte nothing here can become a message, so the stray bytes are
                // dropped.
                if (start < 0) {
                    mPending.clear();
                    break;
                }
                const int end = mPending.indexOf(static_cast<char>(kEndOfSysEx), start);
                // The message is still incomplete. Bytes before its start are dropped and the rest
                // waits for the next packet.
                if (end < 0) {
                    mPending.remove(0, start);
                    break;
                }
                const QByteArray message = mPending.mid(start, end - start + 1);
                mPending.remove(0, end + 1);
                // The message first takes up its time on the wire, before it is recorded or
                // handled, as it would on a real cable.
                occupy(message.size());
                {
                    std::function<void()> between;
                    {
                        // The hook is copied out and called without the lock, so it may itself
                        // call setBetweenMessages() or setDinMode() without a deadlock.
                        std::lock_guard<std::mutex> lock(mDinMutex);
                        between = mBetween;
                    }
                    if (between)
                        between();
                }
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    // Recorded before handling and even when silent, so waitForReceived() can
                    // return before the answer to that message has left.
                    mReceived << message;
                }
                mChanged.notify_all();
                if (!mSilent.load())
                    handle(message);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Moved on only after the whole batch is handled, which is what waitUntilIdle() relies
            // on. A packet that ends in the middle of a message counts as answered too.
            mAnsweredPackets = mHandledPackets;
        }
        mChanged.notify_all();
    }
}

// The way out for each reply of the console thread. The stages run in a fixed order: wire time,
// held answers, the single held message, bundling, then splitting; an answer caught by one stage
// does not reach the later ones. Wire time is charged even for an answer that is then held.
void SimulatedConsole::answer(const QByteArray& bytes) {
    occupy(bytes.size());
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // With a count of 2 the next two answers are kept and the third goes out ahead of them,
        // unless keepCableOrder() is on.
        if (mHoldAnswers > 0) {
            --mHoldAnswers;
            mHeld << bytes;
            return;
        }
        // Once something is held, later answers queue behind it until releaseHeld() empties the
        // list, so nothing overtakes on the cable.
        if (mKeepOrder && !mHeld.isEmpty()) {
            mHeld << bytes;
            return;
        }
    }
    // Taken after the hold checks and without mMutex, so an answer waits here until a burst from
    // another thread, such as a desk change with its moved words, has left.
    const Burst burst(*this);
    if (holdIfAsked(bytes))
        return;
    std::vector<int> split;
    QList<QByteArray> bundle;
    Bundle mode = Bundle::None;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // With a count of 3 the first two answers are only collected. The third takes the whole
        // list out, ends the mode and sends all three, as 3, 2, 1 or merged. Answers after that go
        // out normally again.
        if (mBundle != Bundle::None) {
            mBundled << bytes;
            if (mBundled.size() < mBundleCount)
                return;
            bundle.swap(mBundled);
            mode = mBundle;
            mBundle = Bundle::None;
        } else {
            // The swap empties mSplit, so the split applies to one answer only. A pending split
            // waits while bundling is on.
            split.swap(mSplit);
        }
    }
    if (mode == Bundle::Reverse) {
        std::reverse(bundle.begin(), bundle.end());
        for (const QByteArray& message : bundle)
            mToEditor.inject(message);
        return;
    }
    if (mode == Bundle::Merge) {
        mToEditor.injectMerged(bundle);
        return;
    }
    if (split.empty())
        mToEditor.inject(bytes);
    else
        mToEditor.injectSplit(bytes, split);
}

// Sorts a message by the kind and device in byte 2 and, for most kinds, the function in byte 5. A
// message for another device, or of a size no branch accepts, gets no reply.
void SimulatedConsole::handle(const QByteArray& m) {
    if (m.size() < 6 || static_cast<std::uint8_t>(m[1]) != kManufacturer ||
        static_cast<std::uint8_t>(m[3]) != kGroup)
        return;
    // The low four bits carry the device and the three above them the kind, so both come from one
    // byte.
    const auto deviceByte = static_cast<std::uint8_t>(m[2]);
    if ((deviceByte & 0x0F) != mDevice)
        return;
    const std::uint8_t kind = deviceByte & 0x70;
    // Must come before the model check: in bulk data bytes 4 and 5 hold the length and the model
    // sits at byte 6, where handleBulkBlock checks it.
    if (kind == kKindBulkData) {
        handleBulkBlock(m);
        return;
    }
    if (static_cast<std::uint8_t>(m[4]) != kModel)
        return;
    // Byte 5 is the bulk kind in this message, not a function number, so it has to be handled
    // before function is read.
    if (kind == kKindBulkRequest) {
        handleBulkRequest(m);
        return;
    }
    const auto function = static_cast<std::uint8_t>(m[5]);
    // The address fills bytes 6 to 11 and the value starts at 12. The change is stored without an
    // acknowledgement.
    if (kind == kKindChange && function == kFnParam && m.size() == kParamChangeSize) {
        int element = 0, param = 0, channel = 0;
        read(reinterpret_cast<const std::uint8_t*>(m.constData()) + 6, &element, &param, &channel);
        const std::int32_t value = read32(reinterpret_cast<const std::uint8_t*>(m.constData()) + 12);
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        store(element, param, channel, value);
        return;
    }
    if (kind == kKindRequest && function == kFnParam && m.size() == kParamRequestSize) {
        // A lost request and a lost answer look alike to the editor but have separate counters. A
        // request lost here does not use up a scripted lost answer.
        if (takeOne(mLoseRequests))
            return;
        int element = 0, param = 0, channel = 0;
        read(reinterpret_cast<const std::uint8_t*>(m.constData()) + 6, &element, &param, &channel);
        if (takeOne(mLoseAnswers))
            return;
        // (Read and sent with no desk's change between: that change's message leaves first.)
        const Burst burst(*this);
        // answer() opens its own Burst while the one above is still open, so bursts must be able
        // to nest on one thread.
        answer(paramChange(mDevice, element, param, channel, value(element, param, channel)));
        return;
    }
    if (kind == kKindRequest && function == kFnMemoryVersion && m.size() == 7) {
        const int version = mMemoryVersion.load();
        // A negative version scripts a console that does not answer this request.
        if (version < 0)
            return;
        QByteArray reply = QByteArray::fromHex("F07D005A2732");
        reply[2] = static_cast<char>(kKindChange | mDevice);
        // Splits the version into three 7-bit bytes, highest first: 20000 becomes 1, 28 and 32,
        // since 16384 + 28 * 128 + 32 = 20000. Bits above 21 are lost.
        reply.append(static_cast<char>((version >> 14) & 0x7F));
        reply.append(static_cast<char>((version >> 7) & 0x7F));
        reply.append(static_cast<char>(version & 0x7F));
        reply.append(static_cast<char>(kEndOfSysEx));
        answer(reply);
        return;
    }
    if (kind == kKindRequest && function == kFnSoftwareVersion && m.size() == 8) {
        const auto unit = static_cast<std::uint8_t>(m[6]);
        QByteArray text;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            text = mSoftwareVersions.value(unit, QByteArray("V1.00   "));
        }
        QByteArray reply = QByteArray::fromHex("F07D005A2731");
        reply[2] = static_cast<char>(kKindChange | mDevice);
        reply.append(static_cast<char>(unit));
        // The text field is fixed at eight bytes: shorter text is padded with blanks and longer
        // text is cut, so the bytes after it keep their place.
        reply.append(text.leftJustified(8, ' ', true));
        reply.append('\0');
        reply.append(static_cast<char>(kEndOfSysEx));
        answer(reply);
        return;
    }
    if (kind == kKindRequest && function == kFnMeter && m.size() >= 8) {
        const int group = static_cast<std::uint8_t>(m[6]);
        std::unique_lock<std::mutex> lock(mStreamMutex);
        // Stops all groups at once and gets no reply. Checked before the range test, which would
        // otherwise drop the request.
        if (group == kMeterAll) {
            mMeterGroups.clear();
            return;
        }
        if (group >= kMeterGroups)
            return;
        // Each group is kept once and in ascending order, which is the order streamOnce() sends
        // them in. A repeated request still gets a frame at once.
        if (!mMeterGroups.contains(group)) {
            mMeterGroups.append(group);
            std::sort(mMeterGroups.begin(), mMeterGroups.end());
        }
        // Released before answering, because answer() may wait for wire time or a burst and must
        // not block streamOnce() or setTimeCode() meanwhile.
        lock.unlock();
        // The stream starts with a frame of the group at once.
        answer(meterFrame(mDevice, group, mMeterLevel.load()));
        return;
    }
    if (kind == kKindRequest && function == kFnTimeCode && m.size() >= 8) {
        std::unique_lock<std::mutex> lock(mStreamMutex);
        mTimeCodeRunning = static_cast<std::uint8_t>(m[6]) != kMeterAll;
        if (!mTimeCodeRunning)
            return;
        // Copied under the lock so the four parts belong to one time even if setTimeCode() runs
        // right after.
        const QByteArray time = mTimeCode;
        lock.unlock();
        answer(timeCode(mDevice, time[0], time[1], time[2], time[3]));
        return;
    }
    // The least size is the six header bytes, two eight-character names and the end byte, 23 in
    // all. The kind is not tested here; handleNamed tests it where it matters.
    if (function == kFnNamed && m.size() >= 6 + 8 + 8 + 1)
        handleNamed(m);
}

// Numbers start at byte 22 and each 14-bit one takes two bytes, so the exact sizes tell the forms
// apart: 25 has an entry, 27 an entry and a source, 29 three numbers, and 36 four numbers and a
// five-byte value.
void SimulatedConsole::handleNamed(const QByteArray& m) {
    const QByteArray name = m.mid(6, 8);
    const QByteArray library = m.mid(14, 8);
    // A message too short for an entry reads as entry 0 instead of reading past the names.
    const int entry = m.size() >= 25 ? read14(m, 22) : 0;
    if (name == "LibStr__" && m.size() == 27) {
        // The store is made even when the reply is suppressed, as if only the acknowledgement were
        // lost. The reply carries the scripted code, not the result of the store.
        storeEntry(library, entry, read14(m, 24));
        if (replySuppressed("RLibStr_"))
            return;
        answer(named(mDevice, kKindChange, "RLibStr_", library,
                     number14(entry) + m.mid(24, 2) + value32(replyCode("RLibStr_"))));
    } else if (name == "LibRcl__" && m.size() == 27) {
        // A recall gets no acknowledgement; only the memory changes.
        recall(library, entry, read14(m, 24));
    } else if (name == "LibClr__" && m.size() == 29) {
        if (mFull)
            if (const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(library.constData()))
                if (row->libKind >= 0)
                    mFull->MAPI_setLibData(row->libKind, static_cast<short>(entry), 0, nullptr, 0, true);
        if (replySuppressed("RLibClr_"))
            return;
        answer(named(mDevice, kKindChange, "RLibClr_", library,
                     number14(entry) + m.mid(24, 4) + value32(replyCode("RLibClr_"))));
    } else if (name == "LibAtrbt" && m.size() == 36) {
        // Only a change is acknowledged, so the same name sent as a request is ignored.
        if (static_cast<std::uint8_t>(m[2]) != (kKindChange | mDevice) || replySuppressed("RLibAtrb"))
            return;
        // Only the protect attribute is acknowledged.
        if (read14(m, 24) != elem::kBackupLibraryAttribute || read14(m, 26) != 0)
            return;
        answer(named(mDevice, kKindChange, "RLibAtrb", library, value32(replyCode("RLibAtrb"))));
    } else if (name == "LibExist" && m.size() == 25) {
        // Looked up in this order: a scripted answer, then the full memory, and failing both an
        // unused range. The scripted answer is kept by library name alone, so it is the same for
        // every entry asked about.
        LibExist exist{false, 0, 0};
        bool scripted = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            scripted = mLibExist.contains(library);
            exist = mLibExist.value(library, exist);
        }
        if (!scripted && fullLibExist(library, entry))
            return;
        QByteArray numbers;
        numbers.append(static_cast<char>(exist.used ? 1 : 0));
        numbers += number14(entry) + number14(exist.first) + number14(exist.last);
        answer(named(mDevice, kKindChange, "LibExist", library, numbers));
    }
}

// Answers with a scripted image if there is one for this kind and entry, otherwise from the full
// memory. If neither can supply it, nothing is sent.
void SimulatedConsole::handleBulkRequest(const QByteArray& m) {
    if (m.size() != 9)
        return;
    const auto bulkKind = static_cast<std::uint8_t>(m[5]);
    const int entry = read14(m, 6);
    BulkImage image;
    bool fullLibraryRequest = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Kind and entry share one key: kind 2 and entry 5 give 0x20005. A 14-bit entry stays
        // below the kind's bits, so two pairs cannot collide.
        const auto found =
            mBulkImages.constFind((static_cast<quint32>(bulkKind) << 16) | static_cast<quint32>(entry));
        if (found == mBulkImages.constEnd()) {
            fullLibraryRequest = true;
        } else {
            image = found.value();
        }
    }
    if (fullLibraryRequest) {
        fullBulkRequest(bulkKind, entry);
        return;
    }
    QList<QByteArray> blocks;
    const int size = image.image.size();
    // Rounds up, so 300 bytes in blocks of 128 make 3 blocks of 128, 128 and 44. An empty image
    // still sends one empty block, which gives the editor a last block to end on. setBulkImage()
    // keeps blockSize at 1 or more, so the division holds.
    const int count = std::max(1, (size + image.blockSize - 1) / image.blockSize);
    for (int b = 0; b < count; ++b) {
        // The scripted image is sent as given: the flag byte and packing of blockPayload() are not
        // applied, even with fast sync on.
        const QByteArray piece = image.image.mid(b * image.blockSize, image.blockSize);
        QByteArray encoded(static_cast<int>(encoded8to7Size(static_cast<std::size_t>(piece.size()))), '\0');
        const std::size_t n = convert8to7(reinterpret_cast<const std::uint8_t*>(piece.constData()),
                                          static_cast<std::size_t>(piece.size()),
                                          reinterpret_cast<std::uint8_t*>(encoded.data()));
        // The buffer was sized by encoded8to7Size beforehand; only the bytes really written may go
        // into the message, because its length field is taken from this size.
        encoded.truncate(static_cast<int>(n));
        // The exchange clears the request, so exactly one block gets the wrong checksum and a
        // repeated transfer comes through intact.
        blocks << bulkBlock(mDevice, bulkKind, entry, count, b, encoded, mCorruptChecksum.exchange(false));
    }
    for (const QByteArray& block : blocks)
        answer(block);
}

// Takes one block of a transfer from the editor, collects it and acknowledges it: RBulkPkt for a
// block before the last, RBulkRcv with a result for the last. Without a full memory the data is
// dropped but still acknowledged.
void SimulatedConsole::handleBulkBlock(const QByteArray& m) {
    if (m.size() < 14)
        return;
    const int count = read14(m, 4);
    // The length counts the bytes from the model up to the checksum. Six bytes lie before it and
    // two after, so a payload of 8 gives a count of 14 and a message of 22.
    if (m.size() != count + 8 || static_cast<std::uint8_t>(m[6]) != kModel)
        return;
    const auto bulkKind = static_cast<std::uint8_t>(m[7]);
    const int entry = read14(m, 8);
    const int last = static_cast<std::uint8_t>(m[10]);
    const int block = static_cast<std::uint8_t>(m[11]);
    int libKind = 0, target = 0;
    const TCAT_ID_Plus_LibKind* row = locate(bulkKind, entry, &libKind, &target);
    // Even a block whose entry has no table row gets a reply, with a name found by the kind alone.
    const QByteArray library(row ? row->transferName : transferNameOfBulkKind(bulkKind), 8);
    std::int32_t stored = 0;
    if (mFull && row) {
        // The payload decoded, and with fast sync unpacked, then kept until the last block.
        QByteArray encoded = m.mid(12, count - 6);
        QByteArray raw(encoded.size(), '\0');
        raw.resize(static_cast<int>(convert7to8(reinterpret_cast<std::uint8_t*>(encoded.data()),
                                                static_cast<std::size_t>(encoded.size()),
                                                reinterpret_cast<std::uint8_t*>(raw.data()))));
        // With fast sync each non-empty payload begins with a flag byte, not zero when the rest is
        // packed. It has to be removed before the data joins the image.
        if (fastSync() && !raw.isEmpty()) {
            const bool packed = raw.at(0) != '\0';
            raw.remove(0, 1);
            if (packed && mCodec) {
                QByteArray out(static_cast<int>(NS_BlockLimits::kBlockBuffer), '\0');
                // Goes in as the room in out and comes back as the unpacked length.
                unsigned length = NS_BlockLimits::kBlockBuffer;
                if (mCodec->cd_unpack(raw.constData(), static_cast<unsigned>(raw.size()), out.data(),
                                      length) != 0)
                    return; // a block it cannot read is not acknowledged
                raw = out.left(static_cast<int>(length));
            }
        }
        const quint32 key = (static_cast<quint32>(bulkKind) << 16) | static_cast<quint32>(entry);
        // Block 0 starts the image afresh, so the remains of a broken transfer do not end up in
        // the repeated one. Later blocks are appended as they arrive, so they must come in order.
        if (block == 0)
            mIncoming.remove(key);
        mIncoming[key] += raw;
        if (block == last) {
            // Taking the image also clears the entry, and the result of the store is reported in
            // the RBulkRcv below.
            const QByteArray image = mIncoming.take(key);
            stored = mFull->MAPI_setLibData(libKind, static_cast<short>(target), 0, image.constData(),
                                            image.size(), true);
        }
    }
    // Acknowledged under the entry the bulk entry stands for.
    const int acknowledged = row ? target : entry;
    if (block < last) {
        if (!replySuppressed("RBulkPkt"))
            answer(
                named(mDevice, kKindChange, "RBulkPkt", library, number14(acknowledged) + number14(block)));
        return;
    }
    if (!replySuppressed("RBulkRcv")) {
        // A scripted code other than 0 replaces the real result; 0 lets the result of the store
        // through.
        const std::int32_t scripted = replyCode("RBulkRcv");
        answer(named(mDevice, kKindChange, "RBulkRcv", library,
                     number14(acknowledged) + value32(scripted != 0 ? scripted : stored)));
    }
}

// Turns a bulk entry number into a library kind and entry. If it returns nullptr, libKind and
// entry are left as they were.
const TCAT_ID_Plus_LibKind* SimulatedConsole::locate(std::uint8_t bulkKind, int bulk, int* libKind,
                                                     int* entry) const {
    const TCAT_ID_Plus_LibKind* table = NS_SyncTables::libInfoTable();
    // Rows with their own bulk range go first, because the second pass looks at the kind alone and
    // would hide them. With bulkEntry 512, count 4 and firstEntry 0, bulk entry 514 becomes entry
    // 2. Such a row may have a negative libKind.
    for (const auto* row = table; row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->bulkKind == bulkKind && row->count >= 1 && bulk >= row->bulkEntry &&
            bulk < row->bulkEntry + row->count) {
            *libKind = row->libKind;
            *entry = row->firstEntry + bulk - row->bulkEntry;
            return row;
        }
    // No range matched, so the bulk number is taken as the entry itself.
    for (const auto* row = table; row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->bulkKind == bulkKind && row->libKind >= 0) {
            *libKind = row->libKind;
            *entry = bulk;
            return row;
        }
    return nullptr;
}

// Read from the parameter memory, so the editor switches it with an ordinary parameter change.
// value() locks mMemoryMutex, so this must not be called with that lock held.
bool SimulatedConsole::fastSync() const {
    return value(elem::kCodec, param::kCodec::kCodecActive, 0) != 0;
}

// Gives the block content as it travels before the 7-bit encoding. With fast sync a flag byte
// leads, 1 for packed and 0 for plain, which is the form handleBulkBlock reads from the other
// side.
QByteArray SimulatedConsole::blockPayload(const QByteArray& share) {
    if (!fastSync())
        return share;
    // Claims packed data but carries only 0xFF bytes, 58 of them for a share of 100. Both this
    // script and the next work once and stay pending until a block is sent with fast sync on.
    if (mCorruptPacked.exchange(false))
        return QByteArray(1, '\1') + QByteArray(share.size() / 2 + 8, '\xFF');
    // Marked plain but 16 bytes longer than the block buffer, to try the receiver's limit.
    if (mOversizeBlock.exchange(false))
        return QByteArray(1, '\0') + QByteArray(static_cast<int>(NS_BlockLimits::kBlockBuffer) + 16, '\0');
    if (share.size() > 64 && mCodec) {
        unsigned room = 0;
        mCodec->cd_maxOutLen(static_cast<unsigned>(share.size()), room);
        QByteArray packed(static_cast<int>(room + 8), '\0');
        unsigned length = 0;
        // The packed form is used only if it is really shorter. Otherwise, or if packing fails,
        // the share goes out plain, so a block grows by no more than the flag byte.
        if (mCodec->cd_pack(share.constData(), static_cast<unsigned>(share.size()), packed.data(), length) ==
                0 &&
            length > 0 && static_cast<int>(length) < share.size())
            return QByteArray(1, '\1') + packed.left(static_cast<int>(length));
    }
    return QByteArray(1, '\0') + share;
}

// Builds the answer to a bulk request from the full memory. Returns false before anything is sent
// if there is no full memory, no table row or no readable data.
bool SimulatedConsole::fullBulkRequest(std::uint8_t bulkKind, int bulk) {
    int libKind = 0, entry = 0;
    if (!mFull || !locate(bulkKind, bulk, &libKind, &entry))
        return false;
    IMemAPI::TLibData data;
    if (mFull->MAPI_getLibInfo(libKind, 0, nullptr, &data, false, 0) != 0)
        return false;
    QByteArray image;
    // An entry within the library that holds no valid data leaves the image empty and is sent as
    // one empty block. Entries past the last one, and kinds below 0, have no such check and are
    // read directly.
    const bool library = libKind >= 0 && entry <= data.lastEntry;
    if (!library || (mFull->libraries() &&
                     mFull->libraries()->hasValidData(libKind, static_cast<std::uint16_t>(entry)))) {
        image = QByteArray(static_cast<int>(data.dataSize), '\0');
        int produced = 0;
        if (mFull->MAPI_getLibData(true, libKind, static_cast<short>(entry), 0, image.data(), image.size(),
                                   &produced) != 0)
            return false;
    }
    // Rounds up, with at least one block so that an empty entry is still answered.
    const int blocks = std::max(1, (image.size() + static_cast<int>(NS_BlockLimits::kMaxRawBlock) - 1) /
                                       static_cast<int>(NS_BlockLimits::kMaxRawBlock));
    for (int b = 0; b < blocks; ++b) {
        QByteArray payload = image.mid(b * static_cast<int>(NS_BlockLimits::kMaxRawBlock),
                                       static_cast<int>(NS_BlockLimits::kMaxRawBlock));
        // An empty payload gets no flag byte; the receiving side in handleBulkBlock likewise
        // expects none.
        if (!payload.isEmpty())
            payload = blockPayload(payload);
        QByteArray encoded(static_cast<int>(encoded8to7Size(static_cast<std::size_t>(payload.size()))), '\0');
        encoded.truncate(static_cast<int>(convert8to7(
            reinterpret_cast<const std::uint8_t*>(payload.constData()),
            static_cast<std::size_t>(payload.size()), reinterpret_cast<std::uint8_t*>(encoded.data()))));
        // The block carries the bulk number the editor asked for, not the entry it was mapped to,
        // so the editor can match it to its request.
        answer(bulkBlock(mDevice, bulkKind, bulk, blocks, b, encoded, mCorruptChecksum.exchange(false)));
    }
    return true;
}

// Finds the first run of valid entries at or after start. With entries 3, 4, 5 and 9 valid, start
// 1 gives 3 to 5, start 6 gives 9 to 9, and start 10 gives unused with both ends 0. Returns false
// without sending when the library cannot be looked up, and the caller then replies itself.
bool SimulatedConsole::fullLibExist(const QByteArray& library, int start) {
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(library.constData());
    if (!mFull || !row || row->libKind < 0 || !mFull->libraries())
        return false;
    IMemAPI::TLibData data;
    if (mFull->MAPI_getLibInfo(row->libKind, 0, nullptr, &data, false, 0) != 0)
        return false;
    MemAPILibraries* libs = mFull->libraries();
    int first = start;
    while (first <= data.lastEntry && !libs->hasValidData(row->libKind, static_cast<std::uint16_t>(first)))
        ++first;
    const bool used = first <= data.lastEntry;
    int last = first;
    while (used && last + 1 <= data.lastEntry &&
           libs->hasValidData(row->libKind, static_cast<std::uint16_t>(last + 1)))
        ++last;
    QByteArray numbers;
    numbers.append(static_cast<char>(used ? 1 : 0));
    numbers += number14(start) + number14(used ? first : 0) + number14(used ? last : 0);
    answer(named(mDevice, kKindChange, "LibExist", library, numbers));
    return true;
}

// Creates the full memory on the first call and returns the same one later. With oneMemory the
// parameters move into it as well, after which library stores and recalls act on the same words
// that parameter messages do. A later call with false does not move them back.
ToralIMemAPI& SimulatedConsole::enableFullMemory(bool oneMemory) {
    if (!mFull)
        mFull = std::make_unique<ToralIMemAPI>();
    if (oneMemory && !mOneMemory && mFull->memory()) {
        // The codec settings are read from the old memory and written to the new one, or the
        // switch would lose the codec type and turn fast sync off or on behind the editor's back.
        const std::int32_t type = value(elem::kCodec, param::kCodec::kCodecType, 0);
        const std::int32_t active = value(elem::kCodec, param::kCodec::kCodecActive, 0);
        {
            // Held only for the switch itself: the setValue() calls below take the same mutex and
            // would deadlock inside it.
            std::lock_guard<std::mutex> lock(mMemoryMutex);
            mOneMemory = true;
        }
        setValue(elem::kCodec, param::kCodec::kCodecType, 0, type);
        setValue(elem::kCodec, param::kCodec::kCodecActive, 0, active);
    }
    return *mFull;
}

// Chooses which memory holds the parameters. Call it with mMemoryMutex held, because
// enableFullMemory() can change the choice, and expect nullptr if neither memory is there.
CMixerMemory* SimulatedConsole::params() const {
    return mOneMemory && mFull ? mFull->memory() : mMemory.get();
}

void SimulatedConsole::deskChange(int element, int param, int channel, std::int32_t value) {
    deskChange(element, param, channel, value, false);
}

// Changes a word as if on the desk and sends what was really stored. With sendMoved, the other
// words that changed along with it are sent too, found by comparing the whole memory before and
// after.
void SimulatedConsole::deskChange(int element, int param, int channel, std::int32_t value, bool sendMoved) {
    struct Word {
        int element, param, channel;
        std::int32_t value;
    };
    std::vector<Word> moved;
    // The desk's change and the words it moved leave as one burst, before any answer that reads
    // them: an answer the console gives meanwhile queues behind them, as on its one output.
    const Burst burst(*this);
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        CMixerMemory* memory = params();
        if (!memory)
            return;
        std::vector<std::int32_t> before;
        // Visits words in a fixed order, element, then parameter, then channel. The comparison
        // below matches old and new values by position alone, so both passes must use this same
        // walk. Element 0 is not visited.
        const auto each = [memory](const std::function<void(CElement&, std::uint32_t, std::uint32_t)>& f) {
            for (std::uint32_t e = 1; e < memory->GetNumElements(); ++e)
                if (CElement* x = memory->GetElement(e))
                    for (std::uint32_t p = 0; p < x->GetNumParams(); ++p)
                        for (std::uint32_t c = 0; c < x->GetNumChannels(); ++c)
                            f(*x, p, c);
        };
        if (sendMoved)
            each([&](CElement& x, std::uint32_t p, std::uint32_t c) {
                before.push_back(x.GetIndParamCore(c, p));
            });
        CElement* target = memory->GetElement(static_cast<std::uint32_t>(element));
        if (!target)
            return;
        // The memory takes the channel before the parameter, the reverse of the order in this
        // class's own methods.
        const auto word = [&] {
            return target->GetIndParamCore(static_cast<std::uint32_t>(channel),
                                           static_cast<std::uint32_t>(param));
        };
        const std::int32_t was = word();
        store(element, param, channel, value);
        // The desk sends what its rules stored; a change they refused (a word its module does not
        // show) was never made there.
        const std::int32_t now = word();
        // If the word holds 10 and 20 is asked for, a stored 15 is sent as 15, while a word still
        // at 10 counts as refused and nothing is sent. Asking for the 10 it already holds is still
        // sent.
        if (now != value && now == was)
            return;
        value = now;
        if (sendMoved) {
            std::size_t at = 0;
            each([&](CElement& x, std::uint32_t p, std::uint32_t c) {
                const std::int32_t now = x.GetIndParamCore(c, p);
                const int e = static_cast<int>(x.GetIndex());
                // before[at++] must be the first operand: it then runs for each word and keeps the
                // position in step even when the rest is skipped. The changed word is left out
                // because it gets its own message.
                if (before[at++] != now &&
                    !(e == element && static_cast<int>(p) == param && static_cast<int>(c) == channel))
                    moved.push_back({e, static_cast<int>(p), static_cast<int>(c), now});
            });
        }
    }
    // A silent console keeps the change in its memory, so it can still be read later, but sends
    // nothing.
    if (mSilent.load())
        return;
    const QByteArray message = paramChange(mDevice, element, param, channel, value);
    // Only the changed word itself can be held by holdNextMessage(); the moved words go out at
    // once.
    if (!holdIfAsked(message))
        mToEditor.inject(message);
    for (const Word& w : moved)
        mToEditor.inject(paramChange(mDevice, w.element, w.param, w.channel, w.value));
}

// Recalls an entry into the current parameters and returns the library's result, or
// kMemNotAvailable without an unambiguous library to act on. It sends nothing; sendLibraryRecall()
// adds the message.
int SimulatedConsole::recall(const QByteArray& transferName, int entry, int source) {
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(transferName.constData());
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    CLibraryBase* library = (params() && row && row->libKind >= 0)
                                ? params()->GetLibrary(static_cast<std::uint32_t>(row->libKind))
                                : nullptr;
    if (!library)
        return kMemNotAvailable;
    int variant = 0, channel = 0;
    // The protocol packs variant and channel into one source number; the library wants them apart.
    NS_LibCommands::sourceToVariantChannel(row->libKind, source, &variant, &channel);
    return library->Recall(static_cast<std::uint16_t>(variant), static_cast<std::uint16_t>(channel),
                           static_cast<std::uint16_t>(entry), kPlaneMaskAll, false, 0);
}

// Unlike recall(), this needs the parameters and libraries to share one memory. Without that it
// stores nothing and returns kMemNotAvailable, though a LibStr__ from the editor is still
// acknowledged.
int SimulatedConsole::storeEntry(const QByteArray& transferName, int entry, int source) {
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(transferName.constData());
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    CLibraryBase* library = (mOneMemory && params() && row && row->libKind >= 0)
                                ? params()->GetLibrary(static_cast<std::uint32_t>(row->libKind))
                                : nullptr;
    if (!library)
        return kMemNotAvailable;
    int variant = 0, channel = 0;
    NS_LibCommands::sourceToVariantChannel(row->libKind, source, &variant, &channel);
    // Writes to all planes except kSendPlane.
    return library->Store(static_cast<std::uint16_t>(variant), static_cast<std::uint16_t>(channel),
                          static_cast<std::uint16_t>(entry), kPlaneMaskAll & ~ToralIMemAPI::kSendPlane, 0);
}

int SimulatedConsole::sendLibraryStore(const QByteArray& transferName, int entry, int source) {
    // Covers both the store and its message, so an answer that already reflects the store cannot
    // leave before the editor is told of it. The message goes out even if the store failed; the
    // result tells the caller.
    const Burst burst(*this);
    const int result = storeEntry(transferName, entry, source);
    if (!mSilent.load())
        sendNamed("LibStr__", transferName, number14(entry) + number14(source));
    return result;
}

// Same order as in sendLibraryStore(): the memory changes first and the message follows within one
// burst. When silent, only the memory changes.
int SimulatedConsole::sendLibraryRecall(const QByteArray& transferName, int entry, int source) {
    const Burst burst(*this);
    const int result = recall(transferName, entry, source);
    if (!mSilent.load())
        sendNamed("LibRcl__", transferName, number14(entry) + number14(source));
    return result;
}

// Catches one message, either the next answer or the next desk change, whichever comes first.
// Messages from the other send methods pass by.
void SimulatedConsole::holdNextMessage() {
    std::lock_guard<std::mutex> lock(mMutex);
    mHoldNext = true;
}

// Affects answers only, and only while something is held.
void SimulatedConsole::keepCableOrder(bool keep) {
    std::lock_guard<std::mutex> lock(mMutex);
    mKeepOrder = keep;
}

// Sets the count rather than adding to it, so 0 ends the holding of further answers but leaves
// those already held.
void SimulatedConsole::holdNextAnswers(int count) {
    std::lock_guard<std::mutex> lock(mMutex);
    mHoldAnswers = count;
}

void SimulatedConsole::releaseHeld() {
    releaseHeld(false);
}

void SimulatedConsole::releaseHeldAndHoldNextAnswer() {
    releaseHeld(true);
}

// Sends the held messages in the order they were caught and cancels a pending holdNextMessage().
void SimulatedConsole::releaseHeld(bool holdNextAnswer) {
    QList<QByteArray> held;
    // What was held leaves as one burst, as it would have: an answer the editor asks for on reading
    // the first queues behind the rest.
    const Burst burst(*this);
    {
        // Emptying the list and arming the next hold happen under one lock, so no answer can slip
        // through between the two.
        std::lock_guard<std::mutex> lock(mMutex);
        held.swap(mHeld);
        mHoldNext = false;
        mHoldAnswers = holdNextAnswer ? 1 : 0;
    }
    for (const QByteArray& message : held)
        mToEditor.inject(message);
}

int SimulatedConsole::heldCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHeld.size();
}

// True means the message was taken and the caller must not send it.
bool SimulatedConsole::holdIfAsked(const QByteArray& bytes) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHoldNext)
        return false;
    mHoldNext = false;
    mHeld << bytes;
    return true;
}

// Changes the memory without telling the editor, which finds out only when it asks.
void SimulatedConsole::setValue(int element, int param, int channel, std::int32_t value) {
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    store(element, param, channel, value);
}

// The common write path of editor, desk and setup. The caller must hold mMemoryMutex, which is not
// taken here. The value may be altered or refused on the way, so a caller that needs the result
// has to read it back, as deskChange() does.
void SimulatedConsole::store(int element, int param, int channel, std::int32_t value) {
    CMixerMemory* memory = params();
    if (!memory)
        return;
    // The console's effect engine stores an effect parameter word under its type's rules, as the
    // editor's does: the tempo links move the partner words and keep the tempo base beside them.
    auto* fxEngine =
        mOneMemory && mFull ? dynamic_cast<EffectEngineDisplay*>(&mFull->effectDisplay()) : nullptr;
    if (fxEngine && element == elem::kEffect && param >= param::kEffect::kEffectParam1 &&
        param <= param::kEffect::kEffectParam32) {
        // A word the unit's type does not show is refused, here as there.
        bool shownTwice = false;
        // shownTwice is an output the call asks for; its value is not used here.
        fxEngine->storeFxParamAndDirty(param, channel, value, 0, &shownTwice);
        return;
    }
    if (CElement* e = memory->GetElement(static_cast<std::uint32_t>(element)))
        e->SetIndParamAndDirty(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(param), value,
                               0, 0);
}

// The function is given microseconds and is called for each message received and each answer. It
// may block to imitate a slow cable, and an empty function turns the delay off.
void SimulatedConsole::setDinMode(std::function<void(std::int64_t)> occupy) {
    std::lock_guard<std::mutex> lock(mDinMutex);
    mOccupy = std::move(occupy);
}

// The hook runs on the console thread, after a message has been cut from the stream and before it
// is recorded or handled.
void SimulatedConsole::setBetweenMessages(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mDinMutex);
    mBetween = std::move(hook);
}

bool SimulatedConsole::delivered(int timeoutMs) const {
    return mToEditor.waitUntilDelivered(timeoutMs);
}

// Bytes are counted with or without a delay function. The function is called on a copy outside the
// lock, so a long wait does not block setDinMode().
void SimulatedConsole::occupy(int bytes) {
    mWireBytes += bytes;
    std::function<void(std::int64_t)> fn;
    {
        std::lock_guard<std::mutex> lock(mDinMutex);
        fn = mOccupy;
    }
    if (fn)
        fn(static_cast<std::int64_t>(bytes) * kDinMicrosPerByte);
}

bool SimulatedConsole::quiet() const {
    // An answer delivered between the two looks may make the editor ask again at once: quiet only
    // when nothing moved on either side while looking.
    for (;;) {
        // Both counts are taken before the two checks and compared after them; if either moved,
        // the checks may have straddled new traffic and are repeated. A zero timeout makes each
        // check look once, so the method returns false at once when work is pending.
        const int sent = mFromEditor.packets().size();
        const int delivered = mToEditor.deliveredPackets();
        if (!waitUntilIdle(0) || !mToEditor.waitUntilDelivered(0))
            return false;
        if (mFromEditor.packets().size() == sent && mToEditor.deliveredPackets() == delivered)
            return true;
    }
}

// A reply without a scripted code reports 0. The scripted code stays in force for all later
// replies of that name.
std::int32_t SimulatedConsole::replyCode(const QByteArray& reply) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReplyCodes.value(reply, 0);
}

bool SimulatedConsole::replySuppressed(const QByteArray& reply) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSuppressed.value(reply, false);
}

void SimulatedConsole::setSoftwareVersion(std::uint8_t unit, const QByteArray& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSoftwareVersions.insert(unit, text);
}

void SimulatedConsole::setReplyCode(const QByteArray& reply, std::int32_t code) {
    std::lock_guard<std::mutex> lock(mMutex);
    mReplyCodes.insert(reply, code);
}

void SimulatedConsole::suppressReply(const QByteArray& reply, bool suppress) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSuppressed.insert(reply, suppress);
}

// Overrides the full memory for this library from now on, whatever entry the editor asks about.
void SimulatedConsole::setLibExist(const QByteArray& transferName, bool used, int first, int last) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLibExist.insert(transferName, LibExist{used, first, last});
}

void SimulatedConsole::setBulkImage(std::uint8_t bulkKind, int entry, const QByteArray& image,
                                    int blockSize) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces an earlier image for the same kind and entry. The block size is raised to at least
    // 1 because handleBulkRequest divides by it.
    mBulkImages.insert((static_cast<quint32>(bulkKind) << 16) | static_cast<quint32>(entry),
                       BulkImage{image, std::max(1, blockSize)});
}

// Nothing is sent until count answers have come together, so a test must provoke that many.
// Answers collected by an earlier unfinished call are dropped.
void SimulatedConsole::reorderNextAnswers(int count) {
    std::lock_guard<std::mutex> lock(mMutex);
    mBundle = Bundle::Reverse;
    mBundleCount = count;
    mBundled.clear();
}

void SimulatedConsole::mergeNextAnswers(int count) {
    std::lock_guard<std::mutex> lock(mMutex);
    mBundle = Bundle::Merge;
    mBundleCount = count;
    mBundled.clear();
}

// Applies to the next answer that is not bundled; an empty list leaves it whole.
void SimulatedConsole::splitNextAnswer(std::vector<int> sizes) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSplit = std::move(sizes);
}

// Goes straight to the editor, even when the console is silent.
void SimulatedConsole::sendPresence() {
    QByteArray presence = QByteArray::fromHex("F07D005A277FF7");
    presence[2] = static_cast<char>(kKindChange | mDevice);
    mToEditor.inject(presence);
}

// Unlike deskChange(), this sends the value as given, without reading back what the memory made of
// it, and ignores silence and holds.
void SimulatedConsole::sendParamChange(int element, int param, int channel, std::int32_t value) {
    // The console tells what it holds: asked about the address later, it answers the same.
    setValue(element, param, channel, value);
    mToEditor.inject(paramChange(mDevice, element, param, channel, value));
}

void SimulatedConsole::sendWholeElementChange(int element, int param, const QList<std::int32_t>& values) {
    for (int channel = 0; channel < values.size(); ++channel)
        setValue(element, param, channel, values[channel]);
    // Channel 126 marks a message whose values follow for channel 0, 1 and so on. It is built as a
    // single change, and its last 6 bytes, the five of the dummy value and the end byte, are cut
    // off before the real values are added. Three values make 12 + 15 + 1 = 28 bytes.
    QByteArray message = paramChange(mDevice, element, param, 126, 0);
    message.chop(6);
    for (std::int32_t v : values)
        message += value32(v);
    message.append(static_cast<char>(kEndOfSysEx));
    mToEditor.inject(message);
}

void SimulatedConsole::sendNamed(const QByteArray& name, const QByteArray& second,
                                 const QByteArray& numbers) {
    mToEditor.inject(named(mDevice, kKindChange, name, second, numbers));
}

// Sends one round of the running streams. The state is copied under the lock and injected
// afterwards, past the holds and bundles that apply to answers.
void SimulatedConsole::streamOnce() {
    QList<int> groups;
    bool time = false;
    QByteArray code;
    {
        std::lock_guard<std::mutex> lock(mStreamMutex);
        groups = mMeterGroups;
        time = mTimeCodeRunning;
        code = mTimeCode;
    }
    for (int group : groups)
        mToEditor.inject(meterFrame(mDevice, group, mMeterLevel.load()));
    if (time)
        mToEditor.inject(timeCode(mDevice, code[0], code[1], code[2], code[3]));
}

void SimulatedConsole::setTimeCode(int hours, int minutes, int seconds, int frames) {
    std::lock_guard<std::mutex> lock(mStreamMutex);
    mTimeCode = QByteArray();
    // Leaves exactly four bytes, which the callers of timeCode() index without a check. Masking
    // keeps each a valid MIDI data byte, so 200 would become 72.
    for (int v : {hours, minutes, seconds, frames})
        mTimeCode.append(static_cast<char>(v & 0x7F));
}

QList<int> SimulatedConsole::meterGroups() const {
    std::lock_guard<std::mutex> lock(mStreamMutex);
    return mMeterGroups;
}

bool SimulatedConsole::timeCodeRunning() const {
    std::lock_guard<std::mutex> lock(mStreamMutex);
    return mTimeCodeRunning;
}

QByteArray SimulatedConsole::meterData(std::uint8_t device, int group, int point, int channel,
                                       const QByteArray& data) {
    QByteArray message = QByteArray::fromHex("F07D005A2721");
    message[2] = static_cast<char>(kKindChange | device);
    message.append(static_cast<char>(group & 0x7F));
    message.append(static_cast<char>(point & 0x7F));
    message.append(static_cast<char>(channel & 0x7F));
    message.append(data);
    message.append(static_cast<char>(kEndOfSysEx));
    return message;
}

// The group must be below kMeterGroups; handle() lets no other into the list that streamOnce()
// walks.
QByteArray SimulatedConsole::meterFrame(std::uint8_t device, int group, int level) {
    if (group == kSigmaGroup) {
        // A level above half scale sets every flag.
        const char bits = level > 63 ? 0x7F : 0;
        QByteArray rows;
        for (int row = 0; row < 5; ++row)
            rows += QByteArray(1, level > 63 ? 0x07 : 0) + QByteArray(3, bits);
        return meterData(device, group, kMeterAll, kMeterAll, rows);
    }
    return meterData(
        device, group, kMeterAll, kMeterAll,
        QByteArray(kMeterChannels[group] * kMeterPoints[group], static_cast<char>(level & 0x7F)));
}

QByteArray SimulatedConsole::timeCode(std::uint8_t device, int hours, int minutes, int seconds, int frames) {
    QByteArray message = QByteArray::fromHex("F07D005A272B");
    message[2] = static_cast<char>(kKindChange | device);
    for (int v : {hours, minutes, seconds, frames})
        message.append(static_cast<char>(v & 0x7F));
    message.append(static_cast<char>(kEndOfSysEx));
    return message;
}

// Applies a library edit made on the desk and then tells the editor. The message is sent even if
// the edit failed or the name is unknown, in which case the result stays kMemNotAvailable. second
// goes into the message only.
int SimulatedConsole::sendLibraryEdit(const QByteArray& name, const QByteArray& transferName, int entry,
                                      int second, int target) {
    int result = kMemNotAvailable;
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(transferName.constData());
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        CLibraryBase* library = (params() && row && row->libKind >= 0)
                                    ? params()->GetLibrary(static_cast<std::uint32_t>(row->libKind))
                                    : nullptr;
        const auto a = static_cast<std::uint16_t>(entry);
        const auto c = static_cast<std::uint16_t>(target);
        // Copy, clear and cut work on entry, paste and insert on target, and undo on neither.
        // Clearing in library kind 0 takes the EditClear path, the other kinds plain Clear.
        if (library) {
            if (name == "LibCpy__")
                result = library->EditCopy(a, kPlaneMaskAll, 0);
            else if (name == "LibPst__")
                result = library->EditPaste(c, kPlaneMaskAll, 0);
            else if (name == "LibClr__")
                result = row->libKind == 0 ? library->EditClear(a, true, kPlaneMaskAll, 0)
                                           : library->Clear(a, kPlaneMaskAll, 0);
            else if (name == "LibCut__")
                result = library->EditCut(a, false, kPlaneMaskAll, 0);
            else if (name == "LibIns__")
                result = library->EditInsert(c, kPlaneMaskAll, 0);
            else if (name == "LibEdtUd")
                result = library->EditUndo(kPlaneMaskAll, 0);
        }
    }
    // Sent after mMemoryMutex is released, so the editor's reaction is not held up by it.
    sendNamed(name, transferName, number14(entry) + number14(second) + number14(target));
    return result;
}

int SimulatedConsole::sendLibraryUndo(const QByteArray& name, const QByteArray& transferName) {
    int result = kMemNotAvailable;
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(transferName.constData());
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        CLibraryBase* library = (params() && row && row->libKind >= 0)
                                    ? params()->GetLibrary(static_cast<std::uint32_t>(row->libKind))
                                    : nullptr;
        if (library && name == "LibStrUd")
            result = library->StoreUndo(kPlaneMaskAll, 0);
        else if (library && name == "LibRclUd")
            result = library->RecallUndo(kPlaneMaskAll, false, 0);
    }
    // An undo names no entry, but the two zero numbers keep the message as long as a store or
    // recall.
    sendNamed(name, transferName, number14(0) + number14(0));
    return result;
}

int SimulatedConsole::sendLibraryAttribute(const QByteArray& transferName, int entry, int element, int param,
                                           int channel, std::int32_t value) {
    int result = kMemNotAvailable;
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName(transferName.constData());
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        if (params() && row && row->libKind >= 0)
            if (CLibraryBase* library = params()->GetLibrary(static_cast<std::uint32_t>(row->libKind)))
                result = library->SetIndParam(
                    static_cast<std::uint16_t>(entry), static_cast<std::uint32_t>(element),
                    static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(param), value,
                    kPlaneMaskAll, false, 0);
    }
    // The same layout handleNamed reads from the editor: entry at byte 22, element at 24,
    // parameter at 26, channel at 28 and the value at 30.
    sendNamed("LibAtrbt", transferName,
              number14(entry) + number14(element) + number14(param) + number14(channel) + value32(value));
    return result;
}

void SimulatedConsole::sendRaw(const QByteArray& bytes) {
    mToEditor.inject(bytes);
}

void SimulatedConsole::sendMerged(const QList<QByteArray>& messages) {
    mToEditor.injectMerged(messages);
}

QList<QByteArray> SimulatedConsole::received() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

// count is the total since the last clearReceived(), not the number of further messages.
bool SimulatedConsole::waitForReceived(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return mReceived.size() >= count; });
}

bool SimulatedConsole::waitUntilIdle(int timeoutMs) const {
    // Taken once at the start, so packets sent during the wait do not prolong it. Idle means those
    // packets are handled; the answers may still be on their way to the editor, which is why
    // quiet() also checks delivery.
    const int sent = mFromEditor.packets().size();
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return mAnsweredPackets >= sent; });
}

void SimulatedConsole::clearReceived() {
    std::lock_guard<std::mutex> lock(mMutex);
    mReceived.clear();
}

// Returns 0 for a missing memory or element as well, which a caller cannot tell from a stored 0.
// It locks mMemoryMutex itself, so code that holds the lock has to read the element directly.
int SimulatedConsole::value(int element, int param, int channel) const {
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    if (!params())
        return 0;
    CElement* e = params()->GetElement(static_cast<std::uint32_t>(element));
    return e ? e->GetIndParam(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(param), false)
             : 0;
}

QByteArray SimulatedConsole::paramChange(std::uint8_t device, int element, int param, int channel,
                                         std::int32_t value) {
    return ProtocolMessages::change(element, param, channel, value, device);
}

QByteArray SimulatedConsole::named(std::uint8_t device, std::uint8_t kind, const QByteArray& name,
                                   const QByteArray& second, const QByteArray& numbers) {
    return ProtocolMessages::named(name, second, numbers, device, kind);
}

QByteArray SimulatedConsole::number14(int value) {
    return ProtocolMessages::n14(value);
}

QByteArray SimulatedConsole::value32(std::int32_t value) {
    return ProtocolMessages::v32(value);
}

// Builds one bulk message from a payload already in 7-bit form. blocks must be from 1 to 128,
// because the index of the last block travels in a single data byte.
QByteArray SimulatedConsole::bulkBlock(std::uint8_t device, std::uint8_t bulkKind, int entry, int blocks,
                                       int block, const QByteArray& encodedPayload, bool corruptChecksum) {
    const int n = encodedPayload.size();
    QByteArray message;
    message.append(static_cast<char>(kSysEx));
    message.append(static_cast<char>(kManufacturer));
    message.append(static_cast<char>(kKindBulkData | device));
    message.append(static_cast<char>(kGroup));
    // Counts the payload and the six bytes before it: model, kind, two for the entry, last block
    // and block number.
    message += number14(n + 6);
    message.append(static_cast<char>(kModel));
    message.append(static_cast<char>(bulkKind));
    message += number14(entry);
    message.append(static_cast<char>(blocks - 1));
    message.append(static_cast<char>(block));
    message += encodedPayload;
    // Covers the same bytes as the length field, from the model to the end of the payload.
    std::uint8_t checksum = calcChecksum(reinterpret_cast<const std::uint8_t*>(message.constData()) + 6,
                                         static_cast<std::size_t>(n + 6));
    if (corruptChecksum)
        checksum = static_cast<std::uint8_t>((checksum + 1) & 0x7F);
    message.append(static_cast<char>(checksum));
    message.append(static_cast<char>(kEndOfSysEx));
    return message;
}

} // namespace k9::console
