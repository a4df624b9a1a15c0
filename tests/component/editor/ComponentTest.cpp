// The component root connected to a host over the virtual backend: connection codes, reconnection,
// the refused advise, port objects, the services and the registry of internal add-ons.
#include "AddOnArchiver.h"
#include "CMarshallDispatcher.h"
#include "CUserInterfaceServer.h"
#include "CompIMPEventFilter.h"
#include "CompIMPServices.h"
#include "ComponentFixture.h"
#include "EditorMdiArea.h"
#include "IGenericEditorPluginInterface.h"
#include "IMPClientProgressHandler.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "KICodec.h"
#include "MemIds.h"
#include "PreferenceIds.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace componenttest;
using k9::console::SimulatedConsole;

namespace {

// Copies the UTF-16 text into a QString and then frees the buffer, so the caller must not touch
// the pointer again. A null pointer gives an empty string, and freeing null does nothing.
QString takeString(unsigned short* text) {
    const QString s = text ? QString::fromUtf16(text) : QString();
    std::free(text);
    return s;
}

// The add-on and the registry entry are both given this identifier, because TestAddOn also writes
// it into the descriptions it hands out.
const QUuid kTestClsid("{11111111-2222-3333-4444-555555555555}");

class ComponentTest : public ComponentFixture {};

} // namespace

// Covers both ways a connection can be turned down, bad arguments and a component that has no way
// to make its memory interface, and checks what is left behind after each.
TEST_F(ComponentTest, ConnectRefusesMissingArgumentsAndAMissingFactory) {
    makeComponent();
    std::uint32_t flags = 0;
    EXPECT_EQ(component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, nullptr),
              kE_INVALIDARG);
    // The flags pointer is valid this time, so the missing host alone causes the refusal.
    EXPECT_EQ(component->MPConnect(nullptr, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags),
              kE_INVALIDARG);
    EXPECT_EQ(component->host(), nullptr) << "nothing else happens";
    EXPECT_EQ(component->memAPI(), nullptr);
    // makeComponent overwrites the fixture's pointer and TearDown releases only what that pointer
    // holds, so the first component has to be released here.
    component->Release();

    // The arguments that connect() passes are all valid, so kE_UNEXPECTED can only come from the
    // switched-off factory and not from the argument checks above.
    makeComponent({}, false);
    EXPECT_EQ(connect(), kE_UNEXPECTED);
    EXPECT_EQ(component->memAPI(), nullptr);
    EXPECT_EQ(component->inputOutput(0), nullptr) << "no port object outlives a failed connection";
    // Either outcome is accepted: no filter was made at all, or one exists but is not enabled.
    EXPECT_TRUE(!component->eventFilter() || !component->eventFilter()->isEnable());
}

// Follows one component through connect, connect again and disconnect, and compares pointers to
// see which objects are kept and which are dropped.
TEST_F(ComponentTest, ConnectBuildsThePortObjectEnablesTheFilterAndIsNotAdvised) {
    // The registry takes over the reference that new created, so the test does not release the
    // add-on itself.
    auto* addOn = new TestAddOn(kTestClsid, {EditorSpec{}});
    makeComponent({addOn});
    // With all eight low bits set, the answer shows which ones the component clears: 0xFF goes in
    // and 0x40 comes back.
    std::uint32_t flags = 0xFF;
    EXPECT_EQ(component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags), 0);
    EXPECT_EQ(flags, 0x40u) << "only bit 0x40 of the caller's flags is kept";
    ASSERT_NE(component->memAPI(), nullptr);
    ASSERT_NE(component->inputOutput(0), nullptr);
    EXPECT_EQ(component->inputOutput(1), nullptr);
    // The memory interface must hold the very object the component hands out, since its traffic
    // for port 0 goes through that proxy.
    EXPECT_EQ(component->memAPI()->MAPI_ioProxy(0), component->inputOutput(0));
    EXPECT_TRUE(component->eventFilter()->isEnable());
    EXPECT_EQ(component->notificationCookie(), 0u) << "the host refuses the component's advise";
    EXPECT_EQ(addOn->initialized, 1);

    // A second connection disconnects first and keeps memory interface, preferences and add-ons.
    IMemAPI* api = component->memAPI();
    // Both pointers are taken before the second connect so that identity can be compared
    // afterwards, not just presence.
    IPrefsQuery* keptPrefs = component->preferences();
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(component->memAPI(), api);
    EXPECT_EQ(component->preferences(), keptPrefs);
    // Still 1: the reconnection must not run GP_initialize again on an add-on that has already
    // been set up.
    EXPECT_EQ(addOn->initialized, 1);
    EXPECT_TRUE(component->eventFilter()->isEnable());
    EXPECT_NE(component->inputOutput(0), nullptr) << "the link works after a reconnection";

    // The memory interface survives the disconnect, as the calls on it below need, but it no
    // longer has a port proxy. TearDown disconnects once more, so a repeated MPDisconnect has to
    // be harmless.
    EXPECT_EQ(component->MPDisconnect(), 0);
    EXPECT_FALSE(component->eventFilter()->isEnable());
    EXPECT_EQ(component->inputOutput(0), nullptr);
    EXPECT_EQ(component->memAPI()->MAPI_ioProxy(0), nullptr);
    EXPECT_EQ(component->host(), nullptr);
}

