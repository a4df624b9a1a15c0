/*
 * Tests the memory root bottom up: carving areas out of the three buffers, the buffers' own life,
 * Initialize, PowerOnReset and state kept per client. Synthetic tables describe the elements, and
 * each test builds its memory from them, through ScratchMemory or by calling Initialize itself.
 * For the reset tests a factory puts in libraries and collections that write their calls to one
 * shared log, so the order of steps can be compared as text. That log and the recorded callbacks
 * outlive a single test and are cleared before the part under test.
 */
#include "CCollectionBase.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMemAPIFactory.h"
#include "MemResult.h"
#include "RecordingCallback.h"
#include "SyntheticTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace {

constexpr uint32_t kBackup = 300;

// Each tagged area keeps a used size that AllocateMemory first rounds up to the unit and then
// tests for room. A request that does not fit still succeeds, from the heap, and its bytes are
// added to the overflow counter.
TEST(MemoryAreaTest, CarvingAlignsFirstAndFallsBackToTheHeap) {
    SyntheticTables t(4);
    ScratchMemory s(t);
    CMixerMemory& m = s.memory();
    // Taken as a baseline, because the counter need not be zero once the memory is built; the
    // later checks look only at the growth.
    const uint32_t overflow = m.GetMemorySize(kTagOverflowCounter);
    ASSERT_NE(m.AllocateMemory(5, kUnitByte, kTagSpareB0), nullptr);
    EXPECT_EQ(m.GetMemorySize(kTagSpareB0), 5u);
    // 4-byte units: the used size moves to 8 before the fit test, and stays 8 when it fails.
    void* heap = m.AllocateMemory(7, kUnit32, kTagSpareB0);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(m.GetMemorySize(kTagSpareB0), 8u);
    // 7 units of 4 bytes went to the heap, so the counter grows by 28 while the area's own used
    // size counts none of them.
    EXPECT_EQ(m.GetMemorySize(kTagOverflowCounter), overflow + 28);
    // A request that would fill the area exactly does not fit.
    uint8_t* start = m.GetMemoryAddress(kTagInPatch);
    // The heap serves this one, which adds 32 to the 28 from before and makes 60.
    EXPECT_NE(m.AllocateMemory(32, kUnitByte, kTagInPatch), start);
    EXPECT_EQ(m.GetMemorySize(kTagOverflowCounter), overflow + 60);
    // The refused request took nothing from the area, so a request one byte smaller still starts
    // at its first byte.
    EXPECT_EQ(m.AllocateMemory(31, kUnitByte, kTagInPatch), start);
    EXPECT_EQ(m.GetMemorySize(kTagInPatch), 31u);
}

TEST(MemoryAreaTest, NoTagOrUnitGivesNothing) {
    SyntheticTables t(4);
    ScratchMemory s(t);
    CMixerMemory& m = s.memory();
    // A known tag with the unknown unit 4 is refused; the next line turns it round, a valid unit
    // with the unknown tag 0x11. Neither falls back to the heap.
    EXPECT_EQ(m.AllocateMemory(1, 4, kTagScene), nullptr);
    EXPECT_EQ(m.AllocateMemory(1, kUnitByte, 0x11), nullptr);
    EXPECT_EQ(m.GetMemoryAddress(0x11), nullptr);
    EXPECT_EQ(m.GetMemorySize(0x11), 0u);
    // Areas sit at fixed offsets inside the global buffers. These two checks pin the layout, so
    // moving an area or changing the size of one before it shows up here.
    EXPECT_EQ(m.GetMemoryAddress(kTagScene), m.GetMemoryGlobal().buffer1 + 4);
    EXPECT_EQ(m.GetMemoryAddress(kTagPlanes), m.GetMemoryGlobal().buffer3 + 194252);
    // An address inside an area is accepted by DeallocateMemory and reported as success, so
    // callers need not know whether a block came from an area or from the heap.
    EXPECT_EQ(m.DeallocateMemory(m.GetMemoryAddress(kTagScene)), kMemOk);
}

