/*
 * Checks how one element stores parameters: limits, dirty planes, callbacks and the procedures a
 * parameter or element can name. The fixture builds synthetic tables, then a scratch memory over
 * them, and the tests write to an element and compare the return code, the value read back, the
 * dirty planes and the recorded callbacks. Tests that need other procedures or limits alter a copy
 * of the tables and build a second memory from it. The callback record is reached through free
 * functions, not through a memory, so a test that counts entries has to clear it after preparatory
 * writes.
 */
#include "CElement.h"
#include "MemResult.h"
#include "RecordingCallback.h"
#include "SyntheticTables.h"
#include "TUserLevelsBroker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kChannels = 4;

// The values are positions in the vector that TestParams fills, so a new entry goes before pCount
// and needs its own MakeParam line there. pCount, 9 here, is also the first invalid parameter
// number and the row length in the dirty plane formula.
enum : uint32_t { pBit, pS8, pU16, pS16, pU32, pNarrow, pS32, pLinked, pRefused, pLocked, pCount };

constexpr uint8_t kExceptionDrop = 5;
constexpr uint8_t kExceptionLock = 6;
constexpr uint8_t kRelatedRedirect = 7;
constexpr uint8_t kRelatedDrop = 8;

// This code stays inside the write: SetIndParamAndDirty returns kMemOk to its caller although the
// value was not stored.
int16_t DropWrite(CElement**, ElemParamRec*, uint32_t) {
    return kMemRefusedByException;
}
int16_t LockWrite(CElement**, ElemParamRec*, uint32_t) {
    return kMemParamLocked;
}
// Sends every write of the element to the setup element, channel 0, parameter 0.
bool Redirect(CElement**, ElemParamRec* rec, uint32_t) {
    rec->element = kSetup;
    rec->channel = 0;
    rec->param = 0;
    return true;
}
bool Drop(CElement**, ElemParamRec*, uint32_t) {
    return false;
}

// One parameter for each storage case, with limits narrower than the storage where clamping has to
// show. The arguments of MakeParam are kind, minimum, maximum and default.
std::vector<ParamDesc> TestParams() {
    std::vector<ParamDesc> p(pCount);
    p[pBit] = MakeParam(kKindBit, 0, 1, 0);
    p[pS8] = MakeParam(kKindByte | kKindSigned, -128, 127, 0);
    p[pU16] = MakeParam(kKindWord, 0, 1023, 823);
    p[pS16] = MakeParam(kKindWord | kKindSigned, -32768, 32767, 0);
    // As an int32_t this maximum is -1. It works as an upper limit because the unsigned long kind
    // compares unsigned; a signed comparison would put it below the minimum of 0.
    p[pU32] = MakeParam(kKindLong, 0, static_cast<int32_t>(0xffffffffu), 0);
    p[pNarrow] = MakeParam(kKindByte, 10, 20, 15);
    p[pS32] = MakeParam(kKindLong | kKindSigned, -100, 100, 0);
    p[pLinked] = MakeParam(kKindByte, 0, 100, 0);
    p[pRefused] = MakeParam(kKindByte, 0, 100, 0);
    p[pRefused].exceptionProc = kExceptionDrop;
    p[pLocked] = MakeParam(kKindByte, 0, 100, 0);
    p[pLocked].exceptionProc = kExceptionLock;
    return p;
}

class ElementTest : public ::testing::Test {
protected:
    static SyntheticTables MakeTables() {
        SyntheticTables t;
        t.Set(kScene, kChannels, TestParams());
        t.Set(kSetup, 2, {MakeParam(kKindByte, 0, 100, 0), MakeParam(kKindByte, 0, 100, 0)});
        // The edit flag replaces one of thirteen word entries, so kLibEditFlag has to be below 13
        // or the assignment runs past the vector.
        std::vector<ParamDesc> lib(13, MakeParam(kKindWord, 0, 300, 0));
        lib[param::kBackupLibrary::kLibEditFlag] = MakeParam(kKindBit, 0, 1, 0);
        t.Set(elem::kBackupLibrary, 11, lib);
        t.Set(elem::kSceneComment, 1,
              std::vector<ParamDesc>(8, MakeParam(kKindLong, 0, 0x7e7e7e7e, 0x20202020)));
        t.Set(elem::kUK_UserLevel, 1, {MakeParam(kKindByte, 0, 3, 0)});
        t.exceptions[kExceptionDrop] = DropWrite;
        t.exceptions[kExceptionLock] = LockWrite;
        t.related[kRelatedRedirect] = Redirect;
        t.related[kRelatedDrop] = Drop;
        return t;
    }
    // The declaration order is the construction order: the tables, the memory built from them,
    // then a reference into that memory. Swapping them would use a member before it is
    // constructed.
    SyntheticTables tables = MakeTables();
    ScratchMemory m{tables};
    CElement& e = m[kScene];
};

