/*
 * Tests the host client end to end over virtual MIDI devices: opening and closing ports, sending
 * events, receiving them, and answering interface queries. On the way out, midiOutDispatch turns
 * an event into one or more packets, which sent() reads back from the destination. On the way in,
 * bytes injected into a source travel through a push thread to the attached filters, so tests wait
 * for the log or close the port before they check results. The time counter is static and shared
 * by all clients, so a test that depends on it sets it first.
 */
#include "ClientIMPClientServices.h"
#include "HostFixture.h"
#include "KGuidConversion.h"
#include "TVirtualMIDIPortAccessor.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::hex;
using hosttest::Released;

namespace {

// The first argument of the port calls is the direction, 0 for input and 1 for output. Port
// numbers start at 1 while device indexes start at 0, so input port 2 is source(1).
class HostClientTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        useSystem({{"Console", "Console Out"}, {"Synth", "Synth Out"}}, {{"Console", "Console In"}});
        client = new ClientIUnknown();
    }
    // Releasing the client closes the ports it still has open, so this happens while the MIDI
    // system is still installed; the base TearDown removes it.
    void TearDown() override {
        if (client)
            client->Release();
        HostFixture::TearDown();
    }
    void inject(int source, const char* bytes) { system->source(source).inject(hex(bytes)); }
    QList<QByteArray> sent() { return system->destination(0).packets(); }

    ClientIUnknown* client = nullptr;
};

TEST_F(HostClientTest, RequestPortOpensOnceAndReleaseCloses) {
    // Port 0 is refused because numbering starts at 1.
    EXPECT_FALSE(client->requestPort(0, 0));
    EXPECT_TRUE(client->requestPort(0, 2));
    EXPECT_TRUE(client->requestPort(0, 2));
    EXPECT_TRUE(system->source(1).isConnected());
    // Requests are not counted: after two successful ones, a single release closes the port.
    client->releasePort(0, 2);
    EXPECT_FALSE(client->isPortActive(0, 2));
    EXPECT_FALSE(system->source(1).isConnected());
    EXPECT_FALSE(client->requestPort(0, 3)) << "no such source";
    EXPECT_FALSE(client->isPortActive(0, 3));

    EXPECT_TRUE(client->requestPort(1, 1));
    EXPECT_TRUE(client->isPortActive(1, 1));
    client->releasePort(1, 1);
    EXPECT_FALSE(client->isPortActive(1, 1));
    EXPECT_TRUE(client->requestPort(1, 1)) << "an output reopens with the lock kept for it";
}

TEST_F(HostClientTest, DispatchToAPortNeverOpenedOrWithoutSendModeSendsNothing) {
    tagMPEVENT event;
    event.kind = kMPEventControlChange;
    event.portId = 1;
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), kE_FAIL);
    ASSERT_TRUE(client->requestPort(1, 1));
    // With kMPAsyncNone the call reports success but sends nothing, whereas a closed port is a
    // failure.
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncNone), kS_OK);
    EXPECT_TRUE(sent().isEmpty());
    client->releasePort(1, 1);
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), kE_FAIL) << "closed again";
}

TEST_F(HostClientTest, DispatchReportsAFailedSend) {
    ASSERT_TRUE(client->requestPort(1, 1));
    // The body leaves out the leading F0, which the dispatch puts in front: 6 bytes here, 7 in the
    // packet. It must end with F7 itself. The event only borrows this array, which serves both
    // dispatches.
    std::uint8_t body[] = {0x7D, 0x10, 0x5A, 0x27, 0x7F, 0xF7};
    tagMPEVENT event;
    event.kind = kMPEventSysEx;
    event.portId = 1;
    event.length = sizeof body;
    event.data = body;
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), kS_OK);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0 7D 10 5A 27 7F F7")});
    system->destination(0).failSendsFrom(0);
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), kE_FAIL);
}

