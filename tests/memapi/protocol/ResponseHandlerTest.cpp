// Waiting for the console's answers: each handler ends only on its own answer, time-outs give
// 1460 on an injected clock, questions wait their turn, and a waiter lets go of the memory lock.
#include "AssociatedMemAPITest.h"
#include "CMarshallDispatcher.h"
#include "MemIds.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SyncTables.h"
#include "TResponseHandler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace prototest;
using namespace ProtocolMessages;

namespace {

// Plays both sides of a conversation with the console: the test asks, and the port's write hook
// lets other threads feed the replies. A wait can end by a matching reply, by the fake clock
// moving past its limit or by a cancellation, and the return value tells which. The clock is
// shared by the API and the port and must be set before association. Helper threads are collected
// in one list and joined before the base class is torn down.
class ResponseHandlerTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    void beforeAssociate() override {
        clock = std::make_shared<FakeProtocolClock>();
        api->setProtocolClock(clock);
        // The port gets only a plain pointer; the fixture's shared pointer keeps the clock alive.
        port.clock = clock.get();
    }
    // The threads use the API, the port and the clock, so they must have ended before the base
    // class takes its turn.
    void TearDown() override {
        std::vector<std::thread> running;
        {
            std::lock_guard<std::mutex> lock(threadsLock);
            // The list is emptied under the lock but joined outside it: a thread still running may
            // need the same lock to spawn another.
            running.swap(threads);
        }
        for (auto& t : running)
            t.join();
        AssociatedMemAPITest::TearDown();
    }
    // The background task may send parameters of its own at any time; they are not questions.
    static bool isParameterChange(const QByteArray& sent) {
        return sent.size() == 18 && static_cast<std::uint8_t>(sent[5]) == NS_SyncUtil::kFnParam;
    }
    // What the port sent, in order, without parameter changes. Tests count and compare these so
    // that background traffic cannot disturb them.
    QList<QByteArray> questions() {
        QList<QByteArray> asked;
        for (const QByteArray& m : port.sent())
            if (!isParameterChange(m))
                asked << m;
        return asked;
    }
    // Called from the test's own thread and from the write hook, which runs on whichever thread is
    // sending; hence the lock.
    void spawn(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(threadsLock);
        threads.emplace_back(std::move(work));
    }
    // Plays the console: after each write, these messages come in on another thread, in order.
    void answerWith(QList<QByteArray> answers) {
        // The hook must return so that the asker can go on to its wait. The answers are captured
        // by value because the thread outlives this call, and each further question gets the whole
        // list again.
        port.onWrite = [this, answers](const QByteArray& sent) {
            if (isParameterChange(sent))
                return;
            spawn([this, answers] {
                for (const QByteArray& m : answers) {
                    feed(m);
                    // Counted only after the reader has returned, so whoever sees the number knows
                    // that the message has been dealt with.
                    ++fed;
                }
            });
        };
    }
    // Moves the clock once the waiter waits and the given number of answers came in.
    void advanceWhenWaiting(int ms, int afterAnswers = 0) {
        // Gives up after a safety deadline so a wait that ended early fails the test, not hangs it.
        spawn([this, ms, afterAnswers] {
            QDeadlineTimer deadline(20000);
            // Both conditions matter: time moved before the wait began would not count against it,
            // and time moved before the answers came would let the time-out overtake them.
            while (!clock->waiting() || fed.load() < afterAnswers) {
                if (deadline.hasExpired())
                    return;
                QThread::msleep(1);
            }
            clock->advance(ms);
        });
    }

    std::shared_ptr<FakeProtocolClock> clock;
    std::mutex threadsLock;
    std::vector<std::thread> threads;
    std::atomic<int> fed{0};
};