// Buffers come zeroed and 16-byte aligned, also when they reuse the blocks of dropped ones; a
// dropped buffer is out of bounds for the address sanitizer until it is handed out again.
TEST(MemoryBuffersTest, ComeZeroedAndAlignedWhenFreshOrReused) {
    // In the same order as the pointers buffersOf returns, since one index is used for both.
    const uint32_t sizes[3] = {kMemoryBuffer1Size, kMemoryBuffer2Size, kMemoryBuffer3Size};
    auto buffersOf = [](const MemoryGlobal& g) {
        return std::array<uint8_t*, 3>{g.buffer1, g.buffer2, g.buffer3};
    };
    std::vector<uint8_t*> dropped;
    // Later rounds may be given the blocks of earlier ones. Each round leaves its blocks full of
    // 0xA5, so a reused block that was not zeroed again fails the zero check.
    for (int round = 0; round < 4; ++round) {
        // Two memories at once, as the editor and the simulated console hold them.
        auto first = std::make_unique<MemoryBuffers>();
        auto second = std::make_unique<MemoryBuffers>();
        for (MemoryBuffers* buffers : {first.get(), second.get()}) {
            const auto blocks = buffersOf(buffers->Global());
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", buffer " << i);
                ASSERT_NE(blocks[i], nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
                uint8_t* end = blocks[i] + sizes[i];
                // find_if returns end only when no byte differs from zero, so a single comparison
                // covers the whole buffer.
                EXPECT_EQ(std::find_if(blocks[i], end, [](uint8_t b) { return b != 0; }), end);
                std::memset(blocks[i], 0xA5, sizes[i]);
            }
        }
        // The addresses have to be collected while both owners are alive, as Global() is read from
        // them. After the resets they are only tested as addresses and not read through.
        dropped.clear();
        for (const MemoryBuffers* buffers : {first.get(), second.get()})
            for (uint8_t* p : buffersOf(buffers->Global()))
                dropped.push_back(p);
        first.reset();
        second.reset();
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        // Runs only in builds with the address sanitizer; in other builds the round checks just
        // alignment and zeroing.
        for (uint8_t* p : dropped)
            EXPECT_TRUE(__asan_address_is_poisoned(p));
#endif
#endif
    }
}

// After Initialize the dirty bits 0x001, 0x002 and 0x008 are set, while 0x004 and 0x010 are clear
// even though the scene element is declared with all five planes (0x01f).
TEST(MemoryRootTest, InitializeMarksPlanesZeroOneAndThree) {
    SyntheticTables t;
    t.Set(kScene, 2, {MakeParam(kKindByte, 0, 9, 0)}, 0x01f);
    t.Set(kSetup, 2, {MakeParam(kKindByte, 0, 9, 0)}, 0x002);
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory m;
    // A client count of 0 is raised to one client, as the next check shows.
    ASSERT_EQ(m.Initialize(t.Build(), global, 0, nullptr, nullptr), kMemOk);
    EXPECT_EQ(m.GetNumClients(), 1);
    CElement& e = *m.GetElement(kScene);
    EXPECT_TRUE(e.GetIndParamDirty(1, 0, 0x001, false));
    EXPECT_TRUE(e.GetIndParamDirty(1, 0, 0x002, false));
    EXPECT_TRUE(e.GetIndParamDirty(1, 0, 0x008, false));
    EXPECT_FALSE(e.GetIndParamDirty(1, 0, 0x004, false));
    EXPECT_FALSE(e.GetIndParamDirty(1, 0, 0x010, false));
    // This element has only plane 0x002, so it shows that marking also works where the other
    // planes do not exist.
    EXPECT_TRUE(m.GetElement(kSetup)->GetElementDirty(0x002));
    EXPECT_TRUE(m.GetCallbackEnable());
    EXPECT_FALSE(m.GetInitializing());
    EXPECT_TRUE(e.GetGroupPairEnable());
    EXPECT_FALSE(e.GetEditFlagMask());
    EXPECT_EQ(e.GetSharedPlaneMask(), kPlaneMaskNotPeer);
    EXPECT_TRUE(e.IsEditBuffer());
    EXPECT_EQ(m.Initialize(t.Build(), global, 1, nullptr, nullptr), kMemNotAvailable); // built once
}

