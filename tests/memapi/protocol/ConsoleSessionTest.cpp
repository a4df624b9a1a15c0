// The editor's memory interface against the simulated console, over the host and the virtual
// MIDI backend: what the editor writes arrives as the console's bytes, what the console sends is
// stored and not echoed, presence and the version check decide the online state, library commands
// get their acknowledgements or time out, and window control opens and closes editors.
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMarshallDispatcher.h"
#include "CMeterObserverElement.h"
#include "CMixerMemory.h"
#include "CompIMPEventFilter.h"
#include "ConsoleVersionInfo.h"
#include "FakePlatformUi.h"
#include "HostFixture.h"
#include "IClientServices.h"
#include "MemChecksum.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MeterLayout.h"
#include "MeterWidget.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "OnlineWatch.h"
#include "PreferenceIds.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "TMeterObserverProxy.h"
#include "TObserverProxy.h"
#include "TResponseHandler.h"
#include "TVirtualMIDIPortAccessor.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

using namespace prototest;
using namespace onlinetest;
using k9::console::SimulatedConsole;

namespace {

class CountingObserver : public TObserverProxy {
public:
    // Counts the notification and ignores its data. The count is atomic, so the test can poll it
    // whichever thread makes the call.
    void activate(const unsigned char*) override { ++count; }
    std::atomic<int> count{0};
};

// A window server that opens one sub-window per editor and finds it again.
class FakeClientServices : public IClientServices {
public:
    explicit FakeClientServices(QMdiArea* area) : mArea(area) {}
    int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect*, bool) override {
        // Noted before the search, so the list counts requests and not windows: asking again for
        // an open editor adds a second entry.
        opened.append(qMakePair(clsid, subId));
        // The class id and the sub-number together name the widget, so one class with two numbers
        // gets two windows.
        const QString name = clsid.toString() + QString::number(subId);
        for (QMdiSubWindow* sub : mArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) {
                // A window that is already open comes to the front and is handed back with the
                // same result as a new one.
                mArea->setActiveSubWindow(sub);
                *window = sub->widget();
                return 0;
            }
        auto* widget = new QWidget;
        widget->setObjectName(name);
        QMdiSubWindow* sub = mArea->addSubWindow(widget);
        // A closed sub-window is deleted and not merely hidden, so it leaves subWindowList, which
        // the window control test waits to see empty.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        mArea->setActiveSubWindow(sub);
        *window = widget;
        return 0;
    }
    int32_t CS_closeEditor(QWidget*) override { return 0; }
    int32_t CS_reopenDefaultEditors(bool) override { return 0; }
    QList<QPair<QUuid, int>> opened;

private:
    // Not owned: the fixture creates the area, and this class only opens windows in it.
    QMdiArea* mArea;
};

// SetUp builds the chain from the virtual ports through the host client and the port object to the
// memory interface, with the simulated console at the far end. Many of the parts hold plain
// pointers to others, so the order in SetUp and TearDown matters; keep it when adding a part.
class ConsoleSessionTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        testApp();
        HostFixture::SetUp();
        // One input and one output, which the selections and the console below address by index 0.
        useSystem({{"K9RX", "K9RX Port1"}}, {{"K9RX", "K9RX Port1"}});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        accessor = std::make_unique<DW2Host::TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(accessor.get());
        accessor->updateSelectedPorts_Custom(nullptr, {0}, {0}, true, false, false, 0, 0);
        io = std::make_unique<TInputOutput_Editor>(nullptr, nullptr, client, 0);
        // firstKey needs a map that is not empty, so the accessor must have selected its ports
        // before this line. The input comes first and the output second.
        const QUuid ports[2] = {io->plugs(false).firstKey(), io->plugs(true).firstKey()};
        io->selectPorts(ports, 0);
        // The console sends through the source, which the editor receives from, and listens at the
        // destination the editor writes to.
        console = std::make_unique<SimulatedConsole>(system->source(0), system->destination(0));

        api = std::make_unique<ProtocolMemAPI>();
        clock = std::make_shared<FakeProtocolClock>();
        // Set before the interface meets its port, so that protocol timeouts follow this clock,
        // which the tests move by hand.
        api->setProtocolClock(clock);
        workspace = new QMdiArea;
        services = std::make_unique<FakeClientServices>(workspace);
        api->MAPI_setWorkspace(workspace);
        api->MAPI_associate(io.get(), &prefs, 0, services.get());
        io->connect(*api);
        attachFilter();
    }
    void TearDown() override {
        // The helper threads use the clock, so they finish before anything is taken apart.
        for (auto& t : threads)
            t.join();
        console.reset();
        client->releasePort(0, 1); // no more events reach the filter
        filter.reset();
        retired.clear();
        // Events already posted are delivered while the memory interface still exists.
        QCoreApplication::sendPostedEvents();
        api.reset();
        io.reset();
        // The port object was built on the client and is gone by now. The client itself was given
        // a plain pointer to the accessor, which is therefore freed only after this release.
        client->Release();
        accessor.reset();
        HostFixture::TearDown();
    }
    // Console messages reach the memory interface through the component's event filter; a filter
    // of an earlier memory interface is disabled and kept until the port has gone.
    void attachFilter() {
        if (filter) {
            filter->setEnable(false);
            retired.push_back(std::move(filter));
        }
        filter = std::make_unique<CompIMPEventFilter>(api.get());
        // Port count, port and enabling come before the attachment, because messages may arrive as
        // soon as the client knows the filter.
        filter->resizePorts(1);
        filter->setPort(0, io.get());
        filter->setEnable(true);
        client->attachEventFilter(filter.get());
    }
    void goOnline() {
        // The online state has two bits. This call sets bit 0, and bit 1 follows when the presence
        // message has been read, which together gives 3.
        api->MAPI_setOnline(1);
        console->sendPresence();
        ASSERT_TRUE(waitFor([&] { return api->MAPI_online() == 3; }));
    }
    int value(int e, int p, int c) { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    // Call this before the blocking call that is to time out. The thread polls until someone waits
    // on the clock, and until the extra condition holds when one is given, and then moves the
    // clock by ms. Moving it earlier would use up the time before the wait had begun.
    void advanceWhenWaiting(int ms, std::function<bool()> also = {}) {
        // Gives up after a safety deadline so a wait that ended early fails the test, not hangs it.
        threads.emplace_back([this, ms, also] {
            // This deadline runs in real time, since the fake clock is the one this thread is
            // waiting to move.
            QDeadlineTimer deadline(kHangGuardMs);
            while (!clock->waiting() || (also && !also())) {
                if (deadline.hasExpired())
                    return;
                QThread::msleep(1);
            }
            clock->advance(ms);
        });
    }
    // Everything the console sent before this has been read by the editor: the host reads a port's
    // messages in order, so a marker change that has been stored comes after them.
    void drainConsole() {
        // Successive calls switch between 1 and 2, so a call cannot be satisfied by the marker of
        // the one before. Channel 31 of the input fader is given over to this, and a test that
        // drains should not use it for its own values.
        const int marker = value(elem::kInputFader, 0, 31) == 1 ? 2 : 1; // not the value it has now
        console->sendParamChange(elem::kInputFader, 0, 31, marker);
        ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 31) == marker; }));
    }

    CMarshallDispatcher dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> accessor;
    std::unique_ptr<TInputOutput_Editor> io;
    std::unique_ptr<CompIMPEventFilter> filter;
    std::vector<std::unique_ptr<CompIMPEventFilter>> retired;
    std::unique_ptr<SimulatedConsole> console;
    std::shared_ptr<FakeProtocolClock> clock;
    MapPrefs prefs;
    QMdiArea* workspace = nullptr;
    std::unique_ptr<FakeClientServices> services;
    std::unique_ptr<ProtocolMemAPI> api;
    std::vector<std::thread> threads;
    // Questions are answered at once (with their escape button unless a test queues an answer).
    FakePlatformUi ui;
    // Declared after ui and so destroyed before it, while the object it points to still exists.
    ScopedPlatformUi scopedUi{&ui};
};

