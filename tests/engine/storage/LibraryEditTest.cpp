// The scene list edited through its sort table, and the undo of store, recall, clear and edits.
#include "FactoryMemory.h"
#include "MemChecksum.h"
#include "RecordingCallback.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lp = param::kBackupLibrary;

namespace {

// The highest scene number. Scene 0 is the preset, so a full sort table has 301 entries and takes
// 602 bytes.
constexpr uint16_t kLast = 300;

class LibraryEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.Reset();
        // The library state lives in the backup area, which a reset keeps.
        a.E(elem::kBackupLibrary).SetIndParamCore(0, lp::kLibEditCopyStatus, 0, 0);
        scenes().ClearEditUndo();
        scenes().ClearStoreUndo();
        scenes().ClearRecallUndo();
        // Anything announced while the state was being cleared is dropped, so that a test counts
        // just its own callbacks.
        RecordedCallbacks().clear();
    }
    BareMemory& a = FirstMemory();
    CLibraryBase& scenes() { return a.Lib(CLibraryBase::kLibScene); }

    int32_t LibParam(uint32_t param) { return a.E(elem::kBackupLibrary).GetIndParam(0, param, true); }

    std::vector<uint8_t> Identity() {
        // Each scene number takes two big-endian bytes, so the entry of scene k starts at offset 2
        // * k. The tests patch the table by these offsets: 2 is scene 1, 4 is scene 2 and 10 is
        // scene 5.
        std::vector<uint8_t> t(2 * (kLast + 1));
        for (uint16_t k = 0; k <= kLast; ++k)
            mem_WriteBE16(t.data() + 2 * k, k);
        return t;
    }

    // A scene image titled with its number, from the current scene.
    std::vector<uint8_t> SceneImage(uint16_t number) {
        std::vector<uint8_t> image(scenes().GetDataSize(), 0);
        scenes().GetCurrentData(0, 0, image.data(), static_cast<uint32_t>(image.size()), false);
        char title[17];
        // "Scene " has 6 characters and the number is padded to 10, which makes the 16 bytes of
        // the title field. Number 7 gives "Scene 7" and nine spaces. The 17th byte holds the
        // terminator, which is not copied into the image.
        std::snprintf(title, sizeof title, "Scene %-10u", number);
        std::memcpy(image.data(), title, 16);
        // Has to come after the title is written, because the checksum covers the title bytes too.
        mem_StoreCheckSumLong(image.data(), static_cast<uint32_t>(image.size()));
        return image;
    }

    // Stores a titled image in each scene from first to last, so a scene can be recognised by its
    // title after it has moved. A failed assertion leaves only this helper, and the calling test
    // goes on.
    void Fill(uint16_t first = 1, uint16_t last = kLast) {
        for (uint16_t n = first; n <= last; ++n) {
            const auto image = SceneImage(n);
            ASSERT_EQ(scenes().SetData(n, image.data(), static_cast<uint32_t>(image.size()), 0, true, 0),
                      kMemOk);
        }
        RecordedCallbacks().clear();
    }

    std::string Title(uint16_t number) {
        // Zeroed first, so that a call which writes no title gives an empty string and not
        // leftover stack bytes.
        char title[17] = {};
        scenes().GetTitle(number, title);
        return title;
    }
    std::string TitleOf(uint16_t number) {
        char title[17];
        // Must stay the same format as in SceneImage, padding included, since the tests compare
        // the two as whole strings.
        std::snprintf(title, sizeof title, "Scene %-10u", number);
        return title;
    }
    std::vector<uint8_t> Entry(uint16_t number) {
        // Bytes that GetData does not fill stay 0, so an entry that could not be read compares
        // unequal to a filled one.
        std::vector<uint8_t> image(scenes().GetDataSize(), 0);
        scenes().GetData(number, image.data(), static_cast<uint32_t>(image.size()), false);
        return image;
    }
    std::vector<uint8_t> Order() {
        std::vector<uint8_t> t(scenes().GetSortTableSize());
        scenes().GetSortTable(t.data(), static_cast<uint32_t>(t.size()));
        return t;
    }
};

