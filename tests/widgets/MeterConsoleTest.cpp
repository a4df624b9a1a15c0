// Level meters against the simulated console: asked for once bound, fed every 100 ms while asked
// for, and back at rest when the console stops answering.
#include "CMarshallDispatcher.h"
#include "CMeter.h"
#include "CMeterObserverElement.h"
#include "CPixmapMeter.h"
#include "CompIMPEventFilter.h"
#include "HostFixture.h"
#include "IClientServices.h"
#include "MemIds.h"
#include "MeterLayout.h"
#include "MeterScale.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "TMeterObserverProxy.h"
#include "TVirtualMIDIPortAccessor.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace prototest;
using k9::console::SimulatedConsole;

namespace {

// Runs the GUI thread's events until the console's answer has arrived; the deadline only stops a
// broken test from hanging.
bool waitUntil(const std::function<bool()>& condition) {
    // The condition is tested before the deadline and before any event runs, so one that already
    // holds returns true at once, with nothing processed.
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    return true;
}

// Opening an editor fails with kE_FAIL and the other two calls answer 0, so the interface gets its
// client services without any window being created.
class NoWindows : public IClientServices {
public:
    int32_t CS_openEditor(const QUuid&, int, QWidget**, const QRect*, bool) override { return kE_FAIL; }
    int32_t CS_closeEditor(QWidget*) override { return 0; }
    int32_t CS_reopenDefaultEditors(bool) override { return 0; }
};

// SetUp builds the chain from the MIDI client up to the memory interface, and goOnline() must
// follow before readings can stream. A reading then reaches the observer's element first and the
// widgets only at the next update().
class MeterConsoleTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        testApp();
        HostFixture::SetUp();
        useSystem({{"K9RX", "K9RX Port1"}}, {{"K9RX", "K9RX Port1"}});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        accessor = std::make_unique<DW2Host::TVirtualMIDIPortAccessor>(client, client->portAccessor());
        // The accessor goes in as a raw pointer while the fixture keeps ownership, so TearDown
        // destroys it only after the client is released.
        client->setVirtualAccessor(accessor.get());
        accessor->updateSelectedPorts_Custom(nullptr, {0}, {0}, true, false, false, 0, 0);
        io = std::make_unique<TInputOutput_Editor>(nullptr, nullptr, client, 0);
        const QUuid ports[2] = {io->plugs(false).firstKey(), io->plugs(true).firstKey()};
        io->selectPorts(ports, 0);
        // The console sits on source 0 and destination 0 of the same simulated system whose ports
        // were selected above; with other indices the two would not meet.
        console = std::make_unique<SimulatedConsole>(system->source(0), system->destination(0));
        api = std::make_unique<ProtocolMemAPI>();
        api->setProtocolClock(std::make_shared<FakeProtocolClock>());
        // The interface gets the addresses of prefs and services. Both are declared before api, so
        // they outlive it even if TearDown does not run to its end.
        api->MAPI_associate(io.get(), &prefs, 0, &services);
        io->connect(*api);
        filter = std::make_unique<CompIMPEventFilter>(api.get());
        filter->resizePorts(1);
        filter->setPort(0, io.get());
        filter->setEnable(true);
        client->attachEventFilter(filter.get());
        window = std::make_unique<QWidget>();
    }
    // The window goes first, because deleting its meters withdraws their requests from the
    // observer inside api. Posted events are then delivered while api and io still exist, and the
    // accessor goes after the client that points to it.
    void TearDown() override {
        window.reset();
        console.reset();
        client->releasePort(0, 1);
        filter.reset();
        QCoreApplication::sendPostedEvents();
        api.reset();
        io.reset();
        client->Release();
        accessor.reset();
        HostFixture::TearDown();
    }
    void goOnline() {
        api->MAPI_setOnline(1);
        console->sendPresence();
        // Presence is answered through events, so the state is polled. Both low bits must be set
        // here; the offline wait in the test ends as soon as either is cleared.
        ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3; }));
    }
    // The observer's 100 ms update, run now.
    void update() {
        QTimer* timer = api->meterObserver()->updateTimer();
        ASSERT_NE(timer, nullptr);
        ASSERT_EQ(timer->interval(), TMeterObserverProxy::kUpdateMs);
        ASSERT_TRUE(timer->isActive());
        // A zero interval makes the timer fire in the next event pass instead of after 100 ms.
        // start() also overwrites the interval, so the normal one is put back below; otherwise the
        // interval check would fail on the next call.
        timer->start(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        timer->start(TMeterObserverProxy::kUpdateMs);
    }
    // The window owns the meter, though a test may delete it earlier. The address is only a name
    // until MAPI_assignServer() binds it, so meters have to be made before that call.
    CMeter* meter(const char* address) {
        auto* m = new CMeter(window.get());
        m->setMeterSelector(CMeter::eSelectedChannel);
        QPixmap lit(6, 103);
        lit.fill(Qt::green);
        m->setMeterImage(lit);
        m->setNamedAddress(QString::fromLatin1(address));
        return m;
    }

    CMarshallDispatcher dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> accessor;
    std::unique_ptr<TInputOutput_Editor> io;
    std::unique_ptr<CompIMPEventFilter> filter;
    std::unique_ptr<SimulatedConsole> console;
    MapPrefs prefs;
    NoWindows services;
    std::unique_ptr<ProtocolMemAPI> api;
    std::unique_ptr<QWidget> window;
};