// Asks for each interface the component implements and then for one that belongs to the host side,
// which it must refuse.
TEST_F(ComponentTest, AnswersItsOwnInterfacesAndTheServices) {
    makeComponent();
    const K_GUID answered[] = {IID_IUnknown(), DW2Host::IID_IMPInitialise(), DW2Host::IID_IMPServices()};
    for (const K_GUID& iid : answered) {
        void* out = nullptr;
        EXPECT_EQ(component->QueryInterface(iid, &out), 0);
        ASSERT_NE(out, nullptr);
        // A successful query adds a reference. Without this Release the component would outlive
        // the one in TearDown.
        static_cast<IUnknown*>(out)->Release();
    }
    // The pointer starts as a non-null dummy that is never dereferenced, so finding null
    // afterwards proves that the refused query wrote to it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(component->QueryInterface(DW2Host::IID_IMPNotify(), &out), kE_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

// Runs the whole incoming path: the simulated console sends on the system's source, the selected
// input port receives it, and the value ends up in the memory interface.
TEST_F(ComponentTest, AChangeFromTheConsoleIsStoredThroughThePusher) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    TInputOutput_Editor* port = component->inputOutput(0);
    // plugs(false) lists the inputs and plugs(true) the outputs, keyed by identity. The host has
    // one port each way, so the first key is the only one, and the pair is in the order input,
    // output.
    const QUuid pair[2] = {port->plugs(false).firstKey(), port->plugs(true).firstKey()};
    port->selectPorts(pair, 0);
    // An id of 0 means that no port is selected, in which case the change sent below could never
    // arrive.
    ASSERT_NE(port->selectedPortId(TInputOutput_Editor::kInput), 0u);
    SimulatedConsole console(system->source(0), system->destination(0));
    console.sendParamChange(elem::kInputFader, 0, 7, 612);
    // The value is delivered asynchronously, so the test polls while events are processed instead
    // of reading once.
    EXPECT_TRUE(waitUntil([&] {
        return component->memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 7, false, nullptr) == 612;
    }));
}

// The port object passes on the input's count of packets, so that a message that came in before a
// question left is not taken for its answer: one still held at the system counts as come in.
TEST_F(ComponentTest, PortObjectPassesOnTheOrderOfArrival) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    TInputOutput_Editor* port = component->inputOutput(0);
    EXPECT_EQ(port->packetsArrived(), 0u) << "no input port";
    const QUuid pair[2] = {port->plugs(false).firstKey(), port->plugs(true).firstKey()};
    port->selectPorts(pair, 0);
    SimulatedConsole console(system->source(0), system->destination(0));
    // From here on packets stay at the system and are not delivered, which lets the test look at
    // the count before anything has been read.
    system->source(0).hold();
    console.sendParamChange(elem::kInputFader, 0, 7, 612);
    console.sendParamChange(elem::kInputFader, 0, 8, 613);
    // Both messages count although neither has been delivered yet.
    EXPECT_EQ(port->packetsArrived(), 2u);
    system->source(0).release();
    // Waiting for channel 8, the second message, ensures that the first has been read as well, so
    // the place checked next is settled.
    EXPECT_TRUE(waitUntil([&] {
        return component->memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 8, false, nullptr) == 613;
    }));
    EXPECT_EQ(port->packetInHand(), 2u) << "the place of the message read last";
}

