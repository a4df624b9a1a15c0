// Online against the simulated console, both whole memories compared at the end of each case and
// the messages the console received checked in order: a link that drops with edits on both sides
// and comes back (the user is told; Re-Synchronize brings the two together), changes that cross on
// the link during an edit and during an Undo, and a download whose console falls silent.
#include "FakePlatformUi.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "OnlineWatch.h"
#include "SyncTables.h"
#include "SyncTestSupport.h"
#include "TParamInfo.h"
#include "TRecallController.h"
#include "TStepWatch.h"
#include "TTotalRecallTask.h"
#include "TUndoStores.h"
#include "ToralIMemAPIQObject.h"

#include "CElement.h"
#include "CLibraryBase.h"
#include "CMixerMemory.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

using namespace synctest;
using namespace NS_SyncUtil;
using namespace onlinetest;

namespace {

constexpr int kFader = elem::kInputFader;

int number14(const QByteArray& m, int at) {
    return (static_cast<std::uint8_t>(m[at]) << 7) | static_cast<std::uint8_t>(m[at + 1]);
}

// A message the console received, as a test reads it: "change e/p/c=v", "request e/p/c" or "other".
QString describe(const QByteArray& m) {
    const bool request = m.size() == kParamRequestSize &&
                         (static_cast<std::uint8_t>(m[2]) & 0x70) == kKindRequest &&
                         static_cast<std::uint8_t>(m[5]) == kFnParam;
    const bool change = m.size() == kParamChangeSize &&
                        (static_cast<std::uint8_t>(m[2]) & 0x70) == kKindChange &&
                        static_cast<std::uint8_t>(m[5]) == kFnParam;
    if (!request && !change)
        return QStringLiteral("other");
    const QString address =
        QStringLiteral("%1/%2/%3").arg(number14(m, 6)).arg(number14(m, 8)).arg(number14(m, 10));
    if (request)
        return QStringLiteral("request ") + address;
    return QStringLiteral("change %1=%2")
        .arg(address)
        .arg(read32(reinterpret_cast<const std::uint8_t*>(m.constData()) + 12));
}

class OnlineStepTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        console().enableFullMemory(true);
        services.execute = [this](QMap<int, QBitArray>* selection, bool) {
            if (!selection)
                resyncResult = api->MAPI_totalRecall(nullptr, resyncUpload, 0, &handler, nullptr);
        };
        settle();
        baseline = differences();
        console().clearReceived();
    }
    // Everything sent either way has arrived and been handled: a marker change from the console
    // comes after what it sent before, and the console has read all the editor sent.
    void settle() {
        static int marker = 1;
        marker = marker == 1 ? 2 : 1;
        // Held at the console too, once it has read what came before (a recall among it): a question
        // about it (a change within a recall's round trip is asked for) answers the same.
        ASSERT_TRUE(console().waitUntilIdle());
        console().setValue(kFader, 0, kMarkerChannel, marker);
        console().sendParamChange(kFader, 0, kMarkerChannel, marker);
        // Within a recall's round trip its answer may be the desk's change from before the recall:
        // the question waits its time out on the protocol clock and is asked again.
        const TAddress::Key key = TAddress::key(kFader, 0, kMarkerChannel);
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(waitFor([&] {
                return editor(kFader, 0, kMarkerChannel) == marker ||
                       (api->crossings().asking(key) && console().quiet());
            }));
            if (editor(kFader, 0, kMarkerChannel) == marker)
                break;
            const std::int64_t due = api->crossings().nextDue();
            const auto asked = console().received().size();
            answersOverdue();
            ASSERT_TRUE(waitFor(
                [&] { return api->crossings().nextDue() != due || console().received().size() != asked; }));
        }
        ASSERT_TRUE(waitFor([&] { return editor(kFader, 0, kMarkerChannel) == marker; }));
        ASSERT_TRUE(console().waitUntilIdle());
        ASSERT_TRUE(waitFor([&] { return console().quiet(); }));
    }
    int editor(int e, int p, int c) { return editorWord(*api, e, p, c); }
    int atConsole(int e, int p, int c) { return console().value(e, p, c); }
    QStringList differences() { return wordsApart(*api, console()); }
    // The addresses apart beyond those the two had alike from the start.
    QStringList newDifferences() { return addressesOf(newlyApart(differences(), baseline)); }
    // The parameter messages the console received, in order.
    QStringList parameterMessages() {
        console().waitUntilIdle();
        QStringList out;
        for (const QByteArray& m : console().received()) {
            const QString text = describe(m);
            if (text != QLatin1String("other") &&
                !text.endsWith(QStringLiteral("/0/%1").arg(kMarkerChannel)) &&
                !text.contains(QStringLiteral(" %1/0/%2").arg(kFader).arg(kMarkerChannel)))
                out << text;
        }
        return out;
    }
    static QString change(int e, int p, int c, int v) {
        return QStringLiteral("change %1/%2/%3=%4").arg(e).arg(p).arg(c).arg(v);
    }
    static QString request(int e, int p, int c) {
        return QStringLiteral("request %1/%2/%3").arg(e).arg(p).arg(c);
    }

    // settle, and then until every question about a crossing is answered and the link is quiet.
    void settleQuestions() {
        settle();
        // A question that met a desk change in flight stays open until due: its time is let run out
        // on the protocol clock once the link is quiet, and it is asked again.
        for (int round = 0; round < 16 && api->crossings().openQuestions() > 0; ++round) {
            ASSERT_TRUE(waitFor([&] { return console().quiet(); }));
            QCoreApplication::sendPostedEvents();
            const std::int64_t due = api->crossings().nextDue();
            if (due < 0)
                break;
            const int asked = static_cast<int>(console().received().size());
            answersOverdue();
            ASSERT_TRUE(waitFor([&] {
                return api->crossings().nextDue() != due ||
                       static_cast<int>(console().received().size()) != asked;
            }));
            settle();
        }
        ASSERT_TRUE(waitFor([&] { return api->crossings().openQuestions() == 0 && console().quiet(); }));
        settle();
    }
    // The editor sends fader ch 23 = 777; the desk then sets 111, which crosses it; the editor's
    // question is lost on a console fallen silent.
    void crossWithTheQuestionLost() {
        write(kFader, 0, 23, 777);
        ASSERT_TRUE(waitFor([&] { return atConsole(kFader, 0, 23) == 777; }));
        console().clearReceived();
        console().holdNextMessage();
        console().deskChange(kFader, 0, 23, 111);
        console().setSilent(true);
        console().releaseHeld();
        ASSERT_TRUE(waitFor([&] { return parameterMessages().contains(request(kFader, 0, 23)); }));
        EXPECT_EQ(api->crossings().openQuestions(), 1);
    }
    // The protocol clock moves past the time the open questions' answers were due. (A question's due
    // moves on by the request's time on the wire once the write has returned, which may come after
    // the console has read it: the margin covers that.)
    void answersOverdue() {
        // The editor asks under the memory lock and records when the request left before it lets go:
        // a console that has read the request may be ahead of that record.
        { const MemAPILockGuard lock(*api); }
        const std::int64_t due = api->crossings().nextDue();
        ASSERT_GE(due, 0);
        link->clock->advanceMicros((due + 1 + kWireMarginMs) * 1000 - link->clock->nowMicros());
    }
    static constexpr std::int64_t kWireMarginMs = 50;
    void write(int e, int p, int c, int v) {
        ASSERT_EQ(api->MAPI_setIndParam(static_cast<short>(e), static_cast<short>(p), static_cast<short>(c),
                                        v, ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole),
                  0);
    }
    // Every write sent, and the console done with it.
    void sentAndTaken() {
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        ASSERT_TRUE(console().waitUntilIdle());
    }
    // A drag holds the user's writes back (on), or lets them go, the element's first.
    void hold(bool on, int element) {
        api->MAPI_setIgnoreIntermediateChanges(on);
        if (!on)
            api->notifyTaskObject(element, false);
    }
    // One write as an undoable step of the user's.
    void step(int e, int p, int c, int v) {
        api->undoStores().beginEdit();
        write(e, p, c, v);
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
    }
    // A presence message of the console, once the editor has taken it.
    void presence() {
        QSignalSpy taken(api->qobject(), SIGNAL(onlineChanged(bool)));
        lastPresenceMs = link->clock->nowMs();
        console().sendPresence();
        ASSERT_TRUE(waitFor([&] { return !taken.isEmpty(); }));
        // Each case ends a silence itself (fallSilent): a case that moves the protocol clock on by
        // more than the time-out must not lose the console to the watch.
        api->qobject()->stopPresenceWatch();
    }
    // The console's beat: presence messages every beatMs, until the editor has learned it.
    void beat(std::int64_t beatMs) {
        for (int i = 0; i <= TStepWatch::kGapsToLearn; ++i) {
            link->clock->advanceMicros(beatMs * 1000);
            presence();
        }
        ASSERT_EQ(api->stepWatch().presenceIntervalMs(), beatMs);
    }
    void fallSilent() {
        console().setSilent(true);
        api->qobject()->consoleNotResponding(); // the presence timer ran out
        ASSERT_EQ(api->MAPI_online(), IMemAPI::kOnlineUser);
    }
    void comeBack() {
        console().setSilent(false);
        console().sendPresence();
        ASSERT_TRUE(waitFor([&] { return api->MAPI_online() == IMemAPI::kOnlineBoth; }));
    }
    // The question about coming back, once asked and answered.
    bool toldApart(const char* why) {
        if (!waitFor([&] { return !ui.boxes.empty(); }))
            return false;
        const FakePlatformUi::BoxAsked& box = ui.boxes.back();
        return box.title == QLatin1String("Confirmation") && box.text.contains(QLatin1String(why)) &&
               box.text.contains(QLatin1String("may differ")) && box.defaultButton == QMessageBox::No;
    }

    // The user (or the desk) recalls an entry of the kind (the scene into the current data, an input
    // channel entry into input 1) that both sides hold alike.
    void recall(int kind, bool atTheDesk = false) {
        IMemAPI::TLibData data;
        api->MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        const int target = data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0);
        for (ToralIMemAPI* memory : {static_cast<ToralIMemAPI*>(api.get()), console().fullMemory()}) {
            int source = data.firstEntry;
            while (source == target ||
                   !memory->libraries()->hasValidData(kind, static_cast<std::uint16_t>(source)))
                ++source;
            QByteArray image(static_cast<int>(data.dataSize), '\0');
            memory->MAPI_getLibData(false, kind, static_cast<short>(source), 0, image.data(), image.size(),
                                    nullptr);
            memory->MAPI_setLibData(kind, static_cast<short>(target), 0, image.constData(), image.size(),
                                    true);
        }
        if (atTheDesk)
            ASSERT_EQ(console().sendLibraryRecall(NS_SyncTables::transferName(kind), target,
                                                  kind == CLibraryBase::kLibScene ? 0 : 1),
                      0);
        else
            ASSERT_EQ(
                api->MAPI_recallLibrary(kind, static_cast<short>(target), 0, 0, IMemAPI::ePostToConsole), 0);
    }

    FakePlatformUi ui;
    ScopedPlatformUi scopedUi{&ui};
    QStringList baseline;
    std::int64_t lastPresenceMs = 0; // on the protocol clock
    bool resyncUpload = false;
    std::int32_t resyncResult = -1;
};

// ---- A link that drops with edits on both sides ---------------------------------------------

struct Return {
    const char* name;
    bool offlineEdit; // the user left Offline Edit; else the console fell silent
    QMessageBox::StandardButton answer;
    bool upload; // the direction chosen in Re-Synchronize
};

class LinkReturnTest : public OnlineStepTest, public ::testing::WithParamInterface<Return> {};

TEST_P(LinkReturnTest, TheUserIsToldAndReSynchronizeBringsTheTwoTogether) {
    const Return r = GetParam();
    const int editorBefore = editor(kFader, 0, 41);
    const int consoleBefore = atConsole(kFader, 0, 42);
    if (r.offlineEdit)
        api->MAPI_setOnline(IMemAPI::kOnlineConsole); // Offline Edit on, the console still answers
    else
        fallSilent();
    write(kFader, 0, 41, 641);
    console().deskChange(kFader, 0, 42, 420);
    if (r.offlineEdit) {
        // The desk's change came and was not taken.
        ASSERT_TRUE(waitFor([&] { return console().quiet(); }));
        EXPECT_EQ(editor(kFader, 0, 42), consoleBefore);
    }
    EXPECT_TRUE(api->stepWatch().mayDiffer());
    ui.boxAnswers.push_back(r.answer);
    resyncUpload = r.upload;

    if (r.offlineEdit)
        api->MAPI_setOnline(IMemAPI::kOnlineBoth);
    else
        comeBack();

    ASSERT_TRUE(
        toldApart(r.offlineEdit ? "Offline Edit was on." : "The console did not answer for a while."));
    ASSERT_EQ(ui.boxes.size(), 1u);
    if (r.answer != QMessageBox::Yes) {
        settle();
        // Nothing moved, and the two are still known to differ: in the two faders (and what reads
        // through them) only.
        const QStringList apart = newDifferences();
        EXPECT_TRUE(apart.contains(QStringLiteral("%1/0/41").arg(kFader)));
        EXPECT_TRUE(apart.contains(QStringLiteral("%1/0/42").arg(kFader)));
        for (const QString& d : apart)
            EXPECT_TRUE(d.endsWith(QLatin1String("/41")) || d.endsWith(QLatin1String("/42")))
                << d.toStdString();
        EXPECT_EQ(editor(kFader, 0, 41), 641);
        EXPECT_EQ(atConsole(kFader, 0, 42), 420);
        EXPECT_TRUE(api->stepWatch().mayDiffer());
        EXPECT_FALSE(parameterMessages().contains(change(kFader, 0, 41, 641)));
        return;
    }
    ASSERT_TRUE(waitFor([&] { return resyncResult != -1; }));
    EXPECT_EQ(resyncResult, 0);
    settle();
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
    EXPECT_EQ(editor(kFader, 0, 41), r.upload ? 641 : editorBefore);
    EXPECT_EQ(editor(kFader, 0, 42), r.upload ? consoleBefore : 420);
    // The initial requests went first; nothing sent a value on its own before the run.
    const QStringList messages = parameterMessages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith(QLatin1String("request "))) << messages.first().toStdString();
    EXPECT_FALSE(messages.contains(change(kFader, 0, 42, 420)));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkReturnTest,
                         ::testing::Values(Return{"SilentThenDownload", false, QMessageBox::Yes, false},
                                           Return{"SilentThenUpload", false, QMessageBox::Yes, true},
                                           Return{"SilentThenDeclined", false, QMessageBox::No, false},
                                           Return{"OfflineEditThenDownload", true, QMessageBox::Yes, false},
                                           Return{"OfflineEditThenUpload", true, QMessageBox::Yes, true}),
                         [](const ::testing::TestParamInfo<Return>& info) {
                             return std::string(info.param.name);
                         });