TEST_F(ConsoleSessionTest, AParameterWriteArrivesAsTheEighteenBytes) {
    goOnline();
    // Going online may itself have written to the console, and first() below has to be the fader
    // change.
    console->clearReceived();
    ASSERT_EQ(api->MAPI_setIndParam(elem::kInputFader, 0, 3, 600, 2047, IMemAPI::ePostToConsole), 0);
    ASSERT_TRUE(waitFor([&] { return !console->received().isEmpty(); }));
    // The builder's bytes are checked against the frame byte by byte in the frame tests.
    EXPECT_EQ(console->received().first(), SimulatedConsole::paramChange(0, elem::kInputFader, 0, 3, 600));
    EXPECT_EQ(console->received().first().size(), 18);
    EXPECT_TRUE(waitFor([&] { return console->value(elem::kInputFader, 0, 3) == 600; }));
}

TEST_F(ConsoleSessionTest, AConsoleChangeIsStoredObservedAndNotEchoed) {
    goOnline();
    auto* observer = new CountingObserver;
    api->MAPI_registerObserver(nullptr, IMemAPI::observerKey(elem::kInputFader, 0, 7), observer);
    console->clearReceived();
    console->sendParamChange(elem::kInputFader, 0, 7, 812);
    ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 7) == 812; }));
    EXPECT_TRUE(waitFor([&] { return observer->count.load() >= 1; }));
    // A later change of the editor's own reaches the console; the console's own never went back.
    api->MAPI_setIndParam(elem::kInputFader, 0, 8, 100, 2047, IMemAPI::ePostToConsole);
    // This change serves as a fence: messages arrive in order, so once it is there, an echo sent
    // before it would be in the list as well.
    const QByteArray own = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 8, 100);
    ASSERT_TRUE(waitFor([&] { return console->received().contains(own); }));
    // The first 12 bytes are the header, the function and the 14-bit element, parameter and
    // channel. Five value bytes and F7 make up the 18. Leaving the value out also catches an echo
    // that carries another value.
    for (const QByteArray& m : console->received())
        EXPECT_NE(m.left(12), SimulatedConsole::paramChange(0, elem::kInputFader, 0, 7, 812).left(12))
            << m.toHex(' ').toStdString();
}

TEST_F(ConsoleSessionTest, APairSwitchedOnAtTheConsoleMakesThePartnerFollowWithoutAnEcho) {
    goOnline();
    console->clearReceived();
    console->sendParamChange(elem::kMixFader, 0, 4, 700);
    ASSERT_TRUE(waitFor([&] { return value(elem::kMixFader, 0, 4) == 700; }));
    // The partner must differ beforehand, or the equality checked after the pairing would prove
    // nothing.
    ASSERT_NE(value(elem::kMixFader, 0, 5), 700);
    console->sendParamChange(elem::kMixPair, 0, 4, 1);
    ASSERT_TRUE(waitFor([&] { return value(elem::kMixPair, 0, 4) == 1; }));
    // The editor's own rules made the partner follow, as the console's did on its side.
    EXPECT_EQ(value(elem::kMixPair, 0, 5), 1);
    EXPECT_EQ(value(elem::kMixFader, 0, 5), 700);
    EXPECT_EQ(value(elem::kMixAttenuator, param::kMixAttenuator::kAttGang, 5), 1);
    // A change of the editor's own afterwards is all the console receives.
    api->MAPI_setIndParam(elem::kInputFader, 0, 8, 100, 2047, IMemAPI::ePostToConsole);
    const QByteArray own = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 8, 100);
    ASSERT_TRUE(waitFor([&] { return console->received().contains(own); }));
    // Besides it only the scene library's edit flag, which any change of the scene raises, may go out.
    const QByteArray editFlag =
        SimulatedConsole::paramChange(0, elem::kBackupLibrary, param::kBackupLibrary::kLibEditFlag, 0, 1);
    for (const QByteArray& m : console->received()) {
        // Equal length and the same first six bytes pick out the parameter changes. Other kinds of
        // message are passed over, and the edit flag is excused by its full bytes.
        if (m.size() == own.size() && m.left(6) == own.left(6) && m != editFlag) { // a parameter change
            EXPECT_EQ(m, own) << m.toHex(' ').toStdString();
        }
    }
}

