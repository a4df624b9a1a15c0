/*
 * Runs the storage blocks and libraries through their image cycle: collect current values into a
 * big-endian image, check or convert it, and deliver it back into a memory. Two memories serve as
 * source and destination, so a round trip can be proved by collecting again at the far end.
 * Several refusal tests also look at buffers, callbacks or data that must have stayed as they
 * were. Hand-edited images get their checksum stored again where the size or value checks are
 * under test.
 */
#include "ImagePacker.h"
#include "MemChecksum.h"
#include "RecordingCallback.h"
#include "StorageFixture.h"
#include "TUserLevelsBroker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests write straight into these two memories, so both are reset first; otherwise a test
// would start from the values the one before it left behind.
class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.Reset();
        b.Reset();
    }
    BareMemory& a = FirstMemory();
    BareMemory& b = SecondMemory();
};

struct SizeCase {
    uint32_t block;
    uint32_t size;
};

// The expected sizes are literals and not worked out from the layout tables, so a table edit that
// shifts the image format fails here.
TEST_F(CollectionTest, StoredBlockImagesHaveTheirFormatSizes) {
    for (const SizeCase& c :
         {SizeCase{0, 1828}, SizeCase{1, 152},   SizeCase{2, 3856}, SizeCase{3, 40},   SizeCase{4, 4128},
          SizeCase{5, 392},  SizeCase{6, 12328}, SizeCase{7, 64},   SizeCase{10, 64},  SizeCase{11, 44},
          SizeCase{15, 44},  SizeCase{16, 160},  SizeCase{17, 96},  SizeCase{19, 180}, SizeCase{20, 152},
          SizeCase{21, 48},  SizeCase{22, 568},  SizeCase{23, 536}, SizeCase{24, 92},  SizeCase{25, 76},
          SizeCase{26, 48},  SizeCase{27, 876},  SizeCase{28, 76},  SizeCase{29, 156}, SizeCase{31, 148},
          SizeCase{32, 56},  SizeCase{35, 520}})
        EXPECT_EQ(a.Block(c.block).GetDataSize(), c.size) << c.block;
}

TEST_F(CollectionTest, TheSetupImageCarriesItsHeaderAndChecksum) {
    // Exactly 16 characters, so the title fills bytes 0 to 15 and the terminating zero has no
    // place in the image; the version follows at byte 16.
    const char title[] = "Setup Title 1234";
    ASSERT_EQ(a.E(elem::kBackupLibraryTitle).SetString(11, 0, 3, title, 0, 0), kMemOk);
    const std::vector<uint8_t> image = Collect(a.Block(0), 0);
    ASSERT_EQ(image.size() % 4, 0u);
    EXPECT_EQ(std::memcmp(image.data(), title, 16), 0);
    EXPECT_EQ(mem_ReadBE16(&image[16]), 3);
    EXPECT_EQ(image[18], 0);
    EXPECT_EQ(image[19], 0);
    EXPECT_EQ(mem_ReadBE32(&image[20]), 0u);
    EXPECT_EQ(mem_ReadBE32(&image[24]), 28u);
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), static_cast<uint32_t>(image.size())));
}

