/*
 * Tests how the client services record which client uses which port under which key, and how those
 * usages turn into nicknames. The fixture builds a host client over virtual devices, selects one
 * input and two outputs in a workspace, and gets the services through QueryInterface, so each test
 * starts without usages. Tests then go through the advise helper into MPAdvisePortName and read
 * the state back with portInUse, nickNameForPortId or sysPortsInfo. The last two tests cover the
 * port list and the string helper, whose memory the caller gives back.
 */
#include "ClientIMPClientServices.h"
#include "HostFixture.h"
#include "HostUtilities.h"
#include "KGuidConversion.h"
#include "TVirtualMIDIPortAccessor.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::Released;

namespace {

class ClientServicesTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        useSystem({{"Console", "Console Out"}}, {{"Console", "Console In"}, {"Synth", "Synth In"}});
        client = new ClientIUnknown();
        workspace = std::make_unique<TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(workspace.get());
        workspace->updateSelectedPorts_Custom(nullptr, {0}, {0, 1}, true, false, false, 0, 0);
        void* out = nullptr;
        client->QueryInterface(IID_IMPClientServices2(), &out);
        // The void pointer holds an IMPClientServices2, so it is cast back to exactly that type
        // before the downcast; going straight to the class would skip any base offset.
        services = static_cast<ClientIMPClientServices*>(static_cast<IMPClientServices2*>(out));
        inputPort = workspace->workspacePorts(0).at(0);
        outputPorts = workspace->workspacePorts(1);
    }
    void TearDown() override {
        // The client was given the workspace as a raw pointer, so the workspace is destroyed only
        // after both references to the client side are gone.
        services->Release();
        client->Release();
        workspace.reset();
        HostFixture::TearDown();
    }
    // The client pointer serves as an identity only: nothing lives at the addresses in clients, so
    // the services must never call through it.
    HRESULT advise(EIMPPortUsageOp op, const QUuid& port, const QString& name, IUnknown* who, int key) {
        return services->MPAdvisePortName(op, toKGuid(port), name.utf16(), K_GUID(), who, key);
    }

    ClientIUnknown* client = nullptr;
    std::unique_ptr<TVirtualMIDIPortAccessor> workspace;
    ClientIMPClientServices* services = nullptr;
    QUuid inputPort;
    QList<QUuid> outputPorts;
    // Two clients whose register order is their address order.
    IUnknown* clients[2] = {reinterpret_cast<IUnknown*>(0x1000), reinterpret_cast<IUnknown*>(0x2000)};
};

TEST_F(ClientServicesTest, OneUsagePerClientKeyAndDirection) {
    EXPECT_EQ(advise(kPortUsageAdd, outputPorts[0], "Editor", clients[0], 1), kS_OK);
    // Client, key and direction form the identity of a usage, so key 1 is taken for outputs even
    // though this is another port.
    EXPECT_EQ(advise(kPortUsageAdd, outputPorts[1], "Editor", clients[0], 1), kE_FAIL);
    EXPECT_EQ(advise(kPortUsageAdd, outputPorts[1], "Editor", clients[0], 2), kS_OK);
    EXPECT_EQ(advise(kPortUsageAdd, inputPort, "Editor", clients[0], 1), kS_OK) << "another direction";
    EXPECT_TRUE(services->portInUse(outputPorts[1]));
}

TEST_F(ClientServicesTest, RenameMoveAndRemove) {
    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[0], "Editor", clients[0], 1), kS_OK);
    // A rename must name the port the usage is on; a move, below, names the port it goes to.
    EXPECT_EQ(advise(kPortUsageRename, outputPorts[1], "Other", clients[0], 1), kE_FAIL);
    EXPECT_EQ(advise(kPortUsageRename, outputPorts[0], "Mixer", clients[0], 1), kS_OK);
    EXPECT_EQ(services->nickNameForPortId(outputPorts[0]), " Mixer");
    EXPECT_EQ(advise(kPortUsageMove, outputPorts[1], QString(), clients[0], 1), kS_OK);
    EXPECT_FALSE(services->portInUse(outputPorts[0]));
    EXPECT_TRUE(services->portInUse(outputPorts[1]));
    EXPECT_EQ(advise(kPortUsageRemove, outputPorts[1], QString(), clients[0], 1), kS_OK);
    // The client stays known after its last usage is gone, hence kE_FAIL here and kE_INVALIDARG
    // for a client that never added one.
    EXPECT_EQ(advise(kPortUsageRemove, outputPorts[1], QString(), clients[0], 1), kE_FAIL);
    EXPECT_EQ(advise(kPortUsageRemove, outputPorts[1], QString(), clients[1], 1), kE_INVALIDARG)
        << "a client without usages";
    EXPECT_EQ(advise(static_cast<EIMPPortUsageOp>(7), outputPorts[1], QString(), clients[0], 1), kE_FAIL);
}