// A return while the question is open is answered by that question: one box, one Re-Synchronize.
TEST_F(OnlineStepTest, ASecondReturnWhileTheBoxIsOpenAsksNoSecondQuestion) {
    fallSilent();
    write(kFader, 0, 41, 641);
    ui.boxAnswers.push_back(QMessageBox::Yes);
    bool returnedAgain = false;
    ui.whileBoxOpen = [&] {
        if (returnedAgain)
            return;
        returnedAgain = true;
        fallSilent();
        comeBack();
        // Time for the second return's question to be posted and handled.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::sendPostedEvents();
    };
    comeBack();
    ASSERT_TRUE(waitFor([&] { return resyncResult != -1; }));
    EXPECT_TRUE(returnedAgain);
    EXPECT_EQ(resyncResult, 0);
    settle();
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(services.batches.size(), 1);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// The question never comes over another modal window: it waits until that has closed, looking
// again on the protocol clock.
TEST_F(OnlineStepTest, TheQuestionWaitsForAnOpenModalWindowToClose) {
    link->clock->holdTimers(true);
    auto* other = new QDialog;
    other->setWindowModality(Qt::ApplicationModal);
    other->show();
    ASSERT_EQ(QApplication::activeModalWidget(), other);
    fallSilent();
    write(kFader, 0, 41, 641);
    ui.boxAnswers.push_back(QMessageBox::No);
    comeBack();
    // Several looks at the modal window, each after the protocol clock has moved on.
    for (int look = 0; look < 3; ++look) {
        ASSERT_TRUE(waitFor([&] { return link->clock->heldTimers() > 0; })) << "look " << look;
        link->clock->advanceMicros((TRecallController::kModalRetryMs + 1) * 1000);
    }
    ASSERT_TRUE(waitFor([&] { return link->clock->heldTimers() > 0; }));
    EXPECT_TRUE(ui.boxes.empty());
    delete other;
    link->clock->advanceMicros((TRecallController::kModalRetryMs + 1) * 1000);
    EXPECT_TRUE(toldApart("The console did not answer for a while."));
    EXPECT_EQ(ui.boxes.size(), 1u);
    link->clock->holdTimers(false);
}

// A cause raised while the box or the Re-Synchronize it opened is up is asked about on its own.
TEST_F(OnlineStepTest, ACauseRaisedWhileTheUserIsAskedIsAskedAboutOnItsOwn) {
    for (const bool resynchronize : {false, true}) {
        SCOPED_TRACE(resynchronize);
        ui.boxes.clear();
        api->stepWatch().synchronised();
        const auto raiseAnother = [this] {
            api->recallController().offerResynchronize(TStepWatch::Reason::AnswerLost);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::sendPostedEvents();
        };
        bool raised = false;
        ui.boxAnswers = {resynchronize ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No};
        ui.whileBoxOpen = [&] {
            if (!resynchronize && !raised) {
                raised = true;
                raiseAnother();
            }
        };
        // Re-Synchronize opened and cancelled, with a new cause raised while it was open.
        services.execute = [&](QMap<int, QBitArray>*, bool) {
            if (!raised) {
                raised = true;
                raiseAnother();
            }
        };
        api->recallController().offerResynchronize(TStepWatch::Reason::ConsoleSilent);
        ASSERT_TRUE(waitFor([&] { return ui.boxes.size() == 2; }));
        settle();
        EXPECT_EQ(ui.boxes.size(), 2u);
        EXPECT_TRUE(ui.boxes.front().text.startsWith(QLatin1String("The console did not answer")));
        EXPECT_TRUE(ui.boxes.back().text.contains(QLatin1String("did not say which it kept.")))
            << ui.boxes.back().text.toStdString();
        EXPECT_TRUE(api->stepWatch().wasDeclined());
        ui.whileBoxOpen = nullptr;
    }
}

// After No the same state asks no more; a new change in Offline Edit asks again, with its reason.
TEST_F(OnlineStepTest, AfterNoOnlyANewCauseAsksAgainAndTheBoxSaysTheLatest) {
    fallSilent();
    write(kFader, 0, 41, 641);
    ui.boxAnswers.push_back(QMessageBox::No);
    comeBack();
    ASSERT_TRUE(toldApart("The console did not answer for a while."));
    settle();
    api->MAPI_setOnline(IMemAPI::kOnlineConsole);
    api->MAPI_setOnline(IMemAPI::kOnlineBoth);
    settle();
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(api->stepWatch().mayDiffer());
    EXPECT_TRUE(api->qobject()->property("apart").toBool());

    api->MAPI_setOnline(IMemAPI::kOnlineConsole);
    write(kFader, 0, 43, 643);
    ui.boxAnswers.push_back(QMessageBox::No);
    api->MAPI_setOnline(IMemAPI::kOnlineBoth);
    ASSERT_TRUE(waitFor([&] { return ui.boxes.size() == 2; }));
    EXPECT_TRUE(ui.boxes.back().text.startsWith(QLatin1String("Offline Edit was on.")))
        << ui.boxes.back().text.toStdString();
}

// While the two may differ the memory interface says so, until a whole synchronisation succeeds;
// one that fails marks them apart.
TEST_F(OnlineStepTest, WhetherTheTwoMayDifferIsToldUntilAWholeSynchronisationSucceeds) {
    QSignalSpy told(api->qobject(), SIGNAL(apartChanged(bool)));
    EXPECT_FALSE(api->qobject()->property("apart").toBool());
    fallSilent();
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(told.last().at(0).toBool());
    EXPECT_TRUE(api->qobject()->property("apart").toBool());
    ui.boxAnswers.push_back(QMessageBox::No);
    comeBack();
    ASSERT_TRUE(toldApart("The console did not answer for a while."));
    ASSERT_EQ(api->MAPI_totalRecall(nullptr, false, 0, &handler, nullptr), 0);
    ASSERT_TRUE(waitFor([&] { return !told.last().at(0).toBool(); }));
    EXPECT_FALSE(api->qobject()->property("apart").toBool());

    // A whole synchronisation that fails leaves them possibly different.
    api->recallController().taskCreated = [this](TTotalRecallTask& task) {
        task.messageObserver = [this](const QString& text) {
            if (text.startsWith(QLatin1String("Receiving Current Monitor")))
                console().setSilent(true);
        };
    };
    EXPECT_EQ(api->MAPI_totalRecall(nullptr, false, 0, &handler, nullptr), 1460);
    EXPECT_EQ(api->stepWatch().reason(), TStepWatch::Reason::SyncFailed);
    ASSERT_TRUE(waitFor([&] { return told.last().at(0).toBool(); }));
}

// A whole synchronisation settles what a crossing still in question left unknown: nothing of it is
// told once the two are together.
TEST_F(OnlineStepTest, AWholeSynchronisationSettlesACrossingStillInQuestion) {
    const int mount = elem::kRackMount, type = param::kRackMount::kRackMountType;
    console().holdNextMessage();
    console().deskChange(mount, type, 0, 2);
    write(mount, type, 0, 4); // the two remounts cross: which module the console reset from no answer tells
    sentAndTaken();
    console().releaseHeldAndHoldNextAnswer();
    ASSERT_TRUE(waitFor([&] { return parameterMessages().contains(request(mount, type, 0)); }))
        << parameterMessages().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(api->MAPI_totalRecall(nullptr, false, 0, &handler, nullptr), 0);
    console().releaseHeld();
    settleQuestions();

    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
    EXPECT_TRUE(ui.boxes.empty());
}

// Other code that finds the two may differ (a question the console never answered) raises the
// same question with its reason.
TEST_F(OnlineStepTest, AnyCauseCanRaiseTheQuestionWithItsReason) {
    ui.boxAnswers.push_back(QMessageBox::No);
    api->recallController().offerResynchronize(TStepWatch::Reason::AnswerLost);
    EXPECT_TRUE(toldApart("did not say which it kept."));
    EXPECT_TRUE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, ComingBackWithNothingChangedInOfflineEditAsksNothing) {
    api->MAPI_setOnline(IMemAPI::kOnlineConsole);
    api->MAPI_setOnline(IMemAPI::kOnlineBoth);
    settle();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// ---- Changes that cross on the link -----------------------------------------------------------

TEST_F(OnlineStepTest, ADeskChangeThatCrossesAnEditIsSettledByAskingTheConsole) {
    console().holdNextMessage();
    console().deskChange(kFader, 0, 20, 111); // in flight
    ASSERT_EQ(console().heldCount(), 1);
    write(kFader, 0, 20, 777);
    ASSERT_TRUE(console().waitUntilIdle());
    ASSERT_EQ(atConsole(kFader, 0, 20), 777); // the console took the editor's value last
    console().releaseHeld();
    settle();

    EXPECT_EQ(editor(kFader, 0, 20), 777);
    EXPECT_EQ(atConsole(kFader, 0, 20), 777);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_EQ(parameterMessages(), (QStringList{change(kFader, 0, 20, 777), request(kFader, 0, 20)}));
    EXPECT_EQ(api->crossings().openQuestions(), 0);
}

TEST_F(OnlineStepTest, ADeskChangeAfterTheRoundTripIsStoredWithoutAQuestion) {
    write(kFader, 0, 20, 777);
    ASSERT_TRUE(console().waitUntilIdle());
    // Long after the round trip, which runs from when the message has left on the wire (after the
    // initial requests queued before it).
    link->clock->advanceMicros(60 * 1000 * 1000);
    console().deskChange(kFader, 0, 20, 111);
    settle();

    EXPECT_EQ(editor(kFader, 0, 20), 111);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_EQ(parameterMessages(), QStringList{change(kFader, 0, 20, 777)});
}

TEST_F(OnlineStepTest, ADeskChangeMeetingAWriteStillToBeSentLetsTheUsersValueGoOut) {
    // The editor's write is marked but not yet sent.
    api->MAPI_setIgnoreIntermediateChanges(true);
    write(kFader, 0, 20, 777);
    console().deskChange(kFader, 0, 20, 111);
    settle();
    EXPECT_EQ(editor(kFader, 0, 20), 777);
    api->MAPI_setIgnoreIntermediateChanges(false);
    api->notifyTaskObject(kFader, false);
    settle();

    EXPECT_EQ(atConsole(kFader, 0, 20), 777);
    EXPECT_EQ(editor(kFader, 0, 20), 777);
    EXPECT_EQ(newDifferences(), QStringList());
    // The user's value, once; never the desk's own value back.
    const QStringList messages = parameterMessages();
    EXPECT_EQ(messages.count(change(kFader, 0, 20, 777)), 1);
    EXPECT_FALSE(messages.contains(change(kFader, 0, 20, 111)))
        << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OnlineStepTest, AWriteTheEngineLeavesAsItWasSendsNothing) {
    const int top = api->MAPI_getIndParamMax(kFader, 0, 20, nullptr);
    write(kFader, 0, 20, top);
    settle();
    console().clearReceived();
    // Held at the top of its range: the value stays, and the console already has it.
    api->MAPI_setIndParam(kFader, 0, 20, top + 1000, ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole);
    settle();
    EXPECT_EQ(editor(kFader, 0, 20), top);
    EXPECT_EQ(parameterMessages(), QStringList());
}

// A rule that stores the word itself answers other than 0 (the monitor level): still sent.
TEST_F(OnlineStepTest, AWriteTheEngineStoredIsSentWhateverItAnswers) {
    const int e = elem::kSetupMonitor;
    const int p = param::kSetupMonitor::kMonitorLevel;
    const int value = editor(e, p, 0) == 100 ? 200 : 100;
    api->MAPI_setIndParam(e, p, 0, value, ToralIMemAPI::kAllPlanes, IMemAPI::ePostToConsole);
    ASSERT_EQ(editor(e, p, 0), value);
    settle();
    EXPECT_EQ(atConsole(e, p, 0), value);
    EXPECT_TRUE(parameterMessages().contains(change(e, p, 0, value)));
    EXPECT_EQ(newDifferences(), QStringList());
}

// What a write moved beside its address travels with its send; a write never sent leaves nothing to
// be stamped onto the address's next send.
TEST_F(OnlineStepTest, AWriteNeverSentLeavesNothingOfWhatItMovedForALaterSend) {
    write(elem::kMixPair, param::kMixPair::kPair, 4, 1);
    settleQuestions();
    // Stored in the editor alone, with its paired fader beside it.
    ASSERT_EQ(
        api->MAPI_setIndParam(elem::kMixFader, 0, 4, 500, ToralIMemAPI::kAllPlanes, IMemAPI::eNoPostAction),
        0);
    ASSERT_EQ(editor(elem::kMixFader, 0, 5), 500);
    link->clock->advanceMicros((TCrossingGuard::kRoundTripMs + 100) * 1000);
    console().deskChange(elem::kMixPair, param::kMixPair::kPair, 4, 0);
    settleQuestions();
    ASSERT_EQ(editor(elem::kMixPair, param::kMixPair::kPair, 4), 0);
    console().clearReceived();
    write(elem::kMixFader, 0, 4, 600); // unpaired now: it moves nothing beside it
    ASSERT_TRUE(console().waitUntilIdle());
    console().deskChange(elem::kMixFader, 0, 5, 111);
    settleQuestions();

    EXPECT_EQ(editor(elem::kMixFader, 0, 5), 111);
    EXPECT_EQ(parameterMessages(), QStringList{change(elem::kMixFader, 0, 4, 600)});
}

// ---- A console silent for less than the presence time-out ------------------------------------

enum class Desk {
    None,
    After,    // moved the same fader after the editor's value arrived, its change stored
    InFlight, // moved it after the editor's value arrived, its change still on the way
    Lost,     // moved another fader while silent: its change never reaches the editor
    PutBack,  // put the fader back to the value it held at the start while silent, its change lost
};

// What came before the case: a write of the fader taken back in the moment before the task sent it,
// then the desk's move of it (111), stored.
enum class TakenBack {
    None,
    WrittenBack, // the user's fader moved and back to the console's value
    Undone,      // the user's fader moved and its step undone
};

struct ShortSilence {
    const char* name;
    std::int64_t beatMs; // the console's presence messages, as the editor learns them
    std::int64_t gapMs;  // from the presence message before to the one after
    bool silent;         // the console dropped what it was sent meanwhile
    int sends;           // how often the editor's value goes out; -1 not counted
    Desk desk;
    bool told; // the user is told the two may differ (and answers Re-Synchronize when the desk was lost)
    TakenBack takenBack = TakenBack::None;
    // The console answers the value the fader held before the editor's: whether it missed the send
    // or the desk put the fader back no message tells. Both keep their value, and the user is told.
    bool apart = false;
};

class ShortSilenceTest : public OnlineStepTest, public ::testing::WithParamInterface<ShortSilence> {};

TEST_P(ShortSilenceTest, WhatTheConsoleMayHaveMissedIsAskedForAndTheUserIsTold) {
    const ShortSilence c = GetParam();
    const int start = atConsole(kFader, 0, 30);
    if (c.takenBack != TakenBack::None) {
        // Nothing is sent meanwhile: the task reads the marks under the memory's lock, held here
        // as a write of several words holds it.
        {
            const MemAPILockGuard lock(*api);
            api->MAPI_suspendNotifications(true);
            step(kFader, 0, 30, start + 200);
            if (c.takenBack == TakenBack::WrittenBack)
                step(kFader, 0, 30, start);
            else
                ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
            api->MAPI_suspendNotifications(false);
        }
        sentAndTaken();
        console().deskChange(kFader, 0, 30, 111);
        settle();
        ASSERT_EQ(editor(kFader, 0, 30), 111);
        ASSERT_TRUE(parameterMessages().isEmpty())
            << parameterMessages().join(QLatin1Char('\n')).toStdString();
    }
    beat(c.beatMs);
    settle();
    const std::int64_t lastBeat = lastPresenceMs;
    console().clearReceived();
    console().setSilent(c.silent);
    write(kFader, 0, 30, 300);
    write(elem::kInputPan, param::kInputPan::kChannelPan, 30, 20);
    ASSERT_TRUE(console().waitUntilIdle());
    if (c.desk == Desk::After) {
        // Past the round trip of the last send, which the throttle let leave a little later.
        link->clock->advanceMicros((TCrossingGuard::kRoundTripMs + 10) * 1000);
        console().deskChange(kFader, 0, 30, 111);
        settle();
        ASSERT_EQ(editor(kFader, 0, 30), 111);
    } else if (c.desk == Desk::InFlight) {
        console().holdNextMessage();
        console().deskChange(kFader, 0, 30, 111);
        ASSERT_EQ(console().heldCount(), 1);
    } else if (c.desk == Desk::Lost) {
        console().setValue(kFader, 0, 31, 311); // its change dropped with the rest
    } else if (c.desk == Desk::PutBack) {
        console().setSilent(true);
        console().deskChange(kFader, 0, 30, start);
    }
    ASSERT_LE(link->clock->nowMs(), lastBeat + c.gapMs);
    link->clock->advanceMicros((lastBeat + c.gapMs) * 1000 - link->clock->nowMicros());
    console().setSilent(false);
    ui.boxAnswers.push_back(c.desk == Desk::Lost ? QMessageBox::Yes : QMessageBox::No);
    presence();
    if (c.desk == Desk::InFlight) {
        settleQuestions();
        console().releaseHeld();
    }
    settleQuestions();
    if (c.desk == Desk::Lost) {
        ASSERT_TRUE(waitFor([&] { return resyncResult != -1; }));
    }
    settleQuestions();

    const int expected = c.desk == Desk::After || c.desk == Desk::InFlight ? 111
                         : c.desk == Desk::PutBack                         ? start
                                                                           : 300;
    EXPECT_EQ(api->MAPI_online(), IMemAPI::kOnlineBoth);
    if (c.apart) {
        // The user's value stays in the editor, the console's at the console.
        EXPECT_EQ(atConsole(kFader, 0, 30), start);
        EXPECT_EQ(editor(kFader, 0, 30), 300);
        const QStringList apart = newDifferences();
        EXPECT_TRUE(apart.contains(QStringLiteral("%1/0/30").arg(kFader))) << apart.join(' ').toStdString();
        for (const QString& d : apart)
            EXPECT_TRUE(d.endsWith(QLatin1String("/30"))) << d.toStdString();
    } else if (c.desk != Desk::Lost) {
        EXPECT_EQ(atConsole(kFader, 0, 30), expected);
        EXPECT_EQ(editor(kFader, 0, 30), expected);
        EXPECT_EQ(newDifferences(), QStringList());
    } else {
        EXPECT_EQ(editor(kFader, 0, 31), 311);
        EXPECT_EQ(newDifferences(), QStringList());
    }
    const QStringList messages = parameterMessages();
    if (c.sends >= 0) {
        EXPECT_EQ(messages.count(change(kFader, 0, 30, 300)), c.sends)
            << messages.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_FALSE(messages.contains(change(kFader, 0, 30, 111))) << "the desk's own value went back";
    if (c.told) {
        EXPECT_TRUE(toldApart("The console did not answer for a while."));
        EXPECT_EQ(ui.boxes.size(), 1u);
        // Declined, still apart; brought together by Re-Synchronize.
        EXPECT_EQ(api->stepWatch().mayDiffer(), c.desk != Desk::Lost);
    } else {
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_FALSE(api->stepWatch().mayDiffer());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortSilenceTest,
    ::testing::Values(
        ShortSilence{"DroppedThenLate", 1000, 1501, true, 1, Desk::None, true, TakenBack::None, true},
        ShortSilence{"TakenThenLate", 1000, ToralIMemAPIQObject::kPresenceTimeoutMs - 1, false, 1, Desk::None,
                     true},
        ShortSilence{"OnTime", 1000, 1500, false, 1, Desk::None, false},
        ShortSilence{"MovedAtTheDeskThenLate", 1000, 1501, false, 1, Desk::After, true},
        ShortSilence{"MovedAtTheDeskInFlightThenLate", 1000, 1501, false, 1, Desk::InFlight, true},
        ShortSilence{"MovedAtTheDeskAndLostThenLate", 1000, 4000, true, -1, Desk::Lost, true},
        ShortSilence{"BeatOf300DroppedThenASecond", 300, 1000, true, 1, Desk::None, true, TakenBack::None,
                     true},
        ShortSilence{"BeatOf300OnTime", 300, 450, false, 1, Desk::None, false},
        ShortSilence{"BeatOf1020OnTime", 1020, 1530, false, 1, Desk::None, false},
        ShortSilence{"PutBackAtTheDeskThenLate", 1000, 1501, false, 1, Desk::PutBack, true, TakenBack::None,
                     true},
        // The value the console held before the write taken back is no "before" of
        // the send that later left: the desk's move back to it stands.
        ShortSilence{"AfterAWriteTakenBackPutBackAtTheDeskThenLate", 1000, 1501, false, 1, Desk::PutBack,
                     true, TakenBack::WrittenBack},
        ShortSilence{"AfterAnUndoneWritePutBackAtTheDeskThenLate", 1000, 1501, false, 1, Desk::PutBack, true,
                     TakenBack::Undone}),
    [](const ::testing::TestParamInfo<ShortSilence>& info) { return std::string(info.param.name); });

// A GUI busy when a presence message arrives handles it late: it came on time all the same.
TEST_F(OnlineStepTest, APresenceHandledAfterAStallOfTheGuiCameOnTime) {
    beat(1000);
    settle();
    console().clearReceived();
    write(kFader, 0, 30, 300);
    ASSERT_TRUE(console().waitUntilIdle());
    link->clock->advanceMicros((lastPresenceMs + 1000) * 1000 - link->clock->nowMicros());
    QSignalSpy taken(api->qobject(), SIGNAL(onlineChanged(bool)));
    console().sendPresence();
    // Read, and waiting for the GUI thread, which is busy for two seconds.
    ASSERT_TRUE(waitForWithoutEvents([&] { return console().quiet(); }));
    ASSERT_TRUE(taken.isEmpty());
    const std::int64_t readMs = link->clock->nowMs();
    link->clock->advanceMicros(2000 * 1000);
    ASSERT_TRUE(waitFor([&] { return !taken.isEmpty(); }));
    // The console is due again from when the presence was read.
    EXPECT_EQ(api->qobject()->presenceDueMs(), readMs + ToralIMemAPIQObject::kPresenceTimeoutMs);
    settleQuestions();

    EXPECT_EQ(parameterMessages(), QStringList{change(kFader, 0, 30, 300)});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, ADeskChangeThatCrossesAnUndoIsSettledByAskingTheConsole) {
    const int pan = elem::kInputPan;
    const int channelPan = param::kInputPan::kChannelPan;
    const int before = editor(pan, channelPan, 5);
    write(pan, channelPan, 5, before + 20);
    settle();
    console().clearReceived();
    // The undo step of that edit.
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream out(buffer);
        out.setVersion(TParamInfo::kStreamVersion);
        TParamInfo record;
        record.element = static_cast<short>(pan);
        record.param = static_cast<short>(channelPan);
        record.channel = 5;
        record.value = before;
        TParamInfoWriter(record, &out);
    }
    buffer->close();
    api->MAPI_pushUndoObject(buffer);

    console().holdNextMessage();
    console().deskChange(pan, channelPan, 5, before - 30); // in flight
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld();
    settle();

    EXPECT_EQ(editor(pan, channelPan, 5), atConsole(pan, channelPan, 5));
    EXPECT_EQ(editor(pan, channelPan, 5), before);
    EXPECT_EQ(newDifferences(), QStringList());
    // On the crossed address: the undone value, then the question; never the desk's value back.
    QStringList onPan;
    for (const QString& m : parameterMessages())
        if (m.contains(QStringLiteral(" %1/%2/5").arg(pan).arg(channelPan)))
            onPan << m;
    EXPECT_EQ(onPan, (QStringList{change(pan, channelPan, 5, before), request(pan, channelPan, 5)}));
}

TEST(CrossingGuardTest, AnAnswerOlderThanTheEditorsLastSendIsAskedForAgain) {
    using Verdict = TCrossingGuard::Verdict;
    using Keys = QVector<TAddress::Key>;
    const auto none = [](TAddress::Key) { return false; };
    const TAddress::Key three = TAddress::key(kFader, 0, 3);
    const TAddress::Key four = TAddress::key(kFader, 0, 4);
    TCrossingGuard guard;
    Keys ask;
    guard.sent(kFader, 0, 3, 1000, 1000);
    EXPECT_EQ(guard.judge(three, {three}, none, 1100, &ask), Verdict::Ask); // the desk's change
    EXPECT_EQ(ask, Keys{three});
    guard.asked(three, 1100);
    guard.sent(kFader, 0, 3, 1150, 1150); // the user moves on before the answer
    ask.clear();
    EXPECT_EQ(guard.judge(three, {three}, none, 1160, &ask), Verdict::Ask); // older than that send
    guard.asked(three, 1160);
    // Within that send's round trip: a desk change the console sent before it took the send may come
    // before the answer (which may be lost). Dropped; the question stays open until due.
    EXPECT_EQ(guard.judge(three, {three}, none, 1170, &ask), Verdict::Wait);
    EXPECT_EQ(guard.openQuestions(), 1);
    guard.asked(three, 1661);                                                 // asked again once due
    EXPECT_EQ(guard.judge(three, {three}, none, 1670, &ask), Verdict::Store); // the console's latest
    EXPECT_EQ(guard.openQuestions(), 0);
    EXPECT_EQ(guard.judge(three, {three}, none, 1151 + TCrossingGuard::kRoundTripMs, &ask), Verdict::Store);
    // The round trip runs from when the message has left; what a write moved beside its address
    // left with it, and a change meeting that asks for all of them.
    guard.moved(kFader, 0, 4, {three});
    guard.sent(kFader, 0, 4, 2000, 2000);
    ask.clear();
    EXPECT_EQ(guard.judge(three, {three}, none, 2000 + TCrossingGuard::kRoundTripMs, &ask), Verdict::Ask);
    EXPECT_EQ(ask, (Keys{three, four}));
    // A user's value still to be sent beside the change is the later one.
    const auto fourPending = [=](TAddress::Key k) { return k == four; };
    ask.clear();
    EXPECT_EQ(guard.judge(four, {four, three}, fourPending, 5000, &ask), Verdict::Keep);
    EXPECT_TRUE(ask.isEmpty());
    // Within the round trip, a change that agrees with the editor (moves nothing) answers the
    // question whichever it is.
    guard.sent(kFader, 0, 3, 6000, 6000);
    EXPECT_EQ(guard.judge(three, {three}, none, 6010, &ask), Verdict::Ask);
    guard.asked(three, 6010);
    EXPECT_EQ(guard.judge(three, {}, none, 6020, &ask), Verdict::Store);
    EXPECT_EQ(guard.openQuestions(), 0);
}

// An answer found older than a send since is asked for again a bounded number of rounds: a word the
// editor's sends keep moving is given up as lost once due, never asked without end.
TEST(CrossingGuardTest, AQuestionTheEditorsSendsKeepOlderIsGivenUp) {
    using Verdict = TCrossingGuard::Verdict;
    const auto none = [](TAddress::Key) { return false; };
    const TAddress::Key three = TAddress::key(kFader, 0, 3);
    TCrossingGuard guard;
    QVector<TAddress::Key> ask;
    std::int64_t now = 1000;
    guard.sent(kFader, 0, 3, now, now);
    EXPECT_EQ(guard.judge(three, {three}, none, now + 10, &ask), Verdict::Ask);
    const auto round = [&] {
        guard.asked(three, now += 20);
        now += 10;
        guard.sent(kFader, 0, 3, now, now);
        ask.clear();
        return guard.judge(three, {three}, none, now += 10, &ask);
    };
    for (int r = 1; r <= TCrossingGuard::kMaxRounds; ++r)
        EXPECT_EQ(round(), Verdict::Ask) << "round " << r;
    EXPECT_EQ(round(), Verdict::Wait);
    std::vector<TAddress::Key> lost;
    EXPECT_TRUE(guard.overdue(now + TCrossingGuard::kRoundTripMs + 1, &lost).isEmpty());
    EXPECT_EQ(lost, std::vector<TAddress::Key>{three});
    EXPECT_EQ(guard.openQuestions(), 0);
}

TEST(CrossingGuardTest, ARecallInFlightMeetsEveryChangeAndAnswerFromBeforeIt) {
    using Verdict = TCrossingGuard::Verdict;
    using Keys = QVector<TAddress::Key>;
    const auto none = [](TAddress::Key) { return false; };
    const TAddress::Key pan = TAddress::key(elem::kInputPan, 1, 0);
    const TAddress::Key backup = TAddress::key(elem::kBackupInputPan, 1, 0);
    const TAddress::Key three = TAddress::key(kFader, 0, 3);
    TCrossingGuard guard;
    Keys ask;
    // A question about fader ch 3 is out when the recall leaves; its answer may be from before.
    guard.sent(kFader, 0, 3, 900, 900);
    EXPECT_EQ(guard.judge(three, {three}, none, 950, &ask), Verdict::Ask);
    guard.asked(three, 950);
    guard.recalled(1000, true);
    bool raw = false, rules = false;
    guard.recallsInFlight(1000 + TCrossingGuard::kRoundTripMs, &raw, &rules);
    EXPECT_TRUE(raw);
    EXPECT_FALSE(rules);
    ask.clear();
    EXPECT_EQ(guard.judge(three, {three}, none, 1010, &ask), Verdict::Ask);
    EXPECT_EQ(ask, Keys{three});
    guard.asked(three, 1010);
    // Asked after the recall, a change within its round trip may still be the desk's from before it
    // (the answer comes behind it): dropped, the question waits. Once that round trip is over: the answer.
    EXPECT_EQ(guard.judge(three, {three}, none, 901 + TCrossingGuard::kRoundTripMs, &ask), Verdict::Wait);
    EXPECT_EQ(guard.judge(three, {three}, none, 1011 + TCrossingGuard::kRoundTripMs, &ask), Verdict::Store);
    // A desk change within the recall's round trip, on any address: it and what it moved are asked for.
    ask.clear();
    EXPECT_EQ(guard.judge(pan, {pan, backup}, none, 1000 + TCrossingGuard::kRoundTripMs, &ask), Verdict::Ask);
    EXPECT_EQ(ask, (Keys{pan, backup}));
    ask.clear();
    EXPECT_EQ(guard.judge(pan, {pan, backup}, none, 1001 + TCrossingGuard::kRoundTripMs, &ask),
              Verdict::Store);
    guard.recalled(2000, false);
    guard.recallsInFlight(2000, &raw, &rules);
    EXPECT_FALSE(raw);
    EXPECT_TRUE(rules);
    guard.clear();
    guard.recallsInFlight(2000, &raw, &rules);
    EXPECT_FALSE(rules);
    EXPECT_EQ(guard.judge(pan, {pan}, none, 2000, &ask), Verdict::Store);
}

// Links as a test sees them: mix pair switch 33/0/4 (and its partner word 33/0/5) ties mix faders
// ch 4 and 5 of element 77.
TCrossingGuard::Links testLinks() {
    using Key = TAddress::Key;
    const Key on4 = TAddress::key(33, 0, 4), on5 = TAddress::key(33, 0, 5);
    const Key f4 = TAddress::key(77, 0, 4), f5 = TAddress::key(77, 0, 5);
    TCrossingGuard::Links links;
    links.isSwitch = [=](Key k) { return k == on4 || k == on5; };
    links.switchesOf = [=](Key k) { return k == f4 || k == f5 ? QVector<Key>{on4, on5} : QVector<Key>{}; };
    links.partnersOf = [=](Key k) {
        if (k == f4)
            return QVector<Key>{f5};
        if (k == f5)
            return QVector<Key>{f4};
        return QVector<Key>{};
    };
    return links;
}

struct GuardCase {
    const char* name;
    TAddress::Key sent;               // the editor's send, 100 ms before the desk's change
    QVector<TAddress::Key> sentMoved; // what its rules moved beside it
    TAddress::Key changed;            // the desk's change
    QVector<TAddress::Key> spread;    // what storing it moves in the editor now
    TCrossingGuard::Verdict verdict;
    QVector<TAddress::Key> ask; // asked at once
};

class CrossingGuardLinkTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CrossingGuardLinkTest, AChangeThatMakesOrRemovesALinkMeetsWhatTheLinkTies) {
    const GuardCase c = GetParam();
    const auto none = [](TAddress::Key) { return false; };
    TCrossingGuard guard;
    guard.moved(int(c.sent >> 32), int((c.sent >> 16) & 0xFFFF), int(c.sent & 0xFFFF), c.sentMoved);
    guard.sent(int(c.sent >> 32), int((c.sent >> 16) & 0xFFFF), int(c.sent & 0xFFFF), 1000, 1000);
    QVector<TAddress::Key> ask;
    EXPECT_EQ(guard.judge(c.changed, c.spread, none, 1100, &ask, testLinks()), c.verdict);
    EXPECT_EQ(ask, c.ask);
    // Without links the two never met.
    ask.clear();
    TCrossingGuard blind;
    blind.moved(int(c.sent >> 32), int((c.sent >> 16) & 0xFFFF), int(c.sent & 0xFFFF), c.sentMoved);
    blind.sent(int(c.sent >> 32), int((c.sent >> 16) & 0xFFFF), int(c.sent & 0xFFFF), 1000, 1000);
    EXPECT_EQ(blind.judge(c.changed, c.spread, none, 1100, &ask), TCrossingGuard::Verdict::Store);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossingGuardLinkTest,
    ::testing::Values(
        // The user switched the pair off; the desk's fader ch 4, made while it was on,
        // stores ch 4 alone here: ch 4, the switch and ch 5 are asked for.
        GuardCase{"TheUsersUnlinkingMeetsTheDesksFader",
                  TAddress::key(33, 0, 4),
                  {TAddress::key(33, 0, 5)},
                  TAddress::key(77, 0, 4),
                  {TAddress::key(77, 0, 4)},
                  TCrossingGuard::Verdict::Ask,
                  {TAddress::key(77, 0, 4), TAddress::key(33, 0, 4), TAddress::key(77, 0, 5)}},
        // The desk switched the pair off; the user's fader ch 4 moved ch 5 here: the
        // switch, then the user's write and all it moved.
        GuardCase{"TheDesksUnlinkingMeetsTheUsersFader",
                  TAddress::key(77, 0, 4),
                  {TAddress::key(77, 0, 5)},
                  TAddress::key(33, 0, 4),
                  {TAddress::key(33, 0, 4), TAddress::key(33, 0, 5)},
                  TCrossingGuard::Verdict::Ask,
                  {TAddress::key(33, 0, 4), TAddress::key(77, 0, 4), TAddress::key(77, 0, 5)}}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST(CrossingGuardTest, KeepUnderAOneWayRuleAsksOnceTheUsersValueHasGone) {
    using Key = TAddress::Key;
    using Verdict = TCrossingGuard::Verdict;
    const Key on4 = TAddress::key(33, 0, 4), on5 = TAddress::key(33, 0, 5);
    const Key f4 = TAddress::key(77, 0, 4), f5 = TAddress::key(77, 0, 5);
    const auto f5Pending = [=](Key k) { return k == f5; };
    TCrossingGuard guard;
    QVector<Key> ask;
    // The desk's fader ch 4 moves ch 5, which waits to be sent: the user's ch 5 moves ch 4 at the
    // console too. Nothing to ask.
    EXPECT_EQ(guard.judge(f4, {f4, f5}, f5Pending, 1000, &ask, testLinks()), Verdict::Keep);
    EXPECT_EQ(guard.waitingQuestions(), 0);
    // The desk switches the pair on, copying ch 4 over the user's ch 5: the user's value does not
    // copy it back. Asked for once ch 5 has gone, the switch first, and what else its rules moved.
    EXPECT_EQ(guard.judge(on4, {on4, on5, f5}, f5Pending, 1000, &ask, testLinks()), Verdict::Keep);
    EXPECT_TRUE(ask.isEmpty());
    EXPECT_EQ(guard.waitingQuestions(), 1);
    EXPECT_TRUE(guard.sent(77, 0, 4, 1100, 1100).isEmpty());
    EXPECT_EQ(guard.sent(77, 0, 5, 1100, 1100), (QVector<Key>{on4, f5, f4, on5}));
    EXPECT_EQ(guard.waitingQuestions(), 0);
    // A change stored while the switch tying what it reaches still waits: asked for after it.
    const auto on4Pending = [=](Key k) { return k == on4; };
    EXPECT_EQ(guard.judge(f5, {f5, f4}, on4Pending, 5000, &ask, testLinks()), Verdict::Store);
    EXPECT_EQ(guard.waitingQuestions(), 1);
    EXPECT_EQ(guard.sent(33, 0, 4, 5100, 5100), (QVector<Key>{f5, f4}));
    // Nothing waits once the link has gone down or come back.
    EXPECT_EQ(guard.judge(f5, {f5, f4}, on4Pending, 9000, &ask, testLinks()), Verdict::Store);
    guard.clear();
    EXPECT_EQ(guard.waitingQuestions(), 0);
}

TEST(CrossingGuardTest, AChangeALinkSwitchStillAskedForTiesIsAskedForBehindIt) {
    using Key = TAddress::Key;
    const Key on4 = TAddress::key(33, 0, 4), f5 = TAddress::key(77, 0, 5);
    const auto none = [](Key) { return false; };
    const Key f4 = TAddress::key(77, 0, 4);
    TCrossingGuard guard;
    QVector<Key> ask;
    EXPECT_EQ(guard.judge(f5, {f5}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Store);
    // The desk's pair on, which copied ch 4 over ch 5 here, meets the user's ch 4: dropped and asked.
    guard.sent(77, 0, 4, 1000, 1000);
    EXPECT_EQ(guard.judge(on4, {on4, f5}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Ask);
    EXPECT_EQ(ask.first(), on4);
    EXPECT_TRUE(ask.contains(f4));
    guard.asked(on4, 1000);
    ask.clear();
    EXPECT_EQ(guard.judge(f5, {f5}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Follow);
    // With its partner: a desk's own change on that link moved it there.
    EXPECT_EQ(ask, (QVector<Key>{f5, f4}));
    guard.asked(f5, 1000);
    guard.asked(f4, 1000);
    ask.clear();
    EXPECT_EQ(guard.judge(f5, {f5}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Follow);
    EXPECT_TRUE(ask.isEmpty());
    // The switch answered: what it ties is answered as any other.
    EXPECT_EQ(guard.judge(on4, {on4}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Store);
    EXPECT_EQ(guard.judge(f5, {f5}, none, 1000, &ask, testLinks()), TCrossingGuard::Verdict::Store);
    // (The partner's answer crosses the user's ch 4 and stays open.)
    EXPECT_EQ(guard.openQuestions(), 1);
}

// Asked twice, an address is answered twice; an answer still owed once the round trip of the last
// request is over was lost, and the next change of the address is judged as the desk's: here one a
// link switch still asked for ties, asked for behind it.
TEST(CrossingGuardTest, AnAnswerStillOwedAfterTheRoundTripIsNoAnswer) {
    using Key = TAddress::Key;
    const Key on4 = TAddress::key(33, 0, 4), f5 = TAddress::key(77, 0, 5);
    const auto none = [](Key) { return false; };
    TCrossingGuard guard;
    QVector<Key> ask;
    guard.sent(77, 0, 4, 1000, 1000);
    guard.asked(f5, 1000);
    guard.asked(f5, 1000);
    EXPECT_EQ(guard.judge(f5, {f5}, none, 1010, &ask, testLinks()), TCrossingGuard::Verdict::Store);
    // The desk's pair on meets the user's ch 4, and is asked for again once overdue.
    ASSERT_EQ(guard.judge(on4, {on4, f5}, none, 1020, &ask, testLinks()), TCrossingGuard::Verdict::Ask);
    guard.asked(on4, 1020);
    std::vector<Key> lost;
    const std::int64_t again = 1020 + TCrossingGuard::kRoundTripMs + 1;
    ASSERT_EQ(guard.overdue(again, &lost), QVector<Key>{on4});
    guard.asked(on4, again);
    ask.clear();
    EXPECT_EQ(guard.judge(f5, {f5}, none, again + 10, &ask, testLinks()), TCrossingGuard::Verdict::Follow);
}

TEST(CrossingGuardTest, AQuestionUnansweredIsAskedAgainAndThenGivenUp) {
    const TAddress::Key key = TAddress::key(kFader, 0, 3);
    TCrossingGuard guard;
    std::int64_t now = 1000;
    guard.asked(key, now);
    std::vector<TAddress::Key> lost;
    EXPECT_TRUE(guard.overdue(now + TCrossingGuard::kRoundTripMs, &lost).isEmpty());
    for (int asks = 1; asks < TCrossingGuard::kMaxAsks; ++asks) {
        now += TCrossingGuard::kRoundTripMs + 1;
        EXPECT_EQ(guard.overdue(now, &lost), QVector<TAddress::Key>{key});
        guard.asked(key, now);
    }
    EXPECT_TRUE(lost.empty());
    EXPECT_TRUE(guard.overdue(now + TCrossingGuard::kRoundTripMs + 1, &lost).isEmpty());
    EXPECT_EQ(lost, std::vector<TAddress::Key>{key});
    EXPECT_EQ(guard.openQuestions(), 0);
    EXPECT_EQ(guard.nextDue(), -1);
}

// ---- Crossings on addresses that a rule links --------------------------------------------------

class LinkedCrossingTest;

struct LinkedCrossing {
    const char* name;
    std::function<void(LinkedCrossingTest&)> before; // settled before the desk's change
    int element, param, channel, value;              // the desk's change, in flight
    std::function<void(LinkedCrossingTest&)> edit;   // the editor's side meanwhile
};

class LinkedCrossingTest : public OnlineStepTest, public ::testing::WithParamInterface<LinkedCrossing> {
public:
    void userWrite(int e, int p, int c, int v) { write(e, p, c, v); }
    void pairOnAsAStep(int mix) {
        api->undoStores().beginEdit();
        write(elem::kMixPair, param::kMixPair::kPair, mix, 1);
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
    }
    void undo() { ASSERT_EQ(api->MAPI_performUndoRedo(true), 0); }
    void linkGroupA() {
        for (int channel : {0, 2})
            write(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, channel, 1);
    }
    using OnlineStepTest::recall;
    // The desk's change reaches the editor now and is asked for; the answer waits until the edit
    // has gone, so that it meets it whatever the threads' timing.
    void land(int e, int p, int c) {
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        ASSERT_TRUE(console().waitUntilIdle());
        console().releaseHeldAndHoldNextAnswer();
        ASSERT_TRUE(waitFor([&] { return parameterMessages().contains(request(e, p, c)); }));
    }
};

// Every cell the editor had to send has gone.
TEST_P(LinkedCrossingTest, BothSidesEndWithWhatTheConsoleKept) {
    const LinkedCrossing c = GetParam();
    if (c.before)
        c.before(*this);
    settle();
    baseline = differences();
    console().clearReceived();

    console().holdNextMessage();
    console().deskChange(c.element, c.param, c.channel, c.value); // in flight
    ASSERT_EQ(console().heldCount(), 1);
    c.edit(*this);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld();
    settleQuestions();

    // A backup fader word no question reads may stay apart, and only where the editor says so.
    QStringList apart = newDifferences();
    if (api->stepWatch().mayDiffer())
        apart.erase(std::remove_if(apart.begin(), apart.end(),
                                   [](const QString& d) {
                                       const int e = d.section(QLatin1Char('/'), 0, 0).toInt();
                                       return e == elem::kBackupInputFader || e == elem::kBackupMixFader ||
                                              e == elem::kBackupMatrixFader || e == elem::kBackupStereoFader;
                                   }),
                    apart.end());
    EXPECT_EQ(apart, QStringList()) << parameterMessages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(api->crossings().openQuestions(), 0);
    EXPECT_TRUE(parameterMessages().contains(request(c.element, c.param, c.channel)))
        << parameterMessages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedCrossingTest,
    ::testing::Values(
        LinkedCrossing{
            "MixPair",
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixPair, param::kMixPair::kPair, 4, 1); },
            elem::kMixFader, 0, 5, 111,
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixFader, 0, 4, 777); }},
        LinkedCrossing{"StereoMaster", nullptr, elem::kStereoFader, 0, 1, 222,
                       [](LinkedCrossingTest& t) { t.userWrite(elem::kStereoFader, 0, 0, 600); }},
        // (A paired mix's pan stays at its end: the desk cannot move it.)
        LinkedCrossing{"UndoOfPairOnMeetsTheDesksEvenFader",
                       [](LinkedCrossingTest& t) { t.pairOnAsAStep(4); }, elem::kMixFader, 0, 4, 612,
                       [](LinkedCrossingTest& t) { t.undo(); }},
        LinkedCrossing{"UndoOfPairOnMeetsTheDesksOddFader", [](LinkedCrossingTest& t) { t.pairOnAsAStep(0); },
                       elem::kMixFader, 0, 1, 612, [](LinkedCrossingTest& t) { t.undo(); }},
        // One side's change makes or removes the link the other side's change runs on.
        LinkedCrossing{
            "UserPairOffMeetsTheDesksFader",
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixPair, param::kMixPair::kPair, 4, 1); },
            elem::kMixFader, 0, 4, 111,
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixPair, param::kMixPair::kPair, 4, 0); }},
        LinkedCrossing{
            "DeskPairOffMeetsTheUsersFader",
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixPair, param::kMixPair::kPair, 4, 1); },
            elem::kMixPair, param::kMixPair::kPair, 4, 0,
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixFader, 0, 4, 777); }},
        LinkedCrossing{
            "UserPairOnMeetsTheDesksPartnerFader", nullptr, elem::kMixFader, 0, 5, 425,
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMixPair, param::kMixPair::kPair, 4, 1); }},
        LinkedCrossing{
            "UserMatrixPairOnMeetsTheDesksPartnerFader", nullptr, elem::kMatrixFader, 0, 1, 401,
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 1); }},
        LinkedCrossing{"UndoOfPairOnMeetsTheDesksSend", [](LinkedCrossingTest& t) { t.pairOnAsAStep(4); },
                       elem::kInputToMix, param::kInputToMix::kMix5Level, 0, 541,
                       [](LinkedCrossingTest& t) { t.undo(); }},
        // Inputs 1 and 3 in link group A: one side takes input 3 out while the other moves a fader
        // the group links.
        LinkedCrossing{"UserLeavesTheLinkGroupMeetsTheDesksFader",
                       [](LinkedCrossingTest& t) { t.linkGroupA(); }, elem::kInputFader, 0, 0, 111,
                       [](LinkedCrossingTest& t) {
                           t.userWrite(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 2, 0);
                       }},
        LinkedCrossing{"DeskLeavesTheLinkGroupMeetsTheUsersFader",
                       [](LinkedCrossingTest& t) { t.linkGroupA(); }, elem::kGroupID_Input,
                       param::kGroupID_Input::kGroupID, 2, 0,
                       [](LinkedCrossingTest& t) { t.userWrite(elem::kInputFader, 0, 0, 777); }},
        // The user's recall reaches the console after the desk's change: the recall's words stand
        // there, and the desk's change arrives after the recall here.
        LinkedCrossing{"SceneRecallMeetsTheDesksPan", nullptr, elem::kInputPan, param::kInputPan::kChannelPan,
                       0, -63, [](LinkedCrossingTest& t) { t.recall(CLibraryBase::kLibScene); }},
        LinkedCrossing{"SceneRecallAndTheUsersFaderMeetTheDesksFader", nullptr, elem::kMatrixFader, 0, 1, 0,
                       [](LinkedCrossingTest& t) {
                           t.recall(CLibraryBase::kLibScene);
                           t.userWrite(elem::kMatrixFader, 0, 1, 1);
                       }},
        LinkedCrossing{"SceneRecallMeetsTheDesksStereoFader", nullptr, elem::kStereoFader, 0, 0, 1,
                       [](LinkedCrossingTest& t) { t.recall(CLibraryBase::kLibScene); }},
        LinkedCrossing{"InputLibraryRecallMeetsTheDesksPan", nullptr, elem::kInputPan,
                       param::kInputPan::kChannelPan, 0, -63,
                       [](LinkedCrossingTest& t) { t.recall(CLibraryBase::kLibInputChannel); }},
        LinkedCrossing{"InputLibraryRecallMeetsTheDesksSend", nullptr, elem::kInputToMix,
                       param::kInputToMix::kMix6Level, 0, 1,
                       [](LinkedCrossingTest& t) { t.recall(CLibraryBase::kLibInputChannel); }},
        // The desk's pair off, asked for, then the user's fader on the pair and pair off: the
        // console ran the fader without the link; the faders are asked for.
        LinkedCrossing{
            "UsersFaderAndPairOffMeetTheAnswerAboutTheDesksPairOff",
            [](LinkedCrossingTest& t) { t.userWrite(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 1); },
            elem::kMatrixPair, param::kMatrixPair::kPair, 0, 0,
            [](LinkedCrossingTest& t) {
                t.land(elem::kMatrixPair, param::kMatrixPair::kPair, 0);
                t.userWrite(elem::kMatrixFader, 0, 0, 1);
                t.userWrite(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 0);
            }}),
    [](const ::testing::TestParamInfo<LinkedCrossing>& info) { return std::string(info.param.name); });