// After scene 5 is cut, old scene 6 answers as 5 and so on up to old 300, which answers as 299 and
// leaves 300 empty. Order and image are compared separately after the undo, because a restored
// table alone would not prove that the cut scene's contents came back.
TEST_F(LibraryEditTest, CutRenumbersTheListAndEditUndoRestoresOrderAndImage) {
    Fill();
    const auto before = Order();
    const auto scene5 = Entry(5);
    ASSERT_EQ(scenes().EditCut(5, false, 0x7ff, 0), kMemOk);
    for (uint16_t n = 5; n < kLast; ++n)
        ASSERT_EQ(Title(n), TitleOf(n + 1)) << n;
    EXPECT_FALSE(scenes().HasValidData(kLast, false));
    // A cut also fills the copy buffer. Status 1 stands for a copied scene with data, against the
    // 0 that SetUp wrote.
    EXPECT_EQ(LibParam(lp::kLibEditCopyStatus), 1);
    EXPECT_EQ(LibParam(lp::kLibEditUndoStatus), 1);
    EXPECT_EQ(LibParam(lp::kLibEditUndoNum), 5);
    ASSERT_EQ(RecordedOfKind(kCallbackLibEditCutEnd).size(), 1u);
    ASSERT_EQ(RecordedOfKind(kCallbackLibEditCut).size(), 1u);
    EXPECT_EQ(RecordedOfKind(kCallbackLibEditCut)[0].words[1], 5u);

    ASSERT_EQ(scenes().EditUndo(0x7ff, 0), kMemOk);
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(Entry(5), scene5);
    EXPECT_TRUE(scenes().HasValidData(5, false));
    EXPECT_EQ(RecordedOfKind(kCallbackLibEditUndo).back().words[3], 1u);
    // One step only.
    EXPECT_EQ(scenes().EditUndo(0x7ff, 0), kMemNotAvailable);
}

// The list is full, so opening a gap at 10 moves old 10 to 11 and old 299 to 300, and old 300
// drops out. The undo therefore needs the image of scene 300 as well as the old order.
TEST_F(LibraryEditTest, InsertPushesTheLastSceneOutAndItsUndoBringsItBack) {
    Fill();
    ASSERT_EQ(scenes().EditCopy(20, 0x7ff, 0), kMemOk);
    const auto last = Entry(kLast);
    ASSERT_EQ(scenes().EditInsert(10, 0x7ff, 0), kMemOk);
    EXPECT_EQ(Title(10), TitleOf(20));
    EXPECT_TRUE(scenes().HasValidData(10, true));
    for (uint16_t n = 11; n <= kLast; ++n)
        ASSERT_EQ(Title(n), TitleOf(n - 1)) << n;
    ASSERT_EQ(scenes().EditUndo(0x7ff, 0), kMemOk);
    for (uint16_t n = 1; n <= kLast; ++n)
        ASSERT_EQ(Title(n), TitleOf(n)) << n;
    EXPECT_EQ(Entry(kLast), last);
}

TEST_F(LibraryEditTest, CutOfAnEmptySceneInsertsAnEmptyGap) {
    Fill(1, 6);
    ASSERT_EQ(scenes().EditCut(7, false, 0x7ff, 0), kMemOk);
    // Status 2 means that the copy is an empty scene. It still counts as something to insert: the
    // insert below opens a gap at 3 and old scene 3 becomes 4.
    EXPECT_EQ(LibParam(lp::kLibEditCopyStatus), 2);
    ASSERT_EQ(scenes().EditInsert(3, 0x7ff, 0), kMemOk);
    EXPECT_FALSE(scenes().HasValidData(3, false));
    EXPECT_EQ(Title(4), TitleOf(3));
}

