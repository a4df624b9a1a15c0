// What a synchronisation asks, sends and reports in its particular cases: partial runs, current
// data only, the stage-box lists, what never travels, entries cleared on the console, busy and
// locked consoles, silent consoles, damaged fast-sync blocks and a dialog closed early.
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "PreferenceIds.h"
#include "SyncTestSupport.h"
#include "TRecallController.h"
#include "TTotalRecallTask.h"
#include "ToralIMemAPIQObject.h"

#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

using namespace synctest;
using namespace NS_SyncUtil;

namespace {

// Joins two 7-bit bytes, the high one first: 0x05 and 0x3C give 5 * 128 + 60 = 700. The casts keep
// a signed char from spreading its sign into the result. The caller must make sure that at + 1
// lies inside the message.
int n14(const QByteArray& m, int at) {
    return (static_cast<std::uint8_t>(m[at]) << 7) | static_cast<std::uint8_t>(m[at + 1]);
}
// The size is compared first, which keeps the indexed reads in range for short messages. The mask
// 0x70 leaves the kind and drops the low four bits, so they may differ between messages.
bool isParamRequest(const QByteArray& m) {
    return m.size() == kParamRequestSize && (static_cast<std::uint8_t>(m[2]) & 0x70) == kKindRequest &&
           static_cast<std::uint8_t>(m[5]) == kFnParam;
}
// The length test guarantees that bytes 7 to 9, which the tests read for kind and entry, exist.
bool isBulkBlock(const QByteArray& m) {
    return m.size() > 13 && (static_cast<std::uint8_t>(m[2]) & 0x70) == kKindBulkData;
}
// Compares the eight characters from byte 6, so a shorter name has to be passed with its padding,
// as in LibClr__.
bool isNamed(const QByteArray& m, const char* name) {
    return m.size() > 22 && m.mid(6, 8) == name;
}

// Fixture for whole and partial runs. The tests judge a run from three sides: the reports the
// handler got, the messages the console received and the contents of both memories.
class SyncCasesTest : public SyncTest {
protected:
    // Every text a run sets; the handler sees only the latest of those that came together.
    void SetUp() override {
        SyncTest::SetUp();
        // Hooked in when the controller creates a task, before its first text. The list is not
        // emptied between runs, and a test that sets taskCreated itself replaces this observer.
        api->recallController().taskCreated = [this](TTotalRecallTask& task) {
            task.messageObserver = [this](const QString& text) { messages << text; };
        };
    }
    QStringList messages;
    // Blocks until the run has ended and returns its code. A null selection means a whole run;
    // otherwise it points to a map from library to marked entries.
    std::int32_t run(bool upload, unsigned features = 0, void* selection = nullptr) {
        return api->MAPI_totalRecallEx(selection, upload, features, &handler, nullptr, nullptr);
    }
    // Waits for the console to go idle first, so messages still on their way are counted. The list
    // covers everything since the last clearReceived(), not just the latest run.
    QList<QByteArray> received(const std::function<bool(const QByteArray&)>& which) {
        console().waitUntilIdle();
        QList<QByteArray> out;
        for (const QByteArray& m : console().received())
            if (which(m))
                out << m;
        return out;
    }
    int requestsFor(int element) {
        return received([element](const QByteArray& m) { return isParamRequest(m) && n14(m, 6) == element; })
            .size();
    }
    // Keeps the order of sending, so that a test can check how fast sync was switched on and off
    // during a run.
    QList<int> codecActiveSent() {
        QList<int> values;
        for (const QByteArray& m : received([](const QByteArray& m) {
                 return m.size() == kParamChangeSize && n14(m, 6) == elem::kCodec &&
                        n14(m, 8) == param::kCodec::kCodecActive;
             }))
            values << read32(reinterpret_cast<const std::uint8_t*>(m.constData()) + 12);
        return values;
    }
    // Searches all reports rather than the last one, as a final report followed by another text
    // must be found too.
    bool finalReportShown() {
        for (const QString& text : handler.texts())
            if (text.startsWith(QLatin1String("Operation succeeded")) ||
                text.startsWith(QLatin1String("Failure")))
                return true;
        return false;
    }
};

TEST_F(SyncCasesTest, APartialRunAsksOnlyForWhatItMoves) {
    const int entry = firstWritable(consoleMemory(), 0) + 2;
    ASSERT_TRUE(storeEntry(consoleMemory(), 0, entry));
    // A busy console does not stop a partial run.
    console().setValue(elem::kConsoleInfo, param::kConsoleInfo::kStartupSyncStatus, 0, 1);
    // The key is the library and the bit index is the entry. The array is longer than needed, and
    // its unset bits must lead to no request.
    QMap<int, QBitArray> selection;
    selection.insert(0, QBitArray(entry + 10));
    selection[0].setBit(entry);

    EXPECT_EQ(run(false, 0, &selection), 0);

    EXPECT_TRUE(handler.lastText().startsWith(QLatin1String("Operation succeeded")))
        << handler.lastText().toStdString();
    EXPECT_EQ(entryImage(*api, 0, entry), entryImage(consoleMemory(), 0, entry));
    EXPECT_TRUE(received([](const QByteArray& m) { return isNamed(m, "LibExist"); }).isEmpty());
    EXPECT_EQ(requestsFor(elem::kBackupModelName), 0);     // initial prologue
    EXPECT_EQ(requestsFor(elem::kSetupPasteFilterOut), 0); // prologue
    EXPECT_EQ(requestsFor(elem::kUK_UserLevel), 1);        // the partial prologue
    // Only the marked entry was asked for.
    const auto requests = received([](const QByteArray& m) {
        // A bulk request is told from other messages by its nine bytes and its kind; its entry
        // number stands at byte 6.
        return m.size() == 9 && (static_cast<std::uint8_t>(m[2]) & 0x70) == kKindBulkRequest;
    });
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(n14(requests[0], 6), entry);
    EXPECT_FALSE(messages.filter(QStringLiteral("Skipping")).isEmpty());
}

// The same entry goes through two runs. With kCurrentOnly it must stay absent from the editor,
// which shows as an empty image, and the run without that bit must then bring it over.
TEST_F(SyncCasesTest, CurrentDataOnlyMovesNoEntriesAndKeepsTheUndo) {
    const int entry = firstWritable(consoleMemory(), 0) + 1;
    ASSERT_TRUE(storeEntry(consoleMemory(), 0, entry));
    EXPECT_EQ(run(false, TTotalRecallTask::kCurrentOnly), 0);
    EXPECT_TRUE(entryImage(*api, 0, entry).isEmpty());
    EXPECT_TRUE(received([](const QByteArray& m) { return isNamed(m, "LibExist"); }).isEmpty());
    // Checked between the two runs, since the whole download below does clear the undo.
    EXPECT_TRUE(api->undoCleared.isEmpty());

    EXPECT_EQ(run(false, 0), 0);
    EXPECT_EQ(entryImage(*api, 0, entry), entryImage(consoleMemory(), 0, entry));
    // Every library's entry objects forget their undo after a whole download.
    EXPECT_EQ(api->undoCleared.size(), MemAPILibraries::kNumKinds);
}

// The host list is asked for whenever the bit is set, the DIO list only if quick setup is on as
// well. That gives 2 and 0 requests for the second case, 2 and 1 for the third.
TEST_F(SyncCasesTest, StageBoxListsOnlyWithTheirBit) {
    const struct {
        unsigned features;
        int quickSetup;
        int hostRequests, dioRequests;
    } cases[] = {
        {0, 1, 0, 0}, {TTotalRecallTask::kKeepStageBox, 0, 2, 0}, {TTotalRecallTask::kKeepStageBox, 1, 2, 1}};
    // Other lists ask for some of these too: counted beyond a run without the bit.
    int baseHost = -1, baseDio = -1;
    for (const auto& c : cases) {
        console().clearReceived();
        console().setValue(elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0, c.quickSetup);
        EXPECT_EQ(run(true, c.features), 0);
        // Taken from the first case, which must therefore stay the one without the bit. Its own
        // differences are then 0.
        if (baseHost < 0) {
            baseHost = requestsFor(elem::kWK370Host);
            baseDio = requestsFor(elem::kSetupDIOParam);
        }
        EXPECT_EQ(requestsFor(elem::kWK370Host) - baseHost, c.hostRequests) << c.features;
        EXPECT_EQ(requestsFor(elem::kSetupDIOParam) - baseDio, c.dioRequests) << c.features;
        const auto reports = handler.reports();
        ASSERT_FALSE(reports.empty());
        // The announced maximum has to match the steps really taken, so a list that is added or
        // left out must change both.
        EXPECT_EQ(reports.back().value, reports.back().maximum) << c.features << " " << c.quickSetup;
        EXPECT_TRUE(handler.lastText().startsWith(QLatin1String("Operation succeeded")));
    }
    // The stage-box console's upload keeps its setup unless Stage Box Setup was chosen.
    ASSERT_EQ(api->MAPI_setModelType(2), 0);
    // No bit is passed here; model type, direction and preference decide. An upload with the
    // preference at 0 asks for the host list twice, while the preference at 1 or a download leaves
    // it at the base count.
    const struct {
        bool upload;
        int chosen, hostRequests;
    } automatic[] = {{true, 0, 2}, {true, 1, 0}, {false, 0, 0}};
    console().setValue(elem::kWK370Host, param::kWK370Host::kQuickSetupOn, 0, 0);
    for (const auto& c : automatic) {
        console().clearReceived();
        prefs.setProperty(NS_Prefs::kStageBoxSetup, c.chosen);
        EXPECT_EQ(run(c.upload, 0), 0);
        EXPECT_EQ(requestsFor(elem::kWK370Host) - baseHost, c.hostRequests) << c.upload << " " << c.chosen;
    }
}

// Entry first + 4 exists on the console alone and first + 5 in the editor alone. After the upload
// the first must be gone from the console and the second present there.
TEST_F(SyncCasesTest, AnUploadNeverSendsCurrentUserLevelsAndClearsWhatOnlyTheConsoleHolds) {
    const TCAT_ID_Plus_LibKind* levels = nullptr;
    // Finds the row of the current user levels by its library kind, -30. The table ends with a row
    // of category kEndCategory, not with a null.
    for (const auto* row = NS_SyncTables::libInfoTable(); row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->libKind == -30)
            levels = row;
    ASSERT_NE(levels, nullptr);
    const int first = firstWritable(consoleMemory(), 0);
    ASSERT_TRUE(storeEntry(consoleMemory(), 0, first + 4));
    ASSERT_TRUE(storeEntry(*api, 0, first + 5));

    EXPECT_EQ(run(true), 0);

    const auto blocks = received(isBulkBlock);
    EXPECT_FALSE(blocks.isEmpty());
    // Kind and entry are compared together, because other rows may share one of the two.
    for (const QByteArray& b : blocks)
        EXPECT_FALSE(static_cast<std::uint8_t>(b[7]) == levels->bulkKind && n14(b, 8) == levels->bulkEntry);
    const auto clears =
        received([](const QByteArray& m) { return isNamed(m, "LibClr__") && m.mid(14, 8) == "SCENE___"; });
    // Exactly one clear, for the entry the editor lacks; its number follows the two
    // eight-character names, at byte 22. A clear for first + 5 would wipe what the upload has just
    // stored.
    ASSERT_EQ(clears.size(), 1);
    EXPECT_EQ(n14(clears[0], 22), first + 4);
    EXPECT_TRUE(entryImage(consoleMemory(), 0, first + 4).isEmpty());
    EXPECT_EQ(entryImage(consoleMemory(), 0, first + 5), entryImage(*api, 0, first + 5));
    EXPECT_EQ(differences(), QStringList());
}

// One console state that must stop a run: the value is set on channel 0 of the parameter, and code
// is what the run has to report.
struct Refusal {
    const char* name;
    bool upload;
    int element, param;
    std::int32_t value;
    std::int32_t code;
};

// Inherits the recording and filtering of SyncCasesTest and adds the Refusal as the test's
// parameter.
class SyncRefusalTest : public SyncCasesTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SyncRefusalTest, EndsWithTheCodeAndMovesNothing) {
    const Refusal r = GetParam();
    const int entry = firstWritable(consoleMemory(), 0) + 1;
    ASSERT_TRUE(storeEntry(consoleMemory(), 0, entry));
    console().setValue(r.element, r.param, 0, r.value);

