/*
 * Selects system MIDI ports through TVirtualMIDIPortAccessor and checks what the host client then
 * opens, lists and notifies. A test calls startHost, which lays the workspace over the client's
 * own accessor, and then selectAll, which hands positions to updateSelectedPorts_Custom. Positions
 * count from 0 and port ids from 1, so position 1 is port 2; direction 0 is inputs and direction 1
 * outputs. Failed opens reach the notifier as text, and changes reach the sink as messages.
 */
#include "ClientIConnectionPoint.h"
#include "HostFixture.h"
#include "KGuidConversion.h"
#include "TVirtualMIDIPortAccessor.h"

#include <gtest/gtest.h>

using namespace DW2Host;
using hosttest::Released;

namespace {

class RecordingNotifier : public PortOpenNotifier {
public:
    // Reports are kept in order of arrival, so a test can tell a failure shown once from one shown
    // again.
    void portsCannotBeOpened(QWidget*, const QString& report) override { reports << report; }
    QStringList reports;
};

// A sink on the host's notify point. The host's own QueryInterface does not answer the notify
// interface, so only an object of its own can be advised there.
class NotifySink : public ComObject<IMPNotify> {
public:
    NotifySink() : ComObject(nullptr, IID_IMPNotify()) {}
    HRESULT MPNotify(const tagMPMSG& message) override {
        messages.push_back(message);
        return kS_OK;
    }
    std::vector<tagMPMSG> messages;
};

class PortSelectionTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        // Three inputs against two outputs, so a mix-up of the directions shows in the counts.
        HostFixture::SetUp();
        useSystem({{"Console", "Console Out"}, {"Synth", "Synth Out"}, {"Pad", "Pad Out"}},
                  {{"Console", "Console In"}, {"Synth", "Synth In"}});
    }
    void TearDown() override {
        stopHost();
        HostFixture::TearDown();
    }

    // What start-up does: the host client, the workspace mapping over it, every port selected.
    void startHost() {
        client = new ClientIUnknown();
        // The workspace uses the client and the client is then given the workspace, so neither can
        // be dropped without regard to the other; stopHost keeps the order.
        workspace = std::make_unique<TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(workspace.get());
        notifier = std::make_shared<RecordingNotifier>();
        workspace->setPortOpenNotifier(notifier);
        sink = new NotifySink();
        IConnectionPoint* point = nullptr;
        ASSERT_EQ(client->connectionPointContainer()->FindConnectionPoint(IID_IMPNotify(), &point), kS_OK);
        std::uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(sink, &cookie), kS_OK);
        // FindConnectionPoint hands out a reference of its own, which is given back once the sink
        // is advised.
        point->Release();
    }
    // The result says whether the selection changed, not whether the ports opened: a first call
    // with a failing port gives true, a later retry that opens it gives false.
    bool selectAll(bool force = false) {
        QList<QUuid> uuids;
        QStringList names[2];
        QList<int> selected;
        int thru = 0;
        QList<int> all[2];
        for (int d = 0; d < 2; ++d) {
            // The positions follow the order of the names returned here. With the ports from SetUp
            // they become {0, 1, 2} for inputs and {0, 1} for outputs.
            workspace->sysPortsInfo(d, uuids, names[d], selected, thru);
            for (int i = 0; i < names[d].size(); ++i)
                all[d] << i;
        }
        return workspace->updateSelectedPorts_Custom(nullptr, all[0], all[1], true, force, false, 0, 0);
    }
    // Does nothing when no host is running, so TearDown can call it after a test that has already
    // stopped its host.
    void stopHost() {
        if (!client)
            return;
        // The client goes first, while the workspace it was given still exists. The sink's own
        // reference is dropped last, after the client is done with it.
        client->Release();
        client = nullptr;
        workspace.reset();
        sink->Release();
        sink = nullptr;
    }
    // Writes each entry as "id;name", so a port that is missing shows as a gap in the ids, as in
    // "1;Console Out", "3;Pad Out".
    QStringList portNames(int direction) {
        tagMPPORTDATA data;
        EXPECT_EQ(client->MPGetPorts(direction, &data), kS_OK);
        QStringList names;
        for (std::uint32_t i = 0; i < data.count; ++i)
            names << QString("%1;%2").arg(data.ports[i].portId).arg(QString::fromUtf16(data.ports[i].name));
        // The array filled by MPGetPorts belongs to the caller, so it is freed once the names are
        // copied out.
        freePortData(data);
        return names;
    }
    QList<QUuid> portUuids(int direction) {
        tagMPPORTDATA data;
        client->MPGetPorts(direction, &data);
        QList<QUuid> uuids;
        for (std::uint32_t i = 0; i < data.count; ++i)
            uuids << toQUuid(data.ports[i].uuid);
        freePortData(data);
        return uuids;
    }
    std::size_t notifications() const { return sink->messages.size(); }

    ClientIUnknown* client = nullptr;
    std::unique_ptr<TVirtualMIDIPortAccessor> workspace;
    std::shared_ptr<RecordingNotifier> notifier;
    NotifySink* sink = nullptr;
};