TEST_F(ResponseHandlerTest, AnAnswerAfterTheTimeOutIsTooLate) {
    // Must be started before the wait, which blocks this thread. The 350 ms go past the limit of
    // 300.
    advanceWhenWaiting(350);
    TParmResponseHandler handler(api.get(), elem::kInputFader, 0, 3);
    std::uint8_t request[NS_SyncUtil::kParamRequestSize];
    NS_SyncUtil::buildParamRequest(request, 0, elem::kInputFader, 0, 3);
    EXPECT_EQ(handler.wait(request, sizeof request, 300), TResponseHandler::kTimeout);
    ASSERT_EQ(questions().size(), 1);
    // One question with unchanged bytes: a time-out does not make the handler ask again.
    EXPECT_EQ(questions()[0], QByteArray(reinterpret_cast<char*>(request), sizeof request));
    feed(change(elem::kInputFader, 0, 3, 5)); // the late answer meets nobody
    // The handler object still exists here, but the ended wait has already withdrawn it from the
    // reader.
    EXPECT_EQ(api->incomingHandler(), nullptr);
}

TEST_F(ResponseHandlerTest, OnlyTheAskedChannelEndsAParameterQuery) {
    // The first answer has the wrong channel and the second the wrong parameter; only the third
    // matches in all three parts.
    answerWith({change(elem::kInputFader, 0, 4, 5), change(elem::kInputFader, 1, 3, 5),
                change(elem::kInputFader, 0, 3, 5)});
    TParmResponseHandler handler(api.get(), elem::kInputFader, 0, 3);
    std::uint8_t request[NS_SyncUtil::kParamRequestSize];
    NS_SyncUtil::buildParamRequest(request, 0, elem::kInputFader, 0, 3);
    EXPECT_EQ(handler.wait(request, sizeof request, 300), 0);
}

TEST_F(ResponseHandlerTest, TheLastBlockWaitsForReceivedNotForPacket) {
    // The first message is of the wrong type and the second names block 3. Only the third carries
    // -7, so the return value shows which one ended the wait.
    answerWith({named("RBulkPkt", "INEQ____", n14(4) + n14(0)),
                named("RBulkRcv", "INEQ____", n14(3) + v32(0)),
                named("RBulkRcv", "INEQ____", n14(4) + v32(-7))});
    TBulkResponseHandler handler(api.get(), "INEQ____", 4, true);
    const QByteArray block = hex("F0 7D 00 5A 00 06 27 51 00 04 00 00 00 F7");
    EXPECT_EQ(handler.wait(reinterpret_cast<const std::uint8_t*>(block.constData()), block.size(), 30000),
              -7);
}

TEST_F(ResponseHandlerTest, LibExistOfAnotherLibraryFillsTheResultsButGoesOn) {
    // All three start at 0 and the answer carries 1, 3 and 9, so each result shows whether it was
    // filled.
    std::uint8_t used = 0;
    std::uint16_t first = 0, last = 0;
    answerWith({named("LibExist", "GEQ_____", hex("01") + n14(0) + n14(3) + n14(9))});
    // Time moves only after the single answer was read, so the results are in place before the
    // wait runs out.
    advanceWhenWaiting(10001, 1);
    EXPECT_EQ(NS_LibCommands::sendLibExistRequest(api.get(), 9, 0, &used, &first, &last),
              TResponseHandler::kTimeout);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 9);
    ASSERT_EQ(questions().size(), 1);
    // The question names the effect library, while the answer above names another one; that is why
    // it does not end the wait.
    EXPECT_EQ(questions()[0], hex("F0 7D 30 5A 27 00") + "LibExist" + "EFFECT__" + n14(0) + hex("F7"));
}

