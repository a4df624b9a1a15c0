// The host as start-up builds it, driven the way the editor component uses it: every system port
// selected and opened, the component's filter attached, console messages in, messages out through
// the host's output interface.
#include "HostFixture.h"
#include "TVirtualMIDIPortAccessor.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::hex;
using hosttest::Released;

namespace {

class StartUpTest : public hosttest::HostFixture {
protected:
    // Two ports share the device name K9RX and differ only in the port name, so they have to be
    // told apart by the latter.
    void SetUp() override {
        HostFixture::SetUp();
        useSystem({{"K9RX", "K9RX Port1"}, {"K9RX", "K9RX Port2"}, {"Keys", "Keys Out"}},
                  {{"K9RX", "K9RX Port1"}, {"K9RX", "K9RX Port2"}});
        client = new ClientIUnknown(nullptr, IID_IUnknown(), false);
        workspace = std::make_unique<TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(workspace.get());
        // Collects the positions to select for each direction: {0, 1, 2} for the three inputs and
        // {0, 1} for the two outputs.
        QList<int> all[2];
        for (int d = 0; d < 2; ++d) {
            QList<QUuid> uuids;
            QStringList names;
            QList<int> selected;
            int thru = 0;
            workspace->sysPortsInfo(d, uuids, names, selected, thru);
            for (int i = 0; i < names.size(); ++i)
                all[d] << i;
        }
        workspace->updateSelectedPorts_Custom(nullptr, all[0], all[1], true, false, false, 0, 0);
    }
    void TearDown() override {
        // The client was given a plain pointer to the workspace, so it is released while the
        // workspace still exists.
        client->Release();
        workspace.reset();
        HostFixture::TearDown();
    }
    ClientIUnknown* client = nullptr;
    std::unique_ptr<TVirtualMIDIPortAccessor> workspace;
};

TEST_F(StartUpTest, ConsoleMessagesReachTheComponentAndItsMessagesLeave) {
    Released<hosttest::LoggingFilter> filter{new hosttest::LoggingFilter()};
    client->attachEventFilter(filter.p);

    // A presence message and an acknowledgement in one packet are two events.
    system->source(1).injectMerged({hex("F0 7D 10 5A 27 7F F7"), hex("F0 7D 10 5A 27 01 00 F7")});
    // The events arrive on another thread, so the log can be read only after both are in.
    ASSERT_TRUE(filter->log.waitFor(2));
    const auto events = filter->log.events();
    // Source 1 is the second input, and port ids count from 1, hence port 2.
    EXPECT_EQ(events[0].portId, 2u);
    // The leading F0 is not part of the data, while the closing F7 is.
    EXPECT_EQ(events[0].data, hex("7D 10 5A 27 7F F7"));
    EXPECT_EQ(events[1].data, hex("7D 10 5A 27 01 00 F7"));

    void* out = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IMPAsyncOutput(), &out), kS_OK);
    Released<IMPAsyncOutput> output{static_cast<IMPAsyncOutput*>(out)};
    // The body is given in the same form as received data, without F0 but with F7. The packet
    // checked below shows that the output puts F0 in front.
    std::uint8_t body[] = {0x7D, 0x30, 0x5A, 0x27, 0x7F, 0xF7};
    tagMPEVENT request;
    request.kind = kMPEventSysEx;
    // Port 2 is destination(1), as destinations count from 0.
    request.portId = 2;
    request.stamp = 1;
    request.length = sizeof body;
    request.data = body;
    EXPECT_EQ(output->MPOutput(request, kMPAsyncSend), kS_OK);
    EXPECT_EQ(system->destination(1).packets(), QList<QByteArray>{hex("F0 7D 30 5A 27 7F F7")});
    // Closing the three inputs ends delivery to the filter before its last reference is dropped at
    // the end of the test; the client itself is released only later, in TearDown.
    for (std::uint32_t port = 1; port <= 3; ++port)
        client->releasePort(0, port); // the filter is attached without a reference
}

TEST_F(StartUpTest, TheComponentSeesEveryOpenPortInPortIdOrder) {
    void* out = nullptr;
    ASSERT_EQ(client->QueryInterface(IID_IMPClientServices2(), &out), kS_OK);
    Released<IMPClientServices2> services{static_cast<IMPClientServices2*>(out)};
    // Each direction has its own list, and each array is freed by the test.
    tagMPPORTDATA inputs;
    tagMPPORTDATA outputs;
    ASSERT_EQ(services->MPGetPorts(0, &inputs), kS_OK);
    ASSERT_EQ(services->MPGetPorts(1, &outputs), kS_OK);
    ASSERT_EQ(inputs.count, 3u);
    ASSERT_EQ(outputs.count, 2u);
    for (std::uint32_t i = 0; i < inputs.count; ++i)
        EXPECT_EQ(inputs.ports[i].portId, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(QString::fromUtf16(inputs.ports[0].name), "K9RX Port1");
    EXPECT_EQ(QString::fromUtf16(outputs.ports[1].name), "K9RX Port2");
    freePortData(inputs);
    freePortData(outputs);
    // The selection in SetUp passed 0 for both thru ports, and selecting ports does not switch the
    // thru filters on.
    EXPECT_EQ(workspace->thruInputPort(), 0);
    EXPECT_FALSE(workspace->thruFiltersEnabled());
}

} // namespace
