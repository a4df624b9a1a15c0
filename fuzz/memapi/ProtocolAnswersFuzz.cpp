// Answers to the questions of the memory interface: any bytes from the port, with any kind of
// answer awaited, must be taken or dropped whole without reading outside the message or touching
// anything on the way. The answer comes in while the asker waits for it, with the asker's lock let
// go as its wait lets go of it for the port's thread in the program; the run's protocol clock hands
// it over on the asking thread, so that an input costs no hand-over between threads and no waiting
// for a turn on a busy machine.
// The first input byte picks the awaited answer (and whether the user is online and window
// control is allowed); the rest is the message as the port object hands it over.

#include "IBlockCodec.h"
#include "IPrefsQuery.h"
#include "KCodec.h"
#include "MemIds.h"
#include "ProtocolClock.h"
#include "QuietMemory.h"
#include "TMIDIProxyInOut.h"
#include "TResponseHandler.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class NullPort : public TMIDIProxyInOut {
public:
    bool write(int, const unsigned char*) override { return true; }
};

class FuzzPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override {
        if (number == 10)
            return windowControl;
        if (number == 26)
            return true;
        return QVariant();
    }
    void setProperty(int, const QVariant&) override {}
    bool windowControl = false;
};

// The component layer's codec, as the synchronisation hands it to a bulk reception.
class FuzzCodec final : public IBlockCodec {
public:
    FuzzCodec() : mCodec(Default_Codec_Factory(nullptr)) {}
    unsigned maxPackedLength(unsigned length) override {
        unsigned maxOut = 0;
        mCodec->cd_maxOutLen(length, maxOut);
        return maxOut;
    }
    std::int32_t pack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                      unsigned& packedLength) override {
        return mCodec->cd_pack(source, sourceLength, destination, packedLength);
    }
    std::int32_t unpack(const std::uint8_t* source, unsigned sourceLength, std::uint8_t* destination,
                        unsigned& length) override {
        return mCodec->cd_unpack(source, sourceLength, destination, length);
    }

private:
    KICodec* mCodec;
};

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        api = quietMemory();
        api->MAPI_associate(&port, &prefs, 0, nullptr);
        api->MAPI_setOnline(3);
    }
    QCoreApplication* app;
    ToralIMemAPI* api;
    NullPort port;
    FuzzPrefs prefs;
};

std::unique_ptr<TResponseHandler> makeHandler(ToralIMemAPI* api, std::uint8_t selector) {
    switch (selector % 8) {
    case 1:
        return std::make_unique<TParmResponseHandler>(api, 1, 0, 0);
    case 2:
        return std::make_unique<TBulkResponseHandler>(api, "INEQ____", 1, (selector & 0x10) != 0);
    case 3: {
        // Bit 4 turns fast sync on, so flagged blocks reach the codec's unpacking.
        static FuzzCodec codec;
        const bool fastSync = (selector & 0x10) != 0;
        api->MAPI_setIndParam(elem::kCodec, param::kCodec::kCodecActive, 0, fastSync ? 1 : 0,
                              ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction);
        return std::make_unique<TBulkRcvResponseHandler>(api, 1, 0x51, 5, &codec);
    }
    case 4: {
        static std::uint8_t used;
        static std::uint16_t first, last;
        return std::make_unique<TLibExistsResponseHandler>(api, "EFFECT__", &used, &first, &last);
    }
    case 5:
        return std::make_unique<TLibEditResponseHandler>(api, "SCENE___", 1, "RLibClr_");
    case 6:
        return std::make_unique<TLibAttrResponseHandler>(api, "SCENE___", 1, "RLibAtrb", 326, 0, 0);
    case 7:
        return std::make_unique<TLibStoreRecallResponseHandler>(api, "INCHNNL_", 1, "RLibStr_");
    default:
        return nullptr;
    }
}

// The protocol clock of the run: a wait for an answer takes in the message held for it, as the
// port's thread would while the asker waits, then ends the wait as the reader does when its message
// did not end it. The send throttle's pauses move this clock on without sleeping: nothing listens to
// what a run sends, and going online (each input picks its state) sends a burst of queries.
class AnswerOnWaitClock final : public ProtocolClock {
public:
    explicit AnswerOnWaitClock(ToralIMemAPI* api) : mApi(api), mSystem(ProtocolClock::system()) {}
    void hold(const std::uint8_t* data, int size, bool afterF0) {
        mData = data;
        mSize = size;
        mAfterF0 = afterF0;
        mHeld = true;
    }
    // Whether the message is still held (no wait took it in).
    bool held() const { return mHeld; }

    std::int64_t nowMs() override { return mSystem->nowMs() + mSleptMs; }
    void sleepMs(int milliseconds) override { mSleptMs += milliseconds; }
    bool wait(QWaitCondition&, QMutex& mutex, int, const std::function<bool()>& done) override {
        if (mHeld) {
            mHeld = false;
            TResponseHandler* waiting = mApi->incomingHandler();
            // The asker's lock is let go as a condition wait lets go of it.
            mutex.unlock();
            mApi->MAPI_readMIDI(mData, mSize, mAfterF0, false);
            mApi->MAPI_lock(true);
            if (waiting != nullptr && mApi->incomingHandler() == waiting)
                waiting->msgReceived(0);
            mApi->MAPI_lock(false);
            mutex.lock();
        }
        return done();
    }

private:
    ToralIMemAPI* mApi;
    std::shared_ptr<ProtocolClock> mSystem;
    const std::uint8_t* mData = nullptr;
    int mSize = 0;
    bool mAfterF0 = false;
    bool mHeld = false;
    std::int64_t mSleptMs = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = new Fixture;
    static AnswerOnWaitClock* clock = [] {
        auto shared = std::make_shared<AnswerOnWaitClock>(fixture->api);
        fixture->api->setProtocolClock(shared);
        return shared.get();
    }();
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    fixture->prefs.windowControl = (selector & 0x20) != 0;
    fixture->api->MAPI_setOnline((selector & 0x40) ? 2 : 3);
    ToralIMemAPI* api = fixture->api;
    // Both forms: with the leading F0 and without it.
    const bool afterF0 = (selector & 0x80) != 0;
    const std::unique_ptr<TResponseHandler> handler = makeHandler(api, selector);
    if (!handler)
        api->MAPI_readMIDI(data + 1, static_cast<int>(size - 1), afterF0, false);
    else {
        clock->hold(data + 1, static_cast<int>(size - 1), afterF0);
        handler->wait(nullptr, 0, 60000);
        if (clock->held())
            std::abort(); // the wait did not take its answer in
    }
    QCoreApplication::sendPostedEvents();
    return 0;
}
