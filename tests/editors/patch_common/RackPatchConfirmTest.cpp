/*
 * Checks what the rack's patch confirmations ask before an equaliser's or effect's input or output
 * is repatched, and when they stay silent. Each test stores an arrangement of patches, points a
 * pop-up or the searchable pop-up at one rack position, and builds the confirmation on that
 * pop-up. Tables of rows then go through runTable, which passes the old and new value to
 * CUA_accept and compares the recorded question. The old value comes from the row, not from
 * memory, so arrangements only need the patches that the search for a conflict should find.
 */
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "PatchConfirmTestSupport.h"
#include "RackPatchConfirmations.h"

using namespace NSPatchCommon;
using namespace patchconfirmtest;

namespace {

// Values of the rack mount type. clearPatches sets the mounts back to 0 as well, so an arrangement
// must mount its units after clearing.
constexpr int kGraphicEqMount = 1;
constexpr int kEffectMount = 3;

class RackPatchConfirmTest : public PatchConfirmTest {
protected:
    // Channels count from 0 and ports from 1, with 0 for no patch: inputPatch(4, 5) puts IN 5 on
    // CH5.
    void inputPatch(int channel, int port) {
        store(elem::kPatchInInput, param::kPatchInInput::kPatchIn, channel, port);
    }
    void insertReturn(int channel, int port) {
        store(elem::kPatchInInsertInput, param::kPatchInInsertInput::kPatchIn, channel, port);
    }
    // Units count from 0, so mount(2, ...) fills the unit that questions call RACK3.
    void mount(int unit, int type) { store(elem::kRackMount, param::kRackMount::kRackMountType, unit, type); }
    // Rack inputs are numbered two per unit. Input 5 gives 5 / 2 = unit 2 and 5 % 2 = 1, the
    // second input, hence RACK3B; this relies on kRackIn2 following kRackIn1 directly.
    void rackSource(int rackInput, int source) {
        store(elem::kPatchOutRackSrc, param::kPatchOutRackSrc::kRackIn1 + rackInput % 2, rackInput / 2,
              source);
    }
    // A pop-up bound to a unit's rack source, as the rack unit windows bind theirs.
    CPopup* rackSourcePopup(int unit, int param) {
        auto* popup = new CPopup(window.get());
        // The address is all that tells an input confirmation its position: the channel is the
        // unit, counted from 0, and the parameter picks the left or right input.
        popup->setMemAPIaddress(elem::kPatchOutRackSrc, static_cast<short>(param), static_cast<short>(unit));
        return popup;
    }

