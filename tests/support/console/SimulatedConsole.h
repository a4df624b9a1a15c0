// A console that answers the editor over the virtual MIDI backend the way the real one does. It
// keeps its own console memory, reads what the editor sends on a destination of the virtual
// system and answers through a source of it; it can be scripted to stay silent, answer late, drop,
// split, merge or corrupt its answers and to send anything at all.
#pragma once

#include "SendThrottle.h"
#include "VirtualMidiSystem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CMixerMemory;
class MemoryBuffers;
class ToralIMemAPI;
struct KICodec;
struct TCAT_ID_Plus_LibKind;

namespace k9::console {

class SimulatedConsole {
public:
    // toEditor: the source the editor's input port reads; fromEditor: the destination its output
    // port writes.
    SimulatedConsole(k9::platform::VirtualMidiSource& toEditor,
                     k9::platform::VirtualMidiDestination& fromEditor, std::uint8_t device = 0);
    ~SimulatedConsole();
    SimulatedConsole(const SimulatedConsole&) = delete;
    SimulatedConsole& operator=(const SimulatedConsole&) = delete;

    // ---- Script ----
    // Answers nothing at all (presence is sent only when asked).
    void setSilent(bool silent) { mSilent.store(silent); }
    bool silent() const { return mSilent.load(); }
    // The memory version it answers; a negative value answers nothing.
    void setMemoryVersion(int version) { mMemoryVersion.store(version); }
    void setSoftwareVersion(std::uint8_t unit, const QByteArray& eightCharacters);
    // The value the acknowledgement of a named command carries ("RLibStr_", "RLibClr_",
    // "RLibAtrb", "RBulkRcv"); 0 by default. A negative reply code -1 suppresses the reply.
    void setReplyCode(const QByteArray& reply, std::int32_t code);
    void suppressReply(const QByteArray& reply, bool suppress);
    // What "LibExist" answers for a library.
    void setLibExist(const QByteArray& transferName, bool used, int first, int last);
    // An entry image it sends for a bulk request, cut into blocks of at most blockSize bytes.
    void setBulkImage(std::uint8_t bulkKind, int entry, const QByteArray& image, int blockSize = 512);
    // The next bulk block it sends has a wrong checksum.
    void corruptNextBlockChecksum() { mCorruptChecksum.store(true); }
    // The next count answers are held and then sent in reverse order, or all in one packet.
    void reorderNextAnswers(int count);
    void mergeNextAnswers(int count);
    // The next answer is cut into packets of these sizes.
    void splitNextAnswer(std::vector<int> sizes);
    // Answers wait in the queue until releaseAnswers (a late answer).
    void holdAnswers() { mToEditor.hold(); }
    void releaseAnswers() { mToEditor.release(); }
    // The next count answers are lost.
    void dropNextAnswers(int count) { mToEditor.dropNext(count); }
    // The next count answers to the editor's parameter requests are lost (what it sends on its own
    // still arrives).
    void loseNextParamAnswers(int count) { mLoseAnswers.store(count); }
    // The next count parameter requests of the editor are lost on the way to the console.
    void loseNextParamRequests(int count) { mLoseRequests.store(count); }

    // ---- Full memory ----
    // From now on bulk requests, received entry images, "LibExist" and "LibClr__" work on a memory
    // of library entries and current data of its own (scripted images and usage still come first).
    // Call on the GUI thread; the memory is made there. With oneMemory the parameters live in that
    // memory too (the codec words carried over), so that a whole synchronisation moves what
    // parameter changes and desk changes wrote; without it they stay in a memory of their own.
    ToralIMemAPI& enableFullMemory(bool oneMemory = false);
    ToralIMemAPI* fullMemory() const { return mFull.get(); }
    // Writes a parameter of its memory (the busy words, the codec words, anything).
    void setValue(int element, int param, int channel, std::int32_t value);
    // An engineer's change at the desk: stored with the console's own rules and sent to the editor,
    // unless the console is silent (the link is down: the message is lost, the change stays).
    void deskChange(int element, int param, int channel, std::int32_t value);
    // The same, and with sendMoved what the console's rules moved beside the address follows it as
    // changes of their own, as a console that tells every word it moved does.
    void deskChange(int element, int param, int channel, std::int32_t value, bool sendMoved);
    // The next message the console sends on its own or as an answer waits, alone, until
    // releaseHeld (one message in flight while others pass); heldCount says whether it waits.
    void holdNextMessage();
    // What follows a held message leaves behind it, as on the cable. Off, an answer may overtake a
    // held message, as a console that answers late does.
    void keepCableOrder(bool keep);
    // The same for the next answer to a question only (its own changes pass).
    void holdNextAnswer() { holdNextAnswers(1); }
    // The same for the next count answers, held together.
    void holdNextAnswers(int count);
    // What is held goes, and the answer to the question it raises is held in its place.
    void releaseHeldAndHoldNextAnswer();
    // While held, what the editor sends waits unread on the link (a burst then arrives at once).
    void holdReading(bool hold) { mReadingHeld.store(hold); }
    void releaseHeld();
    int heldCount() const;
    // The next bulk block it sends with fast sync on carries a flagged payload that does not unpack,
    // or one that decodes to more than a block buffer holds.
    void corruptNextPackedBlock() { mCorruptPacked.store(true); }
    void oversizeNextBlock() { mOversizeBlock.store(true); }
    // Link time: each message occupies the wire for its length / 3,125 s, told to occupy in
    // microseconds before it counts as arrived. Null switches it off.
    void setDinMode(std::function<void(std::int64_t micros)> occupy);
    // Called on the console's thread as each message from the editor has crossed the wire, before
    // it is answered: what the console sends then on its own (a presence on its beat) goes out
    // among its answers, as a busy console's does. Null switches it off.
    void setBetweenMessages(std::function<void()> hook);
    // Everything the console sent has been taken by the editor's reader.
    bool delivered(int timeoutMs) const;
    // Bytes that crossed the link in both directions since the start or the last reset.
    std::int64_t wireBytes() const { return mWireBytes.load(); }
    void resetWireBytes() { mWireBytes.store(0); }
    // Nothing it has received waits for an answer and every answer reached the editor: the link is
    // quiet, and a question still open gets no answer.
    bool quiet() const;
    static constexpr std::int64_t kDinMicrosPerByte = SendThrottle::kWireMicrosPerByte;