TEST_F(ConsoleSessionTest, ConsoleChannelCopyAndPasteChangeTheEditorsChannelsWithoutEcho) {
    goOnline();
    console->sendParamChange(elem::kInputFader, 0, 5, 640);
    // The copy takes the channel as it stands, so the value must have reached the editor before
    // the commands go out.
    ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 5) == 640; }));
    console->clearReceived();
    const auto n = SimulatedConsole::number14;
    // The second number is the first channel and the third is a count. The copy takes channel 5
    // alone, and the paste puts it on the two channels 20 and 21, which is why 22 is checked to be
    // untouched.
    console->sendNamed("ChCPMvCl", "CHCOPY__", n(0) + n(5) + n(1) + n(0));
    console->sendNamed("ChCPMvCl", "CHPASTE_", n(0) + n(20) + n(2) + n(0));
    drainConsole();
    EXPECT_EQ(value(elem::kInputFader, 0, 20), 640);
    EXPECT_EQ(value(elem::kInputFader, 0, 21), 640);
    EXPECT_NE(value(elem::kInputFader, 0, 22), 640);
    // A later change of the editor's own reaches the console; the pasted values never went there.
    api->MAPI_setIndParam(elem::kInputFader, 0, 8, 100, 2047, IMemAPI::ePostToConsole);
    const QByteArray own = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 8, 100);
    ASSERT_TRUE(waitFor([&] { return console->received().contains(own); }));
    // The pasted channels are compared by address only, so an echo with a different value would be
    // found too.
    for (int channel : {20, 21})
        for (const QByteArray& m : console->received())
            EXPECT_NE(m.left(12),
                      SimulatedConsole::paramChange(0, elem::kInputFader, 0, channel, 640).left(12))
                << m.toHex(' ').toStdString();
}

TEST_F(ConsoleSessionTest, SplitMergedAndBrokenPacketsAreHandledWhole) {
    goOnline();
    // Pieces of 5, 3 and 7 bytes leave 3 of the 18 for the end, so no piece is a message by
    // itself.
    system->source(0).injectSplit(SimulatedConsole::paramChange(0, elem::kInputFader, 0, 9, 401), {5, 3, 7});
    console->sendMerged({SimulatedConsole::paramChange(0, elem::kInputFader, 0, 10, 402),
                         SimulatedConsole::paramChange(0, elem::kInputFader, 0, 11, 403)});
    // Corrupted on the way (a value byte with its top bit set), truncated, foreign and oversize.
    QByteArray corrupted = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 12, 404);
    // Byte 13 is the second of the five value bytes. Data bytes inside a system exclusive message
    // have their top bit clear, so this one can no longer belong to it.
    corrupted[13] = static_cast<char>(corrupted[13] | 0x80);
    console->sendRaw(corrupted);
    // The first 12 bytes end right after the channel, so this message names a parameter but
    // carries no value for it.
    console->sendRaw(SimulatedConsole::paramChange(0, elem::kInputFader, 0, 13, 405).left(12) + hex("F7"));
    QByteArray foreign = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 14, 406);
    // Byte 1 is the manufacturer id. The console's frames carry 7D there, so this one is not
    // addressed to the editor.
    foreign[1] = 0x43;
    console->sendRaw(foreign);
    // With its two frame bytes this message is 5002 bytes long. The marker after it shows that
    // reading goes on normally once it has been dropped.
    console->sendRaw(QByteArray(5000, '\x01').prepend('\xF0').append('\xF7'));
    console->sendParamChange(elem::kInputFader, 0, 15, 407); // a marker after them all
    ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 15) == 407; }));
    // Each message has its own channel and its own value, so a value that lands on the wrong
    // channel shows up as well.
    EXPECT_EQ(value(elem::kInputFader, 0, 9), 401);
    EXPECT_EQ(value(elem::kInputFader, 0, 10), 402);
    EXPECT_EQ(value(elem::kInputFader, 0, 11), 403);
    EXPECT_NE(value(elem::kInputFader, 0, 12), 404);
    EXPECT_NE(value(elem::kInputFader, 0, 13), 405);
    EXPECT_NE(value(elem::kInputFader, 0, 14), 406);
}

TEST_F(ConsoleSessionTest, PresenceKeepsTheEditorOnlineAndItsAbsenceDropsBitOne) {
    api->MAPI_setOnline(1);
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    // The spy is set up before the presence message goes out, so the first change of state is not
    // missed.
    QSignalSpy changes(qself, &ToralIMemAPIQObject::onlineChanged);
    console->sendPresence();
    ASSERT_TRUE(waitFor([&] { return api->MAPI_online() == 3; }));
    ASSERT_TRUE(waitFor([&] { return changes.size() >= 1; }));
    EXPECT_TRUE(changes.last().at(0).toBool());
    EXPECT_EQ(api->initialSyncs.load(), 1);
    EXPECT_TRUE(qself->presenceWatched());
    // The due time lies at most one timeout ahead on the protocol clock, which shows that the
    // presence message started the watch.
    EXPECT_LE(qself->presenceDueMs() - api->protocolClock().nowMs(), ToralIMemAPIQObject::kPresenceTimeoutMs);

    // The 5000 ms pass without a presence message.
    qself->consoleNotResponding();
    // Only bit 1 goes. Bit 0, the user's wish to be online, stays set, and so the next presence
    // message is enough to return to 3.
    EXPECT_EQ(api->MAPI_online(), 1u);
    EXPECT_FALSE(changes.last().at(0).toBool());
    // The next presence message brings it back with a new initial synchronisation, and the user
    // is told that what was done at the console meanwhile may not have reached the editor.
    console->sendPresence();
    ASSERT_TRUE(waitFor([&] { return api->MAPI_online() == 3; }));
    // The count goes from 1 to 2: coming back synchronises again and does not trust what was there
    // before the gap.
    EXPECT_EQ(api->initialSyncs.load(), 2);
    ASSERT_TRUE(waitFor([&] { return !ui.boxes.empty(); }));
    EXPECT_TRUE(ui.boxes.back().text.startsWith(QLatin1String("The console did not answer for a while.")));
    EXPECT_TRUE(api->stepWatch().mayDiffer()); // declined: still apart
}