// The element table pointer alone decides: when it is null the whole built-in set is used, so
// synthetic and built-in tables are not mixed.
TEST(MemoryRootTest, NullFirstTablePointerTakesTheBuiltInSet) {
    SyntheticTables t(4);
    TableGlobal tables = t.Build();
    tables.elementDesc = nullptr; // the rest stays set and is ignored
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory m;
    ASSERT_EQ(m.Initialize(tables, global, 1, nullptr, nullptr), kMemOk);
    EXPECT_EQ(m.GetNumElements(), elem::kCount);
    // Comparing pointers shows that the built-in arrays themselves are in use and not the
    // synthetic ones.
    EXPECT_EQ(m.GetTables().paramDesc, gParamDesc);
    EXPECT_EQ(m.GetTables().minMaxProcTable, gMinMaxProcTable);
}

TEST(MemoryRootTest, NeverComesUpInPreviewMode) {
    SyntheticTables t;
    // Sized so that the preview parameter is the last one. Only that one gets a table default of
    // 1, so reading 0 at the end proves that the start-up overrides the default.
    std::vector<ParamDesc> keys(param::kBackupKeySelect::kKeySelectPreview + 1, MakeParam(kKindBit, 0, 1, 0));
    keys.back() = MakeParam(kKindBit, 0, 1, 1);
    t.Set(elem::kBackupKeySelect, 1, keys);
    ScratchMemory s(t);
    EXPECT_EQ(s[elem::kBackupKeySelect].GetIndParam(0, param::kBackupKeySelect::kKeySelectPreview), 0);
}

// Libraries and stored blocks that log what the memory root asks of them.
std::vector<std::string>& Log() {
    // One log for all libraries and collections, which keeps the order of calls between different
    // objects. It lives as long as the test binary.
    static std::vector<std::string> log;
    return log;
}

// Gives the two flags at the moment of a call: "-cb+init" means callbacks are off and initializing
// is on. Checking them only after the reset would miss that.
std::string State(CMixerMemory* m) {
    return std::string(m->GetCallbackEnable() ? "+cb" : "-cb") + (m->GetInitializing() ? "+init" : "-init");
}

// Initialize logs and then passes the call on, so the library is really set up. The other
// overrides log and return without calling the base class, so their normal work does not happen in
// these tests.
class LoggingLibrary : public CLibraryBase {
public:
    using CLibraryBase::CLibraryBase;
    int16_t Initialize(CMixerMemory* memory, const LibraryDesc* head, uint16_t index) override {
        Log().push_back("Initialize L" + std::to_string(index));
        return CLibraryBase::Initialize(memory, head, index);
    }
    int16_t InitSortTable() override { return Note("InitSortTable"); }
    int16_t ClearAll() override { return Note("ClearAll"); }
    void InitValidCache() override { Note("InitValidCache"); }
    void CalcValidCache() override { Note("CalcValidCache"); }
    // Loads no entry, which is why the scene values stay at 0 after a reset here. The unnamed bool
    // is left out of the log line.
    int16_t Recall(uint16_t variant, uint16_t channel, uint16_t entry, uint32_t mask, bool,
                   int source) override {
        Log().push_back("Recall L" + std::to_string(mIndex) + " " + std::to_string(variant) + "," +
                        std::to_string(channel) + "," + std::to_string(entry) + "," + std::to_string(mask) +
                        "," + std::to_string(source) + " " + State(mMemory));
        return 0;
    }

private:
    int16_t Note(const char* what) {
        Log().push_back(std::string(what) + " L" + std::to_string(mIndex));
        return 0;
    }
};

// Logs the part, the mask and the state flags but delivers no data, so element values after a
// reset do not come from a collection.
class LoggingCollection : public CCollectionBase {
public:
    using CCollectionBase::CCollectionBase;
    int16_t DeliverFactoryData(uint16_t part, uint32_t mask) override {
        Log().push_back("DeliverFactoryData C" + std::to_string(mIndex) + " " + std::to_string(part) + "," +
                        std::to_string(mask) + " " + State(mMemory));
        return 0;
    }
};

// Passed to Initialize, which asks it for every library and collection, so the logging kinds take
// their place without any change to the memory root.
class LoggingFactory : public CMemAPIFactory {
public:
    std::unique_ptr<CLibraryBase> CreateLibrary(CMixerMemory* memory) override {
        return std::make_unique<LoggingLibrary>(memory);
    }
    std::unique_ptr<CCollectionBase> CreateCollection(CMixerMemory* memory) override {
        return std::make_unique<LoggingCollection>(memory);
    }
};