// Checks the return value of write against what really reaches the system, in three states: no
// port, a selected port, and a port whose id a refresh has cleared.
TEST_F(ComponentTest, PortObjectSendsSystemExclusiveOnlyOnTheSelectedPort) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    TInputOutput_Editor* port = component->inputOutput(0);
    const QUuid output = port->plugs(true).firstKey();
    const QByteArray message = SimulatedConsole::paramChange(0, elem::kInputFader, 0, 1, 5);
    // Points into the byte array's own storage, so message must stay alive and unchanged for as
    // long as bytes is used.
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.constData());

    EXPECT_FALSE(port->write(message.size(), bytes)) << "no output port selected";
    port->selectPort(output, TInputOutput_Editor::kOutput, 0);
    // Three bytes that form a note-on channel message. The call answers true even though nothing
    // goes out, so true here does not mean sent.
    EXPECT_TRUE(port->write(3, reinterpret_cast<const unsigned char*>("\x90\x40\x7F")));
    EXPECT_TRUE(port->write(message.size(), bytes));
    ASSERT_TRUE(system->destination(0).waitForPackets(1));
    // The packets are joined before the comparison, because one message may be spread over several
    // of them. A channel message that slipped through would show up as extra bytes.
    QByteArray sent;
    for (const QByteArray& packet : system->destination(0).packets())
        sent += packet;
    EXPECT_EQ(sent, message) << "one message: the channel message was not sent";

    port->updatePortInformation();
    EXPECT_FALSE(port->write(message.size(), bytes)) << "the refresh clears the selected port id";
    EXPECT_EQ(port->portIdentity(TInputOutput_Editor::kOutput), output) << "the identity survives";
    // The identity alone is not enough to send. The port has to be selected again to get a new id,
    // after which the same write succeeds.
    port->selectPort(output, TInputOutput_Editor::kOutput, 0);
    EXPECT_TRUE(port->write(message.size(), bytes));
}

// Checks the lookups between a port's identity and its listed text in both directions, what
// unknown ports answer, and how remembered preferences replace an identity.
TEST_F(ComponentTest, PortNamesAndIdentities) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    TInputOutput_Editor* port = component->inputOutput(0);
    ASSERT_EQ(port->numberOfPlugs(false), 1);
    const QUuid hostInput = port->plugs(false).firstKey();
    const QString text = port->plugs(false).first();
    // Two forms are accepted: with one plug listed, the text either starts with \"1\" or contains
    // a semicolon.
    EXPECT_TRUE(text.startsWith(QString::number(port->plugs(false).size() ? 1 : 0)) || text.contains(';'));
    EXPECT_EQ(port->portName(hostInput), text);
    EXPECT_EQ(port->portIdentity(text, false), hostInput);
    // The altered text matches no listed port, and the answer is then the null identity.
    EXPECT_EQ(port->portIdentity(text.toLower() + "x", false), QUuid());
    EXPECT_EQ(port->portName(QUuid::createUuid()), QStringLiteral("<unknown port name>"));
    EXPECT_EQ(port->portIdentity(2), QUuid());
    // Starts at 99 so that the 0 below proves the failed call resets the caller's id.
    std::uint32_t id = 99;
    EXPECT_FALSE(port->referPort(QUuid::createUuid(), 0, &id));
    EXPECT_EQ(id, 0u);
    // Selecting an unknown identity answers 0, the same value that stands for no selected port.
    EXPECT_EQ(port->selectPort(QUuid::createUuid(), 0, 0), 0u);
    EXPECT_FALSE(port->selectedPortFound(0));

    // A port named as the remembered input name is listed under the remembered identity.
    const QUuid remembered = QUuid::createUuid();
    prefs->setProperty(NS_Prefs::kInputPortId, remembered.toString());
    // Takes everything after the first semicolon, so a text such as \"1;K9RX Port1\" would be
    // remembered as \"K9RX Port1\".
    prefs->setProperty(NS_Prefs::kInputPortName, text.section(';', 1));
    // The remembered values are applied while the list is rebuilt, so they must be in the
    // preferences before this call.
    port->updatePortInformation();
    EXPECT_EQ(port->portIdentity(text, false), remembered);
    // The remembered identity replaces the host's one instead of joining it, so the old key no
    // longer finds a name.
    EXPECT_EQ(port->portName(hostInput), QStringLiteral("<unknown port name>"));
    EXPECT_NE(port->selectPort(remembered, 0, 0), 0u);
    EXPECT_TRUE(port->selectedPortFound(0));
}