class SynchronisingMemAPI : public ProtocolMemAPI {
public:
    // Claims a running synchronisation at every call, so the test needs no real one to reach that
    // branch.
    bool synchronisationRunning() const override { return true; }
};

TEST_F(ConsoleSessionTest, ASilentConsoleIsNotDeclaredAbsentDuringASynchronisation) {
    // The filter was built on the interface that the next line destroys, so it has to stop passing
    // on messages first.
    filter->setEnable(false);
    api = std::make_unique<SynchronisingMemAPI>();
    api->MAPI_associate(io.get(), &prefs, 0, services.get());
    io->connect(*api);
    attachFilter();
    goOnline();
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    // With the watch stopped beforehand, the last check can only succeed if consoleNotResponding
    // starts it again.
    qself->stopPresenceWatch();
    qself->consoleNotResponding();
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_TRUE(qself->presenceWatched());
}

struct VersionCase {
    const char* name;
    int consoleVersion; // negative: no answer
    bool staysOnline;
    bool userGoesOffline;
    // The text the user should see, or an empty string when no message is due.
    QString shown;
};

class VersionCheckTest : public ConsoleSessionTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, TheMemoryVersionDecidesWhetherTheEditorStaysOnline) {
    const VersionCase c = GetParam();
    QStringList shown;
    // The presenter is set for the whole class and refers to a local list, so the test takes it
    // out again at its end.
    MemVersionInfo::setPresenter([&](const QString& text) { shown << text; });
    // Both this flag and the console's versions are set before going online, because that is what
    // sends the requests.
    api->runInitialSync = true;
    console->setMemoryVersion(c.consoleVersion);
    console->setSoftwareVersion(1, "V4.01   ");
    // The clock keeps the delayed calls until runCalls, so the test decides when each look at the
    // deadline happens.
    clock->keepCalls(true);
    goOnline();
    // More messages may follow these, so the test asks for at least three and then fixes the
    // content and order of the first three.
    ASSERT_TRUE(waitFor([&] { return console->received().size() >= 3; }));
    const auto requests = console->received();
    EXPECT_EQ(requests[0], hex("F0 7D 30 5A 27 32 F7"));
    EXPECT_EQ(requests[1], hex("F0 7D 30 5A 27 31 00 F7"));
    EXPECT_EQ(requests[2], hex("F0 7D 30 5A 27 31 01 F7"));
    MemVersionInfo* info = api->memVersionInfo();
    // Three seconds of the protocol clock from the last request.
    const std::int64_t deadline = clock->nowMs() + MemVersionInfo::kTimeOutMs;
    ASSERT_EQ(info->deadlineMs(), deadline);
    // Tells whether a delayed call is planned for exactly that moment, which is how the test sees
    // the next look coming.
    const auto looksAt = [&](std::int64_t ms) {
        const std::vector<std::int64_t> due = clock->callsDue();
        return std::find(due.begin(), due.end(), ms) != due.end();
    };
    ASSERT_TRUE(waitFor([&] { return looksAt(deadline); }));
    // A silent console never sets this, so waiting for it is limited to the cases that have an
    // answer.
    if (c.consoleVersion >= 0) {
        ASSERT_TRUE(waitFor([&] { return info->received(); }));
    }
    // The software version is answered in every case, even when the memory version is not, so
    // waiting for it shows that the link itself works.
    ASSERT_TRUE(waitFor([&] { return api->firmVersionInfo()->version(1) == "V4.01   "; }));
    // Clears bit 0 alone: 3 becomes 2. The console still counts as present, but the user has left
    // before the deadline is reached.
    if (c.userGoesOffline)
        api->MAPI_setOnline(api->MAPI_online() & ~1u);
    // A look before then (a timer that comes early) decides nothing and looks again.
    clock->advance(MemVersionInfo::kTimeOutMs - 1);
    clock->runCalls();
    EXPECT_EQ(info->deadlineMs(), deadline);
    EXPECT_TRUE(looksAt(deadline));
    EXPECT_TRUE(shown.isEmpty());
    // The last millisecond reaches the deadline, and the look that was planned again above now
    // decides.
    clock->advance(1);
    clock->runCalls();
    // Delivers what the decision may have posted before the state and the messages are checked.
    QCoreApplication::sendPostedEvents();
    // Both bits count as online. The user who went offline has bit 0 clear and fails this without
    // any doing of the version check.
    EXPECT_EQ((api->MAPI_online() & 3) == 3, c.staysOnline);
    if (c.shown.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty());
    } else {
        EXPECT_EQ(shown, QStringList{c.shown});
    }
    // A value of -1 means that no deadline is running: the check has finished and will not decide
    // a second time.
    EXPECT_EQ(info->deadlineMs(), -1);
    MemVersionInfo::setPresenter({});
}

