// Undo and redo online, against the simulated console over the host and the virtual MIDI backend:
// an edit, its Undo and its Redo leave both memories alike, and what the console receives sends
// each address once, with the value it ends with, never a value being taken back.
#include "CElement.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "CompIMPEventFilter.h"
#include "HostFixture.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "OnlineWatch.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "TVirtualMIDIPortAccessor.h"
#include "ToralIMemAPIQObject.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

using namespace prototest;
using namespace onlinetest;
using k9::console::SimulatedConsole;

namespace {

using CellKey = std::tuple<int, int, int>; // element, param, channel

struct SentChange {
    CellKey cell;
    int32_t value;
};

// Editor and simulated console each hold a mixer memory of their own and are joined by one virtual
// port in each direction. A test changes the editor with write(), waits in settle(), then compares
// the memories with differences() and looks at the traffic with sentChanges().
class OnlineUndoTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        testApp();
        HostFixture::SetUp();
        useSystem({{"K9RX", "K9RX Port1"}}, {{"K9RX", "K9RX Port1"}});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        accessor = std::make_unique<DW2Host::TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(accessor.get());
        accessor->updateSelectedPorts_Custom(nullptr, {0}, {0}, true, false, false, 0, 0);
        io = std::make_unique<TInputOutput_Editor>(nullptr, nullptr, client, 0);
        const QUuid ports[2] = {io->plugs(false).firstKey(), io->plugs(true).firstKey()};
        io->selectPorts(ports, 0);
        console = std::make_unique<SimulatedConsole>(system->source(0), system->destination(0));
        api = std::make_unique<ProtocolMemAPI>();
        // This clock moves only through sleepMs and advance, so a pause returns at once and a
        // time-out measured on it does not run out because the machine is slow. It is in place
        // before the association.
        protocolClock = std::make_shared<FakeProtocolClock>();
        api->setProtocolClock(protocolClock);
        api->MAPI_associate(io.get(), &prefs, 0, nullptr);
        io->connect(*api);
        filter = std::make_unique<CompIMPEventFilter>(api.get());
        filter->resizePorts(1);
        filter->setPort(0, io.get());
        filter->setEnable(true);
        client->attachEventFilter(filter.get());
        all = api->MAPI_dirtyAllFlags(nullptr);
    }
    void TearDown() override {
        // The order matters. The filter holds plain pointers to api and io and goes before both,
        // posted events are delivered while api still exists, and the accessor outlives the
        // client's reference, because the client was given its plain address.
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
        ASSERT_TRUE(waitFor([&] { return api->MAPI_online() == 3; }));
    }
    // Everything the editor marked has been sent and read by the console.
    void settle() {
        // Asked in this order because the console can look idle while the editor still has
        // something to send.
        ASSERT_TRUE(waitFor([&] { return nothingToSend(*api); }));
        ASSERT_TRUE(console->waitUntilIdle());
    }
    // The cells where the two memories differ.
    std::set<CellKey> differences() {
        // Both memories are read under one lock of the editor. Elements that are missing or have
        // no storage on either side are passed over, and the editor's counts decide which channels
        // and parameters are read.
        std::set<CellKey> cells;
        api->MAPI_lock(true);
        CMixerMemory* mine = api->memory();
        CMixerMemory* theirs = console->memory();
        for (uint32_t e = 0; e < mine->GetNumElements(); ++e) {
            CElement* a = mine->GetElement(e);
            CElement* b = theirs->GetElement(e);
            if (!a || !b || !a->HasStorage() || !b->HasStorage())
                continue;
            for (uint32_t c = 0; c < a->GetNumChannels(); ++c)
                for (uint32_t p = 0; p < a->GetNumParams(); ++p)
                    if (a->GetIndParamCore(c, p) != b->GetIndParamCore(c, p))
                        cells.insert({int(e), int(p), int(c)});
        }
        api->MAPI_lock(false);
        return cells;
    }
    std::vector<SentChange> sentChanges() {
        std::vector<SentChange> changes;
        // Serves only as a pattern: a received message counts as a change when its length and
        // first six bytes match. The address and value in the probe are not compared.
        const QByteArray probe = SimulatedConsole::paramChange(0, 1, 0, 0, 0);
        for (const QByteArray& m : console->received()) {
            if (m.size() != probe.size() || m.left(6) != probe.left(6))
                continue;
            int element = 0, param = 0, channel = 0;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(m.constData());
            // Three two-byte numbers fill bytes 6 to 11, so the 32-bit value starts at byte 12.
            NS_SyncUtil::read(bytes + 6, &element, &param, &channel);
            changes.push_back({{element, param, channel}, NS_SyncUtil::read32(bytes + 12)});
        }
        return changes;
    }
    // What a step sent: each address once, with the value the editor holds at its end.
    void expectSentOnceWithFinalValues(const std::string& what) {
        // Inserting a cell that is already in the set answers false, which is how a repeat is
        // found. Values are compared with what the editor holds now, so this belongs after
        // settle() and before the next clearReceived().
        std::set<CellKey> seen;
        for (const SentChange& change : sentChanges()) {
            const auto [element, param, channel] = change.cell;
            EXPECT_TRUE(seen.insert(change.cell).second)
                << what << ": (" << element << "," << param << "," << channel << ") sent twice";
            int final = 0;
            api->MAPI_getIndParamDirectMemAPI(final, short(element), short(param), short(channel));
            EXPECT_EQ(change.value, final) << what << ": (" << element << "," << param << "," << channel
                                           << ") sent a value it does not end with";
        }
    }