// Collect from one memory, deliver into another, collect again: byte for byte the same.
TEST_F(CollectionTest, CollectThenDeliverRoundTripsEveryBlock) {
    std::mt19937 rng(7);
    for (uint32_t i = 0; i < a.memory().GetNumCollections(); ++i) {
        CCollectionBase& from = a.Block(i);
        const CollectionDesc& row = gCollectionDesc.rows[i];
        for (uint32_t e : LayoutElements(CurrentLayout(row), true))
            Randomize(a.E(e), rng);
        // Split blocks take their last part, blocks of one channel's section channel 1.
        const Layout* layout = CurrentLayout(row);
        bool sections = false;
        // The mode is a bit field inside the flags, so it is masked and shifted first; one row of
        // part mode is enough.
        for (uint32_t r = 0; r < layout->count; ++r)
            sections |= ((layout->rows[r].flags & kLayoutModeMask) >> kLayoutModeShift) == kLayoutModePart;
        // A block of four parts gives 3. Using a number other than 0 where the block allows it
        // shows that the part reaches both collect and deliver; with 0 a dropped argument would go
        // unnoticed.
        const uint16_t used = row.parts > 1 ? static_cast<uint16_t>(row.parts - 1) : (sections ? 1 : 0);
        const std::vector<uint8_t> image = Collect(from, used);
        ASSERT_EQ(b.Block(i).DeliverParamsFromBuffer(0, 0, used, kPlaneMaskAll, image.data(),
                                                     static_cast<uint32_t>(image.size())),
                  kMemOk)
            << i;
        EXPECT_EQ(Collect(b.Block(i), used), image) << "block " << i;
    }
}

// Block 1 splits 48 channels into four parts of 12, so part 2 covers channels 24 to 35.
TEST_F(CollectionTest, ASplitBlockCollectsAndDeliversOnePartOnly) {
    std::mt19937 rng(3);
    CElement& keys = a.E(elem::kSetupUserDefine);
    Randomize(keys, rng);
    CCollectionBase& block = a.Block(1);
    const std::vector<uint8_t> image = Collect(block, 2);
    for (uint32_t p = 0; p < keys.GetNumParams(); ++p) {
        for (uint32_t k = 0; k < 12; ++k) {
            int32_t v = 0;
            // The index passed to the extraction counts within the part: k = 0 reads what the
            // element holds at channel 24.
            ASSERT_EQ(block.ExtractIndParamCore(elem::kSetupUserDefine, p, k, &v, image.data()), kMemOk);
            EXPECT_EQ(v, keys.GetIndParamCore(24 + k, p)) << p << " " << k;
        }
    }
    CElement& target = b.E(elem::kSetupUserDefine);
    // Taken before the delivery in the order parameter, then channel; the running index further
    // down depends on the same order.
    std::vector<int32_t> before;
    for (uint32_t p = 0; p < target.GetNumParams(); ++p)
        for (uint32_t ch = 0; ch < 48; ++ch)
            before.push_back(target.GetIndParamCore(ch, p));
    ASSERT_EQ(b.Block(1).SetCurrentData(0, 2, kPlaneMaskAll, image.data(),
                                        static_cast<uint32_t>(image.size()), false, 0),
              kMemOk);
    std::size_t at = 0;
    for (uint32_t p = 0; p < target.GetNumParams(); ++p) {
        for (uint32_t ch = 0; ch < 48; ++ch, ++at) {
            if (ch >= 24 && ch < 36)
                EXPECT_EQ(target.GetIndParamCore(ch, p), keys.GetIndParamCore(ch, p));
            else
                EXPECT_EQ(target.GetIndParamCore(ch, p), before[at]) << p << " " << ch;
        }
    }
}

// The equaliser has channels 0 to 55, so 55 is collected and 56 refused; block 1 has parts 0 to 3,
// so 4 is refused.
TEST_F(CollectionTest, APartOrChannelBeyondTheElementIsRefusedBeforeAnythingHappens) {
    CCollectionBase& eq = a.Block(7); // one input channel's equaliser: 56 channels
    std::vector<uint8_t> image = Collect(eq, 55);
    // The 0xee filling would show a single byte written before the range check.
    std::vector<uint8_t> out(image.size(), 0xee);
    EXPECT_EQ(eq.GetCurrentData(0, 56, out.data(), static_cast<uint32_t>(out.size()), false), kMemOutOfRange);
    EXPECT_EQ(out, std::vector<uint8_t>(image.size(), 0xee));
    RecordedCallbacks().clear();
    EXPECT_EQ(
        eq.SetCurrentData(0, 56, kPlaneMaskAll, image.data(), static_cast<uint32_t>(image.size()), false, 0),
        kMemOutOfRange);
    EXPECT_TRUE(RecordedCallbacks().empty());
    EXPECT_EQ(a.Block(1).GetCurrentData(0, 4, out.data(), static_cast<uint32_t>(out.size()), false),
              kMemOutOfRange);
    EXPECT_EQ(a.Block(1).CollectParams(0, 4, 0), kMemOutOfRange);
}