TEST_F(ResponseHandlerTest, BulkBlocksComeInOrderAndAWrongChecksumEndsTheWait) {
    // Block 1 before block 0 is ignored; a block 0 with a bad checksum then ends the wait with 23.
    const QByteArray payload = hex("00 01 02");
    auto block = [&](int number, bool corrupt) {
        // The length field counts the bytes from offset 6 up to the checksum: six of header and
        // three of payload, so 9. The checksum covers the same stretch.
        QByteArray m = hex("F0 7D 00 5A") + n14(payload.size() + 6) + hex("27 51") + n14(4) + hex("01");
        m.append(static_cast<char>(number));
        m += payload;
        std::uint8_t sum = NS_SyncUtil::calcChecksum(reinterpret_cast<const std::uint8_t*>(m.constData()) + 6,
                                                     static_cast<std::size_t>(payload.size() + 6));
        // Adding one makes the sum wrong, and the mask keeps it a legal data byte: 0x7F becomes 0.
        m.append(static_cast<char>(corrupt ? (sum + 1) & 0x7F : sum));
        m.append('\xF7');
        return m;
    };
    // The early block is intact, so it is passed over for its number alone; the result 23 can come
    // only from the second one.
    answerWith({block(1, false), block(0, true)});
    TBulkRcvResponseHandler handler(api.get(), 4, 0x51, 5);
    const QByteArray request = hex("F0 7D 20 5A 27 51") + n14(4) + hex("F7");
    EXPECT_EQ(handler.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000),
              23);
}

TEST_F(ResponseHandlerTest, StoreSendsItsBytesAndReturnsTheConsolesCode) {
    // The reply repeats the entry and the channel of the request; the 5 at its end is the
    // console's code, which the call hands back.
    answerWith({named("RLibStr_", "INCHNNL_", n14(12) + n14(3) + v32(5))});
    NS_LibCommands::TLibStoreRecall record;
    record.kind = 3;
    record.entry = 12;
    record.variant = 0;
    record.channel = 3;
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &record, "LibStr__"), 5);
    ASSERT_EQ(questions().size(), 1);
    // Entry 12 and channel 3 each travel as two seven-bit bytes, 00 0C and 00 03.
    EXPECT_EQ(questions()[0], hex("F0 7D 10 5A 27 00") + "LibStr__" + "INCHNNL_" + hex("00 0C 00 03 F7"));
}

TEST_F(ResponseHandlerTest, AnAnswerForAnotherEntryDoesNotEndAStore) {
    // Three near misses: another entry, one byte too many, and the reply to a clear. Each reports
    // 0, so accepting any would give 0 and not the time-out.
    answerWith({named("RLibStr_", "INCHNNL_", n14(11) + n14(3) + v32(0)),
                named("RLibStr_", "INCHNNL_", n14(12) + n14(3) + v32(0) + hex("00")),
                named("RLibClr_", "INCHNNL_", n14(12) + n14(0) + n14(0) + v32(0))});
    advanceWhenWaiting(NS_LibCommands::kReplyTimeoutMs + 1, 3);
    NS_LibCommands::TLibStoreRecall record;
    record.kind = 3;
    record.entry = 12;
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &record, "LibStr__"),
              TResponseHandler::kTimeout);
}

TEST_F(ResponseHandlerTest, CancellingASynchronisationEndsTheWait) {
    port.onWrite = [this](const QByteArray& sent) {
        // The cancellation starts only once the question has gone out, and on another thread
        // because the asker is blocked.
        if (!isParameterChange(sent))
            spawn([this] { api->MAPI_cancelRecall(); });
    };
    TParmResponseHandler handler(api.get(), elem::kInputFader, 0, 3);
    std::uint8_t request[NS_SyncUtil::kParamRequestSize];
    NS_SyncUtil::buildParamRequest(request, 0, elem::kInputFader, 0, 3);
    EXPECT_EQ(handler.wait(request, sizeof request, 10000), NS_MemAPIResult::kAborted);
}

TEST_F(ResponseHandlerTest, ASendRefusedOfflineGivesTimeOut) {
    api->MAPI_setOnline(1);
    NS_LibCommands::TLibStoreRecall record;
    record.kind = 3;
    record.entry = 12;
    // No answer and no clock movement are arranged, so the call has to return on its own when the
    // send is refused.
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &record, "LibStr__"),
              TResponseHandler::kTimeout);
    EXPECT_TRUE(questions().isEmpty());
}

