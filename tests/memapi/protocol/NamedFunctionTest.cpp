// Named functions from the console, decoded into library operations, selective receptions and
// channel operations; and the library commands the editor sends.
#include "AssociatedMemAPITest.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "MemIds.h"
#include "NS_LibCommands.h"
#include "NS_SyncUtil.h"
#include "ProtocolMessages.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SyncTables.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace prototest;
using namespace ProtocolMessages;

namespace {

// Records what the named functions ask of the libraries and the group manager.
class RecordingMemAPI : public ProtocolMemAPI {
public:
    std::vector<TLibAction> actions;
    std::vector<std::pair<int, int>> selective;
    std::vector<std::vector<int>> channelOps;
    // While false, an action is recorded and answered with 0 and no library changes; when true,
    // the base class also carries it out after it has been recorded.
    bool useMemory = false;

protected:
    int32_t libraryAction(const TLibAction& action) override {
        actions.push_back(action);
        return useMemory ? ToralIMemAPI::libraryAction(action) : 0;
    }
    // Recorded only: the base class is not called, so no reception is queued, whatever useMemory
    // says.
    void pushSelectiveRecall(int kind, int number) override { selective.emplace_back(kind, number); }
    int32_t channelOperation(int operation, int selector, int a, int b, int c) override {
        channelOps.push_back({operation, selector, a, b, c});
        return 0;
    }
};

class NamedFunctionTest : public AssociatedMemAPITest<RecordingMemAPI> {
protected:
};

// One console message and the action it must decode to. The fields after code are compared only in
// the rows where an action is expected.
struct LibraryCase {
    const char* what;
    QByteArray message;
    int code; // 0: no library operation
    int kind, entry, variant, channel;
};

TEST_F(NamedFunctionTest, LibraryFunctionsReachTheirLibraryWithTheirSource) {
    // The second number of a store or recall is split into variant and channel. For DYNA____, 1284
    // is 1280 + 4, so variant 1 and channel 4; for OUTEQ___, 513 is 512 + 1, so variant 1 and
    // channel 1. A number outside the ranges, such as 300 for INCHNNL_, is handed on whole as the
    // variant, with channel 0. The last two rows are one byte too long and too short, which must
    // stop the message altogether.
    const std::vector<LibraryCase> cases = {
        {"dynamics store from variant 1", named("LibStr__", "DYNA____", n14(5) + n14(1284)), 1, 7, 5, 1, 4},
        {"output equaliser recall", named("LibRcl__", "OUTEQ___", n14(7) + n14(513)), 2, 6, 7, 1, 1},
        {"scene store", named("LibStr__", "SCENE___", n14(3) + n14(512)), 1, 0, 3, 0, 0},
        {"source outside every range", named("LibStr__", "INCHNNL_", n14(1) + n14(300)), 1, 3, 1, 300, 0},
        {"scene copy", named("LibCpy__", "SCENE___", n14(4) + n14(0) + n14(0)), 7, 0, 4, 0, 0},
        {"effect copy", named("LibCpy__", "EFFECT__", n14(4) + n14(0) + n14(0)), 0, 0, 0, 0, 0},
        {"store of current data", named("LibStr__", "MIXERSET", n14(0) + n14(0)), 0, 0, 0, 0, 0},
        {"library clear", named("LibClr__", "GEQ_____", n14(6) + n14(0) + n14(0)), 9, 8, 6, 0, 0},
        {"move is ignored", named("LibMov__", "SCENE___", n14(6) + n14(7) + n14(0)), 12, 0, 6, 0, 0},
        {"unknown library", named("LibStr__", "NOSUCHLB", n14(6) + n14(0)), 0, 0, 0, 0, 0},
        {"unknown function", named("LibFoo__", "SCENE___", n14(6) + n14(0)), 0, 0, 0, 0, 0},
        {"a byte too many", named("LibStr__", "SCENE___", n14(6) + n14(512) + hex("00")), 0, 0, 0, 0, 0},
        {"a byte too few", named("LibStr__", "SCENE___", n14(6) + hex("04")), 0, 0, 0, 0, 0},
    };
    for (const LibraryCase& c : cases) {
        api->actions.clear();
        feed(c.message);
        // The move has its own code, 12, in the table, yet it must leave the recorder as empty as
        // the rows with code 0 do.
        if (c.code == 0 || c.code == 12) {
            EXPECT_TRUE(api->actions.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(api->actions.size(), 1u) << c.what;
        const auto& a = api->actions[0];
        EXPECT_EQ(a.code, c.code) << c.what;
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.entry, c.entry) << c.what;
        EXPECT_EQ(a.variant, c.variant) << c.what;
        EXPECT_EQ(a.channel, c.channel) << c.what;
    }
}

// Undoing a recall queues the source, not entry 2. The source number is moved to another range:
// 1025 (1024 + 1) becomes 1281 (1280 + 1) and 40 becomes 552 (512 + 40), while the scene's 512
// stays. ColUnStr gives kind -23 with 512. Undoing a store queues the entry itself, here 9.
TEST_F(NamedFunctionTest, UndoFunctionsQueueSelectiveReceptions) {
    feed(named("LibUnRcl", "INEQ____", n14(2) + n14(1025)));
    feed(named("LibUnRcl", "INEQ____", n14(2) + n14(40)));
    feed(named("LibUnRcl", "SCENE___", n14(2) + n14(512)));
    feed(named("ColUnStr", "MIXERSET", n14(0) + n14(0)));
    feed(named("LibUnStr", "DYNA____", n14(9) + n14(0)));
    using P = std::pair<int, int>;
    EXPECT_EQ(api->selective, (std::vector<P>{P(5, 1281), P(5, 552), P(0, 512), P(-23, 512), P(7, 9)}));
    EXPECT_TRUE(api->actions.empty());
}

TEST_F(NamedFunctionTest, AttributeFunctionCarriesItsAddressAndSignedValue) {
    // Entry, element, parameter and channel travel as n14 numbers and the value as v32; -5 shows
    // that the sign survives the decoding.
    feed(named("LibAtrbt", "SCENE___", n14(2) + n14(elem::kSceneComment) + n14(1) + n14(0) + v32(-5)));
    ASSERT_EQ(api->actions.size(), 1u);
    const auto& a = api->actions[0];
    EXPECT_EQ(a.code, 14);
    EXPECT_EQ(a.entry, 2);
    EXPECT_EQ(a.element, static_cast<int>(elem::kSceneComment));
    EXPECT_EQ(a.param, 1);
    EXPECT_EQ(a.attributeChannel, 0);
    EXPECT_EQ(a.value, -5);
}

// The second name picks the operation, 3 for CHCLEAR_ and 0 for CHCOPY__, and the four numbers
// follow as selector, a, b and c. CHPURGE_ names no operation, and CHMOVE__ comes here with three
// numbers in place of four, so neither reaches channelOperation.
TEST_F(NamedFunctionTest, ChannelOperationsNameTheirGroupAndChannels) {
    feed(named("ChCPMvCl", "CHCLEAR_", n14(1) + n14(2) + n14(3) + n14(0)));
    feed(named("ChCPMvCl", "CHCOPY__", n14(0) + n14(5) + n14(0) + n14(0)));
    feed(named("ChCPMvCl", "CHPURGE_", n14(0) + n14(5) + n14(0) + n14(0)));
    feed(named("ChCPMvCl", "CHMOVE__", n14(0) + n14(5) + n14(0)));
    EXPECT_EQ(api->channelOps, (std::vector<std::vector<int>>{{3, 1, 2, 3, 0}, {0, 0, 5, 0, 0}}));
    EXPECT_TRUE(port.sent().isEmpty());
}

// The group manager of the editor's memory carries the console's channel operations out.
class ChannelOperationMemAPI : public ProtocolMemAPI {
public:
    int32_t operate(int operation, int selector, int a, int b) {
        return channelOperation(operation, selector, a, b, 0);
    }
};

class ChannelOperationTest : public AssociatedMemAPITest<ChannelOperationMemAPI> {
protected:
    CElement& E(uint32_t index) { return *api->memory()->GetElement(index); }
};

// The copy takes input channel 5. The paste names channel 20 and a count of 2, so the one source
// fills both 20 and 21 with 612 and 33, while channel 22 must not receive the fader value.
TEST_F(ChannelOperationTest, CopyAndPasteChangeTheEditorsChannelsWithoutEcho) {
    E(elem::kInputFader).SetIndParamCore(5, 0, 612, 2047);
    E(elem::kInputEQ).SetIndParamCore(5, param::kInputEQ::kEQ2F, 33, 2047);
    port.clear();
    feed(named("ChCPMvCl", "CHCOPY__", n14(0) + n14(5) + n14(1) + n14(0)));
    feed(named("ChCPMvCl", "CHPASTE_", n14(0) + n14(20) + n14(2) + n14(0)));
    for (uint32_t c : {20u, 21u}) {
        EXPECT_EQ(E(elem::kInputFader).GetIndParamCore(c, 0), 612);
        EXPECT_EQ(E(elem::kInputEQ).GetIndParamCore(c, param::kInputEQ::kEQ2F), 33);
        // Not marked for the console. (The observer plane is not checked: the memory interface's
        // task thread may already have delivered and cleared it.)
        EXPECT_FALSE(E(elem::kInputFader).GetIndParamDirty(c, 0, 0x010, false));
    }
    EXPECT_NE(E(elem::kInputFader).GetIndParamCore(22, 0), 612);
    // Delivers whatever the operations posted to the event loop, so that a late echo would be in
    // the port before it is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(port.sent().isEmpty());
}

TEST_F(ChannelOperationTest, ClearAndMoveFromTheConsole) {
    E(elem::kMixFader).SetIndParamCore(3, 0, 900, 2047);
    // That local store marked the scene library's edit flag for the console; only the operations are watched.
    E(elem::kBackupLibrary).ResetIndParamDirty(0, param::kBackupLibrary::kLibEditFlag, 0x010);
    // Selector 1 is checked on the mix fader, whose channel 3 must go from 900 back to its
    // default. Selector 0 is checked on the input fader, where the move brings 303 from channel 3
    // to channel 7.
    feed(named("ChCPMvCl", "CHCLEAR_", n14(1) + n14(2) + n14(3) + n14(0)));
    EXPECT_EQ(E(elem::kMixFader).GetIndParamCore(3, 0), E(elem::kMixFader).GetIndParamDefault(3, 0));
    E(elem::kInputFader).SetIndParamCore(3, 0, 303, 2047);
    feed(named("ChCPMvCl", "CHMOVE__", n14(0) + n14(3) + n14(7) + n14(0)));
    EXPECT_EQ(E(elem::kInputFader).GetIndParamCore(7, 0), 303);
    // Refused operations change nothing.
    EXPECT_NE(api->operate(0, 4, 0, 1), 0);
    EXPECT_NE(api->operate(1, 0, 55, 2), 0);
    EXPECT_NE(api->operate(7, 0, 1, 1), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(port.sent().isEmpty());
}

TEST_F(NamedFunctionTest, AConsoleStoreFillsTheEditorsEntryWithoutSendingIt) {
    api->useMemory = true;
    CLibraryBase* library = api->memory()->GetLibrary(3);
    ASSERT_NE(library, nullptr);
    // The highest number is used as an entry itself, not as one past the end, so the store is
    // tried at the edge of the library.
    const int entry = library->GetLibNumMax();
    const bool before = library->HasValidData(static_cast<uint16_t>(entry), false);
    port.clear();
    feed(named("LibStr__", "INCHNNL_", n14(entry) + n14(3)));
    ASSERT_EQ(api->actions.size(), 1u);
    EXPECT_TRUE(library->HasValidData(static_cast<uint16_t>(entry), false) || before);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(port.sent().isEmpty());
}

// The number is the start of the variant's range plus the channel: 1280 + 4 is 1284 for kind 7,
// and 1024 + 3 is 1027 for kind 6. Kind 0 gives 512 even when channel 9 is passed. The last lines
// take 1284 apart again into variant 1 and channel 4.
TEST(LibCommandTest, SourceNumbersFollowTheVariantRanges) {
    EXPECT_EQ(NS_LibCommands::sourceNumber(7, 1, 4), 1284);
    EXPECT_EQ(NS_LibCommands::sourceNumber(0, 0, 9), 512);
    EXPECT_EQ(NS_LibCommands::sourceNumber(6, 2, 3), 1027);
    EXPECT_EQ(NS_LibCommands::sourceNumber(1, 0, 3), 3);
    int variant = -1, channel = -1;
    NS_LibCommands::sourceToVariantChannel(7, 1284, &variant, &channel);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(channel, 4);
}

TEST(LibCommandTest, LibraryInformationLookups) {
    // Expected rows are given by position, so a row inserted ahead of them in the table makes
    // these checks fail even when the lookups still work. Kind 7 with source 1030 finds row 19,
    // but with 1032 it finds none.
    EXPECT_EQ(NS_SyncTables::findLibInfo(7), NS_SyncTables::libInfoTable() + 17);
    EXPECT_EQ(NS_SyncTables::findLibInfoForCurrentData(7, 1030), NS_SyncTables::libInfoTable() + 19);
    EXPECT_EQ(NS_SyncTables::findLibInfoForCurrentData(7, 1032), nullptr);
    EXPECT_EQ(NS_SyncTables::transferName(1), nullptr);
    EXPECT_STREQ(NS_SyncTables::transferName(4), "OUTCHNNL");
}

// Kind 1 has no transfer name to put into a message. Later calls are refused for other arguments,
// such as 0x4000, which is 16384 and one more than a 14-bit number can hold. A refusal must also
// leave the port empty.
TEST_F(NamedFunctionTest, CommandsForLibrariesWithoutATransferNameAreRefused) {
    NS_LibCommands::TLibStoreRecall patch;
    patch.kind = 1;
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &patch, "LibStr__"),
              NS_MemAPIResult::kFail);
    EXPECT_EQ(NS_LibCommands::sendLibUndoCommand(api.get(), 10, 1), NS_MemAPIResult::kFail);
    EXPECT_EQ(NS_LibCommands::sendLibUndoCommand(api.get(), 0, 3), NS_MemAPIResult::kFail);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), 7, 0, 0, 0, "SCENE___"), NS_MemAPIResult::kFail);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), 0, 0x4000, 0, 0, "SCENE___"),
              NS_MemAPIResult::kFail);
    EXPECT_TRUE(port.sent().isEmpty());
}