// Version 1 is accepted and version 2 is refused with a message. Silence is reported too, except
// when the user has gone offline meanwhile, since the missing answer then no longer matters.
INSTANTIATE_TEST_SUITE_P(
    Console, VersionCheckTest,
    ::testing::Values(VersionCase{"version1", 1, true, false, QString()},
                      VersionCase{"version2", 2, false, false, MemVersionInfo::incompatibleText()},
                      VersionCase{"silent", -1, false, false, MemVersionInfo::noResponseText()},
                      VersionCase{"userOffline", -1, false, true, QString()}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// Notes, for each message written to the console, whether the version deadline was running.
class DeadlineWatchingMemAPI : public ProtocolMemAPI {
public:
    int32_t MAPI_writeMIDI(const void* bytes, int length) override {
        // The state is noted before the message is passed on, so it is the state at the moment of
        // writing. Without version information there is nothing to note, and the write goes ahead
        // all the same.
        if (MemVersionInfo* info = memVersionInfo())
            runningAtWrite.push_back(info->deadlineMs() >= 0);
        return ProtocolMemAPI::MAPI_writeMIDI(bytes, length);
    }
    std::vector<bool> runningAtWrite; // the initial requests are written on the GUI thread
};

TEST_F(ConsoleSessionTest, TheVersionDeadlineStartsOnceTheInitialRequestsAreOut) {
    // The requests go out under the memory lock, so the console's answer cannot be read before
    // the last of them: a deadline running meanwhile would count the editor's own time.
    filter->setEnable(false);
    auto watching = std::make_unique<DeadlineWatchingMemAPI>();
    // api holds the object as its base type, so this pointer is kept to reach the notes. It stays
    // valid as long as api owns the object.
    DeadlineWatchingMemAPI* watched = watching.get();
    api = std::move(watching);
    // The clock from SetUp was given to the interface that has just been replaced, so the new one
    // needs it again before it is associated.
    api->setProtocolClock(clock);
    api->MAPI_associate(io.get(), &prefs, 0, services.get());
    io->connect(*api);
    attachFilter();
    api->runInitialSync = true;
    goOnline();
    MemVersionInfo* info = api->memVersionInfo();
    // Exact equality is possible because nothing has moved the fake clock since the deadline was
    // set.
    EXPECT_EQ(info->deadlineMs(), clock->nowMs() + MemVersionInfo::kTimeOutMs);
    ASSERT_GE(watched->runningAtWrite.size(), 3u) << "both version requests and the initial list";
    // Not one of the noted writes may have happened with the deadline running.
    EXPECT_EQ(std::count(watched->runningAtWrite.begin(), watched->runningAtWrite.end(), true), 0);
}

TEST_F(ConsoleSessionTest, LibraryCommandsGetTheirAcknowledgements) {
    goOnline();
    NS_LibCommands::TLibStoreRecall store;
    store.kind = 7;
    store.entry = 5;
    store.variant = 1;
    store.channel = 4;
    // The code in the acknowledgement becomes the result of the command, so 5 comes back as 5. It
    // stays in force until it is set again, hence the return to 0 before the next command.
    console->setReplyCode("RLibStr_", 5);
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &store, "LibStr__"), 5);
    console->setReplyCode("RLibStr_", 0);
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &store, "LibStr__"), 0);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eClear, 3, 0, 0, "SCENE___"), 0);
    NS_LibCommands::TLibAttribute protect;
    protect.kind = 0;
    protect.entry = 3;
    protect.value = 1;
    protect.element = elem::kBackupLibraryAttribute;
    EXPECT_EQ(NS_LibCommands::sendLibAttributeCommand(api.get(), &protect), 0);
    // The results start at zero and the console is given other values, so the checks show that all
    // three were filled from its answer.
    std::uint8_t used = 0;
    std::uint16_t first = 0, last = 0;
    // The request below asks for kind 9, and these values come back only if that kind goes out
    // under the name EFFECT__.
    console->setLibExist("EFFECT__", true, 2, 40);
    EXPECT_EQ(NS_LibCommands::sendLibExistRequest(api.get(), 9, 0, &used, &first, &last), 0);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 40);
}

TEST_F(ConsoleSessionTest, UnacknowledgedLibraryCommandsTimeOut) {
    goOnline();
    // This silences the store answer alone; the clear commands further down would still be
    // acknowledged.
    console->suppressReply("RLibStr_", true);
    NS_LibCommands::TLibStoreRecall store;
    store.kind = 3;
    store.entry = 12;
    store.channel = 3;
    // Started before the command, because the command blocks this thread until the clock has been
    // moved.
    advanceWhenWaiting(NS_LibCommands::kReplyTimeoutMs);
    // 1460 is the result of a wait that ended without an answer. It differs from the codes a
    // console reply supplies in these tests.
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &store, "LibStr__"), 1460);
    // A late answer is held back and comes after the wait ended.
    console->holdAnswers();
    advanceWhenWaiting(NS_LibCommands::kReplyTimeoutMs);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eClear, 3, 0, 0, "SCENE___"),
              1460);
    ASSERT_TRUE(console->waitUntilIdle()); // the answer exists and is held, not yet to come
    // The answer now arrives with nobody waiting for it. The drain then shows that it has been
    // read and that later messages are still taken.
    console->releaseAnswers();
    drainConsole();
    // A dropped answer likewise.
    console->dropNextAnswers(1);
    advanceWhenWaiting(NS_LibCommands::kReplyTimeoutMs);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eClear, 4, 0, 0, "SCENE___"),
              1460);
}

TEST_F(ConsoleSessionTest, ABulkImageIsCollectedFromItsBlocks) {
    goOnline();
    QByteArray image;
    // 7 is odd, so the byte pattern repeats only after 256 bytes and the three blocks have
    // different contents.
    for (int i = 0; i < 300; ++i)
        image.append(static_cast<char>(i * 7));
    // 300 bytes in blocks of 100 give the three blocks counted below.
    console->setBulkImage(0x51, 4, image, 100);
    TBulkRcvResponseHandler handler(api.get(), 4, 0x51, 5);
    const QByteArray request = hex("F0 7D 20 5A 27 51 00 04 F7");
    // The image reaches MAPI_setLibData, whose answer ends the wait.
    const int32_t result =
        handler.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000);
    // This checks only that the wait was answered. What the library makes of an image is left to
    // the test that stores a real one.
    EXPECT_NE(result, 1460);
    EXPECT_EQ(handler.blocksReceived(), 3);

    // Blocks in reverse order: only block 0 is taken, the image never completes.
    console->reorderNextAnswers(3);
    TBulkRcvResponseHandler reordered(api.get(), 4, 0x51, 5);
    // The extra condition lets block 0 be taken before the time runs out. Without it the clock
    // could move first, and the count of 1 below would depend on chance.
    advanceWhenWaiting(15000, [&] { return reordered.blocksReceived() == 1; });
    EXPECT_EQ(
        reordered.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000),
        1460);
    EXPECT_EQ(reordered.blocksReceived(), 1);
    // Joined here and not in TearDown, because the condition refers to reordered, which is a local
    // of this test.
    for (auto& t : threads)
        t.join();
    threads.clear();

    // All blocks in one packet are read one by one.
    console->mergeNextAnswers(3);
    TBulkRcvResponseHandler merged(api.get(), 4, 0x51, 5);
    EXPECT_NE(merged.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000),
              1460);
    EXPECT_EQ(merged.blocksReceived(), 3);

    console->corruptNextBlockChecksum();
    TBulkRcvResponseHandler broken(api.get(), 4, 0x51, 5);
    // A bad checksum ends the wait at once with its own code. No helper moves the clock here, so
    // the result cannot come from a timeout.
    EXPECT_EQ(broken.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000),
              23);
}