// Goes through the service calls one by one, including null output pointers, which some of them
// refuse and others simply skip.
TEST_F(ComponentTest, ServicesTranslateCodesNameImagesAndFeatureSets) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    void* out = nullptr;
    ASSERT_EQ(component->QueryInterface(DW2Host::IID_IMPServices(), &out), 0);
    auto* services = static_cast<IMPServices*>(out);

    unsigned short* text = nullptr;
    EXPECT_EQ(services->MPTranslateErrorCode(1460, &text), 0);
    // The translation is just the code in decimal, sign included. Each answer is a new buffer,
    // which takeString frees.
    EXPECT_EQ(takeString(text), QStringLiteral("1460"));
    EXPECT_EQ(services->MPTranslateErrorCode(-3, &text), 0);
    EXPECT_EQ(takeString(text), QStringLiteral("-3"));
    // Here the output pointer is required, unlike in MPRecallFeatureSet below, where each output
    // may be null.
    EXPECT_EQ(services->MPTranslateErrorCode(1, nullptr), kE_UNEXPECTED);

    // The nines are values the call would not leave by chance, so the checks below show that every
    // output was written.
    unsigned count = 9, current = 9, last = 9;
    bool flag = false;
    unsigned short* names = nullptr;
    EXPECT_EQ(services->MPRecallFeatureSet(&count, &names, &current, &flag, &last), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(takeString(names), QStringLiteral("All;Current"));
    EXPECT_EQ(current, 0u);
    // The flag is true when bit 0 of the online state is clear: a state of 1 gives false, and a
    // state of 0 gives true.
    EXPECT_EQ(flag, (component->memAPI()->MAPI_online() & 1u) == 0) << "the inverted online choice";
    // Flips only bit 0 and keeps the other bits, so the second query must see the opposite flag.
    component->memAPI()->MAPI_setOnline(component->memAPI()->MAPI_online() ^ 1u);
    EXPECT_EQ(services->MPRecallFeatureSet(nullptr, nullptr, nullptr, &flag, nullptr), 0);
    EXPECT_EQ(flag, (component->memAPI()->MAPI_online() & 1u) == 0);
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(services->MPRecallFeatureSet(nullptr, nullptr, nullptr, nullptr, nullptr), 0);

    unsigned short* on = nullptr;
    EXPECT_EQ(services->MPImageURL(nullptr, &on), 0);
    const QString url = takeString(on);
    // An empty address is allowed. If there is one, only its ending is fixed, since the folder
    // part depends on where the images are.
    EXPECT_TRUE(url.isEmpty() || url.endsWith(QStringLiteral("/icon_host_on.png"))) << url.toStdString();
    // No recall is running here, and the answer is still kE_ABORT, so this code does not tell the
    // caller whether anything was cancelled.
    EXPECT_EQ(services->MPTerminateRecall(), kE_ABORT);
    services->Release();
}