// The member order matters. The descriptor tables point at rows and libraries, global takes its
// addresses from buffers, and memory comes last so that it is destroyed first, while all it points
// to still exists.
class PowerOnResetTest : public ::testing::Test {
protected:
    static SyntheticTables MakeTables() {
        SyntheticTables t;
        t.Set(kScene, 2, {MakeParam(kKindWord, 0, 1000, 400)});
        t.Set(kSetup, 3, {MakeParam(kKindWord, 0, 1000, 300), MakeParam(kKindBit, 0, 1, 1, 0)});
        t.Set(kBackup, 2, {MakeParam(kKindByte | kKindSigned, -10, 10, -5, 0)});
        // Thirteen word parameters with default 0, of which the undo status is replaced by a byte
        // from 0 to 7. With 11 channels the highest valid one is 10, which a later test uses.
        std::vector<ParamDesc> lib(13, MakeParam(kKindWord, 0, 300, 0));
        lib[param::kBackupLibrary::kLibUndoStatus] = MakeParam(kKindByte, 0, 7, 0);
        t.Set(elem::kBackupLibrary, 11, lib);
        return t;
    }
    void SetUp() override { Log().clear(); }

    SyntheticTables tables = MakeTables();
    CollectionDesc rows[2] = {};
    LibraryDesc libraries[3] = {{1, 0, 1, 0, rows}, {1, 0, 1, 0, rows}, {1, 0, 1, 0, rows}};
    LibraryDescTable libraryTable{3, libraries};
    CollectionDescTable collectionTable{2, rows};
    LoggingFactory factory;
    MemoryBuffers buffers;
    MemoryGlobal global = buffers.Global();
    CMixerMemory memory;

    // Called by each test and not by SetUp, after the log has been emptied, so a test can also
    // check what Initialize itself logged. The callback is registered after Initialize and
    // therefore records nothing from the construction.
    void Build() {
        TableGlobal t = tables.Build();
        t.libraryDesc = &libraryTable;
        t.collectionDesc = &collectionTable;
        ASSERT_EQ(memory.Initialize(t, global, 1, nullptr, &factory), kMemOk);
        memory.SetCallbackProcForAllEvents(kPlaneMaskNotPeer, RecordingCallback);
    }
};

// All libraries are initialized before the first validity cache is computed, so that step can rely
// on every library being there.
TEST_F(PowerOnResetTest, InitializeBuildsLibrariesThenComputesTheirValidity) {
    Build();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Initialize L0", "Initialize L1", "Initialize L2",
                                        "CalcValidCache L0", "CalcValidCache L1", "CalcValidCache L2"}));
    // The mask has every bit set except those of 0x134, which are bits 2, 4, 5 and 8.
    EXPECT_EQ(memory.GetCollections()[1]->GetDeliverDirtyFlagMask(), ~0x134u);
}

// Sort tables are set up from the last library to the first. Then each library, in rising order,
// is cleared and gets its validity cache. Only after that does library 0 recall entry 0 and each
// collection deliver its factory data.
TEST_F(PowerOnResetTest, FullResetRunsItsStepsInOrder) {
    Build();
    // Drops the lines and callbacks from Build, so that only the reset is compared.
    Log().clear();
    RecordedCallbacks().clear();
    memory.PowerOnReset(true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"InitSortTable L2", "InitSortTable L1", "InitSortTable L0",
                                               "ClearAll L0", "InitValidCache L0", "ClearAll L1",
                                               "InitValidCache L1", "ClearAll L2", "InitValidCache L2",
                                               "Recall L0 0,0,0,3,0 -cb+init",
                                               "DeliverFactoryData C0 32768,0 -cb+init",
                                               "DeliverFactoryData C1 32768,0 -cb+init"}));
    // Recall and delivery ran with callbacks off, so the registered callback saw nothing; the
    // checks below confirm that the reset switched both flags back.
    EXPECT_TRUE(RecordedCallbacks().empty());
    EXPECT_TRUE(memory.GetCallbackEnable());
    EXPECT_FALSE(memory.GetInitializing());
    EXPECT_TRUE(memory.GetElement(0)->GetGroupPairEnable());
}