    // Its channel is the rack output index, again two per unit: 2 is the left side of the second
    // unit, 11 the right side of the sixth.
    CSearchablePopup searchable;
};

// Channel 5's insert return is fed by SLOT1-1, its input by IN 5.
TEST_F(RackPatchConfirmTest, EqualiserOutputAsksWhenItsDestinationIsFedOrItMoves) {
    // CH10 is fed by IN 2, while CH6 and CH7 stay free. Clearing first matters because rows share
    // one memory and each arrangement runs four times.
    const auto channel5 = [this] {
        clearPatches();
        insertReturn(4, 57);
        inputPatch(4, 5);
        inputPatch(9, 2);
    };
    searchable.setChannel(2);
    // A row breaks a patch when the new destination already has a source, or when old and new are
    // both set: 0 to 7 asks only with the patch preference on, 6 to 7 also with steal alone, 6 to
    // 0 counts as no break. Destinations 1 to 56 are channel inputs and insert returns follow, so
    // 61 = 56 + 5 is INS CH5. Names are padded to four characters, which is why CH10 runs into
    // "IN". No unit is mounted here, yet GEQ2 is named, so the label follows the index.
    GEQPatchIConfirmUserAction graphic(memAPI, window.get(), &searchable);
    runTable(
        graphic, BoxKind::Closable,
        {
            {"an insert return fed by a slot", channel5, 0, 61, true,
             "Change patch?\n[GEQ2] : NONE -> INS CH5\n\nSLOT1-1 is already patched to INS IN CH5"},
            {"a channel input", channel5, 0, 5, true,
             "Change patch?\n[GEQ2] : NONE -> CH5\n\nIN 5 is already patched to CH5 IN "},
            {"a four-character name", channel5, 0, 10, true,
             "Change patch?\n[GEQ2] : NONE -> CH10\n\nIN 2 is already patched to CH10IN "},
            {"a free destination", channel5, 0, 7, false, "Change patch?\n[GEQ2] : NONE -> CH7"},
            {"moved between free destinations", channel5, 6, 7, true, "Change patch?\n[GEQ2] : CH6 -> CH7"},
            {"removed", channel5, 6, 0, false, "Change patch?\n[GEQ2] : CH6 -> NONE"},
            {"a value beyond the destinations", channel5, 0, 140, false, "Change patch?\n[GEQ2] : NONE -> "},
        });
    // A flexible 15-band equaliser goes into a channel at its insert return.
    Flex15GEQPatchInsertOutConfirmUserAction flex(memAPI, window.get(), &searchable);
    // Value 5 is looked up at CH5's insert return, so the question names SLOT1-1 and not IN 5.
    // CH10 has only an input patch, which does not count here.
    runTable(flex, BoxKind::Closable,
             {
                 {"a channel read at its insert return", channel5, 0, 5, true,
                  "Change patch?\n[GEQ2] : NONE -> CH5\n\nSLOT1-1 is already patched to CH5 IN "},
                 {"a channel without insert return", channel5, 0, 10, false,
                  "Change patch?\n[GEQ2] : NONE -> CH10"},
             });
    // Index 20 would be unit 11 of a rack of eight, so the label is empty. The confirmation was
    // built while the channel was 2, which shows that it reads the channel at each call.
    searchable.setChannel(20);
    runTable(graphic, BoxKind::Closable,
             {{"a rack input beyond the rack", channel5, 0, 7, false, "Change patch?\n[] : NONE -> CH7"}});
}

// Rack input RACK3B (unit 3, an equaliser) takes INS CH5; the effect unit 5 takes INS CH6.
TEST_F(RackPatchConfirmTest, EqualiserInputAsksWhenAnotherEqualiserTakesTheInsertSend) {
    // Source 83 is INS CH5 and 84 is INS CH6. RACK3A also takes MIX1, so the row that selects MIX1
    // proves that a shared mix is no conflict; the mount types decide whether a shared insert send
    // is one.
    const auto sends = [this] {
        clearPatches();
        mount(2, kGraphicEqMount);
        mount(4, kEffectMount);
        rackSource(5, 83);
        rackSource(4, 1);
        rackSource(8, 84);
    };
    CPopup* popup = rackSourcePopup(1, param::kPatchOutRackSrc::kRackIn1);
    GEQPatchInsInConfirmUserAction graphic(memAPI, window.get(), popup);
    Flex15GEQPatchInsertInputConfirmUserAction flex(memAPI, window.get(), popup);
    // Both equaliser kinds must give the same answers, so they share the rows. 0 to 83 breaks
    // RACK3B's patch, 1 to 2 replaces a source, and 83 to 0 merely removes one.
    const std::vector<ConfirmRow> rows{
        {"an insert send another equaliser takes", sends, 0, 83, true,
         "Change patch?\n[GEQ2] : NONE -> INS CH5\n\nRACK3B is already patched to INS OUT CH5"},
        {"an insert send only an effect takes", sends, 0, 84, false,
         "Change patch?\n[GEQ2] : NONE -> INS CH6"},
        {"a mix is not searched", sends, 0, 1, false, "Change patch?\n[GEQ2] : NONE -> MIX1"},
        {"another source", sends, 1, 2, true, "Change patch?\n[GEQ2] : MIX1 -> MIX2"},
        {"removed", sends, 83, 0, false, "Change patch?\n[GEQ2] : INS CH5 -> NONE"},
    };
    runTable(graphic, BoxKind::Closable, rows);
    runTable(flex, BoxKind::Closable, rows);
    // Without a valid unit only the label is lost: 1 to 2 still replaces a source and still counts
    // as a break.
    CPopup* beyond = rackSourcePopup(9, param::kPatchOutRackSrc::kRackIn1);
    GEQPatchInsInConfirmUserAction outside(memAPI, window.get(), beyond);
    runTable(outside, BoxKind::Closable,
             {{"a unit beyond the rack", sends, 1, 2, true, "Change patch?\n[] : MIX1 -> MIX2"}});
}

// Closing the window must win over the answer: Yes is queued, but the signal arrives while the
// question is open and CUA_accept has to return kE_FAIL, so the change is not accepted.
TEST_F(RackPatchConfirmTest, EqualiserQuestionsCloseWithTheirWindow) {
    ClosingWindow closing;
    searchable.setChannel(2);
    GEQPatchIConfirmUserAction confirm(memAPI, &closing, &searchable);
    // Destination 7 is free, so only the patch preference makes the confirmation ask at all.
    setPrefs(true, false);
    platform.boxAnswers = {QMessageBox::Yes};
    platform.whileClosableBoxOpen = [&closing] { emit closing.closePatchConfirmDialog(); };
    EXPECT_EQ(confirm.CUA_accept(nullptr, 0, 7), kE_FAIL);
    // The hook refers to the local window and must not outlast it.
    platform.whileClosableBoxOpen = nullptr;
    ASSERT_EQ(platform.closableBoxes.size(), 1u);
    EXPECT_TRUE(platform.closableBoxes[0].closerWatched);
    EXPECT_TRUE(platform.closableBoxes[0].box.hadParent);
}

// Effect unit 6's right input (rack source channel 5, kRackIn2) takes MIX1.
TEST_F(RackPatchConfirmTest, EffectInputAsksWhenItAlreadyHasASource) {
    const auto fed = [this] {
        clearPatches();
        mount(5, kEffectMount);
        rackSource(11, 1);
    };
    const auto free = [this] {
        clearPatches();
        mount(5, kEffectMount);
    };
    // The right input of unit index 5, the same position that rackSource(11, ...) writes: 11 / 2 =
    // 5, remainder 1.
    CPopup* right = rackSourcePopup(5, param::kPatchOutRackSrc::kRackIn2);
    ClosingWindow closing;
    EffectInPatchConfirm confirm(memAPI, right, &closing);
    runTable(confirm, BoxKind::Closable,
             {
                 {"another source", fed, 1, 2, true, "Change patch?\n[RACKIN 6R] : MIX1 -> MIX2"},
                 {"removed", fed, 1, 0, false, "Change patch?\n[RACKIN 6R] : MIX1 -> NONE"},
                 {"a free input", free, 0, 2, false, "Change patch?\n[RACKIN 6R] : NONE -> MIX2"},
             });
    // The pop-up is the question's parent; the window closes it.
    ASSERT_FALSE(platform.closableBoxes.empty());
    // The last run of a table has both preferences on and therefore asks, so its box is still
    // recorded after runTable returns.
    EXPECT_TRUE(platform.closableBoxes.back().box.hadParent);
    EXPECT_EQ(platform.closableBoxes.back().closer.data(), &closing);
    EXPECT_TRUE(platform.closableBoxes.back().closerWatched);

    // Without a closing object the question stays open until answered.
    EffectInPatchConfirm unclosed(memAPI, rackSourcePopup(5, param::kPatchOutRackSrc::kRackIn1));
    runTable(unclosed, BoxKind::Closable,
             {{"the left input", free, 0, 2, false, "Change patch?\n[RACKIN 6L] : NONE -> MIX2"}});
    EXPECT_EQ(platform.closableBoxes.back().closer.data(), nullptr);
    EffectInPatchConfirm beyond(memAPI, rackSourcePopup(9, param::kPatchOutRackSrc::kRackIn1));
    runTable(beyond, BoxKind::Closable,
             {{"a unit beyond the rack", free, 0, 2, false, "Change patch?\n[] : NONE -> MIX2"}});
}

// Effect unit 6's right output (rack input 11) is RACK6R(B) seen from the input side.
TEST_F(RackPatchConfirmTest, EffectOutputsAskWhenADestinationIsFedByAnotherPort) {
    // Port 116 is rack output 11 as the input side stores it. It feeds CH1, the insert return of
    // CH2 and that of the first mix, which makes the "[3 patches]" in the questions; CH5 has
    // another source, IN 7.
    const auto threeDestinations = [this] {
        clearPatches();
        inputPatch(0, 116);
        insertReturn(1, 116);
        store(elem::kPatchInInsertMix, param::kPatchInInsertMix::kPatchIn, 0, 116);
        inputPatch(4, 7);
    };
    const auto stereoOnItsPort = [this, threeDestinations] {
        threeDestinations();
        inputPatch(48, 49);
    };
    searchable.setChannel(11);
    ClosingWindow closing;
    // The new value is the destination picked, and picking toggles it. From three patches, 5 adds
    // one and gives four, 1 or 58 drops one already fed and gives two, and 0 drops them all.
    // Unlike with the equalisers, going from one destination to another breaks nothing by itself;
    // only a picked destination with a different source does.
    MultiSelectionEffectOutPatchConfirm confirm(memAPI, &searchable, &closing);
    runTable(
        confirm, BoxKind::Closable,
        {
            {"a channel fed by another port", threeDestinations, 1, 5, true,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> CH1 + CH5 [4 patches]\n\nCH5 already has "
             "the source IN 7."},
            // The port and the channel it feeds share the name: the sentence tells them apart.
            {"a stereo channel on its own port", stereoOnItsPort, 1, 49, true,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> CH1 + STIN1L [4 patches]\n\nSTIN1L already "
             "has the source STIN1L."},
            {"a destination deselected", threeDestinations, 1, 1, false,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> CH1 [2 patches]"},
            {"an insert return it feeds", threeDestinations, 1, 58, false,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> INS CH2 [2 patches]"},
            {"a free destination", threeDestinations, 1, 6, false,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> CH1 + CH6 [4 patches]"},
            {"removed", threeDestinations, 1, 0, false,
             "Change patch?\n[RACKOUT 6R] : CH1 [3 patches] -> NONE"},
            {"the first destination", [this] { clearPatches(); }, 0, 6, false,
             "Change patch?\n[RACKOUT 6R] : NONE -> CH6"},
        });
    // No parent: the question stands alone, closed by the effect window.
    EXPECT_FALSE(platform.closableBoxes.back().box.hadParent);
    EXPECT_EQ(platform.closableBoxes.back().closer.data(), &closing);
    // Index 3 is the right side of the second unit, for which this confirmation has no label,
    // though the destination is still named.
    searchable.setChannel(3);
    runTable(confirm, BoxKind::Closable,
             {{"a rack input of the equalisers", [this] { clearPatches(); }, 0, 6, false,
               "Change patch?\n[] : NONE -> CH6"}});
}

} // namespace