// Two askers at once: the second waits for the first instead of displacing it, and both get
// their own answers.
TEST_F(ResponseHandlerTest, ASecondQuestionWaitsItsTurn) {
    port.onWrite = [this](const QByteArray& sent) {
        if (isParameterChange(sent))
            return;
        // The library name follows six header bytes and the eight-letter command, so it starts at
        // 14; the entry comes behind it at 22 and 23.
        const QByteArray library = sent.mid(14, 8);
        const int entry = (static_cast<std::uint8_t>(sent[22]) << 7) | static_cast<std::uint8_t>(sent[23]);
        spawn([this, library, entry] {
            // Real time, which gives the other asker a chance to arrive while this question is
            // still open.
            QThread::msleep(20);
            // The entry is sent back as the result code, 7 or 9, so answers that reached the wrong
            // asker would show.
            feed(named("RLibClr_", library, n14(entry) + n14(0) + n14(0) + v32(entry)));
        });
    };
    std::atomic<int> first{-1}, second{-1};
    std::thread a([&] {
        first = NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eClear, 7, 0, 0, "SCENE___");
    });
    std::thread b([&] {
        second = NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eClear, 9, 0, 0, "SCENE___");
    });
    a.join();
    b.join();
    EXPECT_EQ(first.load(), 7);
    EXPECT_EQ(second.load(), 9);
    EXPECT_EQ(questions().size(), 2);
}

// The asker holds the memory lock twice, as a nested caller would; the answer, which is
// delivered under that lock, still arrives, and the asker has both holds back afterwards.
TEST_F(ResponseHandlerTest, AWaiterReleasesTheMemoryLockFullyAndGetsItBack) {
    answerWith({named("RLibAtrb", "SCENE___", v32(0))});
    // Two holds on the same thread: releasing just one would still keep the reader out, and the
    // answer could never be delivered.
    api->MAPI_lock(true);
    api->MAPI_lock(true);
    NS_LibCommands::TLibAttribute record;
    record.kind = 0;
    record.entry = 3;
    record.value = 1;
    record.element = elem::kBackupLibraryAttribute;
    EXPECT_EQ(NS_LibCommands::sendLibAttributeCommand(api.get(), &record), 0);
    std::atomic<bool> lockedElsewhere{false};
    // The try must come from another thread, since this one can take the lock again while holding
    // it. A return of 0 means it was taken, so it is given back at once.
    std::thread other([&] {
        if (api->MAPI_tryLock() == 0) {
            lockedElsewhere = true;
            api->MAPI_lock(false);
        }
    });
    other.join();
    EXPECT_FALSE(lockedElsewhere.load());
    // The call returns how many holds it released: 2 shows that both came back after the wait, and
    // the lock is free for the teardown.
    EXPECT_EQ(api->releaseLockFully(), 2);
}

TEST_F(ResponseHandlerTest, AttributeCommandCarriesTheSignInItsFirstValueByte) {
    NS_LibCommands::TLibAttribute record;
    record.kind = 0;
    record.entry = 1;
    record.value = -2;
    record.element = elem::kSceneComment;
    record.param = 2;
    // No answer is prepared, yet the result is 0: for this record the command is sent without
    // waiting for a reply.
    EXPECT_EQ(NS_LibCommands::sendLibAttributeCommand(api.get(), &record), 0);
    ASSERT_EQ(questions().size(), 1);
    // -2 is spread over five groups of seven bits, highest first: four times 7F and then 7E, so
    // the sign already stands in the first byte.
    EXPECT_EQ(questions()[0], hex("F0 7D 10 5A 27 00") + "LibAtrbt" + "SCENE___" + n14(1) +
                                  n14(elem::kSceneComment) + n14(2) + n14(0) + hex("7F 7F 7F 7F 7E F7"));
}

} // namespace