// One row of the output table: the event's fields, the expected result and the packets in sending
// order. An empty packet list means that nothing may reach the destination.
struct OutputCase {
    const char* name;
    std::uint32_t kind;
    std::uint32_t channel;
    std::uint8_t bytes[4];
    std::uint32_t length;
    HRESULT result;
    std::vector<const char*> packets;
};

class OutputBytes : public HostClientTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputBytes, MatchTheEventKind) {
    const OutputCase& c = GetParam();
    ASSERT_TRUE(client->requestPort(1, 1));
    tagMPEVENT event;
    event.kind = c.kind;
    event.channel = c.channel;
    event.portId = 1;
    event.length = c.length;
    // Copies all four bytes whatever the kind; how many of them are sent depends on the kind
    // alone.
    std::copy(c.bytes, c.bytes + 4, event.bytes);
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), c.result);
    QList<QByteArray> expected;
    for (const char* p : c.packets)
        expected << hex(p);
    // Compares whole lists, so an extra, missing or reordered packet fails as well as a wrong
    // byte.
    EXPECT_EQ(sent(), expected);
}

// The channel goes into the low four bits of the status byte: channel 2 turns B0 into B2, channel
// 15 turns 90 into 9F. NRPN and RPN become four control changes, the parameter number's high and
// low parts and then the data entry's. Bank and program become two bank select messages and a
// program change, so bytes 0, 5, 10 end in C0 0A. A note-on with a nonzero length is refused, as
// are unknown kinds.
const OutputCase kOutputCases[] = {
    {"nrpn", kMPEventNRPN, 2, {1, 2, 3, 4}, 0, kS_OK, {"B2 63 01", "B2 62 02", "B2 06 03", "B2 26 04"}},
    {"rpn", kMPEventRPN, 0, {0, 0, 2, 0}, 0, kS_OK, {"B0 65 00", "B0 64 00", "B0 06 02", "B0 26 00"}},
    {"bank_program", kMPEventBankProgram, 0, {0, 5, 10, 0}, 0, kS_OK, {"B0 00 00", "B0 20 05", "C0 0A"}},
    {"note_off", kMPEventNoteOff, 1, {0x40, 0x10}, 0, kS_OK, {"81 40 10"}},
    {"note_on", kMPEventNoteOn, 15, {0x40, 0x7F}, 0, kS_OK, {"9F 40 7F"}},
    {"note_on_with_length_refused", kMPEventNoteOn, 0, {0x40, 0x7F}, 1, kE_FAIL, {}},
    {"poly_pressure", kMPEventPolyPressure, 3, {0x40, 0x20}, 0, kS_OK, {"A3 40 20"}},
    {"control_change", kMPEventControlChange, 4, {7, 100}, 0, kS_OK, {"B4 07 64"}},
    {"program_change", kMPEventProgramChange, 5, {9}, 0, kS_OK, {"C5 09"}},
    {"channel_pressure", kMPEventChannelPressure, 6, {0x33}, 0, kS_OK, {"D6 33"}},
    {"pitch_bend", kMPEventPitchBend, 7, {0x00, 0x40}, 0, kS_OK, {"E7 00 40"}},
    {"unknown_kind", 0x1000, 0, {1}, 0, kE_FAIL, {}},
    {"unknown_long_kind", 0x40000, 0, {1}, 0, kE_FAIL, {}},
};

// The row's name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Host, OutputBytes, ::testing::ValuesIn(kOutputCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