// Sending mirrors the decoding: kind 6 with variant 1 and channel 1 goes out as OUTEQ___ with
// source 513. Each frame is six header bytes, two eight-letter names, the n14 numbers and F7.
TEST_F(NamedFunctionTest, CommandsThatNeedNoAnswerAreSentAsTheyAre) {
    NS_LibCommands::TLibStoreRecall recall;
    recall.kind = 6;
    recall.entry = 7;
    recall.variant = 1;
    recall.channel = 1;
    EXPECT_EQ(NS_LibCommands::sendLibStoreRecallCommand(api.get(), &recall, "LibRcl__"), 0);
    EXPECT_EQ(NS_LibCommands::sendLibEditCommand(api.get(), NS_LibCommands::eCopy, 1, 2, 3, "SCENE___"), 0);
    EXPECT_EQ(NS_LibCommands::sendLibUndoCommand(api.get(), 0, 2), 0);
    EXPECT_EQ(NS_LibCommands::sendPairCommand(api.get(), 2, 258, "PAIRONCP"), 0);
    const auto sent = port.sent();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], hex("F0 7D 10 5A 27 00") + "LibRcl__" + "OUTEQ___" + n14(7) + n14(513) + hex("F7"));
    EXPECT_EQ(sent[1],
              hex("F0 7D 10 5A 27 00") + "LibCpy__" + "SCENE___" + n14(1) + n14(2) + n14(3) + hex("F7"));
    EXPECT_EQ(sent[2], hex("F0 7D 10 5A 27 00") + "LibRclUd" + "SCENE___" + n14(0) + n14(0) + hex("F7"));
    EXPECT_EQ(sent[3], hex("F0 7D 10 5A 27 00") + "ChlPirCp" + "PAIRONCP" + n14(2) + n14(258) + hex("F7"));
}

TEST_F(NamedFunctionTest, MIDILinkSendsEachMessageChannelThenTheTransmitSwitch) {
    NS_LibCommands::TLibEntry entry;
    entry.kind = 0;
    entry.entry = 0;
    // This is the last message channel, not a count: 2 stands for channels 0, 1 and 2, and with
    // the transmit switch that makes four messages.
    entry.extra = 2;
    const int32_t result = NS_LibCommands::sendLibMIDILinkCommand(api.get(), &entry);
    const auto sent = port.sent();
    ASSERT_FALSE(result == NS_MemAPIResult::kFail && sent.isEmpty()) << "the scene library reads entry 0";
    ASSERT_EQ(sent.size(), 4);
    // Six header bytes, two eight-letter names and the two-byte entry number fill bytes 0 to 23,
    // so the six bytes from 24 are element, parameter and channel.
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(sent[ch].mid(24, 6), n14(elem::kSceneMIDIMessage) + n14(0) + n14(ch));
    EXPECT_EQ(sent[3].mid(24, 6), n14(elem::kSceneMIDITx) + n14(0) + n14(0));
}

} // namespace
