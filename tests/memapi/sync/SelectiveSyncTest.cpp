// Entries marked for a selective synchronisation and their batches, the requests of going online
// and a pair made in the editor, against the simulated console.
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "SyncTestSupport.h"
#include "TRecallController.h"
#include "TTotalRecallTask.h"

#include <QTimer>

using namespace synctest;
using namespace NS_SyncUtil;

namespace {

// Fixture for marks pushed one entry at a time. The tests call startSelectiveBulkReception()
// themselves where the running program would leave that to the timer, so no test waits for the
// delay in real time.
class SelectiveSyncTest : public SyncTest {
protected:
    // A batch the controller hands to services.execute runs as a real synchronisation through api,
    // with features 0 and no dialog. It has finished when execute returns, so the memories can be
    // compared straight after the batch was started.
    void SetUp() override {
        SyncTest::SetUp();
        services.execute = [this](QMap<int, QBitArray>* selection, bool upload) {
            results << api->MAPI_totalRecallEx(selection, upload, 0, &handler, nullptr, nullptr);
        };
    }
    TRecallController& controller() { return api->recallController(); }
    QTimer* timer() { return controller().selectiveTimer(); }
    // Runs the marshalled calls, as the GUI thread does.
    void deliver() { QCoreApplication::sendPostedEvents(); }
    // Return codes of the batches, in the order they ran.
    QList<std::int32_t> results;
};

// Two marks in one library must share one array. It ends at 956 bits, 256 beyond index 700, and
// the count of 2 shows that growing it kept bit 3 and set nothing else.
TEST_F(SelectiveSyncTest, MarksGrowTheBitArrayAndRestartTheTimer) {
    api->pushSelectiveRecall(4, 3, false);
    api->pushSelectiveRecall(4, 700, false);
    EXPECT_FALSE(timer()->isActive()); // reached only through the GUI thread
    deliver();
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(timer()->isSingleShot());
    EXPECT_EQ(timer()->interval(), TRecallController::kSelectiveDelayMs);
    const auto marks = controller().selectiveBulkRequests(false, false);
    // Ends the test before the pointer is used, as a null result would crash the lines below.
    ASSERT_TRUE(marks);
    ASSERT_TRUE(marks->contains(4));
    EXPECT_EQ(marks->value(4).size(), 956);
    EXPECT_EQ(marks->value(4).count(true), 2);
    EXPECT_TRUE(marks->value(4).testBit(3) && marks->value(4).testBit(700));
}

// An entry of -1 sets no bit and starts no timer, yet the upload direction counts as pending while
// its map of marks is empty. Code that sees a pending direction must therefore cope with an empty
// selection.
TEST_F(SelectiveSyncTest, ANegativeEntryStartsNoTimer) {
    api->pushSelectiveRecall(4, -1, true);
    deliver();
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(controller().selectivePending(true));
    EXPECT_TRUE(controller().selectiveBulkRequests(false, true)->isEmpty());
}

// The upload is marked before the download, so the order seen below comes from the controller and
// not from the order of the marks.
TEST_F(SelectiveSyncTest, DownloadsRunFirstAndUploadsInTheNextBatch) {
    const int first = firstWritable(*api, 0);
    // Entry first + 1 is stored on the console and first + 2 in the editor. Each has to cross in
    // its own direction, so a batch run the wrong way round would fail the image comparisons.
    ASSERT_TRUE(storeEntry(consoleMemory(), 0, first + 1));
    ASSERT_TRUE(storeEntry(*api, 0, first + 2));
    api->pushSelectiveRecall(0, first + 2, true);
    api->pushSelectiveRecall(0, first + 1, false);
    deliver();

    controller().startSelectiveBulkReception();
    ASSERT_EQ(services.batches.size(), 1);
    // The first member of a batch is its direction, false for a download; the second is the
    // selection by library.
    EXPECT_FALSE(services.batches[0].first);
    EXPECT_TRUE(services.batches[0].second.value(0).testBit(first + 1));
    EXPECT_EQ(services.opened.value(0).first, QUuid(QString::fromLatin1(TRecallController::kMasterAddOn)));
    EXPECT_EQ(services.opened.value(0).second, TRecallController::kResyncEditor);
    EXPECT_TRUE(timer()->isActive()); // the uploads follow 1,500 ms later
    EXPECT_EQ(entryImage(*api, 0, first + 1), entryImage(consoleMemory(), 0, first + 1));

    controller().startSelectiveBulkReception();
    ASSERT_EQ(services.batches.size(), 2);
    EXPECT_TRUE(services.batches[1].first);
    EXPECT_EQ(entryImage(consoleMemory(), 0, first + 2), entryImage(*api, 0, first + 2));
    EXPECT_EQ(results, (QList<std::int32_t>{0, 0}));
    // Both directions are used up. A mark left behind would make the next batch move its entry
    // again.
    EXPECT_FALSE(controller().selectivePending(false) || controller().selectivePending(true));
}

TEST_F(SelectiveSyncTest, ARunningSynchronisationPostponesTheBatchAndKeepsItsMarks) {
    api->pushSelectiveRecall(0, 5, false);
    deliver();
    // Stopped by hand, so that an active timer later on can only come from the postponed batch
    // starting it again.
    timer()->stop();
    bool tried = false;
    bool activeAfter = false;
    // The progress callback is the way to act in the middle of a run. It can be called many times,
    // and the tried flag lets the batch be attempted once.
    handler.onProgress = [&](int, int) {
        if (tried)
            return;
        tried = true;
        controller().startSelectiveBulkReception();
        activeAfter = timer()->isActive();
    };
    // This run goes straight to the api and not through services.execute, so batches stays empty
    // unless the postponed batch wrongly ran.
    EXPECT_EQ(api->MAPI_totalRecall(nullptr, false, TTotalRecallTask::kCurrentOnly, &handler, nullptr), 0);
    EXPECT_TRUE(tried);
    EXPECT_TRUE(activeAfter);
    EXPECT_TRUE(services.batches.isEmpty());
    EXPECT_TRUE(controller().selectivePending(false));
}

// Offline differs from busy: the marks are thrown away here, whereas a running synchronisation
// keeps them for a later try.
TEST_F(SelectiveSyncTest, OfflineTheBatchIsDropped) {
    api->pushSelectiveRecall(0, 5, false);
    deliver();
    // The mark is made while still online, so it is the start of the batch that drops it and not
    // the push.
    api->MAPI_setOnline(1);
    controller().startSelectiveBulkReception();
    EXPECT_TRUE(services.opened.isEmpty());
    EXPECT_FALSE(controller().selectivePending(false));
}

TEST_F(SelectiveSyncTest, GoingOnlineAsksForVersionsAndTheInitialListWithoutWaiting) {
    // Going offline first makes the later setOnline(3) a real change of state. The console is idle
    // and its list cleared before that, so what it receives afterwards belongs to going online.
    api->MAPI_setOnline(1);
    api->runInitialSync = true;
    console().waitUntilIdle();
    console().clearReceived();
    link->console->setSilent(true); // nothing answers: nothing is awaited either

    api->MAPI_setOnline(3);

    // A row stands for parameters times channels, where kAll means as many as the element has.
    // With kAll for both, 3 parameters and 2 channels count 6 requests; a fixed parameter with the
    // same channels counts 2. A negative element ends the table.
    int expected = 0;
    for (const auto* row = SyncLibMappings::s_initial_sync; row->element >= 0; ++row)
        expected +=
            (row->param == SyncLibMappings::kAll ? api->MAPI_getNumParams(row->element, nullptr) : 1) *
            (row->channel == SyncLibMappings::kAll ? api->MAPI_getNumChannels(row->element, nullptr) : 1);
    // Waiting for the expected number alone would miss surplus messages. The wait until idle lets
    // those arrive too, and the exact size then rejects them.
    ASSERT_TRUE(console().waitForReceived(3 + expected));
    console().waitUntilIdle();
    const QList<QByteArray> received = console().received();
    ASSERT_EQ(received.size(), 3 + expected);
    // Byte 5 holds the function code. The three version requests must come ahead of the initial
    // list.
    EXPECT_EQ(static_cast<std::uint8_t>(received[0][5]), kFnMemoryVersion);
    EXPECT_EQ(static_cast<std::uint8_t>(received[1][5]), kFnSoftwareVersion);
    EXPECT_EQ(static_cast<std::uint8_t>(received[2][5]), kFnSoftwareVersion);
    for (int i = 3; i < received.size(); ++i)
        EXPECT_EQ(received[i].size(), kParamRequestSize);
    // The console is silent, so any request that waited for its answer would have counted a
    // time-out here.
    EXPECT_EQ(link->clock->timeOuts.load(), 0);
}

// Of the three copies only 4 with 5 makes a pair: 4 with itself succeeds without one, and 4 with 9
// is refused. The value read back is the editor's own, before the console is looked at.
TEST_F(SelectiveSyncTest, APairMadeInTheEditorReachesTheConsole) {
    EXPECT_EQ(api->MAPI_pairCopy(elem::kInputPair, 4, 4, false), 0);
    EXPECT_EQ(api->MAPI_pairCopy(elem::kInputPair, 4, 9, false), -1);
    ASSERT_EQ(api->MAPI_pairCopy(elem::kInputPair, 4, 5, false), 0);
    ASSERT_EQ(api->MAPI_getIndParam(elem::kInputPair, 0, 4, false, nullptr), 1);
    // The background task that sends the pair may first have to be made on the GUI thread.
    QDeadlineTimer safety(SimulatedConsole::kHangGuardMs);
    // This thread plays the GUI thread, so it has to keep delivering posted events while it waits.
    // Each turn waits at most 50 ms for one more message, and the guard ends the loop if the pair
    // never arrives.
    while (console().value(elem::kInputPair, 0, 4) != 1 && !safety.hasExpired()) {
        deliver();
        console().waitForReceived(console().received().size() + 1, 50);
    }
    EXPECT_EQ(console().value(elem::kInputPair, 0, 4), 1);
    // The second channel is checked as well, because the loop above stops as soon as channel 4 is
    // set.
    EXPECT_EQ(console().value(elem::kInputPair, 0, 5), 1);
}

} // namespace