TEST_F(CollectionTest, ImportRefusesDamagedImagesAndTouchesNothing) {
    CCollectionBase& block = a.Block(25);
    const std::vector<uint8_t> good = Collect(block, 0);
    const uint32_t size = static_cast<uint32_t>(good.size());
    std::vector<uint8_t> work(block.GetWorkSize() + 64, 0);

    // Byte 17 is the low byte of the version. The edit also breaks the checksum, yet the version
    // error comes back, so the version is checked first.
    std::vector<uint8_t> version = good;
    version[17] = 1; // above the highest version, checksum now wrong as well
    EXPECT_EQ(block.ImportData(version.data(), size, work.data(), size), kMemWrongVersion);

    // Byte 40 of the 76 lies past the 28-byte header and before the checksum word at 72, so a data
    // value is damaged.
    std::vector<uint8_t> flipped = good;
    flipped[40] ^= 0x10;
    EXPECT_EQ(block.ImportData(flipped.data(), size, work.data(), size), kMemInvalidCheckSum);

    // The checksum is made right for 80 bytes, which leaves the size as the only thing wrong.
    // Import and SetCurrentData answer the same image with different codes.
    std::vector<uint8_t> longer = good;
    longer.insert(longer.end(), 4, 0);
    mem_StoreCheckSumLong(longer.data(), size + 4);
    EXPECT_EQ(block.ImportData(longer.data(), size + 4, work.data(), size + 4), kMemWrongDataSize);
    EXPECT_EQ(block.SetCurrentData(0, 0, kPlaneMaskAll, longer.data(), size + 4, false, 0), kMemOutOfRange);

    // In turn: a bare header, a length of 74 that is no multiple of 4, a null image, and a work
    // buffer one word too small.
    EXPECT_EQ(block.ImportData(good.data(), 28, work.data(), size), kMemWrongDataSize);
    EXPECT_EQ(block.ImportData(good.data(), size - 2, work.data(), size), kMemWrongDataSize);
    EXPECT_EQ(block.ImportData(nullptr, size, work.data(), size), kMemWrongDataSize);
    EXPECT_EQ(block.ImportData(good.data(), size, work.data(), size - 4), kMemWrongDataSize);
    EXPECT_EQ(Collect(block, 0), good);
    EXPECT_EQ(block.ImportData(good.data(), size, work.data(), size), kMemOk);
    EXPECT_FALSE(block.GetConverted());
}

TEST_F(CollectionTest, OlderVersionsMustHaveTheirOwnSizeAndAreConverted) {
    CCollectionBase& setup = a.Block(0);
    // Entry 0 gives the layout for version 0, the number a zeroed image carries at byte 16. Zeros
    // alone would not pass: their sum is 0, so the checksum word has to be 0xffffffff.
    const VerTable* vt = gVersionTable[gCollectionDesc.rows[0].verTable];
    TImageShapes shapes(gElementDesc, gParamDesc);
    const uint32_t size = CalcLayoutDataSize(shapes, vt->entries[0].layout, 1);
    ASSERT_GT(size, 32u);
    std::vector<uint8_t> old(size, 0);
    mem_StoreCheckSumLong(old.data(), size);
    std::vector<uint8_t> work(setup.GetWorkSize(), 0);
    EXPECT_EQ(setup.ImportData(old.data(), size, work.data(), setup.GetWorkSize()), kMemOk);
    EXPECT_TRUE(setup.GetConverted());
    EXPECT_EQ(mem_ReadBE16(work.data() + 16), gCollectionDesc.rows[0].currentVersion);
    old.insert(old.end(), 4, 0);
    mem_StoreCheckSumLong(old.data(), size + 4);
    EXPECT_EQ(setup.ImportData(old.data(), size + 4, work.data(), setup.GetWorkSize()), kMemWrongDataSize);
}