TEST_F(HostClientTest, CompositeSequenceStopsAtTheFirstFailedSend) {
    ASSERT_TRUE(client->requestPort(1, 1));
    // Lets the first send pass and fails from the second on. An NRPN event needs four, so the
    // dispatch reports failure although one message has already gone out and is not taken back.
    system->destination(0).failSendsFrom(1);
    tagMPEVENT event;
    event.kind = kMPEventNRPN;
    event.portId = 1;
    EXPECT_EQ(client->midiOutDispatch(event, kMPAsyncSend), kE_FAIL);
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(HostClientTest, QueryInterfaceAnswersItsAggregatedObjects) {
    void* services = nullptr;
    void* services2 = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IMPClientServices(), &services), kS_OK);
    ASSERT_EQ(client->QueryInterface(IID_IMPClientServices2(), &services2), kS_OK);
    // Both queries must lead to the same object. Each void pointer is first cast to the interface
    // that was asked for, and only then are the two compared as the common base.
    EXPECT_EQ(static_cast<IMPClientServices*>(services),
              static_cast<IMPClientServices*>(static_cast<IMPClientServices2*>(services2)));
    static_cast<IUnknown*>(services)->Release();
    static_cast<IUnknown*>(services2)->Release();

    void* output = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IMPAsyncOutput(), &output), kS_OK);
    // The output's own QueryInterface goes to the client, which answers the services.
    void* viaOutput = nullptr;
    ASSERT_EQ(static_cast<IMPAsyncOutput*>(output)->QueryInterface(IID_IMPClientServices2(), &viaOutput),
              kS_OK);
    static_cast<IUnknown*>(viaOutput)->Release();
    static_cast<IUnknown*>(output)->Release();

    void* container = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IConnectionPointContainer(), &container), kS_OK);
    static_cast<IUnknown*>(container)->Release();

    for (const K_GUID& refused : {IID_IMPNotify(), IID_IMPClientInfo()}) {
        // Starts non-null to show that a refused query clears the output.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(client->QueryInterface(refused, &out), kE_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    // AddRef gives 2, so only the fixture's own reference was left: every pointer handed out above
    // has been paid back.
    EXPECT_EQ(client->AddRef(), 2u);
    EXPECT_EQ(client->Release(), 1u);
}

// The reverse of the query through the output above: asking one aggregated object for an interface
// of its sibling also ends at the client.
TEST_F(HostClientTest, ServicesQueryForTheOutputIsAnsweredByTheClient) {
    void* services = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IMPClientServices2(), &services), kS_OK);
    void* output = nullptr;
    ASSERT_EQ(static_cast<IMPClientServices2*>(services)->QueryInterface(IID_IMPAsyncOutput(), &output),
              kS_OK);
    EXPECT_NE(output, nullptr);
    static_cast<IUnknown*>(output)->Release();
    static_cast<IUnknown*>(services)->Release();
}

TEST_F(HostClientTest, FilterAttachedBeforeAnyInputOpensReceivesNothing) {
    Released<hosttest::LoggingFilter> early{new hosttest::LoggingFilter()};
    client->attachEventFilter(early.p);
    ASSERT_TRUE(client->requestPort(0, 1));
    Released<hosttest::LoggingFilter> late{new hosttest::LoggingFilter()};
    client->attachEventFilter(late.p);
    inject(0, "90 40 7F");
    // The late filter's entry proves that the event was handed out, so the empty log of the early
    // one is not just a matter of timing.
    ASSERT_TRUE(late->log.waitFor(1));
    ASSERT_TRUE(system->source(0).waitUntilDelivered());
    client->releasePort(0, 1); // delivers anything still queued
    EXPECT_TRUE(early->log.events().empty());
}