TEST_F(OnlineStepTest, AWriteStillToBeSentGoesToTheConsoleBeforeARecallOnEitherSide) {
    // Held back by a drag, then the scene is recalled over it: the fader's rule wrote its backup
    // word here, and the console runs the recall on the same. A recall at the desk met the write on
    // the way: the console is asked what it kept.
    for (bool atTheDesk : {false, true}) {
        SCOPED_TRACE(atTheDesk ? "at the desk" : "by the user");
        console().clearReceived();
        api->MAPI_setIgnoreIntermediateChanges(true);
        write(elem::kStereoFader, 0, 0, atTheDesk ? 2 : 1);
        recall(CLibraryBase::kLibScene, atTheDesk);
        settle();
        api->MAPI_setIgnoreIntermediateChanges(false);
        api->notifyTaskObject(elem::kStereoFader, false);
        sentAndTaken();
        settleQuestions();

        EXPECT_EQ(newDifferences(), QStringList());
        // (Behind what the write marked before it, in the order the editor applied them.)
        const QStringList messages = parameterMessages();
        const int fader = messages.indexOf(change(elem::kStereoFader, 0, 0, atTheDesk ? 2 : 1));
        EXPECT_GE(fader, 0) << messages.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(messages.indexOf(request(elem::kStereoFader, 0, 0)) > fader, atTheDesk);
        EXPECT_FALSE(api->stepWatch().mayDiffer());
    }
}