public:
    // Public because the case lambdas call it through an OnlineUndoTest reference, and a derived
    // test class cannot reach protected members that way.
    void write(int element, int param, int channel, int value) {
        api->MAPI_setIndParam(short(element), short(param), short(channel), value, all,
                              IMemAPI::ePostToConsole);
    }

protected:
    CMarshallDispatcher dispatcher;
    DW2Host::ClientIUnknown* client = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> accessor;
    std::unique_ptr<TInputOutput_Editor> io;
    std::unique_ptr<CompIMPEventFilter> filter;
    std::unique_ptr<SimulatedConsole> console;
    std::shared_ptr<FakeProtocolClock> protocolClock;
    MapPrefs prefs;
    std::unique_ptr<ProtocolMemAPI> api;
    unsigned all = 0;
};

TEST_F(OnlineUndoTest, UndoAndRedoSendEachAddressOnceWithItsFinalValue) {
    constexpr int kFreeze = 41, kMultiBandDyna = 49;
    constexpr int kStart = param::kEffect::kEffectParam6, kEnd = param::kEffect::kEffectParam7;
    constexpr int kLowMid = param::kEffect::kEffectParam1 + 20, kMidHigh = param::kEffect::kEffectParam1 + 21;
    const struct {
        const char* what;
        std::function<void(OnlineUndoTest&)> prepare;
        CellKey edited;
        int value;
    } cases[] = {
        {"a mix pair switched on",
         [](OnlineUndoTest& t) { t.write(elem::kMixPair, param::kMixPair::kPair, 4, 0); },
         {elem::kMixPair, param::kMixPair::kPair, 4},
         1},
        {"the stereo master, spread to the backup faders",
         [](OnlineUndoTest& t) { t.write(elem::kStereoFader, 0, 0, 823); },
         {elem::kStereoFader, 0, 0},
         400},
        {"a freeze start moved past its end",
         [](OnlineUndoTest& t) {
             // The end is put at 65500 before the start goes to 1000, so the start lies below the
             // end. The edit then takes the start to 74233, which is 8733 past the end.
             t.write(elem::kEffect, param::kEffect::kEffectType, 0, kFreeze);
             t.write(elem::kEffect, kEnd, 0, 65500);
             t.write(elem::kEffect, kStart, 0, 1000);
         },
         {elem::kEffect, kStart, 0},
         74233},
        {"a crossover pushing its neighbour",
         [](OnlineUndoTest& t) {
             // The preparation leaves low-mid at 43, below mid-high at 50. The edit to 60 goes
             // beyond that neighbour, so Undo and Redo have more than the edited cell to deal
             // with.
             t.write(elem::kEffect, param::kEffect::kEffectType, 0, kMultiBandDyna);
             t.write(elem::kEffect, kMidHigh, 0, 50);
             t.write(elem::kEffect, kLowMid, 0, 43);
         },
         {elem::kEffect, kLowMid, 0},
         60},
    };
    goOnline();
    for (const auto& c : cases) {
        // The cases share one connection and one memory, so the undo steps of the case before are
        // dropped before this one is prepared.
        api->MAPI_flushUndoBuffers();
        c.prepare(*this);
        settle();
        // Undo ends where the edit started; Redo as the edit itself left the two sides (the
        // simulated console stores effect words without the effect engine's rules).
        const std::set<CellKey> beforeEdit = differences();
        // Only a difference outside the given set fails; cells in the set may still differ or may
        // have come together.
        auto expectAlike = [&](const std::set<CellKey>& apart, const std::string& what) {
            for (const CellKey& cell : differences())
                EXPECT_TRUE(apart.count(cell))
                    << what << ": the two memories differ at (" << std::get<0>(cell) << ","
                    << std::get<1>(cell) << "," << std::get<2>(cell) << ")";
        };
        const auto [element, param, channel] = c.edited;
        console->clearReceived();
        // The bracket with ePush makes one undo step of what the write changes, so that a single
        // MAPI_performUndoRedo call takes it back.
        api->undoStores().beginEdit();
        write(element, param, channel, c.value);
        api->undoStores().endEdit(TUndoStores::EndEdit::ePush);
        settle();
        const std::set<CellKey> afterEdit = differences();
        // Copied now, since the loop clears the received messages before each step.
        const std::vector<SentChange> byTheEdit = sentChanges();
        // Undo has to run first, or Redo would have nothing to bring back. With Redo last, its
        // messages are still in the console for the comparison after the loop.
        for (const bool undo : {true, false}) {
            const std::string what = std::string(c.what) + (undo ? ", Undo" : ", Redo");
            console->clearReceived();
            ASSERT_EQ(api->MAPI_performUndoRedo(undo), 0) << what;
            settle();
            expectSentOnceWithFinalValues(what);
            expectAlike(undo ? beforeEdit : afterEdit, what);
        }
        // Redo sends what the edit sent, in the same order.
        std::vector<CellKey> editCells, redoCells;
        for (const SentChange& change : byTheEdit)
            editCells.push_back(change.cell);
        for (const SentChange& change : sentChanges())
            redoCells.push_back(change.cell);
        // Only addresses and their order are compared, as the loop has already checked the values
        // Redo sent. Redo was also checked for repeats there, so equality means that the edit sent
        // no address twice either.
        EXPECT_EQ(redoCells, editCells) << c.what;
    }
}

} // namespace