// The host's whole-console recall goes to the memory interface with the host's progress handler,
// and the host's cancel reaches the run while it goes; without a memory interface there is none.
TEST_F(ComponentTest, ServicesRecallThroughTheMemoryInterfaceAndCancelIt) {
    // Stands in for the host's progress handler. It counts the reports and keeps the abort codes,
    // and it lives on the stack, so it must outlast any recall it is given to.
    struct Handler : IMPClientProgressHandler {
        std::int32_t MPProgress(IUnknown*, int, int, const unsigned short*) override {
            ++reports;
            return 0;
        }
        std::int32_t MPAbort(IUnknown*, int code) override {
            aborts << code;
            return 0;
        }
        int reports = 0;
        QList<int> aborts;
    } handler;
    // Creates a dispatcher only if none exists yet. Otherwise the pointer stays null, and the
    // delete at the end does nothing.
    CMarshallDispatcher* dispatcher = CMarshallDispatcher::instance() ? nullptr : new CMarshallDispatcher;

    // This component is never connected and has no factory, so its services can be queried but
    // have no memory interface to work on.
    makeComponent({}, false);
    void* out = nullptr;
    ASSERT_EQ(component->QueryInterface(DW2Host::IID_IMPServices(), &out), 0);
    auto* services = static_cast<IMPServices*>(out);
    EXPECT_EQ(services->MPRecall(false, &handler, 0), kE_UNEXPECTED);
    EXPECT_EQ(services->MPTerminateRecall(), kE_UNEXPECTED);
    EXPECT_EQ(handler.reports, 0);
    services->Release();
    // Released by hand because the next makeComponent replaces the pointer.
    component->Release();

    makeComponent();
    ASSERT_EQ(connect(), 0);
    ASSERT_EQ(component->QueryInterface(DW2Host::IID_IMPServices(), &out), 0);
    services = static_cast<IMPServices*>(out);
    // The signals and synchronisationRunning belong to the concrete class and not to IMemAPI,
    // hence the cast.
    auto* api = dynamic_cast<ToralIMemAPI*>(component->memAPI());
    ASSERT_NE(api, nullptr);
    // Both spies are attached before the recall starts, so that neither the start nor the end of
    // the run can be missed.
    QSignalSpy started(api->qobject(), &ToralIMemAPIQObject::startSynchronize);
    QSignalSpy ended(api->qobject(), &ToralIMemAPIQObject::synchronized);
    bool runningWhenCancelled = false;
    HRESULT cancelAnswer = 0;
    // Online with a console that has answered the start-up questions and then holds every answer, the
    // run waits until the host cancels it. (Offline the requests cannot leave, so the run would fail at
    // once and race the cancel; with no console at all the unanswered version check takes the editor
    // offline after a moment of real time, which a busy machine can let pass before the cancel.)
    TInputOutput_Editor* port = component->inputOutput(0);
    const QUuid pair[2] = {port->plugs(false).firstKey(), port->plugs(true).firstKey()};
    port->selectPorts(pair, 0);
    SimulatedConsole console(system->source(0), system->destination(0));
    api->MAPI_setOnline(3);
    constexpr short kModel = elem::kBackupModelName;
    // The start-up questions must be answered and the console idle before its answers are held.
    // Otherwise the hold would catch those questions too, and the recall would not start from a
    // settled state.
    ASSERT_TRUE(waitUntil([&] {
        return api->MAPI_getIndParam(kModel, 1, 0, false, nullptr) == console.value(kModel, 1, 0) &&
               console.quiet();
    }));
    console.holdAnswers();
    // Queued before MPRecall and run by the event loop that turns inside that call, so the cancel
    // lands in the middle of the recall. The captured locals stay valid because MPRecall returns
    // first to this function.
    QTimer::singleShot(0, [&] {
        runningWhenCancelled = api->synchronisationRunning();
        cancelAnswer = services->MPTerminateRecall();
    });
    // Does not return until the run has ended, here through the queued cancel. The checks below
    // rely on that and do not wait.
    services->MPRecall(true, &handler, 0);
    EXPECT_TRUE(runningWhenCancelled);
    EXPECT_EQ(cancelAnswer, kE_ABORT);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(api->synchronisationRunning());
    EXPECT_TRUE(handler.aborts.isEmpty()) << "a cancel from the host is no abort to report; abort code "
                                          << (handler.aborts.isEmpty() ? 0 : handler.aborts.first());
    // The editor goes offline before the held answers are let go, so they do not arrive in an
    // online session that is about to be torn down.
    api->MAPI_setOnline(0);
    console.releaseAnswers();
    services->Release();
    delete dispatcher;
}