TEST_F(OnlineStepTest, TheUsersSceneStoreSendsItsDateAndTimeOnceBeforeTheStore) {
    // Sent again after the store, the stamp would overwrite the console's own when it stores next.
    IMemAPI::TLibData data;
    api->MAPI_getLibInfo(CLibraryBase::kLibScene, 0, nullptr, &data, false, 0);
    QObject* entry = nullptr;
    api->MAPI_getLibInfo(CLibraryBase::kLibScene, static_cast<short>(data.lastEntry), &entry, nullptr, false,
                         0);
    ASSERT_NE(entry, nullptr);
    entry->setProperty("lib_store", 0);
    sentAndTaken();
    settle();
    int before = 0, after = 0;
    bool stored = false;
    for (const QByteArray& m : console().received()) {
        if (m.mid(6, 8) == "LibStr__")
            stored = true;
        else if (describe(m).startsWith(QStringLiteral("change %1/").arg(elem::kSceneDateTime)))
            ++(stored ? after : before);
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(before, 6);
    EXPECT_EQ(after, 0);
}

TEST_F(OnlineStepTest, AStoreTakesTheUsersValueStillToBeSentOrSaysTheEntriesMayDiffer) {
    // A model change holds the user's fader back, and the scene is stored over it. The user's store
    // sends the fader first: the console stores it too. The desk's store came before the fader
    // reached the console, whose entry lacks it, and no question reads an entry: the user is told.
    IMemAPI::TLibData data;
    api->MAPI_getLibInfo(CLibraryBase::kLibScene, 0, nullptr, &data, false, 0);
    const auto first =
        static_cast<std::uint16_t>(data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0));
    const unsigned notSent = ToralIMemAPI::kAllPlanes & ~ToralIMemAPI::kSendPlane;
    for (bool atTheDesk : {false, true}) {
        SCOPED_TRACE(atTheDesk ? "at the desk" : "by the user");
        // (An entry of its own, empty before: stored once the store has come.)
        const auto target = static_cast<std::uint16_t>(first + (atTheDesk ? 1 : 0));
        console().clearReceived();
        hold(true, elem::kStereoFader);
        write(elem::kStereoFader, 0, 0, atTheDesk ? 2 : 1);
        if (atTheDesk) {
            ASSERT_EQ(console()
                          .fullMemory()
                          ->memory()
                          ->GetLibrary(CLibraryBase::kLibScene)
                          ->Store(0, 0, target, notSent, 0),
                      0);
            const auto number = [](int v) {
                QByteArray bytes;
                bytes.append(static_cast<char>((v >> 7) & 0x7f)).append(static_cast<char>(v & 0x7f));
                return bytes;
            };
            console().sendNamed("LibStr__", NS_SyncTables::transferName(CLibraryBase::kLibScene),
                                number(target) + number(0));
            ASSERT_TRUE(waitFor([&] {
                const MemAPILockGuard lock(*api);
                return api->memory()->GetLibrary(CLibraryBase::kLibScene)->HasValidData(target, false);
            }));
        } else {
            {
                const MemAPILockGuard lock(*api);
                ASSERT_EQ(api->memory()
                              ->GetLibrary(CLibraryBase::kLibScene)
                              ->Store(0, 0, target, ToralIMemAPI::kAllPlanes, 0),
                          0);
            }
            // (The settling marker is a desk change the scene reads: once the store's round trip is
            // over, its messages' time on the wire included, the console ran it after the store.)
            link->clock->advanceMicros((TCrossingGuard::kRoundTripMs + 100) * 1000);
        }
        settle();
        hold(false, elem::kStereoFader);
        sentAndTaken();
        settleQuestions();

        EXPECT_EQ(newDifferences(), QStringList());
        EXPECT_EQ(api->stepWatch().mayDiffer(), atTheDesk);
        if (atTheDesk) {
            EXPECT_TRUE(toldApart("did not say which it kept"));
            continue;
        }
        // (The store's own message is no parameter message: it is found among all received.)
        int fader = -1, store = -1;
        const QList<QByteArray> received = console().received();
        for (int i = 0; i < received.size(); ++i) {
            if (fader < 0 && describe(received.at(i)) == change(elem::kStereoFader, 0, 0, 1))
                fader = i;
            if (store < 0 && received.at(i).contains("LibStr__"))
                store = i;
        }
        EXPECT_GE(fader, 0);
        EXPECT_GT(store, fader);
    }
}