TEST_F(ConsoleSessionTest, ThePortObjectSendsOnlySystemExclusiveWhileConnected) {
    const QByteArray message = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 1, 5);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.constData());
    EXPECT_TRUE(io->write(message.size(), bytes));
    // A note message is accepted with true but does not go out, as the two messages counted at the
    // end show.
    EXPECT_TRUE(io->write(3, reinterpret_cast<const unsigned char*>("\x90\x40\x7F")));
    TInputOutput_Editor unconnected(nullptr, nullptr, client, 0);
    // This object has its port selected but was never connected, and that alone makes its write
    // fail.
    unconnected.selectPort(io->portIdentity(1), 1, 0);
    EXPECT_FALSE(unconnected.write(message.size(), bytes));
    // Kept before the selection is cleared, since the same identity is needed to select the port
    // again.
    const QUuid output = io->portIdentity(1);
    io->selectPort(QUuid(), 1, 0);
    EXPECT_FALSE(io->write(message.size(), bytes));
    io->selectPort(output, 1, 0);
    EXPECT_TRUE(io->write(message.size(), bytes));
    // Of the five writes only the first and the last arrive: the others are the note, the
    // unconnected object and the one without a port.
    ASSERT_TRUE(waitFor([&] { return console->received().size() == 2; }));
    EXPECT_EQ(console->received()[0], message);
    EXPECT_EQ(console->received()[1], message);
}

TEST_F(ConsoleSessionTest, AParameterQueryIsAnsweredWithTheConsolesValue) {
    goOnline();
    console->sendParamChange(elem::kInputFader, 0, 30, 1); // keep the editor's value apart
    ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 30) == 1; }));
    // The console's own memory holds another value, which the query brings over.
    console->memory()->GetElement(elem::kInputFader)->SetIndParamAndDirty(30, 0, 650, 0, 0);
    TParmResponseHandler handler(api.get(), elem::kInputFader, 0, 30);
    std::uint8_t request[NS_SyncUtil::kParamRequestSize];
    NS_SyncUtil::buildParamRequest(request, 0, elem::kInputFader, 0, 30);
    EXPECT_EQ(handler.wait(request, sizeof request, 300), 0);
    // Read without waiting: the value is stored by the time the wait returns.
    EXPECT_EQ(value(elem::kInputFader, 0, 30), 650);
}

TEST_F(ConsoleSessionTest, BulkBlocksSentToTheConsoleAreAcknowledged) {
    goOnline();
    const QByteArray payload = SimulatedConsole::number14(0x1234) + SimulatedConsole::number14(5);
    // The two blocks share one payload and differ in their index, 0 and 1 out of 2.
    const QByteArray first = SimulatedConsole::bulkBlock(0, 0x51, 4, 2, 0, payload);
    const QByteArray last = SimulatedConsole::bulkBlock(0, 0x51, 4, 2, 1, payload);
    TBulkResponseHandler packet(api.get(), "INEQ____", 4, false);
    EXPECT_EQ(packet.wait(reinterpret_cast<const std::uint8_t*>(first.constData()), first.size(), 30000), 0);
    // The code is set only now, after the first block. The last argument of the handler selects
    // the RBulkRcv answer that follows the last block, and its code 17 becomes the result.
    console->setReplyCode("RBulkRcv", 17);
    TBulkResponseHandler received(api.get(), "INEQ____", 4, true);
    EXPECT_EQ(received.wait(reinterpret_cast<const std::uint8_t*>(last.constData()), last.size(), 30000), 17);
}

TEST_F(ConsoleSessionTest, MeterAndTimeCodeRequestsAreAnswered) {
    goOnline();
    auto* meter = new CountingObserver;
    auto* timeCode = new CountingObserver;
    api->MAPI_registerObserver(nullptr, IMemAPI::kMeterObserverKey, meter);
    api->MAPI_registerObserver(nullptr, IMemAPI::kTimeCodeObserverKey, timeCode);
    const QByteArray meterRequest = hex("F0 7D 30 5A 27 21 00 00 F7");
    const QByteArray timeRequest = hex("F0 7D 30 5A 27 2B 00 F7");
    ASSERT_EQ(api->MAPI_writeMIDI(meterRequest.constData(), meterRequest.size()), 0);
    ASSERT_EQ(api->MAPI_writeMIDI(timeRequest.constData(), timeRequest.size()), 0);
    // Each request is for a single answer, so the counts must be exactly one and not merely more
    // than none.
    EXPECT_TRUE(waitFor([&] { return meter->count.load() == 1 && timeCode->count.load() == 1; }));
}