TEST_F(HostClientTest, InputStampsEventsFromOneSharedCounter) {
    ASSERT_TRUE(client->requestPort(0, 1));
    ASSERT_TRUE(client->requestPort(0, 2));
    // Set after the ports are open and before any filter is attached, so that the first event gets
    // sequence 0.
    ClientIUnknown::s_timeCounter = 0;
    Released<hosttest::LoggingFilter> first{new hosttest::LoggingFilter()};
    Released<hosttest::LoggingFilter> second{new hosttest::LoggingFilter()};
    std::vector<int> order;
    // The callbacks run on the push side, not on the test's thread, so the shared vector is
    // guarded.
    std::mutex orderMutex;
    first->onEvent = [&] {
        std::lock_guard<std::mutex> lock(orderMutex);
        order.push_back(1);
    };
    second->onEvent = [&] {
        std::lock_guard<std::mutex> lock(orderMutex);
        order.push_back(2);
    };
    client->attachEventFilter(first.p);
    client->attachEventFilter(second.p);
    client->attachEventFilter(first.p); // already attached: no change
    inject(0, "F0 7D 10 5A 27 7F F7");
    ASSERT_TRUE(first->log.waitFor(1));
    ASSERT_TRUE(second->log.waitFor(1));
    // The second source is fed only after both filters have logged the first event; otherwise the
    // order of events from two ports would not be fixed.
    inject(1, "B3 07 64");
    ASSERT_TRUE(first->log.waitFor(2));
    ASSERT_TRUE(second->log.waitFor(2));
    client->releasePort(0, 1);
    client->releasePort(0, 2);

    const auto events = first->log.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, kMPEventSysEx);
    EXPECT_EQ(events[0].portId, 1u);
    EXPECT_EQ(events[0].sequence, 0u);
    EXPECT_EQ(events[0].stamp, 1u);
    // The data starts after F0 and keeps the closing F7.
    EXPECT_EQ(events[0].data, hex("7D 10 5A 27 7F F7"));
    EXPECT_EQ(events[1].portId, 2u);
    // The counter moves once per event and not once per filter: with two filters attached, the
    // second event still gets 1. Its status therefore spans 1 to 2 with a count of one.
    EXPECT_EQ(events[1].sequence, 1u);
    EXPECT_EQ(first->lastStatus.firstEvent, 1u);
    EXPECT_EQ(first->lastStatus.nextEvent, 2u);
    EXPECT_EQ(first->lastStatus.eventCount, 1u);
    EXPECT_EQ(first->lastStatus.flags, kMPQStatusNewEvents);
    // Filters are called in the order they were attached. Had the repeated attach counted, a
    // further 1 would follow each 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(HostClientTest, InputWithoutFiltersDoesNotAdvanceTheCounter) {
    ASSERT_TRUE(client->requestPort(0, 1));
    ClientIUnknown::s_timeCounter = 7;
    inject(0, "90 40 7F");
    ASSERT_TRUE(system->source(0).waitUntilDelivered());
    client->releasePort(0, 1); // the push thread has delivered everything once this returns
    // With no filter attached the event is dropped without using up a sequence number, so the 7
    // stays.
    EXPECT_EQ(ClientIUnknown::s_timeCounter.load(), 7u);
}

TEST_F(HostClientTest, ReleaseDestroysAndUnregisters) {
    // The registry counts instances per identifier, so the fixture's own client does not disturb
    // these counts.
    const K_GUID factory(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    auto* registered = new ClientIUnknown(nullptr, factory, true);
    EXPECT_EQ(PlugInRegistry::instanceCount(factory), 1);
    ASSERT_TRUE(registered->requestPort(0, 1));
    // A result of 0 means the object is gone, so the checks that follow look only at the registry
    // and the device.
    EXPECT_EQ(registered->Release(), 0u);
    EXPECT_EQ(PlugInRegistry::instanceCount(factory), 0);
    EXPECT_FALSE(system->source(0).isConnected()) << "its ports are closed";
    auto* unregistered = new ClientIUnknown(nullptr, factory, false);
    EXPECT_EQ(PlugInRegistry::instanceCount(factory), 0);
    unregistered->Release();
}

TEST_F(HostClientTest, NotifySinksThatCannotBeAdvisedGetNothing) {
    tagMPMSG message;
    message.id = MSGID_PortsChanged();
    // This client has no connections, and a notification that reaches nobody still counts as
    // success.
    EXPECT_EQ(client->ProxyMPNotify(message), kS_OK);
}

} // namespace