TEST_F(MeterConsoleTest, BoundMetersFollowTheConsoleAndRestOffline) {
    goOnline();
    CMeter* level = meter("05kMeterInput/kMeterInPreFader");
    auto* strip = new CPixmapMeter(window.get());
    QPixmap frames(6, 40);
    frames.fill(Qt::yellow);
    strip->setCombinedImage(frames);
    strip->setnSubImages(4);
    // The three bounds go with the four sub-images. Of the readings used below, 0x30 (48) lies
    // between 40 and 60, while 0x60 (96) and 0x7F (127) lie above 60.
    strip->setBoundList(QStringLiteral("20;40;60"));
    strip->setNamedAddress(QStringLiteral("05kMeterInput/kMeterInPreFader"));
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 0), 0);
    // Asked for once: the console streams the input group.
    ASSERT_TRUE(waitUntil([&] { return console->meterGroups() == QList<int>{0}; }));
    // Both meters name the same address, yet each counts as a request, while the console streams
    // the group just once.
    EXPECT_EQ(api->meterObserver()->requestCount(), 2);

    const MeterScale& scale = level->scale();
    // The readings fall and then rise, so a meter that only ever climbed would fail at 0x30.
    for (int reading : {0x60, 0x30, 0x7F}) {
        console->setMeterLevel(reading);
        console->streamOnce();
        const int slot = MeterLayout::slotOf(elem::kMeterInput, param::kMeterInput::kMeterInPreFader, 5);
        // Waiting on the observer's element separates the arrival of the reading from its display;
        // update() before that would pass on the old value.
        ASSERT_TRUE(waitUntil([&] { return api->meterObserver()->element(slot)->value() == reading; }));
        update();
        EXPECT_EQ(level->value(), scale.indexOf(reading)) << reading;
        EXPECT_EQ(strip->shownFrame(), strip->frameOf(reading)) << reading;
    }
    EXPECT_GT(level->litLength(), 0);

    // The console stops answering: the editor goes offline and the meters rest.
    console->setSilent(true);
    auto* self = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    // Called directly, this reports the silence without waiting for a time-out to run down.
    self->consoleNotResponding();
    ASSERT_TRUE(waitUntil([&] { return (api->MAPI_online() & 3) != 3; }));
    EXPECT_EQ(level->value(), 0);
    EXPECT_EQ(level->litLength(), 0);
    EXPECT_EQ(strip->shownFrame(), 0);

    // Unbound, the meters are no longer asked for.
    delete level;
    // A deleted child leaves its parent's list, so TearDown's window.reset() does not delete these
    // meters again.
    delete strip;
    EXPECT_EQ(api->meterObserver()->requestCount(), 0);
}

} // namespace