    // The return value is left aside; the code is checked through the abort call and the final
    // text.
    run(r.upload);

    QString reason;
    api->MAPI_translateErrorCode(r.code, &reason);
    EXPECT_TRUE(handler.lastText().startsWith(QStringLiteral("Failure [%1] [").arg(reason)))
        << handler.lastText().toStdString();
    // Comparing the whole list also proves that the abort was reported once, not again by a later
    // stage.
    EXPECT_EQ(handler.aborts(), QList<int>{r.code});
    EXPECT_TRUE(received(isBulkBlock).isEmpty());
    // The entry stored on the console must not have reached the editor, so the refusal came before
    // data moved.
    EXPECT_TRUE(entryImage(*api, 0, entry).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, SyncRefusalTest,
    ::testing::Values(Refusal{"StartingUp", false, elem::kConsoleInfo,
                              param::kConsoleInfo::kStartupSyncStatus, 0x800, -666},
                      Refusal{"Loading", true, elem::kConsoleInfo, param::kConsoleInfo::kLoadingStatus,
                              0x400000, -665},
                      Refusal{"AdminPassword", true, elem::kUK_Password_Admin, 0, 0x12345678, -664}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Five requests are the first one and four retries, so the texts count from #1 to #4 and #5 must
// not appear. The run then ends with 1460, reported once.
TEST_F(SyncCasesTest, ASilentConsoleIsAskedFiveTimesThenTheRunEndsWithATimeout) {
    console().setSilent(true);
    QStringList texts;
    // Takes the place of the fixture's observer, so messages stays empty in this test.
    api->recallController().taskCreated = [&texts](TTotalRecallTask& task) {
        task.messageObserver = [&texts](const QString& text) { texts << text; };
    };
    run(false);
    for (int retry = 1; retry <= 4; ++retry)
        EXPECT_FALSE(texts
                         .filter(QStringLiteral("Receiving initial Prologue...[%1:0:0] [retry #%2]")
                                     .arg(elem::kBackupModelName)
                                     .arg(retry))
                         .isEmpty())
            << retry;
    EXPECT_TRUE(texts.filter(QStringLiteral("[retry #5]")).isEmpty());
    EXPECT_TRUE(handler.lastText().startsWith(QLatin1String("Failure [Timeout error. (1460)] [")))
        << handler.lastText().toStdString();
    EXPECT_EQ(handler.aborts(), QList<int>{1460});
    EXPECT_EQ(requestsFor(elem::kBackupModelName), 5);
}

TEST_F(SyncCasesTest, ADamagedFastSyncBlockIsAskedAgainWithoutFastSync) {
    QStringList texts;
    api->recallController().taskCreated = [&texts](TTotalRecallTask& task) {
        task.messageObserver = [&texts](const QString& text) { texts << text; };
    };
    // The first pass spoils a packed block, the second sends one that is too large. Both must be
    // mended by a single retry and end with equal memories.
    for (int damage = 0; damage < 2; ++damage) {
        texts.clear();
        console().clearReceived();
        // A new entry in each pass, so that the second download has something the editor does not
        // yet hold.
        const int entry = firstWritable(consoleMemory(), 0) + 1 + damage;
        ASSERT_TRUE(storeEntry(consoleMemory(), 0, entry));
        // Set again for each pass, as the previous run has ended with fast sync switched off.
        setFastSync(true);
        if (damage == 0)
            console().corruptNextPackedBlock();
        else
            console().oversizeNextBlock();

        EXPECT_EQ(run(false), 0) << damage;

        EXPECT_TRUE(handler.lastText().startsWith(QLatin1String("Operation succeeded"))) << damage;
        EXPECT_FALSE(texts.filter(QStringLiteral("[retry #1]")).isEmpty()) << damage;
        // On at negotiation, off for the retry, on again, off at the end.
        EXPECT_EQ(codecActiveSent(), (QList<int>{1, 0, 1, 0})) << damage;
        EXPECT_EQ(differences(), QStringList()) << damage;
    }
}

// Closing the dialog must end the run with 1223, written to the caller's variable and passed to
// the handler once. No success or failure text may follow, and the running state has to be
// cleared.
TEST_F(SyncCasesTest, ClosingTheDialogEarlyAbortsWithoutAFinalReport) {
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    int abort = 0;
    handler.abortVariable = &abort;
    bool closing = false;
    handler.onProgress = [&](int value, int maximum) {
        if (closing)
            return;
        closing = true;
        dialog.setMaximum(maximum);
        dialog.setValue(value);
        // Posted with a zero delay, so the dialog closes from the event loop after this callback
        // has returned and not in the middle of a progress report.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    };

    api->MAPI_totalRecallEx(nullptr, false, 0, &handler, &abort, &dialog);

    EXPECT_EQ(abort, 1223);
    EXPECT_EQ(handler.aborts(), QList<int>{1223});
    EXPECT_FALSE(finalReportShown());
    EXPECT_FALSE(api->synchronisationRunning());
}

// The translated text already ends with the code in brackets, so a failure line needs only the
// text and no number of its own.
TEST_F(SyncCasesTest, AnImageTheBlocksCannotCarryIsADataSizeError) {
    QString text;
    api->MAPI_translateErrorCode(-6, &text);
    EXPECT_EQ(QStringLiteral("Failure [%1]").arg(text), QStringLiteral("Failure [Data size error. (-6)]"));
}

} // namespace

namespace {

TEST_F(SyncCasesTest, AnUploadOfCurrentDataStaysWithinItsRow) {
    // A row whose entries start one past its first: every one of its items, and no more.
    const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findByTransferName("INEQ____");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->entryOffset, 1);
    // Entries count from firstEntry, so the last is firstEntry + count - 1. If firstEntry were 1,
    // count 4 and bulkEntry 10, the marks 1 and 4 would have to go out as 10 and 13.
    const int last = row->firstEntry + row->count - 1;
    QMap<int, QBitArray> selection;
    selection.insert(row->libKind, QBitArray(last + 8));
    selection[row->libKind].setBit(row->firstEntry);
    selection[row->libKind].setBit(last);

    EXPECT_EQ(run(true, 0, &selection), 0);

    QList<int> sent;
    // An item is noted once even if several blocks carry it, so the list compares items and not
    // blocks.
    for (const QByteArray& b : received(isBulkBlock))
        if (static_cast<std::uint8_t>(b[7]) == row->bulkKind && !sent.contains(n14(b, 8)))
            sent << n14(b, 8);
    EXPECT_EQ(sent, (QList<int>{row->bulkEntry, row->bulkEntry + row->count - 1}));
    const auto reports = handler.reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().value, reports.back().maximum);
    EXPECT_TRUE(handler.lastText().startsWith(QLatin1String("Operation succeeded")));
}

// A GUI thread that never takes the final report: the run gives it up once ten seconds of the
// protocol clock have passed, however little real time that is.
TEST_F(SyncCasesTest, AnUndeliveredFinalReportIsGivenUpOnTheProtocolClock) {
    // Built directly, without the controller, so this thread stays free to withhold its events.
    // With kCurrentOnly and a download the run gets as far as its final report.
    TTotalRecallTask task(nullptr, api.get(), false, TTotalRecallTask::kCurrentOnly, &handler, 0, nullptr,
                          nullptr);
    task.start();
    QDeadlineTimer safety(SimulatedConsole::kHangGuardMs);
    // Polls in real time until the task waits on the protocol clock. Advancing the clock earlier
    // would be lost on a wait that has not begun.
    while (link->clock->guiWaits.load() == 0 && !task.isFinished() && !safety.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(link->clock->guiWaits.load(), 1) << "the final report was not awaited on the protocol clock";
    EXPECT_FALSE(task.isFinished());
    // The clock counts microseconds and the limit is in milliseconds: 10,000 ms become 10,000,000.
    link->clock->advanceMicros(std::int64_t{TTotalRecallTask::kReportWaitMs} * 1000);
    // The thread has to end before task goes out of scope, since destroying a running QThread is
    // fatal.
    EXPECT_TRUE(task.wait(QDeadlineTimer(SimulatedConsole::kHangGuardMs)));
    // The report that came too late is kept from the handler.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(handler.reports().empty());
    // A report nobody took is no failure of the run, so its result stays 0.
    EXPECT_EQ(task.error(), 0);
}

// The task is never started; the calls come from this thread, and nothing is delivered until the
// posted events are sent. Fifty steps of 1 then arrive as one report with value 50 and the last
// text.
TEST(TotalRecallProgress, ReportsWaitingForTheGuiThreadAreOneCarryingTheLatest) {
    testApp();
    CMarshallDispatcher dispatcher;
    prototest::ProtocolMemAPI api;
    RecordingHandler handler;
    TTotalRecallTask task(nullptr, &api, false, 0, &handler, 0, nullptr, nullptr);
    for (int i = 1; i <= 50; ++i) {
        const QString text = QStringLiteral("step %1").arg(i);
        task.bumpProgress(1, &text);
    }
    QCoreApplication::sendPostedEvents();
    const auto reports = handler.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value, 50);
    EXPECT_EQ(reports[0].text, QStringLiteral("step 50"));
    // Once delivered, the next request posts again; a stopped task reports nothing more.
    task.bumpProgress(1, nullptr);
    // The report requested just before is still undelivered at this point. The count staying at 1
    // shows that stopping the task holds back that one as well as the later request.
    task.terminate(1223);
    task.bumpProgress(1, nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(handler.reports().size(), 1u);
}

} // namespace

namespace {

// A cancel is quieter than a closed dialog: neither an abort call nor a final text reaches the
// handler.
TEST_F(SyncCasesTest, ACancelledRunEndsWithoutAReportAndTheConsoleStaysPresentMeanwhile) {
    bool cancelled = false;
    quint32 onlineDuring = 0;
    handler.onProgress = [&](int, int) {
        // Later progress calls return here, so the online state is sampled once, while the run is
        // still going.
        if (cancelled)
            return;
        cancelled = true;
        // The presence time-out during a run does not take the console away.
        api->qobject()->consoleNotResponding();
        onlineDuring = api->MAPI_online();
        api->MAPI_cancelRecall();
    };

    run(false);

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(onlineDuring, 3u);
    EXPECT_TRUE(handler.aborts().isEmpty());
    EXPECT_FALSE(finalReportShown());
    EXPECT_FALSE(api->synchronisationRunning());
    // The same time-out after the run does take the console away, which shows that the run was
    // what held it online at 3.
    api->qobject()->consoleNotResponding();
    EXPECT_EQ(api->MAPI_online(), 1u);
}

} // namespace

namespace {

// Time is read from the protocol clock, so the test measures the wire time charged and not the
// speed of the machine.
TEST_F(SyncCasesTest, OnADinLinkEachMessageTakesItsWireTime) {
    link->setDinMode(true);
    // Byte count and start time are taken with the link idle; a message still under way would add
    // to one or both.
    console().waitUntilIdle();
    console().resetWireBytes();
    const std::int64_t start = link->clock->nowMicros();
    // A change goes one way; a request and its answer both ways.
    ASSERT_EQ(api->MAPI_postParamChangeMIDImsg(elem::kCodec, param::kCodec::kCodecActive, 0, 0), 0);
    console().waitUntilIdle();
    EXPECT_EQ(link->clock->nowMicros() - start, kParamChangeSize * SimulatedConsole::kDinMicrosPerByte);
    std::uint8_t request[kParamRequestSize];
    buildParamRequest(request, 0, elem::kCodec, param::kCodec::kCodecType, 0);
    ASSERT_EQ(api->MAPI_writeMIDI(request, kParamRequestSize), 0);
    console().waitUntilIdle();
    // Two parameter changes and one request: the change sent first, the request, and its answer,
    // which has the size of a change.
    EXPECT_EQ(console().wireBytes(), 2 * kParamChangeSize + kParamRequestSize);
    // Bytes in both directions add to the same clock, so the total time is all bytes times the
    // time for one.
    EXPECT_EQ(link->clock->nowMicros() - start, console().wireBytes() * SimulatedConsole::kDinMicrosPerByte);
}

} // namespace