    // ---- Sending on its own ----
    void sendPresence();
    // A change it sends on its own, stored in its memory first.
    void sendParamChange(int element, int param, int channel, std::int32_t value);
    void sendWholeElementChange(int element, int param, const QList<std::int32_t>& values);
    void sendNamed(const QByteArray& name, const QByteArray& second, const QByteArray& numbers);
    void sendRaw(const QByteArray& bytes);
    // Library operations done on the console: carried out on its own memory as its engine does
    // them, then told to the editor by their named function, and the engine's result returned.
    // Edits ("LibCpy__", "LibPst__", "LibClr__", "LibCut__", "LibIns__", "LibMov__", "LibEdtUd")
    // carry three numbers: the entry, a second and the target of a paste or insert.
    int sendLibraryEdit(const QByteArray& name, const QByteArray& transferName, int entry, int second,
                        int target);
    // A recall at the desk ("LibRcl__"): the entry recalled into the console's memory from source
    // (the scene: 0), then told to the editor unless the console is silent; the engine's result.
    int sendLibraryRecall(const QByteArray& transferName, int entry, int source);
    // A store at the desk ("LibStr__"): the current data of source (the scene: 0) stored into the
    // entry of the console's memory, then told to the editor unless the console is silent; the
    // engine's result. With one memory, the editor's store is stored there the same way.
    int sendLibraryStore(const QByteArray& transferName, int entry, int source);
    // "LibStrUd" or "LibRclUd".
    int sendLibraryUndo(const QByteArray& name, const QByteArray& transferName);
    int sendLibraryAttribute(const QByteArray& transferName, int entry, int element, int param, int channel,
                             std::int32_t value);
    void sendMerged(const QList<QByteArray>& messages);
    // One frame of every meter group asked for (all points and channels at the meter level) and,
    // while it is asked for, the time code; the console streams these while they are asked for.
    void streamOnce();
    void setMeterLevel(int level) { mMeterLevel.store(level & 0x7F); }
    void setTimeCode(int hours, int minutes, int seconds, int frames);
    // The meter groups asked for since the last stop, ascending, and whether time code runs.
    QList<int> meterGroups() const;
    bool timeCodeRunning() const;

    // ---- What it saw and keeps ----
    QList<QByteArray> received() const;
    // The default time-out of the waits below only turns a hang into a failure: they end as soon
    // as the console has done it, and a busy machine never comes near it.
    static constexpr int kHangGuardMs = 240000;
    bool waitForReceived(int count, int timeoutMs = kHangGuardMs) const;
    // Everything the editor has sent so far has been read and answered (the answers are queued,
    // held or on their way); the console works on a thread of its own and may lag behind.
    bool waitUntilIdle(int timeoutMs = kHangGuardMs) const;
    void clearReceived();
    int value(int element, int param, int channel) const;
    CMixerMemory* memory() const { return params(); }
    std::uint8_t device() const { return mDevice; }