TEST_F(CollectionTest, DeliveringTheCurrentDataAgainWritesNothingButReportsTheDelivery) {
    CCollectionBase& block = a.Block(4); // program changes: no recall procedures
    const std::vector<uint8_t> image = Collect(block, 0);
    RecordedCallbacks().clear();
    ASSERT_EQ(block.SetCurrentData(0, 0, kPlaneMaskAll, image.data(), static_cast<uint32_t>(image.size()),
                                   false, 0),
              kMemOk);
    // One callback for the delivery as a whole, whose first word is the block number 4; the dirty
    // loop below shows that equal values are not marked.
    ASSERT_EQ(RecordedCallbacks().size(), 1u);
    const RecordedCallback& c = RecordedCallbacks()[0];
    EXPECT_EQ(c.kind, kCallbackCollectionCurrentData);
    EXPECT_EQ((std::vector<uint32_t>(c.words, c.words + 4)), (std::vector<uint32_t>{4, 0, 0xffff, 0}));
    for (uint32_t i = 0; i < a.memory().GetNumElements(); ++i)
        EXPECT_FALSE(a.E(i).GetElementDirty(kPlaneMaskAll)) << i;
}

// With enable false nothing is stored, but the delivered values are marked dirty for the display
// plane, so collecting again gives the same image.
TEST_F(CollectionTest, DeliveringWithoutEnableMarksEveryDeliveredValueAndWritesNone) {
    CCollectionBase& block = a.Block(25);
    const std::vector<uint8_t> before = Collect(block, 0);
    ASSERT_EQ(block.DeliverParamsWithEnable(0, 0, 0, kPlaneMaskDisplay, false), kMemOk);
    EXPECT_EQ(Collect(block, 0), before);
    for (uint32_t e : LayoutElements(CurrentLayout(gCollectionDesc.rows[25]), true)) {
        CElement& el = a.E(e);
        if ((el.GetPlaneMask() & kPlaneMaskDisplay) == 0)
            continue;
        EXPECT_TRUE(el.GetIndParamDirty(el.GetNumChannels() - 1, 0, kPlaneMaskDisplay, false)) << e;
    }
    // Index 36 is the title of block 25 and gets marked; its neighbour 35 is not part of this
    // delivery.
    EXPECT_TRUE(a.E(elem::kBackupLibraryTitle).GetIndParamDirty(36, 3, kPlaneMaskDisplay, false));
    EXPECT_FALSE(a.E(elem::kBackupLibraryTitle).GetIndParamDirty(35, 3, kPlaneMaskDisplay, false));
}

TEST_F(CollectionTest, FactoryDataExistsOnlyForBlocksThatHaveAnImage) {
    EXPECT_EQ(a.Block(0).DeliverFactoryData(kAllParts, 0), kMemNotAvailable);
    EXPECT_EQ(a.Block(2).DeliverFactoryData(kAllParts, 0), kMemOk); // all four parts
    EXPECT_EQ(a.Block(4).DeliverFactoryData(kAllParts, 0), kMemOk);
}