// The port object keeps whether channel messages are wanted; only complete system-exclusive
// messages leave through it either way.
TEST_F(ComponentTest, PortObjectKeepsTheReceiveChannelMessagesFlag) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    TInputOutput_Editor* port = component->inputOutput(0);
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->receiveChannelMessages()) << "off when made";
    port->selectPort(port->plugs(true).firstKey(), TInputOutput_Editor::kOutput, 0);
    // Ends on true on purpose: the flag is off by default, so only a true value can show that the
    // refresh below keeps it.
    for (bool on : {true, false, true}) {
        port->setReceiveChannelMessages(on);
        EXPECT_EQ(port->receiveChannelMessages(), on);
        // Accepted without being sent in both settings. The packet list is checked once after the
        // loop and covers all three writes.
        EXPECT_TRUE(port->write(3, reinterpret_cast<const unsigned char*>("\x90\x40\x7F")));
    }
    port->updatePortInformation();
    EXPECT_TRUE(port->receiveChannelMessages()) << "a port refresh keeps it";
    EXPECT_TRUE(system->destination(0).packets().isEmpty()) << "no channel message was sent";

    // A reconnection makes new port objects, which start without it.
    ASSERT_EQ(connect(), 0);
    // The port is fetched again because the local pointer belongs to the previous connection and
    // must not be used after the reconnect.
    EXPECT_FALSE(component->inputOutput(0)->receiveChannelMessages());
}

// The first call makes the workspace, and later calls, through the component or the memory
// interface, give the same widget whatever parent they pass.
TEST_F(ComponentTest, WorkspaceIsMadeOnceAndParkedOnTheStepParent) {
    makeComponent();
    ASSERT_EQ(connect(), 0);
    QWidget window;
    QWidget* first = component->workspace(&window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("K9RX V3"));
    EXPECT_EQ(component->memAPI()->MAPI_workspace(nullptr), first);
    EXPECT_EQ(component->workspace(nullptr), first);
    // The window passed in does not become the parent. The widget sits on the server's step parent
    // until a host places it.
    EXPECT_EQ(first->parentWidget(), component->server()->stepParent(false));
    EXPECT_NE(first->parentWidget(), nullptr);
    // Detached first, then deleted while the component is still alive, so the component has to get
    // through TearDown without its workspace.
    first->setParent(nullptr);
    delete first;
}

