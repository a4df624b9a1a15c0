/*
 * Exercises the CElement calls that step a value or move many at once: relative and related
 * writes, whole columns in host order or packed bits, strings, groups, defaults and value
 * addresses. MakeTables describes small synthetic elements, ScratchMemory builds a memory from
 * them, and the tests mostly work on its scene element. Outcomes are judged by return codes,
 * values read back, dirty flags and recorded callbacks. The fixture is new for each test, but the
 * count of related procedure calls is static, so SetUp has to zero it.
 */
#include "CElement.h"
#include "MemResult.h"
#include "RecordingCallback.h"
#include "SyntheticTables.h"
#include "TUserLevelsBroker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint8_t kRelatedCounter = 9;

// The four pName entries must stay consecutive, because the string tests address them as one
// range. pBulkCount doubles as the first parameter number out of range.
enum : uint32_t { pGain, pWord, pLong, pBits, pSWord, pName1, pName2, pName3, pName4, pBulkCount };

int& RelatedCalls() {
    static int calls = 0;
    return calls;
}

class BulkTest : public ::testing::Test {
protected:
    static SyntheticTables MakeTables() {
        SyntheticTables t;
        std::vector<ParamDesc> p(pBulkCount);
        // The numbers are minimum, maximum and default. Gain starts at 2, which the relative step
        // test counts on.
        p[pGain] = MakeParam(kKindByte, 0, 100, 2);
        p[pGain].exceptionProc = kGainExceptionProcIndex;
        p[pWord] = MakeParam(kKindWord, 0, 1023, 0);
        p[pLong] = MakeParam(kKindLong, 0, 0x7fffffff, 0);
        p[pBits] = MakeParam(kKindBit, 0, 1, 0);
        p[pSWord] = MakeParam(kKindWord | kKindSigned, -1000, 1000, 0);
        // The default 0x20202020 is four ASCII spaces, so an unwritten name reads as 16 blanks.
        for (uint32_t n = pName1; n <= pName4; ++n)
            p[n] = MakeParam(kKindLong, 0, 0x7e7e7e7e, 0x20202020);
        t.Set(kScene, 10, p);
        t.Set(elem::kInputFader, 4, {MakeParam(kKindWord, 0, 1023, 0)});
        t.Element(elem::kInputFader).related = kRelatedCounter;
        t.Set(kSetup, 2, {MakeParam(kKindByte, 0, 100, 0)});
        t.Set(elem::kUK_UserLevel, 1, {MakeParam(kKindByte, 0, 3, 0)});
        t.related[kRelatedCounter] = [](CElement**, ElemParamRec*, uint32_t) {
            ++RelatedCalls();
            return true;
        };
        return t;
    }
    void SetUp() override { RelatedCalls() = 0; }
    // Members are initialised in this order: m needs the tables, and e refers into m.
    SyntheticTables tables = MakeTables();
    ScratchMemory m{tables};
    CElement& e = m[kScene];
};