TEST_F(OnlineStepTest, TheDesksUndoOfARecallOverAUsersValueStillToBeSentAsksForWhatItBringsBack) {
    // A model change holds the user's fader back while the desk recalls the scene: the console's undo
    // record lacks the fader, the editor's holds it. Long after, the desk undoes the recall, which
    // brings back a fader there and another here: the editor asks for it. The backup words its rule
    // wrote beside it come back apart as well, which no question reads: the user is told.
    hold(true, elem::kStereoFader);
    write(elem::kStereoFader, 0, 0, 3);
    recall(CLibraryBase::kLibScene, true);
    settle();
    hold(false, elem::kStereoFader);
    sentAndTaken();
    settleQuestions();
    ASSERT_EQ(newDifferences(), QStringList());
    ASSERT_FALSE(api->stepWatch().mayDiffer());
    link->clock->advanceMicros(4 * TCrossingGuard::kRoundTripMs * 1000);
    console().clearReceived();
    ASSERT_EQ(console().sendLibraryUndo("LibRclUd", NS_SyncTables::transferName(CLibraryBase::kLibScene)), 0);
    settleQuestions();

    EXPECT_TRUE(parameterMessages().contains(request(elem::kStereoFader, 0, 0)));
    for (const QString& apart : newDifferences())
        EXPECT_TRUE(apart.startsWith(QStringLiteral("%1/").arg(elem::kBackupStereoFader)))
            << apart.toStdString();
    EXPECT_TRUE(api->stepWatch().mayDiffer());
    EXPECT_TRUE(toldApart("did not say which it kept"));
}

TEST_F(OnlineStepTest, ADeskPanMeetingAScenesAndAnInputEntrysRecallIsToldOnlyWhenItCameBeforeThem) {
    // The scene stores its image as it stands, the input entry runs the rules: which of them left
    // the pan's backup word at the console no question can read. The answer tells whether the desk's
    // change came before them; after them it stands.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "before the recalls" : "after the recalls");
        if (before) {
            console().holdNextMessage();
            console().deskChange(elem::kInputPan, param::kInputPan::kChannelPan, 0, -63);
        }
        recall(CLibraryBase::kLibInputChannel);
        recall(CLibraryBase::kLibScene);
        ASSERT_TRUE(console().waitUntilIdle());
        if (before)
            console().releaseHeld();
        else
            console().deskChange(elem::kInputPan, param::kInputPan::kChannelPan, 0, -40);
        settleQuestions();

        EXPECT_EQ(api->stepWatch().mayDiffer(), before);
        if (before)
            EXPECT_TRUE(toldApart("did not say which it kept"));
        else
            EXPECT_EQ(newDifferences(), QStringList());
    }
}

TEST_F(OnlineStepTest, ADeskFaderCrossingTheUsersFaderBeforeASceneRecallIsToldApart) {
    // The user's fader and the desk's cross, then the scene is recalled over both: the answer reads
    // the scene's value, and which of the two left the backup word at the console no one can tell.
    write(elem::kMatrixFader, 0, 1, 1);
    console().holdNextMessage();
    console().deskChange(elem::kMatrixFader, 0, 1, 0);
    recall(CLibraryBase::kLibScene);
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld();
    settleQuestions();

    EXPECT_TRUE(api->stepWatch().mayDiffer());
    EXPECT_TRUE(toldApart("did not say which it kept"));
}