// The cases write the same channel in sequence, so each sees what the earlier ones stored. Writing
// 300 to pS8 leaves 127, which is why the following 127 counts as unchanged.
TEST_F(ElementTest, WritesAndReadsByKind) {
    struct Case {
        uint32_t param;
        int32_t write;
        int16_t result;
        int32_t read;
    };
    const Case cases[] = {
        {pBit, 5, kMemOk, 1},                                         // a bit stores 1 for any non-zero value
        {pBit, 1, kMemSameParam, 1},                                  // unchanged
        {pS8, -1, kMemOk, -1},                                        // signed kinds read sign-extended
        {pS8, 300, kMemOk, 127},                                      // above the maximum stores the maximum
        {pS8, 127, kMemSameParam, 127},                               // and the maximum again is unchanged
        {pU16, 2000, kMemOk, 1023},                                   //
        {pS16, -30000, kMemOk, -30000},                               //
        {pU32, static_cast<int32_t>(0x80000000u), kMemOk, INT32_MIN}, // kind 4 compares unsigned
        {pNarrow, 5, kMemOk, 10},                                     // below the minimum stores the minimum
        {pS32, -101, kMemOk, -100},                                   //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.SetIndParamAndDirty(1, c.param, c.write, kPlaneMaskAll, 0), c.result) << c.param;
        EXPECT_EQ(e.GetIndParam(1, c.param), c.read) << c.param;
    }
}

// Channels of a word parameter lie two bytes apart, so channel 1 of pU16 is at bytes 2 and 3, and
// 0x0312 gives 0x03, then 0x12. Bit parameters pack one channel per bit, so channel 2 is 1 shifted
// by 2, or 0x04.
TEST_F(ElementTest, StoredBytesAreBigEndianAndBitsLeastSignificantFirst) {
    e.SetIndParamCore(1, pU16, 0x0312, 0);
    e.SetIndParamCore(2, pBit, 1, 0);
    e.SetIndParamCore(0, pU32, 0x11223344, 0);
    const uint8_t* u16 = e.GetCurrentParamPtr(pU16);
    EXPECT_EQ(u16[2], 0x03);
    EXPECT_EQ(u16[3], 0x12);
    EXPECT_EQ(e.GetCurrentParamPtr(pBit)[0], 0x04);
    EXPECT_EQ(e.GetCurrentParamPtr(pU32)[0], 0x11);
    e.SetIndParamCore(0, pS8, 0xff, 0);
    EXPECT_EQ(e.GetIndParam(0, pS8), -1);
}

// SetIndParamCore does not clamp, so it accepts 50 although pNarrow ends at 20. The ordinary reads
// then answer with the default 15 and leave the byte alone; true as the last argument returns the
// stored 50.
TEST_F(ElementTest, StoredValueOutsideTheLimitsReadsAsTheDefault) {
    ASSERT_EQ(e.SetIndParamCore(0, pNarrow, 50, 0), kMemOk);
    EXPECT_EQ(e.GetIndParam(0, pNarrow), 15);
    EXPECT_EQ(e.GetIndCurrentParam(0, pNarrow), 15);
    EXPECT_EQ(e.GetIndParam(0, pNarrow, true), 50);
    EXPECT_EQ(e.GetIndCurrentParam(0, pNarrow, true), 50);
}

