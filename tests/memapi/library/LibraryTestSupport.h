// A memory interface online to a port that plays the console's part for library commands: it
// acknowledges stores, clears and protection on another thread, as the console's answers arrive
// on the event thread, and records what was sent.
#pragma once

#include "AssociatedMemAPITest.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "ProtocolTestSupport.h"

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace libtest {

using namespace prototest;

// Tells whether each wait for the console ended with its answer.
class AnswerClock : public FakeProtocolClock {
public:
    bool wait(QWaitCondition& condition, QMutex& mutex, int timeoutMs,
              const std::function<bool()>& done) override {
        // The base clock does the waiting. Its result only chooses the counter and is passed on
        // unchanged, so the code under test sees the outcome it would get from the plain clock.
        const bool answered = FakeProtocolClock::wait(condition, mutex, timeoutMs, done);
        (answered ? answeredWaits : unansweredWaits)++;
        return answered;
    }
    // Atomic, so a test can read the counts while another thread is in a wait.
    std::atomic<int> answeredWaits{0};
    std::atomic<int> unansweredWaits{0};
};

class LibraryTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    // SetUp calls this before MAPI_associate, so the clock and the answering callback are in place
    // before the interface can write to the port.
    void beforeAssociate() override {
        clock = std::make_shared<AnswerClock>();
        api->setProtocolClock(clock);
        port.clock = clock.get();
        port.onWrite = [this](const QByteArray& sent) { answer(sent); };
    }
    void TearDown() override {
        // The answering threads call into api through feed, so they must end before the base
        // TearDown destroys it.
        joinAll();
        // With the callback gone, a write during the teardown starts no further thread that nobody
        // would join.
        port.onWrite = nullptr;
        AssociatedMemAPITest::TearDown();
    }
    void joinAll() {
        std::vector<std::thread> running;
        {
            // The lock covers the swap alone. Feeding a reply can make the interface write again,
            // which enters answer() and needs this lock, so joining while holding it could
            // deadlock.
            std::lock_guard<std::mutex> lock(threadsLock);
            running.swap(threads);
        }
        for (auto& t : running)
            t.join();
    }
    static bool isParameterChange(const QByteArray& m) {
        return m.size() == NS_SyncUtil::kParamChangeSize &&
               static_cast<std::uint8_t>(m[5]) == NS_SyncUtil::kFnParam;
    }
    static int number14(const QByteArray& m, int at) {
        // Two seven-bit halves, the high one first: the bytes 01 02 give 130.
        return (static_cast<std::uint8_t>(m[at]) << 7) | static_cast<std::uint8_t>(m[at + 1]);
    }
    static int changeElement(const QByteArray& m) { return number14(m, 6); }
    // The named functions sent, by their name (and the library or operation name after it).
    QList<QByteArray> namedSent() {
        QList<QByteArray> out;
        for (const QByteArray& m : port.sent())
            if (!isParameterChange(m) && m.size() > 22)
                out << m.mid(6, 8) + ":" + m.mid(14, 8);
        return out;
    }
    void answer(const QByteArray& sent) {
        using namespace ProtocolMessages;
        // The entry number takes bytes 22 and 23, so a message shorter than 24 bytes is left
        // alone.
        if (isParameterChange(sent) || sent.size() < 24)
            return;
        const QByteArray name = sent.mid(6, 8);
        const QByteArray library = sent.mid(14, 8);
        const int entry = number14(sent, 22);
        QByteArray reply;
        if (name == "LibStr__")
            reply = named("RLibStr_", library, n14(entry) + n14(number14(sent, 24)) + v32(0));
        else if (name == "LibClr__")
            reply = named("RLibClr_", library, n14(entry) + n14(0) + n14(0) + v32(0));
        else if (name == "LibAtrbt" && number14(sent, 24) == elem::kBackupLibraryAttribute &&
                 number14(sent, 26) == 0)
            reply = named("RLibAtrb", library, v32(0));
        // Anything but a store, a clear or parameter 0 of kBackupLibraryAttribute gets no answer
        // here.
        if (reply.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(threadsLock);
        // The thread holds its own copy of the reply, since it outlives this call.
        threads.emplace_back([this, reply] { feed(reply); });
    }
    CMixerMemory* memory() { return api->memory(); }
    CLibraryBase* library(int kind) { return memory()->GetLibrary(static_cast<std::uint32_t>(kind)); }
    QObject* entryObject(int kind, int entry, bool fileSide = false) {
        QObject* object = nullptr;
        // A failure is reported but does not stop the helper, and the pointer stays null unless
        // the call set it.
        EXPECT_EQ(api->MAPI_getLibInfo(kind, static_cast<short>(entry), &object, nullptr, fileSide, 0), 0);
        return object;
    }
    void select(int param, int value) {
        api->MAPI_setIndParam(elem::kBackupKeySelect, static_cast<short>(param), 0, value, 2031,
                              IMemAPI::eNoPostAction);
    }

    std::shared_ptr<AnswerClock> clock;
    std::mutex threadsLock;
    std::vector<std::thread> threads;
};

} // namespace libtest