TEST_F(OnlineStepTest, ADeskMoveOfTheLastAddressOfADinBurstIsSettledByAskingTheConsole) {
    baseline = differences();
    link->setDinMode(true);
    console().holdNextMessage();
    console().deskChange(elem::kMixFader, 0, 15, 111); // reaches the editor after the burst has
    // The burst leaves the editor at once and the console reads it for longer than a round trip.
    console().holdReading(true);
    api->MAPI_setIgnoreIntermediateChanges(true);
    int messages = 0;
    for (int c = 0; c < 47; ++c, messages += 2) {
        write(kFader, 0, c, 300 + c);
        write(elem::kInputPan, param::kInputPan::kChannelPan, c,
              editor(elem::kInputPan, param::kInputPan::kChannelPan, c) == 5 ? 6 : 5);
    }
    for (int m = 0; m < 16; ++m, ++messages)
        write(elem::kMixFader, 0, m, 440 + m);
    ASSERT_EQ(messages, 110);
    api->MAPI_setIgnoreIntermediateChanges(false);
    api->notifyTaskObject(kFader, false);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    console().holdReading(false);
    ASSERT_TRUE(waitFor([&] { return atConsole(elem::kMixFader, 0, 15) == 455; }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld();
    settleQuestions();

    EXPECT_EQ(editor(elem::kMixFader, 0, 15), 455);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_TRUE(parameterMessages().contains(request(elem::kMixFader, 0, 15)));
}

TEST_F(OnlineStepTest, AQuestionWhoseAnswerIsLostIsAskedAgain) {
    baseline = differences();
    crossWithTheQuestionLost();
    console().setSilent(false);
    answersOverdue();
    ASSERT_TRUE(waitFor([&] { return api->crossings().openQuestions() == 0; }));
    settleQuestions();

    EXPECT_EQ(editor(kFader, 0, 23), 111);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_EQ(parameterMessages().count(request(kFader, 0, 23)), 2);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, ADeskChangeInFlightBehindTheOneAskedForIsNotTakenForTheLostAnswer) {
    baseline = differences();
    console().loseNextParamAnswers(1);
    for (int value : {111, 112}) {
        console().holdNextMessage();
        console().deskChange(kFader, 0, 23, value); // in flight
    }
    ASSERT_EQ(console().heldCount(), 2);
    write(kFader, 0, 23, 777); // the console takes it after the desk's two
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld(); // 111 is asked for; 112 is no answer, and the answer is lost
    settleQuestions();

    EXPECT_EQ(atConsole(kFader, 0, 23), 777);
    EXPECT_EQ(editor(kFader, 0, 23), 777);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_EQ(parameterMessages().count(request(kFader, 0, 23)), 2);
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// The desk switches a mix pair on just after the user's fader and pan on it went out, and sends the
// words its switch moved after it: each is asked for behind the switch, whose answer copies them
// here as at the console (the backup fader word of the copied channel keeps its word).
TEST_F(OnlineStepTest, TheWordsADesksPairSwitchMovedFollowItsAnswer) {
    baseline = differences();
    write(elem::kMixFader, 0, 4, 1);
    write(elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 4, -60);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().deskChange(elem::kMixPair, param::kMixPair::kPair, 4, 1, true);
    settleQuestions();

    EXPECT_EQ(editor(elem::kMixPair, param::kMixPair::kPair, 4), 1);
    EXPECT_EQ(editor(elem::kMixFader, 0, 5), 1);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// The desk's matrix fader ch 0 crosses the user's pair off and the user then switches the pair on
// again: whether the console ran the fader on the pair (writing ch 1's backup fader word) no answer
// tells. The user is told that the two may differ.
TEST_F(OnlineStepTest, ADesksFaderThatAPairSwitchCrossedLeavesTheBackupWordUnknownAndSaysSo) {
    baseline = differences();
    for (int on : {1, 0})
        write(elem::kMatrixPair, param::kMatrixPair::kPair, 0, on);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().deskChange(elem::kMatrixFader, 0, 0, 1);
    ASSERT_TRUE(waitFor([&] { return parameterMessages().contains(request(elem::kMatrixFader, 0, 0)); }));
    write(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 1);
    ui.boxAnswers.push_back(QMessageBox::No);
    settleQuestions();
    ASSERT_TRUE(toldApart("did not say which it kept"));
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(api->stepWatch().mayDiffer());
    // Apart in that word alone; every word a question reads is settled.
    const QString backup = QStringLiteral("%1/0/1").arg(elem::kBackupMatrixFader);
    EXPECT_EQ(newDifferences(), QStringList{backup});
}

// The desk's pair switch, in flight, crosses the user's fader on the channel it copies from: taken
// after the switch, the fader's rule also wrote the partner's backup fader word at the console.
// The partner's fader reads alike either way and the desk sent no word its switch moved: the user
// is told that the two may differ.
struct PairOverAFader {
    const char* name;
    int fader, pair, backup, channel;
};

class PairOverAFaderTest : public OnlineStepTest, public ::testing::WithParamInterface<PairOverAFader> {};

TEST_P(PairOverAFaderTest, ADesksPairSwitchCrossingAFaderOnItsChannelSaysTheTwoMayDiffer) {
    const PairOverAFader c = GetParam();
    baseline = differences();
    console().holdNextMessage();
    console().deskChange(c.pair, param::kMixPair::kPair, c.channel, 1); // in flight
    write(c.fader, 0, c.channel, 1);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().releaseHeld();
    ui.boxAnswers.push_back(QMessageBox::No);
    settleQuestions();
    ASSERT_TRUE(toldApart("did not say which it kept"));
    EXPECT_TRUE(api->stepWatch().mayDiffer());
    // Apart in the partner's backup fader word alone.
    EXPECT_EQ(newDifferences(), QStringList{QStringLiteral("%1/0/%2").arg(c.backup).arg(c.channel + 1)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairOverAFaderTest,
    ::testing::Values(PairOverAFader{"Mix", elem::kMixFader, elem::kMixPair, elem::kBackupMixFader, 4},
                      PairOverAFader{"Matrix", elem::kMatrixFader, elem::kMatrixPair,
                                     elem::kBackupMatrixFader, 0}),
    [](const ::testing::TestParamInfo<PairOverAFader>& info) { return std::string(info.param.name); });

// The desk's matrix fader ch 1 (or an input's pan) crosses the user's; before the question about it
// is settled, a desk pair switch copies ch 0 over it (or the user recalls a scene over it). Which
// rule ran last at the console, and so the backup word beside it, the answer no longer tells: the
// user is told.
struct DisputedFader {
    const char* name;
    int element, param, channel, user, desk;
    bool recall; // the user's scene recall, else the desk's matrix pair switch
};

class DisputedFaderTest : public OnlineStepTest, public ::testing::WithParamInterface<DisputedFader> {};

TEST_P(DisputedFaderTest, CopiedOverSaysTheTwoMayDiffer) {
    const DisputedFader c = GetParam();
    write(c.element, c.param, c.channel, c.user);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().deskChange(c.element, c.param, c.channel, c.desk);
    ASSERT_TRUE(
        waitFor([&] { return parameterMessages().contains(request(c.element, c.param, c.channel)); }));
    if (c.recall)
        recall(CLibraryBase::kLibScene);
    else
        console().deskChange(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 1);
    ui.boxAnswers.push_back(QMessageBox::No);
    settleQuestions();
    ASSERT_TRUE(toldApart("did not say which it kept"));
    EXPECT_TRUE(api->stepWatch().mayDiffer());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisputedFaderTest,
    ::testing::Values(DisputedFader{"ByTheDesksPairSwitch", elem::kMatrixFader, 0, 1, 1, 0, false},
                      DisputedFader{"ByTheUsersRecall", elem::kMatrixFader, 0, 1, 1, 0, true},
                      DisputedFader{"PanByTheUsersRecall", elem::kInputPan, param::kInputPan::kChannelPan, 0,
                                    -63, -62, true}),
    [](const ::testing::TestParamInfo<DisputedFader>& info) { return std::string(info.param.name); });

// A link switch of one side crosses the other side's fader on that pair (or an Undo of it), or a
// link group or a remount meets a change its rule runs on: which rule ran last at the console decides
// words no question reads (the backup fader words, a group's fader references, what a remount
// resets). The two end equal, or the user is told that they may differ.
class SwitchOverAFaderTest;

struct SwitchOverAFader {
    const char* name;
    std::function<void(SwitchOverAFaderTest&)> play; // then the desk's held messages go, and all settles
};

class SwitchOverAFaderTest : public OnlineStepTest, public ::testing::WithParamInterface<SwitchOverAFader> {
public:
    using OnlineStepTest::api;
    using OnlineStepTest::atConsole;
    using OnlineStepTest::baseline;
    using OnlineStepTest::console;
    using OnlineStepTest::differences;
    using OnlineStepTest::editor;
    using OnlineStepTest::hold;
    using OnlineStepTest::link;
    using OnlineStepTest::parameterMessages;
    using OnlineStepTest::request;
    using OnlineStepTest::sentAndTaken;
    using OnlineStepTest::settle;
    using OnlineStepTest::step;
    using OnlineStepTest::write;
    // The desk's change, held on its way to the editor until the user's side has gone.
    void deskInFlight(int e, int p, int c, int v) {
        console().holdNextMessage();
        console().deskChange(e, p, c, v);
    }
    void pass() { link->clock->advanceMicros((TCrossingGuard::kRoundTripMs + 100) * 1000); }
    void undo() { ASSERT_EQ(api->MAPI_performUndoRedo(true), 0); }
};

TEST_P(SwitchOverAFaderTest, EndsEqualOrSaysTheTwoMayDiffer) {
    baseline = differences();
    GetParam().play(*this);
    if (HasFatalFailure())
        return;
    sentAndTaken();
    console().releaseHeld();
    ui.boxAnswers.push_back(QMessageBox::No);
    settleQuestions();
    const QStringList apart = newDifferences();
    if (!apart.isEmpty()) {
        EXPECT_TRUE(api->stepWatch().mayDiffer()) << apart.join(QLatin1Char(' ')).toStdString();
    }
}

namespace {
constexpr int kMixPair = elem::kMixPair, kMatrixPair = elem::kMatrixPair, kPairOn = param::kMixPair::kPair;

// The user's Undo of mix fader ch 5 crosses the desk's pair 4 on; held back by a drag, it sends the
// value the desk's copy wrote there.
void undoUnderTheDesksPairOn(SwitchOverAFaderTest& t, bool held) {
    t.step(elem::kMixFader, 0, 5, 1);
    t.sentAndTaken();
    if (!held) {
        t.deskInFlight(kMixPair, kPairOn, 4, 1);
        t.undo();
        return;
    }
    t.hold(true, elem::kMixFader);
    t.pass(); // the fader's round trip is over: no crossing
    t.undo();
    t.console().deskChange(kMixPair, kPairOn, 4, 1);
    t.settle();
    t.hold(false, elem::kMixFader);
}

// The user's remount 4 after the desk's remount 2 (whose moved words follow it); asked for first, the
// console runs the user's from the desk's module.
void remountOverTheDesks(SwitchOverAFaderTest& t, bool askedFor) {
    t.write(elem::kRackMount, 0, 0, 0);
    t.sentAndTaken();
    t.console().deskChange(elem::kRackMount, 0, 0, 2, true);
    if (askedFor) {
        // (The desk's module sets the word: the editor holds it once the answer has come.)
        const int type = param::kGEQ::kGEQType;
        ASSERT_NE(t.atConsole(elem::kGEQ, type, 0), 0);
        ASSERT_TRUE(
            waitFor([&] { return t.editor(elem::kGEQ, type, 0) == t.atConsole(elem::kGEQ, type, 0); }));
    }
    t.write(elem::kRackMount, 0, 0, 4);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchOverAFaderTest,
    ::testing::Values(
        SwitchOverAFader{"UsersPairOnAndOffOverTheDesksFader",
                         [](SwitchOverAFaderTest& t) {
                             t.deskInFlight(elem::kMatrixFader, 0, 0, 1);
                             t.write(kMatrixPair, kPairOn, 0, 1);
                             t.write(kMatrixPair, kPairOn, 0, 0);
                         }},
        SwitchOverAFader{"DesksPairOnOverTheUsersUndo",
                         [](SwitchOverAFaderTest& t) { undoUnderTheDesksPairOn(t, false); }},
        SwitchOverAFader{"DesksPairOnOverTheUsersHeldUndo",
                         [](SwitchOverAFaderTest& t) { undoUnderTheDesksPairOn(t, true); }},
        // The desk's matrix pair 0 on crosses the user's fader ch 0 and the same switch.
        SwitchOverAFader{"DesksPairOnOverTheUsersFaderAndPairOn",
                         [](SwitchOverAFaderTest& t) {
                             t.deskInFlight(kMatrixPair, kPairOn, 0, 1);
                             t.write(elem::kMatrixFader, 0, 0, 1);
                             t.write(kMatrixPair, kPairOn, 0, 1);
                         }},
        // The desk's mix pair 4 on and off cross a send to mix 6: the switch's copy (mix 6's pan) stays
        // at the console.
        SwitchOverAFader{"DesksPairOnAndOffOverTheUsersSend",
                         [](SwitchOverAFaderTest& t) {
                             t.console().deskChange(elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan,
                                                    5, -63);
                             t.settle();
                             t.baseline = t.differences();
                             t.write(elem::kInputToMix, param::kInputToMix::kMix6Level, 0, 1);
                             for (const int on : {1, 0})
                                 t.deskInFlight(kMixPair, kPairOn, 4, on);
                         }},
        SwitchOverAFader{"UsersLinkGroupOverTheDesksFader",
                         [](SwitchOverAFaderTest& t) {
                             t.deskInFlight(elem::kInputFader, 0, 0, 1);
                             t.write(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, 0, 1);
                         }},
        SwitchOverAFader{"UsersRemountOverTheDesksRemount",
                         [](SwitchOverAFaderTest& t) { remountOverTheDesks(t, false); }},
        SwitchOverAFader{"UsersRemountOverTheDesksRemountAskedFor",
                         [](SwitchOverAFaderTest& t) { remountOverTheDesks(t, true); }},
        // The desk's fader rule ran before the user's copy.
        SwitchOverAFader{"UsersPairOnOverTheDesksFaderOnThePartner",
                         [](SwitchOverAFaderTest& t) {
                             t.deskInFlight(kMatrixPair, kPairOn, 0, 0); // no change
                             t.deskInFlight(elem::kMatrixFader, 0, 1, 1);
                             t.write(kMatrixPair, kPairOn, 0, 1);
                         }},
        // The desk's send made while its pair was on moved the partner bus's send there.
        SwitchOverAFader{"DesksSendUnderItsPairOverTheUsersSend",
                         [](SwitchOverAFaderTest& t) {
                             t.write(elem::kInputToMix, param::kInputToMix::kMix6Level, 1, 1);
                             t.sentAndTaken();
                             t.deskInFlight(kMixPair, kPairOn, 4, 1);
                             t.deskInFlight(elem::kInputToMix, param::kInputToMix::kMix6Level, 0, 1);
                             t.deskInFlight(kMixPair, kPairOn, 4, 0);
                         }},
        // The same, with the user's send to the partner bus after them.
        SwitchOverAFader{"DesksSendBetweenItsPairOnAndOff",
                         [](SwitchOverAFaderTest& t) {
                             t.deskInFlight(kMixPair, kPairOn, 4, 1);
                             t.deskInFlight(elem::kInputToMix, param::kInputToMix::kMix6Level, 1, 1);
                             t.deskInFlight(kMixPair, kPairOn, 4, 0);
                             t.write(elem::kInputToMix, param::kInputToMix::kMix5Level, 0, 1);
                         }},
        // The console runs the desk's fader on the pair the user's held switch removes.
        SwitchOverAFader{"DesksFaderOverTheUsersHeldPairOff",
                         [](SwitchOverAFaderTest& t) {
                             t.hold(true, kMixPair);
                             t.console().deskChange(kMixPair, kPairOn, 4, 1);
                             t.settle();
                             t.write(kMixPair, kPairOn, 4, 0);
                             t.pass();
                             t.console().deskChange(elem::kMixFader, 0, 5, 1);
                             t.settle();
                             t.hold(false, kMixPair);
                         }},
        // The user's copy brings the desk's value here.
        SwitchOverAFader{"DesksFaderOverTheUsersPairOnCopyingItsValue",
                         [](SwitchOverAFaderTest& t) {
                             t.write(elem::kMatrixFader, 0, 1, 1);
                             t.sentAndTaken();
                             t.deskInFlight(elem::kMatrixFader, 0, 1, 0);
                             t.write(kMatrixPair, kPairOn, 0, 1);
                         }},
        // The desk's copy of its fader, still in question.
        SwitchOverAFader{"DesksPairOnAndOffAfterItsFader",
                         [](SwitchOverAFaderTest& t) {
                             for (const int on : {1, 0})
                                 t.write(kMixPair, kPairOn, 4, on);
                             ASSERT_TRUE(waitFor([&] { return nothingToSend(*t.api); }));
                             t.console().deskChange(elem::kMixFader, 0, 4, 1); // crosses the user's switch
                             ASSERT_TRUE(waitFor([&] {
                                 return t.parameterMessages().contains(t.request(elem::kMixFader, 0, 5));
                             }));
                             ASSERT_TRUE(t.console().waitUntilIdle()); // answered before the desk's copy
                             for (const int on : {1, 0})
                                 t.console().deskChange(kMixPair, kPairOn, 4, on);
                         }},
        // The desk's fader in flight over the user's on the same channel, then the user's switch copies
        // over both.
        SwitchOverAFader{"DesksFaderOverTheUsersFaderAndPairOn",
                         [](SwitchOverAFaderTest& t) {
                             t.write(elem::kMatrixFader, 0, 1, 1);
                             t.deskInFlight(elem::kMatrixFader, 0, 1, 2);
                             t.write(kMatrixPair, kPairOn, 0, 1);
                         }},
        // The desk mounts a module over the user's remount and takes it out again.
        SwitchOverAFader{"DesksRemountAndBackOverTheUsersRemount",
                         [](SwitchOverAFaderTest& t) {
                             t.write(elem::kRackMount, 0, 0, 0);
                             t.console().deskChange(elem::kRackMount, 0, 0, 2, true); // crosses: asked for
                             ASSERT_TRUE(waitFor([&] {
                                 return t.parameterMessages().contains(t.request(elem::kRackMount, 0, 0));
                             }));
                             t.console().holdNextMessage(); // its answer waits behind the desk's next
                             t.console().deskChange(elem::kRackMount, 0, 0, 0);
                         }},
        // The desk's pair on, taken as the answer about its pair off, crosses the user's Undo on the
        // partner.
        SwitchOverAFader{"DesksPairOffAndOnOverTheUsersUndo",
                         [](SwitchOverAFaderTest& t) {
                             t.step(elem::kMixFader, 0, 5, 1);
                             t.sentAndTaken();
                             for (const int on : {0, 1})
                                 t.deskInFlight(kMixPair, kPairOn, 4, on);
                             t.undo();
                         }}),
    [](const ::testing::TestParamInfo<SwitchOverAFader>& info) { return std::string(info.param.name); });

// The desk's matrix fader ch 1 crosses the user's and is asked for; the user then switches the pair
// on, which copies ch 0 over ch 1 here and at the console: the answer no longer tells which fader
// ran last at the console, nor what its backup fader word holds. The user is told.
TEST_F(OnlineStepTest, AUsersPairSwitchOverADesksFaderAskedForSaysTheTwoMayDiffer) {
    baseline = differences();
    write(elem::kMatrixFader, 0, 1, 1);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    ASSERT_TRUE(console().waitUntilIdle());
    console().deskChange(elem::kMatrixFader, 0, 1, 0);
    ASSERT_TRUE(waitFor([&] { return parameterMessages().contains(request(elem::kMatrixFader, 0, 1)); }));
    ASSERT_TRUE(waitFor([&] { return console().quiet(); }));
    write(elem::kMatrixPair, param::kMatrixPair::kPair, 0, 1);
    ui.boxAnswers.push_back(QMessageBox::No);
    settleQuestions();
    ASSERT_TRUE(toldApart("did not say which it kept"));
    EXPECT_TRUE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, AnAnswerLostEveryTimeSaysTheTwoMayDifferAndOffersReSynchronize) {
    baseline = differences();
    crossWithTheQuestionLost();
    for (int asks = 1; asks <= TCrossingGuard::kMaxAsks; ++asks) {
        ASSERT_TRUE(waitFor([&] {
            return console().received().size() > 0 &&
                   parameterMessages().count(request(kFader, 0, 23)) == asks;
        }));
        if (asks == TCrossingGuard::kMaxAsks)
            console().setSilent(false);
        answersOverdue();
    }
    ui.boxAnswers.push_back(QMessageBox::Yes);
    // Named where: the input whose question went unanswered.
    ASSERT_TRUE(toldApart("made at the console on Input 24, and the console did not say which it kept"));
    EXPECT_EQ(api->crossings().openQuestions(), 0);
    ASSERT_TRUE(waitFor([&] { return resyncResult != -1; }));
    EXPECT_EQ(resyncResult, 0);
    settle();
    EXPECT_EQ(editor(kFader, 0, 23), 111);
    // Word for word, the backup fader words included.
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, AnAnswerOlderThanALaterSendOfALinkedAddressIsAskedForAgain) {
    baseline = differences();
    write(elem::kStereoFader, 0, 0, 777);
    ASSERT_TRUE(waitFor([&] { return atConsole(elem::kStereoFader, 0, 0) == 777; }));
    console().holdNextAnswer();
    console().deskChange(elem::kStereoFader, 0, 0, 300); // crosses: asked, the answer held
    ASSERT_TRUE(waitFor([&] { return console().heldCount() == 1; }));
    write(elem::kStereoFader, 0, 1, 555); // the console's rule moves ch 0 too
    ASSERT_TRUE(waitFor([&] { return atConsole(elem::kStereoFader, 0, 1) == 555; }));
    console().releaseHeld(); // the answer 300 predates the user's ch 1
    settleQuestions();

    EXPECT_EQ(atConsole(elem::kStereoFader, 0, 0), 555);
    EXPECT_EQ(editor(elem::kStereoFader, 0, 0), 555);
    EXPECT_EQ(editor(elem::kStereoFader, 0, 1), 555);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_EQ(parameterMessages().count(request(elem::kStereoFader, 0, 0)), 2);
}

// The desk's fader meets the user's input pair on held by a drag: once the switch has gone, the fader
// and its partner are asked for. The answers are read before the user's fader on the partner reaches
// the console and arrive after its round trip: that fader's rule came last there, and the backup word
// beside it keeps the user's value.
TEST_F(OnlineStepTest, AnAnswerReadBeforeTheUsersFaderLeavesTheBackupWordToTheUsersRule) {
    baseline = differences();
    hold(true, elem::kInputPair);
    write(elem::kInputPair, param::kInputPair::kPair, 0, 1);
    console().deskChange(elem::kInputFader, 0, 0, 0);
    settle();
    console().holdNextAnswers(2);
    hold(false, elem::kInputPair);
    ASSERT_TRUE(waitFor([&] { return console().heldCount() == 2; }));
    write(elem::kInputFader, 0, 1, 1);
    sentAndTaken();
    link->clock->advanceMicros((TCrossingGuard::kRoundTripMs + 100) * 1000);
    console().releaseHeld();
    settleQuestions();

    EXPECT_EQ(editor(elem::kBackupInputFader, 0, 1), 1);
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

TEST_F(OnlineStepTest, ADeskChangeOnTheRulePartnerOfAWriteStillToBeSentLetsTheUsersValueGoOut) {
    baseline = differences();
    api->MAPI_setIgnoreIntermediateChanges(true);
    write(elem::kStereoFader, 0, 0, 777); // marked, not yet sent
    console().deskChange(elem::kStereoFader, 0, 1, 111);
    settle();
    EXPECT_EQ(editor(elem::kStereoFader, 0, 0), 777);
    api->MAPI_setIgnoreIntermediateChanges(false);
    api->notifyTaskObject(elem::kStereoFader, false);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    settleQuestions();

    // The user's value reached the console after the desk's: it is the later, on both sides.
    EXPECT_EQ(atConsole(elem::kStereoFader, 0, 0), 777);
    EXPECT_EQ(atConsole(elem::kStereoFader, 0, 1), 777);
    EXPECT_EQ(editor(elem::kStereoFader, 0, 1), 777);
    EXPECT_EQ(newDifferences(), QStringList());
    const QStringList messages = parameterMessages();
    EXPECT_EQ(messages.count(change(elem::kStereoFader, 0, 0, 777)), 1);
    EXPECT_FALSE(messages.contains(change(elem::kStereoFader, 0, 0, 111)));
    EXPECT_FALSE(messages.contains(change(elem::kStereoFader, 0, 1, 111)));
}

// ---- A user's value still to be sent under a rule it does not carry back ------------------------

struct PendingUnderALink {
    const char* name;
    int element, param, channel, value;      // the user's, marked and not yet sent
    int deskElement, deskParam, deskChannel; // the desk's change meanwhile
    int deskValue;
};

class PendingUnderALinkTest : public OnlineStepTest,
                              public ::testing::WithParamInterface<PendingUnderALink> {};

TEST_P(PendingUnderALinkTest, TheDesksChangeIsAskedForOnceTheUsersValueHasGone) {
    const PendingUnderALink c = GetParam();
    api->MAPI_setIgnoreIntermediateChanges(true);
    write(c.element, c.param, c.channel, c.value);
    console().deskChange(c.deskElement, c.deskParam, c.deskChannel, c.deskValue);
    settle();
    api->MAPI_setIgnoreIntermediateChanges(false);
    api->notifyTaskObject(c.element, false);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    settleQuestions();

    EXPECT_EQ(newDifferences(), QStringList()) << parameterMessages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(api->crossings().waitingQuestions(), 0);
    const QStringList messages = parameterMessages();
    const int sentAt = static_cast<int>(messages.indexOf(change(c.element, c.param, c.channel, c.value)));
    // The desk's change, or what it reaches of the user's values under the link it made.
    const int askedAt =
        std::max(static_cast<int>(messages.indexOf(request(c.deskElement, c.deskParam, c.deskChannel))),
                 static_cast<int>(messages.indexOf(request(c.element, c.param, c.channel))));
    ASSERT_GE(sentAt, 0) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(askedAt, sentAt) << messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingUnderALinkTest,
    ::testing::Values(PendingUnderALink{"FaderMeetsTheDesksPairOn", elem::kMixFader, 0, 5, 777,
                                        elem::kMixPair, param::kMixPair::kPair, 4, 1},
                      // The fader reaches the console after the pair went on there: its rule writes
                      // the partner's backup fader word, as it must here.
                      PendingUnderALink{"FaderMeetsTheDesksPairOnItsChannel", elem::kMatrixFader, 0, 0, 1,
                                        elem::kMatrixPair, param::kMixPair::kPair, 0, 1},
                      PendingUnderALink{"SendMeetsTheDesksPairOn", elem::kInputToMix,
                                        param::kInputToMix::kMix6Level, 10, 500, elem::kMixPair,
                                        param::kMixPair::kPair, 4, 1},
                      PendingUnderALink{"PanMeetsTheDesksPairOn", elem::kMixToStereo,
                                        param::kMixToStereo::kMixToStereoPan, 1, 20, elem::kMixPair,
                                        param::kMixPair::kPair, 0, 1},
                      PendingUnderALink{"PairOnMeetsTheDesksSend", elem::kMixPair, param::kMixPair::kPair, 4,
                                        1, elem::kInputToMix, param::kInputToMix::kMix6Level, 0, 2},
                      // The partner's backup fader word keeps its word, as the console's copy leaves it.
                      PendingUnderALink{"PairOnMeetsTheDesksFader", elem::kMatrixPair, param::kMixPair::kPair,
                                        0, 1, elem::kMatrixFader, 0, 0, 385},
                      // The desk's fader on the partner ran its rule before the switch's copy: the
                      // answer after the switch reads the copy, and the backup word keeps the desk's.
                      PendingUnderALink{"PairOnMeetsTheDesksFaderOnThePartner", elem::kMatrixPair,
                                        param::kMixPair::kPair, 0, 1, elem::kMatrixFader, 0, 1, 1}),
    [](const ::testing::TestParamInfo<PendingUnderALink>& info) { return std::string(info.param.name); });

// ---- The order the console applies the editor's sends in ----------------------------------------

struct StepOnAPair {
    const char* name;
    int fader, pair, channel; // the fader's element, the pair switch's element, the written channel
};

class StepOnAPairTest : public OnlineStepTest, public ::testing::WithParamInterface<StepOnAPair> {};

// A fader and then its pair switched on, sent together: the console meets them in that order. The
// fader the pair copies over goes out with the value written (its backup word keeps it), not the
// copied one.
TEST_P(StepOnAPairTest, AFaderAndAPairSwitchReachTheConsoleInTheOrderWritten) {
    const StepOnAPair c = GetParam();
    for (const int channel : {c.channel, c.channel + 1}) {
        SCOPED_TRACE(channel);
        const int value = channel == c.channel ? 954 : 955;
        console().clearReceived();
        api->MAPI_setIgnoreIntermediateChanges(true);
        api->undoStores().beginEdit();
        write(c.fader, 0, channel, value);
        write(c.pair, 0, c.channel, 1);
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
        api->MAPI_setIgnoreIntermediateChanges(false);
        api->notifyTaskObject(c.pair, false);
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        settle();

        EXPECT_EQ(newDifferences(), QStringList());
        const QStringList messages = parameterMessages();
        const auto faderAt = messages.indexOf(change(c.fader, 0, channel, value));
        const auto pairAt = messages.indexOf(change(c.pair, 0, c.channel, 1));
        ASSERT_GE(faderAt, 0) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_LT(faderAt, pairAt) << messages.join(QLatin1Char('\n')).toStdString();
        // Back to where the pair was off.
        write(c.pair, 0, c.channel, 0);
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        settle();
    }
}

// Writes held back: a send, then its mix pair switched on (copying the send to the partner mix) and
// off again. Both switch values reach the console in turn, so that its copy runs too.
TEST_F(OnlineStepTest, APairSwitchedOnAndOffWhileHeldReachesTheConsoleBothWays) {
    baseline = differences();
    const int pair = elem::kMixPair, on = param::kMixPair::kPair;
    api->MAPI_setIgnoreIntermediateChanges(true);
    write(elem::kInputToMix, param::kInputToMix::kMix5Level, 0, 1);
    write(pair, on, 4, 1);
    write(pair, on, 4, 0);
    ASSERT_EQ(editor(elem::kInputToMix, param::kInputToMix::kMix6Level, 0), 1);
    api->MAPI_setIgnoreIntermediateChanges(false);
    api->notifyTaskObject(pair, false);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    settle();

    EXPECT_EQ(newDifferences(), QStringList());
    const QStringList messages = parameterMessages();
    const auto onAt = messages.indexOf(change(pair, on, 4, 1));
    ASSERT_GE(onAt, 0) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(onAt, messages.indexOf(change(pair, on, 4, 0)));
}

// Undo of a fader write on a pair (on either channel), put back word for word or (after a change
// elsewhere) through the rules: every word sent is one the editor holds, and the console ends with
// what the editor holds, raw words included (the backup fader words the console's fader rule writes).
TEST_P(StepOnAPairTest, AnUndoOfAFaderOnAPairSendsWhatTheEditorHolds) {
    const StepOnAPair c = GetParam();
    for (const int moved : {c.channel + 1, c.channel})
        for (const bool changedSince : {false, true}) {
            SCOPED_TRACE(changedSince ? "changed since" : "word for word");
            SCOPED_TRACE(moved);
            step(c.fader, 0, c.channel, changedSince ? 403 : 404);
            step(c.pair, 0, c.channel, 1);
            // Down to 0 on the channel the pair copies from: the partner's backup word, which the copy
            // left at 0, is written with the word it holds.
            step(c.fader, 0, moved, moved == c.channel ? 0 : 62);
            if (changedSince)
                settle(); // the desk's marker: a change no step accounts for
            ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
            ASSERT_TRUE(console().waitUntilIdle());
            console().clearReceived();
            ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
            ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
            settle();

            EXPECT_EQ(editor(c.fader, 0, c.channel + 1), changedSince ? 403 : 404);
            EXPECT_EQ(newDifferences(), QStringList());
            for (const QString& m : parameterMessages()) {
                const QStringList parts = m.mid(7).split(QRegularExpression(QStringLiteral("[/=]")));
                ASSERT_EQ(parts.size(), 4) << m.toStdString();
                EXPECT_EQ(parts[3].toInt(), editor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()))
                    << m.toStdString();
            }
            // Back to where the pair was off: that Undo too leaves the two alike.
            ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
            ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
            settle();
            EXPECT_EQ(newDifferences(), QStringList());
            write(c.fader, 0, c.channel, 0);
            write(c.fader, 0, c.channel + 1, 0);
            settle();
        }
}

// A fader on the channel a pair copies over, then the pair switched on; Undo and Redo. The Redo sends
// the switch, whose copy puts the fader's value there at the console before the fader's own send
// arrives (no change there: no fader rule, and the backup word beside it keeps its word).
TEST_P(StepOnAPairTest, AnUndoAndRedoOfAPairOverAFaderLeaveTheTwoAlike) {
    const StepOnAPair c = GetParam();
    baseline = differences();
    step(c.fader, 0, c.channel + 1, 1);
    step(c.pair, 0, c.channel, 1);
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        ASSERT_EQ(api->MAPI_performUndoRedo(undo), 0);
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        ASSERT_TRUE(console().waitUntilIdle()); // (no desk change: each step is put back word for word)
        EXPECT_EQ(newDifferences(), QStringList());
    }
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// A drag holds a pair switched on and a fader moved on the partner; an Undo of the fader. The switch
// goes out first and copies the value the Undo put back: the console takes the fader's send as no
// change, and the backup word beside it keeps its word there as here.
TEST_P(StepOnAPairTest, AnUndoBehindAHeldPairSwitchLeavesTheTwoAlike) {
    const StepOnAPair c = GetParam();
    baseline = differences();
    step(c.fader, 0, c.channel, 1);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    hold(true, c.fader);
    step(c.pair, 0, c.channel, 1);
    step(c.fader, 0, c.channel + 1, 0);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
    hold(false, c.fader);
    sentAndTaken();
    EXPECT_EQ(newDifferences(), QStringList());
    EXPECT_FALSE(api->stepWatch().mayDiffer());
}

// A drag holds a fader moved on a pair, the pair switched off, and the fader moved again: the first
// value goes out before the switch (the console moves the partner with it, as the editor did), the
// second after.
TEST_P(StepOnAPairTest, AFaderHeldAcrossAPairSwitchGoesOutOnEitherSideOfIt) {
    const StepOnAPair c = GetParam();
    baseline = differences();
    write(c.pair, 0, c.channel, 1);
    ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
    hold(true, c.fader);
    write(c.fader, 0, c.channel + 1, 1);
    write(c.pair, 0, c.channel, 0);
    write(c.fader, 0, c.channel + 1, 0);
    hold(false, c.fader);
    sentAndTaken();
    EXPECT_EQ(newDifferences(), QStringList()) << parameterMessages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, StepOnAPairTest,
                         ::testing::Values(StepOnAPair{"Matrix", elem::kMatrixFader, elem::kMatrixPair, 0},
                                           StepOnAPair{"Mix", elem::kMixFader, elem::kMixPair, 4}),
                         [](const ::testing::TestParamInfo<StepOnAPair>& info) {
                             return std::string(info.param.name);
                         });

// The console's beat is learned from its presence messages; one late for that beat gives back what
// was sent and not yet seen taken (a send is seen taken by a presence on time a beat after it left).
TEST(StepWatchTest, APresenceMessageLateForTheLearnedBeatGivesBackWhatWasSentAndNotSeenTaken) {
    for (const std::int64_t beat : {300, 1020}) {
        SCOPED_TRACE(beat);
        TStepWatch watch;
        std::vector<TStepWatch::Address> resend;
        bool tooMany = false;
        std::int64_t now = 1000;
        watch.sent(kFader, 0, 1, 10, now); // before any presence: nothing to measure against
        EXPECT_FALSE(watch.presenceArrived(now, true, &resend, &tooMany));
        // Nothing is late until the beat is learned.
        now += 4000;
        EXPECT_FALSE(watch.presenceArrived(now, true, &resend, &tooMany));
        for (int i = 0; i < TStepWatch::kGapsToLearn; ++i)
            EXPECT_FALSE(watch.presenceArrived(now += beat, true, &resend, &tooMany));
        EXPECT_EQ(watch.presenceIntervalMs(), beat);
        const std::int64_t lateAfter = beat + std::max<std::int64_t>(beat / 2, TStepWatch::kPresenceJitterMs);
        // The end of a burst, still on the wire at the next presence on time, is kept.
        const std::int32_t before = 5;
        watch.leaving(kFader, 0, 2, &before);
        watch.sent(kFader, 0, 2, 20, now + lateAfter + 10);
        EXPECT_FALSE(watch.presenceArrived(now += lateAfter, true, &resend, &tooMany));
        EXPECT_TRUE(resend.empty());
        watch.sent(kFader, 0, 3, 30, now);
        watch.sent(kFader, 0, 3, 31, now);
        ASSERT_TRUE(watch.presenceArrived(now += lateAfter + 1, true, &resend, &tooMany));
        ASSERT_EQ(resend.size(), 2u);
        EXPECT_EQ(resend[0].channel, 2);
        EXPECT_TRUE(resend[0].beforeKnown);
        EXPECT_EQ(resend[0].before, 5);
        EXPECT_EQ(resend[1].value, 31); // the last value sent, and those before it
        EXPECT_EQ(resend[1].sent, (std::vector<std::int32_t>{30, 31}));
        EXPECT_FALSE(resend[1].beforeKnown);
        EXPECT_FALSE(tooMany);
        // The desk may have been moved meanwhile without a word.
        EXPECT_EQ(watch.reason(), TStepWatch::Reason::ConsoleSilent);
        EXPECT_EQ(watch.presenceIntervalMs(), beat); // one silence does not move the beat
        // The answers: the console holding an older value of the editor's missed it; one holding what
        // it held before may have missed it or been put back at the desk; anything else stands.
        watch.askedAfterSilence(resend[0], now);
        watch.askedAfterSilence(resend[1], now);
        EXPECT_EQ(watch.answered(kFader, 0, 2, 5, 20, now + 10), TStepWatch::Answer::Unsure);
        EXPECT_EQ(watch.answered(kFader, 0, 2, 5, 20, now + 10), TStepWatch::Answer::NotAsked);
        EXPECT_EQ(watch.answered(kFader, 0, 3, 111, 31, now + 10), TStepWatch::Answer::Holds);
        watch.askedAfterSilence(resend[1], now);
        EXPECT_EQ(watch.answered(kFader, 0, 3, 30, 31, now + 10), TStepWatch::Answer::Missed);
        watch.askedAfterSilence(resend[1], now);
        EXPECT_EQ(watch.answered(kFader, 0, 3, 30, 31, now + TStepWatch::kAnswerWaitMs + 1),
                  TStepWatch::Answer::NotAsked);
        // Offline in between: the initial synchronisation and the return's question take over.
        watch.sent(kFader, 0, 4, 40, now);
        EXPECT_FALSE(watch.presenceArrived(now += 10 * beat, false, &resend, &tooMany));
        EXPECT_TRUE(resend.empty());
        // More than can be kept: none is asked for, and the two are marked apart.
        watch.synchronised();
        for (int i = 0; i <= TStepWatch::kMaxKeptSends; ++i)
            watch.sent(kFader + i / 64, 0, i % 64, i, now);
        EXPECT_TRUE(watch.presenceArrived(now += 2 * lateAfter, true, &resend, &tooMany));
        EXPECT_TRUE(tooMany);
        EXPECT_TRUE(resend.empty());
        EXPECT_EQ(watch.reason(), TStepWatch::Reason::ConsoleSilent);
    }
}

// Before the beat is learned the shortest gap heard stands for it: a silence in the first seconds
// online is noticed, and a slow console is not taken as late.
TEST(StepWatchTest, BeforeTheBeatIsLearnedTheShortestGapHeardJudgesALatePresence) {
    for (const std::int64_t beat : {400, 1000, 2000}) {
        SCOPED_TRACE(beat);
        TStepWatch watch;
        std::vector<TStepWatch::Address> resend;
        bool tooMany = false;
        std::int64_t now = 1000;
        EXPECT_FALSE(watch.presenceArrived(now, true, &resend, &tooMany));
        EXPECT_FALSE(watch.presenceArrived(now += beat, true, &resend, &tooMany));
        EXPECT_FALSE(watch.presenceArrived(now += beat, true, &resend, &tooMany)) << "on time";
        EXPECT_TRUE(watch.presenceArrived(now += 2 * beat, true, &resend, &tooMany)) << "a beat skipped";
    }
}

// The beat is the shortest gap heard lately: a silence only lengthens gaps and teaches nothing; a
// slower beat is taken once a few late gaps in a row agree, and says that the two may differ once.
struct BeatGaps {
    const char* name;
    std::vector<std::int64_t> gaps; // between presence messages heard online
    bool lastLate;
    unsigned causes; // raised by late presences
};

class StepWatchBeatTest : public ::testing::TestWithParam<BeatGaps> {};

TEST_P(StepWatchBeatTest, SilencesTeachNoBeat) {
    const BeatGaps& c = GetParam();
    TStepWatch watch;
    std::vector<TStepWatch::Address> resend;
    bool tooMany = false;
    std::int64_t now = 1000;
    watch.presenceArrived(now, true, &resend, &tooMany);
    bool late = false;
    for (const std::int64_t gap : c.gaps)
        late = watch.presenceArrived(now += gap, true, &resend, &tooMany);
    EXPECT_EQ(late, c.lastLate);
    EXPECT_EQ(watch.causes(), c.causes);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, StepWatchBeatTest,
    ::testing::Values(BeatGaps{"ManySilencesThenAShortOne",
                               {1000, 1000, 1000, 1800, 1000, 1800, 1000, 1800, 1000, 1800, 1000, 1800, 2200},
                               true,
                               6},
                      BeatGaps{
                          "ASlowerBeat", {300, 300, 300, 300, 1020, 1020, 1020, 1020, 1020, 1020}, false, 1},
                      BeatGaps{"AFasterBeat", {1020, 1020, 1020, 1020, 300, 300, 500}, true, 1}),
    [](const ::testing::TestParamInfo<BeatGaps>& info) { return std::string(info.param.name); });

// Sent again in the order last sent, as the console's rules met them: a fader before the pair
// switch written after it.
TEST(StepWatchTest, WhatGoesOutAgainGoesInTheOrderItWasSent) {
    TStepWatch watch;
    std::vector<TStepWatch::Address> resend;
    bool tooMany = false;
    const std::int64_t beat = 1000;
    std::int64_t now = 1000;
    watch.presenceArrived(now, true, &resend, &tooMany);
    for (int i = 0; i < TStepWatch::kGapsToLearn; ++i)
        watch.presenceArrived(now += beat, true, &resend, &tooMany);
    ASSERT_EQ(watch.presenceIntervalMs(), beat);
    watch.sent(elem::kMixPair, 0, 4, 0, now);
    watch.sent(elem::kMixFader, 0, 4, 531, now);
    watch.sent(elem::kMixPair, 0, 4, 1, now);
    ASSERT_TRUE(watch.presenceArrived(now + 3 * beat, true, &resend, &tooMany));
    ASSERT_EQ(resend.size(), 2u);
    EXPECT_EQ(resend[0].element, elem::kMixFader);
    EXPECT_EQ(resend[1].element, elem::kMixPair);
    EXPECT_EQ(resend[1].value, 1);
}

// The question names where a question never answered left the two apart, as the desk names it:
// each channel (or rack, unit, library) once in the order told, a few by name and the rest counted.
// A whole synchronisation forgets them.
TEST(StepWatchTest, TheQuestionNamesTheChannelsAnAnswerWasLostOn) {
    using Key = TAddress::Key;
    const auto at = [](int element, int param, int channel) {
        return TAddress::key(element, param, channel);
    };
    const Key input1 = at(elem::kInputFader, 0, 0), mix2 = at(elem::kMixFader, 0, 1);
    const Key matrix3 = at(elem::kMatrixFader, 0, 2), dca4 = at(elem::kDCAFader, 0, 3);
    const Key effect1 = at(elem::kEffect, param::kEffect::kEffectType, 0);
    struct Case {
        std::vector<std::vector<Key>> told; // one cause each
        const char* where;                  // null: no place named
    };
    const Case cases[] = {
        {{{}}, nullptr},
        {{{at(elem::kInputFader, 0, 1)}}, "Input 2"},
        {{{at(elem::kInputPan, param::kInputPan::kChannelPan, 49)}}, "Stereo Input 1R"},
        // Two words of one channel, and its backup fader word, told twice: one channel.
        {{{at(elem::kMixFader, 0, 4), at(elem::kMixToStereo, param::kMixToStereo::kMixToStereoPan, 4)},
          {at(elem::kBackupMixFader, 0, 4)}},
         "Mix 5"},
        {{{at(elem::kMatrixFader, 0, 0)}, {at(elem::kStereoFader, 0, 1), at(elem::kMatrixFader, 0, 0)}},
         "Matrix 1 and Stereo R"},
        {{{at(elem::kEffect, param::kEffect::kEffectParam1, 2), at(elem::kRackMount, 0, 5),
           at(elem::kBackupLibrary, param::kBackupLibrary::kLibNow, library::kEffect)}},
         "Effect 3, Rack 6 and Effects Library"},
        {{{at(elem::kBackupLibrary, param::kBackupLibrary::kLibNow, library::kScene)}}, "Scene"},
        {{{at(elem::kSetupPreference, 0, 0)}}, "other settings"},
        {{{input1, mix2, matrix3}, {dca4, effect1}}, "Input 1, Mix 2, Matrix 3 and 2 more"},
        {{{input1, mix2, matrix3, at(elem::kBackupInputFader, 0, 0), at(elem::kMatrixOn, 0, 2), dca4}},
         "Input 1, Mix 2, Matrix 3 and 1 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where ? c.where : "(none)");
        TStepWatch watch;
        for (const std::vector<Key>& keys : c.told)
            watch.markApart(TStepWatch::Reason::AnswerLost, keys);
        bool more = true;
        const QString text =
            TRecallController::apartText(static_cast<int>(watch.reason()), watch.places(&more), more);
        EXPECT_FALSE(more);
        if (c.where)
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("A change in the editor met one made at the console on "
                                               "%1, and the console did not say which it kept. ")
                                    .arg(QLatin1String(c.where))))
                << text.toStdString();
        else
            EXPECT_TRUE(
                text.startsWith(QLatin1String("A change in the editor met one made at the console, and "
                                              "the console did not say which it kept. ")))
                << text.toStdString();
        // Another cause says its own sentence.
        EXPECT_TRUE(TRecallController::apartText(static_cast<int>(TStepWatch::Reason::ConsoleSilent),
                                                 watch.places(), false)
                        .startsWith(QLatin1String("The console did not answer for a while. ")));
        watch.synchronised();
        EXPECT_TRUE(watch.places().empty());
    }
    // More addresses than are kept: the list ends with the others.
    TStepWatch watch;
    watch.onlineChanged(0, IMemAPI::kOnlineBoth);
    std::vector<Key> many;
    for (int channel = 0; channel < 56; ++channel)
        many.push_back(at(elem::kInputFader, 0, channel));
    for (int channel = 0; static_cast<int>(many.size()) <= TStepWatch::kPlacesKept; ++channel)
        many.push_back(at(elem::kMixFader, 0, channel));
    watch.answerLost(many);
    bool more = false;
    EXPECT_EQ(watch.places(&more).size(), static_cast<std::size_t>(TStepWatch::kPlacesKept));
    EXPECT_TRUE(more);
    EXPECT_TRUE(
        TRecallController::apartText(static_cast<int>(watch.reason()), watch.places(), more)
            .startsWith(QLatin1String("A change in the editor met one made at the console on Input 1, "
                                      "Input 2, Input 3 and others, and")));
    watch.reset();
    EXPECT_TRUE(watch.places(&more).empty());
    EXPECT_FALSE(more);
}

TEST(StepWatchTest, AfterNoOnlyANewCauseAsksAgain) {
    TStepWatch watch;
    EXPECT_FALSE(watch.onlineChanged(0, IMemAPI::kOnlineBoth)); // the first time online
    watch.consoleFellSilent();
    EXPECT_TRUE(watch.onlineChanged(IMemAPI::kOnlineUser, IMemAPI::kOnlineBoth));
    watch.declined();
    EXPECT_FALSE(watch.onlineChanged(IMemAPI::kOnlineConsole, IMemAPI::kOnlineBoth));
    EXPECT_TRUE(watch.mayDiffer());
    watch.sessionChanged(IMemAPI::kOnlineConsole); // an edit in Offline Edit
    EXPECT_TRUE(watch.onlineChanged(IMemAPI::kOnlineConsole, IMemAPI::kOnlineBoth));
    EXPECT_EQ(watch.reason(), TStepWatch::Reason::OfflineEdit); // the latest cause is told
    watch.synchronised();
    EXPECT_FALSE(watch.mayDiffer());
    EXPECT_FALSE(watch.wasDeclined());
}

// ---- A download whose console falls silent ---------------------------------------------------

TEST_F(OnlineStepTest, ADownloadWhoseConsoleFallsSilentReturnsTheFailureAndSaysWhatArrived) {
    api->recallController().taskCreated = [this](TTotalRecallTask& task) {
        task.messageObserver = [this](const QString& text) {
            if (text.startsWith(QLatin1String("Receiving Current Monitor")))
                console().setSilent(true);
        };
    };
    const std::int32_t result = api->MAPI_totalRecall(nullptr, false, 0, &handler, nullptr);

    EXPECT_EQ(result, 1460);
    EXPECT_EQ(handler.aborts(), QList<int>{1460});
    const QStringList lines = handler.lastText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << handler.lastText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Failure [Timeout error. (1460)] [")));
    // Items the user knows by name, each said once; the run's own steps are not items.
    EXPECT_EQ(lines[1], QStringLiteral("Received: Current Mixer Setting, Current Output Port."));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String(
        "Not received, the editor keeps its older data: Current Monitor, Current MIDI Setting, ")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QLatin1String(", Current User Levels, "))) << lines[2].toStdString();
    for (const char* word : {"Current Current", "Prologue", "Epilogue"})
        EXPECT_FALSE(handler.lastText().contains(QLatin1String(word))) << word;
    for (const Report& r : handler.reports())
        EXPECT_FALSE(r.text.contains(QLatin1String("Current Current"))) << r.text.toStdString();
}

// A library whose first entries are empty at the console: clearing those moves nothing, so a
// run that fails at its first used entry has received none of it.
TEST_F(OnlineStepTest, EmptyEntriesClearedBeforeAFailureDoNotCountAsReceived) {
    const int kind = libraryKinds().first();
    const int used = firstWritable(consoleMemory(), kind) + 3;
    ASSERT_TRUE(storeEntry(consoleMemory(), kind, used));
    QString libraryTitle;
    for (const auto* row = NS_SyncTables::libInfoTable(); row->category != NS_SyncTables::kEndCategory; ++row)
        if (row->libKind == kind && (row->flags & 0x2))
            libraryTitle = QString::fromLatin1(row->title);
    ASSERT_FALSE(libraryTitle.isEmpty());
    api->recallController().taskCreated = [&](TTotalRecallTask& task) {
        task.messageObserver = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Receiving %1...").arg(libraryTitle)))
                console().setSilent(true);
        };
    };
    ASSERT_EQ(api->MAPI_totalRecall(nullptr, false, 0, &handler, nullptr), 1460);
    const QString report = handler.lastText();
    EXPECT_TRUE(report.contains(QStringLiteral(": %1,").arg(libraryTitle)) ||
                report.contains(QStringLiteral(", %1,").arg(libraryTitle)) ||
                report.contains(QStringLiteral(" %1.").arg(libraryTitle)))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("%1 (partly)").arg(libraryTitle))) << report.toStdString();
}

} // namespace