TEST_F(PortSelectionTest, StartUpOpensThreeInputsAndTwoOutputs) {
    startHost();
    EXPECT_TRUE(selectAll());
    EXPECT_EQ(workspace->selectedIndices(0), (QList<int>{0, 1, 2}));
    EXPECT_EQ(workspace->selectedIndices(1), (QList<int>{0, 1}));
    EXPECT_EQ(workspace->workspacePorts(0).size(), 3);
    EXPECT_EQ(workspace->workspacePorts(1).size(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(client->isPortActive(0, static_cast<std::uint32_t>(i + 1)));
    // Source 2 and destination 1 are the last endpoints of their directions, the ones a loop that
    // ends too early would miss.
    EXPECT_TRUE(system->source(2).isConnected());
    EXPECT_TRUE(system->destination(1).isConnected());
    EXPECT_EQ(portNames(0), (QStringList{"1;Console Out", "2;Synth Out", "3;Pad Out"}));
    EXPECT_EQ(portNames(1), (QStringList{"1;Console In", "2;Synth In"}));
    EXPECT_EQ(portUuids(0), workspace->workspacePorts(0));
    // Five ports were opened, yet the whole selection is announced by one message.
    ASSERT_EQ(notifications(), 1u);
    EXPECT_EQ(sink->messages[0].id, MSGID_PortsChanged());
    EXPECT_TRUE(notifier->reports.isEmpty());
    EXPECT_FALSE(workspace->openError());
}

TEST_F(PortSelectionTest, IdentitiesSurviveARestartWithReorderedPorts) {
    startHost();
    selectAll();
    // Keyed by name, because the port ids change with the new order and could not be used to match
    // the entries.
    QMap<QString, QUuid> before;
    tagMPPORTDATA data;
    client->MPGetPorts(0, &data);
    for (std::uint32_t i = 0; i < data.count; ++i)
        before.insert(QString::fromUtf16(data.ports[i].name), toQUuid(data.ports[i].uuid));
    freePortData(data);
    stopHost();

    // The same ports in another order: Pad Out moves from id 3 to id 1, but its uuid has to stay
    // the one recorded before the restart.
    useSystem({{"Pad", "Pad Out"}, {"Console", "Console Out"}, {"Synth", "Synth Out"}},
              {{"Synth", "Synth In"}, {"Console", "Console In"}});
    startHost();
    selectAll();
    EXPECT_EQ(portNames(0), (QStringList{"1;Pad Out", "2;Console Out", "3;Synth Out"}));
    client->MPGetPorts(0, &data);
    for (std::uint32_t i = 0; i < data.count; ++i)
        EXPECT_EQ(toQUuid(data.ports[i].uuid), before.value(QString::fromUtf16(data.ports[i].name)));
    freePortData(data);
}

TEST_F(PortSelectionTest, PortThatCannotBeOpenedIsReportedOnce) {
    // Source 1 is Synth Out, port id 2. It is set to fail before the host starts, so the very
    // first open meets the failure.
    system->source(1).setOpenFails(true);
    startHost();
    EXPECT_TRUE(selectAll());
    EXPECT_EQ(workspace->selectedIndices(0), (QList<int>{0, 1, 2}));
    EXPECT_EQ(workspace->workspacePorts(0).size(), 3) << "it stays selected and listed";
    EXPECT_EQ(portNames(0), (QStringList{"1;Console Out", "3;Pad Out"})) << "but is not offered";
    EXPECT_TRUE(workspace->openError());
    const QString report = "Following MIDI ports can not be opened at this time.\nInput:\nSynth Out";
    EXPECT_EQ(workspace->openFailureReport(), report);
    EXPECT_EQ(notifier->reports, QStringList{report});

    // A retry that fails the same way is not shown again; one that succeeds offers the port.
    EXPECT_FALSE(selectAll());
    EXPECT_EQ(notifier->reports.size(), 1);
    system->source(1).setOpenFails(false);
    // The lists are the same, so the result is false, but the call still tries the port that
    // failed before.
    EXPECT_FALSE(selectAll());
    EXPECT_FALSE(workspace->openError());
    EXPECT_EQ(portNames(0).size(), 3);
}

TEST_F(PortSelectionTest, FailuresOfBothDirectionsShareOneReport) {
    // One failure in each direction; the single report lists the input first and then the output.
    system->source(0).setOpenFails(true);
    system->destination(1).setOpenFails(true);
    startHost();
    selectAll();
    EXPECT_EQ(notifier->reports,
              QStringList{"Following MIDI ports can not be opened at this time.\nInput:\nConsole "
                          "Out\nOutput:\nSynth In"});
}

TEST_F(PortSelectionTest, SecondCallWithTheSameListsChangesNothing) {
    startHost();
    selectAll();
    EXPECT_FALSE(selectAll());
    EXPECT_EQ(notifications(), 1u);
    EXPECT_FALSE(selectAll(true));
    EXPECT_EQ(notifications(), 2u) << "a forced refresh notifies";
}

TEST_F(PortSelectionTest, RemovingAPositionClosesItsPort) {
    startHost();
    selectAll();
    // Taken before the removal, since the port can no longer be found in the workspace list
    // afterwards.
    const QUuid removed = workspace->workspacePorts(0).at(1);
    // Leaving out position 1 closes port 2. The ids of the others do not move up: Pad Out is still
    // port 3.
    EXPECT_TRUE(workspace->updateSelectedPorts_Custom(nullptr, {0, 2}, {0, 1}, true, false, false, 0, 0));
    EXPECT_FALSE(client->isPortActive(0, 2));
    EXPECT_FALSE(system->source(1).isConnected());
    EXPECT_EQ(workspace->selectedIndices(0), (QList<int>{0, 2}));
    EXPECT_FALSE(workspace->workspacePorts(0).contains(removed));
    EXPECT_EQ(portNames(0), (QStringList{"1;Console Out", "3;Pad Out"}));
    EXPECT_EQ(notifications(), 2u);
    // Selecting it again appends it behind the others.
    EXPECT_TRUE(workspace->updateSelectedPorts_Custom(nullptr, {0, 2, 1}, {0, 1}, true, false, false, 0, 0));
    EXPECT_EQ(workspace->selectedIndices(0), (QList<int>{0, 2, 1}));
    // The port comes back with the uuid it had before, and its place follows the order of
    // selection, not that of the system.
    EXPECT_EQ(workspace->workspacePorts(0).last(), removed);
}

TEST_F(PortSelectionTest, ThruPortIdsAreStoredWhateverTheyAre) {
    startHost();
    selectAll();
    // The system has two outputs, so 5 names no port; it is stored all the same.
    workspace->updateSelectedPorts_Custom(nullptr, {0, 1, 2}, {0, 1}, true, false, false, 0, 5);
    EXPECT_EQ(workspace->thruInputPort(), 0);
    EXPECT_EQ(workspace->thruOutputPort(), 5);
    QList<QUuid> uuids;
    QStringList names;
    QList<int> selected;
    int thru = -1;
    workspace->sysPortsInfo(1, uuids, names, selected, thru);
    EXPECT_EQ(thru, 5);
    EXPECT_EQ(names, (QStringList{"Console In", "Synth In"}));
    EXPECT_EQ(selected, (QList<int>{0, 1}));
}

TEST_F(PortSelectionTest, SystemWithoutInputs) {
    // Replaces the ports from SetUp; this has to happen before startHost builds the client.
    useSystem({}, {{"Console", "Console In"}});
    startHost();
    // The results start with leftover values, so finding them empty proves that sysPortsInfo
    // resets them.
    QList<QUuid> uuids{QUuid::createUuid()};
    QStringList names{"x"};
    QList<int> selected{4};
    int thru = -1;
    workspace->sysPortsInfo(0, uuids, names, selected, thru);
    EXPECT_TRUE(uuids.isEmpty());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(thru, 0);
    selectAll();
    EXPECT_TRUE(portNames(0).isEmpty());
    EXPECT_EQ(portNames(1), QStringList{"1;Console In"});
}

TEST_F(PortSelectionTest, PortDataIsRefilledAfterDisposal) {
    startHost();
    selectAll();
    EXPECT_EQ(portNames(1).size(), 2);
    client->disposeMPPortData();
    EXPECT_EQ(portNames(1), (QStringList{"1;Console In", "2;Synth In"}));
    tagMPPORTDATA* none = nullptr;
    EXPECT_EQ(client->MPGetPorts(0, none), kE_POINTER);
}

} // namespace