TEST_F(CollectionTest, AnOutOfRangeModuleCountIsPulledToItsMaximum) {
    CLibraryBase& scenes = a.Lib(0);
    std::vector<uint8_t> image(scenes.GetDataSize(), 0);
    ASSERT_EQ(scenes.GetCurrentData(0, 0, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
    uint32_t offset = 0, bit = 0, count = 0;
    const Layout* layout = CurrentLayout(gLibraryDesc.libraries[0].variants[0]);
    ASSERT_EQ(scenes.GetIndParamOffset(layout, elem::kNumModules, 0, 0, &offset, &bit, &count), kMemOk);
    // The check changes the image it is given: a count 4 above the maximum is lowered to the
    // maximum and the checksum stored anew, so a caller must use the buffer as it is after the
    // call.
    const int32_t max = a.E(elem::kNumModules).GetIndParamMaxCore(0);
    mem_WriteBE16(&image[offset], static_cast<uint16_t>(max + 4));
    mem_StoreCheckSumLong(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_EQ(scenes.CheckSetDataValidity(image.data(), static_cast<uint32_t>(image.size())), kMemOk);
    EXPECT_EQ(mem_ReadBE16(&image[offset]), max);
    EXPECT_TRUE(mem_CheckCheckSumLong(image.data(), static_cast<uint32_t>(image.size())));

    ASSERT_EQ(scenes.GetIndParamOffset(layout, elem::kInputFader, 0, 3, &offset, &bit, &count), kMemOk);
    // A fader one above its maximum gets no such repair and the image is refused.
    mem_WriteBE16(&image[offset], static_cast<uint16_t>(a.E(elem::kInputFader).GetIndParamMaxCore(0) + 1));
    mem_StoreCheckSumLong(image.data(), static_cast<uint32_t>(image.size()));
    EXPECT_EQ(scenes.CheckSetDataValidity(image.data(), static_cast<uint32_t>(image.size())), kMemOutOfRange);
    image[19] = 1; // the scene library has one variant
    EXPECT_EQ(scenes.CheckSetDataValidity(image.data(), static_cast<uint32_t>(image.size())), kMemOutOfRange);
}

// A broker that refuses every action and remembers the last one asked.
class RefusingBroker : public TUserLevelsBroker {
public:
    using TUserLevelsBroker::TUserLevelsBroker;
    bool check_isPermitted(int, int kind, const TParamChngMappings&, uint32_t, int) override {
        asked = kind;
        return false;
    }
    int asked = -1;
};

// A true result means prohibited. For operation 1 library 0 asks with the first action, 8, and
// library 3 with the second, 11; operation 5 asks with 9, which is neither of the two passed in.
TEST_F(CollectionTest, CheckOperationPicksTheActionAndReportsARefusal) {
    CMixerMemory& m = a.memory();
    auto broker = std::make_unique<RefusingBroker>(&m);
    // The raw pointer is kept because ownership moves to the memory in the next line; it may be
    // read only while that broker stays installed.
    RefusingBroker* seen = broker.get();
    m.SetUserLevelsBroker(std::move(broker));
    a.E(elem::kUK_UserLevel).SetIndParamCore(0, param::kUK_UserLevel::kUserLevel, 1, 0);
    RecordedCallbacks().clear();
    EXPECT_TRUE(a.Lib(0).checkOperation(1, 8, 11));
    EXPECT_EQ(seen->asked, 8);
    EXPECT_TRUE(a.Lib(3).checkOperation(1, 8, 11));
    EXPECT_EQ(seen->asked, 11);
    EXPECT_TRUE(a.Lib(3).checkOperation(5, 8, 11));
    EXPECT_EQ(seen->asked, 9);
    EXPECT_FALSE(a.Lib(3).checkOperation(0, 8, 11)); // action 0 is never prohibited
    const auto refusals = RecordedOfKind(kCallbackLocked);
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[2].words[0], 9u);
    EXPECT_EQ(a.Lib(3).Store(0, 0, 5, kPlaneMaskAll, 1), kMemProhibitedForUserLevel);
    EXPECT_FALSE(a.Lib(3).HasValidData(5, false));
    a.E(elem::kUK_UserLevel).SetIndParamCore(0, param::kUK_UserLevel::kUserLevel, 0, 0);
    m.SetUserLevelsBroker(std::make_unique<TUserLevelsBroker>(&m));
}

} // namespace