TEST_F(ConsoleSessionTest, MetersAndTimeCodeStreamWhileAsked) {
    goOnline();
    MeterWidget meter;
    MeterWidget time;
    ASSERT_EQ(api->MAPI_reqMeterData(true, &meter, elem::kMeterMix, 2, 5), 0);
    ASSERT_TRUE(waitFor([&] { return console->meterGroups() == QList<int>{1}; }));
    EXPECT_TRUE(console->received().contains(hex("F0 7D 30 5A 27 21 01 7F 00 00 10 F7")));
    console->setMeterLevel(0x40);
    console->streamOnce();
    // The level has to be in the observer's element before updateMeter below hands it to the
    // widget.
    ASSERT_TRUE(waitFor([&] { return api->meterObserver()->element(541)->value() == 0x40; }));
    api->meterObserver()->updateMeter();
    EXPECT_EQ(meter.last[1], 0x40);

    // Switching the meters off stops the stream but does not forget the request: when they are
    // switched on again, group 1 returns without a new MAPI_reqMeterData.
    api->MAPI_setLevelMeter(false);
    ASSERT_TRUE(waitFor([&] { return console->meterGroups().isEmpty(); }));
    api->MAPI_setLevelMeter(true);
    ASSERT_TRUE(waitFor([&] { return console->meterGroups() == QList<int>{1}; }));

    console->setTimeCode(1, 2, 3, 4);
    ASSERT_EQ(api->MAPI_reqTimeCodeCounter(true, &time), 0);
    ASSERT_TRUE(waitFor([&] { return time.calls.load() > 0; }));
    // The four time values arrive in order, from hours down, and are shown with two digits each.
    EXPECT_EQ(MeterLayout::timeCodeText(time.last, 4), "01:02:03.04");
    // Taking back the only request also stops the time code at the console, which the next line
    // waits for.
    ASSERT_EQ(api->MAPI_reqTimeCodeCounter(false, &time), 0);
    ASSERT_TRUE(waitFor([&] { return !console->timeCodeRunning(); }));
}

TEST_F(ConsoleSessionTest, WindowControlOpensAndClosesTheRegisteredEditor) {
    const QUuid matrix("{6c1b8c57-0d36-4c3e-9d8e-1f2a3b4c5d6e}");
    // The name must fill the eight characters of the message field; with seven the registration is
    // refused.
    EXPECT_EQ(api->MAPI_registerWindowControl("OVERVIE", matrix, 0, 5), kE_FAIL);
    ASSERT_EQ(api->MAPI_registerWindowControl("OVERVIEW", matrix, 0, 5), 0);
    workspace->show();
    goOnline();
    const QByteArray numbers = SimulatedConsole::number14(5);

    // Ignored while the preference is off.
    console->sendNamed("WindCtrl", "OVERVIEW", numbers);
    // A marker behind the request: once 301 is stored, the request has been read, so the empty
    // list means ignored and not late.
    console->sendParamChange(elem::kInputFader, 0, 20, 301);
    ASSERT_TRUE(waitFor([&] { return value(elem::kInputFader, 0, 20) == 301; }));
    EXPECT_TRUE(services->opened.isEmpty());

    prefs.setProperty(NS_Prefs::kWindowControl, true);
    console->sendNamed("WindCtrl", "OVERVIEW", numbers);
    ASSERT_TRUE(waitFor([&] { return services->opened.size() == 1; }));
    // Registered with 0, the editor is asked for with sub-number 1.
    EXPECT_EQ(services->opened[0], qMakePair(matrix, 1));
    ASSERT_TRUE(waitFor([&] { return workspace->subWindowList().size() == 1; }));

    // An unregistered number and a message with a byte too many do nothing.
    console->sendNamed("WindCtrl", "OVERVIEW", SimulatedConsole::number14(9));
    console->sendNamed("WindCtrl", "OVERVIEW", numbers + hex("00"));
    // The same request again closes the window in front.
    console->sendNamed("WindCtrl", "OVERVIEW", numbers);
    // Two entries, not four: the two messages before this request asked for no editor. The closing
    // request also goes through CS_openEditor, which finds the open window, and that accounts for
    // the second entry.
    ASSERT_TRUE(waitFor([&] { return services->opened.size() == 2; }));
    EXPECT_TRUE(waitFor([&] { return workspace->subWindowList().isEmpty(); }));
    delete workspace;
}

} // namespace

namespace {

// Scene images titled "Scene <n>" from the current scene, the same on both sides.
void fillScenes(CMixerMemory& memory, int last) {
    // The editor's memory must be locked by the caller while this runs, because the console's
    // messages are stored into it from elsewhere.
    CLibraryBase* scenes = memory.GetLibrary(0);
    std::vector<uint8_t> image(scenes->GetDataSize(), 0);
    // Starting from the current scene gives an image that is complete apart from its title and
    // checksum.
    scenes->GetCurrentData(0, 0, image.data(), static_cast<uint32_t>(image.size()), false);
    for (int n = 1; n <= last; ++n) {
        // Six characters and a number padded to ten fill the 16 bytes of the title: scene 12
        // becomes "Scene 12" and eight spaces.
        const QByteArray title = QByteArray("Scene ") + QByteArray::number(n).leftJustified(10, ' ');
        std::memcpy(image.data(), title.constData(), 16);
        // The checksum covers the title, so it is computed again for each entry, after the title
        // and before the image is stored.
        mem_StoreCheckSumLong(image.data(), static_cast<uint32_t>(image.size()));
        scenes->SetData(static_cast<uint16_t>(n), image.data(), static_cast<uint32_t>(image.size()), 0, true,
                        0);
    }
}

QList<QByteArray> sceneTitles(CMixerMemory& memory, int last) {
    QList<QByteArray> titles;
    for (int n = 1; n <= last; ++n) {
        // Sixteen characters and a zero. The array starts zeroed, so the text ends even if a title
        // fills all sixteen.
        char title[17] = {};
        memory.GetLibrary(0)->GetTitle(static_cast<uint16_t>(n), title);
        titles << QByteArray(title);
    }
    return titles;
}

} // namespace