TEST_F(LibraryEditTest, EditsRefuseProtectedReadOnlyAndMissingInput) {
    Fill(1, 10);
    ASSERT_EQ(scenes().SetProtect(4, true, 0x7ff, 0), kMemOk);
    // The same paste gives kMemProtected once a copy exists, so a missing copy is reported ahead
    // of the protection.
    EXPECT_EQ(scenes().EditPaste(4, 0x7ff, 0), kMemNotAvailable); // nothing copied yet
    EXPECT_EQ(scenes().EditInsert(4, 0x7ff, 0), kMemNotAvailable);
    ASSERT_EQ(scenes().EditCopy(2, 0x7ff, 0), kMemOk);
    const auto order = Order();
    struct Refusal {
        const char* what;
        int16_t result;
        int16_t expected;
    };
    // The calls run in order while the array is being built, so all results are in before the loop
    // compares them. Copying an empty scene fails with a checksum error, although cutting an empty
    // scene is allowed.
    const Refusal refusals[] = {
        {"paste onto a protected scene", scenes().EditPaste(4, 0x7ff, 0), kMemProtected},
        {"paste onto scene 0", scenes().EditPaste(0, 0x7ff, 0), kMemOutOfRange},
        {"paste beyond the list", scenes().EditPaste(kLast + 1, 0x7ff, 0), kMemOutOfRange},
        {"cut of a protected scene", scenes().EditCut(4, false, 0x7ff, 0), kMemProtected},
        {"clear of a protected scene", scenes().EditClear(4, false, 0x7ff, 0), kMemProtected},
        {"insert at scene 0", scenes().EditInsert(0, 0x7ff, 0), kMemOutOfRange},
        {"copy of an empty scene", scenes().EditCopy(50, 0x7ff, 0), kMemInvalidCheckSum},
        {"edit on a library without edit set", a.Lib(CLibraryBase::kLibEffect).EditCut(60, false, 0x7ff, 0),
         kMemNotAvailable},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(r.result, r.expected) << r.what;
    EXPECT_EQ(Order(), order);
    // A refused edit must not leave an undo behind, or a later EditUndo would revert a change that
    // never took place.
    EXPECT_EQ(LibParam(lp::kLibEditUndoStatus), 0);
    // Forced, a protected scene can be cleared, and a clear can always be undone.
    const auto scene4 = Entry(4);
    // The second argument overrides the protection; with false the same call was refused above.
    ASSERT_EQ(scenes().EditClear(4, true, 0x7ff, 0), kMemOk);
    EXPECT_FALSE(scenes().HasValidData(4, false));
    ASSERT_EQ(scenes().EditUndo(0x7ff, 0), kMemOk);
    EXPECT_EQ(Entry(4), scene4);
    // The undo brings back the protection together with the image.
    EXPECT_TRUE(scenes().GetProtect(4));
}

// The source is protected but the pasted scene must not be, so protection does not travel with a
// copy.
TEST_F(LibraryEditTest, PasteKeepsTheCopyUnprotectedAndIsUndone) {
    Fill(1, 10);
    ASSERT_EQ(scenes().SetProtect(2, true, 0x7ff, 0), kMemOk);
    ASSERT_EQ(scenes().EditCopy(2, 0x7ff, 0), kMemOk);
    const auto target = Entry(8);
    ASSERT_EQ(scenes().EditPaste(8, 0x7ff, 0), kMemOk);
    EXPECT_EQ(Title(8), TitleOf(2));
    EXPECT_FALSE(scenes().GetProtect(8));
    EXPECT_TRUE(scenes().HasValidData(8, true));
    ASSERT_EQ(scenes().EditUndo(0x7ff, 0), kMemOk);
    EXPECT_EQ(Entry(8), target);
}

TEST_F(LibraryEditTest, SortTableTakesOnlyAPermutationThatKeepsThePresets) {
    Fill(1, 3);
    // Scenes 1 and 2 trade places at offsets 2 and 4, which leaves a valid permutation with scene
    // 0 in its slot.
    std::vector<uint8_t> swapped = Identity();
    mem_WriteBE16(swapped.data() + 2, 2);
    mem_WriteBE16(swapped.data() + 4, 1);
    const auto order = Order();
    std::vector<uint8_t> shortTable(swapped.begin(), swapped.end() - 1);
    std::vector<uint8_t> shared = Identity();
    mem_WriteBE16(shared.data() + 4, 1); // numbers 1 and 2 in one slot
    // Still a permutation, as 0 and 5 only change places, but it moves scene 0 out of slot 0 and
    // has to be refused for that alone.
    std::vector<uint8_t> movedPreset = Identity();
    mem_WriteBE16(movedPreset.data(), 5);
    mem_WriteBE16(movedPreset.data() + 10, 0);
    std::vector<uint8_t> beyond = Identity();
    mem_WriteBE16(beyond.data() + 2, kLast + 1);
    // The order is compared after each bad table, which shows that none of them is applied in part
    // before it is refused.
    for (const auto* bad : {&shortTable, &shared, &movedPreset, &beyond}) {
        EXPECT_EQ(scenes().SetSortTable(bad->data(), static_cast<uint32_t>(bad->size())), kMemWrongDataSize);
        EXPECT_EQ(Order(), order);
    }
    std::vector<uint8_t> small(scenes().GetSortTableSize() - 1);
    EXPECT_EQ(scenes().GetSortTable(small.data(), static_cast<uint32_t>(small.size())), kMemBufferTooSmall);
    ASSERT_EQ(scenes().SetSortTable(swapped.data(), static_cast<uint32_t>(swapped.size())), kMemOk);
    EXPECT_EQ(Title(1), TitleOf(2));
    EXPECT_EQ(Title(2), TitleOf(1));
    // One callback for the one accepted table; the four refused ones announced nothing.
    EXPECT_EQ(RecordedOfKind(kCallbackLibSortTable).size(), 1u);
}

TEST_F(LibraryEditTest, StoreUndoAlternatesBetweenTheStoredAndTheReplacedImage) {
    Fill(1, 3);
    const auto old = Entry(2);
    ASSERT_EQ(scenes().Store(0, 0, 2, 0x7ff, 0), kMemOk);
    const auto stored = Entry(2);
    // If the stored image equalled the old one, the comparisons after each undo would pass without
    // showing anything.
    ASSERT_NE(stored, old);
    // Bit 0 of the undo status stands for the store undo. Other tests use 2 for recall and 8 for
    // edit.
    ASSERT_EQ(scenes().GetUndoStatus() & 1, 1);
    ASSERT_EQ(scenes().StoreUndo(0x7ff, 0), kMemOk);
    EXPECT_EQ(Entry(2), old);
    // Undoing the undo puts the stored image back, so the two images trade places on each call.
    ASSERT_EQ(scenes().StoreUndo(0x7ff, 0), kMemOk);
    EXPECT_EQ(Entry(2), stored);
    ASSERT_EQ(RecordedOfKind(kCallbackLibUndoStatus).back().words[3], 1u);
    // A protected target is refused; the effect library has no store undo.
    ASSERT_EQ(scenes().SetProtect(2, true, 0x7ff, 0), kMemOk);
    // The undo writes into scene 2, so the protection of that scene stops it like any other store.
    EXPECT_EQ(scenes().StoreUndo(0x7ff, 0), kMemProtected);
    EXPECT_EQ(a.Lib(CLibraryBase::kLibEffect).StoreUndo(0x7ff, 0), kMemNotAvailable);
}

TEST_F(LibraryEditTest, TwoRecallUndosReturnToTheFirstStateAndPreviewHidesIt) {
    CElement& fader = a.E(elem::kInputFader);
    fader.SetIndParamCore(0, 0, 100, 0);
    ASSERT_EQ(scenes().Store(0, 0, 1, 0x7ff, 0), kMemOk);
    fader.SetIndParamCore(0, 0, 200, 0);
    ASSERT_EQ(scenes().Store(0, 0, 2, 0x7ff, 0), kMemOk);
    // The value 300 is never stored: scene 1 holds 100 and scene 2 holds 200. Seeing 300 after the
    // undo proves that it restores the state from before the recall and does not simply recall
    // scene 2.
    fader.SetIndParamCore(0, 0, 300, 0);
    ASSERT_EQ(scenes().Recall(0, 0, 1, 0x7ff, false, 0), kMemOk);
    EXPECT_EQ(fader.GetIndParamCore(0, 0), 100);
    ASSERT_EQ(scenes().RecallUndo(0x7ff, false, 0), kMemOk);
    EXPECT_EQ(fader.GetIndParamCore(0, 0), 300);
    // The two numbers trade places with the state. Scene 2 was the last one used before the
    // recall, so it becomes the last again and scene 1 is what the next undo goes back to.
    EXPECT_EQ(LibParam(lp::kLibLast), 2);
    EXPECT_EQ(LibParam(lp::kLibRecallUndoNum), 1);
    EXPECT_EQ(LibParam(lp::kLibEditFlag), 1);
    ASSERT_EQ(scenes().RecallUndo(0x7ff, false, 0), kMemOk);
    EXPECT_EQ(fader.GetIndParamCore(0, 0), 100);
    EXPECT_EQ(LibParam(lp::kLibLast), 1);
    EXPECT_EQ(LibParam(lp::kLibRecallUndoNum), 2);
    // The flag is 1 after either undo, even here where the fader is back at the 100 that scene 1
    // holds.
    EXPECT_EQ(LibParam(lp::kLibEditFlag), 1);

    a.E(elem::kBackupKeySelect).SetIndParamCore(0, param::kBackupKeySelect::kKeySelectPreview, 1, 0);
    // The preview masks bit 1, the recall undo, and the call itself is refused too.
    EXPECT_EQ(scenes().GetUndoStatus() & 2, 0);
    EXPECT_EQ(scenes().RecallUndo(0x7ff, false, 0), kMemNotAvailable);
    a.E(elem::kBackupKeySelect).SetIndParamCore(0, param::kBackupKeySelect::kKeySelectPreview, 0, 0);
}

TEST_F(LibraryEditTest, UndoBuffersByTypeWithTheirLengths) {
    Fill(1, 2);
    std::vector<uint8_t> buffer(scenes().GetDataSize());
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    // Type 8 is the edit undo and carries the same value as its status bit. Type 3 below is no
    // single bit and is out of range, while 4 is a valid type that has nothing to give.
    EXPECT_EQ(scenes().GetUndoData(8, buffer.data(), size), kMemNotAvailable); // no edit yet
    ASSERT_EQ(scenes().EditClear(2, false, 0x7ff, 0), kMemOk);
    EXPECT_EQ(scenes().GetUndoData(8, buffer.data(), size - 1), kMemBufferTooSmall);
    ASSERT_EQ(scenes().GetUndoData(8, buffer.data(), size), kMemOk);
    // The buffer holds the cleared scene. Its title is built with an explicit length of 16 because
    // the field has no terminator of its own.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 16), TitleOf(2));
    EXPECT_EQ(scenes().GetUndoData(3, buffer.data(), size), kMemOutOfRange);
    EXPECT_EQ(scenes().GetUndoData(4, buffer.data(), size), kMemNotAvailable); // no clear undo
    // A write four bytes too long is refused with the same code as a read that is one byte short.
    EXPECT_EQ(scenes().SetUndoData(1, buffer.data(), size + 4), kMemBufferTooSmall);
    EXPECT_EQ(scenes().SetUndoData(1, buffer.data(), size), kMemOk);
}

} // namespace