// Pins the size and order of the built-in add-on table. Adding, removing or moving an entry means
// adjusting the count and the positions here.
TEST(AddOnRegistryTest, TheInternalAddOnsInTableOrder) {
    AddOnArchiver registry;
    EXPECT_TRUE(registry.enumerate());
    ASSERT_EQ(registry.modules().size(), 47);
    EXPECT_TRUE(registry.enumerate());
    EXPECT_EQ(registry.modules().size(), 47) << "enumerate on a filled list adds nothing";
    const QList<TAddOnDescriptor*>& list = registry.modules();
    EXPECT_EQ(list.first()->name, QStringLiteral("SaveLoadAddOn"));
    EXPECT_EQ(list.at(2)->name, QStringLiteral("MixerSetupAddOn"));
    // These two entries share one class id, so a lookup by that id depends on table order.
    EXPECT_EQ(list.first()->clsid, list.at(2)->clsid);
    EXPECT_EQ(list.at(27)->name, QStringLiteral("REVERB_AddOn"));
    // The two 27s are unrelated: one is the position in the list, the other the number of editors
    // this add-on reports.
    EXPECT_EQ(list.at(27)->addOn->GP_editorCount(nullptr), 27);
    EXPECT_EQ(list.last()->name, QStringLiteral("CodecAddOn"));
    EXPECT_EQ(list.last()->addOn->GP_editorCount(nullptr), 0);
    int result = 0;
    // With no editors, even the first sub id is out of range, so the answer is null with kE_FAIL
    // as the result.
    EXPECT_EQ(list.last()->addOn->GP_inforamtion(1, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    for (TAddOnDescriptor* descriptor : list) {
        EXPECT_EQ(descriptor->folder.path(), QStringLiteral("."));
        void* out = nullptr;
        EXPECT_EQ(descriptor->addOn->QueryInterface(IGenericEditorPluginInterface::iid(), &out), 0);
        // Gives back the reference that the query just added. The registry's own reference stays.
        descriptor->addOn->Release();
    }
}

// Checks that add-ons are set up once however often the call is repeated, and that the call still
// succeeds on an emptied registry.
TEST(AddOnRegistryTest, InitialisesOnceAndNotAfterRemoval) {
    AddOnArchiver registry;
    auto* addOn = new TestAddOn(kTestClsid, {});
    addOn->AddRef(); // kept for the checks after removeAll
    registry.appendAddOn(addOn, kTestClsid);
    auto* api = reinterpret_cast<IMemAPI*>(&registry); // only passed along, never called
    CUserInterfaceServer server(nullptr);
    // Both arguments are required. If either is null the call fails before it reaches the add-on,
    // so the count below is still 0.
    EXPECT_FALSE(registry.initializeAddOnModules(nullptr, &server));
    EXPECT_FALSE(registry.initializeAddOnModules(api, nullptr));
    EXPECT_EQ(addOn->initialized, 0);
    EXPECT_TRUE(registry.initializeAddOnModules(api, &server));
    EXPECT_TRUE(registry.initializeAddOnModules(api, &server));
    EXPECT_EQ(addOn->initialized, 1);
    EXPECT_TRUE(registry.removeAll());
    // The list is empty now, so the call succeeds with nothing to do and the count stays at 1.
    EXPECT_TRUE(registry.initializeAddOnModules(api, &server));
    EXPECT_EQ(addOn->initialized, 1);
    // Reaching 0 shows that removeAll gave up the registry's reference and that the one added
    // above was the last.
    EXPECT_EQ(addOn->Release(), 0u);
}

TEST(AddOnRegistryTest, TheSharedIdentifierAnswersTheSessionAddOnAndDescriptionsKeepTheirDefaults) {
    // This is a plain TEST without the fixture, whose SetUp would otherwise make the application
    // object.
    testApp();
    CompIMPInitialise::Options options;
    options.withoutMemAPIFactory = true;
    auto* component = new CompIMPInitialise(nullptr, options);
    IUnknown* found = nullptr;
    // Several add-ons carry this identifier, and the lookup must give the first of them in table
    // order.
    EXPECT_EQ(component->server()->CS_iUnk(QUuid("{9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF}"), &found), 0);
    EXPECT_EQ(found, static_cast<IUnknown*>(component->modules().first()->addOn));
    // Cleared so that the earlier hit cannot be mistaken for a result of the failing lookup.
    found = nullptr;
    EXPECT_EQ(component->server()->CS_iUnk(QUuid::createUuid(), &found), kE_FAIL);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(component->server()->CS_iUnk(QUuid(), nullptr), kE_FAIL);

    // The codec add-on is the real one: each request gives a new codec.
    auto* codec = static_cast<KICodec*>(component->server()->CS_queryInterface(toQUuid(KICodec::guid)));
    ASSERT_NE(codec, nullptr);
    unsigned identifier = 0;
    EXPECT_EQ(codec->cd_info(identifier), 0);
    EXPECT_EQ(identifier, kCodecIdentifier);
    // The codec was made for this request alone, so the test has to release it.
    codec->Release();

    // No title is passed. The checks below therefore see the values a description has before an
    // add-on changes them.
    TGP_Information* info = newGPInformation(kTestClsid);
    EXPECT_EQ(info->menuGroup, 2900);
    EXPECT_EQ(info->menuOrder, 2900);
    EXPECT_EQ(info->selectSubId, 0);
    EXPECT_EQ(info->instanceSubId, 0);
    releaseGPInformation(info);
    component->Release();
}