TEST_F(ConsoleSessionTest, SceneEditsAndUndosFromTheConsoleChangeTheEditorsSceneListWithoutEcho) {
    goOnline();
    CMixerMemory& editor = *api->memory();
    api->MAPI_lock(true);
    fillScenes(editor, 12);
    api->MAPI_lock(false);
    fillScenes(*console->memory(), 12);
    QSignalSpy spy(api->qobject(), &ToralIMemAPIQObject::libAttrChanged);
    console->clearReceived();
    struct Step {
        const char* name;
        int entry, target;
    };
    // Cut, copy and clear use the entry, insert and paste the target, and the number not used is
    // 0. The steps build on each other: the insert needs the cut, the paste the copy, and each
    // undo has an edit before it to take back.
    const Step steps[] = {
        {"LibCut__", 3, 0}, {"LibIns__", 0, 7}, {"LibCpy__", 5, 0}, {"LibPst__", 0, 9},
        {"LibEdtUd", 0, 0}, {"LibClr__", 2, 0}, {"LibEdtUd", 0, 0}, {"LibCut__", 11, 0},
    };
    int announced = 0;
    for (const Step& s : steps) {
        ASSERT_EQ(console->sendLibraryEdit(s.name, "SCENE___", s.entry, 0, s.target), kMemOk) << s.name;
        drainConsole();
        ++announced;
        // The signals are added up over the steps, so by each step there must be at least as many
        // as steps taken.
        ASSERT_TRUE(waitFor([&] { return spy.count() >= announced; })) << s.name;
        // The expected order is read from the console's own memory, which has carried out the same
        // edits, so it need not be written out here.
        EXPECT_EQ(sceneTitles(editor, 12), sceneTitles(*console->memory(), 12)) << s.name;
    }
    // Store and recall undo: the console stores over scene 4 and recalls scene 6 first.
    api->MAPI_lock(true);
    // Both memories go through the same steps, so both have something to undo. The fader is set to
    // 321 and stored in scene 4, and then recalling scene 6 replaces it. Undoing the store gives
    // scene 4 its old content, and undoing the recall brings 321 back to the current scene.
    for (CMixerMemory* m : {&editor, console->memory()}) {
        m->GetElement(elem::kInputFader)->SetIndParamCore(0, 0, 321, 0);
        m->GetLibrary(0)->Store(0, 0, 4, 0x7ef, 0);
        m->GetLibrary(0)->Recall(0, 0, 6, 0x7ef, false, 0);
    }
    api->MAPI_lock(false);
    const int before = spy.count();
    ASSERT_EQ(console->sendLibraryUndo("LibStrUd", "SCENE___"), kMemOk);
    ASSERT_EQ(console->sendLibraryUndo("LibRclUd", "SCENE___"), kMemOk);
    drainConsole();
    ASSERT_TRUE(waitFor([&] { return spy.count() >= before + 2; }));
    auto* lib = editor.GetElement(elem::kBackupLibrary);
    // Reads 4, the entry stored to before the recall of 6.
    EXPECT_EQ(lib->GetIndParam(0, param::kBackupLibrary::kLibLast, true), 4);
    EXPECT_EQ(value(elem::kInputFader, 0, 0), 321);
    int32_t stored = 0;
    editor.GetLibrary(0)->GetIndParam(4, elem::kInputFader, 0, 0, &stored);
    EXPECT_NE(stored, 321); // the store was taken back
    // Nothing of it went back to the console as a library command.
    for (const QByteArray& m : console->received())
        EXPECT_NE(m.mid(5, 4), QByteArray("\x00Lib", 4)) << m.toHex(' ').toStdString();
}

TEST_F(ConsoleSessionTest, AnAttributeFromTheConsoleIsWrittenInsideTheEntryHonouringProtection) {
    goOnline();
    CMixerMemory& editor = *api->memory();
    api->MAPI_lock(true);
    fillScenes(editor, 3);
    api->MAPI_lock(false);
    fillScenes(*console->memory(), 3);
    ASSERT_EQ(
        console->sendLibraryAttribute("SCENE___", 2, elem::kSceneGPIOut, param::kSceneGPIOut::kGPIOut, 5, 3),
        kMemOk);
    api->MAPI_lock(true);
    // Only the editor's copy of entry 3 is protected. The console's copy stays open, so a refusal
    // has to come from the editor.
    editor.GetLibrary(0)->SetProtect(3, true, 0x7ef, 0);
    api->MAPI_lock(false);
    console->sendLibraryAttribute("SCENE___", 3, elem::kSceneGPIOut, param::kSceneGPIOut::kGPIOut, 5, 2);
    drainConsole();
    // Starts at a value that neither check expects, so a read that fills in nothing cannot pass.
    int32_t gpi = -1;
    ASSERT_EQ(editor.GetLibrary(0)->GetGPIOutControl(2, 5, &gpi), kMemOk);
    EXPECT_EQ(gpi, 3);
    ASSERT_EQ(editor.GetLibrary(0)->GetGPIOutControl(3, 5, &gpi), kMemOk);
    EXPECT_EQ(gpi, 0);
}

TEST_F(ConsoleSessionTest, ABulkImageIsStoredInTheLibrary) {
    goOnline();
    CLibraryBase* eq = api->memory()->GetLibrary(CLibraryBase::kLibInputEQ);
    // Two past the read-only entries, so it can be written. The check below makes sure it holds
    // nothing yet, or finding data there at the end would prove nothing.
    const int entry = eq->GetReadOnlyMax() + 2;
    QByteArray image(static_cast<int>(eq->GetDataSize()), '\0');
    // A real image from the library itself, so the data sent back is of a kind the library can
    // store.
    ASSERT_EQ(eq->GetData(0, reinterpret_cast<std::uint8_t*>(image.data()),
                          static_cast<std::uint32_t>(image.size()), true),
              0);
    ASSERT_FALSE(eq->HasValidData(static_cast<std::uint16_t>(entry), false));
    console->setBulkImage(0x51, entry, image, 100);
    TBulkRcvResponseHandler handler(api.get(), entry, 0x51, CLibraryBase::kLibInputEQ);
    QByteArray request = hex("F0 7D 20 5A 27 51 00 00 F7");
    // The entry goes out as two seven-bit halves, the high one first: 130 would be sent as 01 02.
    request[6] = static_cast<char>(entry >> 7);
    request[7] = static_cast<char>(entry & 0x7F);
    EXPECT_EQ(handler.wait(reinterpret_cast<const std::uint8_t*>(request.constData()), request.size(), 15000),
              0);
    // Read without waiting, since the image has to be stored before the wait ends with 0.
    EXPECT_TRUE(eq->HasValidData(static_cast<std::uint16_t>(entry), false));
}