namespace {

// Installed as the postRecallSub hook; the 77 on fader 3 is a mark the test can follow from the
// copy to the pasted scene.
void MarkScene0(CElement** elements, uint32_t, uint32_t, uint32_t) {
    // Writes through the scene address the copy is shown at.
    elements[elem::kInputFader]->SetIndParamCore(3, 0, 77, 0);
}

TEST_F(LibraryEditTest, CopyOfSceneZeroTakesTheModelFixUpsAndLeavesThePresetAlone) {
    TScene0ModelProcs procs;
    procs.postRecallSub = MarkScene0;
    a.memory().SetScene0ModelProcs(procs);
    const auto preset = Entry(0);
    ASSERT_EQ(scenes().EditCopy(0, 0x7ff, 0), kMemOk);
    // The hook is removed before the paste, so the 77 found in scene 9 must have entered during
    // the copy.
    a.memory().SetScene0ModelProcs(TScene0ModelProcs{});
    ASSERT_EQ(scenes().EditPaste(9, 0x7ff, 0), kMemOk);
    EXPECT_EQ(Entry(0), preset);
    int32_t fader = 0;
    ASSERT_EQ(scenes().GetIndParam(9, elem::kInputFader, 3, 0, &fader), kMemOk);
    EXPECT_EQ(fader, 77);
    EXPECT_FALSE(scenes().GetProtect(9));
    // The hook wrote to the copy, so the fader of the current scene must not show its value.
    EXPECT_NE(a.E(elem::kInputFader).GetIndParamCore(3, 0), 77);
}

} // namespace

