/*
 * Tests how library entries are stored, recalled, titled, protected, cleared and undone, on the
 * one shared memory that is reset before each test. A test sets element values directly, calls the
 * library, then reads back three things: the result code, the bookkeeping parameters of the backup
 * library element, and the recorded callbacks. Where callbacks are counted or their order matters,
 * the record is cleared after the preparation, so that it holds the reports of the calls under
 * test alone.
 */
#include "MemChecksum.h"
#include "RecordingCallback.h"
#include "StorageFixture.h"
#include "TGrpMngr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lp = param::kBackupLibrary;

namespace {

// The generator is a member with a fixed seed, so each test draws the same values on each run,
// whatever ran before it.
class StoreRecallTest : public ::testing::Test {
protected:
    void SetUp() override { a.Reset(); }
    BareMemory& a = FirstMemory();
    std::mt19937 rng{11};

    // The backup library element keeps one channel per library, so the library index goes in as
    // the channel.
    int32_t LibParam(uint32_t library, uint32_t param) {
        return a.E(elem::kBackupLibrary).GetIndParam(library, param, true);
    }
    std::vector<uint8_t> Entry(CLibraryBase& lib, uint16_t number) {
        std::vector<uint8_t> image(lib.GetDataSize(), 0);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns the image.
        EXPECT_EQ(lib.GetData(number, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
        return image;
    }
    // Changes just the elements that the current layout of this variant delivers. A recall does
    // not write the others back, so random values there would stay behind and spoil the
    // comparison.
    void RandomizeDelivered(uint32_t library, uint16_t variant) {
        const CollectionDesc& row = gLibraryDesc.libraries[library].variants[variant];
        for (uint32_t e : LayoutElements(CurrentLayout(row), true))
            Randomize(a.E(e), rng);
        // The two sides of each stereo input share a group, as in every scene the console stores.
        if (library == CLibraryBase::kLibScene)
            a.memory().GetGrpMngr()->restoreReturnPairs(kPlaneMaskAll);
    }
};

// Store, change every delivered value, recall: the current data is the entry again, byte for byte.
TEST_F(StoreRecallTest, EveryLibraryVariantRecallsWhatItStored) {
    for (uint32_t l = 0; l < a.memory().GetNumLibraries(); ++l) {
        CLibraryBase& lib = a.Lib(l);
        for (uint16_t v = 0; v < lib.GetNumVariant(); ++v) {
            // The first number above the read-only entries. Each variant stores over the one
            // before it in this same entry.
            const uint16_t n = static_cast<uint16_t>(lib.GetReadOnlyMax() + 1);
            RandomizeDelivered(l, v);
            uint16_t channel = 2;
            if (l == CLibraryBase::kLibEffect) {
                // Effect types that cannot run in every unit are recalled in unit 0.
                channel = 0;
            }
            int16_t r = lib.Store(v, channel, n, kPlaneMaskAll, 0);
            // Some libraries have no channel 2. They refuse the store, and channel 0 is then used
            // for the store, the recall and the final collection alike.
            if (r == kMemOutOfRange) {
                channel = 0;
                r = lib.Store(v, channel, n, kPlaneMaskAll, 0);
            }
            ASSERT_EQ(r, kMemOk) << l << " " << v << " " << channel;
            ASSERT_TRUE(lib.HasValidData(n, true)) << l << " " << v;
            // Without this second change the current data would equal the entry already, and a
            // recall that did nothing would pass.
            RandomizeDelivered(l, v);
            ASSERT_EQ(lib.Recall(v, channel, n, kPlaneMaskAll, false, 0), kMemOk) << l << " " << v;
            std::vector<uint8_t> current(lib.GetDataSize(), 0);
            ASSERT_EQ(
                lib.GetCurrentData(v, channel, current.data(), static_cast<uint32_t>(current.size()), false),
                kMemOk);
            EXPECT_EQ(Entry(lib, n), current) << "library " << l << " variant " << v;
        }
    }
}

// Bit 0 of the undo status stands for a store that can be undone. It is set by hand first, so that
// the store has something to clear: an empty entry has no old image to go back to.
TEST_F(StoreRecallTest, StoringIntoAnEmptyEntryDropsTheStoreUndoAndTakesTheCurrentTitle) {
    CLibraryBase& scenes = a.Lib(0);
    ASSERT_EQ(scenes.SetCurrentTitle("Opening Act     ", kPlaneMaskAll, 0), kMemOk);
    a.E(elem::kBackupLibrary).SetIndParamCore(0, lp::kLibUndoStatus, 1, 0);
    ASSERT_EQ(scenes.Store(0, 0, 5, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibUndoStatus) & 1, 0);
    EXPECT_TRUE(scenes.HasValidData(5, true));
    // Titles are 16 characters padded with spaces; the seventeenth holds the terminator.
    char title[17];
    ASSERT_EQ(scenes.GetTitle(5, title), kMemOk);
    EXPECT_EQ(std::string(title), "Opening Act     ");
    EXPECT_EQ(LibParam(0, lp::kLibNow), 5);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 5);
}

TEST_F(StoreRecallTest, StoringOverAValidEntryKeepsItsOldImageForUndo) {
    CLibraryBase& scenes = a.Lib(0);
    ASSERT_EQ(scenes.Store(0, 0, 5, kPlaneMaskAll, 0), kMemOk);
    // Makes the current data differ from entry 5, so the second store really replaces something.
    a.E(elem::kInputFader).SetIndParamCore(4, 0, 600, 0);
    RecordedCallbacks().clear();
    ASSERT_EQ(scenes.Store(0, 0, 5, kPlaneMaskAll, 0), kMemOk);
    std::vector<uint32_t> kinds;
    for (const auto& c : RecordedCallbacks())
        if (c.kind == kCallbackLibUndoStatus || c.kind == kCallbackLibStore)
            kinds.push_back(c.kind);
    // The undo status is reported before the store itself. Other kinds of callback may be recorded
    // too, hence the selection above.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{kCallbackLibUndoStatus, kCallbackLibStore}));
    const auto undo = RecordedOfKind(kCallbackLibUndoStatus);
    EXPECT_EQ((std::vector<uint32_t>(undo[0].words, undo[0].words + 4)), (std::vector<uint32_t>{0, 5, 0, 1}));
    EXPECT_EQ(scenes.GetUndoStatus() & 1, 1);
    EXPECT_EQ(LibParam(0, lp::kLibStoreUndoNum), 5);
}

// Bit 1 of the undo status, value 2, stands for a recall that can be undone. It survives a store
// into the entry that kLibLast names, here 5, and is dropped by a store into a different one, here
// 6.
TEST_F(StoreRecallTest, StoringTheLastNumberAgainKeepsTheRecallUndo) {
    CLibraryBase& scenes = a.Lib(0);
    ASSERT_EQ(scenes.Store(0, 0, 5, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(scenes.Recall(0, 0, 5, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(scenes.GetUndoStatus() & 2, 2);
    ASSERT_EQ(scenes.Store(0, 0, 5, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 5);
    EXPECT_EQ(scenes.GetUndoStatus() & 2, 2);
    ASSERT_EQ(scenes.Store(0, 0, 6, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(scenes.GetUndoStatus() & 2, 0);
}

// Each refusal has its own cause: 200 lies past the end, 40 is one of the read-only presets, and
// 50 is writable until it is protected. The number with bit 15 set is accepted by library 1 but
// not by the equaliser library.
TEST_F(StoreRecallTest, StoreRefusals) {
    CLibraryBase& eq = a.Lib(5);
    EXPECT_EQ(eq.Store(0, 0, 200, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_EQ(eq.Store(0, 0, 40, kPlaneMaskAll, 0), kMemReadOnly);
    EXPECT_EQ(eq.Store(0, 0, 0x8000 | 50, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_EQ(a.Lib(1).Store(0, 0, 0x8000 | 1, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(eq.Store(1, 0, 50, kPlaneMaskAll, 0), kMemOutOfRange); // no variant 1
    ASSERT_EQ(eq.Store(0, 0, 50, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(eq.SetProtect(50, true, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(eq.Store(0, 0, 50, kPlaneMaskAll, 0), kMemProtected);
    // A channel beyond the equaliser's 56 input channels changes nothing.
    const int32_t now = LibParam(5, lp::kLibNow);
    // Cleared after the successful store and the protection, which may have left reports of their
    // own.
    RecordedCallbacks().clear();
    EXPECT_EQ(eq.Store(0, 56, 60, kPlaneMaskAll, 0), kMemOutOfRange);
    EXPECT_FALSE(eq.HasValidData(60, true));
    EXPECT_EQ(LibParam(5, lp::kLibNow), now);
    EXPECT_TRUE(RecordedCallbacks().empty());
    // Entry 50 holds valid data, so the channel is the one reason left for refusing this recall.
    EXPECT_EQ(eq.Recall(0, 56, 50, kPlaneMaskAll, false, 0), kMemOutOfRange);
    EXPECT_TRUE(RecordedCallbacks().empty());
}

// The title belongs to the store: when the store is refused, as for the read-only entry 10, the
// title that was current before the call must still be there.
TEST_F(StoreRecallTest, StoreWithTitleTitlesOnlyAStoredEntry) {
    CLibraryBase& eq = a.Lib(5);
    ASSERT_EQ(eq.StoreWithTitle(0, 0, 60, "Bright Guitar   ", kPlaneMaskAll, 0), kMemOk);
    char title[17];
    ASSERT_EQ(eq.GetTitle(60, title), kMemOk);
    EXPECT_EQ(std::string(title), "Bright Guitar   ");
    EXPECT_TRUE(eq.HasValidData(60, true));
    // Taken after the successful store, as the reference for the check that follows the refused
    // one.
    char current[17];
    ASSERT_EQ(eq.GetCurrentTitle(current), kMemOk);
    EXPECT_EQ(eq.StoreWithTitle(0, 0, 10, "Never           ", kPlaneMaskAll, 0), kMemReadOnly);
    ASSERT_EQ(eq.GetCurrentTitle(title), kMemOk);
    EXPECT_EQ(std::string(title), std::string(current));
}

// With scenes 1, 3 and 5 stored, the steps start from the last recalled number: 3 goes on to 5,
// then back to 3 and 1. Stepping past either end fails and leaves kLibLast alone. The two ends
// give different codes, and the step down from 1 does not reach the factory scene 0.
TEST_F(StoreRecallTest, NextAndPreviousRecallsStepOverEmptyScenes) {
    CLibraryBase& scenes = a.Lib(0);
    for (uint16_t n : {1, 3, 5})
        ASSERT_EQ(scenes.Store(0, 0, n, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(scenes.Recall(0, 0, 3, kPlaneMaskAll, false, 0), kMemOk);
    ASSERT_EQ(scenes.Recall(0, 0, kLibEntryNext, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 5);
    EXPECT_EQ(scenes.Recall(0, 0, kLibEntryNext, kPlaneMaskAll, false, 0), kMemOutOfRange);
    ASSERT_EQ(scenes.Recall(0, 0, kLibEntryPrevious, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 3);
    ASSERT_EQ(scenes.Recall(0, 0, kLibEntryPrevious, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 1);
    EXPECT_EQ(scenes.Recall(0, 0, kLibEntryPrevious, kPlaneMaskAll, false, 0), kMemNotAvailable);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 1);
    // Library 1 does not take the relative numbers at all.
    EXPECT_EQ(a.Lib(1).Recall(0, 0, kLibEntryNext, kPlaneMaskAll, false, 0), kMemOutOfRange);
    // An empty entry asked for by its own number is an error and is not stepped over.
    EXPECT_EQ(scenes.Recall(0, 0, 7, kPlaneMaskAll, false, 0), kMemInvalidCheckSum);
}

// An entry remembers the variant it was stored from, yet may be recalled through another one:
// variant 1 addresses the matrix equalisers and variant 0 those of the mixes. The values then have
// to agree parameter by parameter across the two elements.
TEST_F(StoreRecallTest, OutputEqualiserVariantsRecallAcrossTheirKinds) {
    CLibraryBase& eq = a.Lib(6);
    ASSERT_EQ(eq.Store(1, 2, 10, kPlaneMaskAll, 0), kMemOk);         // matrix 2's equaliser
    EXPECT_EQ(eq.Recall(0, 5, 10, kPlaneMaskAll, false, 0), kMemOk); // onto mix 5
    for (uint32_t p = 0; p < a.E(elem::kMixEQ).GetNumParams(); ++p) {
        if (p == param::kMixEQ::kEQFlat)
            continue; // not in the entry
        EXPECT_EQ(a.E(elem::kMixEQ).GetIndParamCore(5, p), a.E(elem::kMatrixEQ).GetIndParamCore(2, p)) << p;
    }
    EXPECT_EQ(eq.Recall(3, 0, 10, kPlaneMaskAll, false, 0), kMemOutOfRange);
    // An entry naming a variant the library lacks is not valid at all.
    uint8_t* slot = eq.GetAddress(10);
    // Byte 19 of the entry names its variant. The checksum is computed again so that the unknown
    // variant is the one thing wrong with the entry, and the valid cache is rebuilt because the
    // slot was written behind the library's back.
    slot[19] = 5;
    mem_StoreCheckSumLong(slot, 64);
    eq.CalcValidCache();
    EXPECT_EQ(eq.Recall(0, 0, 10, kPlaneMaskAll, false, 0), kMemInvalidCheckSum);
}

// The same sequence without preview sets bit 1 of the undo status.
TEST_F(StoreRecallTest, RecallInPreviewKeepsNoRecallUndo) {
    CLibraryBase& scenes = a.Lib(0);
    ASSERT_EQ(scenes.Store(0, 0, 2, kPlaneMaskAll, 0), kMemOk);
    a.E(elem::kBackupKeySelect).SetIndParamCore(0, param::kBackupKeySelect::kKeySelectPreview, 1, 0);
    ASSERT_EQ(scenes.Recall(0, 0, 2, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(LibParam(0, lp::kLibUndoStatus) & 2, 0);
    a.E(elem::kBackupKeySelect).SetIndParamCore(0, param::kBackupKeySelect::kKeySelectPreview, 0, 0);
}

// Type 41 is stored from unit 0 and refused by unit 3, but runs in unit 2. The refused recall
// leaves type 2 in unit 3, while the current and last numbers of the library and the last number
// kept for that unit all become 60. Callers therefore cannot take moved numbers as proof of a
// delivery.
TEST_F(StoreRecallTest, AnEffectThatCannotRunInTheUnitMovesOnlyTheNumbers) {
    CLibraryBase& fx = a.Lib(9);
    a.E(elem::kEffect).SetIndParamCore(0, param::kEffect::kEffectType, 41, 0);
    ASSERT_EQ(fx.Store(0, 0, 60, kPlaneMaskAll, 0), kMemOk);
    a.E(elem::kEffect).SetIndParamCore(3, param::kEffect::kEffectType, 2, 0);
    EXPECT_EQ(fx.Recall(0, 3, 60, kPlaneMaskAll, false, 0), kMemEffectNotAvailable);
    EXPECT_EQ(a.E(elem::kEffect).GetIndParamCore(3, param::kEffect::kEffectType), 2);
    EXPECT_EQ(LibParam(9, lp::kLibNow), 60);
    EXPECT_EQ(LibParam(9, lp::kLibLast), 60);
    EXPECT_EQ(a.E(elem::kBackupEffectLibrary).GetIndParamCore(3, param::kBackupEffectLibrary::kEffectLibLast),
              60);
    EXPECT_EQ(fx.Recall(0, 2, 60, kPlaneMaskAll, false, 0), kMemOk);
    EXPECT_EQ(a.E(elem::kEffect).GetIndParamCore(2, param::kEffect::kEffectType), 41);
}

// Walks through the refusals before the one clear that succeeds. Entry 50 is first empty, then
// stored and protected, and can be cleared once the protection is taken off.
TEST_F(StoreRecallTest, ClearEmptiesAStoredEntry) {
    // Entry 5 is empty here, but the answer differs from that for an empty dynamics entry below:
    // the scene library turns the call down as such.
    EXPECT_EQ(a.Lib(0).Clear(5, kPlaneMaskAll, 0), kMemNotAvailable); // scenes are cleared by editing
    CLibraryBase& dyn = a.Lib(7);
    EXPECT_EQ(dyn.Clear(50, kPlaneMaskAll, 0), kMemInvalidCheckSum);
    EXPECT_EQ(dyn.Clear(41, kPlaneMaskAll, 0), kMemReadOnly);
    EXPECT_EQ(dyn.Clear(200, kPlaneMaskAll, 0), kMemOutOfRange);
    ASSERT_EQ(dyn.Store(3, 1, 50, kPlaneMaskAll, 0), kMemOk);
    ASSERT_EQ(dyn.SetProtect(50, true, kPlaneMaskAll, 0), kMemOk);
    EXPECT_EQ(dyn.Clear(50, kPlaneMaskAll, 0), kMemProtected);
    ASSERT_EQ(dyn.SetProtect(50, false, kPlaneMaskAll, 0), kMemOk);
    RecordedCallbacks().clear();
    ASSERT_EQ(dyn.Clear(50, kPlaneMaskAll, 0), kMemOk);
    EXPECT_FALSE(dyn.HasValidData(50, true));
    const auto cleared = RecordedOfKind(kCallbackLibClear);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].words[1], 50u);
}

// Refuses whatever it is asked about, so a value that still arrives has gone round the filter.
bool RefuseAll(CElement**, uint32_t, uint32_t, uint32_t, uint32_t) {
    return false;
}

// The image is taken with the gain at 100 and the gain is then set to -100, so the value shows
// whether a delivery took place: -100 after the filtered call, 100 after the unfiltered one.
TEST_F(StoreRecallTest, SetCurrentDataWithoutFilterDeliversWhatTheFilterHoldsBack) {
    CLibraryBase& eq = a.Lib(5);
    CElement& inEq = a.E(elem::kInputEQ);
    inEq.SetIndParamCore(7, param::kInputEQ::kEQ1G, 100, 0);
    std::vector<uint8_t> image(eq.GetDataSize(), 0);
    ASSERT_EQ(eq.GetCurrentData(0, 7, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
    inEq.SetIndParamCore(7, param::kInputEQ::kEQ1G, -100, 0);
    eq.SetDeliverFilter(RefuseAll);
    RecordedCallbacks().clear();
    ASSERT_EQ(eq.SetCurrentData(0, 7, kPlaneMaskAll, image.data(), 64, true, 0), kMemOk);
    EXPECT_EQ(inEq.GetIndParamCore(7, param::kInputEQ::kEQ1G), -100);
    ASSERT_EQ(eq.SetCurrentData(0, 7, kPlaneMaskAll, image.data(), 64, false, 0), kMemOk);
    EXPECT_EQ(inEq.GetIndParamCore(7, param::kInputEQ::kEQ1G), 100);
    DeliverFilter filter = nullptr;
    eq.GetDeliverFilter(&filter);
    EXPECT_EQ(filter, &RefuseAll);
    // Later tests use the same memory, so the refusing filter must not stay installed.
    eq.SetDeliverFilter(nullptr);
    const auto reported = RecordedOfKind(kCallbackLibCurrentData);
    // Both calls are reported, even the one whose values the filter held back. The words follow
    // the order of a recall report, library, number, variant and channel, with 0xffff in place of
    // an entry number.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>(reported[0].words, reported[0].words + 4)),
              (std::vector<uint32_t>{5, 0xffff, 0, 7}));
}

TEST_F(StoreRecallTest, RedeliveringTheSameSceneWritesAndMarksNothing) {
    CLibraryBase& scenes = a.Lib(0);
    ASSERT_EQ(scenes.Store(0, 0, 9, kPlaneMaskAll, 0), kMemOk);
    // The store may itself mark and report, so both traces are wiped before the delivery under
    // test.
    for (uint32_t i = 0; i < a.memory().GetNumElements(); ++i)
        a.E(i).ResetAllParamDirty(kPlaneMaskAll);
    RecordedCallbacks().clear();
    const std::vector<uint8_t> image = Entry(scenes, 9);
    // The entry was just stored from the current data, so each value delivered equals the one
    // already there. Such a write must neither mark a plane dirty nor call back.
    ASSERT_EQ(scenes.DeliverParamsFromBuffer(0, 0, 0, kPlaneMaskAll, image.data(),
                                             static_cast<uint32_t>(image.size())),
              kMemOk);
    EXPECT_TRUE(RecordedCallbacks().empty());
    for (uint32_t i = 0; i < a.memory().GetNumElements(); ++i)
        EXPECT_FALSE(a.E(i).GetElementDirty(kPlaneMaskAll)) << i;
}

// Scene 0 is the last recalled number after a reset. The partial reset has to bring the altered
// fader back to its default through that scene.
TEST_F(StoreRecallTest, TheFactorySceneIsRecalledAtPowerOn) {
    CLibraryBase& scenes = a.Lib(0);
    EXPECT_EQ(LibParam(0, lp::kLibLast), 0);
    a.E(elem::kInputFader).SetIndParamCore(0, 0, 1000, 0);
    a.memory().PowerOnReset(false);
    EXPECT_EQ(a.E(elem::kInputFader).GetIndParamCore(0, 0), a.E(elem::kInputFader).GetIndParamDefault(0));
    std::vector<uint8_t> image(scenes.GetDataSize(), 0);
    ASSERT_EQ(scenes.GetCurrentData(0, 0, image.data(), static_cast<uint32_t>(image.size()), false), kMemOk);
    const std::vector<uint8_t> preset = Entry(scenes, 0);
    // The initial procedure then gives the converter setup and the host its start values.
    for (uint32_t e : {uint32_t(elem::kWK370Setup), uint32_t(elem::kWK370Host)}) {
        CElement& x = a.E(e);
        for (uint32_t ch = 0; ch < x.GetNumChannels(); ++ch)
            for (uint32_t q = 0; q < x.GetNumParams(); ++q) {
                uint32_t offset = 0, size = 0;
                // Parameters that have no place in the scene answer with another code and are
                // passed over. The offsets count from byte 28 of the image.
                if (x.GetIndSceneParamAddressOffset(ch, q, &offset, &size, nullptr) == kMemOk)
                    std::memcpy(image.data() + 28 + offset, preset.data() + 28 + offset, size);
            }
    }
    // Every other scene element's bytes match the factory scene.
    EXPECT_EQ(std::memcmp(image.data() + 28, preset.data() + 28, image.size() - 32), 0);
}

TEST_F(StoreRecallTest, APartialPowerOnResetKeepsTheEntriesAndAFullOneEmptiesThem) {
    CLibraryBase& eq = a.Lib(5);
    ASSERT_EQ(eq.Store(0, 4, 77, kPlaneMaskAll, 0), kMemOk);
    a.memory().PowerOnReset(false);
    EXPECT_TRUE(eq.HasValidData(77, false));
    EXPECT_TRUE(eq.HasValidData(77, true));
    a.memory().PowerOnReset(true);
    EXPECT_FALSE(eq.HasValidData(77, false));
    // Entry 40 is a read-only preset, so it is valid even after the full reset.
    EXPECT_TRUE(eq.HasValidData(40, false));
}

// The entry is stored from channel 5 and recalled to channel 6; both reports carry 6, the target.
// The plane mask 3 comes back as the flags of the closing report.
TEST_F(StoreRecallTest, ARecallIsReportedBeforeAndAfterItsDelivery) {
    CLibraryBase& dyn = a.Lib(7);
    ASSERT_EQ(dyn.Store(2, 5, 60, kPlaneMaskAll, 0), kMemOk);
    RecordedCallbacks().clear();
    ASSERT_EQ(dyn.Recall(2, 6, 60, 3, false, 0), kMemOk);
    const auto begin = RecordedOfKind(kCallbackLibRecallBegin);
    const auto end = RecordedOfKind(kCallbackLibRecall);
    ASSERT_EQ(begin.size(), 1u);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>(begin[0].words, begin[0].words + 4)),
              (std::vector<uint32_t>{7, 60, 2, 6}));
    EXPECT_EQ((std::vector<uint32_t>(end[0].words, end[0].words + 4)), (std::vector<uint32_t>{7, 60, 2, 6}));
    EXPECT_EQ(end[0].flags, 3u);
    // The two reports enclose whatever the delivery itself calls back, so they must be the first
    // and the last in the record.
    EXPECT_EQ(RecordedCallbacks().front().kind, kCallbackLibRecallBegin);
    EXPECT_EQ(RecordedCallbacks().back().kind, kCallbackLibRecall);
    EXPECT_EQ(LibParam(7, lp::kLibNow), 60);
    EXPECT_EQ(LibParam(7, lp::kLibEditFlag), 0);
    // Once the recall has returned, the library must no longer say that one is under way.
    uint16_t number = 0;
    EXPECT_FALSE(dyn.GetLibRecalling(&number));
}

} // namespace