TEST_F(ClientServicesTest, PortsTheHostDoesNotHaveAreRefused) {
    EXPECT_EQ(advise(kPortUsageAdd, QUuid::createUuid(), "Editor", clients[0], 1), kE_INVALIDARG);
}

TEST_F(ClientServicesTest, NickNamesJoinEveryUsageOfThePort) {
    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[0], "Editor", clients[0], 1), kS_OK);
    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[0], "Mixer", clients[1], 1), kS_OK);
    // Each name gets a leading space and the parts are joined with a comma and a space, which
    // makes two spaces before Mixer.
    EXPECT_EQ(services->nickNameForPortId(outputPorts[0]), " Editor,  Mixer");
    EXPECT_EQ(client->nickNameForPortId(outputPorts[0]), " Editor,  Mixer");

    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[1], QString(), clients[0], 2), kS_OK);
    EXPECT_EQ(services->nickNameForPortId(outputPorts[1]), "") << "one unnamed usage";
    ASSERT_EQ(advise(kPortUsageAdd, inputPort, "Mixer", clients[0], 3), kS_OK);
    ASSERT_EQ(advise(kPortUsageAdd, inputPort, QString(), clients[1], 3), kS_OK);
    // An unnamed usage adds an empty part without the leading space, but the separator before it
    // stays.
    EXPECT_EQ(services->nickNameForPortId(inputPort), " Mixer, ");
}

TEST_F(ClientServicesTest, NickNameIsShownBehindTheSystemPortsName) {
    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[0], "Editor", clients[0], 1), kS_OK);
    QList<QUuid> uuids;
    QStringList names;
    QList<int> selected;
    int thru = -1;
    workspace->sysPortsInfo(1, uuids, names, selected, thru);
    // The brackets enclose the nickname with its own leading space; a port without usages keeps
    // its bare name.
    EXPECT_EQ(names, (QStringList{"Console In [ Editor]", "Synth In"}));
}

TEST_F(ClientServicesTest, FreeingAClientRemovesItsUsages) {
    ASSERT_EQ(advise(kPortUsageAdd, outputPorts[0], "Editor", clients[0], 1), kS_OK);
    services->advisePortFree(clients[0]);
    EXPECT_FALSE(services->portInUse(outputPorts[0]));
    // Freeing forgets the client itself, so the answer is kE_INVALIDARG and not the kE_FAIL of a
    // known client without that usage.
    EXPECT_EQ(advise(kPortUsageRemove, outputPorts[0], QString(), clients[0], 1), kE_INVALIDARG);
}

TEST_F(ClientServicesTest, UnimplementedOperations) {
    EXPECT_EQ(services->MPRequestPort(0, K_GUID()), kE_NOTIMPL);
    EXPECT_EQ(services->MPReleasePort(0, K_GUID()), kE_NOTIMPL);
    EXPECT_EQ(services->MPAudioPortConfig(K_GUID(), nullptr), kE_NOTIMPL);
    EXPECT_EQ(services->MPReserved(), kE_NOTIMPL);
}

TEST_F(ClientServicesTest, PortListsThroughTheServices) {
    tagMPPORTDATA data;
    ASSERT_EQ(services->MPGetPorts(1, &data), kS_OK);
    ASSERT_EQ(data.count, 2u);
    EXPECT_EQ(QString::fromUtf16(data.ports[1].name), "Synth In");
    freePortData(data);
}

TEST(HostUtilities, OleStringsAreMallocCopies) {
    unsigned short* empty = CreateOLEString(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    std::free(empty);
    // The cast picks the overload for raw strings. Null gives an allocated empty string, so
    // callers can read and free the result without a null check.
    unsigned short* fromNull = CreateOLEString(static_cast<const unsigned short*>(nullptr));
    EXPECT_EQ(fromNull[0], 0);
    std::free(fromNull);
    const QString text = "Port";
    unsigned short* copy = CreateOLEString(text.utf16());
    EXPECT_EQ(QString::fromUtf16(copy), text);
    std::free(copy);
}

} // namespace