    // The console's messages, byte for byte as it sends them.
    static QByteArray paramChange(std::uint8_t device, int element, int param, int channel,
                                  std::int32_t value);
    static QByteArray named(std::uint8_t device, std::uint8_t kind, const QByteArray& name,
                            const QByteArray& second, const QByteArray& numbers);
    static QByteArray number14(int value);
    // Meter data of one group from point and channel on (0x7F: all), data bytes as given.
    static QByteArray meterData(std::uint8_t device, int group, int point, int channel,
                                const QByteArray& data);
    // A frame of a whole group with every value at level.
    static QByteArray meterFrame(std::uint8_t device, int group, int level);
    static QByteArray timeCode(std::uint8_t device, int hours, int minutes, int seconds, int frames);
    static QByteArray value32(std::int32_t value);
    static QByteArray bulkBlock(std::uint8_t device, std::uint8_t bulkKind, int entry, int blocks, int block,
                                const QByteArray& encodedPayload, bool corruptChecksum = false);

private:
    void releaseHeld(bool holdNextAnswer);
    void run();
    void handle(const QByteArray& message);
    void handleNamed(const QByteArray& message);
    void handleBulkRequest(const QByteArray& message);
    // Recalls a library entry into its memory as its engine does; the engine's result.
    int recall(const QByteArray& transferName, int entry, int source);
    // Stores the current data into a library entry of its memory as its engine does (one memory only).
    int storeEntry(const QByteArray& transferName, int entry, int source);
    void handleBulkBlock(const QByteArray& message);
    // The library kind and entry a bulk entry of a bulk kind stands for.
    const TCAT_ID_Plus_LibKind* locate(std::uint8_t bulkKind, int bulk, int* libKind, int* entry) const;
    bool fullBulkRequest(std::uint8_t bulkKind, int bulk);
    bool fullLibExist(const QByteArray& library, int start);
    bool fastSync() const;
    QByteArray blockPayload(const QByteArray& share);
    void occupy(int bytes);
    void answer(const QByteArray& bytes);
    // Sends, or keeps back when the next message is to be held; true when kept.
    bool holdIfAsked(const QByteArray& bytes);
    // The parameter memory: the full memory's with oneMemory, else its own. Under mMemoryMutex.
    CMixerMemory* params() const;
    // Stores one word as the console's engines do (an effect word through its effect engine, with
    // one memory). Under mMemoryMutex.
    void store(int element, int param, int channel, std::int32_t value);
    std::int32_t replyCode(const QByteArray& reply) const;
    bool replySuppressed(const QByteArray& reply) const;

    k9::platform::VirtualMidiSource& mToEditor;
    k9::platform::VirtualMidiDestination& mFromEditor;
    const std::uint8_t mDevice;
    std::unique_ptr<MemoryBuffers> mBuffers;
    std::unique_ptr<CMixerMemory> mMemory;
    // Held while the console's memory is written: by its thread and by the library operations.
    mutable std::mutex mMemoryMutex;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    QList<QByteArray> mReceived;
    QByteArray mPending;
    QMap<std::uint8_t, QByteArray> mSoftwareVersions;
    QHash<QByteArray, std::int32_t> mReplyCodes;
    QHash<QByteArray, bool> mSuppressed;
    struct LibExist {
        bool used;
        int first;
        int last;
    };
    QHash<QByteArray, LibExist> mLibExist;
    struct BulkImage {
        QByteArray image;
        int blockSize;
    };
    QHash<quint32, BulkImage> mBulkImages;
    std::vector<int> mSplit;
    enum class Bundle { None, Reverse, Merge };
    Bundle mBundle = Bundle::None;
    int mBundleCount = 0;
    QList<QByteArray> mBundled;

    mutable std::mutex mStreamMutex;
    std::recursive_mutex mBurstMutex; // a burst of the desk's leaves whole, answers queue behind it
    int mBurstDepth = 0;              // under mBurstMutex
    // Holds mBurstMutex; what the outermost burst sends reaches the editor's port together.
    class Burst {
    public:
        explicit Burst(SimulatedConsole& console) : mConsole(console) {
            mConsole.mBurstMutex.lock();
            if (mConsole.mBurstDepth++ == 0)
                mConsole.mToEditor.beginBurst();
        }
        ~Burst() {
            if (--mConsole.mBurstDepth == 0)
                mConsole.mToEditor.endBurst();
            mConsole.mBurstMutex.unlock();
        }
        Burst(const Burst&) = delete;
        Burst& operator=(const Burst&) = delete;

    private:
        SimulatedConsole& mConsole;
    };
    QList<int> mMeterGroups;
    bool mTimeCodeRunning = false;
    QByteArray mTimeCode = QByteArray(4, '\0');
    std::atomic<int> mMeterLevel{0};

    std::unique_ptr<ToralIMemAPI> mFull;
    bool mOneMemory = false;
    bool mHoldNext = false;  // guarded by mMutex
    int mHoldAnswers = 0;    // guarded by mMutex
    bool mKeepOrder = false; // guarded by mMutex
    QList<QByteArray> mHeld; // guarded by mMutex
    KICodec* mCodec = nullptr;
    std::mutex mDinMutex;
    std::function<void(std::int64_t)> mOccupy;
    std::function<void()> mBetween;
    std::atomic<std::int64_t> mWireBytes{0};
    std::atomic<bool> mCorruptPacked{false};
    std::atomic<bool> mOversizeBlock{false};
    // Entry images being received: bulk kind and entry to the bytes so far.
    QHash<quint32, QByteArray> mIncoming;
    std::atomic<bool> mSilent{false};
    std::atomic<int> mLoseAnswers{0};
    std::atomic<int> mLoseRequests{0};
    std::atomic<bool> mReadingHeld{false};
    std::atomic<int> mMemoryVersion{1};
    std::atomic<bool> mCorruptChecksum{false};
    std::atomic<bool> mStop{false};
    int mHandledPackets = 0;
    int mAnsweredPackets = 0; // guarded by mMutex
    std::thread mThread;
};

} // namespace k9::console