namespace {

// With the console rules the undo numbers are held to the lowest entry while their undo is off:
// every undo must still find its entry.
TEST(LibraryUndoRulesTest, EveryUndoFindsItsEntryUnderTheConsoleRules) {
    FactoryMemory built;
    CLibraryBase& scenes = *built.memory().GetLibrary(CLibraryBase::kLibScene);
    CElement& fader = *built.memory().GetElement(elem::kInputFader);
    auto lib = [&](uint32_t p) {
        return built.memory().GetElement(elem::kBackupLibrary)->GetIndParam(0, p, true);
    };
    fader.SetIndParamCore(0, 0, 100, 0);
    ASSERT_EQ(scenes.Store(0, 0, 3, 0x7ff, 0), kMemOk);
    fader.SetIndParamCore(0, 0, 200, 0);
    // The second store replaces the image holding 100 with one holding 200, so a correct undo
    // makes scene 3 read 100 again.
    ASSERT_EQ(scenes.Store(0, 0, 3, 0x7ff, 0), kMemOk);
    EXPECT_EQ(lib(lp::kLibStoreUndoNum), 3);
    ASSERT_EQ(scenes.StoreUndo(0x7ff, 0), kMemOk);
    int32_t stored = 0;
    ASSERT_EQ(scenes.GetIndParam(3, elem::kInputFader, 0, 0, &stored), kMemOk);
    EXPECT_EQ(stored, 100);

    ASSERT_EQ(scenes.Store(0, 0, 4, 0x7ff, 0), kMemOk);
    ASSERT_EQ(scenes.Recall(0, 0, 3, 0x7ff, false, 0), kMemOk);
    // Scene 4 was the last one used before the recall, so the undo has to name 4 and make it the
    // last again.
    EXPECT_EQ(lib(lp::kLibRecallUndoNum), 4);
    ASSERT_EQ(scenes.RecallUndo(0x7ff, false, 0), kMemOk);
    EXPECT_EQ(lib(lp::kLibLast), 4);

    ASSERT_EQ(scenes.EditCut(3, false, 0x7ff, 0), kMemOk);
    EXPECT_EQ(lib(lp::kLibEditUndoNum), 3);
    EXPECT_EQ(scenes.GetUndoStatus() & 8, 8);
    ASSERT_EQ(scenes.EditUndo(0x7ff, 0), kMemOk);
    // The edit undo is used up after one step, unlike the store and recall undos, which can be
    // repeated.
    EXPECT_EQ(scenes.GetUndoStatus() & 8, 0);
    // During the cut, scene 4 with its 200 had moved into slot 3. Reading 100 shows that the old
    // scene 3 is back.
    ASSERT_EQ(scenes.GetIndParam(3, elem::kInputFader, 0, 0, &stored), kMemOk);
    EXPECT_EQ(stored, 100);
}

} // namespace