// Setters report a range error. Getters have no such code and answer with a value instead: the
// default 823 when only the channel is wrong, 0 when the parameter is.
TEST_F(ElementTest, OutOfRangeAddressesChangeNothing) {
    EXPECT_EQ(e.SetIndParam(kChannels, pU16, 1, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_EQ(e.SetIndParam(0, pCount, 1, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_EQ(e.SetIndParamAndDirty(0, pCount, 1, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_EQ(e.SetIndParamCore(kChannels, pU16, 1, 0), kMemOutOfRange);
    EXPECT_EQ(e.GetIndParam(kChannels, pU16), 823); // table default for a channel out of range
    EXPECT_EQ(e.GetIndParam(0, pCount), 0);
    EXPECT_EQ(e.GetIndParamDefault(pCount), 0);
    EXPECT_EQ(e.SetIndParamDirty(0, 0, 0), kMemOutOfRange); // a zero dirty mask is refused
    EXPECT_EQ(e.SetAllParamDirty(0), kMemOutOfRange);
    EXPECT_EQ(e.ResetAllParamDirty(0), kMemOutOfRange);
    EXPECT_EQ(e.SetIndParamDirty(kChannels, 0, 1), kMemOutOfRange);
    EXPECT_FALSE(e.GetElementDirty(kPlaneMaskAll));
    EXPECT_TRUE(RecordedCallbacks().empty());
    // Even with the check pass set an address outside the element is refused.
    e.SetCheckPass(true);
    EXPECT_EQ(e.SetIndParam(kChannels, pU16, 1, 0, 0), kMemOutOfRange);
    e.SetCheckPass(false);
}

// A dropped write looks successful from outside and raises nothing, so only the value read back
// tells it from a real one. A locked write returns its own code and raises one callback.
TEST_F(ElementTest, ExceptionProceduresDropOrLockTheWrite) {
    EXPECT_EQ(e.SetIndParamAndDirty(0, pRefused, 9, kPlaneMaskAll, 1), kMemOk);
    EXPECT_EQ(e.GetIndParam(0, pRefused), 0);
    EXPECT_TRUE(RecordedCallbacks().empty());
    EXPECT_EQ(e.SetIndParamAndDirty(0, pLocked, 9, kPlaneMaskAll, 2), kMemParamLocked);
    EXPECT_EQ(e.GetIndParam(0, pLocked), 0);
    ASSERT_EQ(RecordedCallbacks().size(), 1u);
    EXPECT_EQ(RecordedCallbacks()[0].kind, kCallbackLocked);
    EXPECT_EQ(RecordedCallbacks()[0].words[0], 2u); // the write's source
    // Without group/pair handling no exception procedure runs.
    e.SetGroupPairEnable(false, true);
    EXPECT_EQ(e.SetIndParamAndDirty(0, pLocked, 9, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(e.GetIndParam(0, pLocked), 9);
}

// Redirect rewrites the record, so 42 and its dirty mark land in the setup element and the scene
// parameter stays 0. A dropped write reports kMemSameParam, as if the value had not changed.
TEST_F(ElementTest, RelatedProcedureMayRedirectOrDropTheWrite) {
    // The related procedure belongs to the whole element, while an exception procedure belongs to
    // one parameter. The number has to be set before the tables are copied for the new memory.
    tables.Element(kScene).related = kRelatedRedirect;
    SyntheticTables redirecting = tables;
    ScratchMemory r(redirecting);
    EXPECT_EQ(r[kScene].SetIndParamAndDirty(1, pLinked, 42, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(r[kScene].GetIndParam(1, pLinked), 0);
    EXPECT_EQ(r[kSetup].GetIndParam(0, 0), 42);
    EXPECT_TRUE(r[kSetup].GetIndParamDirty(0, 0, kPlaneMaskDisplay, false));
    // With group/pair handling off the write stays where it was aimed.
    r[kScene].SetGroupPairEnable(false, true);
    EXPECT_EQ(r[kScene].SetIndParamAndDirty(1, pLinked, 43, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(r[kScene].GetIndParam(1, pLinked), 43);

    tables.Element(kScene).related = kRelatedDrop;
    SyntheticTables dropping = tables;
    ScratchMemory d(dropping);
    EXPECT_EQ(d[kScene].SetIndParamAndDirty(1, pLinked, 42, kPlaneMaskAll, 0), kMemSameParam);
    EXPECT_EQ(d[kScene].GetIndParam(1, pLinked), 0);
}

// The stored callback comes first and the dirty callback last. In both, words 1 to 3 are element,
// parameter and channel; word 0 is the value 500 in the first and the plane mask in the second.
TEST_F(ElementTest, AWriteRaisesStoredThenDirtyWithTheirWords) {
    ASSERT_EQ(e.SetIndParamAndDirty(2, pU16, 500, kPlaneMaskAll, 0), kMemOk);
    // The scene library's edit flag raises its own pair of callbacks in between.
    auto ofScene = [](uint32_t kind) {
        std::vector<RecordedCallback> out;
        for (const auto& r : RecordedOfKind(kind))
            if (r.words[1] == kScene)
                out.push_back(r);
        return out;
    };
    const auto stored = ofScene(kCallbackParamStored);
    const auto dirty = ofScene(kCallbackParamDirty);
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(RecordedCallbacks().front().kind, kCallbackParamStored);
    EXPECT_EQ(RecordedCallbacks().back().kind, kCallbackParamDirty);
    EXPECT_EQ(RecordedCallbacks().back().words[1], kScene);
    EXPECT_EQ(stored[0].flags, kPlaneMaskAll);
    EXPECT_EQ((std::vector<uint32_t>(stored[0].words, stored[0].words + 4)),
              (std::vector<uint32_t>{500, kScene, pU16, 2}));
    EXPECT_EQ((std::vector<uint32_t>(dirty[0].words, dirty[0].words + 4)),
              (std::vector<uint32_t>{kPlaneMaskAll, kScene, pU16, 2}));
    // A write marked for the peer plane alone does not reach a callback registered with 0x7ef.
    RecordedCallbacks().clear();
    // Each further write uses a new value, 501 and then 502. Repeating 500 would return
    // kMemSameParam and prove nothing about the callbacks.
    ASSERT_EQ(e.SetIndParamAndDirty(2, pU16, 501, kPlaneMaskPeer, 0), kMemOk);
    EXPECT_TRUE(RecordedCallbacks().empty());
    // Recalling silences the value callbacks.
    e.SetRecalling(true);
    ASSERT_EQ(e.SetIndParamAndDirty(2, pU16, 502, kPlaneMaskAll, 0), kMemOk);
    e.SetRecalling(false);
    EXPECT_TRUE(RecordedCallbacks().empty());
}

// Mask 0x006 names planes 1 and 2. Channel 3 of pS16 is bit 3 * 9 + 3 = 30, which is bit 6 of byte
// 3. The element has a single group, so plane 0 holds one bit per channel and channel 2 gives
// 0x04.
TEST_F(ElementTest, PlanesFollowTheirBitFormulas) {
    // Plane n > 0: bit channel * parameters + parameter; plane 0: channel * groups + group.
    ASSERT_EQ(e.SetIndParamDirty(3, pS16, 0x006), kMemOk);
    const uint32_t bit = 3 * pCount + pS16;
    EXPECT_EQ(e.GetPlane(1)[bit / 8], 1u << (bit % 8));
    EXPECT_EQ(e.GetPlane(2)[bit / 8], 1u << (bit % 8));
    EXPECT_EQ(e.GetPlane(3)[bit / 8], 0u);
    ASSERT_EQ(e.SetIndParamDirty(2, pS16, 0x001), kMemOk);
    EXPECT_EQ(e.GetPlane(0)[0], 1u << 2);
    EXPECT_TRUE(e.GetElementDirty(0x002));
    // The last argument true clears the bit once it has been tested, so the same question asked
    // twice gets two different answers.
    EXPECT_TRUE(e.GetIndParamDirty(3, pS16, 0x002, true));
    EXPECT_FALSE(e.GetElementDirty(0x002)); // the plane is empty again
    EXPECT_TRUE(e.GetElementDirty(0x004));
    EXPECT_EQ(e.ResetIndParamDirty(3, pS16, 0x004), kMemOk);
    EXPECT_FALSE(e.GetElementDirty(0x004));
}

// Mask 0x012 names planes 1 and 4, yet the answer follows plane 1 alone: false while only the peer
// plane is marked, true once the display plane is. A caller interested in several planes has to
// ask for each one.
TEST_F(ElementTest, DirtyTestLooksAtOnePlaneOnly) {
    ASSERT_EQ(e.SetIndParamDirty(1, pBit, kPlaneMaskPeer), kMemOk);
    EXPECT_FALSE(e.GetIndParamDirty(1, pBit, 0x012, false)); // tests plane 1, which is clear
    EXPECT_TRUE(e.GetIndParamDirty(1, pBit, kPlaneMaskPeer, false));
    ASSERT_EQ(e.SetIndParamDirty(1, pBit, kPlaneMaskDisplay), kMemOk);
    EXPECT_TRUE(e.GetIndParamDirty(1, pBit, 0x012, false));
}

// Three channels with one group need 3 bits in plane 0, giving 0x07; with two parameters they need
// 6 bits in plane 1, giving 0x3f. The spare high bits of the byte stay 0.
TEST(ElementPlaneTest, AllDirtySetsOnlyTheSignificantBits) {
    SyntheticTables t;
    t.Set(kScene, 3, {MakeParam(kKindByte, 0, 9, 0), MakeParam(kKindByte, 0, 9, 0)}, 0x003);
    ScratchMemory m(t);
    ASSERT_EQ(m[kScene].SetAllParamDirty(0x001), kMemOk);
    EXPECT_EQ(m[kScene].GetPlane(0)[0], 0x07);
    ASSERT_EQ(m[kScene].SetAllParamDirty(0x002), kMemOk);
    EXPECT_EQ(m[kScene].GetPlane(1)[0], 0x3f);
    EXPECT_EQ(m[kScene].SetAllParamDirty(0x010), kMemOk); // names no plane of this element
    EXPECT_EQ(m[kScene].GetPlane(4), nullptr);
}

TEST_F(ElementTest, DeliverMaskBitsAndFill) {
    EXPECT_EQ(e.SetIndDeliverMask(2, pU16, true), kMemOk);
    const uint32_t bit = 2 * pCount + pU16;
    EXPECT_TRUE(e.GetIndDeliverMask(2, pU16));
    EXPECT_FALSE(e.GetIndDeliverMask(1, pU16));
    e.FillDeliverMask(false);
    EXPECT_FALSE(e.GetIndDeliverMask(2, pU16));
    (void)bit;
    EXPECT_EQ(m[kSetup].SetIndDeliverMask(0, 0, true), kMemNotAvailable); // only scene elements have one
}

// With the alternative address set, reads and writes go to the image instead of the current scene.
// The argument false says that the image is not the edit buffer, so the write raises the stored
// callback but no dirty callback, sets no plane bit and leaves the library's edit flag at 0.
TEST_F(ElementTest, WriteIntoAStoredSceneImageMarksNothing) {
    std::vector<uint8_t> image(m.memory().GetMemorySize(kTagScene) + 64, 0);
    e.SetSceneAlternativeAddress(image.data(), false);
    EXPECT_FALSE(e.IsEditBuffer());
    ASSERT_EQ(e.SetIndParamAndDirty(1, pU16, 700, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(e.GetIndParam(1, pU16), 700);
    uint32_t offset = 0;
    uint32_t size = 0;
    ASSERT_EQ(e.GetIndSceneParamAddressOffset(1, pU16, &offset, &size, nullptr), kMemOk);
    // The image has the same big-endian layout: 700 is 0x02bc, so the two bytes are 0x02 and 0xbc.
    EXPECT_EQ((image[offset] << 8) | image[offset + 1], 700);
    EXPECT_FALSE(e.GetElementDirty(kPlaneMaskAll));
    EXPECT_EQ(m[elem::kBackupLibrary].GetIndParam(0, param::kBackupLibrary::kLibEditFlag), 0);
    EXPECT_EQ(RecordedOfKind(kCallbackParamStored).size(), 1u);
    EXPECT_TRUE(RecordedOfKind(kCallbackParamDirty).empty());
    // The element has to point back at its own scene before the local image is destroyed.
    e.SetSceneAlternativeAddress(e.GetSceneBaseAddress(), true);
    EXPECT_EQ(e.GetIndParam(1, pU16), 823); // the current scene kept its value
}

TEST_F(ElementTest, SceneWritesSetTheSceneLibraryEditFlag) {
    CElement& lib = m[elem::kBackupLibrary];
    ASSERT_EQ(m[elem::kSceneComment].SetIndParamAndDirty(0, 0, 0x41414141, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(lib.GetIndParam(0, param::kBackupLibrary::kLibEditFlag), 0);
    ASSERT_EQ(e.SetIndParamAndDirty(0, pU16, 1, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(lib.GetIndParam(0, param::kBackupLibrary::kLibEditFlag), 1);
    EXPECT_TRUE(lib.GetIndParamDirty(0, param::kBackupLibrary::kLibEditFlag, kPlaneMaskDisplay, false));
    // Setup elements belong to no library.
    lib.SetIndParamCore(0, param::kBackupLibrary::kLibEditFlag, 0, 0);
    ASSERT_EQ(m[kSetup].SetIndParamAndDirty(0, 1, 1, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(lib.GetIndParam(0, param::kBackupLibrary::kLibEditFlag), 0);
}

// Refuses a single case, pU16 of the scene element at level 2 with kind 2, so the other writes in
// the test can show that neither the source nor the parameter is blocked in general.
class RefuseElement : public TUserLevelsBroker {
public:
    using TUserLevelsBroker::TUserLevelsBroker;
    bool check_isPermitted(int level, int kind, const TParamChngMappings& change, uint32_t, int) override {
        return !(level == 2 && kind == 2 && change.element == kScene && change.param == pU16);
    }
};

TEST_F(ElementTest, ConsoleUserLevelLocksWritesFromTheConsoleSources) {
    m.memory().SetUserLevelsBroker(std::make_unique<RefuseElement>(&m.memory()));
    // The level has to be 2 before the refused write, since the broker permits everything at other
    // levels. This write raises callbacks of its own, which are cleared so that the single locked
    // one can be counted.
    ASSERT_EQ(
        m[elem::kUK_UserLevel].SetIndParamAndDirty(0, param::kUK_UserLevel::kUserLevel, 2, kPlaneMaskAll, 0),
        kMemOk);
    RecordedCallbacks().clear();
    EXPECT_EQ(e.SetIndParamAndDirty(0, pU16, 5, kPlaneMaskAll, 1), kMemParamLocked);
    EXPECT_EQ(e.GetIndParam(0, pU16), 823);
    ASSERT_EQ(RecordedOfKind(kCallbackLocked).size(), 1u);
    EXPECT_EQ(RecordedOfKind(kCallbackLocked)[0].words[0], 2u);
    EXPECT_EQ(e.SetIndParamAndDirty(0, pU16, 5, kPlaneMaskAll, 0), kMemOk); // the editor's own write
    EXPECT_EQ(e.SetIndParamAndDirty(0, pS16, 5, kPlaneMaskAll, 2), kMemOk); // another parameter
}

// 823 is the default already in place, so the result is kMemSameParam, but the display plane is
// marked all the same. The return code does not tell whether a mark was set.
TEST_F(ElementTest, ForceDirtyMarksAnUnchangedValue) {
    ASSERT_EQ(e.SetIndParamAndForceDirty(0, pU16, 823, kPlaneMaskDisplay), kMemSameParam);
    EXPECT_TRUE(e.GetIndParamDirty(0, pU16, kPlaneMaskDisplay, false));
}

TEST_F(ElementTest, DirtyForAnotherRaisesWithoutMarking) {
    ASSERT_EQ(e.SetIndParamDirtyForAnother(1, pS8, 0x003), kMemOk);
    EXPECT_FALSE(e.GetElementDirty(kPlaneMaskAll));
    const auto raised = RecordedOfKind(kCallbackParamDirtyForAnother);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>(raised[0].words, raised[0].words + 4)),
              (std::vector<uint32_t>{0x003, kScene, pS8, 1}));
}

// Word 0 of the callback is the new state, 0 for off.
TEST_F(ElementTest, GroupPairSwitchRaisesItsState) {
    e.SetGroupPairEnable(false, false);
    const auto raised = RecordedOfKind(kCallbackGroupPairEnable);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].words[0], 0u);
    EXPECT_EQ(raised[0].flags, kPlaneMaskAll);
    EXPECT_FALSE(e.GetGroupPairEnable());
}

// The procedure gives 10 as the minimum and 100 plus the channel as the maximum. Channel 1
// therefore runs from 10 to 101, which turns the computed default 5000 into 101, and a write of
// 500 to channel 3 stores 103.
TEST_F(ElementTest, LimitProceduresAreCalledForMinimumThenMaximum) {
    SyntheticTables t = tables;
    auto params = TestParams();
    params[pU16].minMaxProc = 3;
    params[pU16].defaultProc = 4;
    t.Set(kScene, kChannels, params);
    t.minMax[3] = [](CElement**, ElemParamRec* rec, bool wantMax) -> int32_t {
        return wantMax ? static_cast<int32_t>(100 + rec->channel) : 10;
    };
    t.defaults[4] = [](CElement**, CLibraryBase**, uint32_t, uint32_t, uint32_t) -> int32_t { return 5000; };
    ScratchMemory s(t);
    CElement& x = s[kScene];
    // The limit getters take the parameter before the channel, the opposite of GetIndParam and
    // GetIndParamDefault. GetIndParamMinMax returns the maximum and passes the minimum out through
    // its pointer.
    EXPECT_EQ(x.GetIndParamMax(pU16, 2), 102);
    int32_t lo = 0;
    EXPECT_EQ(x.GetIndParamMinMax(&lo, pU16, 1), 101);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(x.GetIndParamDefault(1, pU16), 101); // computed default clamped into the limits
    EXPECT_EQ(x.GetIndParamDefault(pU16), 823);    // the table default alone
    EXPECT_EQ(x.SetIndParamAndDirty(3, pU16, 500, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(x.GetIndParam(3, pU16), 103);
}

// Each index equals the size of its table, one past the last entry. The calls fall back to the
// plain table values, maximum 1023 and default 823, and the write of 7 goes through.
TEST_F(ElementTest, IndexesBeyondAProcedureTableCountAsNone) {
    SyntheticTables t = tables;
    auto params = TestParams();
    params[pU16].minMaxProc = kMinMaxProcCount;
    params[pU16].defaultProc = kDefaultProcCount;
    params[pU16].exceptionProc = kExceptionProcCount;
    params[pU16].getProc = kGetProcCount;
    t.Set(kScene, kChannels, params);
    ScratchMemory s(t);
    EXPECT_EQ(s[kScene].GetIndParamMax(pU16, 0), 1023);
    EXPECT_EQ(s[kScene].GetIndParamDefault(0, pU16), 823);
    EXPECT_EQ(s[kScene].SetIndParamAndDirty(0, pU16, 7, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(s[kScene].GetIndParam(0, pU16), 7);
}

// The procedure's value is returned as it stands, 99 against a maximum of 20. The raw read and
// GetIndCurrentParam pass the procedure by and give the stored default 15.
TEST_F(ElementTest, GetProcedureReplacesTheStoredValue) {
    SyntheticTables t = tables;
    auto params = TestParams();
    params[pNarrow].getProc = 2;
    t.Set(kScene, kChannels, params);
    t.gets[2] = [](CElement**, ElemParamRec* rec) -> int16_t {
        rec->value = 99; // outside the limits: no range check follows
        return 0;
    };
    ScratchMemory s(t);
    EXPECT_EQ(s[kScene].GetIndParam(0, pNarrow), 99);
    EXPECT_EQ(s[kScene].GetIndParam(0, pNarrow, true), 15);
    EXPECT_EQ(s[kScene].GetIndCurrentParam(0, pNarrow), 15);
}

} // namespace