// Passing false must leave out ClearAll, which would drop stored entries. The other steps are free
// to run.
TEST_F(PowerOnResetTest, PartialResetKeepsLibraryEntries) {
    Build();
    Log().clear();
    memory.PowerOnReset(false);
    for (const auto& line : Log())
        EXPECT_EQ(line.find("ClearAll"), std::string::npos) << line;
}

TEST_F(PowerOnResetTest, SetupAndBackupTakeTheirTableDefaultsAndSceneDataIsCleared) {
    Build();
    CElement& setup = *memory.GetElement(kSetup);
    CElement& backup = *memory.GetElement(kBackup);
    CElement& scene = *memory.GetElement(kScene);
    CElement& lib = *memory.GetElement(elem::kBackupLibrary);
    // Each value is moved away from its default first, otherwise a reset that did nothing would
    // pass.
    setup.SetIndParamCore(2, 0, 5, 0);
    backup.SetIndParamCore(1, 0, 99, 0); // out of range: a bare store puts the default back
    scene.SetIndDeliverMask(1, 0, true);
    lib.SetIndParamCore(10, param::kBackupLibrary::kLibUndoStatus, 5, 0);
    lib.SetIndParamCore(3, param::kBackupLibrary::kLibUndoStatus, 5, 0);
    // Before the reset the scene still holds its table default from Initialize, so the 0 read
    // later is the work of the reset.
    EXPECT_EQ(scene.GetIndParam(0, 0), 400);
    memory.PowerOnReset(true);
    EXPECT_EQ(setup.GetIndParam(2, 0), 300);
    EXPECT_EQ(setup.GetIndParam(2, 1), 1);
    EXPECT_EQ(backup.GetIndParam(1, 0, true), -5);
    EXPECT_EQ(scene.GetIndParam(0, 0, true), 0); // scene values come from the factory scene recall
    EXPECT_FALSE(scene.GetIndDeliverMask(1, 0));
    // Channels 10 and 3 are both checked, so a reset that treats only one of them differently is
    // noticed.
    EXPECT_EQ(lib.GetIndParam(10, param::kBackupLibrary::kLibUndoStatus), 0);
    EXPECT_EQ(lib.GetIndParam(3, param::kBackupLibrary::kLibUndoStatus),
              0); // every backup value took its default
}

// The client that CurrentClient reports; the test switches clients by changing it between calls.
uint8_t gClient = 0;
uint8_t CurrentClient() {
    return gClient;
}

TEST(MemoryClientTest, ClientStateIsPerClientAndTwoMemoriesNeverInterfere) {
    SyntheticTables t;
    t.Set(kScene, 2, {MakeParam(kKindWord, 0, 1000, 0)});
    // Memory a has two clients and asks CurrentClient which one is calling; b is built without
    // that function. Both use the same tables, so whatever differs must be held per memory.
    ScratchMemory a(t, 2, CurrentClient);
    ScratchMemory b(t);
    const int16_t fader[1024] = {};
    a[kScene].SetFadDBTable(fader);
    EXPECT_EQ(b[kScene].GetFadDBTable(), nullptr);
    ASSERT_EQ(a[kScene].SetIndParamAndDirty(1, 0, 77, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(b[kScene].GetIndParam(1, 0), 0);
    // Each callback names the memory that raised it, so the write to a must not show up as coming
    // from b.
    for (const auto& r : RecordedCallbacks())
        EXPECT_EQ(r.memory, &a.memory());

    gClient = 1;
    // The recalling flag is set for client 1 only, then read as client 0 and again as client 1 to
    // show that each has its own.
    EXPECT_FALSE(a[kScene].GetRecalling());
    a[kScene].SetRecalling(true);
    gClient = 0;
    EXPECT_FALSE(a[kScene].GetRecalling());
    gClient = 1;
    EXPECT_TRUE(a[kScene].GetRecalling());
    gClient = 5; // a current client beyond the clients counts as client 0
    // Client 1 is still recalling here, so false can only be the state of client 0.
    EXPECT_FALSE(a[kScene].GetRecalling());
    gClient = 0;
    EXPECT_TRUE(a[kScene].SetDirty(false) == false);
}

} // namespace