TEST_F(BulkTest, RelativeGainStepsOneUnitAtATimeAndStopsAtTheMinimum) {
    // From the default 2, a change of -3 stores 1, then 0, and the third step finds the minimum.
    // That gives two stored callbacks and kMemSameParam, although the value did move.
    EXPECT_EQ(e.SetIndParamRelativeAndDirty(0, pGain, -3, kPlaneMaskAll), kMemSameParam);
    EXPECT_EQ(e.GetIndParam(0, pGain), 0);
    EXPECT_EQ(RecordedOfKind(kCallbackParamStored).size(), 2u);
    EXPECT_EQ(e.SetIndParamRelativeAndDirty(0, pGain, 0, kPlaneMaskAll), kMemSameParam);
    EXPECT_EQ(e.SetIndParamRelativeAndDirty(0, pWord, 5, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(e.GetIndParam(0, pWord), 5);
    EXPECT_EQ(e.SetIndParamRelativeAndDirty(99, pWord, 5, kPlaneMaskAll), kMemOutOfRange);
}

TEST_F(BulkTest, RelatedParamWriteMarksOnlyWhenChanged) {
    // pWord already holds its default 0, so this write must leave every plane clean.
    EXPECT_EQ(e.SetRelatedParam(kScene, 1, pWord, 0, kPlaneMaskAll), kMemSameParam);
    EXPECT_FALSE(e.GetElementDirty(kPlaneMaskAll));
    EXPECT_EQ(e.SetRelatedParam(kScene, 1, pWord, 3, kPlaneMaskAll), kMemOk);
    EXPECT_TRUE(e.GetIndParamDirty(1, pWord, kPlaneMaskDisplay, false));
    EXPECT_EQ(e.SetRelatedParam(elem::kCount, 0, 0, 3, kPlaneMaskAll), kMemOutOfRange);
    EXPECT_EQ(e.SetRelatedParam(kScene, 10, pWord, 3, kPlaneMaskAll), kMemOutOfRange);
}

TEST_F(BulkTest, VectorWriteOnFadersMarksPlaneZeroForUnchangedEntries) {
    CElement& fader = m[elem::kInputFader];
    // Entries pair a value with a channel. The fader has channels 0 to 3, so {5, 9} is the bad
    // one.
    const TMemValueChDesc entries[] = {{0, 0}, {100, 1}, {5, 9}, {7, 2}};
    // The result counts changed values: channel 0 already holds 0, channel 1 goes to 100, hence 1.
    // The unchanged entry is marked in plane 0 instead of the requested plane.
    EXPECT_EQ(fader.setRelatedParamVector(0, entries, entries + 2, 0x002), 1);
    EXPECT_TRUE(fader.GetIndParamDirty(0, 0, 0x001, false)); // unchanged, plane 0 only
    EXPECT_FALSE(fader.GetIndParamDirty(0, 0, 0x002, false));
    EXPECT_TRUE(fader.GetIndParamDirty(1, 0, 0x002, false));
    // A bad channel yields an error code in place of the count.
    EXPECT_EQ(fader.setRelatedParamVector(0, entries + 2, entries + 4, 0x002), kMemOutOfRange);
    EXPECT_EQ(fader.GetIndParam(2, 0), 0); // the loop stopped before it
    EXPECT_EQ(fader.setRelatedParamVector(0, entries, entries, 0x002), 0);
    EXPECT_EQ(fader.setRelatedParamVector(5, entries, entries + 1, 0x002), kMemOutOfRange);
}

TEST_F(BulkTest, BlockWriteCallsRelatedProceduresOnlyForValidEntries) {
    // Has to match the layout of BlockParamRec, a count followed by records of element, channel,
    // parameter and value, because it is passed through a cast.
    struct {
        uint32_t count;
        ElemParamRec entries[3];
    } block{3, {{elem::kInputFader, 0, 0, 10}, {elem::kInputFader, 9, 0, 11}, {elem::kInputFader, 1, 0, 12}}};
    // Storing and related procedures follow different rules after an error. Storing ends at
    // channel 9, so the 12 is never written, yet the procedure still runs for that third record.
    EXPECT_EQ(e.SetBlockParamAndDirty(reinterpret_cast<const BlockParamRec*>(&block), kPlaneMaskAll),
              kMemOutOfRange);
    EXPECT_EQ(m[elem::kInputFader].GetIndParam(0, 0), 10);
    EXPECT_EQ(m[elem::kInputFader].GetIndParam(1, 0), 0); // after the stop
    EXPECT_EQ(RelatedCalls(), 2);                         // entries 0 and 2, not the one out of range
    block.count = 0;
    EXPECT_EQ(e.SetBlockParamAndDirty(reinterpret_cast<const BlockParamRec*>(&block), kPlaneMaskAll), kMemOk);
}

TEST_F(BulkTest, DoRelatedProcReturnsTheValueWithoutStoring) {
    EXPECT_EQ(m[elem::kInputFader].DoRelatedProc(elem::kInputFader, 0, 0, 77, kPlaneMaskAll), 77);
    EXPECT_EQ(RelatedCalls(), 1);
    EXPECT_EQ(m[elem::kInputFader].GetIndParam(0, 0), 0);
}

TEST_F(BulkTest, BlockReadsRefuseShortOrMisalignedBuffers) {
    alignas(4) uint8_t buffer[64] = {};
    // Ten words take 20 bytes; ten bits are rounded up to 2 bytes.
    EXPECT_EQ(e.GetIndParamBlockSize(pWord, 10), 20u);
    EXPECT_EQ(e.GetIndParamBlockSize(pBits, 10), 2u);
    EXPECT_EQ(e.GetIndParamBlock(pWord, 19, buffer), kMemBufferTooSmall);
    // Sizes 40 and 60 are ample, so the address alone causes the refusal: odd for two-byte words,
    // off by 2 for four-byte longs.
    EXPECT_EQ(e.GetIndParamBlock(pWord, 40, buffer + 1), kMemNotAvailable);
    EXPECT_EQ(e.GetIndParamBlock(pLong, 60, buffer + 2), kMemNotAvailable);
    EXPECT_EQ(e.GetIndParamBlock(pBulkCount, 60, buffer), kMemOutOfRange);
    EXPECT_EQ(e.SetIndParamBlock(pWord, 19, buffer, kPlaneMaskAll), kMemBufferTooSmall);
    EXPECT_EQ(e.SetIndParamBlock(pWord, 40, buffer + 1, kPlaneMaskAll), kMemNotAvailable);
    EXPECT_EQ(e.SetIndParamBlock(pWord, 40, nullptr, kPlaneMaskAll), kMemNotAvailable);
    EXPECT_TRUE(RecordedCallbacks().empty());
}

TEST_F(BulkTest, BlockTransfersUseHostOrderAndPackedBits) {
    alignas(4) int16_t words[10];
    for (int i = 0; i < 10; ++i)
        words[i] = static_cast<int16_t>(i * 100 - 500);
    ASSERT_EQ(e.SetIndParamBlock(pSWord, sizeof words, words, kPlaneMaskAll), kMemOk);
    EXPECT_EQ(e.GetIndParam(0, pSWord), -500);
    EXPECT_EQ(e.GetIndParam(9, pSWord), 400);
    alignas(4) int16_t back[10] = {};
    ASSERT_EQ(e.GetIndParamBlock(pSWord, sizeof back, back), kMemOk);
    EXPECT_EQ(std::memcmp(words, back, sizeof back), 0);

    // The lowest bit comes first: bit n of byte k is channel 8k + n, so 0x02 in byte 1 is channel
    // 9.
    const uint8_t bits[2] = {0x81, 0x02}; // channels 0, 7 and 9
    ASSERT_EQ(e.SetIndParamBlock(pBits, 2, bits, kPlaneMaskAll), kMemOk);
    for (uint32_t ch = 0; ch < 10; ++ch)
        EXPECT_EQ(e.GetIndParam(ch, pBits), (ch == 0 || ch == 7 || ch == 9) ? 1 : 0) << ch;
    uint8_t packed[2] = {};
    ASSERT_EQ(e.GetIndParamBlock(pBits, 2, packed), kMemOk);
    EXPECT_EQ(packed[0], 0x81);
    EXPECT_EQ(packed[1], 0x02);
}

TEST_F(BulkTest, ColumnCopyNeedsEqualShapes) {
    e.SetIndParamCore(3, pLong, 1234, 0);
    // pLong and pName1 differ in range and default, but equal width and channel count are enough.
    // pWord fails on width, and the fader also has 4 channels against 10.
    EXPECT_EQ(e.CopyIndParamBlock(kScene, pLong, kScene, pName1), kMemOk);
    EXPECT_EQ(e.GetIndParam(3, pName1, true), 1234);
    EXPECT_EQ(e.CopyIndParamBlock(kScene, pLong, kScene, pWord), kMemNotAvailable);
    EXPECT_EQ(e.CopyIndParamBlock(kScene, pLong, elem::kInputFader, 0), kMemNotAvailable);
    uint8_t column[40];
    EXPECT_EQ(e.GetIndData(pLong, column, 39), kMemBufferTooSmall);
    ASSERT_EQ(e.GetIndData(pLong, column, 40), kMemOk);
    // Channel 3 occupies bytes 12 to 15 with its low byte last: 1234 is 0x4D2, so byte 15 is 0xD2.
    // This data is big-endian, unlike the host-order blocks.
    EXPECT_EQ(column[15], 1234 & 0xff);
}

TEST_F(BulkTest, StringsSpanConsecutiveParameters) {
    char text[32];
    ASSERT_EQ(e.GetString(2, pName1, pName4, text), kMemOk);
    EXPECT_EQ(std::string(text), std::string(16, ' '));
    ASSERT_EQ(e.SetString(2, pName1, pName4, "Initial Setting ", kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(e.GetString(2, pName1, pName4, text), kMemOk);
    EXPECT_EQ(std::string(text), "Initial Setting ");
    // The first character goes into the highest byte, so "Init" becomes 0x496E6974.
    EXPECT_EQ(static_cast<uint32_t>(e.GetIndParam(2, pName1)), 0x496E6974u);
    EXPECT_EQ(RecordedOfKind(kCallbackParamStored).size(), 4u);
    EXPECT_EQ(e.GetString(2, pName4, pName1, text), kMemOutOfRange);
    EXPECT_EQ(e.SetString(10, pName1, pName4, "x", kPlaneMaskAll, 0), kMemOutOfRange);
}

// Forbids the third of the four name parameters, so two permitted ones come before the refusal.
class RefuseOne : public TUserLevelsBroker {
public:
    using TUserLevelsBroker::TUserLevelsBroker;
    bool check_isPermitted(int, int, const TParamChngMappings& change, uint32_t, int) override {
        return change.param != static_cast<int16_t>(pName3);
    }
};

TEST_F(BulkTest, StringRefusedByTheUserLevelWritesNothing) {
    m.memory().SetUserLevelsBroker(std::make_unique<RefuseOne>(&m.memory()));
    ASSERT_EQ(
        m[elem::kUK_UserLevel].SetIndParamAndDirty(0, param::kUK_UserLevel::kUserLevel, 1, kPlaneMaskAll, 0),
        kMemOk);
    // Permission has to be settled for the whole range before the first write. Otherwise pName1
    // and pName2 would already hold "ABCDEFGH" when pName3 is refused.
    EXPECT_EQ(e.SetString(0, pName1, pName4, "ABCDEFGHIJKLMNOP", kPlaneMaskAll, 1), kMemParamLocked);
    char text[32];
    ASSERT_EQ(e.GetString(0, pName1, pName4, text), kMemOk);
    EXPECT_EQ(std::string(text), std::string(16, ' '));
}

TEST_F(BulkTest, GroupsOfPlaneZero) {
    SyntheticTables t = tables;
    auto& el = t.Element(kSetup);
    // The second member is the group: parameters 0 and 2 share group 1, parameter 1 is alone in
    // group 0. The largest group therefore has 2.
    el.params = {{MakeParam(kKindByte, 0, 9, 1), 1},
                 {MakeParam(kKindByte, 0, 9, 2), 0},
                 {MakeParam(kKindByte, 0, 9, 3), 1}};
    el.groups = 2;
    ScratchMemory s(t);
    CElement& g = s[kSetup];
    EXPECT_EQ(g.GetMaxParamsInGroup(), 2u);
    int32_t values[3] = {};
    uint32_t first = 0;
    // values[0] receives the count and the values follow in parameter order, so the array needs
    // one entry more than the group has parameters.
    ASSERT_EQ(g.GetParamsInGroup(1, 0, &first, values), kMemOk);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], 3);
    // Group 2 is one past the last. The refused call still zeroes the output, so old values cannot
    // be mistaken for a result.
    EXPECT_EQ(g.GetParamsInGroup(2, 0, &first, values), kMemOutOfRange);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 0);
}

TEST_F(BulkTest, AllParamDefaultRestoresColumns) {
    // These writes pass 0 as the plane mask, so the final check shows that the reset itself marks
    // nothing.
    e.SetIndParamCore(4, pName2, 0x41424344, 0);
    e.SetIndParamCore(4, pBits, 1, 0);
    e.SetAllParamDefault();
    EXPECT_EQ(e.GetIndParam(4, pName2, true), 0x20202020);
    EXPECT_EQ(e.GetIndParam(4, pBits, true), 0);
    EXPECT_FALSE(e.GetElementDirty(kPlaneMaskAll));
}

TEST_F(BulkTest, AddressesOfValues) {
    uint32_t offset = 0, size = 0, bit = 0;
    // For a bit parameter the address is that of the byte holding it: channel 9 lies in the second
    // byte at bit 9 mod 8 = 1.
    ASSERT_EQ(e.GetIndSceneParamAddressOffset(9, pBits, &offset, &size, &bit), kMemOk);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(bit, 1u);
    uint8_t* address = nullptr;
    ASSERT_EQ(e.GetIndParamAddess(9, pBits, &address, &size, &bit), kMemOk);
    EXPECT_EQ(address, e.GetSceneBaseAddress() + offset);
    // kSetup has no offset within the scene, and the failing call sets offset to 0.
    EXPECT_EQ(m[kSetup].GetIndSceneParamAddressOffset(0, 0, &offset, &size, &bit), kMemOutOfRange);
    EXPECT_EQ(offset, 0u);
}

} // namespace
